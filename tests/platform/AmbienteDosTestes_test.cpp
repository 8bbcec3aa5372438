// The test programs take their whole environment from the file the build writes beside
// them (tests/support/AmbienteTeste.h), and the programs they start inherit all of it: the
// engine's ICU look-up (LD_PRELOAD), the templates' folder, the offscreen platform. ctest's
// ENVIRONMENT once passed only the first of these.
#include "AmbienteTeste.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The [ambiente] lines of this program's file, read here on their own.
QList<QPair<QString, QString>> ambienteDoArquivo()
{
    QFile f(QCoreApplication::applicationFilePath() + QStringLiteral(".ambiente"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QString, QString>> r;
    bool dentro = false;
    for (const QString &linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (linha.startsWith(QLatin1Char('['))) {
            dentro = linha == QLatin1String("[ambiente]");
        } else if (dentro && linha.contains(QLatin1Char('='))) {
            const qsizetype igual = linha.indexOf(QLatin1Char('='));
            r.append({linha.left(igual), linha.mid(igual + 1)});
        }
    }
    return r;
}

TEST(AmbienteDosTestes, ProgramaIniciadoRecebeTodoOAmbienteDoBuild)
{
    const auto esperado = ambienteDoArquivo();
    ASSERT_GE(esperado.size(), 2) << "no [ambiente] in " << QCoreApplication::applicationFilePath().toStdString();

    QProcess env;
    env.start(QStringLiteral("/usr/bin/env"), {});
    ASSERT_TRUE(env.waitForFinished(10000));
    ASSERT_EQ(env.exitCode(), 0);
    QHash<QString, QString> filho;
    for (const QString &linha : QString::fromLocal8Bit(env.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0)
            filho.insert(linha.left(igual), linha.mid(igual + 1));
    }

    for (const auto &[nome, valor] : esperado) {
        ASSERT_TRUE(filho.contains(nome)) << nome.toStdString() << " missing in the child's environment";
        EXPECT_EQ(filho.value(nome).toStdString(), valor.toStdString()) << nome.toStdString();
    }
    EXPECT_EQ(filho.value(QStringLiteral("QT_QPA_PLATFORM")).toStdString(), "offscreen");
    // Beyond the first entry: the templates' folder, the same the tests' database copies use.
    EXPECT_EQ(filho.value(QStringLiteral("MERAX_DB_TEMPLATES")).toStdString(),
              testsupport::pasta("db-modelos").toStdString());
    EXPECT_TRUE(filho.value(QStringLiteral("MERAX_DB_TEMPLATES")).endsWith(QStringLiteral("/db")));
}

} // namespace

// A failed comparison shows Qt's values as text in every test source, with no include of its
// own: QString once printed as "{ 2-byte object <3C-00>, ... }", a character at a time.
TEST(AmbienteDosTestes, FalhasMostramOsValoresDoQtComoTexto)
{
    using namespace Qt::Literals::StringLiterals;
    using testing::PrintToString;
    EXPECT_EQ(PrintToString(u"Código <null>"_s), "\"Código <null>\"");
    EXPECT_EQ(PrintToString(QStringList({u"a"_s, u"ção"_s})), "{ \"a\", \"ção\" }");
    EXPECT_EQ(PrintToString(QMap<int, QString>({{1, u"x"_s}})), "{ \"x\" }");
    EXPECT_EQ(PrintToString(QChar(u'é')), "'é' (U+E9)");
    EXPECT_EQ(PrintToString(QByteArray("ab\ncd")), "\"ab\\ncd\"");
    EXPECT_EQ(PrintToString(QVariant(u"abc"_s)), "QVariant(QString, \"abc\")");
    EXPECT_EQ(PrintToString(QVariant(5)), "QVariant(int, 5)");
    EXPECT_EQ(PrintToString(QVariant()), "QVariant(Invalid)");
}
