#include "lib/formula/QXEval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

using namespace kelvo::formula;

namespace {

struct Outcome {
    bool ok;
    double value;
    std::string message;
    bool illegalStart;
};

Outcome Eval(const std::string &text)
{
    Outcome o{};
    o.value = -12345;  // must be overwritten
    o.ok = EvaluateExpression(text, o.value, o.message, o.illegalStart);
    return o;
}

std::string Lines(const std::string &first, const std::string &line, int blanks)
{
    return first + "\n" + line + "\n" + std::string(size_t(blanks), ' ') + "^\n";
}

std::string Repeat(const std::string &s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

} // namespace

TEST(EvaluateExpression, Values)
{
    struct Case {
        const char *text;
        double expected;
    } cases[] = {
        {"3,5*2", 7},          {"3.5*2", 7},           {"3,5*4+2", 16},       {"1E3", 1000},
        {"1,5e-2", 0.015},     {"1E+2", 100},          {"007", 7},            {"10-4-3", 3},
        {"100/10/5", 2},       {"2^-1", 0.5},          {"--2", 2},            {"2--3", 5},
        {"+5", 5},             {"2*-3", -6},           {"-2^2", 4},           {"-2^-2", 0.25},
        {"(-2)^3", -8},        {"2*3^2", 18},          {"2^3^2", 512},        {"8/2^2", 2},
        {"2^3*2", 16},         {"2^-3^2", 512},        {"(2^3)^2", 64},       {"(1+2)*3", 9},
        {"1+2*3", 7},          {"ERONE(3;4;5)", 6},    {"erone(3;4;5)", 6},   {"SQRT(16)", 4},
        {"sqrt(16)", 4},       {"SqRt(12,25)", 3.5},   {"pi", std::numbers::pi},
        {"2*PI", 2 * std::numbers::pi},                {"2\t+\t3", 5},        {"2\n+3", 5},
        {"\f2*3\n", 6},        {"0^0", 1},             {"0^-0,5", 0},         {"0^2,5", 0},
        {"4^0,5", std::exp(0.5 * std::log(4.0))},      {"1E-400", 0},
        {"SQRT(ERONE(3;4;5)*6)", 6},                   {"ERONE(2*2-1;4;5)^2", 36},
    };
    for (const Case &c : cases) {
        Outcome o = Eval(c.text);
        EXPECT_TRUE(o.ok) << c.text << ": " << o.message;
        EXPECT_EQ(o.value, c.expected) << c.text;
        EXPECT_EQ(o.message, "") << c.text;
        EXPECT_FALSE(o.illegalStart) << c.text;
    }
    EXPECT_EQ(Eval("pi").value, 3.141592653589793);
}

TEST(EvaluateExpression, InfinitiesAndNaNAreResultsNotErrors)
{
    Outcome o = Eval("1/0");
    EXPECT_TRUE(o.ok);
    EXPECT_TRUE(std::isinf(o.value) && o.value > 0);
    EXPECT_TRUE(std::isinf(Eval("-1/0").value));
    for (const char *text : {"SQRT(-1)", "0/0", "(-8)^(1/3)", "ERONE(1;1;3)"}) {
        Outcome n = Eval(text);
        EXPECT_TRUE(n.ok) << text;
        EXPECT_TRUE(std::isnan(n.value)) << text;
    }
    EXPECT_TRUE(std::isinf(Eval("10^400").value));
    EXPECT_EQ(Eval("0^-1").value, std::numeric_limits<double>::infinity());
}

TEST(EvaluateExpression, IntegralPowersAreExact)
{
    EXPECT_EQ(Eval("(-3)^3").value, -27);
    EXPECT_EQ(Eval("(-2)^-3").value, -0.125);
    EXPECT_EQ(Eval("1,1^2").value, 1.1 * 1.1);
    EXPECT_EQ(Eval("2^2147483647").value, std::numeric_limits<double>::infinity());
    // Beyond the integer range the exponent goes through the logarithm.
    EXPECT_TRUE(std::isnan(Eval("(-2)^2147483648").value));
}

TEST(EvaluateExpression, SyntaxErrorsPointAtTheToken)
{
    struct Case {
        const char *text;
        int position;
        bool illegalStart;
    } cases[] = {
        {"2 + 3", 2, false},   {"2+", 3, false},        {"(2", 3, false},       {"2)", 2, false},
        {"PI()", 3, false},    {"2+*3", 3, false},      {"", 1, false},          {"2(3)", 2, false},
        {"2PI", 3, false},     {".5", 1, true},         {"5.", 2, false},        {"1E", 2, false},
        {"1,,2", 2, false},    {"1.2.3", 4, false},     {"{A}+1", 1, true},      {"A+1", 1, true},
        {"1+A", 3, false},     {"SQRT4", 5, true},      {"SQRT 4", 5, false},    {"SQRT(4", 7, false},
        {"ERONE(1;2)", 10, false},                      {"ERONE(1;2;3;4)", 12, false},
        {"ERONE(1)", 8, false},                         {" 2", 1, true},         {"\t{", 2, true},
        {"2;3", 2, false},     {"()", 2, false},        {"2*", 3, false},        {"*2", 1, false},
        {"1E999", 5, true},    {"2+1E999", 7, false},   {"2^", 3, false},        {"2#", 2, false},
    };
    for (const Case &c : cases) {
        Outcome o = Eval(c.text);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.value, 0) << c.text;
        std::string expected = "errore di sintassi al carattere # " + std::to_string(c.position);
        EXPECT_EQ(o.message.substr(0, o.message.find('\n')), expected) << c.text;
        EXPECT_EQ(o.illegalStart, c.illegalStart) << c.text;
    }
}

TEST(EvaluateExpression, ErrorLinesShowTheLineAndTheCaret)
{
    EXPECT_EQ(Eval("2+*3").message, Lines("errore di sintassi al carattere # 3", "2+*3", 2));
    EXPECT_EQ(Eval("2 + 3").message, Lines("errore di sintassi al carattere # 2", "2 + 3", 1));
    EXPECT_EQ(Eval("2+").message, Lines("errore di sintassi al carattere # 3", "2+", 2));
    EXPECT_EQ(Eval("").message, Lines("errore di sintassi al carattere # 1", "", 0));
    // A carriage return reads as a blank and ends the shown line.
    EXPECT_EQ(Eval("2\r\n+3").message, Lines("errore di sintassi al carattere # 2", "2", 1));
    // Only the line holding the position is shown, the caret counted from its start.
    EXPECT_EQ(Eval("2+\n3*\n4)").message, Lines("errore di sintassi al carattere # 8", "4)", 1));
    EXPECT_EQ(Eval("1+\n2\n+(").message, Lines("errore di sintassi al carattere # 8", "+(", 2));
    // Characters are counted, not bytes.
    EXPECT_EQ(Eval("2é").message, Lines("errore di sintassi al carattere # 2", "2é", 1));
    EXPECT_EQ(Eval("°+1").message, Lines("errore di sintassi al carattere # 1", "°+1", 0));
    EXPECT_TRUE(Eval("°+1").illegalStart);
}

TEST(EvaluateExpression, CharactersOutsideTheLanguageFailWithoutMessage)
{
    struct Case {
        std::string text;
        bool illegalStart;
    } cases[] = {
        {"€", true},
        {"€+1", true},
        {"2+€", false},
        {"2€", false},
        {"SQRT(4)€", false},
        {std::string("2\0", 2), false},
        {"2+\xff", false},  // not UTF-8
    };
    for (const Case &c : cases) {
        Outcome o = Eval(c.text);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.message, "") << c.text;
        EXPECT_EQ(o.illegalStart, c.illegalStart) << c.text;
    }
    // A syntax error before the character is reported as usual.
    EXPECT_EQ(Eval("2 €").message, Lines("errore di sintassi al carattere # 2", "2 €", 1));
}

TEST(EvaluateExpression, ParseStackLimit)
{
    const std::string overflow = "yyparse stack overflow al carattere # 1024";
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {Repeat("(", 1024), false},
        {Repeat("(", 1023) + "1", false},
        {Repeat("(", 1022) + "1" + Repeat(")", 1022), false},  // full at the first ")"
        {Repeat("-", 1023) + "1", false},
        {Repeat("2^", 512) + "1", false},                      // "^" stacks to the right
        {Repeat("(", 1021) + "1" + Repeat(")", 1021), true},
        {Repeat("-", 1022) + "1", true},
        {Repeat("2^", 511) + "0", true},
        {Repeat("1+", 2000) + "1", true},                      // left to right: flat
        {Repeat("SQRT(", 510) + "1" + Repeat(")", 510), true},
    };
    for (const Case &c : cases) {
        Outcome o = Eval(c.text);
        EXPECT_EQ(o.ok, c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_EQ(o.message.substr(0, o.message.find('\n')), overflow) << c.text.substr(0, 40);
            EXPECT_FALSE(o.illegalStart);
        }
    }
    EXPECT_EQ(Eval(Repeat("(", 1021) + "1" + Repeat(")", 1021)).value, 1);
    EXPECT_EQ(Eval(Repeat("1+", 2000) + "1").value, 2001);
    // A syntax error wins over the stack limit at the same token.
    EXPECT_EQ(Eval(Repeat("(", 1023) + ")").message.substr(0, 34), "errore di sintassi al carattere # ");
}

TEST(EvaluateExpression, OverlongNumbersAndWordsFailWithoutMessage)
{
    EXPECT_EQ(Eval(std::string(1022, '0')).value, 0);
    EXPECT_TRUE(Eval(std::string(1022, '0')).ok);
    Outcome word = Eval(std::string(1022, 'x'));
    EXPECT_EQ(word.message.substr(0, word.message.find('\n')), "errore di sintassi al carattere # 1022");

    for (const std::string &text : {std::string(1023, '1'), "2+" + std::string(1023, '1'),
                                    "1," + std::string(1021, '5'), std::string(1023, 'x')}) {
        Outcome o = Eval(text);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, "");
    }
    EXPECT_TRUE(Eval(std::string(1023, 'x')).illegalStart);
    EXPECT_FALSE(Eval(std::string(1023, '0')).illegalStart);
}

TEST(EvaluateExpression, EachCallStartsAfresh)
{
    Outcome bad = Eval("2+");
    ASSERT_FALSE(bad.ok);
    Outcome good = Eval("2+2");
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.value, 4);
    EXPECT_EQ(good.message, "");
    Outcome badAgain = Eval("(");
    EXPECT_EQ(badAgain.message, Lines("errore di sintassi al carattere # 2", "(", 1));
}

TEST(FloatToLocaleStr, GeneralFormatWithTheLocaleSeparator)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {1.5, "1,5"},
        {-0.25, "-0,25"},
        {100, "100"},
        {0, "0"},
        {1e-5, "1E-5"},
        {0.0001, "0,0001"},
        {1e20, "1E20"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1.0 / 3, "0,333333333333333"},
        {123456789012345678.0, "1,23456789012346E17"},
        {-1.5e-300, "-1,5E-300"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    ASSERT_EQ(LocaleDecimalSeparator(), ',');
    for (const Case &c : cases) EXPECT_EQ(FloatToLocaleStr(c.value), c.text) << c.value;

    SetLocaleDecimalSeparator('.');
    EXPECT_EQ(FloatToLocaleStr(1.5), "1.5");
    EXPECT_EQ(FloatToLocaleStr(-1.5e-300), "-1.5E-300");
    SetLocaleDecimalSeparator(',');
}

TEST(FloatToLocaleStr, ReadsBackThroughTheEvaluator)
{
    // Formula references go through this text and back: the value must survive
    // to 15 significant digits, signs and exponents included.
    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    for (int i = 0; i < 2000; ++i) {
        double mantissa = double(next()) / double(1ULL << 53) * 20 - 10;
        double value = std::ldexp(mantissa, int(next() % 400) - 200);
        for (char separator : {',', '.'}) {
            SetLocaleDecimalSeparator(separator);
            std::string text = FloatToLocaleStr(value);
            Outcome o = Eval(text);
            ASSERT_TRUE(o.ok) << text;
            EXPECT_NEAR(o.value, value, std::fabs(value) * 1e-14) << text;
        }
    }
    SetLocaleDecimalSeparator(',');
}
