// The program merax ships no test or demo aid: none of their switches is among its bytes
// (as 8-bit text or as the UTF-16 of a Qt string literal). merax-teste, which holds them,
// shows the search finds them.
#include "AmbienteTeste.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace {

const char *const kChaves[] = {"MERAX_TESTE", "MERAX_DEMO", "MERAX_CAPTURA"};

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Where the switch name occurs, in either encoding; empty when nowhere.
QStringList achados(const QByteArray &binario)
{
    QStringList r;
    for (const char *chave : kChaves) {
        const QByteArray latin = chave;
        QByteArray utf16;
        for (char c : latin)
            utf16.append(c).append('\0');
        if (binario.contains(latin))
            r << QString::fromLatin1(latin);
        if (binario.contains(utf16))
            r << QString::fromLatin1(latin) + QStringLiteral(" (UTF-16)");
    }
    return r;
}

TEST(ProgramaSemApoio, MeraxNaoContemChavesDeTesteNemDeDemonstracao)
{
    const QString programa = testsupport::pasta("merax");
    const QByteArray merax = conteudo(programa);
    ASSERT_GT(merax.size(), 100000) << programa.toStdString();
    EXPECT_EQ(achados(merax), QStringList()) << programa.toStdString();

    const QString programaTeste = testsupport::pasta("merax-teste");
    const QByteArray teste = conteudo(programaTeste);
    ASSERT_GT(teste.size(), 100000) << programaTeste.toStdString();
    EXPECT_TRUE(achados(teste).contains(QStringLiteral("MERAX_TESTE"))) << programaTeste.toStdString();
}

} // namespace
