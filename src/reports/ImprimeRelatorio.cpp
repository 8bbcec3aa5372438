#include "reports/ImprimeRelatorio.h"

#include "data/ArquivoIni.h"
#include "data/Configuracao.h"
#include "data/Exception.h"
#include "platform/IniFile.h"
#include "printing/Relatorio.h"
#include "reports/TelasRelatorio.h"

namespace {

const QString kAutor = QStringLiteral("Velanori Sociedade Civil Ltda. - Software");

} // namespace

int ZoomDaVisualizacao(int zoomDoRelatorio)
{
    const QString arquivo
        = data::localizaArquivo(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), QStringLiteral("Zolv.ini"));
    const platform::IniFile ini(arquivo);
    if (!ini.sectionExists(QStringLiteral("PARAMINDIVIDUAL")))
        return zoomDoRelatorio;
    bool ok = false;
    const QString valor
        = ini.readString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("ZOOM"), QStringLiteral("120")).trimmed();
    const int zoom = valor.toInt(&ok);
    // A value that is not a whole number stops the print with the conversion error, before
    // the report runs; a whole number the preview cannot show takes the default.
    if (!ok)
        throw data::Exception(QStringLiteral("'%1' não é um valor inteiro válido.").arg(valor));
    return zoom > 0 && zoom <= 1000 ? zoom : 120;
}

void ImprimeRelatorio(ITelasRelatorio &telas, printing::Relatorio &relatorio, const QString &arquivo, const QString &,
                      bool, const QString &)
{
    const int zoom = ZoomDaVisualizacao(relatorio.layout.zoom);
    // A heading with no room for a row under it (a title typed or stored too long) is
    // refused before any preview, printer or file: pages of heading alone are no report.
    if (const QString semEspaco = relatorio.confereEspaco(); !semEspaco.isEmpty())
        throw data::Exception(semEspaco);
    relatorio.autor = kAutor;
    relatorio.tituloDocumento = QStringLiteral("Impressão");
    relatorio.pdfA = true;
    relatorio.aplicacao = QStringLiteral("ZOLV 8.0");

    if (!arquivo.trimmed().isEmpty()) {
        QString erro;
        if (!relatorio.gravaPdf(arquivo, &erro))
            throw data::Exception(erro);
        return;
    }
    if (relatorio.layout.dispositivo == QLatin1String("Impressora")) {
        QString impressora;
        if (!telas.imprime(relatorio, &impressora))
            throw data::Exception(QStringLiteral("Não foi possível imprimir na impressora \"%1\".").arg(impressora));
        return;
    }
    telas.visualiza(relatorio, zoom);
}
