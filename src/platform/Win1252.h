#pragma once
// Windows-1252, the code page of the suite's databases and shared files.
#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace platform {

// Bytes in Windows-1252 to text. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows does.
QString fromWin1252(const QByteArray &bytes);
QString fromWin1252(const char *data, qsizetype size);

// Text to Windows-1252; characters the code page cannot hold become '?'. Only for text
// whose loss is harmless (names of files and servers); what reaches the database or a
// shared file goes through toWin1252Estrito.
QByteArray toWin1252(const QString &text);

// True when every character of the text has a Windows-1252 byte.
bool fitsWin1252(const QString &text);

// The first character (a whole surrogate pair counts as one) the code page cannot hold;
// empty when the text fits.
QString primeiroForaWin1252(const QString &text);

// Text the exercise's code page cannot hold, refused with the field it was meant for.
class ErroWin1252 : public std::runtime_error
{
public:
    ErroWin1252(const QString &campo, const QString &caractere, const QString &valor);
    const QString &campo() const { return m_campo; }
    const QString &caractere() const { return m_caractere; }
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_campo;
    QString m_caractere;
    QString m_mensagem;
};

// "O campo X contém o caractere "Ω" ..." for a value of the field.
QString mensagemForaWin1252(const QString &campo, const QString &caractere, const QString &valor);

// Text to Windows-1252, refusing (ErroWin1252 naming `campo`) a text with a character the
// code page cannot hold, so nothing is ever written as '?'.
QByteArray toWin1252Estrito(const QString &text, const QString &campo);
// The same check alone.
void checaWin1252(const QString &text, const QString &campo);

} // namespace platform
