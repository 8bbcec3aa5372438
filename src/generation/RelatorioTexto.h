#pragma once
// A report shown as text in a modal window, for the lists a generation run offers to print
// (until the module has a banded report of its own): the user reads, copies or saves it.
#include <QDialog>
#include <QString>

class QPlainTextEdit;

class TRelatorioTexto : public QDialog
{
    Q_OBJECT
public:
    // `nome` becomes the objectName (the report's name), `titulo` the window title.
    TRelatorioTexto(const QString &nome, const QString &titulo, const QString &texto,
                    QWidget *parent = nullptr);

    QString texto() const;
    // Asks for a file name and writes the text there (UTF-8); false when cancelled or
    // the file could not be written (the user is told why).
    bool salva();

    // Builds the window and shows it modally through the modal seam.
    static int mostra(const QString &nome, const QString &titulo, const QString &texto);

private:
    QPlainTextEdit *m_texto;
};
