// Names compared without case: ASCII, accented letters and the letters
// beyond ASCII that fold to ASCII ones order as their folded code points.

#include "lib/util/StrUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareText, OrdersByTheFoldedCodePoints)
{
    struct Case {
        const char *A, *B;
        int Sign;
    };
    const std::vector<Case> cases = {
        {"PotenzaInvernale", "potenzainvernale", 0},
        {"ID_Zona", "id_zona", 0},
        {"Z", "_", 1},      // 'z' comes after '_', as folding to lower case puts it
        {"a", "_", 1},
        {"Ab", "aBc", -1},  // a prefix first
        {"abc", "ABD", -1},
        {"", "a", -1},
        {"Città", "CITTÀ", 0},
        {"Citta", "Città", -1},
        {"k", "\xE2\x84\xAA", 0},        // KELVIN SIGN folds to 'k'
        {"XK1", "x\xE2\x84\xAA" "0", 1},  // and the comparison goes on after it
        {"s", "\xC5\xBF", 0},            // LATIN SMALL LETTER LONG S folds to 's'
        {"\xC3\x80" "b", "\xC3\xA0" "A", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.A) + " / " + c.B);
        EXPECT_EQ(Sign(CompareText(c.A, c.B)), c.Sign);
        EXPECT_EQ(Sign(CompareText(c.B, c.A)), -c.Sign);
        EXPECT_EQ(SameText(c.A, c.B), c.Sign == 0);
    }
}

} // namespace
