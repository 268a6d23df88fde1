// Random texts of the formula language against an evaluator and a validator
// written here on other principles: a shunting-yard evaluation over the
// generated tokens and a token-by-token state machine for the first error.
// Precedence, associativity, unary signs, the scanner and error positions
// all have to agree.

#include "lib/formula/QXEval.h"
#include "lib/util/StrUtils.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace kelvo::formula;

namespace {

enum class K { Number, Pi, Sqrt, Erone, Plus, Minus, Times, Divide, Caret, Open, Close, Semi, Illegal };

struct Tok {
    K kind;
    std::string text;
};

bool IsWordChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == ',';
}

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string Number()
    {
        std::string s = std::to_string(Below(4) == 0 ? Below(100) : Below(10));
        if (Below(4) == 0) s += std::string(Below(2) ? "," : ".") + std::to_string(Below(100));
        if (Below(8) == 0) {
            s += Below(2) ? "E" : "e";
            int sign = Below(3);
            if (sign == 1) s += "+";
            if (sign == 2) s += "-";
            s += std::to_string(Below(4));
        }
        return s;
    }

    std::string Cased(const std::string &word)
    {
        std::string s = word;
        for (char &c : s)
            if (Below(3) == 0) c = char(c - 'A' + 'a');
        return s;
    }

    // A random valid expression, walked through the language's states.
    std::vector<Tok> Valid(int target)
    {
        struct Group {
            K kind;
            int semis;
        };
        std::vector<Tok> out;
        std::vector<Group> groups;
        bool operand = true;
        for (;;) {
            bool wrapUp = int(out.size()) >= target || groups.size() > 6;
            if (operand) {
                int pick = Below(wrapUp ? 4 : 40);
                if (pick <= 2) { out.push_back({K::Number, Number()}); operand = false; }
                else if (pick == 3) { out.push_back({K::Pi, Cased("PI")}); operand = false; }
                else if (pick <= 7) out.push_back(Below(2) ? Tok{K::Minus, "-"} : Tok{K::Plus, "+"});
                else if (pick <= 11) { out.push_back({K::Open, "("}); groups.push_back({K::Open, 0}); }
                else if (pick == 12) { out.push_back({K::Sqrt, Cased("SQRT")}); out.push_back({K::Open, "("}); groups.push_back({K::Sqrt, 0}); }
                else if (pick == 13) { out.push_back({K::Erone, Cased("ERONE")}); out.push_back({K::Open, "("}); groups.push_back({K::Erone, 0}); }
                else { out.push_back({K::Number, Number()}); operand = false; }
                continue;
            }
            bool canClose = !groups.empty();
            if (!canClose && wrapUp) break;
            if (canClose && (wrapUp || Below(4) == 0)) {
                Group &g = groups.back();
                if (g.kind == K::Erone && g.semis < 2) {
                    ++g.semis;
                    out.push_back({K::Semi, ";"});
                    operand = true;
                } else {
                    groups.pop_back();
                    out.push_back({K::Close, ")"});
                }
                continue;
            }
            // "^" less often: its results overflow or turn NaN quickly.
            static const Tok ops[] = {{K::Plus, "+"}, {K::Minus, "-"}, {K::Times, "*"}, {K::Divide, "/"},
                                      {K::Plus, "+"}, {K::Minus, "-"}, {K::Times, "*"}, {K::Caret, "^"}};
            out.push_back(ops[Below(8)]);
            operand = true;
        }
        return out;
    }

    // Any tokens, characters outside the grammar included.
    std::vector<Tok> Soup(int count)
    {
        static const Tok pool[] = {
            {K::Plus, "+"},     {K::Minus, "-"},   {K::Times, "*"},   {K::Divide, "/"},  {K::Caret, "^"},
            {K::Open, "("},     {K::Close, ")"},   {K::Semi, ";"},    {K::Pi, "PI"},     {K::Sqrt, "SQRT"},
            {K::Erone, "ERONE"}, {K::Illegal, " "}, {K::Illegal, "{"}, {K::Illegal, "#"}, {K::Illegal, "."},
            {K::Illegal, "x"},  {K::Illegal, "\r"}, {K::Illegal, "é"}, {K::Illegal, "Ab1"}, {K::Illegal, "}"},
        };
        std::vector<Tok> out;
        for (int i = 0; i < count; ++i) {
            if (Below(3) == 0)
                out.push_back({K::Number, Number()});
            else
                out.push_back(pool[Below(int(std::size(pool)))]);
        }
        return out;
    }

    // Joins the tokens, with tabs, line feeds or form feeds between some of
    // them and wherever two tokens would otherwise read as one.
    std::string Join(const std::vector<Tok> &tokens, std::vector<int> &ends)
    {
        std::string text;
        int chars = 0;
        ends.clear();
        for (const Tok &t : tokens) {
            bool glue = !text.empty() && IsWordChar(text.back()) && IsWordChar(t.text[0]);
            if (glue || Below(6) == 0) {
                static const char seps[] = {'\t', '\n', '\f'};
                text += seps[Below(3)];
                ++chars;
            }
            text += t.text;
            chars += kelvo::Utf8Length(t.text);
            ends.push_back(chars);
        }
        return text;
    }

private:
    std::mt19937 rng_;
};

double NumberValue(const std::string &text)
{
    std::string s = text;
    for (char &c : s)
        if (c == ',') c = '.';
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

double IntegralPower(double x, long long n)
{
    double result = 1;
    for (long long e = n < 0 ? -n : n; e > 0; e /= 2) {
        if (e % 2 == 1) result *= x;
        x *= x;
    }
    return n < 0 ? 1 / result : result;
}

double Pow(double x, double y)
{
    if (std::floor(y) == y && std::fabs(y) < 2147483648.0) return IntegralPower(x, (long long)y);
    if (x == 0) return 0;
    return std::exp(y * std::log(x));
}

// Shunting-yard: binary + - (1), * / (2), ^ (3, to the right), prefix signs (4).
double Reference(const std::vector<Tok> &tokens)
{
    struct Op {
        K kind;
        bool unary;
        K function;  // for "(": Open, Sqrt or Erone
    };
    std::vector<double> values;
    std::vector<Op> ops;
    auto precedence = [](const Op &o) {
        if (o.unary) return 4;
        if (o.kind == K::Caret) return 3;
        if (o.kind == K::Times || o.kind == K::Divide) return 2;
        return 1;
    };
    auto apply = [&](const Op &o) {
        double b = values.back();
        values.pop_back();
        if (o.unary) {
            values.push_back(o.kind == K::Minus ? -b : b);
            return;
        }
        double a = values.back();
        values.pop_back();
        switch (o.kind) {
        case K::Plus: values.push_back(a + b); break;
        case K::Minus: values.push_back(a - b); break;
        case K::Times: values.push_back(a * b); break;
        case K::Divide: values.push_back(a / b); break;
        default: values.push_back(Pow(a, b)); break;
        }
    };
    auto unwindToGroup = [&] {
        while (ops.back().kind != K::Open) {
            apply(ops.back());
            ops.pop_back();
        }
    };
    bool operand = true;
    K pendingFunction = K::Open;
    for (const Tok &t : tokens) {
        switch (t.kind) {
        case K::Number: values.push_back(NumberValue(t.text)); operand = false; break;
        case K::Pi: values.push_back(3.141592653589793); operand = false; break;
        case K::Sqrt: case K::Erone: pendingFunction = t.kind; break;
        case K::Open: ops.push_back({K::Open, false, pendingFunction}); pendingFunction = K::Open; break;
        case K::Semi: unwindToGroup(); operand = true; break;
        case K::Close: {
            unwindToGroup();
            K function = ops.back().function;
            ops.pop_back();
            if (function == K::Sqrt) {
                values.back() = std::sqrt(values.back());
            } else if (function == K::Erone) {
                double c = values.back(); values.pop_back();
                double b = values.back(); values.pop_back();
                double a = values.back(); values.pop_back();
                values.push_back(std::sqrt((a + b + c) * (-a + b + c) * (a - b + c) * (a + b - c)) / 4);
            }
            break;
        }
        default: {
            Op op{t.kind, operand, K::Open};
            if (!op.unary) {
                while (!ops.empty() && ops.back().kind != K::Open &&
                       (precedence(ops.back()) > precedence(op) ||
                        (precedence(ops.back()) == precedence(op) && op.kind != K::Caret))) {
                    apply(ops.back());
                    ops.pop_back();
                }
                operand = true;
            }
            ops.push_back(op);
        }
        }
    }
    while (!ops.empty()) {
        apply(ops.back());
        ops.pop_back();
    }
    return values.back();
}

// Index of the first token that cannot continue a valid text; the token
// count when the text ends too early; -1 when the text is valid.
int FirstError(const std::vector<Tok> &tokens)
{
    struct Group {
        K kind;
        int semis;
    };
    std::vector<Group> groups;
    bool operand = true;
    K pendingFunction = K::Open;
    for (int i = 0; i < int(tokens.size()); ++i) {
        K k = tokens[size_t(i)].kind;
        if (pendingFunction != K::Open) {
            if (k != K::Open) return i;
            groups.push_back({pendingFunction, 0});
            pendingFunction = K::Open;
            continue;
        }
        if (operand) {
            if (k == K::Number || k == K::Pi) operand = false;
            else if (k == K::Plus || k == K::Minus) {}
            else if (k == K::Open) groups.push_back({K::Open, 0});
            else if (k == K::Sqrt || k == K::Erone) pendingFunction = k;
            else return i;
            continue;
        }
        if (k == K::Plus || k == K::Minus || k == K::Times || k == K::Divide || k == K::Caret) {
            operand = true;
        } else if (k == K::Close && !groups.empty() && (groups.back().kind != K::Erone || groups.back().semis == 2)) {
            groups.pop_back();
        } else if (k == K::Semi && !groups.empty() && groups.back().kind == K::Erone && groups.back().semis < 2) {
            ++groups.back().semis;
            operand = true;
        } else {
            return i;
        }
    }
    return operand || !groups.empty() || pendingFunction != K::Open ? int(tokens.size()) : -1;
}

bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// The line of the text holding character pos (1-based) and the caret under it.
std::string ExpectedLines(const std::string &text, int pos)
{
    std::u32string chars;
    for (size_t i = 0; i < text.size();) chars += kelvo::Utf8Next(text, i);
    size_t start = 0;
    for (size_t i = 0; i + 1 < size_t(pos) && i < chars.size(); ++i)
        if (chars[i] == U'\n') start = i + 1;
    std::string line;
    for (size_t i = start; i < chars.size() && chars[i] != U'\r' && chars[i] != U'\n'; ++i)
        kelvo::Utf8Append(line, chars[i]);
    return line + "\n" + std::string(size_t(pos) - 1 - start, ' ') + "^\n";
}

} // namespace

TEST(EvaluateExpressionDifferential, ValidTextsMatchTheReference)
{
    Generator gen(20240611);
    int infinite = 0, nan = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<Tok> tokens = gen.Valid(1 + gen.Below(40));
        ASSERT_EQ(FirstError(tokens), -1);
        std::vector<int> ends;
        std::string text = gen.Join(tokens, ends);
        double value = 0;
        std::string message;
        bool illegalStart = true;
        ASSERT_TRUE(EvaluateExpression(text, value, message, illegalStart)) << text << "\n" << message;
        EXPECT_EQ(message, "");
        EXPECT_FALSE(illegalStart);
        double expected = Reference(tokens);
        ASSERT_TRUE(Same(value, expected)) << text << ": " << value << " expected " << expected;
        infinite += std::isinf(value);
        nan += std::isnan(value);
    }
    // Most cases must be ordinary numbers, or the comparison says little.
    EXPECT_LT(infinite + nan, 1500);
}

TEST(EvaluateExpressionDifferential, InvalidTextsFailAtTheFirstBadToken)
{
    Generator gen(77);
    int failures = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<Tok> tokens = gen.Soup(gen.Below(12));
        std::vector<int> ends;
        std::string text = gen.Join(tokens, ends);
        int bad = FirstError(tokens);
        double value = 0;
        std::string message;
        bool illegalStart = false;
        bool ok = EvaluateExpression(text, value, message, illegalStart);
        ASSERT_EQ(ok, bad < 0) << text;
        if (ok) {
            ASSERT_TRUE(Same(value, Reference(tokens))) << text;
            continue;
        }
        ++failures;
        int pos = bad < int(tokens.size()) ? ends[size_t(bad)] : kelvo::Utf8Length(text) + 1;
        ASSERT_EQ(message, "errore di sintassi al carattere # " + std::to_string(pos) + "\n" + ExpectedLines(text, pos))
            << text;
        ASSERT_EQ(illegalStart, !tokens.empty() && tokens[0].kind == K::Illegal) << text;
        ASSERT_EQ(value, 0);
    }
    EXPECT_GT(failures, 3000);
}
