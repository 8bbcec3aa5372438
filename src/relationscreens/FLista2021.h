#pragma once
// Code-list picker of the layout from 2021 (the frame of TFListaCodigos): it refuses
// codes no account may be related to: synthetic revenue codes, and expense codes with
// more detailed codes below them (by the rule of the entity's exercise, given at creation).
// OK, Enter and a double-click all run the same check.
//
//   TFLista2021 lista(ctx, exercicio, this);
//   lista.Arquivo = pasta + "MERAX_DESPESA_2024.XML";
//   lista.setTipoArquivo("DESPESA");          // revenue and deductions leave it empty
//   lista.pNome->setText("Lista de Códigos da Despesa do MERAX");
//   lista.edCodigo->setText("339030");        // already searches
//   lista.lblStatus->setText(conta + " - " + descricao);
//   if (ctx.interacao().showModal(lista) == QDialog::Accepted)
//       codigo = lista.codigoAtual();
#include "relationscreens/FListaCodigos.h"

class TFLista2021 : public TFListaCodigos
{
    Q_OBJECT
public:
    TFLista2021(const TContexto &ctx, int exercicio, QWidget *parent = nullptr);
    ~TFLista2021() override;

    QString TipoArquivo() const { return FTipoArquivo; }
    void setTipoArquivo(const QString &tipo) { SetTipoArquivo(tipo); }
    void SetTipoArquivo(const QString &tipo) { FTipoArquivo = tipo; }

    // Refusal rules of OK; each shows its message when it refuses.
    bool CodigoSintetico(const QString &codigo);
    bool DespesaNaoAnalitica(const QString &codigo);

    void btnOKClick() override;
    void DBGrid1DblClick() override { btnOKClick(); }
    void DBGrid1KeyPress() override { btnOKClick(); }

private:
    int exercicio() const { return m_exercicio; }

    int m_exercicio = 0;
    QString FTipoArquivo;
};
