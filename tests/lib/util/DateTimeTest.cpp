#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvo;

TEST(DateTime, EncodeDecodeRoundTrip)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2015, 10, 1), 42278.0);
    EXPECT_EQ(EncodeDate(1900, 3, 1), 61.0);
    DateParts d = DecodeDate(42278.25);
    EXPECT_EQ(d.year, 2015); EXPECT_EQ(d.month, 10); EXPECT_EQ(d.day, 1);
    TimeParts t = DecodeTime(42278.25);
    EXPECT_EQ(t.hour, 6); EXPECT_EQ(t.minute, 0);
    // Negative date-times keep the time as a positive fraction.
    d = DecodeDate(-1.25);
    EXPECT_EQ(d.day, 29); EXPECT_EQ(d.month, 12); EXPECT_EQ(d.year, 1899);
    EXPECT_EQ(DecodeTime(-1.25).hour, 6);
    EXPECT_THROW(EncodeDate(2015, 2, 29), EConvertError);
}

TEST(DateTime, TextForms)
{
    TDateTime dt = 0;
    ASSERT_TRUE(TryStrToDateTime("2015-10-01T08:30:00.500", dt));
    EXPECT_NEAR(dt, 42278.0 + (8.5 * 3600 + 0.5) / 86400.0, 1e-9);
    ASSERT_TRUE(TryStrToDateTime("01/10/2015", dt));
    EXPECT_EQ(dt, 42278.0);
    EXPECT_FALSE(TryStrToDateTime("2015-13-01", dt));
    EXPECT_FALSE(TryStrToDateTime("yesterday", dt));
    EXPECT_EQ(DateTimeToStr(42278.0), "01/10/2015");
    EXPECT_EQ(DateTimeToIso(42278.25), "2015-10-01 06:00:00");
    EXPECT_NEAR(UnixToDateTime(0), 25569.0, 1e-12);
}

// A date-time read from damaged data can be any double: outside the years 1 to
// 9999 it has no date, and every decoding and text form refuses it rather than
// converting a huge value to a day count.
TEST(DateTime, OutsideTheCalendarRaises)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { const char *what; TDateTime value; };
    const Case cases[] = {
        {"huge", 3.5e154},
        {"hugely negative", -5.4e67},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"infinity", inf},
        {"minus infinity", -inf},
        {"largest double", std::numeric_limits<double>::max()},
        {"day before 0001-01-01", -693594.0},
        {"0001-01-01 minus a millisecond's rounding", std::nextafter(-693594.0, 0.0)},
        {"10000-01-01", 2958466.0},
        {"last instant of 9999 rounding into 10000", std::nextafter(2958466.0, 0.0)},
        {"beyond the range of a long", 1e19},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(IsValidDateTime(c.value));
        for (auto decode : {+[](TDateTime v) { DecodeDate(v); }, +[](TDateTime v) { DecodeTime(v); },
                            +[](TDateTime v) { DateTimeToStr(v); }, +[](TDateTime v) { DateTimeToIso(v); }}) {
            try {
                decode(c.value);
                ADD_FAILURE() << "no exception";
            } catch (const EConvertError &e) {
                EXPECT_STREQ(e.what(), "Valore di data e ora non valido");
            }
        }
    }
}

TEST(DateTime, CalendarLimitsStillDecode)
{
    struct Case { const char *what; TDateTime value; const char *iso; };
    const Case cases[] = {
        {"first day", -693593.0, "0001-01-01 00:00:00"},
        // Before the epoch the time stays a positive fraction after the sign.
        {"noon of the first day", -693593.5, "0001-01-01 12:00:00"},
        {"last day", 2958465.0, "9999-12-31 00:00:00"},
        {"last millisecond", 2958465.0 + 86399999.0 / 86400000.0, "9999-12-31 23:59:59"},
        {"epoch", 0.0, "1899-12-30 00:00:00"},
        {"just before the epoch", -0.5, "1899-12-30 12:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(IsValidDateTime(c.value));
        EXPECT_EQ(DateTimeToIso(c.value), c.iso);
    }
    EXPECT_EQ(DecodeTime(2958465.0 + 86399999.0 / 86400000.0).msec, 999);
    EXPECT_EQ(DateTimeToStr(2958465.0), "31/12/9999");
    EXPECT_EQ(DateTimeToStr(-693593.5), "01/01/0001 12:00:00");
}
