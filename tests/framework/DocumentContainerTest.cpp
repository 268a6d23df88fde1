#include "ContainerTestSupport.h"

#include "framework/DocumentContainer.h"
#include "framework/SafeFiles.h"
#include "framework/ZipFile.h"
#include "lib/util/Exceptions.h"

#include <csignal>
#include <sys/stat.h>
#include <thread>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::testing;

namespace {

const std::string kContentsXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contents><document><version>3.1</version></document></contents>\n";

void ExpectInvalidDocument(const std::function<void()> &action, const std::string &container)
{
    try {
        action();
        ADD_FAILURE() << "no warning";
    } catch (const EWarning &e) {
        EXPECT_EQ(e.Message(), "Documento \"" + container + "\" non valido");
    }
}

uint32_t Le32Of(const std::string &s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}

std::vector<std::string> FilesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(DocumentContainer, ParseDocumentVersion)
{
    struct Case {
        const char *text;
        uint16_t version;
    };
    const Case cases[] = {{"2.5", 517}, {"3", 768}, {"1", 256}, {"x.y", 0}, {"", 0}, {"3.x", 768}, {"x.4", 4}, {".7", 7}, {"1.22", 278}};
    for (const Case &c : cases)
        EXPECT_EQ(ParseDocumentVersion(c.text), c.version) << c.text;
}

TEST(DocumentContainer, AttachmentsFolder)
{
    EXPECT_EQ(AttachmentsFolder("/tmp/tmp3F2A.tmp"), "/tmp/tmp3F2A/");
    EXPECT_EQ(AttachmentsFolder("/tmp/cartella.x/lavoro"), "/tmp/cartella.x/lavoro/");
}

class DocumentContainerFiles : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        db_ = RandomBytes(150000, 7);
        WriteFile(Path("work/document.tmp"), db_);
        attachments_ = {Path("work/document/pianta.png"), Path("work/document/relazione.pdf"), Path("work/document/Città.txt")};
        WriteFile(attachments_[0], RandomBytes(40000, 8));
        WriteFile(attachments_[1], TextBytes(60000));
        WriteFile(attachments_[2], "");
    }

    // A zip of the given entries, written by our own writer.
    std::string MakeZip(const std::string &name, const std::vector<std::pair<std::string, std::string>> &entries)
    {
        const std::string file = Path(name);
        TZipCompressor zip(file);
        for (const auto &[entry, data] : entries) {
            TByteMemoryStream s(data);
            zip.AddStream(s, entry, 0);
        }
        zip.Close();
        return file;
    }

    std::string db_;
    std::vector<std::string> attachments_;
};

TEST_F(DocumentContainerFiles, PackedAndExtractedByteIdenticalInOrder)
{
    const std::string container = Path("Casa.kvdoc3");
    EXPECT_TRUE(PackDocument(container, kContentsXml, Path("work/document.tmp"), &attachments_).empty());

    {
        TZipDecompressor zip(container);
        ASSERT_EQ(zip.GetCount(), 5);
        EXPECT_EQ(zip.GetName(0), "contents.xml");
        EXPECT_EQ(zip.GetName(1), "document.mdb");
        EXPECT_EQ(zip.GetName(2), "pianta.png");
        EXPECT_EQ(zip.GetName(3), "relazione.pdf");
        EXPECT_EQ(zip.GetName(4), "Città.txt");
    }
    EXPECT_EQ(ReadDocumentInfo(container), kContentsXml);

    const std::string work = Path("open/tmp1A2B.tmp");
    WriteFile(work, "");
    std::vector<std::string> list = {"stale entry"};
    ExtractDocument(container, work, &list);
    EXPECT_EQ(ReadFile(work), db_);
    ASSERT_EQ(list.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i], Path("open/tmp1A2B/") + fs::path(attachments_[i]).filename().string());
        EXPECT_EQ(ReadFile(list[i]), ReadFile(attachments_[i]));
    }
}

TEST_F(DocumentContainerFiles, MissingAttachmentIsReportedAndTheRestSaved)
{
    std::vector<std::string> list = {attachments_[0], Path("work/document/sparito.jpg"), attachments_[1]};
    const std::string container = Path("Casa.kvdoc3");
    const std::vector<std::string> missing = PackDocument(container, kContentsXml, Path("work/document.tmp"), &list);
    EXPECT_EQ(missing, std::vector<std::string>{Path("work/document/sparito.jpg")});
    EXPECT_EQ(list.size(), 3u);  // the list entry is kept
    const std::string message = MissingAttachmentsMessage(missing);
    EXPECT_NE(message.find("sparito.jpg"), std::string::npos);
    EXPECT_TRUE(MissingAttachmentsMessage({}).empty());

    TZipDecompressor zip(container);
    ASSERT_EQ(zip.GetCount(), 4);
    EXPECT_EQ(zip.GetName(3), "relazione.pdf");
}

TEST_F(DocumentContainerFiles, WhichEntriesBecomeAttachments)
{
    // Only the two known entries: no side folder, the list untouched.
    const std::string two = MakeZip("two.kvdoc3", {{"contents.xml", kContentsXml}, {"document.mdb", "db"}});
    const std::string work = Path("w/tmpA.tmp");
    WriteFile(work, "");
    std::vector<std::string> list = {"kept"};
    ExtractDocument(two, work, &list);
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
    EXPECT_FALSE(fs::exists(Path("w/tmpA")));

    // Two entries, one an attachment: it is extracted. The database is found
    // in capitals; a second database entry is neither used nor attached.
    const std::string mixed = MakeZip("mixed.kvdoc3", {{"DOCUMENT.MDB", "first"}, {"foto.png", "png"},
                                                       {"document.mdb", "second"}, {"Immagini\\pianta.png", "sub"},
                                                       {"Immagini\\", ""}});
    ExtractDocument(mixed, work, &list);
    EXPECT_EQ(ReadFile(work), "first");
    EXPECT_EQ(list, (std::vector<std::string>{Path("w/tmpA/foto.png"), Path("w/tmpA/Immagini/pianta.png")}));
    EXPECT_EQ(ReadFile(list[1]), "sub");

    // Without a list nothing but the database is written.
    const std::string work2 = Path("w/tmpB.tmp");
    ExtractDocument(mixed, work2, nullptr);
    EXPECT_EQ(ReadFile(work2), "first");
    EXPECT_FALSE(fs::exists(Path("w/tmpB")));
}

// The result set as a document class names it to the container.
const TEntryRules kResultSet{{"calcolo.xml", "calcoloRef.xml", "calcoloRefAPE.xml", "calcoloNZEB.xml",
                              "calcoloDiagnosi.xml", "scenari.xml", "scenariDiagnosi.xml"},
                             {}};

// A document recovered after a kill while its results were written carried
// the calculation's temporary files: they are neither taken out of it nor
// packed again, so its next save is without them.
TEST_F(DocumentContainerFiles, TemporaryFilesAreNoPartOfADocument)
{
    const std::string recovered =
        std::string(KELVO_SOURCE_DIR) + "/tests/framework/data/faults-5/recovered-with-tmp-entries.kvdoc3";
    const std::string work = Path("w/tmpR.tmp");
    WriteFile(work, "");
    std::vector<std::string> list;
    ExtractDocument(recovered, work, &list, kResultSet);
    std::vector<std::string> names;
    for (const std::string &path : list) names.push_back(fs::path(path).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"calcolo.xml", "calcoloDiagnosi.xml", "calcoloNZEB.xml", "calcoloRef.xml",
                                               "calcoloRefAPE.xml", "scenari.xml", "scenariDiagnosi.xml"}));
    EXPECT_EQ(FilesIn(Path("w/tmpR")).size(), names.size()) << "nothing else is written";

    // Files of each temporary form in the list are left out of the save, and
    // not reported missing either.
    std::vector<std::string> withTemporaries = list;
    for (const char *name : {"calcoloRef.xml.tmp", ".calcolo.xml.tmp.21103.0.tmp", ".kelvo-0123456789ab.tmp",
                             ".kelvo-set.journal", "scenari.xml.tmp"}) {
        withTemporaries.push_back(Path("w/tmpR/") + name);
        if (std::string(name) != "scenari.xml.tmp") WriteFile(withTemporaries.back(), "a metà");
    }
    const std::string saved = Path("Casa.kvdoc3");
    EXPECT_TRUE(SaveDocumentFile(saved, kContentsXml, work, &withTemporaries, kResultSet).empty());
    TZipDecompressor zip(saved);
    ASSERT_EQ(zip.GetCount(), int(names.size()) + 2);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(zip.GetName(int(i) + 2), names[i]);
}

// An attachment the user added is kept whatever its name: only the result
// set's temporaries, at the top of the side folder, are the program's.
TEST_F(DocumentContainerFiles, AnAttachmentIsKeptWhateverItsName)
{
    const std::string fixture =
        std::string(KELVO_SOURCE_DIR) + "/tests/framework/data/faults-6/attachment-named-xml-tmp-dropped.kvdoc3";
    const std::string work = Path("w/tmpU.tmp");
    WriteFile(work, "");
    std::vector<std::string> list;
    ExtractDocument(fixture, work, &list, kResultSet);
    std::vector<std::string> names;
    for (const std::string &path : list) names.push_back(fs::path(path).filename().string());
    for (const char *name : {"misure.xml.tmp", "rilievo.pdf", "calcolo.xml"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    // Saved, with more files of the user's named like the program's temporaries.
    for (const char *name : {".misure.xml.21103.0.tmp", ".kelvo-nota.txt"}) {
        list.push_back(Path("w/tmpU/") + name);
        WriteFile(list.back(), name);
    }
    const std::string saved = Path("Appartamento.kvdoc3");
    EXPECT_TRUE(SaveDocumentFile(saved, kContentsXml, work, &list, kResultSet).empty());
    TZipDecompressor zip(saved);
    std::vector<std::string> entries;
    for (int i = 0; i < zip.GetCount(); ++i) entries.push_back(zip.GetName(i));
    for (const char *name : {"misure.xml.tmp", "rilievo.pdf", ".misure.xml.21103.0.tmp", ".kelvo-nota.txt"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), name), entries.end()) << name;
    EXPECT_EQ(zip.ExtractToString(zip.IndexOf("misure.xml.tmp")).size(), 34u);
}

// Attachments in subfolders of the side folder, as a container may carry
// them: saved where they were extracted, so two files of one name in two
// folders stay two files with their own contents (they were packed under
// their bare names, the second overwriting the first at the next opening).
TEST_F(DocumentContainerFiles, AttachmentsInSubfoldersKeepTheirPlace)
{
    const std::string container = MakeZip("sottocartelle.kvdoc3", {{"contents.xml", kContentsXml},
                                                                    {"document.mdb", "db"},
                                                                    {"Rilievo/nota.txt", "piano terra"},
                                                                    {"Progetto/nota.txt", "primo piano"},
                                                                    {"foto.png", "f"}});
    const std::string work = Path("w/tmpS.tmp"), again = Path("v/tmpT.tmp");
    WriteFile(work, "");
    WriteFile(again, "");
    std::vector<std::string> list;
    ExtractDocument(container, work, &list, kResultSet);
    ASSERT_EQ(list.size(), 3u);

    const std::string saved = Path("Casa.kvdoc3");
    EXPECT_TRUE(SaveDocumentFile(saved, kContentsXml, work, &list, kResultSet).empty());
    std::vector<std::string> reopened;
    ExtractDocument(saved, again, &reopened, kResultSet);
    EXPECT_EQ(FilesIn(Path("v/tmpT")), (std::vector<std::string>{"Progetto", "Progetto/nota.txt", "Rilievo",
                                                                  "Rilievo/nota.txt", "foto.png"}));
    EXPECT_EQ(ReadFile(Path("v/tmpT/Rilievo/nota.txt")), "piano terra");
    EXPECT_EQ(ReadFile(Path("v/tmpT/Progetto/nota.txt")), "primo piano");

    // A file kept outside the side folder is packed by its name, as before.
    WriteFile(Path("altrove/pianta.png"), "p");
    list.push_back(Path("altrove/pianta.png"));
    EXPECT_TRUE(SaveDocumentFile(saved, kContentsXml, work, &list, kResultSet).empty());
    TZipDecompressor zip(saved);
    EXPECT_GE(zip.IndexOf("pianta.png"), 0);
}

TEST_F(DocumentContainerFiles, InvalidContainersGiveTheWarningWithTheFullPath)
{
    const std::string noDb = MakeZip("nodb.kvdoc3", {{"contents.xml", kContentsXml}, {"foto.png", "x"}});
    const std::string work = Path("w/tmpC.tmp");
    WriteFile(work, "");
    std::vector<std::string> list;
    ExpectInvalidDocument([&] { ExtractDocument(noDb, work, &list); }, noDb);

    // A corrupted CRC, in the database and in the descriptor.
    const std::string good = MakeZip("good.kvdoc3", {{"contents.xml", kContentsXml}, {"document.mdb", TextBytes(3000)}});
    std::string bytes = ReadFile(good);
    const size_t dir = Le32Of(bytes, bytes.size() - 22 + 16);
    for (size_t record : {dir, dir + 46 + 12}) {
        std::string bad = bytes;
        bad[record + 16] ^= 0x01;
        const std::string file = Path("crc.kvdoc3");
        WriteFile(file, bad);
        if (record == dir)
            ExpectInvalidDocument([&] { ReadDocumentInfo(file); }, file);
        else
            ExpectInvalidDocument([&] { ExtractDocument(file, work, &list); }, file);
    }

    // Not a zip; a missing file; a relative name is reported in full.
    WriteFile(Path("text.kvdoc3"), "PK but not really a zip");
    ExpectInvalidDocument([&] { ExtractDocument(Path("text.kvdoc3"), work, &list); }, Path("text.kvdoc3"));
    ExpectInvalidDocument([&] { ReadDocumentInfo(Path("missing.kvdoc3")); }, Path("missing.kvdoc3"));
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    ExpectInvalidDocument([&] { ReadDocumentInfo("text.kvdoc3"); }, Path("text.kvdoc3"));
    fs::current_path(before);

    // A container without a descriptor is no error.
    const std::string bare = MakeZip("bare.kvdoc3", {{"document.mdb", "db"}});
    EXPECT_EQ(ReadDocumentInfo(bare), std::nullopt);
}

// A sound document that the disk cannot take out is not called damaged: the
// message says the working folder is full (here /dev/full, whose every write
// fails as a full disk does).
TEST_F(DocumentContainerFiles, AFullWorkingFolderIsToldAsSuchNotAsADamagedDocument)
{
    const std::string good = MakeZip("Casa.kvdoc3", {{"contents.xml", kContentsXml}, {"document.mdb", TextBytes(3000)}});
    try {
        ExtractDocument(good, "/dev/full", nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EWarning &e) {
        ADD_FAILURE() << "told as damaged: " << e.Message();
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.ErrorCode, ENOSPC);
        EXPECT_NE(e.Message().find("Impossibile aprire il documento \"" + good + "\""), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("la cartella di lavoro \"/dev\" è piena (spazio su disco esaurito)"), std::string::npos)
            << e.Message();
    }
}

// "Salva" over a document its owner made read-only leaves it as it is and
// says why, for root too (who may write any file).
TEST_F(DocumentContainerFiles, AReadOnlyDocumentIsNotOverwritten)
{
    const std::string document = Path("Casa.kvdoc3");
    SaveDocumentFile(document, kContentsXml, Path("work/document.tmp"), nullptr);
    ::chmod(document.c_str(), 0444);
    const std::string kept = ReadFile(document);
    EXPECT_TRUE(IsReadOnlyFile(document));
    try {
        SaveDocumentFile(document, "<changed/>", Path("work/document.tmp"), nullptr);
        ADD_FAILURE() << "overwritten";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Message(), "Il documento \"" + document +
                                   "\" è di sola lettura e non viene sovrascritto: salvarlo in un altro file con "
                                   "\"Salva con nome\".");
    }
    EXPECT_EQ(ReadFile(document), kept);
    ::chmod(document.c_str(), 0644);
    EXPECT_FALSE(IsReadOnlyFile(document));
    SaveDocumentFile(document, "<changed/>", Path("work/document.tmp"), nullptr);
    EXPECT_EQ(ReadDocumentInfo(document), "<changed/>");
}

TEST_F(DocumentContainerFiles, EntryNamesThatLeaveTheSideFolderAreRefused)
{
    const char *names[] = {"../evil", "..\\evil", "a/../../evil", "C:/evil", "c:evil", "//abs/evil", "ok/../../evil"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const std::string container = MakeZip("evil.kvdoc3", {{"document.mdb", "db"}, {"good.png", "g"}, {name, "pwned"}});
        const std::string work = Path("w/deep/tmpE.tmp");
        WriteFile(work, "");
        std::vector<std::string> list;
        ExpectInvalidDocument([&] { ExtractDocument(container, work, &list); }, container);
        EXPECT_FALSE(fs::exists(Path("w/evil")));
        EXPECT_FALSE(fs::exists(Path("w/deep/evil")));
        EXPECT_FALSE(fs::exists(Path("w/deep/tmpE"))) << "side folder left behind";
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(DocumentContainerFiles, SaveReplacesTheDocumentOnlyWhenComplete)
{
    const std::string document = Path("docs/Casa.kvdoc3");
    fs::create_directories(Path("docs"));
    EXPECT_TRUE(SaveDocumentFile(document, kContentsXml, Path("work/document.tmp"), &attachments_).empty());
    ::chmod(document.c_str(), 0640);
    const std::string first = ReadFile(document);

    // A save that fails midway (the database cannot be read) leaves the
    // previous file as it was and nothing beside it.
    EXPECT_THROW(SaveDocumentFile(document, "<changed/>", Path("work/missing.tmp"), &attachments_), EInOutError);
    EXPECT_EQ(ReadFile(document), first);
    EXPECT_EQ(FilesIn(Path("docs")), std::vector<std::string>{"Casa.kvdoc3"});

    // A successful save replaces it and keeps its permissions.
    WriteFile(Path("work/document.tmp"), "new database");
    SaveDocumentFile(document, "<changed/>", Path("work/document.tmp"), nullptr);
    EXPECT_EQ(ReadDocumentInfo(document), "<changed/>");
    struct stat st {};
    ASSERT_EQ(::stat(document.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(Path("docs")), std::vector<std::string>{"Casa.kvdoc3"});

    // Through a symbolic link the link stays and its target is replaced.
    fs::create_symlink(document, Path("link.kvdoc3"));
    SaveDocumentFile(Path("link.kvdoc3"), kContentsXml, Path("work/document.tmp"), nullptr);
    EXPECT_TRUE(fs::is_symlink(Path("link.kvdoc3")));
    EXPECT_EQ(ReadDocumentInfo(document), kContentsXml);
}

TEST_F(DocumentContainerFiles, KilledInTheMiddleOfASaveTheOldFileSurvives)
{
    const std::string document = Path("docs/Casa.kvdoc3");
    fs::create_directories(Path("docs"));
    SaveDocumentFile(document, kContentsXml, Path("work/document.tmp"), &attachments_);
    const std::string before = ReadFile(document);
    // Large and incompressible, so that the save takes a while.
    WriteFile(Path("work/big.tmp"), RandomBytes(48 * 1024 * 1024, 9));

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            SaveDocumentFile(document, "<killed/>", Path("work/big.tmp"), nullptr);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    // Kill the child once the new container has started to grow.
    bool killed = false;
    for (int i = 0; i < 2000 && !killed; ++i) {
        for (const auto &e : fs::directory_iterator(Path("docs")))
            if (std::error_code ec; e.path().filename() != "Casa.kvdoc3" && fs::file_size(e.path(), ec) > 1024 * 1024 && !ec) {
                ::kill(child, SIGKILL);
                killed = true;
                break;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(killed) << "the save ended before it could be interrupted";
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(ReadFile(document), before);
    EXPECT_EQ(ReadDocumentInfo(document), kContentsXml);
    const std::string work = Path("w/tmpK.tmp");
    WriteFile(work, "");
    std::vector<std::string> list;
    ExtractDocument(document, work, &list);
    EXPECT_EQ(ReadFile(work), db_);
    EXPECT_EQ(list.size(), 3u);

    // The killed save left its temporary file; the next save that succeeds
    // takes it away.
    std::vector<std::string> left = FilesIn(Path("docs"));
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(IsSiblingTempName(left[0])) << left[0];
    EXPECT_GT(fs::file_size(Path("docs/" + left[0])), 1024u * 1024u);
    SaveDocumentFile(document, kContentsXml, Path("work/document.tmp"), &attachments_);
    EXPECT_EQ(FilesIn(Path("docs")), std::vector<std::string>{"Casa.kvdoc3"});
}

TEST_F(DocumentContainerFiles, MovingTheSideFolder)
{
    const std::string from = Path("work/document");
    MoveFolder(from, Path("moved"));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(ReadFile(Path("moved/relazione.pdf")), TextBytes(60000));

    // A failed move is an error, and the files stay where they were.
    WriteFile(Path("busy/x.txt"), "x");
    EXPECT_THROW(MoveFolder(Path("moved"), Path("busy")), EInOutError);
    EXPECT_TRUE(fs::exists(Path("moved/relazione.pdf")));
    EXPECT_THROW(MoveFolder(Path("nothing"), Path("elsewhere")), EInOutError);
}
