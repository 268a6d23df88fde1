#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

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
