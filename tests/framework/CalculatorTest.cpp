#include "framework/qxCalculator.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo::framework;

namespace {

// Keys as a person types them: digits, operators, "." for the decimal key,
// "=" and the letters: n sign, r root, i reciprocal, c C, e CE, b back,
// s MS, a M+, m MR, z MC.
std::string Typed(const std::string &keys, double start = 0)
{
    TCalculator calc;
    calc.Reset(start);
    for (char k : keys) {
        switch (k) {
        case 'n': calc.Press(TCalcKey::Negate); break;
        case 'r': calc.Press(TCalcKey::Sqrt); break;
        case 'i': calc.Press(TCalcKey::Reciprocal); break;
        case 'c': calc.Press(TCalcKey::Clear); break;
        case 'e': calc.Press(TCalcKey::ClearEntry); break;
        case 'b': calc.Press(TCalcKey::Back); break;
        case 's': calc.Press(TCalcKey::MemoryStore); break;
        case 'a': calc.Press(TCalcKey::MemoryAdd); break;
        case 'm': calc.Press(TCalcKey::MemoryRecall); break;
        case 'z': calc.Press(TCalcKey::MemoryClear); break;
        default: EXPECT_TRUE(calc.PressChar(char32_t(k))) << k;
        }
    }
    return calc.DisplayText();
}

} // namespace

TEST(Calculator, KeysGiveTheDeskCalculatorsResults)
{
    struct Case {
        const char *keys;
        const char *shown;
    };
    for (const Case &c : std::initializer_list<Case> {
             {"12.5", "12,5"},
             {"2+3*4=", "20"},          // chained left to right
             {"10-4=", "6"},
             {"7/2=", "3,5"},
             {"5+=", "10"},             // the operand repeated
             {"2+3==", "8"},            // "=" again repeats the last operation
             {"2*+3=", "5"},            // a second operator replaces the first
             {"200+5%", "10"},          // a percentage of the first operand
             {"200+5%=", "210"},
             {"50%", "0,5"},
             {"9r", "3"},
             {"4i", "0,25"},
             {"12n", "-12"},
             {"12nb", "-1"},
             {"123bb", "1"},
             {"1..5", "1,5"},            // one decimal point only
             {".5", "0,5"},
             {"0007", "7"},
             {"1/0=", "Errore"},
             {"1/0=+", "Errore"},        // only C, CE or a new number clears it
             {"1/0=3", "3"},
             {"4nr", "Errore"},
             {"0i", "Errore"},
             {"1/0=e", "0"},
             {"5+3c", "0"},
             {"5+3e2=", "7"},
             {"8s c m", "8"},
             {"8s2a m", "10"},
             {"8sz m", "0"},
             {"1234567890123456789", "123456789012345"},  // fifteen digits
         }) {
        std::string keys;
        for (const char *k = c.keys; *k; ++k)
            if (*k != ' ') keys += *k;
        EXPECT_EQ(Typed(keys), c.shown) << c.keys;
    }
}

TEST(Calculator, StartsFromTheEditorsNumber)
{
    EXPECT_EQ(Typed("", 2.5), "2,5");
    EXPECT_EQ(Typed("*2=", 2.5), "5");
    EXPECT_EQ(Typed("3", 2.5), "3");  // a digit starts a new number
    TCalculator calc;
    EXPECT_FALSE(calc.PressChar(U'x'));
}
