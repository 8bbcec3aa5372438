/*
 * Scrambles text under a key in two ways. The binary form reverses the text and XORs it with a
 * position-dependent mask, and the hexadecimal form writes the low byte of each masked character
 * as two digits. The Cripto128 pair instead chains each character to the previous output, starting
 * from a random seed, and leaves the stored values alone. The setters keep what they are given and
 * derive the other forms from it, so the key has to be in place before they receive text.
 */
#include "session/EvCriptografa.h"

#include "data/Exception.h"
#include "data/Instalacao.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// A digit's index is its value; CriptoHexToText decodes by searching this same table.
const char digitosHex[] = "0123456789ABCDEF";

QString hex2(int valor)
{
    // At least two upper-case digits.
    return QString::number(valor, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

int lerHex(const QString &par)
{
    // An empty pair is refused like a non-hexadecimal one, while a lone digit is read as its value
    // ("A" gives 10).
    bool ok = false;
    const int v = par.toInt(&ok, 16);
    if (!ok || par.isEmpty())
        throw data::EConvertError(QStringLiteral("'$%1' não é um valor inteiro válido").arg(par));
    return v;
}

} // namespace

TEvCriptografa::TEvCriptografa()
    : FKey(data::ajuste(data::Ajuste::ChaveCriptografia))
{ }

TEvCriptografa::TEvCriptografa(const QString &key)
    : FKey(key)
{ }

void TEvCriptografa::setKey(const QString &value)
{
    if (value == FKey)
        return;
    FKey = value;
    // The stored forms were derived under the old key and would no longer match each other under
    // the new one.
    FText.clear();
    FCriptoBin.clear();
    FCriptoHex.clear();
}

void TEvCriptografa::setText(const QString &value)
{
    if (value == FText)
        return;
    FText = value;
    FCriptoBin = TextToCriptoBin(FText);
    FCriptoHex = TextToCriptoHex(FText);
}

void TEvCriptografa::setCriptoBin(const QString &value)
{
    if (value == FCriptoBin)
        return;
    FCriptoBin = value;
    FText = CriptoBinToText(FCriptoBin);
    FCriptoHex = TextToCriptoHex(FText);
}

void TEvCriptografa::setCriptoHex(const QString &value)
{
    if (value == FCriptoHex)
        return;
    FCriptoHex = value;
    FText = CriptoHexToText(FCriptoHex);
    FCriptoBin = TextToCriptoBin(FText);
}

// Position n (from 1) takes key character (n mod L) + 1 plus n as its mask; only the
// low byte of a character changes.
QString TEvCriptografa::mascara(const QString &text) const
{
    // An empty text passes without a key: the loop below does not run, so n % L never divides by
    // zero.
    if (FKey.isEmpty() && !text.isEmpty())
        throw data::Exception(QStringLiteral("Chave de criptografia não configurada: informe %1.")
                                  .arg(data::ondeAjuste(data::Ajuste::ChaveCriptografia)));
    const qsizetype L = FKey.size();
    QString out(text.size(), QChar());
    for (qsizetype n = 1; n <= text.size(); ++n) {
        // With key "AB", n = 1 takes 'B' (66), so the mask is 67 and 'a' (97) becomes 34; XOR with
        // 67 gives 97 again, which is why one method serves both directions.
        const int k = FKey.at(n % L).unicode();
        const char16_t c = text.at(n - 1).unicode();
        out[n - 1] = QChar(char16_t(c ^ char16_t((k + n) % 256)));
    }
    return out;
}

QString TEvCriptografa::TextToCriptoBin(const QString &text) const
{
    QString reverso = text;
    std::reverse(reverso.begin(), reverso.end());
    return mascara(reverso);
}

QString TEvCriptografa::CriptoBinToText(const QString &bin) const
{
    // Unmasks before reversing, because the mask depends on the position in the reversed text.
    QString texto = mascara(bin);
    std::reverse(texto.begin(), texto.end());
    return texto;
}

QString TEvCriptografa::TextToCriptoHex(const QString &text) const
{
    const QString bin = TextToCriptoBin(text);
    QString out;
    out.reserve(bin.size() * 2);
    for (QChar ch : bin) {
        const int b = ch.unicode() & 0xFF;
        out += QLatin1Char(digitosHex[b >> 4]);
        out += QLatin1Char(digitosHex[b & 0xF]);
    }
    return out;
}

QString TEvCriptografa::CriptoHexToText(const QString &hex) const
{
    const QString digitos = QString::fromLatin1(digitosHex);
    QString bin;
    // A last digit without a partner is ignored.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const qsizetype alto = digitos.indexOf(hex.at(i).toUpper());
        const qsizetype baixo = digitos.indexOf(hex.at(i + 1).toUpper());
        // indexOf gives -1 for a character that is no digit; adding 256 keeps the result in
        // 0..255, so "GG" (-17) becomes 239.
        bin += QChar(char16_t(((16 * alto + baixo) % 256 + 256) % 256));
    }
    return CriptoBinToText(bin);
}

QString TEvCriptografa::TextToCripto128(const QString &text) const
{
    if (text.trimmed().isEmpty() || FKey.trimmed().isEmpty())
        return {};
    int a = int(QRandomGenerator::global()->bounded(256));
    QString out = hex2(a);
    const qsizetype L = FKey.size();
    for (qsizetype n = 0; n < text.size(); ++n) {
        // Seed 10, 'A' (65) and key 'B' (66): 75 XOR 66 is 9, so the output is "0A09". The new
        // value feeds the next character.
        a = ((a + text.at(n).unicode()) % 255) ^ FKey.at(n % L).unicode();
        out += hex2(a);
    }
    return out;
}

QString TEvCriptografa::Cripto128ToText(const QString &text) const
{
    if (text.trimmed().isEmpty() || FKey.trimmed().isEmpty())
        return {};
    int a = lerHex(text.mid(0, 2));
    const qsizetype L = FKey.size();
    QString out;
    qsizetype i = 0;
    // Pairs from the third character while the pair starts inside the text; the first
    // pair is always taken.
    for (qsizetype pos = 3; pos == 3 || pos < text.size(); pos += 2, ++i) {
        const int c = lerHex(text.mid(pos - 1, 2));
        const int e = c ^ FKey.at(i % L).unicode();
        // Undoes the sum modulo 255: with a = 10 and e = 75 it gives 65; with a = 200 and e = 10
        // the sum had wrapped, and 10 - 200 + 255 gives 65 too.
        out += QChar(char16_t(a < e ? e - a : e - a + 255));
        a = c;
    }
    return out;
}
