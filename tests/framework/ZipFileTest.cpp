#include "TestPaths.h"
#include "ContainerTestSupport.h"

#include "framework/CRC.h"
#include "framework/ZipFile.h"

#include <cstdio>
#include <cstring>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::testing;

namespace {

uint16_t Le16(const std::string &s, size_t at) { return uint16_t(uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8)); }
uint32_t Le32(const std::string &s, size_t at) { return uint32_t(Le16(s, at)) | (uint32_t(Le16(s, at + 2)) << 16); }
void SetLe32(std::string &s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

struct Entry {
    std::string name;
    std::string data;
};

std::string WriteZip(const std::vector<Entry> &entries)
{
    TByteMemoryStream out;
    {
        TZipCompressor zip(out);
        for (const Entry &e : entries) {
            TByteMemoryStream src(e.data);
            zip.AddStream(src, e.name, EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 30, 0));
        }
        zip.Close();
    }
    return out.Text();
}

// What a shell command prints on its standard output.
std::string ShellOutput(const std::string &command)
{
    std::string out;
    if (FILE *pipe = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
            out.append(buf, n);
        ::pclose(pipe);
    }
    return out;
}

// Offset of the end record in an archive written here (no comment).
size_t EndRecord(const std::string &zip) { return zip.size() - 22; }
size_t CentralDirectory(const std::string &zip) { return Le32(zip, EndRecord(zip) + 16); }

// A stream that claims to be larger than it is.
class HugeStream : public TByteStream {
public:
    int64_t Read(void *, int64_t) override { return 0; }
    int64_t Write(const void *, int64_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    int64_t Size() override { return int64_t(5) * 1024 * 1024 * 1024; }
};

} // namespace

TEST(CRC, KnownValuesAndContinuation)
{
    const std::string check = "123456789";
    EXPECT_EQ(BufferCRC32(check.data(), 9, 0xFFFFFFFFu), 0xCBF43926u);
    EXPECT_EQ(BufferCRC32(nullptr, 9, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(BufferCRC32(check.data(), 0, 0x12345678u), ~0x12345678u);
    // Continuing a CRC over a second part gives the CRC of the whole.
    uint32_t first = BufferCRC32(check.data(), 4, 0xFFFFFFFFu);
    EXPECT_EQ(BufferCRC32(check.data() + 4, 5, ~first), 0xCBF43926u);

    TByteMemoryStream empty;
    EXPECT_EQ(StreamCRC32(empty, true), 0u);

    // Larger than one block, from a position, restoring it.
    const std::string data = RandomBytes(5000, 1);
    TByteMemoryStream stream(data);
    stream.SetPosition(100);
    EXPECT_EQ(StreamCRC32(stream, true), BufferCRC32(data.data() + 100, 4900, 0xFFFFFFFFu));
    EXPECT_EQ(stream.Position(), 100);
    EXPECT_EQ(StreamCRC32Count(stream, false, 2048), BufferCRC32(data.data() + 100, 2048, 0xFFFFFFFFu));
    EXPECT_EQ(stream.Position(), 100 + 2048);
}

TEST(ZipFile, RoundTripKeepsNamesOrderAndBytes)
{
    const std::vector<Entry> entries = {
        {"contents.xml", "<?xml version=\"1.0\"?><contents/>"},
        {"document.mdb", RandomBytes(300000, 2)},
        {"\\Immagini\\foto.png", TextBytes(100000)},
        {"vuoto.txt", ""},
        {"Perché.jpg", "accentato"},
        {"Ελλάδα.txt", "greco"},
    };
    const std::string bytes = WriteZip(entries);

    TByteMemoryStream in(bytes);
    TZipDecompressor zip(in);
    ASSERT_EQ(zip.GetCount(), 6);
    const std::vector<std::string> names = {"contents.xml", "document.mdb", "Immagini\\foto.png",
                                            "vuoto.txt", "Perché.jpg", "Ελλάδα.txt"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(zip.GetName(i), names[size_t(i)]);
        EXPECT_EQ(zip.ExtractToString(i), entries[size_t(i)].data) << names[size_t(i)];
    }
    // Stored with '/', the leading separator gone.
    EXPECT_EQ(zip.GetHeader(2).Name, "Immagini/foto.png");
    // Windows-1252 when the name fits it, UTF-8 with bit 11 otherwise.
    EXPECT_EQ(zip.GetHeader(4).Name, "Perch\xE9.jpg");
    EXPECT_EQ(zip.GetHeader(4).Flags, 0);
    EXPECT_EQ(zip.GetHeader(5).Name, "Ελλάδα.txt");
    EXPECT_EQ(zip.GetHeader(5).Flags, ZipFlagUtf8);
    EXPECT_EQ(zip.IndexOf("DOCUMENT.MDB"), 1);
    EXPECT_EQ(zip.IndexOf("Immagini/foto.png"), 2);
    EXPECT_EQ(zip.IndexOf("assente"), -1);
}

TEST(ZipFile, EveryLevelReadsBackTheSameBytes)
{
    // Engine-like text: repeated names, varying numbers.
    std::string text;
    for (int i = 0; text.size() < 400000; ++i)
        text += "<Valore id=\"" + std::to_string(i) + "\">" + std::to_string((i * 7919) % 10007 * 0.013) + "</Valore>\n";
    std::vector<size_t> sizes;
    for (int level : {1, 6, 9}) {
        SCOPED_TRACE(level);
        TByteMemoryStream out;
        {
            TZipCompressor zip(out);
            EXPECT_EQ(zip.Level(), 6);
            zip.SetLevel(level);
            TByteMemoryStream src(text);
            zip.AddStream(src, "calcolo.xml", EncodeDate(2024, 3, 15));
            zip.Close();
        }
        TByteMemoryStream in(out.Text());
        TZipDecompressor zip(in);
        EXPECT_EQ(zip.ExtractToString(0), text);
        sizes.push_back(zip.GetHeader(0).CompressedSize);
    }
    // The level is the one asked for: faster is larger, slower is smaller.
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_GE(sizes[1], sizes[2]);

    TByteMemoryStream out;
    TZipCompressor zip(out);
    for (int level : {0, 10, -1}) EXPECT_THROW(zip.SetLevel(level), EZipError) << level;
    EXPECT_EQ(zip.Level(), 6);
}

TEST(ZipFile, WritesTheFixedLayout)
{
    const std::string bytes = WriteZip({{"a.txt", TextBytes(1000)}, {"b.txt", "b"}});
    // Local header: version 20, flags 0, method 8, DOS date-time, no extra.
    EXPECT_EQ(Le32(bytes, 0), ZipLocalSignature);
    EXPECT_EQ(Le16(bytes, 4), 20);
    EXPECT_EQ(Le16(bytes, 6), 0);
    EXPECT_EQ(Le16(bytes, 8), 8);
    EXPECT_EQ(Le16(bytes, 10), (10 << 11) | (20 << 5) | 15);
    EXPECT_EQ(Le16(bytes, 12), ((2024 - 1980) << 9) | (3 << 5) | 15);
    EXPECT_EQ(Le32(bytes, 14), BufferCRC32(TextBytes(1000).data(), 1000, 0xFFFFFFFFu));
    EXPECT_EQ(Le32(bytes, 22), 1000u);
    EXPECT_EQ(Le16(bytes, 28), 0);
    // The raw deflate data follows the name directly; the next local header
    // follows the data (no data descriptor).
    const uint32_t compressed = Le32(bytes, 18);
    EXPECT_EQ(Le32(bytes, 30 + 5 + compressed), ZipLocalSignature);
    // End record: one disk, both counts, directory right before it.
    const size_t end = EndRecord(bytes);
    EXPECT_EQ(Le32(bytes, end), ZipEndSignature);
    EXPECT_EQ(Le16(bytes, end + 8), 2);
    EXPECT_EQ(Le16(bytes, end + 10), 2);
    EXPECT_EQ(CentralDirectory(bytes) + Le32(bytes, end + 12), end);
    const size_t dir = CentralDirectory(bytes);
    EXPECT_EQ(Le32(bytes, dir), ZipCentralSignature);
    EXPECT_EQ(Le16(bytes, dir + 4), 20);
    EXPECT_EQ(Le32(bytes, dir + 42), 0u);
}

class ZipFileOnDisk : public TempFolderTest {};

TEST_F(ZipFileOnDisk, OtherToolsAcceptWhatWeWrite)
{
    const std::string file = Path("test.kvdoc3");
    const std::string big = RandomBytes(200000, 3);
    WriteFile(Path("src/document.mdb"), big);
    {
        TZipCompressor zip(file);
        TByteMemoryStream xml(std::string("<contents/>"));
        zip.AddStream(xml, "contents.xml", EncodeDate(2023, 1, 2));
        zip.AddFile(Path("src/document.mdb"));
        TByteMemoryStream greek(std::string("greco"));
        zip.AddStream(greek, "Ελλάδα.txt", EncodeDate(2023, 1, 2));
        TByteMemoryStream accented(std::string("accentato"));
        zip.AddStream(accented, "Immagini\\perché_€.png", EncodeDate(2023, 1, 2));
        zip.Close();
    }
    {
        TZipDecompressor ours(file);
        ASSERT_EQ(ours.GetCount(), 4);
        EXPECT_EQ(ours.GetName(3), "Immagini\\perché_€.png");
        EXPECT_EQ(ours.ExtractToString(3), "accentato");
    }
    if (HaveTool("unzip")) {
        EXPECT_EQ(RunShell("unzip -tqq " + ShellQuote(file)), 0);
        // The listing shows the names as written, not their code page 437 reading.
        const std::string listing = ShellOutput("LANG=C.UTF-8 LC_ALL=C.UTF-8 unzip -l " + ShellQuote(file));
        EXPECT_NE(listing.find("Immagini/perché_€.png"), std::string::npos) << listing;
        EXPECT_NE(listing.find("Ελλάδα.txt"), std::string::npos) << listing;
    } else {
        ADD_FAILURE() << "unzip missing: scripts/install-deps installs it";
    }
    if (HaveTool("python3")) {
        // Python reads the Unicode path field itself from 3.12 on; before,
        // the script reads it from the central record the way unzip does.
        const std::string script =
            "import sys, struct, zipfile, zlib\n"
            "def name(i):\n"
            "    if sys.version_info >= (3, 12) or i.flag_bits & 0x800:\n"
            "        return i.filename\n"
            "    raw, x = i.orig_filename.encode('cp437'), i.extra\n"
            "    while len(x) >= 4:\n"
            "        tag, size = struct.unpack('<HH', x[:4])\n"
            "        if tag == 0x7075:\n"
            "            version, crc = struct.unpack('<BL', x[4:9])\n"
            "            assert version == 1 and crc == zlib.crc32(raw), (version, crc)\n"
            "            return x[9:4 + size].decode('utf-8')\n"
            "        x = x[4 + size:]\n"
            "    return i.filename\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "assert z.testzip() is None\n"
            "names = [name(i) for i in z.infolist()]\n"
            "assert names == ['contents.xml', 'document.mdb', '\\u0395\\u03bb\\u03bb\\u03ac\\u03b4\\u03b1.txt',\n"
            "                 'Immagini/perch\\u00e9_\\u20ac.png'], names\n"
            "assert z.read('document.mdb') == open(sys.argv[2], 'rb').read()\n";
        WriteFile(Path("check.py"), script);
        EXPECT_EQ(RunShell("python3 " + ShellQuote(Path("check.py")) + " " + ShellQuote(file) + " " +
                      ShellQuote(Path("src/document.mdb"))),
                  0);
    }
}

TEST_F(ZipFileOnDisk, ReadsZipsOfOtherTools)
{
    if (!HaveTool("zip"))
        GTEST_SKIP() << "zip missing: scripts/install-deps installs it";
    const std::string text = TextBytes(20000);
    const std::string binary = RandomBytes(30000, 4);
    WriteFile(Path("in/a.txt"), text);
    WriteFile(Path("in/b.bin"), binary);
    WriteFile(Path("in/Città ελληνικά.txt"), "nome UTF-8");
    const std::string in = "cd " + ShellQuote(Path("in")) + " && LANG=C.UTF-8 ";

    struct Case {
        const char *what;
        std::string command;
        bool descriptors;
    };
    const std::vector<Case> cases = {
        // Written to a pipe, zip cannot seek back: data descriptors follow the data.
        {"streamed", in + "zip -q - a.txt b.bin 'Città ελληνικά.txt' | cat > " + ShellQuote(Path("s.zip")), true},
        {"stored", in + "zip -q -0 " + ShellQuote(Path("st.zip")) + " a.txt b.bin 'Città ελληνικά.txt'", false},
        {"plain", in + "zip -q " + ShellQuote(Path("p.zip")) + " a.txt b.bin 'Città ελληνικά.txt'", false},
    };
    const std::string files[] = {"s.zip", "st.zip", "p.zip"};
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(cases[c].what);
        ASSERT_EQ(RunShell(cases[c].command), 0);
        TZipDecompressor zip(Path(files[c]));
        ASSERT_EQ(zip.GetCount(), 3);
        EXPECT_EQ(zip.GetName(0), "a.txt");
        EXPECT_EQ(zip.GetName(2), "Città ελληνικά.txt");
        EXPECT_EQ(zip.ExtractToString(0), text);
        EXPECT_EQ(zip.ExtractToString(1), binary);
        EXPECT_EQ(zip.ExtractToString(2), "nome UTF-8");
        EXPECT_EQ((zip.GetHeader(0).Flags & 0x0008) != 0, cases[c].descriptors);
        if (std::string(cases[c].what) == "stored") {
            EXPECT_EQ(zip.GetHeader(1).Method, 0);
        }
    }

    // Python writes bit 11 for its UTF-8 names.
    if (HaveTool("python3")) {
        WriteFile(Path("mk.py"), "import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                 "    z.writestr('\\u00e0 \\u20ac \\u4e2d.txt', b'unicode')\n"
                                 "    z.writestr(zipfile.ZipInfo('stored.txt'), b'stored')\n");
        ASSERT_EQ(RunShell("python3 " + ShellQuote(Path("mk.py")) + " " + ShellQuote(Path("py.zip"))), 0);
        TZipDecompressor zip(Path("py.zip"));
        ASSERT_EQ(zip.GetCount(), 2);
        EXPECT_EQ(zip.GetName(0), "à € 中.txt");
        EXPECT_EQ(zip.ExtractToString(0), "unicode");
        EXPECT_EQ(zip.GetHeader(1).Method, 0);
        EXPECT_EQ(zip.ExtractToString(1), "stored");
    }
}

TEST(ZipFile, RefusesAnythingButALocalHeaderFirst)
{
    const std::string good = WriteZip({{"a.txt", "a"}});
    for (const std::string &bad : {std::string("XXXX") + good, std::string("PK"), std::string(), good.substr(good.size() - 22)}) {
        TByteMemoryStream in(bad);
        try {
            TZipDecompressor zip(in);
            ADD_FAILURE() << "accepted";
        } catch (const EZipError &e) {
            EXPECT_STREQ(e.what(), "Il contenuto letto non è un archivio zip");
        }
    }
}

// Read from a file, a refusal names it, and the entry whose data are damaged.
TEST_F(ZipFileOnDisk, RefusalsNameTheFileAndTheEntry)
{
    const std::string text = Path("appunti.kvdoc3");
    WriteFile(text, "non sono un archivio");
    const std::string zlib = std::string(KELVO_SOURCE_DIR) + "/tests/apps/upgrade/data/faults-5/pkg-zlib-english-message.zip";
    const struct {
        std::string File, Message;
        bool Extract;
    } cases[] = {
        {text, "Il file \"" + text + "\" non è un archivio zip", false},
        {zlib, "Dati compressi non validi nel file \"dati.txt\" dell'archivio \"" + zlib + "\"", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        try {
            TZipDecompressor zip(c.File);
            if (c.Extract) zip.ExtractToString(zip.IndexOf("share/dati.txt"));
            ADD_FAILURE() << "accepted";
        } catch (const EZipError &e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
}

TEST(ZipFile, DamagedArchivesAreRefused)
{
    const std::string good = WriteZip({{"Immagini\\foto.png", TextBytes(5000)}});
    const size_t dir = CentralDirectory(good);

    // A wrong CRC in the directory: the data inflate, the check fails.
    std::string crc = good;
    SetLe32(crc, dir + 16, Le32(crc, dir + 16) ^ 1);
    {
        TByteMemoryStream in(crc);
        TZipDecompressor zip(in);
        try {
            zip.ExtractToString(0);
            ADD_FAILURE() << "accepted";
        } catch (const EZipError &e) {
            EXPECT_STREQ(e.what(), "Errore di CRC nella decompressione del file \"foto.png\"");
        }
    }

    struct Case {
        const char *what;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[30 + Le16(good, 26) + 10] ^= 0x55;  // inside the deflate data
    std::string noEnd = good.substr(0, good.size() - 22);
    std::string zip64 = good;
    // A Zip64 end locator in front of the end record.
    std::string locator = "PK\x06\x07" + std::string(16, '\0');
    zip64.insert(EndRecord(zip64), locator);
    const std::vector<Case> cases = {
        {"flipped data", flipped},
        {"truncated", good.substr(0, 60) + good.substr(dir)},
        {"no end record", noEnd},
        {"zip64", zip64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(
            {
                TByteMemoryStream in(c.bytes);
                TZipDecompressor zip(in);
                zip.ExtractToString(0);
            },
            EZipError);
    }
    // The Zip64 refusal says why.
    TByteMemoryStream in(zip64);
    try {
        TZipDecompressor zip(in);
        ADD_FAILURE();
    } catch (const EZipError &e) {
        EXPECT_NE(std::string(e.what()).find("Zip64"), std::string::npos) << e.what();
    }
}

// The bytes of a Zip64 locator inside the directory (an entry's name ending
// right before the end record) are a name, not Zip64.
TEST(ZipFile, ALocatorSignatureInsideTheDirectoryIsAName)
{
    const std::string name = std::string("PK\x06\x07") + "aaaaaaaaaaaa.txt";
    // A file found from outside, written by the program's writer.
    {
        TZipDecompressor zip(std::string(KELVO_SOURCE_DIR) + "/tests/framework/data/faults-3/pk0607-name-written-by-kelvo.zip");
        ASSERT_EQ(zip.GetCount(), 1);
        EXPECT_EQ(zip.GetName(0), name);
        EXPECT_EQ(zip.ExtractToString(0), "hello");
    }
    // The same through the writer, and with other entries before it.
    for (const std::vector<Entry> &entries :
         {std::vector<Entry> {{name, "dati"}}, std::vector<Entry> {{"a.txt", TextBytes(3000)}, {name, "dati"}}}) {
        const std::string bytes = WriteZip(entries);
        ASSERT_EQ(bytes.compare(EndRecord(bytes) - 20, 4, "PK\x06\x07"), 0);
        TByteMemoryStream in(bytes);
        TZipDecompressor zip(in);
        ASSERT_EQ(zip.GetCount(), int(entries.size()));
        EXPECT_EQ(zip.GetName(zip.GetCount() - 1), name);
        EXPECT_EQ(zip.ExtractToString(zip.GetCount() - 1), "dati");
    }
    // The end record's markers still tell Zip64.
    const std::string good = WriteZip({{"a.txt", "a"}});
    for (const size_t field : {size_t(12), size_t(16)}) {
        std::string marked = good;
        SetLe32(marked, EndRecord(marked) + field, 0xFFFFFFFFu);
        TByteMemoryStream in(marked);
        try {
            TZipDecompressor zip(in);
            ADD_FAILURE() << field;
        } catch (const EZipError &e) {
            EXPECT_STREQ(e.what(), "Archivio in formato Zip64: non supportato");
        }
    }
}

TEST(ZipFile, RefusesWhatPassesTheFormatLimits)
{
    TByteMemoryStream out;
    TZipCompressor zip(out);
    HugeStream huge;
    try {
        zip.AddStream(huge, "grande.bin", 0);
        ADD_FAILURE();
    } catch (const EZipError &e) {
        EXPECT_NE(std::string(e.what()).find("4 GB"), std::string::npos) << e.what();
    }
    EXPECT_EQ(zip.GetCount(), 0);
    EXPECT_EQ(out.Size(), 0);  // refused before anything was written
}

TEST(ZipFile, RefusesTheEntryAfter65535)
{
    TByteMemoryStream out;
    TZipCompressor zip(out);
    TByteMemoryStream empty;
    for (int i = 0; i < ZipMaxEntries; ++i)
        zip.AddStream(empty, std::to_string(i), 0);
    EXPECT_THROW(zip.AddStream(empty, "troppi", 0), EZipError);
    zip.Close();
    TByteMemoryStream in(out.Data());
    TZipDecompressor back(in);
    EXPECT_EQ(back.GetCount(), ZipMaxEntries);
    EXPECT_EQ(back.GetName(ZipMaxEntries - 1), std::to_string(ZipMaxEntries - 1));
}

TEST(ZipFile, AnArchiveNotClosedHasNoDirectory)
{
    TByteMemoryStream out;
    {
        TZipCompressor zip(out);
        TByteMemoryStream src(std::string("dati"));
        zip.AddStream(src, "a.txt", 0);
    }
    TByteMemoryStream in(out.Data());
    EXPECT_THROW(TZipDecompressor zip(in), EZipError);
}

// Info-ZIP's Unicode path field as the format describes it.
std::string UnicodePathField(const std::string &stored, const std::string &utf8, uint8_t version = 1)
{
    std::string x = "\x75\x70";
    const size_t size = 5 + utf8.size();
    x += char(size & 0xFF);
    x += char(size >> 8);
    x += char(version);
    const uint32_t crc = BufferCRC32(stored.data(), int64_t(stored.size()), 0xFFFFFFFFu);
    for (int i = 0; i < 4; ++i)
        x += char((crc >> (8 * i)) & 0xFF);
    return x + utf8;
}

TEST(ZipFile, ANameBeyondAsciiCarriesItsUnicodePathInBothHeaders)
{
    struct Case {
        std::string name;
        std::string stored;
        uint16_t flags;
        std::string extra;
    };
    const std::vector<Case> cases = {
        {"perché_€.png", "perch\xE9_\x80.png", 0, UnicodePathField("perch\xE9_\x80.png", "perché_€.png")},
        {"\\Foto\\Città.jpg", "Foto/Citt\xE0.jpg", 0, UnicodePathField("Foto/Citt\xE0.jpg", "Foto/Città.jpg")},
        {"plain.txt", "plain.txt", 0, ""},
        {"中文.txt", "中文.txt", ZipFlagUtf8, UnicodePathField("中文.txt", "中文.txt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = WriteZip({{c.name, "dati"}});
        // Local header: name, then the extra field, then the data.
        ASSERT_EQ(Le16(bytes, 26), c.stored.size());
        EXPECT_EQ(Le16(bytes, 6), c.flags);
        EXPECT_EQ(bytes.substr(30, c.stored.size()), c.stored);
        ASSERT_EQ(Le16(bytes, 28), c.extra.size());
        EXPECT_EQ(bytes.substr(30 + c.stored.size(), c.extra.size()), c.extra);
        // Central record: the same field.
        const size_t dir = CentralDirectory(bytes);
        ASSERT_EQ(Le16(bytes, dir + 30), c.extra.size());
        EXPECT_EQ(bytes.substr(dir + 46 + c.stored.size(), c.extra.size()), c.extra);
        // The data still starts where the local header says.
        TByteMemoryStream in(bytes);
        TZipDecompressor zip(in);
        EXPECT_EQ(zip.ExtractToString(0), "dati");
        EXPECT_EQ(zip.GetHeader(0).Name, c.stored);
    }
}

TEST(ZipFile, EntryNameEncodings)
{
    struct Case {
        std::string name;
        std::string stored;
        uint16_t flags;
    };
    const std::vector<Case> cases = {
        {"plain.txt", "plain.txt", 0},
        {"Perché €.txt", "Perch\xE9 \x80.txt", 0},
        {"中文.txt", "中文.txt", ZipFlagUtf8},
        // "Ã©" in Windows-1252 is C3 A9, which would read back as "é".
        {"Ã©.txt", "Ã©.txt", ZipFlagUtf8},
    };
    for (const Case &c : cases) {
        uint16_t flags = 99;
        EXPECT_EQ(EncodeEntryName(c.name, flags), c.stored) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
        EXPECT_EQ(DecodeEntryName(c.stored, flags, ""), c.name) << c.name;
    }
    // Old names without the flag in Windows-1252.
    EXPECT_EQ(DecodeEntryName("Citt\xE0.png", 0, ""), "Città.png");
    // The Unicode path field wins over the stored bytes only while its CRC
    // matches them: a tool that renamed the entry without updating the field
    // leaves a stale name in it.
    const std::string stored = "Citt\xE0.png";
    EXPECT_EQ(DecodeEntryName(stored, 0, UnicodePathField(stored, "Città€.png")), "Città€.png");
    EXPECT_EQ(DecodeEntryName(stored, 0, UnicodePathField("Altro.png", "Altro€.png")), "Città.png");
    EXPECT_EQ(DecodeEntryName(stored, 0, UnicodePathField(stored, "Città€.png", 2)), "Città.png");
}

TEST(ZipFile, DosDatesRoundTripToTwoSeconds)
{
    uint16_t t, d;
    DateTimeToDos(EncodeDate(2031, 12, 31) + EncodeTime(23, 59, 59, 0), t, d);
    EXPECT_DOUBLE_EQ(DosToDateTime(t, d), EncodeDate(2031, 12, 31) + EncodeTime(23, 59, 58, 0));
    DateTimeToDos(EncodeDate(1970, 1, 1), t, d);
    EXPECT_DOUBLE_EQ(DosToDateTime(t, d), EncodeDate(1980, 1, 1));
}
