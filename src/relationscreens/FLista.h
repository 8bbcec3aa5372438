#pragma once
// Code-list picker of the layout up to 2020 (the frame of TFListaCodigos): title rows
// (CHAVE empty or "N") are marked; a double-click on one is refused here, while OK and
// Enter close without a check of their own: the relation screen reads CHAVE and CODIGO of
// the current row and refuses title rows itself.
//
//   TFLista lista(ctx, this);
//   lista.Arquivo = pasta + "MERAX_RECEITA_2016.XML";
//   lista.pNome->setText("Lista de Códigos da Receita do MERAX");
//   lista.edCodigo->setText("49");
//   lista.lblStatus->setText(conta + " - " + descricao);
//   if (ctx.interacao().showModal(lista) == QDialog::Accepted) {
//       chave = lista.chaveAtual(); codigo = lista.codigoAtual();
//   }
#include "relationscreens/FListaCodigos.h"

class TFLista : public TFListaCodigos
{
    Q_OBJECT
public:
    explicit TFLista(const TContexto &ctx, QWidget *parent = nullptr);
    ~TFLista() override;

    // CHAVE of the current row; empty when nothing is shown.
    QString chaveAtual() { return campoAtual(QStringLiteral("CHAVE")); }
    // A row no account may be related to: CHAVE empty or "N".
    static bool ehTitulo(const QString &chave);
    static QString mensagemTitulo();

    void btnOKClick() override;
    void DBGrid1DblClick() override;
    void DBGrid1KeyPress() override;
};
