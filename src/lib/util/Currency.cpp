/*
 * Computes and parses money as 64-bit counts of ten-thousandths, with 128-bit integers in between
 * so that no intermediate result overflows. Narrow is the gate back to 64 bits and raises
 * EConvertError for what does not fit. FromDouble goes through MulRound, so stored doubles and
 * products share one rounding, halves to even, while DivToCent rounds halves away from zero.
 */
#include "lib/util/Currency.h"

#include "lib/util/Exceptions.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// GCC's 128-bit integers: wide enough for any product of an amount and a
// 53-bit mantissa.
__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;

constexpr int128 kMax = std::numeric_limits<int64_t>::max();
constexpr int128 kMin = std::numeric_limits<int64_t>::min();

int64_t Narrow(int128 v)
{
    if (v > kMax || v < kMin)
        throw EConvertError("Importo fuori dall'intervallo ammesso");
    return int64_t(v);
}

// p / 2^shift rounded to the nearest integer, halves to even (shift > 0).
int128 ShiftRoundHalfEven(int128 p, int shift)
{
    if (shift >= 127)
        return 0;  // |p| < 2^126 here, so the quotient is below one half
    // The magnitude is rounded and the sign put back afterwards, so both signs round alike: with
    // shift 1, -5 gives -2 and -7 gives -4.
    bool negative = p < 0;
    uint128 m = negative ? uint128(-p) : uint128(p);
    uint128 q = m >> shift;
    uint128 rest = m - (q << shift);
    uint128 half = uint128(1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1)))
        ++q;
    int128 r = int128(q);
    return negative ? -r : r;
}

} // namespace

Currency Currency::FromDouble(double value)
{
    // Raw value Scale is the amount 1.0000, so the product is the value itself: 0.1 becomes raw
    // 1000.
    return FromRaw(Scale).MulRound(value);
}

Currency Currency::FromString(const std::string &text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int128 whole = 0;
    int digits = 0, decimals = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        whole = whole * 10 + (text[i] - '0');
        // Checked at each digit, so that however long the text is, the next multiplication by ten
        // stays within 128 bits.
        if (whole > kMax)
            throw EConvertError("'" + text + "' non è un importo valido");
    }
    int128 fraction = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++decimals) {
            if (decimals == 4)
                throw EConvertError("'" + text + "' non è un importo valido");
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    // Refuses trailing characters, empty text, a lone sign and a lone point; "5." and ".5" pass.
    if (i != text.size() || digits + decimals == 0)
        throw EConvertError("'" + text + "' non è un importo valido");
    // Pads to four decimals: in "-12.5" the fraction 5 becomes 5000 and the raw value -125000.
    for (int d = decimals; d < 4; ++d)
        fraction *= 10;
    int128 raw = whole * Scale + fraction;
    // The sign goes on before Narrow, because the lowest amount has a magnitude one above the
    // highest.
    return FromRaw(Narrow(negative ? -raw : raw));
}

std::string Currency::ToString() const
{
    int128 v = fRaw;
    bool negative = v < 0;
    if (negative)
        v = -v;
    std::string whole = std::to_string(int64_t(v / Scale));
    // Adding Scale keeps the leading zeros: 34 becomes 10034, and without its first digit "0034".
    std::string fraction = std::to_string(int64_t(v % Scale) + Scale).substr(1);
    return (negative ? "-" : "") + whole + "." + fraction;
}

Currency Currency::MulRound(double factor) const
{
    if (!std::isfinite(factor))
        throw EConvertError("Fattore non finito in un calcolo di importi");
    if (factor == 0 || fRaw == 0)
        return Currency();
    // factor = mantissa × 2^exponent with an integer mantissa of 53 bits at
    // most: the product with the 63-bit amount fits 128 bits exactly.
    int exponent = 0;
    double fraction = std::frexp(factor, &exponent);  // |fraction| in [0.5, 1)
    // Scaling by 2^53 makes the fraction a whole number, so the cast loses nothing. Factor 0.5
    // gives 2^52 and exponent -53; raw 3 then yields 1.5, rounded to 2.
    int64_t mantissa = int64_t(std::ldexp(fraction, 53));
    exponent -= 53;
    int128 product = int128(fRaw) * int128(mantissa);
    if (exponent >= 0) {
        // Bounding the exponent first keeps the shift count below positive, and the limit keeps
        // the shifted product under 2^126.
        if (exponent > 64)
            throw EConvertError("Importo fuori dall'intervallo ammesso");
        int128 limit = (int128(1) << (126 - exponent));
        if (product >= limit || product <= -limit)
            throw EConvertError("Importo fuori dall'intervallo ammesso");
        return FromRaw(Narrow(product << exponent));
    }
    return FromRaw(Narrow(ShiftRoundHalfEven(product, -exponent)));
}

Currency Currency::DivToCent(int64_t n) const
{
    if (n <= 0)
        throw EConvertError("Divisore non valido in un calcolo di importi");
    // Cents: raw / (100 n), halves away from zero.
    int128 divisor = int128(n) * 100;
    int128 m = fRaw < 0 ? -int128(fRaw) : int128(fRaw);
    int128 cents = m / divisor;
    // Works on the magnitude: 1.2350 by 1 leaves remainder 50 of 100, so 123 cents become 124.
    if ((m % divisor) * 2 >= divisor)
        ++cents;
    int128 raw = cents * 100;
    return FromRaw(Narrow(fRaw < 0 ? -raw : raw));
}

Currency &Currency::operator+=(Currency other)
{
    // Narrow raises before the assignment, so a sum that does not fit leaves the amount unchanged.
    fRaw = Narrow(int128(fRaw) + other.fRaw);
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    fRaw = Narrow(int128(fRaw) - other.fRaw);
    return *this;
}

} // namespace kelvo
