#include "TestPaths.h"
#include "DocsTestSupport.h"

#include "framework/DocumentContainer.h"
#include "framework/ZipFile.h"
#include "framework/dmDocsManagerBase.h"
#include "framework/dmDocumentBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/JetImport.h"
#include "lib/util/DateTime.h"
#include "lib/util/StrUtils.h"

#include <sys/stat.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::testing;

namespace {

// A document class that records what the restructure hooks saw.
class TTestDocumentClass : public TDocumentClass {
public:
    std::unique_ptr<TDocumentBase> Create(TDocsManagerBase *owner) const override;
    void ConvertDatabase(db::TQXConnection &connection, uint16_t oldVersion) const override
    {
        convertedFrom.push_back(oldVersion);
        const std::string side = AttachmentsFolder(connection.FileName());
        if (dfs::is_directory(side))
            for (const auto &e : dfs::directory_iterator(side)) attachmentsSeen.push_back(e.path().filename().string());
    }
    void UpgradeData(db::SqliteDatabase &oldDb, db::SqliteDatabase &newDb) const override
    {
        ++upgrades;
        if (onUpgrade) onUpgrade(oldDb, newDb);
    }
    mutable std::vector<uint16_t> convertedFrom;
    mutable std::vector<std::string> attachmentsSeen;
    mutable int upgrades = 0;
    std::function<void(db::SqliteDatabase &, db::SqliteDatabase &)> onUpgrade;
    // When set, the documents also read the materials through this SQL.
    std::string materialsSql;
};

class TTestDocument : public TDocumentBase {
public:
    TTestDocument(TDocsManagerBase *owner, const TTestDocumentClass &cls) : TDocumentBase(owner), cls_(cls)
    {
        if (cls.materialsSql.empty()) return;
        Materiali.SetConnection(&Connection);
        Materiali.SetCommandType(db::cmdText);
        Materiali.SetCommandText(cls.materialsSql);
    }
    const TDocumentClass &GetClass() const override { return cls_; }
    db::TQXDataSet Materiali;

private:
    const TDocumentClass &cls_;
};

std::unique_ptr<TDocumentBase> TTestDocumentClass::Create(TDocsManagerBase *owner) const
{
    return std::make_unique<TTestDocument>(owner, *this);
}

// A document database of an older minor version: DatiGenerali without
// MetodoCalcolo, a tree row and a name longer than the template allows when
// asked.
const std::string OldDocumentSql(int minor, const std::string &treeName = "Edificio")
{
    return "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER, CreazioneDa TEXT(255), "
           "CreazioneData DATETIME, RistruttDa TEXT(255), RistruttData DATETIME);"
           "INSERT INTO _Versione VALUES (1, " +
           std::to_string(minor) +
           ", 'Kelvo.exe 3.0.1', '2020-01-02 03:04:05', NULL, NULL);"
           "CREATE TABLE Tree (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Posizione INTEGER, "
           "Tipo INTEGER, Nome TEXT(400) COLLATE JETNOCASE);"
           "INSERT INTO Tree VALUES (1, NULL, 1, 1, '" +
           treeName +
           "');"
           "CREATE TABLE DatiGenerali (ID LONG PRIMARY KEY);"
           "INSERT INTO DatiGenerali VALUES (1);";
}

class DocumentBaseTest : public DocsFolder {
protected:
    // An older document with two attachments, one in a subfolder.
    std::string OldContainer(const std::string &name, int minor, const std::string &treeName = "Edificio")
    {
        const std::string database = dir + "/src/old.mdb";
        dfs::create_directories(dir + "/src");
        MakeDatabase(database, OldDocumentSql(minor, treeName));
        PutFile(dir + "/src/pianta.png", "PNG-bytes");
        PutFile(dir + "/src/relazione.txt", "Relazione tecnica");
        return MakeContainer(Doc(name), "1." + std::to_string(minor), database,
                             {dir + "/src/pianta.png", dir + "/src/relazione.txt"});
    }

    TTestDocumentClass cls;
};

TEST(DocumentInfo, ValuesLiveUnderContentsAndMissingOnesAreNull)
{
    TDocumentInfo info;
    EXPECT_TRUE(info.GetValue("document", "version").IsNull());
    info.SetValue("document", "version", "1.24");
    info.SetValue("document", "creation", "");
    info.SetValue("document", "creationdate", Variant::FromDateTime(EncodeDate(2024, 3, 5) + EncodeTime(6, 7, 8, 0)));
    EXPECT_EQ(info.GetValue("document", "version").AsString(), "1.24");
    EXPECT_TRUE(info.GetValue("document", "creation").IsNull());
    EXPECT_TRUE(info.GetValue("altro", "version").IsNull());

    const std::string text = info.SaveToText();
    EXPECT_NE(text.find("<contents><document><version>1.24</version><creation/>"), std::string::npos) << text;
    EXPECT_EQ(text.find("altro"), std::string::npos) << "reading created an element";

    TDocumentInfo back;
    back.LoadFromText(text);
    EXPECT_EQ(back.GetValue("document", "version").AsString(), "1.24");
    EXPECT_NE(back.GetValue("document", "creationdate").AsString().find("2024-03-05"), std::string::npos);
    EXPECT_THROW(back.LoadFromText("<contents><document>"), EXMLError);
}

TEST(DocumentFilters, OpenDialogFilter)
{
    const std::string own = "Documenti di Kelvo (*.kvdoc3)|*.kvdoc3";
    EXPECT_EQ(GetOpenDialogFilter("Documenti di Kelvo", ".kvdoc3"), own);

    TestFilter previous(".kvdoc", "Edificio di Tessaril Kelvo 2", [](const std::string &) { return false; });
    TestFilter hidden("", "Nascosto", [](const std::string &) { return false; });
    TestFilter zip(".kvdoc.zip", "Salvataggio di Tessaril Kelvo 2", [](const std::string &) { return false; });
    ScopedFilter a(previous), b(hidden), c(zip);
    RegisterDocumentFilter(previous);  // a second registration keeps one entry
    EXPECT_EQ(GetOpenDialogFilter("Documenti di Kelvo", ".kvdoc3"),
              "Tutti i documenti (*.kvdoc3;*.kvdoc;*.kvdoc.zip)|*.kvdoc3;*.kvdoc;*.kvdoc.zip|" + own +
                  "|Edificio di Tessaril Kelvo 2 (*.kvdoc)|*.kvdoc|Salvataggio di Tessaril Kelvo 2 (*.kvdoc.zip)|*.kvdoc.zip");
}

TEST_F(DocumentBaseTest, NewDocumentHasOneDatiGeneraliRowAndCreationStamps)
{
    const TDateTime before = Now();
    std::string workFile;
    {
        TDocumentBase document;
        document.NewDocument();
        workFile = document.WorkFileName();
        EXPECT_EQ(dfs::path(workFile).parent_path().string(), TPathUtils::WorkFilesFolder());
        EXPECT_TRUE(document.FileName().empty());

        db::ResultSet rows = document.Connection.Query("SELECT ID FROM DatiGenerali");
        ASSERT_EQ(rows.rows.size(), 1u);
        EXPECT_EQ(rows.rows[0][0].AsInteger(), 1);
        EXPECT_EQ(document.DatiGenerali.RecordCount(), 1);

        db::ResultSet stamp = document.Connection.Query("SELECT CreazioneDa, CreazioneData, RistruttDa FROM _Versione");
        ASSERT_EQ(stamp.rows.size(), 1u);
        EXPECT_EQ(stamp.rows[0][0].AsString(), ProgramStampText());
        EXPECT_TRUE(StartsWith(ProgramStampText(), "test_framework "));
        EXPECT_GE(stamp.rows[0][1].AsDateTime(), before - 1.0 / 86400);
        EXPECT_LE(stamp.rows[0][1].AsDateTime(), Now() + 1.0 / 86400);
        EXPECT_TRUE(stamp.rows[0][2].IsNull());

        // EnsureDatiGenerali never adds a second row.
        document.EnsureDatiGenerali();
        EXPECT_EQ(document.Connection.Query("SELECT ID FROM DatiGenerali").rows.size(), 1u);
        document.AddAttachment("/elsewhere/foto.png");
        EXPECT_TRUE(dfs::is_directory(document.GetAttachmentsPath()));
    }
    EXPECT_FALSE(dfs::exists(workFile)) << "the working copy outlived its document";
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(DocumentBaseTest, NewDocumentWithoutTemplateLeavesNothing)
{
    dfs::remove(Template());
    TDocumentBase document;
    EXPECT_ANY_THROW(document.NewDocument());
    EXPECT_TRUE(document.WorkFileName().empty());
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(DocumentBaseTest, SaveAndPrepareAgainKeepDataAttachmentsAndDescriptor)
{
    const std::string file = Doc("Casa.kvdoc3");
    {
        TDocumentBase document;
        document.NewDocument();
        document.DatiGenerali.Edit();
        document.DatiGenerali.FieldByName("MetodoCalcolo").SetAsInteger(5);
        document.DatiGenerali.Post();
        EXPECT_TRUE(document.IsModified());
        PutFile(document.AddAttachment("foto.png"), "foto");
        PutFile(document.AddAttachment("/altrove/foto.png"), "foto");  // the same path once
        EXPECT_EQ(document.Attachments().Count(), 1);

        EXPECT_TRUE(document.SaveAs(file).empty());
        EXPECT_EQ(document.FileName(), file);
        EXPECT_FALSE(document.IsModified());
        EXPECT_TRUE(IsFileInUse(file)) << "an open document holds its file";

        // A file added to the document is a change to save, as a row is.
        PutFile(document.AddAttachment("perso.pdf"), "x");
        EXPECT_TRUE(document.IsModified());
        // An attachment gone from disk is left out and reported, and stays listed.
        dfs::remove(document.GetAttachmentsPath() + "perso.pdf");
        std::vector<std::string> missing = document.SaveAs(file);
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(ExtractFileName(missing[0]), "perso.pdf");
        EXPECT_EQ(document.Attachments().Count(), 2);
        EXPECT_TRUE(IsFileInUse(file)) << "the lock follows the saved file";
    }
    EXPECT_FALSE(IsFileInUse(file));

    std::optional<std::string> xml = ReadDocumentInfo(file);
    ASSERT_TRUE(xml);
    TDocumentInfo info;
    info.LoadFromText(*xml);
    EXPECT_EQ(info.GetValue("document", "version").AsString(), ProgramVersionText());
    EXPECT_EQ(info.GetValue("document", "creation").AsString(), ProgramStampText());
    EXPECT_FALSE(info.GetValue("document", "creationdate").IsNull());
    EXPECT_TRUE(info.GetValue("document", "conversion").IsNull());

    uint16_t version = 0;
    EXPECT_FALSE(cls.NeedsConversion(file, version));
    EXPECT_EQ(version, ProgramVersion());

    std::vector<std::string> attachments;
    TPrepareInfo prepared;
    const std::string workFile = cls.PrepareWorkFile(file, false, &attachments, false, &prepared);
    EXPECT_FALSE(prepared.Converted);
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0], AttachmentsFolder(workFile) + "foto.png");
    EXPECT_EQ(FileBytes(attachments[0]), "foto");
    EXPECT_EQ(QueryDb(workFile, "SELECT MetodoCalcolo FROM DatiGenerali").rows[0][0].AsInteger(), 5);
    EXPECT_EQ(cls.upgrades, 0);
    dfs::remove(workFile);
    dfs::remove_all(AttachmentsFolder(workFile));
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(DocumentBaseTest, NeedsConversionByTheDescriptorsVersion)
{
    const std::string database = TemplateCopy(dir + "/src/db.mdb", ProgramVersion());
    struct Case {
        const char *version;
        bool needs;
        uint16_t parsed;
    };
    const std::string attuale = ProgramVersionText();
    const Case cases[] = {
        {"1.3", true, 259}, {attuale.c_str(), false, ProgramVersion()}, {"0.9", true, 9}, {"", true, 0}};
    for (const Case &c : cases) {
        const std::string file = MakeContainer(Doc("v.kvdoc3"), c.version, database);
        uint16_t version = 1;
        EXPECT_EQ(cls.NeedsConversion(file, version), c.needs) << c.version;
        EXPECT_EQ(version, c.parsed) << c.version;
    }

    // Not a container at all: to be converted (offered to the filters), version 0.
    PutFile(Doc("testo.kvdoc3"), "solo testo");
    uint16_t version = 1;
    EXPECT_TRUE(cls.NeedsConversion(Doc("testo.kvdoc3"), version));
    EXPECT_EQ(version, 0);
}

TEST_F(DocumentBaseTest, NewerDocumentIsRefusedNamingBothVersions)
{
    const std::string expected =
        "Il documento ha una struttura più recente rispetto a quella gestita dal programma.\r\n"
        "È necessario pertanto aggiornare il programma per poter aprire il documento.\r\n"
        "Contattare l'assistenza tecnica Tessaril per ulteriori dettagli.\r\n\r\n"
        "Versione documento: 1.32\r\nVersione gestita dal programma: " + ProgramVersionText();

    // By the descriptor, before anything is extracted.
    const std::string newer = TemplateCopy(dir + "/src/newer.mdb", 0x0120);
    const std::string byDescriptor = MakeContainer(Doc("a.kvdoc3"), "1.32", newer);
    uint16_t version = 0;
    EXPECT_EQ(WarningOf([&] { cls.NeedsConversion(byDescriptor, version); }), expected);

    // By the database, when the descriptor says less.
    const std::string byDatabase = MakeContainer(Doc("b.kvdoc3"), ProgramVersionText(), newer, {Template()});
    std::vector<std::string> attachments;
    EXPECT_EQ(WarningOf([&] { cls.PrepareWorkFile(byDatabase, false, &attachments); }), expected);
    EXPECT_TRUE(attachments.empty());
    EXPECT_TRUE(WorkFiles().empty()) << "the extracted copy and its attachments stay behind";
}

TEST_F(DocumentBaseTest, OlderMinorVersionIsRebuiltKeepingItsAttachments)
{
    const std::string file = OldContainer("Vecchia.kvdoc3", 20);
    const std::string before = FileBytes(file);
    uint16_t version = 0;
    ASSERT_TRUE(cls.NeedsConversion(file, version));

    std::vector<std::string> attachments{"resta solo se l'estrazione fallisce"};
    TPrepareInfo info;
    const std::string workFile = cls.PrepareWorkFile(file, false, &attachments, false, &info);
    EXPECT_TRUE(info.Converted);
    EXPECT_TRUE(info.Report.Empty()) << info.Report.Text();
    EXPECT_EQ(FileBytes(file), before) << "opening changed the document file";

    // The new structure, the old data, the program's version, both stamps.
    EXPECT_EQ(db::ReadDatabaseVersion(workFile, ""), ProgramVersion());
    db::ResultSet general = QueryDb(workFile, "SELECT ID, MetodoCalcolo FROM DatiGenerali");
    ASSERT_EQ(general.rows.size(), 1u);
    EXPECT_TRUE(general.rows[0][1].IsNull());
    EXPECT_EQ(QueryDb(workFile, "SELECT Nome FROM Tree").rows[0][0].AsString(), "Edificio");
    db::ResultSet stamps = QueryDb(workFile, "SELECT CreazioneDa, RistruttDa FROM _Versione");
    EXPECT_EQ(stamps.rows[0][0].AsString(), "Kelvo.exe 3.0.1");
    EXPECT_EQ(stamps.rows[0][1].AsString(), ProgramStampText());

    // The hooks ran once, with the attachments beside the new database.
    EXPECT_EQ(cls.upgrades, 1);
    ASSERT_EQ(cls.convertedFrom.size(), 1u);
    EXPECT_EQ(cls.convertedFrom[0], 0x0114);
    std::sort(cls.attachmentsSeen.begin(), cls.attachmentsSeen.end());
    EXPECT_EQ(cls.attachmentsSeen, (std::vector<std::string>{"pianta.png", "relazione.txt"}));

    // The attachments follow the working copy, byte for byte.
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[0], AttachmentsFolder(workFile) + "pianta.png");
    EXPECT_EQ(FileBytes(attachments[0]), "PNG-bytes");
    EXPECT_EQ(FileBytes(attachments[1]), "Relazione tecnica");
    const std::string stem = dfs::path(workFile).stem().string();
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{stem, stem + ".tmp"})) << "temporary files left behind";
}

TEST_F(DocumentBaseTest, EqualVersionsWithForceRestructureStillRebuild)
{
    const std::string file =
        MakeContainer(Doc("Pari.kvdoc3"), ProgramVersionText(), TemplateCopy(dir + "/src/db.mdb", ProgramVersion()));
    TPrepareInfo info;
    const std::string workFile = cls.PrepareWorkFile(file, true, nullptr, false, &info);
    EXPECT_TRUE(info.Converted);
    EXPECT_EQ(cls.upgrades, 1);
    EXPECT_EQ(QueryDb(workFile, "SELECT RistruttDa FROM _Versione").rows[0][0].AsString(), ProgramStampText());
}

TEST_F(DocumentBaseTest, AFailedMoveOfTheSideFolderFailsTheRebuild)
{
    const std::string file = OldContainer("Vecchia.kvdoc3", 20);
    const std::string before = FileBytes(file);
    // Something already sits where the new side folder must go.
    cls.onUpgrade = [](db::SqliteDatabase &, db::SqliteDatabase &newDb) {
        PutFile(ExcludeTrailingPathDelimiter(AttachmentsFolder(newDb.Path())), "in the way");
    };
    std::vector<std::string> attachments;
    EXPECT_THROW(cls.PrepareWorkFile(file, false, &attachments), EInOutError);
    EXPECT_TRUE(attachments.empty());
    EXPECT_TRUE(cls.convertedFrom.empty()) << "the hooks ran without their attachments";
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_TRUE(WorkFiles().empty()) << "temporary files left behind";
}

TEST_F(DocumentBaseTest, ARebuildThatLosesDataKeepsTheContainerAsItWas)
{
    const std::string longName(300, 'x');
    const std::string file = OldContainer("Lunga.kvdoc3", 20, longName);
    const std::string before = FileBytes(file);
    TPrepareInfo info;
    const std::string workFile = cls.PrepareWorkFile(file, false, nullptr, false, &info);
    ASSERT_FALSE(info.Report.Empty());
    EXPECT_EQ(info.Report.Entries[0].Kind, db::TRestructureLoss::ValueCut);
    EXPECT_EQ(info.Report.PreviousFile, file + ".bak");
    EXPECT_EQ(FileBytes(file + ".bak"), before);
    EXPECT_EQ(Utf8Length(QueryDb(workFile, "SELECT Nome FROM Tree").rows[0][0].AsString()), 255);

    // A second time the copy takes the next free name.
    TPrepareInfo again;
    cls.PrepareWorkFile(file, false, nullptr, false, &again);
    EXPECT_EQ(again.Report.PreviousFile, file + ".1.bak");
    EXPECT_EQ(FileBytes(file + ".bak"), before);

    const std::string message = RestructureLossMessage("Lunga.kvdoc3", info.Report);
    EXPECT_NE(message.find("Tabella \"Tree\""), std::string::npos) << message;
    EXPECT_NE(message.find(file + ".bak"), std::string::npos) << message;
}

TEST_F(DocumentBaseTest, OlderMajorVersionsAndForeignFilesGoToTheFilters)
{
    TestFilter refuses(".kvdoc", "Kelvo 2", [](const std::string &) { return false; });
    TestFilter accepts(".kvdoc.zip", "Kelvo 2 zip", [](const std::string &path) {
        return FileBytes(path).find("ACCETTA") != std::string::npos || db::IsSqliteDatabaseFile(path);
    });

    // An older major version: the extracted database is offered.
    const std::string old = TemplateCopy(dir + "/src/old.mdb", 0x0010);
    const std::string container = MakeContainer(Doc("Kelvo2.kvdoc3"), "0.16", old);
    {
        ScopedFilter a(refuses), b(accepts);
        TPrepareInfo info;
        const std::string workFile = cls.PrepareWorkFile(container, false, nullptr, false, &info);
        EXPECT_TRUE(info.Converted);
        ASSERT_EQ(refuses.offered.size(), 1u);
        EXPECT_NE(refuses.offered[0], container) << "the extracted database goes to the filters";
        EXPECT_EQ(refuses.offered, accepts.offered);
        EXPECT_EQ(accepts.offeredEmpty, (std::vector<bool>{true}));
        EXPECT_EQ(QueryDb(workFile, "SELECT MetodoCalcolo FROM DatiGenerali").rows[0][0].AsInteger(), 7);
        EXPECT_EQ(QueryDb(workFile, "SELECT RistruttDa FROM _Versione").rows[0][0].AsString(), ProgramStampText());
    }

    // A file that is not a container: offered as it is.
    PutFile(Doc("Estero.kvdoc"), "ACCETTA");
    {
        ScopedFilter b(accepts);
        accepts.offered.clear();
        cls.PrepareWorkFile(Doc("Estero.kvdoc"), false, nullptr);
        EXPECT_EQ(accepts.offered, (std::vector<std::string>{Doc("Estero.kvdoc")}));
    }

    // None accepts: the warning names the document the user opened, with its
    // full path.
    for (const std::string &file : {container, Doc("Estero.kvdoc")}) {
        ScopedFilter a(refuses);
        EXPECT_EQ(WarningOf([&] { cls.PrepareWorkFile(file, false, nullptr); }), "Documento \"" + file + "\" non valido");
    }
    // Only the two accepted working copies remain.
    EXPECT_EQ(WorkFiles().size(), 2u);
}

TEST_F(DocumentBaseTest, AJetDatabaseInAContainerIsConverted)
{
    const std::string jet = std::string(KELVO_TEST_DATA_DIR) + "/jet/DateTestDatabase.mdb";
    const std::string container = MakeContainer(Doc("Jet.kvdoc3"), "1.24", jet);
    int rows = -1;
    TestFilter fromJet("", "Jet", [&](const std::string &path) {
        if (!db::IsSqliteDatabaseFile(path)) return false;
        rows = int(QueryDb(path, "SELECT * FROM DateTest").rows.size());
        return true;
    });
    ScopedFilter f(fromJet);
    TPrepareInfo info;
    const std::string workFile = cls.PrepareWorkFile(container, false, nullptr, false, &info);
    EXPECT_TRUE(info.Converted);
    EXPECT_GT(rows, 0) << "the filter did not get the converted tables";
    EXPECT_TRUE(db::IsSqliteDatabaseFile(workFile));
}

TEST_F(DocumentBaseTest, ConvertDocumentFileRewritesInPlace)
{
    const std::string file = OldContainer("Vecchia.kvdoc3", 20);
    db::TRestructureReport report = cls.ConvertDocumentFile(file, file);
    EXPECT_TRUE(report.Empty());
    uint16_t version = 0;
    EXPECT_FALSE(cls.NeedsConversion(file, version));
    EXPECT_EQ(version, ProgramVersion());

    TZipDecompressor zip(file);
    std::vector<std::string> names;
    for (int i = 0; i < zip.GetCount(); ++i) names.push_back(zip.GetName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"contents.xml", "document.mdb", "pianta.png", "relazione.txt"}));
    EXPECT_TRUE(WorkFiles().empty());
}

namespace {

// A document class that writes a result set, as the program's does.
class TResultSetClass : public TDocumentClass {
public:
    TEntryRules EntryRules() const override { return {{"calcolo.xml"}, {}}; }
};
class TResultSetDocument : public TDocumentBase {
public:
    const TDocumentClass &GetClass() const override
    {
        static const TResultSetClass cls;
        return cls;
    }
};

} // namespace

TEST_F(DocumentBaseTest, ASurvivingWorkingCopyIsBoundWithItsAttachments)
{
    const std::string workFile = TemplateCopy(TPathUtils::WorkFilesFolder() + "/tmpabc.tmp", ProgramVersion());
    PutFile(AttachmentsFolder(workFile) + "b.png", "b");
    PutFile(AttachmentsFolder(workFile) + "a.pdf", "a");
    // What a calculation killed while writing its results leaves: never
    // listed, so never packed by the save of the recovered document.
    for (const char *left : {"calcolo.xml.tmp", ".calcolo.xml.tmp.21103.0.tmp", ".kelvo-0123456789ab.tmp"})
        PutFile(AttachmentsFolder(workFile) + left, "");
    {
        TResultSetDocument document;
        document.OpenWorkDatabase(workFile);
        EXPECT_FALSE(document.DatiGenerali.Active());
        EXPECT_EQ(document.Attachments().Paths(),
                  (std::vector<std::string>{AttachmentsFolder(workFile) + "a.pdf", AttachmentsFolder(workFile) + "b.png"}));
        EXPECT_TRUE(IsFileInUse(workFile)) << "a working copy in use is held";
        document.ReleaseWorkFile();
        EXPECT_TRUE(document.WorkFileName().empty());
    }
    EXPECT_TRUE(dfs::exists(workFile)) << "a released copy must survive its document";
    EXPECT_TRUE(dfs::exists(AttachmentsFolder(workFile) + "a.pdf"));
}

TEST_F(DocumentBaseTest, CopyTemplateOverwritesAndMakesWritable)
{
    const std::string target = dir + "/copia.mdb";
    PutFile(target, "vecchio");
    ::chmod(target.c_str(), 0444);
    TDocumentClass::CopyTemplate(Template(), target);
    EXPECT_EQ(FileBytes(target), FileBytes(Template()));
    EXPECT_NE(dfs::status(target).permissions() & dfs::perms::owner_write, dfs::perms::none);
}

TEST_F(DocumentBaseTest, ACompactedContainerHoldsTheSameData)
{
    TDocumentBase document;
    document.NewDocument();
    document.DatiGenerali.Edit();
    document.DatiGenerali.FieldByName("MetodoCalcolo").SetAsInteger(4);
    document.DatiGenerali.Post();
    const std::string file = Doc("Compatto.kvdoc3");
    document.WriteDocumentFile(file, true);
    const std::string workFile = cls.PrepareWorkFile(file, false, nullptr);
    EXPECT_EQ(QueryDb(workFile, "SELECT MetodoCalcolo FROM DatiGenerali").rows[0][0].AsInteger(), 4);
    EXPECT_TRUE(document.IsModified()) << "writing the container alone is no save";
}

TEST_F(DocumentBaseTest, TheTablesADocumentReadsComeFromItsDatasets)
{
    struct Case {
        const char *sql;
        std::vector<std::string> tables;  // after DatiGenerali, which the base reads
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM Materiali WHERE Scenario = ?", {"Materiali"}},
        {"SELECT Materiali.Nome, Strutture_Strati.ID, Materiali_Retini.Immagine\r\n"
         "FROM Materiali_Retini RIGHT JOIN (Materiali INNER JOIN Strutture_Strati ON Materiali.ID = "
         "Strutture_Strati.ID_Materiale) ON Materiali_Retini.ID = Materiali.ID_Retino\r\nWHERE Strutture_Strati.ID_Struttura = :ID",
         {"Materiali_Retini", "Materiali", "Strutture_Strati"}},
        {"SELECT a.*, b.Nome FROM Zone AS a, [Zone Sistemi] b, Edifici WHERE a.ID = b.ParentID", {"Zone", "Zone Sistemi", "Edifici"}},
        {"SELECT * FROM (SELECT ID FROM Subalterni) AS q", {"Subalterni"}},
        {"SELECT 'dati from Finto' AS Nota, \"it''s from Altro\" AS Testo, [from] FROM Opzioni WHERE Nome = 'O''Brien'",
         {"Opzioni"}},
        {"SELECT * FROM [Zone Sistemi] INNER JOIN [from] ON 1 = 1", {"Zone Sistemi", "from"}},
        {"select * from datigenerali inner join DATIGENERALI on 1 = 1", {}},
        {"SELECT 1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        TDocumentBase document;
        db::TQXDataSet table, query;
        table.SetConnection(&document.Connection);
        table.SetCommandType(db::cmdTable);
        table.SetCommandText(" Tree ");
        query.SetConnection(&document.Connection);
        query.SetCommandType(db::cmdText);
        query.SetCommandText(c.sql);
        std::vector<std::string> expected = {"DatiGenerali", "Tree"};
        expected.insert(expected.end(), c.tables.begin(), c.tables.end());
        EXPECT_EQ(document.TablesRead(), expected);
    }
    cls.materialsSql = "SELECT * FROM Materiali WHERE Scenario = ?";
    EXPECT_EQ(cls.RequiredTables(), (std::vector<std::string>{"DatiGenerali", "Materiali"}));
}

TEST_F(DocumentBaseTest, ADatabaseWithoutATableTheDocumentReadsIsRefusedUntouched)
{
    cls.materialsSql = "SELECT * FROM Materiali WHERE Scenario = ?";
    const auto without = [&](const std::string &name, const std::string &table, uint16_t version) {
        const std::string database = TemplateCopy(dir + "/src/" + name + ".mdb", version);
        if (!table.empty()) {
            db::SqliteDatabase d;
            d.Open(database, false, false);
            d.ExecuteNative("DROP TABLE " + table);
        }
        PutFile(dir + "/src/foto.png", "PNG");
        const std::string text = std::to_string(version >> 8) + "." + std::to_string(version & 0xFF);
        return MakeContainer(Doc(name + ".kvdoc3"), text, database, {dir + "/src/foto.png"});
    };
    struct Case {
        const char *what;
        std::string file;
        bool refused;
    };
    const uint16_t program = ProgramVersion();
    const std::vector<Case> cases = {
        {"without the table of a table dataset", without("SenzaDatiGenerali", "DatiGenerali", program), true},
        {"without a table an SQL dataset reads", without("SenzaMateriali", "Materiali", program), true},
        {"with every table", without("Completo", "", program), false},
        // An older document gets the table from the rebuild: nothing to refuse.
        {"older, without a table", without("VecchioSenzaMateriali", "Materiali", uint16_t(program - 1)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = FileBytes(c.file);
        std::vector<std::string> attachments{"resta com'era"};
        if (c.refused) {
            EXPECT_EQ(WarningOf([&] { cls.PrepareWorkFile(c.file, false, &attachments); }),
                      "Documento \"" + c.file + "\" non valido");
            EXPECT_EQ(attachments, std::vector<std::string>{"resta com'era"});
            EXPECT_TRUE(WorkFiles().empty()) << "temporary files left behind";
        } else {
            const std::string workFile = cls.PrepareWorkFile(c.file, false, &attachments);
            std::unique_ptr<TDocumentBase> document = cls.Create(nullptr);
            document->OpenDatabase(workFile);
            EXPECT_TRUE(dynamic_cast<TTestDocument &>(*document).Materiali.Active());
            EXPECT_EQ(attachments.size(), 1u);
        }
        EXPECT_EQ(FileBytes(c.file), before) << "the document file changed";
    }

    // A relative name is reported with its full path too.
    const std::string cwd = dfs::current_path().string();
    dfs::current_path(docs);
    EXPECT_EQ(WarningOf([&] { cls.PrepareWorkFile("SenzaMateriali.kvdoc3", false, nullptr); }),
              "Documento \"" + Doc("SenzaMateriali.kvdoc3") + "\" non valido");
    dfs::current_path(cwd);
}

// Zeroes a leaf page of a table added for the purpose: the file still opens,
// and reading that table fails with "database disk image is malformed".
void DamageDatabase(const std::string &database)
{
    {
        db::SqliteDatabase d;
        d.Open(database, false, false);
        d.ExecuteNative("CREATE TABLE Danneggiata (ID INTEGER PRIMARY KEY, Testo TEXT);"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                        "INSERT INTO Danneggiata SELECT i, printf('%0100d', i) FROM n;");
    }
    const auto pageSize = dfs::file_size(database) / 4096 > 0 ? 4096u : 0u;
    ASSERT_GT(pageSize, 0u);
    const auto pages = dfs::file_size(database) / pageSize;
    std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff((pages - 2) * pageSize));
    const std::string zeros(pageSize, '\0');
    file.write(zeros.data(), std::streamsize(zeros.size()));
}

// A database that fails SQLite's quick check is neither opened nor saved:
// the document file stays as it was, and nothing is left behind.
TEST_F(DocumentBaseTest, ADamagedDatabaseIsRefusedOnOpeningAndOnSaving)
{
    const std::string fixtures = std::string(KELVO_SOURCE_DIR) + "/tests/framework/data/faults-5/";
    const std::string made = TemplateCopy(dir + "/src/danneggiato.mdb", ProgramVersion());
    DamageDatabase(made);
    std::vector<std::string> files = {MakeContainer(Doc("Danneggiato.kvdoc3"), ProgramVersionText(), made)};
    for (const char *name : {"casa-malformed-db-opens.kvdoc3", "cont-malformed-db-opens.kvdoc3"}) {
        dfs::copy_file(fixtures + name, Doc(name));
        files.push_back(Doc(name));
    }
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string before = FileBytes(file);
        std::vector<std::string> attachments{"resta com'era"};
        const std::string warning = WarningOf([&] { cls.PrepareWorkFile(file, false, &attachments); });
        EXPECT_EQ(warning, DamagedDocumentMessage(file));
        EXPECT_NE(warning.find("\"" + file + "\" è danneggiato"), std::string::npos) << warning;
        EXPECT_EQ(attachments, std::vector<std::string>{"resta com'era"});
        EXPECT_TRUE(WorkFiles().empty()) << "temporary files left behind";
        EXPECT_EQ(FileBytes(file), before) << "the document file changed";
    }

    // Damage that comes about while the document is open is not saved over it.
    const std::string file = Doc("Casa.kvdoc3");
    TDocumentBase document;
    document.NewDocument();
    document.SaveAs(file);
    const std::string before = FileBytes(file);
    DamageDatabase(document.WorkFileName());
    const std::string warning = WarningOf([&] { document.SaveAs(file); });
    EXPECT_NE(warning.find("\"" + file + "\" è danneggiato"), std::string::npos) << warning;
    EXPECT_NE(warning.find("non viene salvato"), std::string::npos) << warning;
    EXPECT_EQ(FileBytes(file), before);
}

} // namespace
