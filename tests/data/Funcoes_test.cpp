/*
 * Exercises the general routines of data/Funcoes.h without a database: text clean-up, the
 * blank-date test, decimal rounding, the SQL filter made from ticked list items, and the program
 * version text. Most tests compare a literal input with its literal result. The filter is tested
 * both through a QListWidget and directly on a list of texts.
 */
#include "QtPrint.h"

#include "data/Funcoes.h"

#include <QListWidget>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(Funcoes, TextRoutines)
{
    EXPECT_EQ(StrZero(QStringLiteral("123"), 6), QStringLiteral("000123"));
    // The width is a minimum: seven characters asked to fill six come back whole, not cut.
    EXPECT_EQ(StrZero(QStringLiteral("1234567"), 6), QStringLiteral("1234567"));
    EXPECT_EQ(SoNumeros(QStringLiteral("CPF 123.456-78")), QStringLiteral("12345678"));
    EXPECT_EQ(SoNumeros(QStringLiteral("abc")), QString());
    EXPECT_EQ(RemoveEnter(QStringLiteral("a\r\nb\nc\r")), QStringLiteral("abc"));
    EXPECT_EQ(TrocaEspaco(QStringLiteral("Cidade Nova ")), QStringLiteral("Cidade_Nova_"));
    EXPECT_EQ(TiraSeparadores(QStringLiteral("1.2.3-4/5, 6_7")), QStringLiteral("1234567"));
    EXPECT_EQ(TiraSeparadores(QStringLiteral(" 1.1\r\n\t2 ")), QStringLiteral("112"));
    EXPECT_EQ(TiraMascara(QStringLiteral("1.2_3 ")), QStringLiteral("123"));
    EXPECT_EQ(QuebraLinha(), QStringLiteral("\r"));
    EXPECT_EQ(IIF(true, 1, 2).toInt(), 1);
    EXPECT_EQ(IIF(false, 1, 2).toInt(), 2);
    for (const QString &vazio : {QString()}) {
        EXPECT_EQ(TiraSeparadores(vazio), QString());
        EXPECT_EQ(Maiuscula(vazio), QString());
    }
}

TEST(Funcoes, MaiusculaChangesOnlyAsciiLetters)
{
    // The a and the o change, while ç and ã stay in lower case.
    EXPECT_EQ(Maiuscula(QStringLiteral("ação")), QStringLiteral("AçãO"));
    const QString longo = QString(300, QLatin1Char('x'));
    EXPECT_EQ(Maiuscula(longo), QString(300, QLatin1Char('X')));
}

TEST(Funcoes, DataVazia)
{
    // 30 December 1899 counts as blank in day-month and month-day order, with dots, slashes or no
    // separator. The last entry shows that surrounding spaces make no difference.
    for (const char *v : {"/  /", "30.12.1899", "12.30.1899", "30/12/1899", "12/30/1899", "30121899", "12301899",
                          "00/00/0000", "00.00.0000", "00000000", "", "//", "  30/12/1899  "})
        EXPECT_TRUE(DataVazia(QString::fromLatin1(v))) << v;
    EXPECT_FALSE(DataVazia(QStringLiteral("01/01/2024")));
}

// One rounding case: with arredondar false the surplus decimals are cut instead of rounded, so
// 9.999 at two places gives 9.99 and not 10.00.
struct CasoArredonda
{
    bool arredondar;
    int casas;
    double valor;
    const char *texto;
};

TEST(Funcoes, ArredondaOnTheDecimalText)
{
    // 2.675 and 1.005 are stored in binary slightly below their written value, so arithmetic on
    // the exact double would round them down; working on the decimal text gives 2.68 and 1.01.
    // Other cases cover the carry (99.995 to 100.00), negatives rounding away from zero, and
    // -0.001, which must lose its minus sign.
    const CasoArredonda casos[] = {
        {true, 2, 2.675, "2.68"},       {true, 2, 2.674, "2.67"},
        {true, 2, -2.675, "-2.68"},     {true, 2, 2.995, "3.00"},
        {true, 2, 3.0, "3.00"},         {false, 2, 9.999, "9.99"},
        {false, 2, -9.999, "-9.99"},    {true, 2, 0.005, "0.01"},
        {true, 2, 1.005, "1.01"},       {true, 2, 123456.675, "123456.68"},
        {true, 2, 99.995, "100.00"},    {true, 2, -0.001, "0.00"},
        {true, 2, 0.000001, "0.00"},    {true, 2, 0.000005, "0.00"},
        {true, 5, 0.000005, "0.00001"}, {true, 0, 2.5, "3"},
    };
    for (const CasoArredonda &c : casos)
        EXPECT_EQ(ArredondaTexto(c.arredondar, c.casas, c.valor), QString::fromLatin1(c.texto))
            << c.valor << " " << c.casas;
    // These compare doubles exactly, so the result must be the very double that the literal 2.68
    // denotes.
    EXPECT_EQ(Arredonda(2, 2.675), 2.68);
    EXPECT_EQ(Arredonda(2, -2.675), -2.68);
    EXPECT_EQ(Arredonda(2, 2.995), 3.0);
    EXPECT_EQ(Arredonda(2, 3.0), 3.0);
    EXPECT_EQ(ArredondaStr(false, 2, 9.999), 9.99);
}

TEST(Funcoes, ArredondaIgnoresTheLocale)
{
    // Keeps the default locale so that it can be put back at the end; it is shared by the whole
    // process and would otherwise leak into later tests. Brazilian Portuguese writes a decimal
    // comma, yet the result must keep the point.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(Arredonda(2, 2.675), 2.68);
    EXPECT_EQ(ArredondaTexto(true, 2, 1234.565), QStringLiteral("1234.57"));
    QLocale::setDefault(antes);
}

TEST(Funcoes, FiltroCheckList)
{
    // A widget needs a QApplication to exist before it is constructed.
    QListWidget lista;
    EXPECT_EQ(FiltroCheckList(&lista, QStringLiteral("F")), QString());
    for (const char *t : {"X", "", "Y", "O'B"}) {
        // Passing the list as parent appends the item and gives the list ownership, so nothing is
        // deleted here.
        auto *item = new QListWidgetItem(QString::fromLatin1(t), &lista);
        item->setCheckState(Qt::Unchecked);
    }
    lista.item(1)->setCheckState(Qt::Checked);
    // Item 1 has an empty text, which becomes IS NULL rather than a comparison with ''.
    EXPECT_EQ(FiltroCheckList(&lista, QStringLiteral("X")), QStringLiteral("(  X IS NULL)"));
    lista.item(1)->setCheckState(Qt::Unchecked);
    lista.item(0)->setCheckState(Qt::Checked);
    lista.item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(FiltroCheckList(&lista, QStringLiteral("F")), QStringLiteral("(  F = 'X' or   F = 'Y')"));
    // An item's text is a literal, quotes included.
    lista.item(0)->setCheckState(Qt::Unchecked);
    lista.item(2)->setCheckState(Qt::Unchecked);
    lista.item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(FiltroCheckList(&lista, QStringLiteral("F")), QStringLiteral("(  F = 'O''B')"));
}

// The rule itself, on the ticked texts (no control): at most the first 15 are taken.
TEST(Funcoes, FiltroCheckListDosTextosMarcados)
{
    EXPECT_EQ(FiltroCheckList(QStringList(), QStringLiteral("F")), QString());
    EXPECT_EQ(FiltroCheckList(QStringList{QStringLiteral("A"), QString()}, QStringLiteral("F")),
              QStringLiteral("(  F = 'A' or   F IS NULL)"));
    QStringList dezesseis;
    for (int i = 1; i <= 16; ++i)
        dezesseis << QString::number(i);
    const QString filtro = FiltroCheckList(dezesseis, QStringLiteral("F"));
    // The closing parenthesis right after '15' shows that it is the last condition; 15 conditions
    // need 14 joining words.
    EXPECT_TRUE(filtro.contains(QStringLiteral("F = '15')")));
    EXPECT_FALSE(filtro.contains(QStringLiteral("'16'")));
    EXPECT_EQ(filtro.count(QStringLiteral(" or ")), 14);
}

TEST(Funcoes, VersaoExeHasFourNumbers)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(VersaoExe()).hasMatch())
        << VersaoExe().toStdString();
}

} // namespace
