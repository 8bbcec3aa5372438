/*
 * Pins down the arithmetic and the error cases of TEvCriptografa in its character, hexadecimal and
 * salted forms. Results worked by hand fix the formula first, then round trips under keys of
 * different lengths show that the forms can be undone. The property tests show that setting one
 * form refreshes the others and that a new key empties them. The test without a key works through
 * process-wide environment variables, so it prepares them itself before building its objects.
 */
#include "session/EvCriptografa.h"
#include "data/Exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString todosOsBytes()
{
    // Code 0 is included, so handling that stopped at a null character would come back shorter.
    QString s;
    for (int c = 0; c < 256; ++c)
        s += QChar(char16_t(c));
    return s;
}

TEST(EvCriptografa, KnownOutputWorkedByHand)
{
    // "ab" reversed is "ba"; key "K" (75): 'b' ^ (75+1) = '.', 'a' ^ (75+2) = ','.
    TEvCriptografa c(QStringLiteral("K"));
    // 'b' is 0x62 and 75+1 is 0x4C, giving 0x2E; 'a' is 0x61 and 75+2 is 0x4D, giving 0x2C. The
    // hexadecimal form writes out those same two bytes, and lowercase digits are read back too.
    EXPECT_EQ(c.TextToCriptoBin(QStringLiteral("ab")), QStringLiteral(".,"));
    EXPECT_EQ(c.TextToCriptoHex(QStringLiteral("ab")), QStringLiteral("2E2C"));
    EXPECT_EQ(c.CriptoHexToText(QStringLiteral("2e2c")), QStringLiteral("ab"));
    // Key character (n mod L) + 1: with "XY" position 1 takes 'Y' (89), position 2 'X' (88).
    TEvCriptografa d(QStringLiteral("XY"));
    // Both positions land on 90, as 89+1 and 88+2, so the expected text is "8;".
    EXPECT_EQ(d.TextToCriptoBin(QStringLiteral("ab")), QString(QChar(char16_t('b' ^ 90))) + QChar(char16_t('a' ^ 90)));
}

TEST(EvCriptografa, RoundTripsEveryByteUnderSeveralKeys)
{
    // 256 codes plus 18 characters make 274, all below 256 so that the hexadecimal form can hold
    // them. This length also takes key code plus position past 255, which the round trip must
    // survive.
    const QString texto = todosOsBytes() + QStringLiteral("Usuário MASTER çãõ");
    for (const QString &key : {QStringLiteral("!"), QStringLiteral("#$%&"), QStringLiteral("chave longa de teste ÿ")}) {
        TEvCriptografa c(key);
        const QString bin = c.TextToCriptoBin(texto);
        EXPECT_EQ(bin.size(), texto.size());
        EXPECT_EQ(c.CriptoBinToText(bin), texto);
        const QString hex = c.TextToCriptoHex(texto);
        ASSERT_EQ(hex.size(), 2 * texto.size());
        for (QChar h : hex)
            EXPECT_TRUE(QStringLiteral("0123456789ABCDEF").contains(h));
        EXPECT_EQ(c.CriptoHexToText(hex), texto);
    }
}

TEST(EvCriptografa, HexIgnoresAnOddLastDigitAndLosesHighBytes)
{
    TEvCriptografa c(QStringLiteral("#$%&"));
    // Three characters give six digits; the seventh added below has no partner and is dropped
    // without an error.
    const QString hex = c.TextToCriptoHex(QStringLiteral("abc"));
    EXPECT_EQ(c.CriptoHexToText(hex + QLatin1Char('F')), QStringLiteral("abc"));
    // A character above 255 keeps only its low byte in the hexadecimal form.
    EXPECT_EQ(c.CriptoHexToText(c.TextToCriptoHex(QString(QChar(char16_t(0x20AC))))), QString(QChar(char16_t(0xAC))));
}

TEST(EvCriptografa, PropertiesStayInStep)
{
    TEvCriptografa c(QStringLiteral("#$%&"));
    c.setText(QStringLiteral("senha"));
    const QString bin = c.CriptoBin(), hex = c.CriptoHex();
    EXPECT_EQ(bin, c.TextToCriptoBin(QStringLiteral("senha")));

    // Fresh objects with the same key, given just one scrambled form, must recover the text and
    // derive the remaining form.
    TEvCriptografa d(QStringLiteral("#$%&"));
    d.setCriptoHex(hex);
    EXPECT_EQ(d.Text(), QStringLiteral("senha"));
    EXPECT_EQ(d.CriptoBin(), bin);
    TEvCriptografa e(QStringLiteral("#$%&"));
    e.setCriptoBin(bin);
    EXPECT_EQ(e.Text(), QStringLiteral("senha"));
    EXPECT_EQ(e.CriptoHex(), hex);

    c.setKey(QStringLiteral("#$%&")); // same key: nothing changes
    EXPECT_EQ(c.Text(), QStringLiteral("senha"));
    c.setKey(QStringLiteral("outra"));
    EXPECT_TRUE(c.Text().isEmpty());
    EXPECT_TRUE(c.CriptoBin().isEmpty());
    EXPECT_TRUE(c.CriptoHex().isEmpty());

    c.setText(QStringLiteral("x"));
    c.setText(QString());
    EXPECT_TRUE(c.CriptoBin().isEmpty());
    EXPECT_TRUE(c.CriptoHex().isEmpty());
}

// Without a key the binary forms refuse, and the message names the setting and where it is
// given; with the default key that is the installation's unset setting.
TEST(EvCriptografa, WithoutAKeyTheBinaryFormsRefuseNamingTheSetting)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString vazio = pasta.filePath(QStringLiteral("merax-instalacao.ini"));
    QFile f(vazio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[INSTALACAO]\r\nChaveModulo=abcd\r\n");
    f.close();
    // The file has another setting of the section but not this key, and the variable that could
    // supply it is unset, so both sources come up empty.
    qputenv("MERAX_INSTALL_FILE", QFile::encodeName(vazio));
    qunsetenv("MERAX_CRIPTO_KEY");
    const QString esperado = QStringLiteral("Chave de criptografia não configurada: informe ChaveCriptografia na seção "
                                            "INSTALACAO de merax-instalacao.ini, ou a variável de ambiente "
                                            "MERAX_CRIPTO_KEY.");
    for (const TEvCriptografa &c : {TEvCriptografa{QString()}, TEvCriptografa{}}) {
        // Empty text is accepted even without a key; the refusal starts with the first character
        // to scramble.
        EXPECT_TRUE(c.TextToCriptoBin(QString()).isEmpty());
        try {
            (void)c.TextToCriptoBin(QStringLiteral("a"));
            ADD_FAILURE() << "no refusal";
        } catch (const data::Exception &e) {
            EXPECT_EQ(e.message(), esperado);
        }
    }
    qunsetenv("MERAX_INSTALL_FILE");
}

TEST(EvCriptografa, SaltedFormRoundTripsAndVaries)
{
    TEvCriptografa c(QStringLiteral("#$%&"));
    const QString a = c.TextToCripto128(QStringLiteral("abc"));
    // One byte of salt plus one for each of the three characters, at two digits a byte.
    EXPECT_EQ(a.size(), 8);
    EXPECT_EQ(c.Cripto128ToText(a), QStringLiteral("abc"));
    // Two random salts can coincide, so one equal result proves nothing; the loop allows 20
    // attempts and stops at the first difference.
    bool variou = false;
    for (int i = 0; i < 20 && !variou; ++i)
        variou = c.TextToCripto128(QStringLiteral("abc")) != a;
    EXPECT_TRUE(variou);

    QString bytes;
    for (int code = 0; code < 256; ++code)
        bytes += QChar(char16_t(code));
    // Codes 0 and 255 are one value modulo 255: either comes back as 255, or as 0 when
    // the byte before it in the scrambled text was 255 (a random salt can be).
    for (int vez = 0; vez < 50; ++vez) {
        const QString volta = c.Cripto128ToText(c.TextToCripto128(bytes));
        ASSERT_EQ(volta.size(), bytes.size());
        for (int code = 0; code < 256; ++code) {
            if (code == 0 || code == 255)
                EXPECT_TRUE(volta.at(code).unicode() == 0 || volta.at(code).unicode() == 255) << code;
            else
                EXPECT_EQ(volta.at(code), bytes.at(code)) << code;
        }
    }

    // Blanks alone give an empty result. Reading back needs more than the salt, so "A1" throws, as
    // does a pair that is not hexadecimal.
    EXPECT_TRUE(c.TextToCripto128(QStringLiteral("   ")).isEmpty());
    EXPECT_THROW(c.Cripto128ToText(QStringLiteral("A1")), data::EConvertError);
    EXPECT_THROW(c.Cripto128ToText(QStringLiteral("A1ZZ")), data::EConvertError);
}

} // namespace
