#include "AmbienteTeste.h"
#include "reports/ImprimeRelatorio.h"
#include "../reports/TelasGravadas.h"
#include "TextoPdf.h"

#include "components/VisualizadorRelatorio.h"
#include "data/Exception.h"
#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/Win1252.h"
#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"
#include "reportscreens/TelasRelatorioWidgets.h"

#include "ScriptedUi.h"
#include "usuario/ComoUsuario.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text typed into the preview's search and Enter pressed, as a user searches: the page
// then shown (from 1), 0 when the search bar says the text was not found.
int procuraComoUsuario(TVisualizadorRelatorio &dlg, const QString &texto)
{
    comoUsuario::digita(dlg.busca(), texto, {}, false);
    comoUsuario::tecla(dlg.busca(), Qt::Key_Return);
    return dlg.resultadoBusca()->text().startsWith(u"Texto não encontrado"_s) ? 0 : dlg.previa()->currentPage();
}

// ZOLV.INI in a program folder of its own, for the life of the object.
class Configuracao
{
public:
    explicit Configuracao(const QString &texto)
    {
        m_anterior = qgetenv("MERAX_PROGRAM_DIR");
        qputenv("MERAX_PROGRAM_DIR", m_dir.path().toLocal8Bit());
        QFile f(m_dir.filePath(u"ZOLV.INI"_s));
        f.open(QIODevice::WriteOnly);
        f.write(platform::toWin1252(QStringLiteral("[ZOLV]\r\nTERMINAL_SERVICES=N\r\n") + texto));
    }
    ~Configuracao()
    {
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
    platform::DataSet ds;
    printing::Relatorio r{
        printing::FormatoLayout::leArquivo(testsupport::pastaDados() + QStringLiteral("/../reports/vendas.layout"))};

    // Enough rows for three pages of the report, a text ("Erva-mate do fim") only on the last.
    void enchePaginas()
    {
        for (int i = 0; i < 150; ++i)
            ds.appendRecord({u"Sul"_s, QStringLiteral("Cidade %1").arg(i / 10), QString::number(i),
                             i == 149 ? QStringLiteral("Erva-mate do fim") : QStringLiteral("Item %1").arg(i),
                             QVariant::fromValue(platform::Decimal(100, 2))});
    }
    Relatorio()
    {
        ds.addField(u"REGIAO"_s, platform::FieldType::String, 30);
        ds.addField(u"CIDADE"_s, platform::FieldType::String, 30);
        ds.addField(u"CODIGO"_s, platform::FieldType::String, 10);
        ds.addField(u"DESCRICAO"_s, platform::FieldType::String, 60);
        ds.addField(u"VALOR"_s, platform::FieldType::Decimal).scale = 2;
        ds.createDataSet();
        ds.appendRecord(
            {u"Norte"_s, u"Belém"_s, u"001"_s, u"Açaí"_s, QVariant::fromValue(platform::Decimal(145500050, 2))});
        ds.appendRecord(
            {u"Sul"_s, u"Curitiba"_s, u"002"_s, u"Pinhão"_s, QVariant::fromValue(platform::Decimal(-980, 2))});
        r.defineDados(&ds);
    }
};

} // namespace

TEST(ImprimeRelatorio, ZoomDaConfiguracao)
{
    const struct
    {
        const char *ini;
        int esperado;
    } casos[] = {
        {"[PARAMINDIVIDUAL]\r\nZOOM=80\r\n", 80},
        {"", 90}, // no section: the report's own zoom
        {"[PARAMINDIVIDUAL]\r\nOUTRA=1\r\n", 120}, // the section without the key
        {"[paramindividual]\r\nzoom= 150 \r\n", 150},
        {"[PARAMINDIVIDUAL]\r\nZOOM=0\r\n", 120}, // a whole number no preview can show
    };
    for (const auto &c : casos) {
        Configuracao cfg(QString::fromLatin1(c.ini));
        EXPECT_EQ(ZoomDaVisualizacao(90), c.esperado) << c.ini;
    }
}

// A ZOOM that is not a whole number stops the print with the conversion error before the
// report runs: no preview, the error for the application-wide handler.
TEST(ImprimeRelatorio, ZoomQueNaoEInteiroParaComOErroDeConversao)
{
    const struct
    {
        const char *ini;
        const char *mensagem;
    } casos[] = {
        {"[PARAMINDIVIDUAL]\r\nZOOM=1,5\r\n", "'1,5' não é um valor inteiro válido."},
        {"[PARAMINDIVIDUAL]\r\nZOOM=abc\r\n", "'abc' não é um valor inteiro válido."},
        {"[PARAMINDIVIDUAL]\r\nZOOM=\r\n", "'' não é um valor inteiro válido."},
    };
    for (const auto &c : casos) {
        Configuracao cfg(QString::fromLatin1(c.ini));
        Relatorio rel;
        TelasGravadas telas;
        try {
            ImprimeRelatorio(telas, rel.r, QString(), u"VENDAS"_s, false, QString());
            ADD_FAILURE() << "printed with " << c.ini;
        } catch (const data::Exception &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(telas.visualizacoes, 0) << c.ini;
    }
}

// The preview opens maximised, with a thumbnail per page beside the pages (a click shows
// that page) and a text search that goes to the page holding the text.
TEST(ImprimeRelatorio, PreviaMaximizadaComMiniaturasEBusca)
{
    Configuracao cfg(u""_s);
    Relatorio rel;
    rel.enchePaginas();
    ScriptedUi ui;
    bool maximizada = false;
    int paginas = 0, miniaturas = 0, achada = -1, denovo = -1, nenhuma = -1, depoisDoClique = 0;
    QStringList numerosNaBarra;
    QString aviso;
    ui.answerModal([&](QWidget &w) {
        auto &dlg = dynamic_cast<TVisualizadorRelatorio &>(w);
        maximizada = dlg.windowState().testFlag(Qt::WindowMaximized);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.previa()->pageCount() > 0; }));
        paginas = dlg.previa()->pageCount();
        miniaturas = dlg.miniaturas()->count();
        EXPECT_TRUE(dlg.miniaturas()->isVisible());
        EXPECT_TRUE(dlg.busca()->isVisible());
        achada = procuraComoUsuario(dlg, u"erva-MATE"_s);
        denovo = procuraComoUsuario(dlg, u"erva-mate"_s); // the same text again: round to the same page
        dlg.grab().save(QDir(testsupport::pastaCapturas()).filePath(u"previa-miniaturas-busca.png"_s));
        nenhuma = procuraComoUsuario(dlg, u"abacaxi"_s);
        aviso = dlg.resultadoBusca()->text();
        comoUsuario::clicaCelula(dlg.miniaturas(), dlg.miniaturas()->indexFromItem(dlg.miniaturas()->item(1)));
        depoisDoClique = dlg.previa()->currentPage();
        // The tool bar's page number follows the page shown.
        if (auto *barra = dlg.findChild<QToolBar *>())
            for (QLineEdit *e : barra->findChildren<QLineEdit *>())
                numerosNaBarra << e->text();
        dlg.reject();
        return int(dlg.result());
    });
    TTelasRelatorioWidgets telas(ui);
    ImprimeRelatorio(telas, rel.r, QString(), u"VENDAS"_s, false, QString());
    EXPECT_TRUE(maximizada);
    EXPECT_GE(paginas, 3);
    EXPECT_EQ(miniaturas, paginas);
    EXPECT_EQ(achada, paginas);
    EXPECT_EQ(denovo, paginas);
    EXPECT_EQ(nenhuma, 0);
    EXPECT_EQ(aviso, u"Texto não encontrado: \"abacaxi\""_s);
    EXPECT_EQ(depoisDoClique, 2);
    EXPECT_TRUE(numerosNaBarra.contains(u"2"_s)) << numerosNaBarra.join(u'|').toStdString();
}

// The thumbnails' column is as wide as their list: no empty strip between the list and the
// divider beside the pages, maximised or at a window's size.
TEST(ImprimeRelatorio, MiniaturasSemFaixaVaziaAteOsPaginas)
{
    Configuracao cfg(u""_s);
    Relatorio rel;
    ScriptedUi ui;
    QList<int> vazios;
    ui.answerModal([&](QWidget &w) {
        auto &dlg = dynamic_cast<TVisualizadorRelatorio &>(w);
        const auto faixa = [&dlg] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.previa()->pageCount() > 0; }));
            auto *divisor = dlg.findChild<QSplitter *>(u"divMiniaturas"_s);
            EXPECT_NE(divisor, nullptr);
            if (!divisor)
                return -1;
            QCoreApplication::processEvents();
            const QWidget *lista = dlg.miniaturas();
            return divisor->handle(1)->x() - (lista->x() + lista->width());
        };
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        vazios << faixa();
        dlg.showNormal();
        dlg.resize(900, 700);
        vazios << faixa();
        dlg.reject();
        return int(dlg.result());
    });
    TTelasRelatorioWidgets telas(ui);
    ImprimeRelatorio(telas, rel.r, QString(), u"VENDAS"_s, false, QString());
    EXPECT_EQ(vazios, (QList<int>{0, 0}));
}

// Opens the preview through the print routine, offscreen, and saves its picture.
TEST(ImprimeRelatorio, VisualizacaoNoZoomConfigurado)
{
    const struct
    {
        const char *ini;
        int esperado;
        const char *foto;
    } casos[] = {
        {"[PARAMINDIVIDUAL]\r\nZOOM=80\r\n", 80, "previa-zoom-80.png"},
        {"", 90, "previa-zoom-proprio.png"},
        {"[PARAMINDIVIDUAL]\r\nOUTRA=1\r\n", 120, "previa-zoom-padrao.png"},
    };
    for (const auto &c : casos) {
        Configuracao cfg(QString::fromLatin1(c.ini));
        Relatorio rel;
        ScriptedUi ui;
        int zoom = 0, paginas = 0;
        ui.answerModal([&](QWidget &w) {
            auto &dlg = dynamic_cast<TVisualizadorRelatorio &>(w);
            dlg.resize(900, 700);
            dlg.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
            EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.previa()->pageCount() > 0; }));
            zoom = dlg.zoom();
            paginas = dlg.previa()->pageCount();
            EXPECT_EQ(dlg.previa()->viewMode(), QPrintPreviewWidget::SinglePageView);
            EXPECT_EQ(dlg.windowTitle(), u"Vendas por Região"_s);
            // At a zoom of its own, neither "fit" button of the tool bar shows pressed.
            int ajustes = 0;
            for (const char *ajuste : {"Fit width", "Fit page"})
                for (QAction *a : dlg.findChildren<QAction *>())
                    if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", ajuste)) {
                        ++ajustes;
                        EXPECT_FALSE(a->isChecked()) << ajuste;
                    }
            EXPECT_EQ(ajustes, 2);
            dlg.grab().save(QDir(testsupport::pastaCapturas()).filePath(QLatin1String(c.foto)));
            dlg.reject();
            return int(dlg.result());
        });
        TTelasRelatorioWidgets telas(ui);
        ImprimeRelatorio(telas, rel.r, u"   "_s, u"VENDAS"_s, false, QString()); // blanks: the screen
        EXPECT_EQ(zoom, c.esperado) << c.ini;
        EXPECT_EQ(paginas, 1);
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text, u"ppVisualizador"_s);
    }
}

TEST(ImprimeRelatorio, ArquivoVaiDiretoParaPdfComAutorETitulo)
{
    Configuracao cfg(u""_s);
    Relatorio rel;
    TelasGravadas telas; // no preview, no printer
    const QString pdf = QDir(cfg.pasta()).filePath(u"saida.pdf"_s);
    ImprimeRelatorio(telas, rel.r, pdf, u"VENDAS"_s, false, QString());
    EXPECT_EQ(telas.visualizacoes + telas.impressoes, 0);
    QProcess p;
    p.start(u"pdfinfo"_s, {pdf});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression(u"Title:\\s+Impressão"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(u"Velanori Sociedade Civil Ltda. - Software"_s)) << info.toStdString();
    EXPECT_TRUE(textoDoPdf(pdf).contains(u"1.455.000,50"_s));
}

TEST(ImprimeRelatorio, SemDadosPaginaEmBrancoSemMensagem)
{
    Configuracao cfg(u""_s);
    printing::Relatorio r(
        printing::FormatoLayout::leArquivo(testsupport::pastaDados() + QStringLiteral("/../reports/vendas.layout")));
    ScriptedUi ui;
    int paginas = -1;
    ui.answerModal([&](QWidget &w) {
        auto &dlg = dynamic_cast<TVisualizadorRelatorio &>(w);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.previa()->pageCount() > 0; }));
        paginas = dlg.previa()->pageCount();
        return 0;
    });
    TTelasRelatorioWidgets telas(ui);
    ImprimeRelatorio(telas, r, QString(), QString(), false, QString());
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(ui.calls().size(), 1); // the preview, no message
}

// The search marks what it finds: a yellow box over the text, on the page shown and in
// view; the next text found takes the mark, a text not found clears it.
TEST(ImprimeRelatorio, BuscaDestacaOQueAcha)
{
    Configuracao cfg(u""_s);
    Relatorio rel;
    rel.enchePaginas();
    ScriptedUi ui;
    int amarelosAchado = -1, amarelosFora = -1, amarelosSemAchado = -1, amarelosAntes = -1;
    QRect area, areaDepois;
    bool dentro = false;
    ui.answerModal([&](QWidget &w) {
        auto &dlg = dynamic_cast<TVisualizadorRelatorio &>(w);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.previa()->pageCount() > 0; }));
        auto *vista = dlg.previa()->findChild<QGraphicsView *>();
        EXPECT_NE(vista, nullptr);
        if (!vista)
            return int(QDialog::Rejected);
        // Yellowish pixels (the mark over white paper) inside a rectangle of the view.
        const auto amarelos = [&](const QRect &r) {
            const QImage foto = vista->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = std::max(0, r.top()); y <= std::min(foto.height() - 1, r.bottom()); ++y)
                for (int x = std::max(0, r.left()); x <= std::min(foto.width() - 1, r.right()); ++x) {
                    const QColor c = foto.pixelColor(x, y);
                    if (c.red() > 200 && c.green() > 180 && c.blue() < 190)
                        ++n;
                }
            return n;
        };
        amarelosAntes = amarelos(vista->viewport()->rect());
        // The search bar right under the tool bar, the pages right under it: no empty strip.
        auto *barra = dlg.findChild<QToolBar *>();
        auto *painel = dlg.findChild<QWidget *>(u"pnBusca"_s);
        EXPECT_TRUE(barra && painel);
        if (barra && painel) {
            const int fimBarra = barra->mapTo(&dlg, QPoint(0, barra->height())).y();
            const int topoBusca = painel->mapTo(&dlg, QPoint()).y();
            const int fimBusca = topoBusca + painel->height();
            const int topoPaginas = dlg.previa()->mapTo(&dlg, QPoint()).y();
            EXPECT_GE(topoBusca, fimBarra - 1);
            EXPECT_LE(topoBusca - fimBarra, 1) << "a strip between the tool bar and the search";
            EXPECT_LE(topoPaginas - fimBusca, 1) << "a strip between the search and the pages";
        }
        procuraComoUsuario(dlg, u"erva-MATE"_s);
        QApplication::processEvents();
        area = dlg.areaDestacada();
        dentro = vista->viewport()->rect().contains(area.center());
        amarelosAchado = amarelos(area);
        amarelosFora = amarelos(vista->viewport()->rect()) - amarelosAchado;
        dlg.grab().save(QDir(testsupport::pastaCapturas()).filePath(u"previa-busca-destaque.png"_s));
        procuraComoUsuario(dlg, u"Cidade 3"_s);
        QApplication::processEvents();
        areaDepois = dlg.areaDestacada();
        procuraComoUsuario(dlg, u"abacaxi"_s);
        QApplication::processEvents();
        amarelosSemAchado = amarelos(vista->viewport()->rect());
        EXPECT_TRUE(dlg.areaDestacada().isEmpty());
        dlg.reject();
        return int(dlg.result());
    });
    TTelasRelatorioWidgets telas(ui);
    ImprimeRelatorio(telas, rel.r, QString(), u"VENDAS"_s, false, QString());
    EXPECT_EQ(amarelosAntes, 0);
    EXPECT_FALSE(area.isEmpty());
    EXPECT_TRUE(dentro) << "the mark is in view";
    EXPECT_GT(amarelosAchado, area.width() * area.height() / 3) << "the found text lies under a yellow box";
    EXPECT_LE(amarelosFora, area.width() * 2) << "and nothing else is marked";
    EXPECT_FALSE(areaDepois.isEmpty());
    EXPECT_NE(areaDepois, area);
    EXPECT_EQ(amarelosSemAchado, 0);
}

// The screens' preview routine given a report whose heading leaves no room on the page for a
// row: the box that says why, and no preview after it.
TEST(ImprimeRelatorio, PreviaDasTelasRecusaORelatorioSemEspacoSemAbrirDepoisDaCaixa)
{
    Configuracao cfg(u""_s);
    Relatorio rel;
    rel.r.layout.banda(printing::TipoBanda::Cabecalho)->altura = 400;
    ScriptedUi ui;
    ui.answerMessage(platform::ui::Button::Ok);
    TTelasRelatorioWidgets telas(ui);
    telas.visualiza(rel.r, 100);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).kind, platform::ui::CallKind::Message);
    EXPECT_EQ(ui.calls().at(0).title, u"Atenção"_s);
    EXPECT_EQ(ui.calls().at(0).text, u"O cabeçalho do relatório não deixa espaço na página para as linhas: "
                                     "encurte o título do relatório e imprima novamente."_s);
}
