/*
 * Runs the print routine and its zoom lookup against a settings file each test writes for itself.
 * A test first points the program folder at a temporary one, then builds a report from the sales
 * layout and calls the routine. With no usable file name the preview opens and a scripted handler
 * reads it from inside the modal call; with a file name the PDF is written and its text and
 * properties are read back. The settings object has to exist before the call and outlive it, since
 * the environment variable it sets is process-wide.
 */
#include "reports/ImprimeRelatorio.h"
#include "TextoPdf.h"

#include "components/VisualizadorRelatorio.h"
#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/Win1252.h"
#include "report/FormatoLayout.h"
#include "report/Relatorio.h"

#include "ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// ZOLV.INI in a program folder of its own, for the life of the object.
class Configuracao
{
public:
    // The file is a local, so it is flushed and closed when the constructor ends, before a test
    // can read the settings.
    explicit Configuracao(const QString &texto)
    {
        m_anterior = qgetenv("MERAX_PROGRAM_DIR");
        qputenv("MERAX_PROGRAM_DIR", m_dir.path().toLocal8Bit());
        QFile f(m_dir.filePath("ZOLV.INI"));
        f.open(QIODevice::WriteOnly);
        f.write(platform::toWin1252(QStringLiteral("[ZOLV]\r\nTERMINAL_SERVICES=N\r\n") + texto));
    }
    ~Configuracao()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so either
        // ends up unset. The folder itself is removed after this body, when m_dir is destroyed.
        if (m_anterior.isEmpty())
            qunsetenv("MERAX_PROGRAM_DIR");
        else
            qputenv("MERAX_PROGRAM_DIR", m_anterior);
    }
    QString pasta() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_anterior;
};

struct Relatorio
{
    // Declared before r, which is given its address: members are destroyed in reverse order, so
    // the data outlives the report.
    platform::DataSet ds;
    report::Relatorio r{report::FormatoLayout::leArquivo(QStringLiteral(MERAX_TEST_DATA_DIR "/vendas.layout"))};
    Relatorio()
    {
        ds.addField("REGIAO", platform::FieldType::String, 30);
        ds.addField("CIDADE", platform::FieldType::String, 30);
        ds.addField("CODIGO", platform::FieldType::String, 10);
        ds.addField("DESCRICAO", platform::FieldType::String, 60);
        ds.addField("VALOR", platform::FieldType::Decimal).scale = 2;
        ds.createDataSet();
        // The integer is the unscaled amount: 145500050 with 2 decimals is 1,455,000.50, which the
        // PDF test looks for as "1.455.000,50"; -980 in the next row is -9.80.
        ds.appendRecord({"Norte", "Belém", "001", "Açaí", QVariant::fromValue(platform::Decimal(145500050, 2))});
        ds.appendRecord({"Sul", "Curitiba", "002", "Pinhão", QVariant::fromValue(platform::Decimal(-980, 2))});
        r.defineDados(&ds);
    }
};

} // namespace

TEST(ImprimeRelatorio, ZoomDaConfiguracao)
{
    const struct { const char *ini; int esperado; } casos[] = {
        {"[PARAMINDIVIDUAL]\r\nZOOM=80\r\n", 80},
        {"", 90},                                // no section: the report's own zoom
        {"[PARAMINDIVIDUAL]\r\nOUTRA=1\r\n", 120}, // the section without the key
        {"[PARAMINDIVIDUAL]\r\nZOOM=1,5\r\n", 120}, // not a whole number: the default, no error
        {"[PARAMINDIVIDUAL]\r\nZOOM=abc\r\n", 120},
        {"[paramindividual]\r\nzoom= 150 \r\n", 150},
    };
    for (const auto &c : casos) {
        Configuracao cfg(QString::fromLatin1(c.ini));
        // The 90 passed in differs from the 120 default, so the result tells which fallback was
        // taken.
        EXPECT_EQ(ZoomDaVisualizacao(90), c.esperado) << c.ini;
    }
}

// Opens the preview through the print routine, offscreen, and saves its picture.
TEST(ImprimeRelatorio, VisualizacaoNoZoomConfigurado)
{
    const struct { const char *ini; int esperado; const char *foto; } casos[] = {
        {"[PARAMINDIVIDUAL]\r\nZOOM=80\r\n", 80, "previa-zoom-80.png"},
        {"", 90, "previa-zoom-proprio.png"},
        {"[PARAMINDIVIDUAL]\r\nZOOM=8x\r\n", 120, "previa-zoom-invalido.png"},
    };
    for (const auto &c : casos) {
        Configuracao cfg(QString::fromLatin1(c.ini));
        Relatorio rel;
        ScriptedUi ui;
        int zoom = 0, paginas = 0;
        // Runs while ImprimeRelatorio is blocked on the dialog, so the zoom and page count are
        // copied out to locals here and checked after it returns.
        ui.answerModal([&](QWidget &w) {
            auto &dlg = dynamic_cast<TVisualizadorRelatorio &>(w);
            dlg.resize(900, 700);
            dlg.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
            // The page count is polled, with events processed meanwhile, because it may still be
            // zero just after the window shows.
            EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.previa()->pageCount() > 0; }));
            zoom = dlg.zoom();
            paginas = dlg.previa()->pageCount();
            EXPECT_EQ(dlg.previa()->viewMode(), QPrintPreviewWidget::SinglePageView);
            EXPECT_EQ(dlg.windowTitle(), "Vendas por Região");
            dlg.grab().save(QDir(QStringLiteral(MERAX_TEST_CAPTURAS)).filePath(QLatin1String(c.foto)));
            dlg.reject();
            return int(dlg.result());
        });
        ImprimeRelatorio(ui, rel.r, "   ", "VENDAS", false, QString()); // blanks: the screen
        EXPECT_EQ(zoom, c.esperado) << c.ini;
        EXPECT_EQ(paginas, 1);
        // Stops the test here if no call was recorded, so at(0) below stays in range.
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text, "ppVisualizador");
    }
}

TEST(ImprimeRelatorio, ArquivoVaiDiretoParaPdfComAutorETitulo)
{
    Configuracao cfg("");
    Relatorio rel;
    ScriptedUi ui; // no dialog
    const QString pdf = QDir(cfg.pasta()).filePath("saida.pdf");
    ImprimeRelatorio(ui, rel.r, pdf, "VENDAS", false, QString());
    QProcess p;
    p.start("pdfinfo", {pdf});
    // Also fails when pdfinfo can't be started, so the tool must be on the path.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Impressão"))) << info.toStdString();
    EXPECT_TRUE(info.contains("Velanori Sociedade Civil Ltda. - Software")) << info.toStdString();
    EXPECT_TRUE(textoDoPdf(pdf).contains("1.455.000,50"));
}

TEST(ImprimeRelatorio, SemDadosPaginaEmBrancoSemMensagem)
{
    Configuracao cfg("");
    report::Relatorio r(report::FormatoLayout::leArquivo(QStringLiteral(MERAX_TEST_DATA_DIR "/vendas.layout")));
    ScriptedUi ui;
    // Starts at -1 so that a handler that never ran can't be mistaken for a preview with zero
    // pages.
    int paginas = -1;
    ui.answerModal([&](QWidget &w) {
        auto &dlg = dynamic_cast<TVisualizadorRelatorio &>(w);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.previa()->pageCount() > 0; }));
        paginas = dlg.previa()->pageCount();
        return 0;
    });
    ImprimeRelatorio(ui, r, QString(), QString(), false, QString());
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(ui.calls().size(), 1); // the preview, no message
}
