#pragma once
// The error list of an export: the text of the errors in a memo under the header
// "Relação de Erros da Exportação"; "Imprimir" prints it with the entity's name, address
// and CNPJ and the exercise, "Sair" closes it.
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

    // The printed report's text (header lines and the memo), as HTML.
    QString relatorio() const;

public slots:
    void btnImprimirClick();

private:
    TContexto &m_ctx;
};
