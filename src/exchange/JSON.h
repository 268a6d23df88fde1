#pragma once
// A lenient JSON reader for the survey-app export: it reads JSON text into a
// tree of values and writes value trees back as text. It accepts some texts
// that are not strict JSON (abbreviated keywords, trailing commas, a leading
// plus sign, "\x" and "\v" escapes), and every value answers every question
// (a number asked for a member gives null, an object asked for its number
// gives its member count), so the import can read optional members without
// testing their kind first. Standard library only; text is UTF-8.

#include "lib/util/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvo::exchange {

// An index outside 0 to Count - 1 of an array or object.
class EListError : public Exception {
public:
    using Exception::Exception;
    static EListError IndexOutOfBounds(int64_t index)
    {
        return EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
};

// An index of the wrong kind: a name given to an array.
class EVariantBadIndexError : public Exception {
public:
    using Exception::Exception;
};

// A position (array or object) or a member name (object only).
using TJSONIndex = std::variant<int64_t, std::string>;

enum class TJSONTokenKind {
    BeginObject,
    EndObject,
    BeginArray,
    EndArray,
    String,
    Number,
    True,
    False,
    Null,
    Comma,
    Colon,
    Blank,
    End,
};

// Reads the text one token at a time. Tokens are positions into the text,
// copied only when their text is asked for.
class TJSONTokenizer {
public:
    // Stores the text and reads the first token.
    explicit TJSONTokenizer(std::string text);
    // Back to the start; reads the first token.
    void Reset();
    // Reads the next token, skipping blanks; false when it is the end.
    bool Next();
    TJSONTokenKind Token() const { return kind_; }
    // The current token as written (quotes included for a string); empty at the end.
    std::string TokenText() const;
    std::string_view TokenView() const;
    // 1-based character index of the current token's start.
    int64_t Position() const;

private:
    void ReadToken();
    void ReadSkippingBlanks();

    std::string text_;
    std::size_t start_ = 0;
    std::size_t length_ = 0;
    TJSONTokenKind kind_ = TJSONTokenKind::End;
};

class TJSONValue {
public:
    TJSONValue() = default;
    TJSONValue(const TJSONValue &) = delete;
    TJSONValue &operator=(const TJSONValue &) = delete;
    virtual ~TJSONValue() = default;

    virtual std::string AsJSON() const = 0;
    virtual int64_t Count() const { return 0; }
    // Resizes an array; nothing on any other value.
    virtual void SetCount(int64_t) {}
    // The element or member; the shared null on anything but a container.
    // An object asked for a missing name adds a null member with that name.
    virtual TJSONValue &GetItem(const TJSONIndex &index);
    // Replaces an element, or adds or replaces a member; a container takes
    // ownership. Anything else drops the value.
    virtual void SetItem(const TJSONIndex &index, std::unique_ptr<TJSONValue> value);
    // Name of the i-th member of an object (name order); empty otherwise.
    virtual std::string GetName(int64_t i) const;
    virtual bool AsBoolean() const { return Count() > 0; }
    virtual long double AsNumber() const { return static_cast<long double>(Count()); }
    virtual std::string AsString() const { return AsJSON(); }
    virtual bool HasKey(std::string_view) const { return false; }

    // AsNumber rounded to the nearest integer, halves to even; EConvertError
    // when it does not fit 64 bits.
    int64_t AsInteger() const;
    // EListError unless 0 <= i < Count.
    void CheckIndex(int64_t i) const;
};

class TJSONNull : public TJSONValue {
public:
    std::string AsJSON() const override { return "null"; }
    bool AsBoolean() const override { return false; }
    long double AsNumber() const override { return 0; }
};

class TJSONBoolean : public TJSONValue {
public:
    explicit TJSONBoolean(bool value) : value_(value) {}
    std::string AsJSON() const override { return value_ ? "true" : "false"; }
    bool AsBoolean() const override { return value_; }
    long double AsNumber() const override { return value_ ? -1 : 0; }

private:
    bool value_;
};

class TJSONNumber : public TJSONValue {
public:
    explicit TJSONNumber(long double value) : value_(value) {}
    std::string AsJSON() const override;
    bool AsBoolean() const override { return value_ != 0; }
    long double AsNumber() const override { return value_; }
    std::string AsString() const override { return AsJSON(); }

private:
    long double value_;
};

class TJSONString : public TJSONValue {
public:
    explicit TJSONString(std::string text) : text_(std::move(text)) {}
    std::string AsJSON() const override;
    // EConvertError when the text is not a number.
    bool AsBoolean() const override;
    // 0 when the text is not a number.
    long double AsNumber() const override;
    std::string AsString() const override { return text_; }

private:
    std::string text_;
};

class TJSONArray : public TJSONValue {
public:
    std::string AsJSON() const override;
    int64_t Count() const override { return int64_t(items_.size()); }
    // Below 0 counts as 0; new elements are nulls.
    void SetCount(int64_t n) override;
    TJSONValue &GetItem(const TJSONIndex &index) override;
    void SetItem(const TJSONIndex &index, std::unique_ptr<TJSONValue> value) override;
    void Add(std::unique_ptr<TJSONValue> value);

private:
    std::size_t ElementIndex(const TJSONIndex &index) const;
    std::vector<std::unique_ptr<TJSONValue>> items_;
};

class TJSONObject : public TJSONValue {
public:
    std::string AsJSON() const override;
    int64_t Count() const override { return int64_t(members_.size()); }
    TJSONValue &GetItem(const TJSONIndex &index) override;
    void SetItem(const TJSONIndex &index, std::unique_ptr<TJSONValue> value) override;
    std::string GetName(int64_t i) const override;
    bool HasKey(std::string_view name) const override;

private:
    using Member = std::pair<std::string, std::unique_ptr<TJSONValue>>;
    // Members sorted by name (byte order of the UTF-8 text), one per name.
    std::vector<Member> members_;
    // Where name is or would go.
    std::vector<Member>::iterator Find(std::string_view name);
    std::vector<Member>::const_iterator Find(std::string_view name) const;
};

// The one null returned wherever a value is asked of something that has none.
// SetItem and SetCount do nothing on it, so it is never modified.
TJSONValue &SharedJSONNull();

// Parses a whole text. Success: the root and errorPosition 0. Failure (never
// an exception): nullptr and the 1-based character index of the token where
// reading stopped. Nesting deeper than JSONMaxDepth fails at that token.
std::unique_ptr<TJSONValue> ParseJSON(std::string text, int64_t &errorPosition);
std::unique_ptr<TJSONValue> ParseJSON(std::string text);
constexpr int JSONMaxDepth = 512;

// The text between double quotes with JSON escapes.
std::string QuoteJSONString(std::string_view text);
// The decoded text of a string token; a text not between quotes is returned
// unchanged. EConvertError "Invalid JSON string" for a bad escape.
std::string UnquoteJSONString(std::string_view token);

// Numbers as text, '.' as decimal separator whatever the locale: up to 15
// significant digits, the shortest general form ("0.5", "1E20").
std::string JSONFloatToStr(long double value);
// EConvertError when the text is not a number or lies beyond the range.
long double JSONStrToFloat(std::string_view text);

} // namespace kelvo::exchange
