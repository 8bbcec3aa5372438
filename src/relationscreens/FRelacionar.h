#pragma once
// Account relation screen of the exercises up to 2020 (the frame of TFRelacionarContas):
// the code lists of the layout up to 2020 ("MERAX_RECEITA_2016.XML" for revenue and
// deductions, "MERAX_DESPESA_2020.XML" for expense, whatever the exercise), the next
// exercise's tabs whenever its database is there, the picker TFLista with the title-row
// and deduction ("49") refusals, and the automatic relation of that layout
// (relations::TRelacionamentoAutomatico, revenue through the reference database's
// correlation table). The automatic relation is offered on the expense screen only.
//
//   auto *tela = new TFRelacionar(ctx, principal);
//   tela->preparaTipo(TipoRelacao::Despesa, exercicio);
//   ctx.interacao().showModal(*tela);
//   delete tela;
#include "relationscreens/FRelacionarContas.h"

class TFRelacionar : public TFRelacionarContas
{
    Q_OBJECT
public:
    explicit TFRelacionar(TContexto &ctx, QWidget *parent = nullptr);
    ~TFRelacionar() override;

    void DBGridKeyF2() override;
    void BitRelacionarClick() override;

    static QString mensagemNaoDeducao();

protected:
    QString titulo(TipoRelacao tipo, int exercicio) const override;
    QString sqlDoTipo(TipoRelacao tipo, const QString &estado,
                      const relations::TabelasEntidade &entidade) const override;
    ArquivosMerax arquivosLista() const override;
    LayoutListaMerax layoutLista() const override { return LayoutListaMerax::Ate2020; }
    relations::TIndiceCodigos codigosQueAceitam() override;
    void aoMostrar() override;
};
