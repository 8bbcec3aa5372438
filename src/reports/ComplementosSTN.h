#pragma once
// The STN source complements the revenue comparison offers, as the suite lists them.
#include <QStringList>

namespace reports {

// The complements of an exercise: the short list up to 2024, the long one from 2025.
const QStringList &complementosSTN(int exercicio);

} // namespace reports
