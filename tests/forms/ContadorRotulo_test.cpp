#include "forms/ContadorRotulo.h"

#include <QEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts the paints a widget receives, with the text it showed each time.
class Pinturas : public QObject
{
public:
    QStringList textos;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            textos << static_cast<QLabel *>(o)->text();
        return false;
    }
};

} // namespace

// The text follows every call; paints come at most once per 50 ms of the clock, and the
// end paints the last text unless the last call did.
TEST(ContadorRotulo, RepintaNoMaximoACada50msEMostraSempreOTextoFinal)
{
    QLabel rotulo(QStringLiteral("Registros 0 de 0"));
    rotulo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rotulo));
    QCoreApplication::processEvents();
    Pinturas pinturas;
    rotulo.installEventFilter(&pinturas);

    qint64 agora = 1000;
    {
        TContadorRotulo contador(&rotulo, 50, [&agora] { return agora; });
        const qint64 instantes[] = {1000, 1010, 1049, 1050, 1060, 1099, 1100, 1101};
        int n = 0;
        for (qint64 t : instantes) {
            agora = t;
            contador(QStringLiteral("Registros %1 de 8").arg(++n));
            EXPECT_EQ(rotulo.text(), QStringLiteral("Registros %1 de 8").arg(n));
        }
        EXPECT_EQ(pinturas.textos, QStringList({u"Registros 1 de 8"_s, u"Registros 4 de 8"_s, u"Registros 7 de 8"_s}));
        contador.termina();
        EXPECT_EQ(pinturas.textos.last(), QStringLiteral("Registros 8 de 8"));
        EXPECT_EQ(pinturas.textos.size(), 4);
        // Nothing left to paint: ending again (or the destructor) paints nothing more.
        contador.termina();
    }
    EXPECT_EQ(pinturas.textos.size(), 4);

    // A last call that painted leaves nothing for the end.
    pinturas.textos.clear();
    {
        TContadorRotulo contador(&rotulo, 50, [&agora] { return agora; });
        agora = 5000;
        contador(QStringLiteral("Registros 1 de 1"));
    }
    EXPECT_EQ(pinturas.textos, QStringList({u"Registros 1 de 1"_s}));
}
