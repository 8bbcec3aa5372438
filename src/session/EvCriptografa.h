#pragma once
// Keyed, reversible text scrambler shared with the suite's other programs: the same
// key gives the same binary and hexadecimal forms there and here.
#include <QString>

class TEvCriptografa
{
public:
    // Keyed with the installation's default key (setting ChaveCriptografia).
    TEvCriptografa();
    explicit TEvCriptografa(const QString &key);

    const QString &Key() const { return FKey; }
    const QString &Text() const { return FText; }
    const QString &CriptoBin() const { return FCriptoBin; }
    const QString &CriptoHex() const { return FCriptoHex; }

    // Each setter keeps the four values in step; a value equal to the stored one changes
    // nothing. A new key clears the other three.
    void setKey(const QString &value);
    void setText(const QString &value);
    void setCriptoBin(const QString &value);
    void setCriptoHex(const QString &value);

    // Conversions under the current key. The binary and hexadecimal forms need a key
    // (data::Exception otherwise).
    QString TextToCriptoBin(const QString &text) const;
    QString CriptoBinToText(const QString &bin) const;
    QString TextToCriptoHex(const QString &text) const;
    QString CriptoHexToText(const QString &hex) const;
    // Salted form: a different text on every call; empty for a blank text or key.
    QString TextToCripto128(const QString &text) const;
    // Raises data::EConvertError on a text that is not hexadecimal or holds only the seed.
    QString Cripto128ToText(const QString &text) const;

private:
    QString mascara(const QString &text) const;

    QString FKey;
    QString FText;
    QString FCriptoBin;
    QString FCriptoHex;
};
