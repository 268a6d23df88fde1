#include "framework/ZipFile.h"

#include "framework/CRC.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <zlib.h>

namespace kelvo::framework {

namespace {

constexpr uint32_t Zip64LocatorSignature = 0x07064B50;
constexpr uint16_t Zip64ExtraId = 0x0001;
constexpr uint16_t UnicodePathExtraId = 0x7075;
constexpr size_t LocalHeaderSize = 30;
constexpr size_t CentralHeaderSize = 46;
constexpr size_t EndRecordSize = 22;
constexpr size_t Chunk = 64 * 1024;

uint16_t Get16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t *p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

void Put16(std::string &out, uint16_t v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void Put32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// The 26 bytes after the local signature.
std::string LocalHeaderFields(const TFileHeader &h)
{
    std::string b;
    Put16(b, h.VersionNeeded);
    Put16(b, h.Flags);
    Put16(b, h.Method);
    Put16(b, h.Time);
    Put16(b, h.Date);
    Put32(b, h.CRC32);
    Put32(b, h.CompressedSize);
    Put32(b, h.UncompressedSize);
    Put16(b, h.NameLength);
    Put16(b, h.ExtraLength);
    return b;
}

// Info-ZIP's Unicode path field: version 1, the CRC-32 of the stored name,
// the name in UTF-8.
std::string UnicodePathExtra(const std::string &stored, const std::string &utf8Name)
{
    std::string x;
    Put16(x, UnicodePathExtraId);
    Put16(x, uint16_t(5 + utf8Name.size()));
    x += char(1);
    Put32(x, BufferCRC32(stored.data(), int64_t(stored.size()), 0xFFFFFFFFu));
    x += utf8Name;
    return x;
}

// Windows-1252: the bytes 0x80-0x9F; 0 marks the five unassigned ones.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

bool ToCp1252(char32_t cp, uint8_t &byte)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        byte = uint8_t(cp);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] != 0 && Cp1252High[i] == cp) {
            byte = uint8_t(0x80 + i);
            return true;
        }
    return false;
}

std::string FromCp1252(const std::string &bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        char32_t cp = c;
        if (c >= 0x80 && c < 0xA0 && Cp1252High[c - 0x80] != 0)
            cp = Cp1252High[c - 0x80];
        Utf8Append(out, cp);
    }
    return out;
}

// Strict UTF-8 check (no overlongs, no surrogates).
bool IsValidUtf8(const std::string &s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        int n;
        char32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return false;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            unsigned char d = s[i + k];
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

bool IsAscii(const std::string &s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x80; });
}

std::string NormalizeEntryName(const std::string &name)
{
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    if (!n.empty() && n[0] == '/')
        n.erase(0, 1);
    return n;
}

std::string BaseName(const std::string &displayName)
{
    size_t p = displayName.find_last_of("\\/");
    return p == std::string::npos ? displayName : displayName.substr(p + 1);
}

// The library's own text (z.msg) is English and technical: the user is told
// the kind of failure, and the entry it concerns when there is one.
std::string ZlibMessage(int rc, const std::string &entry = {})
{
    const std::string of = entry.empty() ? std::string() : " del file \"" + entry + "\"";
    const std::string in = entry.empty() ? std::string() : " nel file \"" + entry + "\"";
    switch (rc) {
    case Z_MEM_ERROR: return "Memoria insufficiente per la compressione" + of;
    case Z_DATA_ERROR: return "Dati compressi non validi" + in;
    case Z_BUF_ERROR: return "Dati compressi incompleti" + in;
    default: return "Errore di compressione " + std::to_string(rc) + of;
    }
}

} // namespace

// --- Names and dates ---------------------------------------------------------

std::string EncodeEntryName(const std::string &utf8Name, uint16_t &flags)
{
    flags = 0;
    if (IsAscii(utf8Name) || !IsValidUtf8(utf8Name))
        return utf8Name;  // plain ASCII, or bytes of unknown encoding kept as they are
    std::string cp1252;
    size_t i = 0;
    while (i < utf8Name.size()) {
        uint8_t b;
        if (!ToCp1252(Utf8Next(utf8Name, i), b)) {
            flags = ZipFlagUtf8;
            return utf8Name;
        }
        cp1252 += char(b);
    }
    // Bytes that would also read as UTF-8 go in UTF-8 to read back the same.
    if (IsValidUtf8(cp1252)) {
        flags = ZipFlagUtf8;
        return utf8Name;
    }
    return cp1252;
}

std::string DecodeEntryName(const std::string &stored, uint16_t flags, const std::string &extra)
{
    if ((flags & ZipFlagUtf8) != 0 || IsAscii(stored))
        return stored;
    // Info-ZIP's Unicode path field: version 1, CRC of the stored name, UTF-8.
    size_t p = 0;
    while (p + 4 <= extra.size()) {
        auto *e = reinterpret_cast<const uint8_t *>(extra.data() + p);
        uint16_t id = Get16(e), len = Get16(e + 2);
        if (p + 4 + len > extra.size())
            break;
        if (id == UnicodePathExtraId && len >= 5 && e[4] == 1 &&
            Get32(e + 5) == BufferCRC32(stored.data(), int64_t(stored.size()), 0xFFFFFFFFu)) {
            std::string name(extra.data() + p + 9, len - 5);
            if (IsValidUtf8(name))
                return name;
        }
        p += 4 + len;
    }
    // Tools on Linux store UTF-8 without the flag; a Windows-1252 name is
    // almost never valid UTF-8, and the writer above never leaves one so.
    if (IsValidUtf8(stored))
        return stored;
    return FromCp1252(stored);
}

void DateTimeToDos(TDateTime dateTime, uint16_t &dosTime, uint16_t &dosDate)
{
    DateParts d = DecodeDate(dateTime);
    TimeParts t = DecodeTime(dateTime);
    if (d.year < 1980) {
        dosTime = 0;
        dosDate = (1 << 5) | 1;
        return;
    }
    if (d.year > 2107) {
        d = {2107, 12, 31};
        t = {23, 59, 58, 0};
    }
    dosTime = uint16_t((t.hour << 11) | (t.minute << 5) | (t.second / 2));
    dosDate = uint16_t(((d.year - 1980) << 9) | (d.month << 5) | d.day);
}

TDateTime DosToDateTime(uint16_t dosTime, uint16_t dosDate)
{
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(1980 + (dosDate >> 9), (dosDate >> 5) & 0x0F, dosDate & 0x1F, date))
        return 0;
    TryEncodeTime(dosTime >> 11, (dosTime >> 5) & 0x3F, std::min(59, (dosTime & 0x1F) * 2), 0, time);
    return date + time;
}

// --- TZipFile ----------------------------------------------------------------

void TZipFile::CheckIndex(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EZipError("Indice di file nell'archivio non valido: " + std::to_string(index));
}

std::string TZipFile::GetName(int index) const
{
    CheckIndex(index);
    return entries_[size_t(index)].DisplayName;
}

const TFileHeader &TZipFile::GetHeader(int index) const
{
    CheckIndex(index);
    return entries_[size_t(index)];
}

int TZipFile::IndexOf(const std::string &name) const
{
    std::string wanted = name;
    std::replace(wanted.begin(), wanted.end(), '/', '\\');
    for (size_t i = 0; i < entries_.size(); ++i)
        if (SameText(entries_[i].DisplayName, wanted))
            return int(i);
    return -1;
}

// --- TZipCompressor ----------------------------------------------------------

TZipCompressor::TZipCompressor(const std::string &fileName)
    : TZipCompressor(std::make_unique<TByteFileStream>(fileName, TByteFileStream::Mode::Create))
{
}

TZipCompressor::TZipCompressor(TByteStream &stream) : TZipFile(&stream) {}

TZipCompressor::TZipCompressor(std::unique_ptr<TByteStream> stream) : TZipFile(stream.get()), owned_(std::move(stream)) {}

TZipCompressor::~TZipCompressor() = default;

void TZipCompressor::AddFile(const std::string &fileName, const std::string &entryName)
{
    TByteFileStream source(fileName, TByteFileStream::Mode::OpenRead);
    struct stat st {};
    uint16_t dosTime = 0, dosDate = 0;
    if (::fstat(source.Handle(), &st) == 0) {
        time_t mtime = st.st_mtime;
        struct tm lt {};
        if (localtime_r(&mtime, &lt) != nullptr) {
            TDateTime date = 0, time = 0;
            if (TryEncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, date) &&
                TryEncodeTime(lt.tm_hour, lt.tm_min, std::min(lt.tm_sec, 59), 0, time))
                DateTimeToDos(date + time, dosTime, dosDate);
        }
    }
    std::string name = entryName;
    if (name.empty()) {
        size_t p = fileName.find_last_of('/');
        name = p == std::string::npos ? fileName : fileName.substr(p + 1);
    }
    AddEntry(source, name, dosTime, dosDate);
}

void TZipCompressor::SetLevel(int level)
{
    if (level < 1 || level > 9)
        throw EZipError("Livello di compressione non valido: " + std::to_string(level));
    level_ = level;
}

void TZipCompressor::AddStream(TByteStream &source, const std::string &entryName, TDateTime dateTime)
{
    uint16_t dosTime, dosDate;
    DateTimeToDos(dateTime, dosTime, dosDate);
    AddEntry(source, entryName, dosTime, dosDate);
}

void TZipCompressor::AddEntry(TByteStream &source, const std::string &entryName, uint16_t dosTime, uint16_t dosDate)
{
    if (closed_)
        throw EZipError("Archivio già chiuso");
    const std::string name = NormalizeEntryName(entryName);
    if (GetCount() >= ZipMaxEntries)
        throw EZipError("L'archivio non può contenere più di " + std::to_string(ZipMaxEntries) + " file");
    const int64_t sourceSize = source.Size() - source.Position();
    if (sourceSize > ZipMaxSize)
        throw EZipError("Il file \"" + BaseName(name) + "\" supera la dimensione massima di 4 GB consentita nell'archivio");

    TByteStream &out = Stream();
    TFileHeader h;
    h.Time = dosTime;
    h.Date = dosDate;
    h.Name = EncodeEntryName(name, h.Flags);
    if (h.Name.size() > 0xFFFF)
        throw EZipError("Nome di file troppo lungo per l'archivio: \"" + BaseName(name) + "\"");
    h.NameLength = uint16_t(h.Name.size());
    // Every name beyond ASCII also goes in Info-ZIP's Unicode path field:
    // without it other tools read a Windows-1252 name as code page 437, and
    // unzip garbles even a flagged UTF-8 name of an archive made on DOS.
    if (!IsAscii(name) && IsValidUtf8(name)) {
        if (9 + name.size() > 0xFFFF)
            throw EZipError("Nome di file troppo lungo per l'archivio: \"" + BaseName(name) + "\"");
        h.Extra = UnicodePathExtra(h.Name, name);
        h.ExtraLength = uint16_t(h.Extra.size());
    }
    h.UncompressedSize = uint32_t(sourceSize);
    h.DisplayName = name;
    std::replace(h.DisplayName.begin(), h.DisplayName.end(), '/', '\\');

    const int64_t p0 = out.Position();
    if (p0 > ZipMaxSize)
        throw EZipError("L'archivio supera la dimensione massima di 4 GB");
    h.LocalHeaderOffset = uint32_t(p0);
    std::string sig;
    Put32(sig, ZipLocalSignature);
    out.WriteBuffer(sig.data(), 4);
    const int64_t p1 = out.Position();
    std::string fields = LocalHeaderFields(h);
    out.WriteBuffer(fields.data(), int64_t(fields.size()));
    out.WriteBuffer(h.Name.data(), int64_t(h.Name.size()));
    out.WriteBuffer(h.Extra.data(), int64_t(h.Extra.size()));
    const int64_t p2 = out.Position();

    // Raw deflate; the CRC and the size are taken from the bytes actually
    // compressed, so a source that changes meanwhile cannot leave a wrong CRC.
    z_stream z {};
    if (deflateInit2(&z, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZipError(ZlibMessage(Z_MEM_ERROR));
    std::vector<uint8_t> in(Chunk), buf(Chunk);
    uint32_t crc = 0;
    int64_t readTotal = 0;
    try {
        int flush = Z_NO_FLUSH;
        do {
            int64_t got = source.Read(in.data(), int64_t(in.size()));
            readTotal += got;
            if (readTotal > ZipMaxSize)
                throw EZipError("Il file \"" + BaseName(name) + "\" supera la dimensione massima di 4 GB consentita nell'archivio");
            crc = BufferCRC32(in.data(), got, ~crc);
            flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
            z.next_in = in.data();
            z.avail_in = uInt(got);
            do {
                z.next_out = buf.data();
                z.avail_out = uInt(buf.size());
                int rc = deflate(&z, flush);
                if (rc == Z_STREAM_ERROR)
                    throw EZipError(ZlibMessage(rc, BaseName(name)));
                out.WriteBuffer(buf.data(), int64_t(buf.size() - z.avail_out));
            } while (z.avail_out == 0);
        } while (flush != Z_FINISH);
    } catch (...) {
        deflateEnd(&z);
        throw;
    }
    deflateEnd(&z);

    const int64_t end = out.Position();
    if (end - p2 > ZipMaxSize || end > ZipMaxSize)
        throw EZipError("L'archivio supera la dimensione massima di 4 GB");
    h.CompressedSize = uint32_t(end - p2);
    h.UncompressedSize = uint32_t(readTotal);
    h.CRC32 = crc;
    out.SetPosition(p1);
    fields = LocalHeaderFields(h);
    out.WriteBuffer(fields.data(), int64_t(fields.size()));
    out.SetPosition(end);
    entries_.push_back(std::move(h));
}

void TZipCompressor::WriteCentralDirectory()
{
    TByteStream &out = Stream();
    const int64_t dirOffset = out.Position();
    for (const TFileHeader &h : entries_) {
        std::string b;
        Put32(b, h.Signature);
        Put16(b, h.VersionMadeBy);
        Put16(b, h.VersionNeeded);
        Put16(b, h.Flags);
        Put16(b, h.Method);
        Put16(b, h.Time);
        Put16(b, h.Date);
        Put32(b, h.CRC32);
        Put32(b, h.CompressedSize);
        Put32(b, h.UncompressedSize);
        Put16(b, h.NameLength);
        Put16(b, uint16_t(h.Extra.size()));
        Put16(b, uint16_t(h.Comment.size()));
        Put16(b, h.DiskNumberStart);
        Put16(b, h.InternalAttributes);
        Put32(b, h.ExternalAttributes);
        Put32(b, h.LocalHeaderOffset);
        b += h.Name;
        b += h.Extra;
        b += h.Comment;
        out.WriteBuffer(b.data(), int64_t(b.size()));
    }
    const int64_t dirEnd = out.Position();
    if (dirEnd > ZipMaxSize)
        throw EZipError("L'archivio supera la dimensione massima di 4 GB");
    std::string e;
    Put32(e, ZipEndSignature);
    Put16(e, 0);
    Put16(e, 0);
    Put16(e, uint16_t(entries_.size()));
    Put16(e, uint16_t(entries_.size()));
    Put32(e, uint32_t(dirEnd - dirOffset));
    Put32(e, uint32_t(dirOffset));
    Put16(e, 0);
    out.WriteBuffer(e.data(), int64_t(e.size()));
}

void TZipCompressor::Close()
{
    if (closed_)
        return;
    closed_ = true;
    WriteCentralDirectory();
    if (auto *file = dynamic_cast<TByteFileStream *>(owned_.get()))
        file->Close();
}

// --- TZipDecompressor --------------------------------------------------------

TZipDecompressor::TZipDecompressor(const std::string &fileName)
    : TZipDecompressor(std::make_unique<TByteFileStream>(fileName, TByteFileStream::Mode::OpenRead))
{
}

std::string TZipDecompressor::OfArchive() const
{
    return archive_.empty() ? std::string() : " dell'archivio \"" + archive_ + "\"";
}

TZipDecompressor::TZipDecompressor(TByteStream &stream) : TZipFile(&stream)
{
    ReadCentralDirectory();
}

TZipDecompressor::TZipDecompressor(std::unique_ptr<TByteStream> stream) : TZipFile(stream.get()), owned_(std::move(stream))
{
    if (const auto *file = dynamic_cast<const TByteFileStream *>(owned_.get()))
        archive_ = file->Path();
    ReadCentralDirectory();
}

TZipDecompressor::~TZipDecompressor() = default;

void TZipDecompressor::ReadCentralDirectory()
{
    TByteStream &in = Stream();
    in.SetPosition(0);
    uint8_t sig[4];
    if (in.Read(sig, 4) != 4 || Get32(sig) != ZipLocalSignature)
        throw EZipError(archive_.empty() ? std::string("Il contenuto letto non è un archivio zip")
                                         : "Il file \"" + archive_ + "\" non è un archivio zip");

    // The end record is the last 22 bytes, followed only by its comment.
    const int64_t size = in.Size();
    const int64_t tail = std::min<int64_t>(size, int64_t(EndRecordSize) + 0xFFFF + 4);
    std::vector<uint8_t> back(static_cast<size_t>(tail));
    in.SetPosition(size - tail);
    in.ReadBuffer(back.data(), tail);
    int64_t endAt = -1;
    for (int64_t i = tail - int64_t(EndRecordSize); i >= 0; --i) {
        const uint8_t *p = back.data() + i;
        if (Get32(p) == ZipEndSignature && i + int64_t(EndRecordSize) + Get16(p + 20) <= tail) {
            endAt = i;
            break;
        }
    }
    if (endAt < 0)
        throw EZipError("Archivio incompleto: manca la directory centrale");
    const uint8_t *e = back.data() + endAt;
    const int64_t endPos = size - tail + endAt;
    const uint16_t thisDisk = Get16(e + 4), dirDisk = Get16(e + 6);
    const uint16_t onDisk = Get16(e + 8), total = Get16(e + 10);
    const uint32_t dirSize = Get32(e + 12), dirOffset = Get32(e + 16);
    // Zip64 is told by its locator, which sits between the directory and
    // the end record (the same bytes inside the directory are an entry's
    // name or field), or by the end record's fields set to their markers.
    // A count of 0xFFFF alone is 65535 entries, as this writer stores them;
    // it means Zip64 only when the directory does not hold that many.
    const int64_t dirEndPos = int64_t(dirOffset) + int64_t(dirSize);
    const bool locator = endAt >= 20 && Get32(e - 20) == Zip64LocatorSignature && endPos - 20 >= dirEndPos;
    if (locator || dirSize == 0xFFFFFFFFu || dirOffset == 0xFFFFFFFFu || thisDisk == 0xFFFF || dirDisk == 0xFFFF)
        throw EZipError("Archivio in formato Zip64: non supportato");
    if (thisDisk != 0 || dirDisk != 0 || onDisk != total)
        throw EZipError("Archivio su più volumi: non supportato");
    const bool countMarker = total == 0xFFFF;
    const auto invalidDirectory = [countMarker] {
        if (countMarker)
            throw EZipError("Archivio in formato Zip64: non supportato");
        throw EZipError("Directory centrale dell'archivio non valida");
    };
    if (dirEndPos > endPos)
        invalidDirectory();

    std::vector<uint8_t> dir(dirSize);
    in.SetPosition(dirOffset);
    in.ReadBuffer(dir.data(), dirSize);
    size_t p = 0;
    entries_.clear();
    entries_.reserve(total);
    for (int i = 0; i < total; ++i) {
        if (p + CentralHeaderSize > dir.size() || Get32(dir.data() + p) != ZipCentralSignature)
            invalidDirectory();
        const uint8_t *r = dir.data() + p;
        TFileHeader h;
        h.Signature = Get32(r);
        h.VersionMadeBy = Get16(r + 4);
        h.VersionNeeded = Get16(r + 6);
        h.Flags = Get16(r + 8);
        h.Method = Get16(r + 10);
        h.Time = Get16(r + 12);
        h.Date = Get16(r + 14);
        h.CRC32 = Get32(r + 16);
        h.CompressedSize = Get32(r + 20);
        h.UncompressedSize = Get32(r + 24);
        h.NameLength = Get16(r + 28);
        h.ExtraLength = Get16(r + 30);
        h.CommentLength = Get16(r + 32);
        h.DiskNumberStart = Get16(r + 34);
        h.InternalAttributes = Get16(r + 36);
        h.ExternalAttributes = Get32(r + 38);
        h.LocalHeaderOffset = Get32(r + 42);
        p += CentralHeaderSize;
        if (p + h.NameLength + h.ExtraLength + h.CommentLength > dir.size())
            invalidDirectory();
        h.Name.assign(reinterpret_cast<const char *>(dir.data() + p), h.NameLength);
        p += h.NameLength;
        h.Extra.assign(reinterpret_cast<const char *>(dir.data() + p), h.ExtraLength);
        p += h.ExtraLength;
        h.Comment.assign(reinterpret_cast<const char *>(dir.data() + p), h.CommentLength);
        p += h.CommentLength;
        for (size_t x = 0; x + 4 <= h.Extra.size();) {
            auto *xe = reinterpret_cast<const uint8_t *>(h.Extra.data() + x);
            if (Get16(xe) == Zip64ExtraId)
                throw EZipError("Archivio in formato Zip64: non supportato");
            x += 4 + Get16(xe + 2);
        }
        h.DisplayName = DecodeEntryName(h.Name, h.Flags, h.Extra);
        std::replace(h.DisplayName.begin(), h.DisplayName.end(), '/', '\\');
        entries_.push_back(std::move(h));
    }
}

void TZipDecompressor::ExtractToStream(int index, TByteStream &target)
{
    CheckIndex(index);
    const TFileHeader &h = entries_[size_t(index)];
    const std::string shortName = BaseName(h.DisplayName);
    if ((h.Flags & 0x0001) != 0)
        throw EZipError("Il file \"" + shortName + "\" nell'archivio è cifrato: non supportato");
    if (h.Method != 0 && h.Method != 8)
        throw EZipError("Metodo di compressione " + std::to_string(h.Method) + " del file \"" + shortName +
                        "\" non supportato");

    TByteStream &in = Stream();
    const int64_t size = in.Size();
    uint8_t local[LocalHeaderSize];
    if (int64_t(h.LocalHeaderOffset) + int64_t(LocalHeaderSize) > size)
        throw EZipError("Archivio troncato");
    in.SetPosition(h.LocalHeaderOffset);
    in.ReadBuffer(local, LocalHeaderSize);
    if (Get32(local) != ZipLocalSignature)
        throw EZipError("Intestazione del file \"" + shortName + "\" nell'archivio non valida");
    const int64_t dataStart = int64_t(h.LocalHeaderOffset) + int64_t(LocalHeaderSize) + Get16(local + 26) + Get16(local + 28);
    if (dataStart + int64_t(h.CompressedSize) > size)
        throw EZipError("Archivio troncato");
    in.SetPosition(dataStart);

    std::vector<uint8_t> inBuf(Chunk), outBuf(Chunk);
    int64_t left = h.CompressedSize;
    int64_t produced = 0;
    uint32_t crc = 0;
    auto output = [&](const uint8_t *data, int64_t n) {
        produced += n;
        if (produced > int64_t(h.UncompressedSize))
            throw EZipError("Dati del file \"" + shortName + "\" nell'archivio non validi");
        target.WriteBuffer(data, n);
        crc = BufferCRC32(data, n, ~crc);
    };

    if (h.Method == 0) {
        if (h.CompressedSize != h.UncompressedSize)
            throw EZipError("Dati del file \"" + shortName + "\" nell'archivio non validi");
        while (left > 0) {
            int64_t n = std::min<int64_t>(left, int64_t(inBuf.size()));
            in.ReadBuffer(inBuf.data(), n);
            output(inBuf.data(), n);
            left -= n;
        }
    } else {
        z_stream z {};
        if (inflateInit2(&z, -15) != Z_OK)
            throw EZipError(ZlibMessage(Z_MEM_ERROR));
        try {
            int rc = Z_OK;
            while (rc != Z_STREAM_END) {
                if (z.avail_in == 0) {
                    if (left == 0)
                        throw EZipError(ZlibMessage(Z_BUF_ERROR, shortName) + OfArchive());
                    int64_t n = std::min<int64_t>(left, int64_t(inBuf.size()));
                    in.ReadBuffer(inBuf.data(), n);
                    left -= n;
                    z.next_in = inBuf.data();
                    z.avail_in = uInt(n);
                }
                z.next_out = outBuf.data();
                z.avail_out = uInt(outBuf.size());
                rc = inflate(&z, Z_NO_FLUSH);
                if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && z.avail_in == 0))
                    throw EZipError(ZlibMessage(rc, shortName) + OfArchive());
                output(outBuf.data(), int64_t(outBuf.size() - z.avail_out));
            }
        } catch (...) {
            inflateEnd(&z);
            throw;
        }
        inflateEnd(&z);
    }
    if (produced != int64_t(h.UncompressedSize) || crc != h.CRC32)
        throw EZipError("Errore di CRC nella decompressione del file \"" + shortName + "\"");
}

void TZipDecompressor::ExtractToFile(int index, const std::string &fileName)
{
    CheckIndex(index);
    TByteFileStream out(fileName, TByteFileStream::Mode::Create);
    ExtractToStream(index, out);
    out.Close();
}

std::string TZipDecompressor::ExtractToString(int index)
{
    TByteMemoryStream out;
    ExtractToStream(index, out);
    return out.Text();
}

} // namespace kelvo::framework
