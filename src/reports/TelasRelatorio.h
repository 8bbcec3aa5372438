#pragma once
// What the report modules ask of the screens: the preview, the printer, the chooser of the
// default layout to print with, and the layout manager. The report modules hold no widgets:
// the program installs the widget one (reportscreens/TelasRelatorioWidgets.h) on the
// report-layout data module, a test its own; without one, TTelasRelatorioAusentes.
#include <QDateTime>
#include <QList>
#include <QString>

class TdmRelatorios;
namespace printing {
class Relatorio;
}

class ITelasRelatorio
{
public:
    // A default layout as the chooser lists it.
    struct Padrao
    {
        QString nome;
        QDateTime modificado;
    };

    virtual ~ITelasRelatorio() = default;

    // The screen preview at zoom (percent); returns when it closes.
    virtual void visualiza(printing::Relatorio &relatorio, int zoom) = 0;
    // Prints on the printer; false when it refused, with its name in *impressora.
    virtual bool imprime(printing::Relatorio &relatorio, QString *impressora) = 0;
    // The name of the default picked among several (in the order given); empty: none.
    virtual QString escolhePadrao(const QList<Padrao> &padroes) = 0;
    // The layout manager over relatorio; "Incluir" starts from original's layout.
    virtual void abreGerenciador(TdmRelatorios &dm, const QString &formulario, const QString &arquivo,
                                 printing::Relatorio &relatorio, printing::Relatorio &original)
        = 0;
};

// Without screens: no preview, no printer, no manager; of several defaults, none picked
// (the first is used).
class TTelasRelatorioAusentes final : public ITelasRelatorio
{
public:
    void visualiza(printing::Relatorio &, int) override { }
    bool imprime(printing::Relatorio &, QString *impressora) override
    {
        if (impressora)
            impressora->clear();
        return false;
    }
    QString escolhePadrao(const QList<Padrao> &) override { return {}; }
    void abreGerenciador(TdmRelatorios &, const QString &, const QString &, printing::Relatorio &,
                         printing::Relatorio &) override
    { }
};
