#pragma once
// Readable QString values in test failure messages (gtest finds PrintTo by argument type).
#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
