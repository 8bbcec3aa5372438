// Readable Qt values in test failure messages: gtest finds PrintTo by argument type, in the
// namespace of the type (Qt's). Every source of the test programs sees these overloads
// (through their shared precompiled header, or included first where there is none): a test
// source without them would instantiate gtest's printers for the same types its own way,
// and the program would print whichever copy the linker kept ("2-byte object <3C-00 ...>").
// A guard, not #pragma once: the precompiled header holds this file, and a header compiled
// in another checkout (the compiler cache shares it) names it by that checkout's path, which
// #pragma once would take for another file.
#ifndef MERAX_TESTES_QTPRINT_H
#define MERAX_TESTES_QTPRINT_H

#include <QByteArray>
#include <QChar>
#include <QDebug>
#include <QString>
#include <QStringBuilder>
#include <QVariant>

#include <ostream>
#include <type_traits>

QT_BEGIN_NAMESPACE

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(QChar c, std::ostream *os)
{
    *os << '\'' << QString(c).toStdString() << "' (U+" << QString::number(c.unicode(), 16).toUpper().toStdString()
        << ')';
}

// As Qt's debug output writes them: quoted, with the bytes outside printable ASCII escaped.
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    QString texto;
    QDebug(&texto).nospace() << b;
    *os << texto.toStdString();
}

// The type and the value, as Qt's debug output writes them: QVariant(QString, "abc"),
// QVariant(int, 5), QVariant(Invalid).
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    QString texto;
    QDebug(&texto).nospace() << v;
    *os << texto.toStdString();
}

// A comparison with a + b (a string builder under QT_USE_QSTRINGBUILDER) prints the text it
// builds, not the builder's bytes.
template <typename A, typename B> void PrintTo(const QStringBuilder<A, B> &s, std::ostream *os)
{
    const typename QConcatenable<QStringBuilder<A, B>>::ConvertTo valor = s;
    if constexpr (std::is_same_v<std::remove_cv_t<decltype(valor)>, QString>)
        PrintTo(valor, os);
    else
        PrintTo(QByteArray(valor), os);
}

QT_END_NAMESPACE

#endif // MERAX_TESTES_QTPRINT_H
