// The program merax ships no test or demo aid: none of their switches is among its bytes
// (as 8-bit text or as the UTF-16 of a Qt string literal). merax-teste, which holds them,
// shows the search finds them.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace {

const char *const kChaves[] = {"MERAX_TESTE", "MERAX_DEMO", "MERAX_CAPTURA"};

QByteArray conteudo(const char *caminho)
{
    QFile f(QString::fromLocal8Bit(caminho));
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
    const QByteArray merax = conteudo(MERAX_PROGRAMA);
    ASSERT_GT(merax.size(), 100000) << MERAX_PROGRAMA;
    EXPECT_EQ(achados(merax), QStringList()) << MERAX_PROGRAMA;

    const QByteArray teste = conteudo(MERAX_PROGRAMA_TESTE);
    ASSERT_GT(teste.size(), 100000) << MERAX_PROGRAMA_TESTE;
    EXPECT_TRUE(achados(teste).contains(QStringLiteral("MERAX_TESTE"))) << MERAX_PROGRAMA_TESTE;
}

} // namespace
