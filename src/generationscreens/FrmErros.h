#pragma once
// The error list of an export: the text of the errors in a memo under the header
// "Relação de Erros da Exportação"; "Imprimir" prints it with the entity's name, address
// and CNPJ and the exercise, "Sair" closes it.
#include "platform/dataset/DataSet.h"
#include "printing/Relatorio.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TContexto;

class TFrmErros : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmErros(TContexto &ctx, QWidget *parent = nullptr);

    QPlainTextEdit *Memo = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    // The printed report (built-in layout RelErros): the entity's name, address and CNPJ
    // and "Exercício: " + the exercise in its header labels, the memo's text one line per
    // row (so a long list goes on over the pages). The report reads m_linhas.
    printing::Relatorio relatorio();

public slots:
    void btnImprimirClick();

private:
    TContexto &m_ctx;
    platform::DataSet m_linhas;
};
