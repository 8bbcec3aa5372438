#pragma once
// Readable QString values in test failure messages (gtest finds PrintTo by argument type).
#include <QByteArray>
#include <QString>
#include <QStringBuilder>

#include <ostream>
#include <type_traits>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// A comparison with a + b (a string builder under QT_USE_QSTRINGBUILDER) prints the text it
// builds, not the builder's bytes.
template <typename A, typename B> void PrintTo(const QStringBuilder<A, B> &s, std::ostream *os)
{
    const typename QConcatenable<QStringBuilder<A, B>>::ConvertTo valor = s;
    if constexpr (std::is_same_v<std::remove_cv_t<decltype(valor)>, QString>)
        PrintTo(valor, os);
    else
        *os << '"' << valor.toStdString() << '"';
}
