// What a connection needs to run translated Jet SQL: the Jet functions and
// operators with Jet's results, Jet's LIKE and the case-insensitive collation.

#include "JetSql.h"

#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Rounding.h"
#include "lib/util/StrUtils.h"
#include "lib/util/Variant.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::db {

namespace {

// ---------------------------------------------------------------- LIKE

struct LikeItem {
    enum Kind { Char, One, Any, Set } kind = Char;
    char32_t c = 0;  // Char: folded
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // Set: as written
};

char32_t Fold(char32_t c) { return char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT)); }

std::u32string Decode(const std::string &s)
{
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out += Utf8Next(s, i);
    return out;
}

// False (with the reason) for a pattern Jet refuses.
bool CompileLike(const std::string &pattern, char32_t escape, std::vector<LikeItem> &items, std::string &error)
{
    std::u32string p = Decode(pattern);
    items.clear();
    for (size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        LikeItem it;
        if (escape && c == escape) {
            if (++i >= p.size()) {
                error = "Il carattere di escape chiude il modello di LIKE.";
                return false;
            }
            it.c = Fold(p[i]);
        } else if (c == '%') {
            if (!items.empty() && items.back().kind == LikeItem::Any) continue;
            it.kind = LikeItem::Any;
        } else if (c == '_') {
            it.kind = LikeItem::One;
        } else if (c == '[') {
            size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos) {
                error = "Modello di LIKE non valido: manca ']'.";
                return false;
            }
            std::u32string set = p.substr(i + 1, close - i - 1);
            i = close;
            if (set.empty()) continue;  // "[]" matches the empty text
            it.kind = LikeItem::Set;
            size_t k = 0;
            if (set.size() > 1 && (set[0] == '!' || set[0] == '^')) {
                it.negate = true;
                k = 1;
            }
            for (; k < set.size(); ++k) {
                char32_t lo = set[k], hi = lo;
                if (k + 2 < set.size() && set[k + 1] == '-') {
                    hi = set[k + 2];
                    k += 2;
                    if (hi < lo) {
                        error = "Modello di LIKE non valido: intervallo decrescente.";
                        return false;
                    }
                }
                it.ranges.emplace_back(lo, hi);
            }
        } else {
            it.c = Fold(c);
        }
        items.push_back(std::move(it));
    }
    return true;
}

bool InSet(const LikeItem &it, char32_t c)
{
    char32_t variants[3] = {c, Fold(c), char32_t(u_toupper(UChar32(c)))};
    bool in = false;
    for (const auto &[lo, hi] : it.ranges)
        for (char32_t v : variants)
            if (v >= lo && v <= hi) in = true;
    return in != it.negate;
}

bool MatchOne(const LikeItem &it, char32_t c)
{
    switch (it.kind) {
    case LikeItem::Char: return Fold(c) == it.c;
    case LikeItem::One: return true;
    case LikeItem::Set: return InSet(it, c);
    case LikeItem::Any: return false;
    }
    return false;
}

// Wildcard matching with one back-tracking point for the last "%" seen; every
// other item matches exactly one character.
bool MatchLike(const std::vector<LikeItem> &items, const std::u32string &text)
{
    size_t p = 0, s = 0, star = std::string::npos, starText = 0;
    while (s < text.size()) {
        if (p < items.size() && items[p].kind == LikeItem::Any) {
            star = p++;
            starText = s;
        } else if (p < items.size() && MatchOne(items[p], text[s])) {
            ++p;
            ++s;
        } else if (star != std::string::npos) {
            p = star + 1;
            s = ++starText;
        } else {
            return false;
        }
    }
    while (p < items.size() && items[p].kind == LikeItem::Any) ++p;
    return p == items.size();
}

// ---------------------------------------------------------------- values

const char *const kTypeMismatch = "Tipo di dati non corrispondente nell'espressione.";
const char *const kDivisionByZero = "Divisione per zero.";
const char *const kInvalidNull = "Uso non valido di Null.";
const char *const kOverflow = "Overflow.";
const char *const kBadArgument = "Chiamata di routine o argomento non valido.";

bool IsNull(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; }

std::string RawText(sqlite3_value *v)
{
    const unsigned char *t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char *>(t), size_t(sqlite3_value_bytes(v))) : std::string();
}

// The text form of a value, numbers written the locale-independent way.
std::string Text(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return FloatToStr(sqlite3_value_double(v));
    case SQLITE_NULL: return "";
    case SQLITE_BLOB: {
        const char *b = static_cast<const char *>(sqlite3_value_blob(v));
        return b ? std::string(b, size_t(sqlite3_value_bytes(v))) : std::string();
    }
    default: return RawText(v);
    }
}

struct Number {
    bool isInt = false;
    int64_t i = 0;
    double d = 0;
    double Real() const { return isInt ? double(i) : d; }
};

// Integers and reals as they are; a text when it reads as a number.
bool ToNumber(sqlite3_value *v, Number &n)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: n.isInt = true; n.i = sqlite3_value_int64(v); return true;
    case SQLITE_FLOAT: n.isInt = false; n.d = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
        std::string s = RawText(v);
        if (TryStrToInt64(s, n.i)) { n.isInt = true; return true; }
        if (TryStrToFloat(s, n.d) && std::isfinite(n.d)) { n.isInt = false; return true; }
        return false;
    }
    default: return false;
    }
}

void ResultText(sqlite3_context *ctx, const std::string &s)
{
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void ResultReal(sqlite3_context *ctx, double d)
{
    if (!std::isfinite(d)) sqlite3_result_error(ctx, kOverflow, -1);
    else sqlite3_result_double(ctx, d);
}

// Reads argument k as a number; on failure sets the error and answers false.
// Null is an error here: the callers handle it first where Jet allows it.
bool Arg(sqlite3_context *ctx, sqlite3_value *v, Number &n)
{
    if (IsNull(v)) {
        sqlite3_result_error(ctx, kInvalidNull, -1);
        return false;
    }
    if (!ToNumber(v, n)) {
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return false;
    }
    return true;
}

// A whole number for \, MOD and the string positions: rounded half to even.
bool IntArg(sqlite3_context *ctx, sqlite3_value *v, int64_t &out)
{
    Number n;
    if (!Arg(ctx, v, n)) return false;
    if (n.isInt) { out = n.i; return true; }
    if (!std::isfinite(n.d) || std::fabs(n.d) >= 9.2e18) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return false;
    }
    out = RoundHalfEven(n.d);
    return true;
}

#define JET_FN(name) void name(sqlite3_context *ctx, int argc, sqlite3_value **argv)
#define UNUSED_ARGC (void)argc

// ---------------------------------------------------------------- operators

// "+": numbers add, texts concatenate, a text that reads as a number adds to
// a number, anything else is a type mismatch; Null gives Null.
JET_FN(JetAdd)
{
    UNUSED_ARGC;
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    bool textA = sqlite3_value_type(argv[0]) == SQLITE_TEXT || sqlite3_value_type(argv[0]) == SQLITE_BLOB;
    bool textB = sqlite3_value_type(argv[1]) == SQLITE_TEXT || sqlite3_value_type(argv[1]) == SQLITE_BLOB;
    if (textA && textB) return ResultText(ctx, Text(argv[0]) + Text(argv[1]));
    Number a, b;
    if (!ToNumber(argv[0], a) || !ToNumber(argv[1], b)) return sqlite3_result_error(ctx, kTypeMismatch, -1);
    if (a.isInt && b.isInt) {
        int64_t r;
        if (!__builtin_add_overflow(a.i, b.i, &r)) return sqlite3_result_int64(ctx, r);
    }
    ResultReal(ctx, a.Real() + b.Real());
}

// "&": concatenation reading Null as ""; Null & Null is Null.
JET_FN(JetConcat)
{
    UNUSED_ARGC;
    if (IsNull(argv[0]) && IsNull(argv[1])) return sqlite3_result_null(ctx);
    ResultText(ctx, Text(argv[0]) + Text(argv[1]));
}

// "/": always a floating-point quotient (7 / 2 = 3.5).
JET_FN(JetDiv)
{
    UNUSED_ARGC;
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    Number a, b;
    if (!Arg(ctx, argv[0], a) || !Arg(ctx, argv[1], b)) return;
    if (b.Real() == 0) return sqlite3_result_error(ctx, kDivisionByZero, -1);
    ResultReal(ctx, a.Real() / b.Real());
}

// "\": both operands rounded to whole numbers, the quotient truncated.
JET_FN(JetIntDiv)
{
    UNUSED_ARGC;
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    int64_t a, b;
    if (!IntArg(ctx, argv[0], a) || !IntArg(ctx, argv[1], b)) return;
    if (b == 0) return sqlite3_result_error(ctx, kDivisionByZero, -1);
    if (a == INT64_MIN && b == -1) return sqlite3_result_error(ctx, kOverflow, -1);
    sqlite3_result_int64(ctx, a / b);
}

// MOD: operands rounded like "\"; the remainder takes the sign of the dividend.
JET_FN(JetMod)
{
    UNUSED_ARGC;
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    int64_t a, b;
    if (!IntArg(ctx, argv[0], a) || !IntArg(ctx, argv[1], b)) return;
    if (b == 0) return sqlite3_result_error(ctx, kDivisionByZero, -1);
    if (b == -1) return sqlite3_result_int64(ctx, 0);
    sqlite3_result_int64(ctx, a % b);
}

JET_FN(JetPow)
{
    UNUSED_ARGC;
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    Number a, b;
    if (!Arg(ctx, argv[0], a) || !Arg(ctx, argv[1], b)) return;
    double r = std::pow(a.Real(), b.Real());
    if (std::isnan(r)) return sqlite3_result_error(ctx, kBadArgument, -1);
    ResultReal(ctx, r);
}

// ---------------------------------------------------------------- functions

JET_FN(Nz)
{
    if (!IsNull(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    ResultText(ctx, "");  // in a query Nz without a default gives ""
}

JET_FN(IsNullFn)
{
    UNUSED_ARGC;
    sqlite3_result_int(ctx, IsNull(argv[0]) ? 1 : 0);
}

JET_FN(Len)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
    sqlite3_result_int(ctx, Utf8Length(Text(argv[0])));
}

bool CountArg(sqlite3_context *ctx, sqlite3_value *v, int min, int &out)
{
    int64_t n;
    if (!IntArg(ctx, v, n)) return false;
    if (n < min) {
        sqlite3_result_error(ctx, kBadArgument, -1);
        return false;
    }
    out = n > INT_MAX ? INT_MAX : int(n);
    return true;
}

JET_FN(Mid)
{
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    int start, count = INT_MAX;
    if (!CountArg(ctx, argv[1], 1, start)) return;
    if (argc > 2 && !CountArg(ctx, argv[2], 0, count)) return;
    ResultText(ctx, Utf8Copy(Text(argv[0]), start, count));
}

JET_FN(Left)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    int count;
    if (!CountArg(ctx, argv[1], 0, count)) return;
    ResultText(ctx, Utf8Left(Text(argv[0]), count));
}

JET_FN(Right)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    int count;
    if (!CountArg(ctx, argv[1], 0, count)) return;
    ResultText(ctx, Utf8Right(Text(argv[0]), count));
}

JET_FN(UCase)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, Utf8Upper(Text(argv[0])));
}

JET_FN(LCase)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, Utf8Lower(Text(argv[0])));
}

// InStr([start,] text, sought[, compare]): the character position of sought
// from start, 0 when absent. Letter case is ignored unless compare is 0.
JET_FN(InStr)
{
    int start = 1, first = 0;
    if (argc >= 3) {
        if (!CountArg(ctx, argv[0], 1, start)) return;
        first = 1;
    }
    bool ignoreCase = true;
    if (argc == 4) {
        int64_t cmp;
        if (!IntArg(ctx, argv[3], cmp)) return;
        ignoreCase = cmp != 0;
    }
    if (IsNull(argv[first]) || IsNull(argv[first + 1])) return sqlite3_result_null(ctx);
    std::u32string text = Decode(Text(argv[first])), sought = Decode(Text(argv[first + 1]));
    if (size_t(start) > text.size()) return sqlite3_result_int(ctx, 0);
    if (sought.empty()) return sqlite3_result_int(ctx, start);
    if (ignoreCase) {
        for (char32_t &c : text) c = Fold(c);
        for (char32_t &c : sought) c = Fold(c);
    }
    size_t p = text.find(sought, size_t(start - 1));
    sqlite3_result_int(ctx, p == std::u32string::npos ? 0 : int(p) + 1);
}

void WholeInRange(sqlite3_context *ctx, sqlite3_value *v, int64_t lo, int64_t hi)
{
    Number n;
    if (!Arg(ctx, v, n)) return;
    double r = n.isInt ? double(n.i) : std::nearbyint(n.d);  // halves to even
    if (!(r >= double(lo) && r <= double(hi))) return sqlite3_result_error(ctx, kOverflow, -1);
    sqlite3_result_int64(ctx, n.isInt ? n.i : int64_t(r));
}

JET_FN(CInt) { UNUSED_ARGC; WholeInRange(ctx, argv[0], -32768, 32767); }
JET_FN(CLng) { UNUSED_ARGC; WholeInRange(ctx, argv[0], INT32_MIN, INT32_MAX); }

JET_FN(CDbl)
{
    UNUSED_ARGC;
    Number n;
    if (!Arg(ctx, argv[0], n)) return;
    ResultReal(ctx, n.Real());
}

JET_FN(CStr)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_error(ctx, kInvalidNull, -1);
    ResultText(ctx, Text(argv[0]));
}

JET_FN(CBool)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_error(ctx, kInvalidNull, -1);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        std::string s = Utf8Lower(Trim(RawText(argv[0])));
        if (s == "true" || s == "vero") return sqlite3_result_int(ctx, 1);
        if (s == "false" || s == "falso") return sqlite3_result_int(ctx, 0);
    }
    Number n;
    if (!Arg(ctx, argv[0], n)) return;
    sqlite3_result_int(ctx, n.Real() != 0 ? 1 : 0);
}

// A date-time value: numbers as they are, texts in the forms TryStrToDateTime reads.
bool DateArg(sqlite3_context *ctx, sqlite3_value *v, double &dt)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        Number n;
        if (ToNumber(v, n)) {
            dt = n.Real();
        } else if (TryStrToDateTime(Trim(RawText(v)), dt)) {
            return true;
        } else {
            sqlite3_result_error(ctx, kTypeMismatch, -1);
            return false;
        }
    } else {
        Number n;
        if (!Arg(ctx, v, n)) return false;
        dt = n.Real();
    }
    // Outside the years 100 to 9999 (a text such as "1e300" included). The
    // last test also refuses the final milliseconds that round into year 10000:
    // nothing here may raise through the database engine.
    if (!(dt >= -657434.0 && dt < 2958466.0) || !IsValidDateTime(dt)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return false;
    }
    return true;
}

JET_FN(CDate)
{
    UNUSED_ARGC;
    double dt;
    if (DateArg(ctx, argv[0], dt)) ResultReal(ctx, dt);
}

template <int Part> JET_FN(DatePart)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    double dt;
    if (!DateArg(ctx, argv[0], dt)) return;
    DateParts p = DecodeDate(dt);
    sqlite3_result_int(ctx, Part == 0 ? p.year : Part == 1 ? p.month : p.day);
}

JET_FN(NowFn)
{
    UNUSED_ARGC;
    (void)argv;
    sqlite3_result_double(ctx, kelvo::Now());
}

JET_FN(DateFn)
{
    UNUSED_ARGC;
    (void)argv;
    sqlite3_result_double(ctx, kelvo::Date());
}

// Int rounds down, Fix towards zero; whole numbers stay as they are.
template <bool Floor> JET_FN(IntFix)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Number n;
    if (!Arg(ctx, argv[0], n)) return;
    if (n.isInt) return sqlite3_result_int64(ctx, n.i);
    ResultReal(ctx, Floor ? std::floor(n.d) : std::trunc(n.d));
}

JET_FN(Sgn)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Number n;
    if (!Arg(ctx, argv[0], n)) return;
    double v = n.Real();
    sqlite3_result_int(ctx, v > 0 ? 1 : v < 0 ? -1 : 0);
}

JET_FN(Sqr)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Number n;
    if (!Arg(ctx, argv[0], n)) return;
    if (n.Real() < 0) return sqlite3_result_error(ctx, kBadArgument, -1);
    ResultReal(ctx, std::sqrt(n.Real()));
}

// Round(x[, decimals]) with halves to even, as Jet rounds (2.5 gives 2).
JET_FN(RoundFn)
{
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    int64_t decimals = 0;
    if (argc > 1) {
        if (IsNull(argv[1])) return sqlite3_result_null(ctx);
        if (!IntArg(ctx, argv[1], decimals)) return;
        if (decimals < 0 || decimals > 22) return sqlite3_result_error(ctx, kBadArgument, -1);
    }
    Number n;
    if (!Arg(ctx, argv[0], n)) return;
    if (n.isInt) return sqlite3_result_int64(ctx, n.i);
    double scale = std::pow(10.0, double(decimals));
    double v = n.d * scale;
    if (!std::isfinite(v) || std::fabs(v) >= 4503599627370496.0) return ResultReal(ctx, n.d);
    ResultReal(ctx, std::nearbyint(v) / scale);
}

// Val: the number at the start of a text, blanks anywhere ignored; 0 when none.
JET_FN(Val)
{
    UNUSED_ARGC;
    if (IsNull(argv[0])) return sqlite3_result_error(ctx, kInvalidNull, -1);
    std::string s;
    for (char c : Text(argv[0]))
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (std::isdigit((unsigned char)c)) { num += c; digits = true; }
        else if (c == '.' && !dot) { num += c; dot = true; }
        else break;
    }
    if (digits && i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t k = i + 1;
        std::string exp = "e";
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) exp += s[k++];
        size_t b = k;
        while (k < s.size() && std::isdigit((unsigned char)s[k])) exp += s[k++];
        if (k > b) num += exp;
    }
    double v = 0;
    if (digits && !TryStrToFloat(num, v)) v = 0;
    ResultReal(ctx, v);
}

// like(pattern, text[, escape]) behind every LIKE of a connection.
void LikeFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc == 3) {
        if (IsNull(argv[2])) return sqlite3_result_null(ctx);
        std::u32string e = Decode(Text(argv[2]));
        if (e.size() != 1) return sqlite3_result_error(ctx, "Il carattere di escape di LIKE deve essere uno solo.", -1);
        escape = e[0];
    }
    // A constant pattern is compiled once per statement.
    auto *items = escape ? nullptr : static_cast<std::vector<LikeItem> *>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<std::vector<LikeItem>> compiled;
    if (!items) {
        compiled = std::make_unique<std::vector<LikeItem>>();
        std::string error;
        if (!CompileLike(Text(argv[0]), escape, *compiled, error)) return sqlite3_result_error(ctx, error.c_str(), -1);
        items = compiled.get();
    }
    bool match = MatchLike(*items, Decode(Text(argv[1])));
    // Handed over after use: SQLite frees it at once when the pattern is not constant.
    if (compiled && !escape)
        sqlite3_set_auxdata(ctx, 0, compiled.release(), [](void *p) { delete static_cast<std::vector<LikeItem> *>(p); });
    sqlite3_result_int(ctx, match ? 1 : 0);
}

// ---------------------------------------------------------------- collation

UCollator *NewCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *c = ucol_open("it", &status);
    if (U_FAILURE(status)) {
        if (c) ucol_close(c);
        return nullptr;
    }
    // Secondary strength: accents count, letter case does not.
    ucol_setStrength(c, UCOL_SECONDARY);
    ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    return c;
}

int Collate(UCollator *c, const char *a, int alen, const char *b, int blen)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = ucol_strcollUTF8(c, a, alen, b, blen, &status);
    if (U_FAILURE(status)) {
        int n = std::memcmp(a, b, size_t(std::min(alen, blen)));
        return n ? n : alen - blen;
    }
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

int CollateCallback(void *arg, int alen, const void *a, int blen, const void *b)
{
    return Collate(static_cast<UCollator *>(arg), static_cast<const char *>(a), alen, static_cast<const char *>(b), blen);
}

struct FunctionDef {
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic = true;
};

} // namespace

bool JetSqlLikeMatch(const std::string &text, const std::string &pattern, char32_t escape)
{
    std::vector<LikeItem> items;
    std::string error;
    if (!CompileLike(pattern, escape, items, error)) throw EConvertError(error);
    return MatchLike(items, Decode(text));
}

int JetCompareText(const std::string &a, const std::string &b)
{
    struct Holder {
        UCollator *c = NewCollator();
        ~Holder() { if (c) ucol_close(c); }
    };
    thread_local Holder holder;
    if (!holder.c) throw EConvertError("Impossibile inizializzare il confronto dei testi.");
    return Collate(holder.c, a.data(), int(a.size()), b.data(), int(b.size()));
}

void RegisterJetExtensions(sqlite3 *db)
{
    auto check = [&](int rc, const char *what) {
        if (rc != SQLITE_OK)
            throw EADOError(std::string("Impossibile preparare la connessione al database (") + what + "): " +
                                sqlite3_errmsg(db), 0);
    };
    check(sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr), "foreign_keys");

    static const FunctionDef functions[] = {
        {"jet_add", 2, JetAdd}, {"jet_concat", 2, JetConcat}, {"jet_div", 2, JetDiv},
        {"jet_intdiv", 2, JetIntDiv}, {"jet_mod", 2, JetMod}, {"jet_pow", 2, JetPow},
        {"nz", 1, Nz}, {"nz", 2, Nz}, {"isnull", 1, IsNullFn}, {"len", 1, Len},
        {"mid", 2, Mid}, {"mid", 3, Mid}, {"left", 2, Left}, {"right", 2, Right},
        {"ucase", 1, UCase}, {"lcase", 1, LCase},
        {"instr", 2, InStr}, {"instr", 3, InStr}, {"instr", 4, InStr},
        {"cint", 1, CInt}, {"clng", 1, CLng}, {"cdbl", 1, CDbl}, {"cstr", 1, CStr},
        {"cbool", 1, CBool}, {"cdate", 1, CDate},
        {"int", 1, IntFix<true>}, {"fix", 1, IntFix<false>}, {"sgn", 1, Sgn}, {"sqr", 1, Sqr},
        {"round", 1, RoundFn}, {"round", 2, RoundFn},
        {"now", 0, NowFn, false}, {"date", 0, DateFn, false},
        {"year", 1, DatePart<0>}, {"month", 1, DatePart<1>}, {"day", 1, DatePart<2>},
        {"val", 1, Val},
        {"like", 2, LikeFn}, {"like", 3, LikeFn},
    };
    for (const FunctionDef &f : functions) {
        int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        check(sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr), f.name);
    }

    UCollator *collator = NewCollator();
    if (!collator) throw EADOError("Impossibile preparare il confronto dei testi del database.", 0);
    int rc = sqlite3_create_collation_v2(db, kJetCollation, SQLITE_UTF8, collator, CollateCallback,
                                         [](void *p) { ucol_close(static_cast<UCollator *>(p)); });
    if (rc != SQLITE_OK) ucol_close(collator);  // not handed over on failure
    check(rc, kJetCollation);
}

} // namespace kelvo::db
