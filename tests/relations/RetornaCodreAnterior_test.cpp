// The previous revenue-code table: its size, every listed entry (read from the
// compact form in codre_anterior.txt, expanded here independently of the table's
// own source) and the look-up rules.
#include "AmbienteTeste.h"
#include "relations/RetornaCodreAnterior.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

using relations::RETORNA_CODRE_ANTERIOR;
using relations::TabelaCodreAnterior;

namespace {

// Expands the compact lines into full pairs. A line of the form "1112 (1118): 50.0.1→01.1.1" gives
// the key "1112.50.0.1.00" and the code "1118.01.1.1".
QList<QPair<QString, QString>> entradasListadas()
{
    QFile f(testsupport::pastaDados() + QStringLiteral("/codre_anterior.txt"));
    // EXPECT is used because the ASSERT macros need a function returning void. The caller's check
    // for 375 pairs stops the test if the list comes back short.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    const QRegularExpression linha(QStringLiteral("^(\\d{4}) \\((\\d{4})\\): (.*)$"));
    QList<QPair<QString, QString>> out;
    while (!in.atEnd()) {
        const QString l = in.readLine().trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const auto m = linha.match(l);
        EXPECT_TRUE(m.hasMatch()) << l.toStdString();
        for (const QString &e : m.captured(3).split(QStringLiteral(", "))) {
            const QStringList lr = e.split(QChar(0x2192));
            EXPECT_EQ(lr.size(), 2) << e.toStdString();
            QString chave = m.captured(1) + QLatin1Char('.') + lr.at(0);
            if (lr.at(0).count(QLatin1Char('.')) == 2)
                chave += QStringLiteral(".00");
            // Eleven characters make a complete code, such as "1118.01.1.1", and it is taken as it
            // is. A shorter one gets the four digits in parentheses in front.
            const QString codigo = lr.at(1).size() == 11 ? lr.at(1) : m.captured(2) + QLatin1Char('.') + lr.at(1);
            out.append({chave, codigo});
        }
    }
    return out;
}

} // namespace

TEST(RetornaCodreAnterior, TableHoldsItsEntriesInTheFixedForms)
{
    const auto tabela = TabelaCodreAnterior();
    EXPECT_EQ(tabela.size(), 376u);
    QSet<QString> chaves;
    const QRegularExpression formaChave(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d\\.\\d\\.\\d{2}$"));
    const QRegularExpression formaCodigo(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d\\.\\d$"));
    for (const auto &p : tabela) {
        EXPECT_TRUE(formaChave.match(QString::fromLatin1(p.chave)).hasMatch()) << p.chave;
        EXPECT_TRUE(formaCodigo.match(QString::fromLatin1(p.codigo)).hasMatch()) << p.codigo;
        chaves.insert(QString::fromLatin1(p.chave));
    }
    // One fewer than the entries, because a single key stands twice.
    EXPECT_EQ(chaves.size(), 375);
}

TEST(RetornaCodreAnterior, EveryListedEntryGivesItsCodeInTableOrder)
{
    const auto listadas = entradasListadas();
    ASSERT_EQ(listadas.size(), 375);
    const auto tabela = TabelaCodreAnterior();
    // Position in the table, which runs one ahead of the list after the repeated key.
    std::size_t i = 0;
    for (const auto &[chave, codigo] : listadas) {
        EXPECT_EQ(RETORNA_CODRE_ANTERIOR(chave), codigo) << chave.toStdString();
        // the table keeps the listed order; the repeated key stands twice in a row
        ASSERT_LT(i, tabela.size());
        EXPECT_EQ(QString::fromLatin1(tabela[i].chave), chave);
        EXPECT_EQ(QString::fromLatin1(tabela[i].codigo), codigo);
        ++i;
        // The file lists this key once, so its second table entry is stepped over here, with only
        // its key compared. That is how 375 pairs reach the end of 376 entries.
        if (chave == QLatin1String("1329.99.0.1.00")) {
            EXPECT_EQ(QString::fromLatin1(tabela[i].chave), chave);
            ++i;
        }
    }
    EXPECT_EQ(i, tabela.size());
}

// A key found gives the eleven-character code without a last group; one not found gives back the
// whole input, including whatever follows the fourteenth character.
TEST(RetornaCodreAnterior, LooksUpTheFirstFourteenCharactersOnly)
{
    const struct
    {
        const char *entrada;
        const char *esperado;
    } casos[] = {
        {"1112.50.0.1.00", "1118.01.1.1"},
        {"9510.00.0.0.00", "9718.01.2.1"},
        {"1999.99.1.1.00", "1990.14.0.1"},
        {"1714.52.0.1.03", "1718.05.3.1"},
        {"1329.99.0.1.00", "1329.00.1.1"},
        {"1112.50.0.1.00.01.02", "1118.01.1.1"}, // further groups dropped
        {"1112.50.0.1.01", "1112.50.0.1.01"}, // not listed: unchanged
        {"1112.50.0.1.01.99", "1112.50.0.1.01.99"}, // unchanged and whole
        {"1112.50.0.1", "1112.50.0.1"}, // shorter than a key
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RETORNA_CODRE_ANTERIOR(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.esperado)) << c.entrada;
}
