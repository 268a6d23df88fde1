#pragma once
// One value type for everything that crosses the database, the engine and the
// windows: Unassigned, Null, Boolean, integers, double, text, date-time, blob
// and arrays, with the conversion and comparison rules the program relies on
// (Null and Unassigned read as 0, "" or False).

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kelvo {

enum class VarType { Empty, Null, Boolean, Integer, Int64, Double, String, DateTime, Blob, Array };

enum class VarRelation { LessThan, Equal, GreaterThan, NotEqual };

using Bytes = std::vector<uint8_t>;

class Variant {
public:
    Variant() = default;  // Unassigned
    Variant(bool v) : v_(v) {}
    Variant(int v) : v_(int32_t(v)) {}
    Variant(int64_t v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(const char *v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(Bytes v) : v_(std::move(v)) {}

    static Variant Null() { Variant r; r.v_ = NullTag{}; return r; }
    static Variant Unassigned() { return Variant(); }
    static Variant FromDateTime(double dt) { Variant r; r.v_ = DateTag{dt}; return r; }
    static Variant Array(std::vector<Variant> items);

    VarType Type() const { return VarType(v_.index()); }
    bool IsEmpty() const { return Type() == VarType::Empty; }
    bool IsNull() const { return Type() == VarType::Null; }
    bool IsNullOrEmpty() const { return IsEmpty() || IsNull(); }
    bool IsArray() const { return Type() == VarType::Array; }
    bool IsNumeric() const;  // Boolean, integers or Double
    bool IsText() const { return Type() == VarType::String; }

    // Conversions; Null and Unassigned give 0, "", False. A text that is not a
    // number raises EConvertError.
    std::string AsString() const;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsFloat() const;
    bool AsBoolean() const;
    double AsDateTime() const;
    Bytes AsBytes() const;

    // Arrays are indexed from 0.
    int ArrayHighBound() const;
    int ArrayCount() const { return ArrayHighBound() + 1; }
    const Variant &operator[](int index) const;
    Variant &operator[](int index);

    // Name of the type for messages ("Null", "String", ...).
    std::string TypeName() const;

    friend VarRelation VarCompare(const Variant &a, const Variant &b);
    bool operator==(const Variant &o) const { return VarCompare(*this, o) == VarRelation::Equal; }
    bool operator!=(const Variant &o) const { return !(*this == o); }

private:
    struct NullTag { bool operator==(const NullTag &) const { return true; } };
    struct DateTag { double value; };
    using ArrayPtr = std::shared_ptr<std::vector<Variant>>;
    std::variant<std::monostate, NullTag, bool, int32_t, int64_t, double, std::string, DateTag, Bytes, ArrayPtr> v_;

    [[noreturn]] void CastError(const char *target) const;
};

// Comparison with the program's rules: Null equals only Null; numbers compare
// by value; text compares case-sensitively; a text against a number compares
// as numbers when the text is one.
VarRelation VarCompare(const Variant &a, const Variant &b);

// Text forms of doubles independent of the locale: up to 15 significant digits.
std::string FloatToStr(double value);
// Parses a locale-independent number; false when the whole text is not one.
bool TryStrToFloat(const std::string &text, double &value);
bool TryStrToInt64(const std::string &text, int64_t &value);

} // namespace kelvo
