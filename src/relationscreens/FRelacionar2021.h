#pragma once
// Account relation screen of the exercises from 2021 (the frame of TFRelacionarContas):
// the exercise's code lists of the later layout, the next exercise's tabs up to 2024,
// the picker TFLista2021 and the automatic relation by code correlation
// (relations::TRelacionamentoAutomatico2021). Imported lines must carry codes of the list.
//
//   auto *tela = new TFRelacionar2021(ctx, principal);
//   tela->preparaTipo(TipoRelacao::Despesa, exercicio);
//   ctx.interacao().showModal(*tela);
//   delete tela;
#include "relationscreens/FRelacionarContas.h"

class TFRelacionar2021 : public TFRelacionarContas
{
    Q_OBJECT
public:
    explicit TFRelacionar2021(TContexto &ctx, QWidget *parent = nullptr);
    ~TFRelacionar2021() override;

    void DBGridKeyF2() override;
    void BitRelacionarClick() override;
    bool RelacionaReceitaAutomatico();
    bool RelacionaDespesaAutomatico();

protected:
    QString titulo(TipoRelacao tipo, int exercicio) const override;
    QString sqlDoTipo(TipoRelacao tipo, const QString &estado,
                      const relations::TabelasEntidade &entidade) const override;
    bool seguintePermitido() const override { return m_exercicio <= 2024; }
    ArquivosMerax arquivosLista() const override;
    LayoutListaMerax layoutLista() const override { return LayoutListaMerax::Desde2021; }
    QString indiceLista() const override;
    relations::TIndiceCodigos codigosQueAceitam() override;
    bool importaSoCodigosDaLista() const override { return true; }

private:
    bool m_indiceCodigo = false; // the expense run switched the list's order to CODIGO
};
