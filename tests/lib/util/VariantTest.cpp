#include "lib/util/Exceptions.h"
#include "lib/util/Variant.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;

TEST(Variant, NullAndUnassignedReadAsZero)
{
    for (const Variant &v : {Variant::Null(), Variant()}) {
        EXPECT_EQ(v.AsInteger(), 0);
        EXPECT_EQ(v.AsFloat(), 0.0);
        EXPECT_EQ(v.AsString(), "");
        EXPECT_FALSE(v.AsBoolean());
    }
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_FALSE(Variant().IsNull());
    EXPECT_TRUE(Variant().IsEmpty());
}

TEST(Variant, Conversions)
{
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant("42").AsInteger(), 42);
    EXPECT_EQ(Variant(" 2.5 ").AsFloat(), 2.5);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // halves to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant("TRUE").AsBoolean(), true);
    EXPECT_EQ(Variant(0.1).AsString(), "0.1");
    EXPECT_EQ(Variant(1e20).AsString(), "1E20");
    EXPECT_EQ(Variant(1e-5).AsString(), "1E-5");
    EXPECT_THROW(Variant("abc").AsInteger(), EConvertError);
    EXPECT_THROW(Variant("1,5").AsFloat(), EConvertError);
    EXPECT_THROW(Variant(int64_t(1) << 40).AsInteger(), EConvertError);
}

// A date variant's text is its date; one outside the calendar has no text,
// while its number still reads as it is.
TEST(Variant, DateTextNeedsACalendarDate)
{
    EXPECT_EQ(Variant::FromDateTime(42278.25).AsString(), "01/10/2015 06:00:00");
    EXPECT_EQ(Variant::FromDateTime(-693593.0).AsString(), "01/01/0001");
    for (double bad : {3.5e154, -5.4e67, std::nan("")}) {
        const Variant v = Variant::FromDateTime(bad);
        EXPECT_THROW(v.AsString(), EConvertError) << bad;
        EXPECT_EQ(std::isnan(v.AsFloat()), std::isnan(bad));
    }
}

TEST(Variant, Comparison)
{
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_NE(Variant::Null(), Variant(0));
    EXPECT_NE(Variant(0), Variant::Null());
    EXPECT_EQ(Variant(3), Variant(3.0));
    EXPECT_EQ(Variant("12"), Variant(12));
    EXPECT_NE(Variant("Muro"), Variant("muro"));
    EXPECT_EQ(VarCompare(Variant(1), Variant(2)), VarRelation::LessThan);
    EXPECT_EQ(VarCompare(Variant(std::nan("")), Variant(1.0)), VarRelation::NotEqual);
}

TEST(Variant, Arrays)
{
    Variant a = Variant::Array({1, "x", Variant::Null()});
    EXPECT_EQ(a.ArrayHighBound(), 2);
    EXPECT_EQ(a[1].AsString(), "x");
    Variant b = a;
    b[0] = 5;  // copy on write: a is unchanged
    EXPECT_EQ(a[0].AsInteger(), 1);
    EXPECT_EQ(b[0].AsInteger(), 5);
    EXPECT_THROW(a[3], EConvertError);
}
