#pragma once
// The older rounding pair that dialogs, reports and exports use: halves away
// from zero, with a bias of 1e-8 that lifts values just below one half.

#include <cstdint>

namespace kelvo::engine {

// X rounded half away from zero: Trunc(X + 0.50000001) for X >= 0, else
// Trunc(X - 0.50000001). NaN and values beyond the 64-bit range give
// INT64_MIN, as the processor's conversion does.
int64_t RoundHalfAway(long double X);

// X rounded to N decimals with RoundHalfAway; N < 0 is a programming error
// (EAssertionFailed). NaN and infinities stay as they are.
double RoundToDecimals(int N, double X);

} // namespace kelvo::engine
