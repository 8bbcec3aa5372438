#pragma once
// The median and spread the benchmarks report: on a shared machine a single reading says
// little, so each figure is the median of its runs, printed with the lowest and highest.
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "<name>: median M s, spread LOW .. HIGH s (N runs)"
inline void linha(const char *nome, const std::vector<double> &v)
{
    std::printf("%s: median %.3f s, spread %.3f .. %.3f s (%zu runs)\n", nome, mediana(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), v.size());
}

} // namespace bench
