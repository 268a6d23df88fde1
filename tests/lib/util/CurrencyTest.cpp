#include "lib/util/Currency.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kelvo::Currency;
using kelvo::EConvertError;

namespace {

Currency C(const char *text) { return Currency::FromString(text); }

TEST(Currency, StoredAmountsRoundTheExactValueHalvesToEven)
{
    struct Case {
        double value;
        int64_t raw;
    } cases[] = {
        {0.0, 0},
        {1.5, 15000},
        {666.67, 6666700},
        {-666.67, -6666700},
        {0.03125, 312},     // exactly 312.5 ten-thousandths: to even
        {0.09375, 938},     // exactly 937.5: to even
        {-0.03125, -312},
        {-0.09375, -938},
        {788.72335, 7887233},  // just below the half; value × 10000 in doubles rounds up to it
        {233.08445, 2330845},  // just above; in doubles it falls on the half and goes to even
        {6564698250.03, 65646982500300},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
}

TEST(Currency, ProductsWithADoubleFactorAreRoundedOnceHalvesToEven)
{
    struct Case {
        int64_t raw;
        double factor;
        int64_t expected;
    } cases[] = {
        {3, 0.5, 2},   // 1.5
        {5, 0.5, 2},   // 2.5
        {-5, 0.5, -2},
        {-7, 0.5, -4},
        {1000000, 1.0 / 3.0, 333333},
        {2000000, 1.0 / 3.0, 666667},
        {10000000, 0.0, 0},
        {1, std::ldexp(1.0, -200), 0},
        {15000000, 1.02, 15300000},  // 1.02 is a little above itself: the product rounds back to 1530 €
        {65646982500300, 0.5, 32823491250150},
        {7, 2.0, 14},
        {-123456789, -1.0, 123456789},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::FromRaw(c.raw).MulRound(c.factor).Raw(), c.expected) << c.raw << " × " << c.factor;
}

TEST(Currency, ProductIsExactWhereTheDoubleProductIsNot)
{
    // 0.1 is 0.1000000000000000055511...: 1.5 ten-thousandths times it is just
    // above 0.15 and the exact product of 25 × 10^4 by it just above 2.5 × 10^4 × 0.1.
    const double tenth = 0.1;
    EXPECT_EQ(Currency::FromRaw(25).MulRound(tenth).Raw(), 3);  // 2.5000000000000001 → 3, not 2
    // A factor of 2^-k shifts an odd amount to an exact half.
    EXPECT_EQ(Currency::FromRaw(3).MulRound(0.25).Raw(), 1);   // 0.75
    EXPECT_EQ(Currency::FromRaw(6).MulRound(0.25).Raw(), 2);   // 1.5 → 2
    EXPECT_EQ(Currency::FromRaw(10).MulRound(0.25).Raw(), 2);  // 2.5 → 2
}

TEST(Currency, FactorsThatCannotGiveAnAmountAreRefused)
{
    const Currency amount = C("100");
    EXPECT_THROW(amount.MulRound(std::numeric_limits<double>::quiet_NaN()), EConvertError);
    EXPECT_THROW(amount.MulRound(std::numeric_limits<double>::infinity()), EConvertError);
    EXPECT_THROW(amount.MulRound(1e300), EConvertError);
    EXPECT_THROW(Currency::FromDouble(std::nan("")), EConvertError);
    EXPECT_THROW(Currency::FromDouble(1e16), EConvertError);
    EXPECT_THROW(Currency::FromRaw(std::numeric_limits<int64_t>::max()) + Currency::FromRaw(1), EConvertError);
    EXPECT_EQ(Currency().MulRound(1e300).Raw(), 0);
}

TEST(Currency, QuotientToTheCentHalvesAwayFromZero)
{
    struct Case {
        const char *amount;
        int64_t n;
        const char *expected;
    } cases[] = {
        {"1200", 3, "400.0000"},
        {"666.67", 2, "333.3400"},
        {"-666.67", 2, "-333.3400"},
        {"0.03", 2, "0.0200"},
        {"0.01", 3, "0.0000"},
        {"100", 3, "33.3300"},
        {"200", 3, "66.6700"},
        {"0.0050", 1, "0.0100"},
        {"0.0049", 1, "0.0000"},
        {"6564698250.03", 2, "3282349125.0200"},  // in doubles the half is lost and .01 comes out
    };
    for (const Case &c : cases)
        EXPECT_EQ(C(c.amount).DivToCent(c.n).ToString(), c.expected) << c.amount << " / " << c.n;
    EXPECT_THROW(C("1").DivToCent(0), EConvertError);
}

TEST(Currency, SumsAreExact)
{
    Currency sum;
    for (int i = 0; i < 10000; ++i)
        sum += C("0.01");
    EXPECT_EQ(sum, C("100"));
    EXPECT_EQ(C("0.1") + C("0.2"), C("0.3"));
    EXPECT_EQ(C("6564698250.03") - C("3282349125.02"), C("3282349125.01"));
    EXPECT_LT(C("-0.0001"), Currency());
}

TEST(Currency, TextForms)
{
    struct Case {
        const char *text;
        const char *shown;
    } cases[] = {
        {"0", "0.0000"},     {"-0.5", "-0.5000"},  {"12.3456", "12.3456"},   {"+3", "3.0000"},
        {".25", "0.2500"},   {"7.", "7.0000"},     {"-0.0001", "-0.0001"},
        {"922337203685477.5807", "922337203685477.5807"},
        {"-922337203685477.5808", "-922337203685477.5808"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C(c.text).ToString(), c.shown) << c.text;
    for (const char *bad : {"", "-", ".", "1.23456", "1,5", "1e3", "abc", "922337203685477.5808"})
        EXPECT_THROW(C(bad), EConvertError) << bad;
    EXPECT_DOUBLE_EQ(C("-12.3456").ToDouble(), -12.3456);
}

} // namespace
