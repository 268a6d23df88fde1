#include "lib/formula/FormuleManager.h"
#include "lib/formula/QXEval.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo::formula;

TEST(EvaluateText, Values)
{
    struct Case {
        const char *text;
        double expected;
    } cases[] = {
        {"3,5*2", 7},
        {"2*3^2", 18},
        {"IIF(2>1;10;20)", 10},
        {"IIF(1>=1;10;20)", 10},
        {"IIF(1=>1;10;20)", 10},
        {"IIF(1<>1;10;20)", 20},
        {"IIF(1><2;10;20)", 10},
        {"IIF(1<=0;10;20)", 20},
        {"IIF(0=<0;10;20)", 10},
        {"IIF(1=1;10;20)", 10},
        {"IIF(2<1;10;20)", 20},
        {"IIF(1<2;3)", 3},
        {"IIF(1<2;3;4;5)", 3},        // parts after the third are ignored
        {"IIF(1,5<2;3*2;1)", 6},
        {"IIF(TAN(0)<1;5;6)", 5},     // each side goes through the whole layer
        {"IIF(0,1*3=0,3;1;0)", 0},    // exact equality of doubles
        {"TAN(0)+1", 1},
        {"2*TAN(PI/4)", 2},           // the tangent goes back in at 15 digits
        {"1-TAN(-1)*0", 1},
    };
    for (const Case &c : cases) {
        double value = -1;
        EXPECT_TRUE(TNumber::EvaluateText(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    double value = 0;
    ASSERT_TRUE(TNumber::EvaluateText("TAN(1)", value));
    EXPECT_NEAR(value, std::tan(1.0), 1e-14);
    EXPECT_NE(value, std::tan(1.0));  // rounded to 15 significant digits
}

TEST(EvaluateText, Failures)
{
    for (const char *text : {
             "1/0", "SQRT(-1)", "0/0", "2+", "",
             "IIF(1>2;3)",          // the chosen part is missing
             "IIF(1;2;3)",          // no operator
             "IIF(1<>=1;2;3)",      // all three characters
             "IIF(1<2=3;4;5)",      // operator characters not adjacent
             "IIF(1<2;1/0;3)",      // a branch must be finite
             "IIF(1<2;TAN(0);3)",   // a branch is a plain expression
             "IIF(1<2;ERONE(3;4;5);0)",
             "IIF(1+<2;3;4)",
             "IIF(",
             "iif(1<2;3;4)",        // the text must be upper-case
             "TAN((1))",            // the argument stops at the first ")"
             "TAN(1",
             "TAN(0)+TAN(0)",       // only the first is replaced
             "TAN(1/0)",
             "TAN(2+)",
         }) {
        double value = 5;
        EXPECT_FALSE(TNumber::EvaluateText(text, value)) << text;
        EXPECT_EQ(value, 0) << text;
    }
}

TEST(EvaluateText, TangentFollowsTheLocaleSeparator)
{
    SetLocaleDecimalSeparator('.');
    double value = 0;
    EXPECT_TRUE(TNumber::EvaluateText("2*TAN(PI/4)", value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(TNumber::EvaluateText("TAN(0,5)", value));
    EXPECT_NEAR(value, std::tan(0.5), 1e-14);
    SetLocaleDecimalSeparator(',');
}
