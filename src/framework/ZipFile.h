#pragma once
// A minimal zip writer and reader for the document container.
//
// The writer produces exactly one layout: for each entry a local header, the
// name and the raw deflate data (no data descriptor), then the central
// directory and the end record; no Zip64, one disk, no encryption. Names go
// in the Windows-1252 code page, as the Windows generation of the program
// wrote them; a name that code page cannot hold is written in UTF-8 with
// general-purpose bit 11 set. Either way a name beyond ASCII also carries
// Info-ZIP's Unicode path field (0x7075: its UTF-8 form) in both headers, so
// that other tools do not read it as code page 437.
//
// The reader finds the end record and reads through the central directory,
// so zips written by other tools (data descriptors, stored entries, UTF-8
// names) read too. Zip64, encrypted and multi-volume archives are refused
// with a clear message. Entry names are given with '\' as folder separator,
// as the rest of the program expects them.

#include "framework/ByteStreams.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::framework {

// Failure of the compression layer: not a zip, damaged data, CRC mismatch,
// limits of the format.
class EZipError : public kelvo::Exception {
public:
    using Exception::Exception;
};

inline constexpr uint32_t ZipLocalSignature = 0x04034B50;
inline constexpr uint32_t ZipCentralSignature = 0x02014B50;
inline constexpr uint32_t ZipEndSignature = 0x06054B50;
inline constexpr uint16_t ZipFlagUtf8 = 0x0800;
inline constexpr int ZipMaxEntries = 65535;
inline constexpr int64_t ZipMaxSize = 0xFFFFFFFFll;

// One central-directory record, fields in the order of the format.
struct TFileHeader {
    uint32_t Signature = ZipCentralSignature;
    uint16_t VersionMadeBy = 20;
    uint16_t VersionNeeded = 20;
    uint16_t Flags = 0;
    uint16_t Method = 8;
    uint16_t Time = 0;
    uint16_t Date = 0;
    uint32_t CRC32 = 0;
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
    uint16_t NameLength = 0;
    uint16_t ExtraLength = 0;
    uint16_t CommentLength = 0;
    uint16_t DiskNumberStart = 0;
    uint16_t InternalAttributes = 0;
    uint32_t ExternalAttributes = 0;
    uint32_t LocalHeaderOffset = 0;
    std::string Name;     // the bytes as stored
    std::string Extra;
    std::string Comment;

    std::string DisplayName;  // UTF-8, folders separated by '\'
};

class TZipFile {
public:
    virtual ~TZipFile() = default;
    TZipFile(const TZipFile &) = delete;
    TZipFile &operator=(const TZipFile &) = delete;

    int GetCount() const { return int(entries_.size()); }
    // Name of an entry, UTF-8, with '\' separators.
    std::string GetName(int index) const;
    const TFileHeader &GetHeader(int index) const;
    // Index of the first entry whose name equals name without regard to case
    // ('/' and '\' alike); -1 when none.
    int IndexOf(const std::string &name) const;

protected:
    explicit TZipFile(TByteStream *stream) : stream_(stream) {}
    TByteStream &Stream() { return *stream_; }
    void CheckIndex(int index) const;

    std::vector<TFileHeader> entries_;

private:
    TByteStream *stream_;  // the subclass keeps an owned stream alive
};

class TZipCompressor : public TZipFile {
public:
    // Creates (or truncates) the file and writes to it.
    explicit TZipCompressor(const std::string &fileName);
    // Writes to a seekable stream that the caller keeps.
    explicit TZipCompressor(TByteStream &stream);
    explicit TZipCompressor(std::unique_ptr<TByteStream> stream);
    // An archive that was not closed has no directory and reads as damaged:
    // a pack that failed half-way never looks complete.
    ~TZipCompressor() override;

    // Adds a file from disk; an empty entry name means the file name without
    // its folder. Every '\' becomes '/' and one leading '/' is removed; the
    // date is the file's last-write time.
    void AddFile(const std::string &fileName, const std::string &entryName = "");
    // Adds the stream's bytes from its position to its end as one entry
    // (name in UTF-8, separators treated as in AddFile), dated dateTime.
    void AddStream(TByteStream &source, const std::string &entryName, TDateTime dateTime);

    // The deflate level of the entries added from now on: 1 (fastest) to 9
    // (smallest); 6 until changed. Any level reads back the same bytes.
    // EZipError outside 1..9.
    void SetLevel(int level);
    int Level() const { return level_; }

    // Writes the central directory and the end record, then closes an owned
    // file. Called once; later calls do nothing.
    void Close();
    bool Closed() const { return closed_; }

private:
    void WriteCentralDirectory();
    void AddEntry(TByteStream &source, const std::string &entryName, uint16_t dosTime, uint16_t dosDate);

    std::unique_ptr<TByteStream> owned_;
    bool closed_ = false;
    int level_ = 6;
};

class TZipDecompressor : public TZipFile {
public:
    // Opens the file read-only; the directory is read at once.
    explicit TZipDecompressor(const std::string &fileName);
    explicit TZipDecompressor(TByteStream &stream);
    explicit TZipDecompressor(std::unique_ptr<TByteStream> stream);
    ~TZipDecompressor() override;

    // Writes the uncompressed entry into target at its position; checks its
    // size and CRC ("Errore di CRC nella decompressione del file \"%s\"").
    void ExtractToStream(int index, TByteStream &target);
    // Creates (or truncates) the file and extracts into it.
    void ExtractToFile(int index, const std::string &fileName);
    std::string ExtractToString(int index);

private:
    void ReadCentralDirectory();
    // " dell'archivio "<path>"" when read from a file, for the messages.
    std::string OfArchive() const;
    std::string archive_;  // the file read, when it is one

    std::unique_ptr<TByteStream> owned_;
};

// Packed DOS date and time of a local date-time (clamped to 1980-2107).
void DateTimeToDos(TDateTime dateTime, uint16_t &dosTime, uint16_t &dosDate);
TDateTime DosToDateTime(uint16_t dosTime, uint16_t dosDate);

// Entry-name encodings: stored bytes and the general-purpose flags they need,
// and the readable name of stored bytes.
std::string EncodeEntryName(const std::string &utf8Name, uint16_t &flags);
std::string DecodeEntryName(const std::string &stored, uint16_t flags, const std::string &extra);

} // namespace kelvo::framework
