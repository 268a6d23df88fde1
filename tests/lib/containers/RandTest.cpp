#include "lib/containers/Rand.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo::containers;

namespace {

// Items released at the end of a test.
struct Items {
    std::vector<TItem> all;
    TItem operator()(TItem item) { all.push_back(item); return item; }
    ~Items() { for (TItem &i : all) ReleaseItem(i); }
};

} // namespace

TEST(RandGen, ParkMillerSequence)
{
    TRandGen zero(0);
    EXPECT_EQ(zero.Next(), 16807u);
    EXPECT_EQ(zero.Next(), 282475249u);

    TRandGen one(1);
    uint32_t v = 0;
    for (int i = 0; i < 10000; ++i) {
        v = one.Next();
        ASSERT_GE(v, 1u);
        ASSERT_LE(v, 2147483646u);
    }
    EXPECT_EQ(v, 1043618065u);
}

TEST(HashMemory, KnownValues)
{
    int32_t one = 1;
    EXPECT_EQ(HashMemory("abc", 3), 0xD5A5C0C0u);
    EXPECT_EQ(HashMemory("", 0), 0xF3733C6Eu);
    EXPECT_EQ(HashMemory(&one, 4), 0xE6E478DDu);
    // A tail of 1 to 3 bytes is zero-extended to a word.
    EXPECT_EQ(HashMemory("abc\0", 4), HashMemory("abc", 3));
    EXPECT_NE(HashMemory("abcd", 4), HashMemory("abc", 3));
}

TEST(ItemHash, BytesHashedByKind)
{
    Items items;
    int32_t one = 1;
    EXPECT_EQ(HashItemRaw(TItem::FromInteger(1)), HashMemory(&one, 4));
    EXPECT_EQ(HashItemRaw(TItem::FromBoolean(true)), HashMemory("\x01", 1));
    EXPECT_EQ(HashItemRaw(TItem::FromChar('a')), HashMemory("a", 1));
    // Text kinds hash their first L bytes (L the length in characters).
    EXPECT_EQ(HashItemRaw(items(TItem::FromString("abc"))), HashMemory("a\0b", 3));
    EXPECT_EQ(HashItemRaw(items(TItem::FromWideString(u"abc"))), HashMemory(u"abc", 6));
    EXPECT_EQ(HashItemRaw(items(TItem::FromPWideChar(u"abc"))), HashMemory("a\0b", 3));
    EXPECT_EQ(HashItemRaw(items(TItem::FromShortString("abc"))), HashMemory("\x03" "ab", 3));
    EXPECT_EQ(HashItemRaw(items(TItem::FromPChar("abc"))), HashMemory("abc", 3));
    EXPECT_EQ(HashItemRaw(items(TItem::FromMemory("xyz", 3))), HashMemory("xyz", 3));
    int64_t big = int64_t(1) << 40;
    EXPECT_EQ(HashItemRaw(TItem::FromInt64(big)), HashMemory(&big, 8));
    EXPECT_EQ(HashItemRaw(TItem()), 0u);
    // The upper-casing modes hash the upper-cased text.
    EXPECT_EQ(HashItemOrdinalNoCase(items(TItem::FromString("abc"))), HashMemory("A\0B", 3));
    EXPECT_EQ(HashItemOrdinalNoCase(items(TItem::FromString("àb"))), HashMemory(u"àB", 2));  // only A-Z
    EXPECT_EQ(HashItemLocaleNoCase(items(TItem::FromString("àb"))), HashMemory(u"ÀB", 2));
}

TEST(ItemCompare, StringModes)
{
    Items items;
    TItem lower = items(TItem::FromString("abc"));
    TItem upper = items(TItem::FromString("ABC"));
    EXPECT_EQ(CompareItemsOrdinalNoCase(lower, upper), 0);
    EXPECT_EQ(HashItemOrdinalNoCase(lower), HashItemOrdinalNoCase(upper));
    EXPECT_EQ(CompareItemsLocaleNoCase(lower, upper), 0);
    EXPECT_EQ(HashItemLocaleNoCase(lower), HashItemLocaleNoCase(upper));
    EXPECT_GT(CompareItemsOrdinal(lower, upper), 0);
    EXPECT_NE(CompareItemsLocale(lower, upper), 0);
    EXPECT_NE(HashItemRaw(lower), HashItemRaw(upper));

    // Accented letters: only the locale mode folds their case.
    TItem a = items(TItem::FromString("città"));
    TItem b = items(TItem::FromString("CITTÀ"));
    EXPECT_NE(CompareItemsOrdinalNoCase(a, b), 0);
    EXPECT_EQ(CompareItemsLocaleNoCase(a, b), 0);
    EXPECT_EQ(HashItemLocaleNoCase(a), HashItemLocaleNoCase(b));

    // Ordinal case-insensitive compares upper-cased A-Z: "_" sorts after letters.
    TItem under = items(TItem::FromString("_"));
    EXPECT_LT(CompareItemsOrdinalNoCase(items(TItem::FromString("a")), under), 0);
    EXPECT_GT(CompareItemsOrdinal(items(TItem::FromString("a")), under), 0);

    // Text kinds compare with each other by their text.
    EXPECT_EQ(CompareItemsOrdinal(items(TItem::FromShortString("abc")), lower), 0);
    EXPECT_EQ(CompareItemsOrdinal(items(TItem::FromPChar("abc")), lower), 0);
    EXPECT_EQ(CompareItemsLocale(items(TItem::FromWideString(u"abc")), lower), 0);
}

TEST(ItemCompare, EmptyItemComparesEqualToAnything)
{
    Items items;
    for (TItem x : {TItem::FromInteger(5), items(TItem::FromString("x")), TItem::FromExtended(1.5), TItem()}) {
        for (TCompareFunc f : {CompareItemsOrdinal, CompareItemsOrdinalNoCase, CompareItemsLocale, CompareItemsLocaleNoCase}) {
            EXPECT_EQ(f(x, TItem()), 0);
            EXPECT_EQ(f(TItem(), x), 0);
        }
    }
}

TEST(ItemCompare, NumbersAndBlocks)
{
    Items items;
    EXPECT_LT(CompareItemsOrdinal(TItem::FromInteger(-5), TItem::FromInteger(3)), 0);
    EXPECT_GT(CompareItemsOrdinal(TItem::FromInt64(int64_t(1) << 40), TItem::FromInt64(1)), 0);
    EXPECT_LT(CompareItemsOrdinal(TItem::FromCurrency(-1), TItem::FromCurrency(1)), 0);
    EXPECT_LT(CompareItemsOrdinal(TItem::FromExtended(1.0), TItem::FromExtended(1.0 + 1e-15)), 0);
    // -0 and 0 are the same key, with the same hash.
    EXPECT_EQ(CompareItemsOrdinal(TItem::FromExtended(-0.0), TItem::FromExtended(0.0)), 0);
    EXPECT_EQ(HashItemRaw(TItem::FromExtended(-0.0)), HashItemRaw(TItem::FromExtended(0.0)));
    EXPECT_EQ(CompareItemsOrdinal(TItem::FromWideChar(u'b'), TItem::FromWideChar(u'a')), 1);

    // Blocks by size first, then by their bytes in a consistent order.
    TItem shortBlock = items(TItem::FromMemory("zz", 2));
    TItem x = items(TItem::FromMemory("abc", 3));
    TItem y = items(TItem::FromMemory("abd", 3));
    EXPECT_LT(CompareItemsOrdinal(shortBlock, x), 0);
    EXPECT_LT(CompareItemsOrdinal(x, y), 0);
    EXPECT_GT(CompareItemsOrdinal(y, x), 0);
    EXPECT_EQ(CompareItemsOrdinal(x, items(TItem::FromMemory("abc", 3))), 0);
}

TEST(ItemCompare, VariantsAgreeWithTheirHash)
{
    Items items;
    auto v = [&](const kelvo::Variant &value) { return items(TItem::FromVariant(value)); };
    struct Case { kelvo::Variant a, b; int sign; };
    const std::vector<Case> cases = {
        {kelvo::Variant(3), kelvo::Variant(3.0), 0},
        {kelvo::Variant("12"), kelvo::Variant(12), 0},
        {kelvo::Variant(), kelvo::Variant(0), 0},
        {kelvo::Variant(), kelvo::Variant(""), 0},
        {kelvo::Variant(true), kelvo::Variant(-1), 0},
        {kelvo::Variant(true), kelvo::Variant("True"), 0},
        {kelvo::Variant(1.0), kelvo::Variant(1.4), -1},  // not equal for being close
        {kelvo::Variant("Muro"), kelvo::Variant("muro"), -1},
        {kelvo::Variant::Null(), kelvo::Variant(0), 1},
        {kelvo::Variant::Null(), kelvo::Variant::Null(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a.AsString() + " / " + c.b.AsString());
        TItem a = v(c.a), b = v(c.b);
        int r = CompareItemsOrdinal(a, b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        int back = CompareItemsOrdinal(b, a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
        if (c.sign == 0) {
            EXPECT_EQ(HashItemRaw(a), HashItemRaw(b));
        }
    }
}

TEST(ItemCompare, StandardTable)
{
    EXPECT_EQ(StandardCompare(false, false), CompareItemsOrdinalNoCase);
    EXPECT_EQ(StandardCompare(false, true), CompareItemsOrdinal);
    EXPECT_EQ(StandardCompare(true, false), CompareItemsLocaleNoCase);
    EXPECT_EQ(StandardCompare(true, true), CompareItemsLocale);
    EXPECT_EQ(StandardHash(false, false), HashItemOrdinalNoCase);
    EXPECT_EQ(StandardHash(false, true), HashItemRaw);
    EXPECT_EQ(StandardHash(true, false), HashItemLocaleNoCase);
    EXPECT_EQ(StandardHash(true, true), HashItemRaw);
    EXPECT_TRUE(IsStandardCompare(CompareItemsLocale));
    EXPECT_FALSE(IsStandardCompare([](const TItem &, const TItem &) { return 0; }));
    EXPECT_FALSE(IsStandardHash([](const TItem &) { return 0u; }));
}
