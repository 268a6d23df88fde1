#include "lib/util/StrUtils.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(StrUtils, CountsCharactersNotBytes)
{
    const std::string s = "Perché è così";
    EXPECT_EQ(Utf8Length(s), 13);
    EXPECT_EQ(Utf8Copy(s, 5, 3), "hé ");
    EXPECT_EQ(Utf8Left(s, 6), "Perché");
    EXPECT_EQ(Utf8Right(s, 4), "così");
    EXPECT_EQ(Utf8Pos("è", s), 8);
    EXPECT_EQ(Utf8Copy(s, 20, 3), "");
}

TEST(StrUtils, CaseMappingCoversAccentedLetters)
{
    EXPECT_EQ(Utf8Upper("perché"), "PERCHÉ");
    EXPECT_EQ(Utf8Lower("ÀÈ"), "àè");
    EXPECT_TRUE(SameText("Città", "CITTÀ"));
    EXPECT_FALSE(SameText("Citta", "Città"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    // Letters outside ASCII that fold into it (the Kelvin sign, the long s) against ASCII ones.
    EXPECT_TRUE(SameText("\u212Aelvin", "KELVIN"));
    EXPECT_TRUE(SameText("ba\u017F", "BAS"));
    EXPECT_LT(CompareText("\u212A", "l"), 0);
    EXPECT_LT(CompareText("_", "A"), 0);  // folded first: "a" is after "_", "A" before it
    EXPECT_GT(CompareText("ab", "A"), 0);
}

TEST(StrUtils, TrimAndSplit)
{
    EXPECT_EQ(Trim("  a b \t"), "a b");
    auto parts = SplitString("a;;b", ';');
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1], "");
}
