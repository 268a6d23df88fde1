#include "lib/formula/QXEval.h"

#include "lib/util/StrUtils.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <system_error>
#include <vector>

namespace kelvo::formula {

namespace {

// Token codes of the language; single characters use their own code.
enum : int { tEnd = 0, tNumber = 257, tSqrt = 258, tErone = 259, tPi = 260, tIllegal = 268 };

// Read in place of a character outside the language while only looking at the
// first token (see FirstTokenIsIllegal).
constexpr char32_t kOutside = 0xFFFFFFFFu;

struct Token {
    int code = tEnd;
    double value = 0;
    int pos = 0;  // characters read so far: the token's last character, 1-based
};

// A syntax error or a full parse stack: the error lines name a position.
struct SyntaxFailure {
    const char *text;
    int pos;
};

// A failure without a position (character outside the language, a lexeme too
// long): the message stays empty.
struct SilentFailure {};

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Longest-match scanner. It reads ahead only as far as the longest lexeme
// needs, so a character outside the language fails the evaluation only when
// the scan reaches it.
class Scanner {
public:
    Scanner(const std::vector<char32_t> &text, bool lenient) : text_(text), lenient_(lenient) {}

    Token Next()
    {
        for (;;) {
            char32_t c = At(pos_);
            if (pos_ >= text_.size()) return {tEnd, 0, int(text_.size()) + 1};
            if (c == '\t' || c == '\n' || c == '\f') {
                ++pos_;
                continue;
            }
            size_t start = pos_;
            if (IsDigit(c)) return Number(start);
            if (IsLetter(c)) return Word(start);
            ++pos_;
            switch (c) {
            case '+': case '-': case '*': case '/': case '(': case ')': case '^': case ';':
                return {int(c), 0, int(pos_)};
            default:
                // A blank, a carriage return, any other character.
                return {tIllegal, 0, int(pos_)};
            }
        }
    }

private:
    const std::vector<char32_t> &text_;
    bool lenient_;
    size_t pos_ = 0;

    // The character at index i; 0 past the end; a carriage return reads as a blank.
    char32_t At(size_t i) const
    {
        if (i >= text_.size()) return 0;
        char32_t c = text_[i];
        if (c == 0 || c > 0xFF) {
            if (lenient_) return kOutside;
            throw SilentFailure{};
        }
        return c == '\r' ? U' ' : c;
    }

    void CheckLength(size_t start, size_t end) const
    {
        if (!lenient_ && end - start >= size_t(kMaxLexemeLength)) throw SilentFailure{};
    }

    Token Number(size_t start)
    {
        size_t p = start;
        while (IsDigit(At(p))) ++p;
        char32_t sep = At(p);
        if ((sep == '.' || sep == ',') && IsDigit(At(p + 1))) {
            p += 1;
            while (IsDigit(At(p))) ++p;
        }
        char32_t e = At(p);
        if (e == 'E' || e == 'e') {
            size_t q = p + 1;
            char32_t s = At(q);
            if (s == '+' || s == '-') ++q;
            if (IsDigit(At(q))) {
                while (IsDigit(At(q))) ++q;
                p = q;
            }
        }
        CheckLength(start, p);
        pos_ = p;
        std::string lexeme;
        lexeme.reserve(p - start);
        for (size_t i = start; i < p; ++i) lexeme += text_[i] == ',' ? '.' : char(text_[i]);
        double value = 0;
        if (!ToDouble(lexeme, value)) return {tIllegal, 0, int(p)};
        return {tNumber, value, int(p)};
    }

    Token Word(size_t start)
    {
        size_t p = start;
        while (IsLetter(At(p)) || IsDigit(At(p))) ++p;
        CheckLength(start, p);
        pos_ = p;
        std::string word;
        for (size_t i = start; i < p; ++i) {
            char c = char(text_[i]);
            word += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        }
        int code = word == "ERONE" ? tErone : word == "PI" ? tPi : word == "SQRT" ? tSqrt : tIllegal;
        return {code, 0, int(p)};
    }

    // Converts a scanned number ("." as separator). An overflow cannot be
    // converted; a value too small for a double reads as 0.
    static bool ToDouble(const std::string &lexeme, double &value)
    {
        auto r = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), value);
        if (r.ec == std::errc()) return true;
        if (r.ec != std::errc::result_out_of_range) return false;
        // Out of range: the decimal magnitude tells overflow from underflow.
        size_t ePos = lexeme.find_first_of("eE");
        std::string mantissa = lexeme.substr(0, ePos);
        long exponent = 0;
        if (ePos != std::string::npos) {
            const char *b = lexeme.data() + ePos + 1, *end = lexeme.data() + lexeme.size();
            bool negative = *b == '-';
            if (*b == '+' || *b == '-') ++b;
            // Exponents too long for a long are huge anyway.
            if (std::from_chars(b, end, exponent).ec != std::errc()) exponent = 1000000;
            if (negative) exponent = -exponent;
        }
        size_t dot = mantissa.find('.');
        std::string intPart = mantissa.substr(0, dot);
        std::string fracPart = dot == std::string::npos ? std::string() : mantissa.substr(dot + 1);
        long magnitude;
        size_t nz = intPart.find_first_not_of('0');
        if (nz != std::string::npos)
            magnitude = long(intPart.size() - nz) + exponent;
        else
            magnitude = -long(fracPart.find_first_not_of('0')) + exponent;
        if (magnitude > 0) return false;
        value = 0;
        return true;
    }
};

// x raised to y: exact repeated squaring for integral exponents (negative
// bases included), 0 for a zero base otherwise, else exp(y ln x).
double Power(double x, double y)
{
    if (y == std::trunc(y) && std::fabs(y) <= 2147483647.0) {
        uint32_t e = uint32_t(std::fabs(y));
        double result = 1.0, base = x;
        while (e != 0) {
            if (e & 1u) result *= base;
            e >>= 1;
            if (e != 0) base *= base;
        }
        return y < 0 ? 1.0 / result : result;
    }
    if (x == 0) return 0;
    return std::exp(y * std::log(x));
}

// Heron's formula for the area of a triangle with sides a, b, c.
double Heron(double a, double b, double c)
{
    return std::sqrt((a + b + c) * (-a + b + c) * (a - b + c) * (a + b - c)) / 4;
}

// Recursive descent over the grammar
//   expr  := term   (("+" | "-") term)*
//   term  := power  (("*" | "/") power)*
//   power := unary  ("^" power)?
//   unary := ("+" | "-") unary | primary
//   primary := number | PI | "(" expr ")" | SQRT "(" expr ")"
//            | ERONE "(" expr ";" expr ";" expr ")"
// Each routine gets the depth of the shift-reduce stack that a table-driven
// parser of the same grammar would hold when the construct begins, so that the
// stack limit is reached by the same texts; "base" counts stacked symbols.
class Parser {
public:
    explicit Parser(Scanner &scanner) : scanner_(scanner) {}

    double Parse()
    {
        double v = Expr(0);
        if (Peek() != tEnd) Fail();
        return v;
    }

private:
    Scanner &scanner_;
    Token look_;
    bool haveLook_ = false;

    int Peek()
    {
        if (!haveLook_) {
            look_ = scanner_.Next();
            haveLook_ = true;
        }
        return look_.code;
    }

    [[noreturn]] void Fail() { throw SyntaxFailure{"errore di sintassi", look_.pos}; }

    // Accepts the lookahead; the stack then holds `depth` symbols above the
    // start state.
    void Shift(int depth)
    {
        if (depth + 1 > kMaxParseDepth) throw SyntaxFailure{"yyparse stack overflow", look_.pos};
        haveLook_ = false;
    }

    void Expect(int code, int depth)
    {
        if (Peek() != code) Fail();
        Shift(depth);
    }

    double Expr(int base)
    {
        double v = Term(base);
        for (;;) {
            int op = Peek();
            if (op != '+' && op != '-') return v;
            Shift(base + 2);
            double r = Term(base + 2);
            v = op == '+' ? v + r : v - r;
        }
    }

    double Term(int base)
    {
        double v = PowerExpr(base);
        for (;;) {
            int op = Peek();
            if (op != '*' && op != '/') return v;
            Shift(base + 2);
            double r = PowerExpr(base + 2);
            v = op == '*' ? v * r : v / r;
        }
    }

    double PowerExpr(int base)
    {
        double v = Unary(base);
        if (Peek() != '^') return v;
        Shift(base + 2);
        double r = PowerExpr(base + 2);
        return Power(v, r);
    }

    double Unary(int base)
    {
        int op = Peek();
        if (op != '+' && op != '-') return Primary(base);
        Shift(base + 1);
        double v = Unary(base + 1);
        return op == '-' ? -v : v;
    }

    double Primary(int base)
    {
        switch (Peek()) {
        case tNumber: {
            double v = look_.value;
            Shift(base + 1);
            return v;
        }
        case tPi:
            Shift(base + 1);
            return std::numbers::pi;
        case '(': {
            Shift(base + 1);
            double v = Expr(base + 1);
            Expect(')', base + 3);
            return v;
        }
        case tSqrt: {
            Shift(base + 1);
            Expect('(', base + 2);
            double v = Expr(base + 2);
            Expect(')', base + 4);
            return std::sqrt(v);
        }
        case tErone: {
            Shift(base + 1);
            Expect('(', base + 2);
            double a = Expr(base + 2);
            Expect(';', base + 4);
            double b = Expr(base + 4);
            Expect(';', base + 6);
            double c = Expr(base + 6);
            Expect(')', base + 8);
            return Heron(a, b, c);
        }
        default:
            Fail();
        }
    }
};

struct DecodedText {
    std::vector<char32_t> chars;
    std::vector<size_t> offsets;  // byte offset of each character, plus the end
};

DecodedText Decode(const std::string &text)
{
    DecodedText d;
    size_t i = 0;
    while (i < text.size()) {
        d.offsets.push_back(i);
        d.chars.push_back(Utf8Next(text, i));
    }
    d.offsets.push_back(text.size());
    return d;
}

// The three error lines for a failure at pos (1-based; length + 1 past the
// end): the text and position, the line of the text that holds the position,
// and the caret under it.
std::string ErrorLines(const std::string &text, const DecodedText &d, const char *what, int pos)
{
    const size_t n = d.chars.size();
    const size_t target = size_t(pos - 1);
    size_t lineStart = 0;
    for (size_t i = std::min(target, n); i > 0; --i)
        if (d.chars[i - 1] == '\n') {
            lineStart = i;
            break;
        }
    size_t lineEnd = lineStart;
    while (lineEnd < n && d.chars[lineEnd] != '\r' && d.chars[lineEnd] != '\n') ++lineEnd;
    std::string message = std::string(what) + " al carattere # " + std::to_string(pos) + kMessageLineBreak;
    message.append(text, d.offsets[lineStart], d.offsets[lineEnd] - d.offsets[lineStart]);
    message += kMessageLineBreak;
    message.append(target - lineStart, ' ');
    message += '^';
    message += kMessageLineBreak;
    return message;
}

// True when the text begins, past skipped characters, with a token outside the
// language.
bool FirstTokenIsIllegal(const std::vector<char32_t> &chars)
{
    Scanner scanner(chars, true);
    return scanner.Next().code == tIllegal;
}

std::atomic<char> g_decimalSeparator{','};

} // namespace

bool EvaluateExpression(const std::string &Text, double &Value, std::string &Message, bool &IllegalStart)
{
    Value = 0;
    Message.clear();
    IllegalStart = false;
    DecodedText d = Decode(Text);
    try {
        Scanner scanner(d.chars, false);
        Parser parser(scanner);
        Value = parser.Parse();
        return true;
    } catch (const SyntaxFailure &failure) {
        Message = ErrorLines(Text, d, failure.text, failure.pos);
    } catch (const SilentFailure &) {
    }
    IllegalStart = FirstTokenIsIllegal(d.chars);
    return false;
}

char LocaleDecimalSeparator() { return g_decimalSeparator.load(); }

void SetLocaleDecimalSeparator(char separator) { g_decimalSeparator.store(separator); }

std::string FloatToLocaleStr(double value)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    // Exponent as the program writes it: "1E-5", "1E20".
    size_t e = s.find('e');
    if (e != std::string::npos) {
        std::string mantissa = s.substr(0, e);
        std::string exponent = s.substr(e + 1);
        bool negative = !exponent.empty() && exponent[0] == '-';
        size_t i = (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) ? 1 : 0;
        while (i + 1 < exponent.size() && exponent[i] == '0') ++i;
        s = mantissa + "E" + (negative ? "-" : "") + exponent.substr(i);
    }
    const char separator = LocaleDecimalSeparator();
    for (char &c : s)
        if (c == '.') c = separator;
    return s;
}

} // namespace kelvo::formula
