/*
 * Converts a Variant between its stored types and compares two of them, on top of locale-free
 * parsing and printing of numbers. The conversions branch on Type(), the index of the alternative
 * held in v_, and raise through CastError when the stored type or text has no such form.
 * VarCompare is built on these conversions and settles Null, arrays and Unassigned before it turns
 * the two sides into numbers or texts. Copies of an array variant share one vector, which the
 * non-const index operator splits before it hands out a reference.
 */
#include "Variant.h"

#include "DateTime.h"
#include "Exceptions.h"
#include "Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kelvo {

Variant Variant::Array(std::vector<Variant> items)
{
    Variant r;
    r.v_ = std::make_shared<std::vector<Variant>>(std::move(items));
    return r;
}

bool Variant::IsNumeric() const
{
    switch (Type()) {
    case VarType::Boolean: case VarType::Integer: case VarType::Int64: case VarType::Double:
        return true;
    default:
        return false;
    }
}

std::string Variant::TypeName() const
{
    // Indexed by the alternative held in v_, so the order must follow the type list of v_, which
    // in turn follows VarType. A new type has to take the same position in all three.
    static const char *names[] = {"Empty", "Null", "Boolean", "Integer", "Int64", "Double",
                                  "String", "Date", "Blob", "Array"};
    return names[v_.index()];
}

// Callers rely on this throwing: several branches end with the call and have no value to return
// after it.
void Variant::CastError(const char *target) const
{
    throw EConvertError("Could not convert variant of type (" + TypeName() + ") into type (" + target + ")");
}

// Fifteen digits hide the last binary noise: 0.1 + 0.2 gives "0.3". In return, two doubles that
// differ only further right get the same text.
std::string FloatToStr(double value)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // 15 significant digits, independent of the locale (the windows set one).
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    // Normalise the exponent the way the program writes it: "1E-5", "1E20".
    auto e = s.find('e');
    if (e != std::string::npos) {
        // to_chars gives "1e-05" and "1e+20". The plus and the leading zeros go, and the loop
        // stops one short of the end so that at least one digit stays.
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        bool neg = !exp.empty() && exp[0] == '-';
        size_t i = (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) ? 1 : 0;
        while (i + 1 < exp.size() && exp[i] == '0') ++i;
        s = mant + "E" + (neg ? "-" : "") + exp.substr(i);
    }
    return s;
}

// from_chars takes no leading blank or plus, so they are dropped first. The rest must be consumed
// whole: "12a" stops at the letter and fails, as does a number beyond 64 bits. Use value only
// after a true result, since "12a" may have stored 12 in it.
bool TryStrToInt64(const std::string &text, int64_t &value)
{
    const char *b = text.data(), *e = b + text.size();
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    if (b < e && *b == '+') ++b;
    if (b == e) return false;
    auto r = std::from_chars(b, e, value);
    return r.ec == std::errc() && r.ptr == e;
}

bool TryStrToFloat(const std::string &text, double &value)
{
    const char *b = text.data(), *e = b + text.size();
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    if (b < e && *b == '+') ++b;
    if (b == e) return false;
    // from_chars also reads "inf" and "nan", so a true result does not promise a finite number;
    // AsInt64 checks for that itself.
    auto r = std::from_chars(b, e, value);
    return r.ec == std::errc() && r.ptr == e;
}

std::string Variant::AsString() const
{
    switch (Type()) {
    case VarType::Empty: case VarType::Null: return "";
    case VarType::Boolean: return std::get<bool>(v_) ? "True" : "False";
    case VarType::Integer: return std::to_string(std::get<int32_t>(v_));
    case VarType::Int64: return std::to_string(std::get<int64_t>(v_));
    case VarType::Double: return FloatToStr(std::get<double>(v_));
    case VarType::String: return std::get<std::string>(v_);
    case VarType::DateTime: return DateTimeToStr(std::get<DateTag>(v_).value);
    case VarType::Blob: { const Bytes &b = std::get<Bytes>(v_); return std::string(b.begin(), b.end()); }
    case VarType::Array: CastError("String");
    }
    return "";
}

int64_t Variant::AsInt64() const
{
    switch (Type()) {
    case VarType::Empty: case VarType::Null: return 0;
    // True is -1, here and in AsFloat. VarCompare therefore finds True equal to the number -1, not
    // to 1, and less than False.
    case VarType::Boolean: return std::get<bool>(v_) ? -1 : 0;
    case VarType::Integer: return std::get<int32_t>(v_);
    case VarType::Int64: return std::get<int64_t>(v_);
    case VarType::Double: case VarType::DateTime: {
        double d = AsFloat();
        // The limit lies just below 2^63, about 9.223e18, so the rounded value still fits in 64
        // bits.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) CastError("Int64");
        return RoundHalfEven(d);
    }
    case VarType::String: {
        const std::string &s = std::get<std::string>(v_);
        int64_t i;
        // Read as an integer first, because a detour through double loses digits beyond 2^53.
        // Texts such as "1e3" or "2.0" fail here and are taken as doubles below, giving 1000 and
        // 2.
        if (TryStrToInt64(s, i)) return i;
        double d;
        if (TryStrToFloat(s, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) return RoundHalfEven(d);
        CastError("Int64");
    }
    default: CastError("Int64");
    }
}

int32_t Variant::AsInteger() const
{
    int64_t v = AsInt64();
    // 3000000000 passes AsInt64 but raises here instead of wrapping to a negative number.
    if (v < INT32_MIN || v > INT32_MAX) CastError("Integer");
    return int32_t(v);
}

double Variant::AsFloat() const
{
    switch (Type()) {
    case VarType::Empty: case VarType::Null: return 0.0;
    case VarType::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
    case VarType::Integer: return std::get<int32_t>(v_);
    case VarType::Int64: return double(std::get<int64_t>(v_));
    case VarType::Double: return std::get<double>(v_);
    case VarType::DateTime: return std::get<DateTag>(v_).value;
    case VarType::String: {
        double d;
        if (TryStrToFloat(std::get<std::string>(v_), d)) return d;
        CastError("Double");
    }
    default: CastError("Double");
    }
}

bool Variant::AsBoolean() const
{
    switch (Type()) {
    case VarType::Empty: case VarType::Null: return false;
    case VarType::Boolean: return std::get<bool>(v_);
    case VarType::Integer: case VarType::Int64: return AsInt64() != 0;
    case VarType::Double: case VarType::DateTime: return AsFloat() != 0.0;
    case VarType::String: {
        const std::string &s = std::get<std::string>(v_);
        // The two words match in any letter case. Other texts must be numbers: "2" is True, "0.0"
        // is False and "yes" raises.
        if (strcasecmp(s.c_str(), "true") == 0) return true;
        if (strcasecmp(s.c_str(), "false") == 0) return false;
        double d;
        if (TryStrToFloat(s, d)) return d != 0.0;
        CastError("Boolean");
    }
    default: CastError("Boolean");
    }
}

double Variant::AsDateTime() const
{
    if (Type() == VarType::String) {
        double dt;
        if (TryStrToDateTime(std::get<std::string>(v_), dt)) return dt;
        CastError("Date");
    }
    // A number is taken as the date-time value itself and Null gives 0. A blob or an array raises
    // from AsFloat, so the message names Double as the target.
    return AsFloat();
}

Bytes Variant::AsBytes() const
{
    if (Type() == VarType::Blob) return std::get<Bytes>(v_);
    if (IsNullOrEmpty()) return {};
    std::string s = AsString();
    return Bytes(s.begin(), s.end());
}

int Variant::ArrayHighBound() const
{
    if (!IsArray()) CastError("Array");
    // An empty array gives -1, which makes ArrayCount 0.
    return int(std::get<ArrayPtr>(v_)->size()) - 1;
}

const Variant &Variant::operator[](int index) const
{
    if (!IsArray()) CastError("Array");
    const auto &a = *std::get<ArrayPtr>(v_);
    if (index < 0 || size_t(index) >= a.size()) throw EConvertError("Variant array index out of bounds");
    return a[size_t(index)];
}

Variant &Variant::operator[](int index)
{
    if (!IsArray()) CastError("Array");
    // A reference into v_, so the clone replaces this variant's pointer while the other holders
    // keep the old vector. Even a plain read through a non-const Variant clones a shared array.
    auto &p = std::get<ArrayPtr>(v_);
    if (p.use_count() > 1) p = std::make_shared<std::vector<Variant>>(*p);  // copy on write
    if (index < 0 || size_t(index) >= p->size()) throw EConvertError("Variant array index out of bounds");
    return (*p)[size_t(index)];
}

template <typename T> static VarRelation Rel(T a, T b)
{
    if (a < b) return VarRelation::LessThan;
    if (b < a) return VarRelation::GreaterThan;
    if (a == b) return VarRelation::Equal;
    return VarRelation::NotEqual;  // NaN
}

VarRelation VarCompare(const Variant &a, const Variant &b)
{
    VarType ta = a.Type(), tb = b.Type();
    if (ta == VarType::Null || tb == VarType::Null)
        return ta == tb ? VarRelation::Equal : VarRelation::NotEqual;
    if (ta == VarType::Array || tb == VarType::Array) {
        // Arrays have no order, so the answer is Equal or NotEqual. Elements come back through
        // VarCompare: 1 matches 1.0, and Null matches Null.
        if (ta != tb || a.ArrayCount() != b.ArrayCount()) return VarRelation::NotEqual;
        for (int i = 0; i < a.ArrayCount(); ++i)
            if (VarCompare(a[i], b[i]) != VarRelation::Equal) return VarRelation::NotEqual;
        return VarRelation::Equal;
    }
    if (ta == VarType::Empty && tb == VarType::Empty) return VarRelation::Equal;
    auto isText = [](VarType t) { return t == VarType::String || t == VarType::Blob; };
    // Two texts compare as texts even when both look like numbers: "10" is less than "9".
    if (isText(ta) && isText(tb)) return Rel(a.AsString(), b.AsString());
    // Unassigned takes the neutral value of the other side's kind: "" against a text, 0 against a
    // number.
    if (ta == VarType::Empty) return isText(tb) ? Rel(std::string(), b.AsString()) : Rel(0.0, b.AsFloat());
    if (tb == VarType::Empty) return isText(ta) ? Rel(a.AsString(), std::string()) : Rel(a.AsFloat(), 0.0);
    // "10" against 9 compares as numbers and is greater. "abc" against 9 falls back to comparing
    // "abc" with "9" as texts. The comma expressions fill da or db from the side that needs no
    // parsing.
    if (isText(ta) || isText(tb)) {
        double da, db;
        std::string sa = a.AsString(), sb = b.AsString();
        bool na = isText(ta) ? TryStrToFloat(sa, da) : (da = a.AsFloat(), true);
        bool nb = isText(tb) ? TryStrToFloat(sb, db) : (db = b.AsFloat(), true);
        if (na && nb) return Rel(da, db);
        return Rel(sa, sb);
    }
    // Compared as integers because double cannot separate neighbours beyond 2^53: 9007199254740993
    // would come out equal to 9007199254740992.
    if ((ta == VarType::Integer || ta == VarType::Int64 || ta == VarType::Boolean) &&
        (tb == VarType::Integer || tb == VarType::Int64 || tb == VarType::Boolean))
        return Rel(a.AsInt64(), b.AsInt64());
    return Rel(a.AsFloat(), b.AsFloat());
}

} // namespace kelvo
