#pragma once
// The generation run's value reports and code-list-misses reports: one dataset, printed
// through the report layer with the built-in layout of the report its title names
// (revenue RelRec, expense RelDesp, revenue misses RelLog, expense misses RelLogDesp),
// onto any paged device, in a print preview or to a PDF file.
#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "printing/Relatorio.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QPagedPaintDevice;
class TContexto;
class QTextDocument;
namespace platform {
class DataSet;
}

class TRelatorioValores
{
public:
    // cidade: the entity's city label (the misses reports show it).
    TRelatorioValores(const QString &titulo, platform::DataSet &dados, const QStringList &titulosValores,
                      const QString &cidade = QString());

    // The report, its layout's labels set (value titles, years, city).
    const printing::Relatorio &relatorio() const { return m_relatorio; }
    // Lays the pages out on the device with the footer line on every page; false when the
    // device cannot be painted on (e.g. an unwritable PDF file).
    bool imprime(QPagedPaintDevice &dispositivo) const;
    // Shows the report in the context's print preview, titled by the report and named
    // "RelatorioValores"; returns the window's result (0 without a preview).
    int visualiza(const TContexto &ctx) const;
    // Writes the report as PDF; false when the file cannot be written.
    bool gravaPdf(const QString &caminho) const;

    // "#,0.00;-#,0.00" with Brazilian separators: "1.234,56", "-0,50".
    static QString formata(const platform::Decimal &valor);
    // A field value as an exact two-place amount (NUMERIC kept, doubles rounded to cents).
    static platform::Decimal valor(const QVariant &v);

private:
    enum class Tipo { Receita, Despesa, FaltasReceita, FaltasDespesa };

    QString m_titulo;
    Tipo m_tipo;
    // The rows, each group's rows together in the order its key first appears.
    platform::DataSet m_dados;
    printing::Relatorio m_relatorio;
};
