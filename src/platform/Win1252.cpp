/*
 * Converts between Windows-1252 bytes and QString, using one table for 0x80 to 0x9F and the
 * identity for the rest. toByte() is the single test of what the code page holds: the lossy
 * conversion, the fit check and the search for the first character outside it all rest on that
 * test, so they agree. The strict conversion runs the search first and throws ErroWin1252 before
 * it produces a byte.
 */
#include "platform/Win1252.h"

#include <array>

namespace platform {
namespace {

// 0x80..0x9F; the rest of the code page is ISO-8859-1.
constexpr std::array<char16_t, 32> kHigh
    = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
       0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives the byte, or -1 when there is none. U+20AC is the first table entry and gives 0x80; U+0081
// stands in the table under its own value and gives 0x81.
int toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return 0x80 + int(i);
    return -1;
}

} // namespace

QString fromWin1252(const char *data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QString fromWin1252(const QByteArray &bytes) { return fromWin1252(bytes.constData(), bytes.size()); }

QByteArray toWin1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    const QChar *s = text.constData();
    // Goes by UTF-16 unit, so a surrogate pair becomes two '?'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = toByte(s[i].unicode());
        d[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

QString primeiroForaWin1252(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (toByte(text.at(i).unicode()) >= 0)
            continue;
        // A lone surrogate is returned as one unit; only a complete pair is taken as two.
        const bool par = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return text.mid(i, par ? 2 : 1);
    }
    return QString();
}

namespace {
QString pontoDeCodigo(const QString &c)
{
    // Padded to at least four hexadecimal digits: Ω gives U+03A9, while a pair can give five, as
    // in U+1F600.
    const char32_t u = c.size() == 2 ? QChar::surrogateToUcs4(c.at(0), c.at(1)) : c.at(0).unicode();
    return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
}
} // namespace

QString mensagemForaWin1252(const QString &campo, const QString &caractere, const QString &valor)
{
    return QStringLiteral("O campo %1 contém o caractere \"%2\" (%3), que não existe no código de página "
                          "Windows-1252 da base de dados e dos arquivos: \"%4\".")
        .arg(campo, caractere, pontoDeCodigo(caractere), valor);
}

ErroWin1252::ErroWin1252(const QString &campo, const QString &caractere, const QString &valor)
    : std::runtime_error(mensagemForaWin1252(campo, caractere, valor).toStdString())
    , m_campo(campo)
    , m_caractere(caractere)
    , m_mensagem(mensagemForaWin1252(campo, caractere, valor))
{ }

void checaWin1252(const QString &text, const QString &campo)
{
    const QString fora = primeiroForaWin1252(text);
    if (!fora.isEmpty())
        throw ErroWin1252(campo, fora, text);
}

QByteArray toWin1252Estrito(const QString &text, const QString &campo)
{
    checaWin1252(text, campo);
    return toWin1252(text);
}

bool fitsWin1252(const QString &text)
{
    for (QChar c : text)
        if (toByte(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace platform
