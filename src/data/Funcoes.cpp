/*
 * Holds small helpers for text, dates, the program's version and rounding. The rounding functions
 * form a chain: Arredonda calls ArredondaStr, which reads the text made by ArredondaTexto back
 * into a double, so the rule itself sits in one place. That rule works on decimal digits and not
 * on binary arithmetic.
 */
#include "data/Funcoes.h"

#include "data/Contexto.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

// Both values are built before the call, whichever is chosen, so neither expression may rely on
// the condition to be valid.
QVariant IIF(bool condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

QString QuebraLinha() { return QStringLiteral("\r"); }

QString VersaoExe()
{
    QString versao = QCoreApplication::applicationVersion();
#ifdef MERAX_VERSION
    if (versao.isEmpty())
        versao = QStringLiteral(MERAX_VERSION);
#endif
    QStringList partes = versao.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    QStringList numeros;
    for (int i = 0; i < 4; ++i)
        numeros << QString::number(i < partes.size() ? partes.at(i).toUInt() : 0u);
    return numeros.join(QLatin1Char('.'));
}

QString SoNumeros(const QString &texto)
{
    QString out;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

// Pads on the left, so "7" at 3 gives "007"; a text already longer than tamanho is returned whole,
// not cut.
QString StrZero(const QString &texto, int tamanho) { return texto.rightJustified(tamanho, QLatin1Char('0')); }

QString RemoveEnter(const QString &texto)
{
    QString out = texto;
    out.remove(QLatin1Char('\n'));
    out.remove(QLatin1Char('\r'));
    return out;
}

QString TrocaEspaco(const QString &texto)
{
    QString out = texto;
    out.replace(QLatin1Char(' '), QLatin1Char('_'));
    return out;
}

QString Maiuscula(const QString &texto)
{
    QString out = texto;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

bool DataVazia(const QString &texto)
{
    static const char *const vazias[] = {
        "/  /",     "30.12.1899", "12.30.1899", "30/12/1899", "12/30/1899", "30121899",
        "12301899", "00/00/0000", "00.00.0000", "00000000",   "",           "//",
    };
    // Trimming makes an unfilled date mask, blanks around and between its two slashes, equal to
    // the first entry of the list.
    const QString t = texto.trimmed();
    for (const char *v : vazias)
        if (t == QLatin1String(v))
            return true;
    return false;
}

QString TiraMascara(const QString &texto)
{
    QString out = texto;
    out.remove(QLatin1Char('.'));
    out.remove(QLatin1Char('_'));
    return out.trimmed();
}

QString TiraSeparadores(const QString &texto)
{
    static const QRegularExpression separadores(QStringLiteral("([\\s\\.\\_\\-\\,\\/]*)"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::MultilineOption);
    QString out = texto;
    out.replace(separadores, QString());
    return out.trimmed();
}

QString ArredondaTexto(bool arredondar, int casas, double valor)
{
    if (casas < 0)
        casas = 0;
    // The shortest decimal text that reads back as this double: 2.675 is "2.675".
    QString t = QString::number(valor, 'f', QLocale::FloatingPointShortest);
    bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    QString inteiro = ponto < 0 ? t : t.left(ponto);
    QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    // Only the first dropped digit decides: 2.675 to 2 places has the fraction "675", whose third
    // digit 5 raises the kept digits "267" to "268".
    const bool sobe = arredondar && fracao.size() > casas && fracao.at(casas) >= QLatin1Char('5');
    fracao = fracao.left(casas).leftJustified(casas, QLatin1Char('0'));
    QString digitos = inteiro + fracao;
    if (sobe) {
        // Add one unit in the last kept place, carrying through the digits.
        qsizetype i = digitos.size() - 1;
        for (; i >= 0; --i) {
            if (digitos.at(i) == QLatin1Char('9')) {
                digitos[i] = QLatin1Char('0');
            } else {
                digitos[i] = QChar(digitos.at(i).unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit, as all were 9: 9.99 to 1 place turns "99" into "00",
        // then "100", which splits into "10.0".
        if (i < 0)
            digitos.prepend(QLatin1Char('1'));
    }
    inteiro = digitos.left(digitos.size() - casas);
    fracao = digitos.right(casas);
    if (inteiro.isEmpty())
        inteiro = QStringLiteral("0");
    QString out = inteiro + (casas > 0 ? QStringLiteral(".") + fracao : QString());
    // The sign comes back only if a non-zero digit is left, so -0.004 to 2 places gives "0.00" and
    // not "-0.00".
    if (negativo && out.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        out.prepend(QLatin1Char('-'));
    return out;
}

double ArredondaStr(bool arredondar, int casas, double valor)
{
    return ArredondaTexto(arredondar, casas, valor).toDouble();
}

double Arredonda(int casas, double valor) { return ArredondaStr(true, casas, valor); }

bool UtilizaPCASP(const TContexto &ctx) { return ctx.utilizaPCASP(); }
