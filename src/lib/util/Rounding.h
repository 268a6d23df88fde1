#pragma once
// Rounding as the program's arithmetic does it.

#include <cmath>
#include <cstdint>

namespace kelvo {

// Round to the nearest integer, halves to even (the Pascal Round).
inline int64_t RoundHalfEven(double x)
{
    return int64_t(std::nearbyint(x));  // default rounding mode: to nearest, ties to even
}

// Towards zero.
inline int64_t Trunc(double x) { return int64_t(std::trunc(x)); }

} // namespace kelvo
