#pragma once
// The typed item that maps store as key and value: a payload and a kind byte.
// Items are plain values; CopyItem makes a deep copy and ReleaseItem frees
// what the payload references, so the owner of an item decides its lifetime.
// TVariableStream writes and reads items (and variants, lists and objects) in
// a tagged binary encoding over any stream.
//
// Payloads that hold references are pointer-sized; 64-bit numbers, doubles and
// currency values are kept in the payload itself.

#include "lib/containers/Persistent.h"
#include "lib/containers/Streams.h"
#include "lib/util/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::containers {

enum TItemKind : uint8_t {
    ikInteger = 0,      // signed 32-bit value
    ikBoolean = 1,      // 0 or 1
    ikChar = 2,         // 8-bit character
    ikExtended = 3,     // floating-point value (10 bytes in the stream)
    ikShortString = 4,  // 256-byte buffer: length byte and up to 255 bytes
    ikMemory = 5,       // block of bytes that knows its size
    ikPChar = 6,        // zero-terminated 8-bit text
    ikObject = 7,       // TObject reference
    ikClass = 8,        // class reference
    ikWideChar = 9,     // 16-bit character
    ikPWideChar = 10,   // zero-terminated UTF-16 text
    ikString = 11,      // reference-counted string
    ikCurrency = 12,    // value x 10000 as a 64-bit integer
    ikVariant = 13,     // variant
    ikInterface = 14,   // reference-counted interface
    ikWideString = 15,  // UTF-16 string
    ikInt64 = 16,       // signed 64-bit value
    ikEmpty = 255,      // what a released item becomes
};

// One dimension of a variant array.
struct TVarBound {
    int32_t Low;
    int32_t High;
    int32_t Count() const { return High - Low + 1; }
    bool operator==(const TVarBound &) const = default;
};

// A variant as the item stream knows it: a scalar, or an array of one or two
// dimensions with its bounds whose elements are variants again.
class TVarValue {
public:
    TVarValue() = default;
    // A scalar; a Variant array becomes a one-dimensional array 0..n-1 and a
    // blob an array of its bytes.
    TVarValue(const kelvo::Variant &value);
    // An array whose elements are Unassigned; one or two dimensions.
    static TVarValue Array(const std::vector<TVarBound> &bounds);
    // An array with its elements row by row (as many as the bounds hold).
    static TVarValue Array(const std::vector<TVarBound> &bounds, std::vector<TVarValue> elements);

    bool IsArray() const { return !bounds_.empty(); }
    const kelvo::Variant &Value() const { return value_; }
    const std::vector<TVarBound> &Bounds() const { return bounds_; }
    // Elements row by row.
    const std::vector<TVarValue> &Elements() const { return elements_; }
    std::vector<TVarValue> &Elements() { return elements_; }
    // Element by its indices within the bounds (EConvertError outside them).
    TVarValue &At(int32_t i);
    TVarValue &At(int32_t i, int32_t j);
    const TVarValue &At(int32_t i) const { return const_cast<TVarValue *>(this)->At(i); }
    const TVarValue &At(int32_t i, int32_t j) const { return const_cast<TVarValue *>(this)->At(i, j); }

private:
    size_t Index(const std::vector<int32_t> &indices) const;
    kelvo::Variant value_;
    std::vector<TVarBound> bounds_;
    std::vector<TVarValue> elements_;
};

// Comparison of variants: by value as Variant compares them; Null and arrays
// sort after the other values; arrays by bounds, then element by element.
int CompareVarValues(const TVarValue &a, const TVarValue &b);

struct TItem {
    static constexpr uint64_t EmptyData = ~uint64_t(0);

    uint64_t Data = EmptyData;
    uint8_t Kind = ikEmpty;

    // Makers. Kinds that reference storage allocate it: the item must be
    // released (ReleaseItem) or handed to an owner.
    static TItem FromInteger(int32_t value);
    static TItem FromBoolean(bool value);
    static TItem FromChar(char value);
    static TItem FromExtended(double value);
    static TItem FromShortString(std::string_view text);  // cut at 255 bytes
    static TItem FromMemory(const void *data, size_t size);
    static TItem FromPChar(std::string_view text);
    static TItem FromObject(TObject *object);
    static TItem FromClass(const TClassInfo *info);
    static TItem FromWideChar(char16_t value);
    static TItem FromPWideChar(std::u16string_view text);
    static TItem FromString(std::string_view text);       // UTF-8
    static TItem FromCurrency(int64_t scaled);            // value x 10000
    static TItem FromVariant(const TVarValue &value);
    static TItem FromInterface(std::shared_ptr<void> object);
    static TItem FromWideString(std::u16string_view text);
    static TItem FromInt64(int64_t value);

    bool IsEmpty() const { return Kind == ikEmpty; }
    // True for the five text kinds (short string, text pointer, wide text
    // pointer, string, wide string).
    bool IsText() const;

    // Readers; EConvertError when the item is of another kind.
    int32_t AsInteger() const;
    bool AsBoolean() const;
    char AsChar() const;
    double AsExtended() const;
    int64_t AsCurrency() const;  // value x 10000
    int64_t AsInt64() const;
    char16_t AsWideChar() const;
    TObject *AsObject() const;
    const TClassInfo *AsClass() const;
    std::shared_ptr<void> AsInterface() const;
    const TVarValue &AsVariant() const;
    // The text of a text kind, as UTF-8 (8-bit kinds give their bytes).
    std::string AsText() const;
    // The bytes of a memory block.
    const uint8_t *MemoryData() const;
    size_t MemorySize() const;

    // Raw views of the text kinds, as stored.
    std::string_view ShortStringBytes() const;     // without the length byte
    const uint8_t *ShortStringBuffer() const;      // the length byte first
    const char *PChar() const;
    const char16_t *PWideChar() const;
    const std::string &StringText() const;         // UTF-8
    const std::u16string &WideStringText() const;

private:
    void CheckKind(TItemKind kind) const;
};

// dest gets source's kind and a deep copy (dest's previous content is not
// released). Objects are cloned through the item stream.
void CopyItem(const TItem &source, TItem &dest);
// Frees what the item references (destroys an object item's object), then the
// item becomes the empty item.
void ReleaseItem(TItem &item);
// The text form: decimal numbers, "true"/"false", the text of text kinds, the
// class name of objects and classes, hex bytes of a memory block, "VOID" for
// interfaces and unknown kinds.
std::string ItemToText(const TItem &item);

// Failure of the item stream; the text carries "TVariableStream: " where the
// stream's own rules say so.
class EVariableStreamError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Tags of the item stream.
enum TStreamTag : uint8_t {
    tgListEnd = 0, tgListBegin = 1, tgEmpty = 2, tgFalse = 3, tgTrue = 4, tgInteger = 5, tgInt64 = 6,
    tgSingle = 7, tgDouble = 8, tgExtended = 9, tgShortString = 10, tgString = 11, tgWideString = 12,
    tgChar = 13, tgWideChar = 14, tgPChar = 15, tgPWideChar = 16, tgCurrency = 17, tgDate = 18,
    tgClass = 19, tgVariant = 22, tgVariantArray = 23, tgMemory = 24, tgPlainObject = 25,
    tgPersistent = 26, tgComponent = 27,
};

class TVariableStream : public TStream {
public:
    // The inner stream stays with its owner.
    explicit TVariableStream(TStream &inner) : inner_(inner) {}

    int64_t Read(void *buffer, int64_t count) override { return inner_.Read(buffer, count); }
    int64_t Write(const void *buffer, int64_t count) override { return inner_.Write(buffer, count); }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override { return inner_.Seek(offset, origin); }

    void WriteItem(const TItem &item);
    // A new item owned by the caller; on failure item is the empty item.
    void ReadItem(TItem &item);
    void WriteVariant(const TVarValue &value);
    TVarValue ReadVariant();
    void WriteString(const std::string &text);  // tag 11, UTF-16
    std::string ReadString();
    void WriteInteger(int32_t value);
    int32_t ReadInteger();
    void WriteListBegin();
    void ReadListBegin();  // "ListBegin expected in stream"
    void WriteListEnd();
    void ReadListEnd();    // "ListEnd expected in stream"
    // True when the next tag is list end; the position does not change.
    bool EndOfList();
    uint8_t PeekTag();
    uint8_t ReadTag();
    // "Bad type in stream" when the tag read differs.
    void CheckTag(uint8_t expected);

    // Raises EVariableStreamError "TVariableStream: " + message.
    [[noreturn]] static void Error(const std::string &message);

private:
    void WriteTag(uint8_t tag) { WriteBuffer(&tag, 1); }
    void WriteUtf16(uint8_t tag, const std::u16string &text);
    std::u16string ReadUtf16Body();
    std::string ReadBytes();  // 32-bit length, then the bytes
    void WriteObject(TObject *object);
    TObject *ReadPlainObject();
    TObject *ReadPersistentObject();
    void WriteVariantBody(const TVarValue &value);
    TVarValue ReadVariantBody(int depth);

    TStream &inner_;
};

} // namespace kelvo::containers
