#pragma once
// Money as the program keeps it: a 64-bit integer of ten-thousandths, so that
// sums of amounts are exact. Every rounding of money lives here.

#include <cstdint>
#include <string>

namespace kelvo {

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;

    // From a count of ten-thousandths.
    static constexpr Currency FromRaw(int64_t raw)
    {
        Currency c;
        c.fRaw = raw;
        return c;
    }
    constexpr int64_t Raw() const { return fRaw; }

    // A stored amount (a CURRENCY column, kept as a double): the exact value
    // × 10^4, halves to even. Raises EConvertError for a value that is not
    // finite or does not fit.
    static Currency FromDouble(double value);
    // From decimal text with '.' as separator ("-12.3456"); more than four
    // decimals or anything else raises EConvertError.
    static Currency FromString(const std::string &text);

    // The nearest double.
    double ToDouble() const { return double(fRaw) / double(Scale); }
    // Four decimals, '.' as separator: "-12.3400".
    std::string ToString() const;

    // The exact product of the amount and a double factor, rounded to 1/10000,
    // halves to even. Raises EConvertError for a factor that is not finite or
    // a result that does not fit.
    Currency MulRound(double factor) const;

    // The exact quotient by n rounded to the cent, halves away from zero
    // (n > 0).
    Currency DivToCent(int64_t n) const;

    Currency operator-() const { return FromRaw(-fRaw); }
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend constexpr bool operator==(Currency a, Currency b) { return a.fRaw == b.fRaw; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.fRaw <=> b.fRaw; }

private:
    int64_t fRaw = 0;
};

} // namespace kelvo
