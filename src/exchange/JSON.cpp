/*
 * Turns JSON text into an owned tree of values and writes such a tree back as text. ParseJSON
 * gives the text to a TJSONTokenizer, which holds one current token. JsonParseValue reads that
 * token, calls itself for nested values, and after a value leaves the tokenizer on the token that
 * follows it. When ParseJSON fails, the position it reports is that of the token on which the
 * tokenizer stands. Containers own their children through pointers that are never empty, because
 * JsonOrNull puts a null value in place of a missing one. Writing goes the other way through the
 * virtual AsJSON, which containers call on each child.
 */
#include "exchange/JSON.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kelvo::exchange {
namespace {

bool JsonIsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool JsonIsDigit(char c) { return c >= '0' && c <= '9'; }

int JsonHexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Up to maxDigits hexadecimal digits from s[i]; i moves past them. The number
// of digits read (0 when s[i] is none).
std::size_t JsonReadHex(std::string_view s, std::size_t &i, std::size_t end, std::size_t maxDigits, unsigned &code)
{
    code = 0;
    std::size_t digits = 0;
    // Callers pass the index of the closing quote as end, so the digits cannot run past the
    // string. With at most four digits the code stays within 0xFFFF.
    while (digits < maxDigits && i < end) {
        const int h = JsonHexValue(s[i]);
        if (h < 0) break;
        code = code * 16 + unsigned(h);
        ++i;
        ++digits;
    }
    return digits;
}

// Writes one to four bytes by the size of the code: 0x20AC becomes E2 82 AC. It checks neither
// surrogates nor an upper limit; UnquoteJSONString replaces lone surrogates before the call, and
// the highest surrogate pair gives 0x10FFFF.
void JsonAppendUtf8(std::string &out, unsigned code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool JsonIsHighSurrogate(unsigned code) { return code >= 0xD800 && code <= 0xDBFF; }
bool JsonIsLowSurrogate(unsigned code) { return code >= 0xDC00 && code <= 0xDFFF; }

[[noreturn]] void JsonInvalidString() { throw EConvertError("Invalid JSON string"); }

[[noreturn]] void JsonNotANumber(std::string_view text)
{
    throw EConvertError("\"" + std::string(text) + "\" non è un numero valido");
}

// Whether text (already trimmed) is a decimal number: optional sign, digits
// with an optional fraction (at least one digit in all), optional exponent.
// decimalExponent is the power of ten of the first significant digit plus the
// written exponent (saturated), for telling an underflow from an overflow.
bool JsonNumberShape(std::string_view s, bool &allZero, long long &decimalExponent)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissaDigits = 0;
    long long firstSignificant = 0;  // power of ten of the first non-zero digit
    bool seenSignificant = false;
    long long intDigits = 0;
    while (i < s.size() && JsonIsDigit(s[i])) {
        if (!seenSignificant && s[i] != '0') seenSignificant = true;
        // Leading zeros are not counted, so "00123" has three digits here and its first
        // significant digit stands for 10^2.
        if (seenSignificant) ++intDigits;
        ++i;
        ++mantissaDigits;
    }
    if (seenSignificant) firstSignificant = intDigits - 1;
    if (i < s.size() && s[i] == '.') {
        ++i;
        long long place = -1;
        while (i < s.size() && JsonIsDigit(s[i])) {
            if (!seenSignificant && s[i] != '0') {
                seenSignificant = true;
                // For "0.00123" place has gone from -1 to -3 when the 1 is met, so the first
                // significant digit stands for 10^-3.
                firstSignificant = place;
            }
            --place;
            ++i;
            ++mantissaDigits;
        }
    }
    // "5." and ".5" both pass, while "." or a sign alone does not. This is wider than the
    // tokenizer, which wants digits on both sides of the point; the difference shows for texts
    // held in a TJSONString.
    if (mantissaDigits == 0) return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        std::size_t expDigits = 0;
        while (i < s.size() && JsonIsDigit(s[i])) {
            // Digits beyond the limit are read but no longer added, so the exponent stays below
            // 10^10 and cannot overflow however many digits are written.
            if (exponent < 1000000000LL) exponent = exponent * 10 + (s[i] - '0');
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) return false;
        if (negative) exponent = -exponent;
    }
    if (i != s.size()) return false;
    allZero = !seenSignificant;
    // "123.4e-2" gives 2 + (-2) = 0. Only the sign of the sum matters to JsonTryStrToFloat:
    // negative means the number is below 1 in size.
    decimalExponent = firstSignificant + exponent;
    return true;
}

// Blanks around the number are ignored. On failure value is left as it was, so callers set it to 0
// beforehand; outOfRange tells a number that is too large from a text that is no number.
bool JsonTryStrToFloat(std::string_view text, long double &value, bool &outOfRange)
{
    outOfRange = false;
    while (!text.empty() && JsonIsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && JsonIsBlank(text.back())) text.remove_suffix(1);
    bool allZero = false;
    long long decimalExponent = 0;
    // The shape is tested first because from_chars would also take words such as "inf" and "nan",
    // and because its range error does not say whether the number was too large or too small.
    if (!JsonNumberShape(text, allZero, decimalExponent)) return false;
    const bool negative = !text.empty() && text.front() == '-';
    // from_chars does not accept a leading plus sign. The shape test has already refused a second
    // sign, so "+-5" cannot slip through as -5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long double result = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no number at all.
        if (allZero || decimalExponent < 0) {
            // "-1e-99999" ends here as a negative zero, which JSONFloatToStr writes as "0";
            // "1e99999" has a positive decimalExponent and goes on to fail.
            value = negative ? -0.0L : 0.0L;
            return true;
        }
        outOfRange = true;
        return false;
    }
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    value = result;
    return true;
}

// Expects the tokenizer on the first token of the value. A token that cannot start a value gives
// nullptr without moving the tokenizer, and the container loops below rely on that to look at the
// token that stopped them.
std::unique_ptr<TJSONValue> JsonParseValue(TJSONTokenizer &t, int depth)
{
    switch (t.Token()) {
    case TJSONTokenKind::BeginObject: {
        // The root has depth 0, so 512 containers may lie inside one another and the next one
        // fails. The limit bounds the recursion, and with it the use of the stack.
        if (depth >= JSONMaxDepth) return nullptr;
        auto object = std::make_unique<TJSONObject>();
        bool lastRead = false;
        do {
            lastRead = false;
            t.Next();
            if (t.Token() != TJSONTokenKind::String) break;
            std::string name = UnquoteJSONString(t.TokenView());
            t.Next();
            if (t.Token() != TJSONTokenKind::Colon) break;
            t.Next();
            auto value = JsonParseValue(t, depth + 1);
            if (!value) break;
            // A name that occurs twice keeps its last value, because SetItem replaces an existing
            // member.
            object->SetItem(std::move(name), std::move(value));
            lastRead = true;
        } while (t.Token() == TJSONTokenKind::Comma);
        // In {"a": 1, } the comma starts another round, which stops at the brace with lastRead
        // false; the brace is then accepted as the end. An empty {} takes the same path on its
        // first round.
        if (!lastRead && t.Token() != TJSONTokenKind::EndObject) return nullptr;
        t.Next();
        return object;
    }
    case TJSONTokenKind::BeginArray: {
        if (depth >= JSONMaxDepth) return nullptr;
        auto array = std::make_unique<TJSONArray>();
        bool lastRead = false;
        do {
            lastRead = false;
            t.Next();
            // On a closing bracket this call returns nullptr and leaves the bracket as the current
            // token, which is how [] and [1, ] reach the test after the loop.
            auto value = JsonParseValue(t, depth + 1);
            if (!value) break;
            array->Add(std::move(value));
            lastRead = true;
        } while (t.Token() == TJSONTokenKind::Comma);
        if (!lastRead && t.Token() != TJSONTokenKind::EndArray) return nullptr;
        t.Next();
        return array;
    }
    case TJSONTokenKind::String: {
        auto value = std::make_unique<TJSONString>(UnquoteJSONString(t.TokenView()));
        t.Next();
        return value;
    }
    case TJSONTokenKind::Number: {
        // The conversion comes before Next: if it raises, the tokenizer still stands on the bad
        // number and ParseJSON reports its position. Strings and member names follow the same
        // order.
        auto value = std::make_unique<TJSONNumber>(JSONStrToFloat(t.TokenView()));
        t.Next();
        return value;
    }
    case TJSONTokenKind::True:
    case TJSONTokenKind::False: {
        auto value = std::make_unique<TJSONBoolean>(t.Token() == TJSONTokenKind::True);
        t.Next();
        return value;
    }
    case TJSONTokenKind::Null:
        t.Next();
        return std::make_unique<TJSONNull>();
    default:
        return nullptr;
    }
}

[[noreturn]] void JsonBadIndex()
{
    throw EVariantBadIndexError("Indice non valido: un elenco JSON si legge solo per posizione");
}

std::unique_ptr<TJSONValue> JsonOrNull(std::unique_ptr<TJSONValue> value)
{
    return value ? std::move(value) : std::make_unique<TJSONNull>();
}

} // namespace

// ---------------------------------------------------------------- tokenizer

TJSONTokenizer::TJSONTokenizer(std::string text) : text_(std::move(text)) { Reset(); }

void TJSONTokenizer::Reset()
{
    start_ = 0;
    length_ = 0;
    ReadSkippingBlanks();
}

bool TJSONTokenizer::Next()
{
    // At the end length_ is 0, so further calls stay on the same spot and keep returning false.
    start_ += length_;
    ReadSkippingBlanks();
    return kind_ != TJSONTokenKind::End;
}

void TJSONTokenizer::ReadSkippingBlanks()
{
    ReadToken();
    while (kind_ == TJSONTokenKind::Blank) {
        start_ += length_;
        ReadToken();
    }
}

std::string TJSONTokenizer::TokenText() const { return std::string(TokenView()); }

// The view points into text_ and is valid only while the tokenizer lives; Next does not change the
// text, so an earlier view still shows its own token.
std::string_view TJSONTokenizer::TokenView() const
{
    return std::string_view(text_).substr(std::min(start_, text_.size()), length_);
}

int64_t TJSONTokenizer::Position() const
{
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    int64_t characters = 0;
    // In ["é",? the question mark is at byte offset 6, but é takes two bytes, so five characters
    // come before it and the result is 6.
    const std::size_t end = std::min(start_, text_.size());
    for (std::size_t i = 0; i < end; ++i)
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++characters;
    return characters + 1;
}

void TJSONTokenizer::ReadToken()
{
    const std::size_t n = text_.size();
    const std::size_t i = start_;
    auto token = [this, i](TJSONTokenKind kind, std::size_t end) {
        kind_ = kind;
        length_ = end - i;
    };
    // Used for the real end and also for text that forms no token. start_ stays where it was, so
    // Position gives the place where the unreadable token begins.
    auto end = [this] {
        kind_ = TJSONTokenKind::End;
        length_ = 0;
    };
    if (i >= n) return end();
    const char c = text_[i];
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r': {
        std::size_t j = i;
        while (j < n && JsonIsBlank(text_[j])) ++j;
        return token(TJSONTokenKind::Blank, j);
    }
    case '"': {
        std::size_t j = i + 1;
        for (;;) {
            if (j >= n || text_[j] == '\0') return end();
            // The byte after a backslash is skipped unseen, so an escaped quote does not close the
            // string. Whether the escape is a valid one is decided later, in UnquoteJSONString.
            if (text_[j] == '\\') {
                ++j;
                if (j >= n || text_[j] == '\0') return end();
                ++j;
                continue;
            }
            if (text_[j] == '"') return token(TJSONTokenKind::String, j + 1);
            ++j;
        }
    }
    case ',': return token(TJSONTokenKind::Comma, i + 1);
    case ':': return token(TJSONTokenKind::Colon, i + 1);
    case '[': return token(TJSONTokenKind::BeginArray, i + 1);
    case ']': return token(TJSONTokenKind::EndArray, i + 1);
    case '{': return token(TJSONTokenKind::BeginObject, i + 1);
    case '}': return token(TJSONTokenKind::EndObject, i + 1);
    case 'f':
    case 'n':
    case 't': {
        std::size_t j = i;
        while (j < n && text_[j] >= 'a' && text_[j] <= 'z') ++j;
        // The run takes in all the lower-case letters that follow, and a keyword matches when the
        // run is its beginning: "t" and "tru" are True, while "nulls" is longer than its keyword
        // and matches none.
        const std::string_view run(text_.data() + i, j - i);
        static constexpr std::pair<std::string_view, TJSONTokenKind> keywords[] = {
            {"null", TJSONTokenKind::Null}, {"true", TJSONTokenKind::True}, {"false", TJSONTokenKind::False}};
        for (const auto &[word, kind] : keywords)
            if (word.substr(0, run.size()) == run) return token(kind, j);
        return end();
    }
    default: break;
    }
    if (c == '-' || c == '+' || JsonIsDigit(c)) {
        // A minus needs a digit right after it. A plus is not tested here: alone it becomes a
        // Number token, and JSONStrToFloat then raises on it.
        if (c == '-' && !(i + 1 < n && JsonIsDigit(text_[i + 1]))) return end();
        std::size_t j = i + 1;
        while (j < n && JsonIsDigit(text_[j])) ++j;
        if (j < n && text_[j] == '.') {
            if (!(j + 1 < n && JsonIsDigit(text_[j + 1]))) return end();
            j += 2;
            while (j < n && JsonIsDigit(text_[j])) ++j;
        }
        if (j < n && (text_[j] == 'e' || text_[j] == 'E')) {
            std::size_t k = j + 1;
            if (k < n && (text_[k] == '+' || text_[k] == '-')) ++k;
            // An exponent mark without digits, as in "1e" or "1e+", makes the whole number
            // unreadable rather than ending it before the mark.
            if (!(k < n && JsonIsDigit(text_[k]))) return end();
            while (k < n && JsonIsDigit(text_[k])) ++k;
            j = k;
        }
        return token(TJSONTokenKind::Number, j);
    }
    end();
}

// ------------------------------------------------------------------- values

TJSONValue &SharedJSONNull()
{
    // Built on the first call and kept until the program ends, so references to it stay valid. No
    // caller owns it.
    static TJSONNull shared;
    return shared;
}

// Makes chained reads possible: a number asked for a member gives the shared null, and that null
// asked for a further member gives itself again.
TJSONValue &TJSONValue::GetItem(const TJSONIndex &) { return SharedJSONNull(); }

void TJSONValue::SetItem(const TJSONIndex &, std::unique_ptr<TJSONValue>) {}

std::string TJSONValue::GetName(int64_t) const { return {}; }

int64_t TJSONValue::AsInteger() const
{
    const long double rounded = std::nearbyint(AsNumber());  // ties to even in the default mode
    // 2^63 is exact in long double; the valid range is [-2^63, 2^63).
    constexpr long double limit = 9223372036854775808.0L;
    // Written as a negated range so that NaN, for which every comparison is false, raises too. The
    // upper bound is excluded because 2^63 itself does not fit in int64_t.
    if (!(rounded >= -limit && rounded < limit))
        throw EConvertError("Il numero " + JSONFloatToStr(AsNumber()) + " non è rappresentabile come intero");
    return static_cast<int64_t>(rounded);
}

void TJSONValue::CheckIndex(int64_t i) const
{
    // Count is virtual and is 0 for values that are no container, so for them every index raises.
    if (i < 0 || i >= Count()) throw EListError::IndexOutOfBounds(i);
}

std::string TJSONNumber::AsJSON() const { return JSONFloatToStr(value_); }

std::string TJSONString::AsJSON() const { return QuoteJSONString(text_); }

// Any non-zero number is true, so "0" is false and "2" is true. A word such as "true", or an empty
// text, raises, unlike AsNumber.
bool TJSONString::AsBoolean() const { return JSONStrToFloat(text_) != 0; }

long double TJSONString::AsNumber() const
{
    long double value = 0;
    bool outOfRange = false;
    return JsonTryStrToFloat(text_, value, outOfRange) ? value : 0;
}

std::string TJSONArray::AsJSON() const
{
    std::string out = "[";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ", ";
        out += items_[i]->AsJSON();
    }
    out += ']';
    return out;
}

void TJSONArray::SetCount(int64_t n)
{
    const std::size_t size = n < 0 ? 0 : std::size_t(n);
    // resize serves only to shrink, since growing with it would add empty pointers that GetItem
    // and AsJSON would dereference. Elements cut off are destroyed, and references to them with
    // them.
    if (size < items_.size()) {
        items_.resize(size);
        return;
    }
    items_.reserve(size);
    while (items_.size() < size) items_.push_back(std::make_unique<TJSONNull>());
}

std::size_t TJSONArray::ElementIndex(const TJSONIndex &index) const
{
    const int64_t *position = std::get_if<int64_t>(&index);
    if (!position) JsonBadIndex();
    CheckIndex(*position);
    return std::size_t(*position);
}

TJSONValue &TJSONArray::GetItem(const TJSONIndex &index) { return *items_[ElementIndex(index)]; }

void TJSONArray::SetItem(const TJSONIndex &index, std::unique_ptr<TJSONValue> value)
{
    // The position must already exist: an index equal to Count raises and does not append, which
    // is the task of Add. The former element is destroyed.
    items_[ElementIndex(index)] = JsonOrNull(std::move(value));
}

void TJSONArray::Add(std::unique_ptr<TJSONValue> value) { items_.push_back(JsonOrNull(std::move(value))); }

// Returns the place that keeps the members sorted, which may hold another name; callers must
// compare the name before using the member. With names arriving in ascending order each insertion
// goes at the end without a search.
std::vector<TJSONObject::Member>::iterator TJSONObject::Find(std::string_view name)
{
    // Members usually arrive in order: check the end before searching.
    if (members_.empty() || members_.back().first < name) return members_.end();
    return std::lower_bound(members_.begin(), members_.end(), name,
                            [](const Member &m, std::string_view n) { return m.first < n; });
}

std::vector<TJSONObject::Member>::const_iterator TJSONObject::Find(std::string_view name) const
{
    return std::lower_bound(members_.begin(), members_.end(), name,
                            [](const Member &m, std::string_view n) { return m.first < n; });
}

std::string TJSONObject::AsJSON() const
{
    std::string out = "{";
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ", ";
        out += QuoteJSONString(members_[i].first);
        out += ": ";
        out += members_[i].second->AsJSON();
    }
    out += '}';
    return out;
}

TJSONValue &TJSONObject::GetItem(const TJSONIndex &index)
{
    if (const int64_t *position = std::get_if<int64_t>(&index)) {
        CheckIndex(*position);
        return *members_[std::size_t(*position)].second;
    }
    const std::string &name = std::get<std::string>(index);
    auto it = Find(name);
    // Asking for a missing name changes the object: {} asked for "a" becomes {"a": null} with
    // Count 1, and the positions of later names move up by one. HasKey tests for a name without
    // adding it. References to other members' values stay valid, since only the pointers move.
    if (it == members_.end() || it->first != name) it = members_.emplace(it, name, std::make_unique<TJSONNull>());
    return *it->second;
}

void TJSONObject::SetItem(const TJSONIndex &index, std::unique_ptr<TJSONValue> value)
{
    value = JsonOrNull(std::move(value));
    if (const int64_t *position = std::get_if<int64_t>(&index)) {
        CheckIndex(*position);
        // Only the value changes; the name stays, so the order by name is kept.
        members_[std::size_t(*position)].second = std::move(value);
        return;
    }
    const std::string &name = std::get<std::string>(index);
    auto it = Find(name);
    if (it != members_.end() && it->first == name)
        it->second = std::move(value);
    else
        members_.emplace(it, name, std::move(value));
}

std::string TJSONObject::GetName(int64_t i) const
{
    CheckIndex(i);
    return members_[std::size_t(i)].first;
}

bool TJSONObject::HasKey(std::string_view name) const
{
    const auto it = Find(name);
    return it != members_.end() && it->first == name;
}

// -------------------------------------------------------------- whole texts

std::unique_ptr<TJSONValue> ParseJSON(std::string text, int64_t &errorPosition)
{
    TJSONTokenizer tokenizer(std::move(text));
    try {
        auto root = JsonParseValue(tokenizer, 0);
        if (root && tokenizer.Token() == TJSONTokenKind::End) {
            errorPosition = 0;
            return root;
        }
    } catch (const Exception &) {
        // A number or an escape that cannot be converted: the text is bad.
    }
    // The tokenizer is declared outside the try block so that its position can still be read after
    // an exception.
    errorPosition = tokenizer.Position();
    return nullptr;
}

std::unique_ptr<TJSONValue> ParseJSON(std::string text)
{
    int64_t position = 0;
    return ParseJSON(std::move(text), position);
}

std::string QuoteJSONString(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The longest escape is four bytes for one, as in \x1F, plus the two quotes, so the text never
    // outgrows this reserve. The surplus is given back at the end.
    out.reserve(text.size() * 4 + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\v': out += "\\v"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"':
        case '/':
        case '\\':
            out += '\\';
            out += c;
            break;
        default:
            // The cast matters where char is signed: the bytes of a UTF-8 character would be
            // negative there and taken for control codes. Byte 1 is written as \x01, while é
            // passes through unchanged.
            if (static_cast<unsigned char>(c) < 32) {
                out += "\\x";
                out += hex[static_cast<unsigned char>(c) >> 4];
                out += hex[static_cast<unsigned char>(c) & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    out.shrink_to_fit();
    return out;
}

std::string UnquoteJSONString(std::string_view token)
{
    if (token.size() < 2 || token.front() != '"' || token.back() != '"') return std::string(token);
    const std::size_t end = token.size() - 1;
    std::string out;
    out.reserve(end);
    std::size_t i = 1;
    while (i < end) {
        const char c = token[i];
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        // A backslash right before the closing quote has nothing to escape. The tokenizer yields
        // no such token, but a direct call can pass one.
        if (i + 1 >= end) JsonInvalidString();
        const char kind = token[i + 1];
        i += 2;
        switch (kind) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case 'u': {
            unsigned code = 0;
            if (JsonReadHex(token, i, end, 4, code) == 0) JsonInvalidString();
            // Decoded text is always valid UTF-8: a surrogate pair is one
            // character, a lone surrogate the replacement character.
            if (JsonIsHighSurrogate(code)) {
                unsigned low = 0;
                std::size_t j = i + 2;
                if (i + 1 < end && token[i] == '\\' && token[i + 1] == 'u' && JsonReadHex(token, j, end, 4, low) > 0 &&
                    JsonIsLowSurrogate(low)) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i = j;
                } else {
                    code = 0xFFFD;
                }
            } else if (JsonIsLowSurrogate(code)) {
                code = 0xFFFD;
            }
            JsonAppendUtf8(out, code);
            break;
        }
        case 'x': {
            unsigned code = 0;
            // The one or two digits are a character code, not a raw byte: \xE9 gives é, stored as
            // the two bytes C3 A9.
            if (JsonReadHex(token, i, end, 2, code) == 0) JsonInvalidString();
            JsonAppendUtf8(out, code);
            break;
        }
        // Quote, backslash and slash stand for themselves, and so does any other character without
        // a meaning of its own: \q gives q.
        default: out += kind;
        }
    }
    return out;
}

std::string JSONFloatToStr(long double value)
{
    // NaN and the infinities must leave here, because to_chars writes them without the 'e' and the
    // digits that the steps below look for.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    // 15 significant digits: one before the point, 14 after.
    char buffer[64];
    // The rounding is done here, so the exponent already fits the rounded digits:
    // 9.9999999999999999 is written as 1.00000000000000e+01. Digits beyond the fifteenth are lost
    // when the text is read back.
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (ec != std::errc()) return "0";
    const std::string_view written(buffer, std::size_t(ptr - buffer));
    const std::size_t e = written.find('e');
    std::string mantissa(written.substr(0, e));
    int exponent = 0;
    // from_chars takes a minus but not a plus, so a plus is stepped over.
    std::from_chars(written.data() + e + 1 + (written[e + 1] == '+' ? 1 : 0), written.data() + written.size(), exponent);
    const bool negative = mantissa.front() == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (const char c : mantissa)
        if (JsonIsDigit(c)) digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // Plain notation runs from 0.00001 up to 15 digits before the point; 0.000001 becomes 1E-6 and
    // 10^15 becomes 1E15.
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            // 0.00012 has the digits 12 and exponent -4, so three zeros go between the point and
            // the digits.
            out.append(std::size_t(-exponent - 1), '0');
            out += digits;
        } else if (std::size_t(exponent) + 1 >= digits.size()) {
            out += digits;
            // Puts back the zeros removed from the end of the digits: 1200 has the digits 12 and
            // exponent 3, so two zeros are added.
            out.append(std::size_t(exponent) + 1 - digits.size(), '0');
        } else {
            // 123.45 has the digits 12345 and exponent 2, so the point goes after the third digit.
            out += digits.substr(0, std::size_t(exponent) + 1);
            out += '.';
            out += digits.substr(std::size_t(exponent) + 1);
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

long double JSONStrToFloat(std::string_view text)
{
    long double value = 0;
    bool outOfRange = false;
    // A number too large to hold raises the same error as a text that is no number, while one too
    // small has already become 0.
    if (!JsonTryStrToFloat(text, value, outOfRange)) JsonNotANumber(text);
    return value;
}

} // namespace kelvo::exchange
