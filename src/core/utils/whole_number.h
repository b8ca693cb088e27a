#pragma once

#include <cmath>
#include <limits>

// A number read from outside (a JSON line, a stored row) as an int, with
// C++'s undefined cases given an answer: the fraction is dropped, values
// beyond int's range stop at its ends, and NaN counts as 0.
inline int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
