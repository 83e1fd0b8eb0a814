#pragma once
// A platform encoder's own quality scale read from a table measured per quality setting: linear
// between the table's points, its first point below them and its last above.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace SettingTable {

template<size_t N>
int lookUp(const std::array<std::pair<double, int>, N>& table, double setting)
{
    for (size_t i = 1; i < N; ++i) {
        const auto [s1, q1] = table[i];
        if (setting <= s1) {
            const auto [s0, q0] = table[i - 1];
            return std::clamp(int(std::lround(q0 + (q1 - q0) * (setting - s0) / (s1 - s0))), 1, 100);
        }
    }
    return table.back().second;
}

}
