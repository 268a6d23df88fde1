// The lookup currency editor's number rules: what may be typed, how a text
// becomes a value, the bounds.

#include "archives/qxLookupCurrencyRules.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

TEST(LookupCurrencyRules, DigitazioneEConversione)
{
    TCurrencyFormat f; // Italian separators, two decimals
    struct Caso {
        const char *testo;
        bool accettato;
    };
    const Caso casi[] = {{"", true},      {"-", true},     {"12,5", true},  {"12,55", true}, {"12,555", false},
                         {"1,2e5", true}, {"1,234e5", false}, {"12a", false}, {"1.000,5", false}};
    for (const Caso &c : casi) EXPECT_EQ(AcceptCurrencyText(c.testo, f), c.accettato) << c.testo;
    f.UseThousandSeparator = true;
    EXPECT_TRUE(AcceptCurrencyText("1.000,5", f));
    EXPECT_EQ(TranslateCurrencyKey('.', f), '.');
    f.UseThousandSeparator = false;
    EXPECT_EQ(TranslateCurrencyKey('.', f), ',');

    EXPECT_DOUBLE_EQ(CurrencyTextToValue("1.000,25", f).AsFloat(), 1000.25);
    EXPECT_DOUBLE_EQ(CurrencyTextToValue("-0,5", f).AsFloat(), -0.5);
    EXPECT_TRUE(CurrencyTextToValue("", f).IsNull());
    EXPECT_TRUE(CurrencyTextToValue("abc", f).IsNull());
    f.NullString = "n.d.";
    EXPECT_TRUE(CurrencyTextToValue("n.d.", f).IsNull());
    f.Nullable = false;
    EXPECT_DOUBLE_EQ(CurrencyTextToValue("", f).AsFloat(), 0);

    f.MinValue = 0;
    f.MaxValue = 1;
    EXPECT_DOUBLE_EQ(CurrencyBoundedValue(1.5, f).AsFloat(), 1);
    EXPECT_DOUBLE_EQ(CurrencyBoundedValue(-2.0, f).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(CurrencyBoundedValue(0.25, f).AsFloat(), 0.25);
    EXPECT_TRUE(CurrencyBoundedValue(Variant::Null(), f).IsNull());
}

} // namespace
