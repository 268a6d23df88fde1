// Numbers and months as the reports write them, in the program's format.

#include "reports/ReportFormat.h"

#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::reports;

TEST(ReportFormat, FormatFloatVariantWritesTheProgramsNumberFormat)
{
    struct Case {
        Variant value;
        int decimals;
        std::string unit, text;
    };
    const std::vector<Case> cases{
        {Variant::Null(), 2, "kWh", ""},
        {Variant(), 2, "", ""},
        {Variant(std::nan("")), 2, "kWh", "---"},
        {Variant(INFINITY), 1, "", "---"},
        {Variant(-INFINITY), 1, "", "---"},
        {Variant(1234.567), 2, "kWh", "1.234,57 kWh"},
        {Variant(1234.567), 2, "", "1.234,57"},
        {Variant(0.125), 2, "", "0,13"},
        {Variant(1.005), 2, "", "1,01"},
        {Variant(-0.004), 2, "", "0,00"},
        {Variant(-1234567.5), 0, "m²", "-1.234.568 m²"},
        {Variant(999.996), 2, "", "1.000,00"},
        {Variant(3), 3, "", "3,000"},
    };
    for (const Case &c : cases) EXPECT_EQ(FormatFloatVariant(c.value, c.decimals, c.unit), c.text) << c.text;
}

TEST(ReportFormat, PatternsShowDigitsAsTheirPlaceholdersSay)
{
    struct Case {
        const char *pattern;
        double value;
        const char *text;
    };
    const std::vector<Case> cases{
        {"0.000", 19.3, "19,300"},     {"0.0", 0.25, "0,3"},         {"0", 2.5, "3"},
        {"0.00", -0.001, "0,00"},      {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"0.0##", 19.3, "19,3"},       {"0.0##", 0.12345, "0,123"},  {"#.##", 0.5, ",5"},
        {"0.0 'kg'", 2, "2,0 kg"},     {"0.0;(0.0);zero", -2, "(2,0)"}, {"0.0;(0.0);zero", 0, "zero"},
        {"00", 7, "07"},               {"0.00000", 0.000012345, "0,00001"},
    };
    for (const Case &c : cases) EXPECT_EQ(FormatFloatPattern(c.pattern, c.value), c.text) << c.pattern;
    EXPECT_EQ(FormatFloatPattern("0.0", std::nan("")), "---");
}

TEST(ReportFormat, NumbersSetAsNumbersPrintInTheirShortestDotForm)
{
    EXPECT_EQ(FormatNumberDot(0.1), "0.1");
    EXPECT_EQ(FormatNumberDot(12), "12");
    EXPECT_EQ(FormatNumberDot(-3.25), "-3.25");
    EXPECT_EQ(FormatNumberDot(1e6), "1000000");
    EXPECT_EQ(FormatNumberDot(-0.0), "0");
    EXPECT_EQ(FormatNumberDot(1e-9), "1e-09");
    EXPECT_EQ(FormatNumberDot(std::nan("")), "---");
}

TEST(ReportFormat, MonthNamesHaveACapitalInitial)
{
    EXPECT_EQ(MonthName(1), "Gennaio");
    EXPECT_EQ(MonthName(12), "Dicembre");
    EXPECT_THROW(MonthName(13), EAssertionFailed);
}
