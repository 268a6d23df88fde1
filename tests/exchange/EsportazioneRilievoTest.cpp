// The survey export as a file: zip or text, its encodings, what is refused
// as not an export, and the names of the new documents in the work area.

#include "exchange/EsportazioneRilievo.h"

#include "framework/ByteStreams.h"
#include "framework/ZipFile.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kelvo::exchange {
namespace {

namespace dfs = std::filesystem;

// Two surveys in a fixed order, with a non-ASCII letter written as its two UTF-8 bytes so that the
// encoding of the source file does not matter. The empty second member shows that other tables may
// stand beside the surveys.
const std::string kEsportazione =
    "{\"sopralluogo\":{\"inserted\":[{\"localKey\":\"a\",\"descrizione\":\"Forl\xC3\xAC\"},"
    "{\"localKey\":\"b\",\"descrizione\":\"Casa\"}]},\"piano\":{\"inserted\":[]}}";

// Gives each test a folder of its own, named after the process and the test, so that test programs
// running at the same time do not share files.
class EsportazioneRilievo : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = (dfs::temp_directory_path() / ("kelvo_rilievo_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        // An earlier process with the same number may have left the folder behind; old files would
        // change which names are free.
        dfs::remove_all(dir);
        dfs::create_directories(dir);
    }
    // Runs after a failed assertion too, so a failing test leaves no folder.
    void TearDown() override { dfs::remove_all(dir); }

    // Writes the bytes unchanged in binary mode and returns the path. The stream is a temporary,
    // closed at the end of its statement, so the file is complete before the path is used. An
    // existing file of that name is replaced.
    std::string File(const std::string &name, const std::string &bytes)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Packs the entries in the given order and returns the path of the archive.
    std::string Zip(const std::string &name, const std::vector<std::pair<std::string, std::string>> &entries)
    {
        const std::string path = dir + "/" + name;
        framework::TZipCompressor zip(path);
        for (const auto &[entry, bytes] : entries) {
            framework::TByteMemoryStream m(bytes);
            zip.AddStream(m, entry, 45000);
        }
        // A zip keeps its directory at the end, so the archive has to be closed before a reader
        // opens the path.
        zip.Close();
        return path;
    }
    // The survey pointers lead into root, so the titles are copied out as strings while the caller
    // still holds the tree. An export without surveys raises here.
    static std::vector<std::string> Titoli(TJSONValue &root)
    {
        std::vector<std::string> r;
        for (TJSONValue *s : SopralluoghiRilievo(root)) r.push_back(TitoloSopralluogo(*s));
        return r;
    }
};

TEST_F(EsportazioneRilievo, AZipAndATextFileGiveTheSameSurveys)
{
    const std::vector<std::string> attesi = {"Forl\xC3\xAC", "Casa"};
    // The picture comes first in the archive, so the reader has to find Export.json by name
    // instead of taking the first entry.
    auto zip = LeggiEsportazioneRilievo(Zip("e.zip", {{"foto/1.jpg", "\xFF\xD8xx"}, {"Export.json", kEsportazione}}));
    EXPECT_EQ(Titoli(*zip), attesi);
    auto testo = LeggiEsportazioneRilievo(File("e.json", kEsportazione));
    EXPECT_EQ(Titoli(*testo), attesi);
}

TEST_F(EsportazioneRilievo, AccentedNamesSurviveEveryEncoding)
{
    // Byte EC is the accented letter and byte 80 the euro sign in code page 1252. Neither sequence
    // is valid UTF-8, and in Latin-1 byte 80 would be a control character, so the euro tells the
    // two code pages apart.
    const std::string cp1252 = "{\"sopralluogo\":{\"inserted\":[{\"descrizione\":\"Forl\xEC \x80\"}]}}";
    // The byte order mark of little-endian UTF-16.
    std::string utf16le = "\xFF\xFE";
    for (const char16_t u : std::u16string(u"{\"sopralluogo\":{\"inserted\":[{\"descrizione\":\"Forl\u00EC \u20AC\"}]}}")) {
        // The low byte goes first: the euro sign, U+20AC, becomes AC 20.
        utf16le += char(u & 0xFF);
        utf16le += char(u >> 8);
    }
    struct Caso {
        const char *Nome;
        std::string Bytes;
    } casi[] = {
        {"utf8", "{\"sopralluogo\":{\"inserted\":[{\"descrizione\":\"Forl\xC3\xAC \xE2\x82\xAC\"}]}}"},
        {"utf8bom", "\xEF\xBB\xBF{\"sopralluogo\":{\"inserted\":[{\"descrizione\":\"Forl\xC3\xAC \xE2\x82\xAC\"}]}}"},
        {"cp1252", cp1252},
        {"utf16", utf16le},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        auto root = LeggiEsportazioneRilievo(File(std::string(c.Nome) + ".json", c.Bytes));
        EXPECT_EQ(Titoli(*root), std::vector<std::string>{"Forl\xC3\xAC \xE2\x82\xAC"});
        // The same bytes go through the archive as well, so decoding must work alike on both
        // paths.
        auto zip = LeggiEsportazioneRilievo(Zip(std::string(c.Nome) + ".zip", {{"Export.json", c.Bytes}}));
        EXPECT_EQ(Titoli(*zip), std::vector<std::string>{"Forl\xC3\xAC \xE2\x82\xAC"});
    }
}

// Every case must raise the same warning with the same text, whether the container, the syntax or
// the content is wrong. An exception of another type escapes the catch and fails the test.
TEST_F(EsportazioneRilievo, WhatIsNotAnExportIsRefusedAsSuch)
{
    const std::string zip = Zip("buona.zip", {{"Export.json", kEsportazione}});
    std::ifstream in(zip, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string casuale;
    // A fixed formula makes the same bytes on every run: 13, then 7932 % 256 = 252. As 7919 is
    // odd, each run of 256 bytes holds every byte value once.
    for (int i = 0; i < 4096; ++i) casuale += char((i * 7919 + 13) % 256);
    // Half an archive has lost the directory at its end. The archive with export.txt holds valid
    // text under the wrong name, and the array holds a valid export one level too deep.
    struct Caso {
        const char *Nome;
        std::string Percorso;
    } casi[] = {
        {"truncated zip", File("tronca.zip", bytes.substr(0, bytes.size() / 2))},
        {"zip without Export.json", Zip("altro.zip", {{"export.txt", kEsportazione}})},
        {"random bytes", File("caso.bin", casuale)},
        {"empty file", File("vuoto.json", "")},
        {"array root", File("array.json", "[" + kEsportazione + "]")},
        {"no surveys member", File("senza.json", "{\"piano\":{\"inserted\":[]}}")},
        {"malformed text", File("rotto.json", "{\"sopralluogo\": {\"inserted\": [")},
        {"missing file", dir + "/nessuno.json"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        try {
            LeggiEsportazioneRilievo(c.Percorso);
            ADD_FAILURE() << "read";
        } catch (const EWarning &e) {
            EXPECT_STREQ(e.what(), kMsgFormatoRilievoNonRiconosciuto);
        }
    }
}

// An export whose survey member is present but holds no survey is read without complaint, and only
// asking for the surveys raises. In the last text the list has entries, but a number and a string
// are not surveys.
TEST_F(EsportazioneRilievo, AnExportWithoutSurveysIsSaidSo)
{
    for (const char *testo : {"{\"sopralluogo\":{\"inserted\":[]}}", "{\"sopralluogo\":{}}", "{\"sopralluogo\":null}",
                              "{\"sopralluogo\":{\"inserted\":[1, \"x\"]}}"}) {
        SCOPED_TRACE(testo);
        // Stands outside the try block: a refusal by the reader would be the wrong answer here and
        // must fail the test.
        auto root = LeggiEsportazioneRilievo(File("e.json", testo));
        try {
            SopralluoghiRilievo(*root);
            ADD_FAILURE() << "surveys found";
        } catch (const EWarning &e) {
            EXPECT_STREQ(e.what(), kMsgNessunSopralluogo);
        }
    }
}

TEST_F(EsportazioneRilievo, TheTitleNamesAFileInTheWorkAreaOnly)
{
    // In "Casa 1.2" the ".2" gives way to the extension, while "../../x" keeps its dots and only
    // the slashes become underscores. A title of two dots gets a leading underscore, and "null" is
    // a title like any other.
    struct Caso {
        const char *Titolo, *Nome;
    } casi[] = {
        {"Casa 1.2", "Casa 1.kvdoc3"},
        {"Casa", "Casa.kvdoc3"},
        {"../../x", ".._.._x.kvdoc3"},
        {"a/b", "a_b.kvdoc3"},
        {"c:\\d*e?", "c__d_e_.kvdoc3"},
        {"..", "_..kvdoc3"},
        {"/", "_.kvdoc3"},
        {"null", "null.kvdoc3"},
        {"Forl\xC3\xAC", "Forl\xC3\xAC.kvdoc3"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Titolo);
        const std::string p = PercorsoDocumentoRilievo(dir, c.Titolo, ".kvdoc3");
        EXPECT_EQ(p, dir + "/" + c.Nome);
        // Checks the folder apart from the name: no title may lead out of it or into a subfolder.
        EXPECT_EQ(dfs::path(p).parent_path().string(), dir);
    }
    // A long title is cut so that the name fits, never splitting a character.
    std::string lungo;
    // Each letter takes two bytes, so the title is 400 bytes long and cannot fit in a name of 255.
    for (int i = 0; i < 200; ++i) lungo += "\xC3\xA8";
    const std::string nome = dfs::path(PercorsoDocumentoRilievo(dir, lungo, ".kvdoc3")).filename().string();
    EXPECT_LE(nome.size(), 255u);
    EXPECT_EQ(nome.substr(nome.size() - 7), ".kvdoc3");
    // Seven bytes are the extension. An even number before it means that only whole two-byte
    // letters were kept: at most 248 bytes, or 124 letters.
    EXPECT_EQ((nome.size() - 7) % 2, 0u);
}

TEST_F(EsportazioneRilievo, ATakenNameGetsTheNextNumber)
{
    File("Casa.kvdoc3", "");
    File("Casa [1].kvdoc3", "");
    // The link's target does not exist, so a check that follows links would call the name free. It
    // is taken all the same, and the number must move on to 3.
    dfs::create_symlink(dir + "/nessuno", dir + "/Casa [2].kvdoc3");
    // Working out a path creates no file, which is why the next check gets number 3 again.
    EXPECT_EQ(PercorsoDocumentoRilievo(dir, "Casa", ".kvdoc3"), dir + "/Casa [3].kvdoc3");
    // The title's own extension does not hide the number.
    EXPECT_EQ(PercorsoDocumentoRilievo(dir, "Casa.1", ".kvdoc3"), dir + "/Casa [3].kvdoc3");
}

} // namespace
} // namespace kelvo::exchange
