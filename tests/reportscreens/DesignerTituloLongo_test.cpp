// The layout designer over the expense report's layout, maximised as the report screens open
// it, its title typed to the 1,500 characters the report's parameter screen takes: the keys
// are answered as they come, "Fechar" closes it at the first click, promptly, and the preview
// shows the title typed.
#include "AmbienteTeste.h"
#include "ComoUsuario.h"
#include "reportscreens/FDesignerLayout.h"

#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"
#include "reports/ImprimeRelatorio.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString tituloDe1500()
{
    const QString frase = QStringLiteral("COMPARATIVO DA DESPESA AUTORIZADA/REALIZADA DAS SECRETARIAS MUNICIPAIS ");
    return frase.repeated(kTamanhoMaximoTitulo / frase.size() + 1).left(kTamanhoMaximoTitulo);
}

} // namespace

TEST(DesignerTituloLongo, FecharAtendeNoPrimeiroCliqueComTituloDe1500Caracteres)
{
    printing::Relatorio rel(printing::layoutPadrao(QStringLiteral("ConsolidacaoDespesa.layout")));
    TFDesignerLayout d(rel, {});
    d.setWindowState(Qt::WindowMaximized);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_TRUE(comoUsuario::ativa(d));
    ASSERT_TRUE(d.selecionaComponente(QStringLiteral("TIT")));
    QSignalSpy desenhos(d.previa, &QPrintPreviewWidget::paintRequested);

    // Typed a hundred keys at a time: each hundred answered well within a second (drawn
    // again at each key, the preview took about twenty milliseconds a key).
    const QString titulo = tituloDe1500();
    ASSERT_TRUE(comoUsuario::digita(d.edTexto, QString(), {}, false));
    QElapsedTimer relogio;
    qint64 maisLento = 0;
    for (qsizetype i = 0; i < titulo.size(); i += 100) {
        relogio.restart();
        ASSERT_TRUE(comoUsuario::teclas(d.edTexto, titulo.mid(i, 100)));
        maisLento = std::max(maisLento, relogio.elapsed());
    }
    EXPECT_LT(maisLento, 1000) << "ms for the slowest hundred keys";
    EXPECT_EQ(d.edTexto->text(), titulo);
    EXPECT_EQ(rel.layout.componente(QStringLiteral("TIT"))->texto, titulo);
    // The preview was drawn again for the title, not once per key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desenhos.size() > 0; }, 5000));
    EXPECT_LT(desenhos.size(), 20);
    d.grab().save(testsupport::pastaCapturas() + QStringLiteral("/designer-titulo-1500.png"));

    // Another key, and at once "Fechar": one click closes it, well within a second.
    ASSERT_TRUE(comoUsuario::teclas(d.edTexto, QStringLiteral(" ")));
    relogio.restart();
    ASSERT_TRUE(comoUsuario::pressiona(d.btnFechar));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 1000));
    EXPECT_LT(relogio.elapsed(), 1000);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}
