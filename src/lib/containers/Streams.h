#pragma once
// Byte streams in the shape the containers expect: a stream reads, writes and
// seeks; ReadBuffer and WriteBuffer fail when fewer bytes move than asked.
// Memory and file streams are the two concrete kinds the library needs.

#include "lib/util/Exceptions.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::containers {

// Failure of a stream read or write (the texts are the platform's).
class EStreamError : public kelvo::Exception {
public:
    using Exception::Exception;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Stored numbers are little-endian, which is the machine's order.
static_assert(std::endian::native == std::endian::little, "the stream formats assume a little-endian machine");

// Text travels as UTF-16 in the stream formats and as UTF-8 in the program;
// unpaired surrogates and invalid bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// The 10-byte extended float of the stream formats (x87 layout: 64-bit
// mantissa with its integer bit, then sign and 15-bit exponent). Doubles go
// there and back exactly; every other bit pattern, the ones the x87 calls
// invalid included, reads as the nearest double (ties to even) of the value
// its bits denote.
void DoubleToExtended(double value, uint8_t out[10]);
double ExtendedToDouble(const uint8_t in[10]);

enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    // Moves up to count bytes; answers how many moved.
    virtual int64_t Read(void *buffer, int64_t count) = 0;
    virtual int64_t Write(const void *buffer, int64_t count) = 0;
    // Answers the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    virtual int64_t Size();

    // "Stream read error" / "Stream write error" when short.
    void ReadBuffer(void *buffer, int64_t count);
    void WriteBuffer(const void *buffer, int64_t count);
    // Reads count bytes into out. The string grows as the bytes arrive, so a
    // wrong length read from a damaged stream fails with "Stream read error"
    // before much memory is taken.
    void ReadChunked(int64_t count, std::string &out);
    // Copies count bytes from source (all of it from its start when count is 0).
    int64_t CopyFrom(TStream &source, int64_t count);
};

class TMemoryStream : public TStream {
public:
    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return int64_t(data_.size()); }
    void SetSize(int64_t size);
    void Clear();
    const std::vector<uint8_t> &Data() const { return data_; }
    std::vector<uint8_t> &Data() { return data_; }

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

enum class TFileMode {
    Create,    // creates the file, replacing an existing one; read and write
    OpenRead,  // opens an existing file for reading
    OpenReadWrite,
};

class TFileStream : public TStream {
public:
    // Raises EInOutError with the system's reason when the file cannot be opened.
    TFileStream(const std::string &fileName, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream &) = delete;
    TFileStream &operator=(const TFileStream &) = delete;

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    const std::string &FileName() const { return fileName_; }

private:
    std::string fileName_;
    int fd_ = -1;
};

} // namespace kelvo::containers
