#include "engine/core/MathUtils.h"

#include "lib/util/Exceptions.h"

#include <cmath>
#include <limits>

namespace kelvo::engine {

namespace {

constexpr long double kBias = 0.50000001L;

// Truncation towards zero into 64 bits without undefined conversions.
int64_t TruncToInt64(long double x)
{
    if (std::isnan(x) || x >= 9223372036854775808.0L || x < -9223372036854775808.0L)
        return std::numeric_limits<int64_t>::min();
    return int64_t(x);
}

} // namespace

int64_t RoundHalfAway(long double X)
{
    return TruncToInt64(X >= 0 ? X + kBias : X - kBias);
}

double RoundToDecimals(int N, double X)
{
    Assert(N >= 0, "MathUtils", "N >= 0");
    if (!std::isfinite(X)) return X;
    if (N <= 8) {
        static const long double powers[9] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L};
        long double p = powers[N];
        long double scaled = p * X;
        if (std::fabs(scaled) >= 9.2e18L) return X;  // finer than a double holds anyway
        return double((long double)RoundHalfAway(scaled) / p);
    }
    // Many decimals: scaled and brought back one power of ten at a time, as doubles.
    double v = X;
    for (int i = 0; i < N; ++i) v = v * 10;
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return X;
    double r = double(RoundHalfAway(v));
    for (int i = 0; i < N; ++i) r = r / 10;
    return r;
}

} // namespace kelvo::engine
