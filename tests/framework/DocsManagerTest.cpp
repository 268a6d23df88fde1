#include "TestPaths.h"
#include "DocsTestSupport.h"

#include "framework/InfoProgrammi.h"
#include "framework/dmDocsManager.h"
#include "framework/ByteStreams.h"
#include "framework/ZipFile.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/JetImport.h"
#include "lib/util/StrUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::testing;

namespace {

class DocsManagerTest : public DocsFolder {
protected:
    void SetUp() override
    {
        DocsFolder::SetUp();
        RegisterProgramDocumentClass(&TDocumentBase::ClassRef());
        dfs::create_directories(dir + "/config");
        ini = dir + "/config/settings.ini";
        area = dir + "/area";
        manager = MakeManager();
    }
    void TearDown() override
    {
        manager.reset();
        RegisterProgramDocumentClass(nullptr);
        DocsFolder::TearDown();
    }

    std::unique_ptr<TDocsManager> MakeManager()
    {
        auto m = std::make_unique<TDocsManager>();
        m->OpenRecentFiles(ini, 100);
        m->SetMaxBackupFiles(10);
        m->OnWarning = [this](const std::string &text) { warnings.push_back(text); };
        return m;
    }

    void UseWorkArea()
    {
        manager->PrepareWorkArea(area);
        manager->SetWorkArea(area);
    }

    // A saved document of the current version with MetodoCalcolo set.
    std::string SavedDocument(const std::string &name, int metodo)
    {
        TDocumentBase *doc = manager->NewDocument();
        SetMetodo(*doc, metodo);
        manager->SaveDocument(*doc, Doc(name));
        manager->CloseDocument(doc);
        return Doc(name);
    }

    static void SetMetodo(TDocumentBase &doc, int metodo)
    {
        doc.DatiGenerali.Edit();
        doc.DatiGenerali.FieldByName("MetodoCalcolo").SetAsInteger(metodo);
        doc.DatiGenerali.Post();
    }
    static Variant Metodo(TDocumentBase &doc)
    {
        return doc.Connection.Query("SELECT MetodoCalcolo FROM DatiGenerali").rows.at(0).at(0);
    }
    // MetodoCalcolo as saved in a document file.
    Variant SavedMetodo(const std::string &file)
    {
        auto m = MakeManager();
        TDocumentBase *doc = m->OpenDocument(file);
        Variant v = Metodo(*doc);
        m->CloseDocument(doc);
        return v;
    }

    std::string ini, area;
    std::unique_ptr<TDocsManager> manager;
    std::vector<std::string> warnings;
};

// Runs body in a child process; answers the child's exit code, or 128 + the
// signal that ended it.
int InChild(const std::function<int()> &body)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(DocsManagerTest, DocumentPathsAreChecked)
{
    const std::string folder = docs + "/";
    const std::string fits = folder + std::string(210 - folder.size() - 7, 'a') + ".kvdoc3";
    ASSERT_EQ(fits.size(), 210u);
    const std::string tooLong = folder + std::string(211 - folder.size() - 7, 'a') + ".kvdoc3";
    // Characters count, not bytes.
    const std::string accented = folder + std::string(100, 'a') + std::string("è") + ".kvdoc3";
    EXPECT_NO_THROW(manager->CheckDocumentPath(fits));
    EXPECT_NO_THROW(manager->CheckDocumentPath(accented));
    const std::string refused[] = {tooLong, folder + ".kvdoc3", "", folder + "Ca*sa.kvdoc3", folder + "Casa?.kvdoc3",
                                   folder + "Ca\tsa.kvdoc3", folder + "a:b.kvdoc3"};
    for (const std::string &path : refused)
        EXPECT_EQ(WarningOf([&] { manager->CheckDocumentPath(path); }), "Nome \"" + path + "\" non valido.") << path;
    // Every entry point checks it.
    EXPECT_EQ(WarningOf([&] { manager->OpenDocument(tooLong); }), "Nome \"" + tooLong + "\" non valido.");
    EXPECT_EQ(WarningOf([&] { manager->DeleteDocument(tooLong); }), "Nome \"" + tooLong + "\" non valido.");
}

TEST_F(DocsManagerTest, NewDocumentEditSaveAndClose)
{
    TDocumentBase *doc = manager->NewDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsModified());
    const std::string workFile = doc->WorkFileName();
    EXPECT_TRUE(manager->RecentFiles().GetUnsavedList().empty());

    SetMetodo(*doc, 5);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(manager->RecentFiles().GetUnsavedList(), (std::vector<std::string>{ExtractFileName(workFile) + "="}));

    manager->SaveDocument(*doc, Doc("Casa.kvdoc3"));
    EXPECT_EQ(manager->Attesa_Salvataggio_Doc.Messages, (std::vector<std::string>{"Salvataggio documento Casa..."}));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->FileName(), Doc("Casa.kvdoc3"));
    EXPECT_TRUE(manager->RecentFiles().GetUnsavedList().empty());
    EXPECT_EQ(manager->RecentFiles().GetFile(0), Doc("Casa.kvdoc3"));
    EXPECT_EQ(manager->RecentFiles().GetPath(0), docs);

    SetMetodo(*doc, 6);
    EXPECT_EQ(manager->RecentFiles().GetUnsavedList(),
              (std::vector<std::string>{ExtractFileName(workFile) + "=" + Doc("Casa.kvdoc3")}));
    manager->CloseDocument(doc);
    EXPECT_EQ(doc, nullptr);
    EXPECT_FALSE(dfs::exists(workFile));
    EXPECT_TRUE(manager->RecentFiles().GetUnsavedList().empty());
    EXPECT_EQ(SavedMetodo(Doc("Casa.kvdoc3")).AsInteger(), 5) << "an edit after the save was kept";
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(DocsManagerTest, OpeningShowsOneStepOrTwoAndMarksConvertedDocuments)
{
    const std::string current = SavedDocument("Casa.kvdoc3", 3);
    TDocumentBase *doc = manager->OpenDocument(current);
    EXPECT_EQ(manager->Attesa_Apertura_Doc.Messages, (std::vector<std::string>{"Apertura documento Casa..."}));
    EXPECT_EQ(doc->FileName(), current);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Metodo(*doc).AsInteger(), 3);
    EXPECT_EQ(doc->DatiGenerali.RecordCount(), 1) << "the datasets are open";
    manager->CloseDocument(doc);

    // An older minor version: converted, named, modified, recent, registered.
    const std::string old = MakeContainer(Doc("Vecchia.kvdoc3"), "1.20", TemplateCopy(dir + "/src/old.mdb", 0x0114));
    doc = manager->OpenDocument(old);
    EXPECT_EQ(manager->Attesa_Apertura_Doc.Messages,
              (std::vector<std::string>{"Conversione documento Vecchia...", "Apertura documento Vecchia..."}));
    EXPECT_EQ(doc->FileName(), old);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(manager->RecentFiles().GetFile(0), old);
    EXPECT_EQ(manager->RecentFiles().GetUnsavedList(),
              (std::vector<std::string>{ExtractFileName(doc->WorkFileName()) + "=" + old}));
    EXPECT_EQ(db::ReadDatabaseVersion(doc->WorkFileName(), ""), ProgramVersion());
    manager->CloseDocument(doc);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DocsManagerTest, AnImportedDocumentOpensUnnamedAndModified)
{
    TestFilter accepts(".kvdoc", "Kelvo 2", [](const std::string &path) { return FileBytes(path) == "KELVO2"; });
    ScopedFilter f(accepts);
    PutFile(Doc("Vecchio.kvdoc"), "KELVO2");
    TDocumentBase *doc = manager->OpenDocument(Doc("Vecchio.kvdoc"));
    EXPECT_TRUE(doc->FileName().empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Metodo(*doc).AsInteger(), 7);
    EXPECT_EQ(manager->RecentFiles().FileCount(), 0) << "an import joined the recent list";
    EXPECT_EQ(manager->RecentFiles().GetUnsavedList(), (std::vector<std::string>{ExtractFileName(doc->WorkFileName()) + "="}));
    manager->CloseDocument(doc);

    PutFile(Doc("Altro.kvdoc"), "ALTRO");
    EXPECT_EQ(WarningOf([&] { manager->OpenDocument(Doc("Altro.kvdoc")); }), "Documento \"" + Doc("Altro.kvdoc") + "\" non valido");
    EXPECT_TRUE(manager->Documents().empty());
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(DocsManagerTest, AJetDatabaseInAContainerOpensConvertedAndModified)
{
    const std::string jet = std::string(KELVO_TEST_DATA_DIR) + "/jet/DateTestDatabase.mdb";
    const std::string file = MakeContainer(Doc("Jet.kvdoc3"), "1.24", jet);
    TestFilter fromJet("", "Jet", [](const std::string &path) {
        return db::IsSqliteDatabaseFile(path) && !QueryDb(path, "SELECT * FROM DateTest").rows.empty();
    });
    ScopedFilter f(fromJet);
    TDocumentBase *doc = manager->OpenDocument(file);
    EXPECT_EQ(doc->FileName(), file);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Metodo(*doc).AsInteger(), 7);
}

TEST_F(DocsManagerTest, FailedOpensLeaveNothing)
{
    // A file that vanished leaves the recent list before the warning.
    const std::string gone = SavedDocument("Sparito.kvdoc3", 1);
    ASSERT_EQ(manager->RecentFiles().IndexOfFile(gone), 0);
    dfs::remove(gone);
    EXPECT_EQ(WarningOf([&] { manager->OpenDocument(gone); }), "Il documento " + gone + " non è più presente");
    EXPECT_EQ(manager->RecentFiles().IndexOfFile(gone), -1);

    // A newer document: the warning names both versions.
    const std::string newer =
        MakeContainer(Doc("Nuovo.kvdoc3"), ProgramVersionText(), TemplateCopy(dir + "/src/new.mdb", 0x0201));
    const std::string message = WarningOf([&] { manager->OpenDocument(newer); });
    EXPECT_NE(message.find("struttura più recente"), std::string::npos) << message;
    EXPECT_NE(message.find("Versione documento: 2.1\r\nVersione gestita dal programma: " + ProgramVersionText()),
              std::string::npos)
        << message;

    EXPECT_TRUE(manager->Documents().empty());
    EXPECT_EQ(manager->CurrentDocument(), nullptr);
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(DocsManagerTest, AnOpenDocumentIsRefusedToASecondProgram)
{
    const std::string file = SavedDocument("Casa.kvdoc3", 1);
    TDocumentBase *doc = manager->OpenDocument(file);
    const std::string inUse = "Il file \"Casa.kvdoc3\" è attualmente in uso da un altro programma. Impossibile continuare.";
    const int child = InChild([&] {
        TDocsManager other;
        if (WarningOf([&] { other.OpenDocument(file); }) != inUse) return 1;
        if (WarningOf([&] { other.DeleteDocument(file); }) != "Cancellazione del documento " + file + " non riuscita.")
            return 2;
        TDocumentBase *mine = other.NewDocument();
        if (WarningOf([&] { other.SaveDocument(*mine, file); }) != inUse) return 3;
        return 0;
    });
    EXPECT_EQ(child, 0);
    EXPECT_TRUE(dfs::exists(file));

    manager->CloseDocument(doc);
    EXPECT_EQ(InChild([&] {
                  TDocsManager other;
                  TDocumentBase *d = other.OpenDocument(file);
                  return d->FileName() == file ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(manager->DeleteDocument(file));
    EXPECT_FALSE(dfs::exists(file));
    EXPECT_EQ(WarningOf([&] { manager->DeleteDocument(file); }), "Cancellazione del documento " + file + " non riuscita.");
}

TEST_F(DocsManagerTest, BackupsOnlyOfAnExistingFile)
{
    UseWorkArea();
    TDocumentBase *doc = manager->NewDocument();
    const std::string file = Doc("Casa.kvdoc3");
    manager->SaveDocument(*doc, file);
    EXPECT_TRUE(manager->BackupManager.ListBackups(file).empty()) << "saving to a new name took a backup";
    const std::string first = FileBytes(file);

    SetMetodo(*doc, 2);
    manager->SaveDocument(*doc, file);
    EXPECT_EQ(manager->Attesa_Salvataggio_Doc.Messages,
              (std::vector<std::string>{"Creazione copia di backup documento Casa...", "Salvataggio documento Casa..."}));
    EXPECT_EQ(manager->BackupManager.ListBackups(file), (std::vector<std::string>{"Casa.kvdoc3.~1~"}));
    EXPECT_EQ(FileBytes(manager->BackupManager.GetBackupPath(file, "Casa.kvdoc3.~1~")), first);

    manager->BackupEnabled = false;
    manager->SaveDocument(*doc, file);
    EXPECT_EQ(manager->BackupManager.ListBackups(file).size(), 1u);
}

TEST_F(DocsManagerTest, LeftoversOfKilledSavesNeitherTripOpeningNorOutliveTheNextSave)
{
    UseWorkArea();
    const std::string file = SavedDocument("Casa.kvdoc3", 1);
    TDocumentBase *doc = manager->OpenDocument(file);
    manager->SaveDocument(*doc, file);  // the first backup: the series folder exists
    manager->CloseDocument(doc);
    const std::string series = manager->BackupManager.SeriesFolder(file);
    ASSERT_TRUE(dfs::is_directory(series));

    // Killed saves left these beside the document and among its backups;
    // the last one of each folder is still being written by a running save.
    std::vector<int> held;
    for (const std::string &folder : {docs, series}) {
        PutFile(folder + "/.kelvo-0123456789ab.tmp", "PK\x03\x04 a metà");
        PutFile(folder + "/.kelvo-abcdefabcdef.tmp", "");
        PutFile(folder + "/.kelvo-999999999999.tmp", "in corso");
        held.push_back(::open((folder + "/.kelvo-999999999999.tmp").c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(held.back(), LOCK_EX | LOCK_NB), 0);
    }
    doc = manager->OpenDocument(file);
    EXPECT_EQ(Metodo(*doc).AsInteger(), 1);
    EXPECT_EQ(manager->BackupManager.ListBackups(file), (std::vector<std::string>{"Casa.kvdoc3.~1~"}));

    SetMetodo(*doc, 3);
    manager->SaveDocument(*doc, file);
    EXPECT_EQ(manager->BackupManager.ListBackups(file), (std::vector<std::string>{"Casa.kvdoc3.~1~", "Casa.kvdoc3.~2~"}));
    for (const std::string &folder : {docs, series}) {
        EXPECT_FALSE(dfs::exists(folder + "/.kelvo-0123456789ab.tmp")) << folder;
        EXPECT_FALSE(dfs::exists(folder + "/.kelvo-abcdefabcdef.tmp")) << folder;
        EXPECT_TRUE(dfs::exists(folder + "/.kelvo-999999999999.tmp")) << folder << ": a running save lost its file";
    }
    for (int fd : held) ::close(fd);
    manager->CloseDocument(doc);
    EXPECT_EQ(SavedMetodo(file).AsInteger(), 3);
}

TEST_F(DocsManagerTest, ADocumentWithoutATableItReadsIsRefusedUnchanged)
{
    for (const char *table : {"DatiGenerali", "_Versione"}) {
        SCOPED_TRACE(table);
        const std::string database = TemplateCopy(dir + "/src/senza.mdb", ProgramVersion());
        {
            db::SqliteDatabase d;
            d.Open(database, false, false);
            d.ExecuteNative(std::string("DROP TABLE ") + table);
        }
        const std::string file =
            MakeContainer(Doc(std::string("Senza") + table + ".kvdoc3"), ProgramVersionText(), database);
        const std::string before = FileBytes(file);
        EXPECT_EQ(WarningOf([&] { manager->OpenDocument(file); }), "Documento \"" + file + "\" non valido");
        EXPECT_EQ(FileBytes(file), before);
        EXPECT_TRUE(manager->Documents().empty());
        EXPECT_EQ(manager->CurrentDocument(), nullptr);
        EXPECT_EQ(manager->RecentFiles().IndexOfFile(file), -1);
        EXPECT_TRUE(WorkFiles().empty());
    }
}

TEST_F(DocsManagerTest, AMissingAttachmentIsReportedAfterTheSave)
{
    TDocumentBase *doc = manager->NewDocument();
    PutFile(doc->AddAttachment("pianta.png"), "x");
    doc->AddAttachment("persa.png");
    manager->SaveDocument(*doc, Doc("Casa.kvdoc3"));
    ASSERT_EQ(warnings.size(), 1u);
    // Named by the file, without the working copy's folder.
    EXPECT_EQ(warnings[0], "Il seguente allegato non è stato trovato e non è stato salvato nel documento:\r\npersa.png");
    EXPECT_EQ(doc->Attachments().Count(), 2);
}

TEST_F(DocsManagerTest, UnsavedEditsSurviveAKillAndAreRecoveredUnderANewName)
{
    const std::string file = SavedDocument("Casa.kvdoc3", 1);
    const std::string saved = FileBytes(file);

    // Another run opens the document, edits it and is killed.
    const int child = InChild([&] {
        auto m = MakeManager();
        TDocumentBase *doc = m->OpenDocument(file);
        SetMetodo(*doc, 5);
        ::kill(::getpid(), SIGKILL);
        return 1;
    });
    ASSERT_EQ(child, 128 + SIGKILL);
    EXPECT_EQ(FileBytes(file), saved);

    // After the restart the copy is listed and recovered beside the document.
    manager = MakeManager();
    std::vector<std::string> unsaved = manager->RecentFiles().GetUnsavedList();
    ASSERT_EQ(unsaved.size(), 1u);
    const std::string key = unsaved[0].substr(0, unsaved[0].find('='));
    EXPECT_EQ(unsaved[0], key + "=" + file);
    const std::string workFile = TPathUtils::WorkFilesFolder() + "/" + key;
    EXPECT_EQ(manager->RecentFiles().FindUnsaved(file), workFile);
    EXPECT_TRUE(manager->RecentFiles().HasUnsaved(file));

    std::string question;
    manager->OnConfirmRecover = [&](const std::string &q) {
        question = q;
        return db::caYes;
    };
    TDocumentBase *doc = manager->OpenOrRecoverDocument(file);
    // With several documents the question says which.
    EXPECT_TRUE(StartsWith(question, "È stata rilevata una copia non salvata del documento \"" + file + "\"."));
    EXPECT_EQ(doc->FileName(), Doc("Casa [1].kvdoc3"));
    EXPECT_EQ(Metodo(*doc).AsInteger(), 5) << "the edit was lost";
    EXPECT_EQ(FileBytes(file), saved) << "the saved document was overwritten";
    EXPECT_FALSE(dfs::exists(workFile));
    // The recovered document is not saved by its user yet: its own copy is
    // in the register, under its new name.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(manager->RecentFiles().GetUnsavedList(),
              std::vector<std::string>{ExtractFileName(doc->WorkFileName()) + "=" + Doc("Casa [1].kvdoc3")});
    manager->BackupEnabled = false;
    manager->SaveDocument(*doc, doc->FileName());
    EXPECT_TRUE(manager->RecentFiles().GetUnsavedList().empty());
}

TEST_F(DocsManagerTest, ARecoveredDocumentStaysRecoverableAfterASecondKill)
{
    const std::string file = SavedDocument("Casa.kvdoc3", 1);
    for (int round = 0; round < 2; ++round) {
        // The first run edits and is killed; the second recovers the copy,
        // edits nothing and is killed too.
        const int child = InChild([&] {
            auto m = MakeManager();
            m->OnConfirmRecover = [](const std::string &) { return db::caYes; };
            TDocumentBase *doc = m->OpenOrRecoverDocument(file);
            if (round == 0) SetMetodo(*doc, 5);
            ::kill(::getpid(), SIGKILL);
            return 1;
        });
        ASSERT_EQ(child, 128 + SIGKILL);
    }
    manager = MakeManager();
    const std::string recovered = Doc("Casa [1].kvdoc3");
    ASSERT_TRUE(manager->RecentFiles().HasUnsaved(recovered)) << "the recovered work has no copy to recover";
    manager->OnConfirmRecover = [](const std::string &) { return db::caYes; };
    TDocumentBase *doc = manager->OpenOrRecoverDocument(recovered);
    EXPECT_EQ(Metodo(*doc).AsInteger(), 5);
    EXPECT_TRUE(doc->IsModified());
    // Closed without saving, it is given up: nothing more to recover.
    manager->CloseDocument(doc);
    EXPECT_TRUE(manager->RecentFiles().GetUnsavedList().empty());
}

TEST_F(DocsManagerTest, WhatAKilledRunLeftGoesAtTheNextStartUnlessItCanBeRecovered)
{
    const std::string edited = SavedDocument("Casa.kvdoc3", 1);
    const std::string untouched = SavedDocument("Garage.kvdoc3", 1);
    const std::string folder = TPathUtils::WorkFilesFolder();

    // A run opens both documents, edits one and is killed.
    const int child = InChild([&] {
        auto m = MakeManager();
        m->OpenDocument(untouched);
        SetMetodo(*m->OpenDocument(edited), 5);
        ::kill(::getpid(), SIGKILL);
        return 1;
    });
    ASSERT_EQ(child, 128 + SIGKILL);
    std::vector<std::string> unsaved = manager->RecentFiles().GetUnsavedList();
    ASSERT_EQ(unsaved.size(), 1u);
    const std::string recoverable = unsaved[0].substr(0, unsaved[0].find('='));
    const std::string stem = ChangeFileExt(recoverable, "");
    PutFile(folder + "/" + stem + "/foto.png", "foto");
    // The recoverable copy with its journals and side folder; the rest is the
    // untouched document's.
    std::vector<std::string> expected, left;
    for (const std::string &name : WorkFiles()) (name.rfind(stem, 0) == 0 ? expected : left).push_back(name);
    ASSERT_FALSE(left.empty()) << "the untouched document's copy is left by the kill";

    // What else may lie there: copies of the program's naming nobody can
    // recover, and names that are not the program's.
    PutFile(folder + "/tmpAb12Cd.tmp", "copia");
    PutFile(folder + "/tmpAb12Cd.tmp-wal", "wal");
    PutFile(folder + "/tmpAb12Cd/allegato.pdf", "pdf");
    PutFile(folder + "/tmpZz99Zz/vuota.txt", "");
    const std::vector<std::string> foreign = {"appunti.txt", "tmp12.tmp", "tmpAb12Cd.bak", "tmpAb12Cd.tmp.old"};
    for (const std::string &name : foreign) PutFile(folder + "/" + name, "non del programma");
    // A copy that a running program holds, though not in the register.
    auto running = MakeManager();
    TDocumentBase *held = running->NewDocument();
    const std::string heldName = ExtractFileName(held->WorkFileName());
    PutFile(AttachmentsFolder(held->WorkFileName()) + "disegno.dxf", "dxf");

    manager = MakeManager();
    manager->RemoveLeftoverWorkFiles();

    expected.insert(expected.end(), {heldName, ChangeFileExt(heldName, "")});
    expected.insert(expected.end(), foreign.begin(), foreign.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(WorkFiles(), expected);
    EXPECT_EQ(FileBytes(folder + "/" + stem + "/foto.png"), "foto");
    EXPECT_EQ(manager->RecentFiles().GetUnsavedList(), unsaved);

    // The copy that stayed is still recovered whole.
    manager->OnConfirmRecover = [](const std::string &) { return db::caYes; };
    TDocumentBase *doc = manager->OpenOrRecoverDocument(edited);
    EXPECT_EQ(Metodo(*doc).AsInteger(), 5);
    manager->CloseDocument(doc);
    running->CloseDocument(held);
}

TEST_F(DocsManagerTest, RecoveredNamesNeverOverwrite)
{
    SavedDocument("Casa.kvdoc3", 1);
    struct Case {
        std::string asked;
        std::vector<std::string> existing;  // besides Casa.kvdoc3
        std::string expected;
    };
    const Case cases[] = {
        {"Casa.kvdoc3", {}, "Casa [1].kvdoc3"},
        {"Casa.kvdoc3", {"Casa [1].kvdoc3", "Casa [2].kvdoc3"}, "Casa [3].kvdoc3"},
        {"Casa [3].kvdoc3", {"Casa [3].kvdoc3"}, "Casa [1].kvdoc3"},
        {"Casa.kvdoc", {}, "Casa [1].kvdoc3"},  // with the document extension
        {"Nuova.kvdoc", {}, "Nuova.kvdoc3"},   // a free name is taken as it is
    };
    for (const Case &c : cases) {
        for (const std::string &e : c.existing) PutFile(Doc(e), "occupato");
        const std::string workFile = TemplateCopy(TPathUtils::WorkFilesFolder() + "/tmprec.tmp", ProgramVersion());
        manager->RecentFiles().AddUnsaved(workFile, Doc(c.asked));
        std::string name = Doc(c.asked);
        manager->RecoverDocument(name, workFile);
        EXPECT_EQ(name, Doc(c.expected)) << c.asked;
        EXPECT_FALSE(dfs::exists(workFile));
        EXPECT_TRUE(manager->RecentFiles().GetUnsavedList().empty());
        for (const std::string &e : c.existing) EXPECT_EQ(FileBytes(Doc(e)), "occupato") << e;
        for (const std::string &e : c.existing) dfs::remove(Doc(e));
        dfs::remove(Doc(c.expected));
    }
}

TEST_F(DocsManagerTest, ACopyThatCannotBeRecoveredStays)
{
    const std::string workFile = TemplateCopy(TPathUtils::WorkFilesFolder() + "/tmpkeep.tmp", ProgramVersion());
    PutFile(AttachmentsFolder(workFile) + "foto.png", "foto");
    manager->RecentFiles().AddUnsaved(workFile, "");
    std::string name = docs + "/" + std::string(220, 'x') + ".kvdoc3";
    EXPECT_NE(WarningOf([&] { manager->RecoverDocument(name, workFile); }), "");
    EXPECT_TRUE(dfs::exists(workFile));
    EXPECT_TRUE(dfs::exists(AttachmentsFolder(workFile) + "foto.png"));
    EXPECT_EQ(manager->RecentFiles().GetUnsavedList(), (std::vector<std::string>{"tmpkeep.tmp="}));

    // A copy still held by a running document is no survivor.
    manager->RecentFiles().RemoveUnsaved(workFile);
    TDocumentBase *open = manager->NewDocument();
    SetMetodo(*open, 1);
    EXPECT_FALSE(manager->RecentFiles().HasUnsaved(""));
    std::string other = Doc("Altro.kvdoc3");
    EXPECT_NE(WarningOf([&] { manager->RecoverDocument(other, open->WorkFileName()); }).find("in uso"), std::string::npos);
    EXPECT_TRUE(dfs::exists(open->WorkFileName()));
    EXPECT_FALSE(dfs::exists(other));
}

TEST_F(DocsManagerTest, TheRecoveryQuestionAnswers)
{
    const std::string file = SavedDocument("Casa.kvdoc3", 1);
    const std::string workFile = TemplateCopy(TPathUtils::WorkFilesFolder() + "/tmpq.tmp", ProgramVersion());
    manager->RecentFiles().AddUnsaved(workFile, file);

    manager->OnConfirmRecover = [](const std::string &) { return db::caCancel; };
    EXPECT_THROW(manager->OpenOrRecoverDocument(file), EAbort);
    EXPECT_TRUE(manager->RecentFiles().HasUnsaved(file));

    manager->OnConfirmRecover = [](const std::string &) { return db::caNo; };
    TDocumentBase *doc = manager->OpenOrRecoverDocument(file);
    EXPECT_EQ(doc->FileName(), file);
    EXPECT_FALSE(manager->RecentFiles().HasUnsaved(file));
    EXPECT_TRUE(dfs::exists(workFile)) << "declining must not destroy the copy";
    EXPECT_FALSE(dfs::exists(Doc("Casa [1].kvdoc3")));
}

TEST_F(DocsManagerTest, RestructureDocumentFile)
{
    const std::string old = MakeContainer(Doc("Vecchia.kvdoc3"), "1.20", TemplateCopy(dir + "/src/old.mdb", 0x0114));
    manager->RestructureDocumentFile(old);
    EXPECT_EQ(manager->Attesa_Ristrutturazione.Messages, (std::vector<std::string>{"Ristrutturazione in corso..."}));
    uint16_t version = 0;
    EXPECT_FALSE(TDocumentBase::ClassRef().NeedsConversion(old, version));
    EXPECT_EQ(version, ProgramVersion());
    EXPECT_TRUE(WorkFiles().empty());
}

// --- work area

TEST_F(DocsManagerTest, ANewWorkAreaGetsTheThreeArchivesEmptyAtTheBaseVersion)
{
    const std::string folder = dir + "/Documents/Tessaril/Area 1";
    EXPECT_FALSE(manager->IsValidWorkArea(folder));
    manager->PrepareWorkArea(folder);
    EXPECT_TRUE(manager->IsValidWorkArea(folder));
    const std::map<std::string, std::string> trees = {
        {"Edificio.mdb", "Materiali"}, {"DatiClimatici.mdb", "Comuni"}, {"Soggetti.mdb", "Soggetti"}};
    for (const auto &[file, table] : trees) {
        const std::string path = folder + "/" + file;
        EXPECT_EQ(db::ReadDatabaseVersion(path, ""), db::ReadDatabaseVersion(app + "/" + file, "")) << file;
        EXPECT_TRUE(QueryDb(path, "SELECT * FROM " + table).rows.empty()) << file;
    }

    manager->SetWorkArea(folder);
    EXPECT_EQ(manager->WorkArea(), folder);
    EXPECT_EQ(manager->BackupManager.HistoryFolder(), folder + "/__history");
    EXPECT_EQ(manager->GetUserArchiveKelvo()->Materiali.FieldByName("Nome").AsString(), "Materiali");
    EXPECT_EQ(manager->GetUserArchiveDatiClimatici()->Comuni.FieldByName("Nome").AsString(), "Comuni");
    TArchiveSoggetti *persons = manager->GetUserArchiveSoggetti();
    EXPECT_EQ(persons->tblSoggetti.RecordCount(), 1);
    EXPECT_EQ(persons->tblSoggetti.FieldByName("Nome").AsString(), "Soggetti");
    EXPECT_EQ(persons->tblSoggetti.FieldByName("Tipo").AsInteger(), 1);
    EXPECT_EQ(manager->GetArchiveSoggetti(), persons);
    EXPECT_FALSE(persons->IsBase());
    EXPECT_TRUE(manager->GetBaseArchiveKelvo()->IsBase());
    EXPECT_EQ(manager->GetBaseArchiveKelvo()->FileName(), app + "/Edificio.mdb");

    // Preparing again changes nothing.
    const std::string before = FileBytes(folder + "/Soggetti.mdb");
    manager->CloseUserArchives();
    manager->PrepareWorkArea(folder);
    EXPECT_EQ(FileBytes(folder + "/Soggetti.mdb"), before);
}

TEST_F(DocsManagerTest, PreparingAWorkAreaThatFails)
{
    // Only what is missing is made; a failure removes what this call made.
    dfs::create_directories(area);
    PutFile(area + "/Soggetti.mdb", "del chiamante");
    PutFile(app + "/DatiClimatici.mdb", "non un database");
    EXPECT_ANY_THROW(manager->PrepareWorkArea(area));
    EXPECT_FALSE(dfs::exists(area + "/Edificio.mdb"));
    EXPECT_FALSE(dfs::exists(area + "/DatiClimatici.mdb"));
    EXPECT_EQ(FileBytes(area + "/Soggetti.mdb"), "del chiamante");

    PutFile(dir + "/file", "x");
    EXPECT_EQ(WarningOf([&] { manager->PrepareWorkArea(dir + "/file/area"); }),
              "Errore durante la creazione della cartella \"" + dir + "/file/area\"");
}

// A subjects archive cut to nothing is not silently replaced by an empty
// one: it is kept aside under a dated name, a new one is made, and it is told.
TEST_F(DocsManagerTest, ADamagedArchiveIsKeptAsideAndANewOneMade)
{
    for (const std::string &damaged : {std::string(), std::string("\x01")}) {
        SCOPED_TRACE(damaged.size());
        const std::string folder = dir + "/area" + std::to_string(damaged.size());
        manager->PrepareWorkArea(folder);
        PutFile(folder + "/Soggetti.mdb", damaged);
        warnings.clear();
        manager->SetWorkArea(folder);
        std::vector<std::string> aside;
        for (const auto &e : dfs::directory_iterator(folder))
            if (e.path().filename().string().rfind("Soggetti danneggiato ", 0) == 0) aside.push_back(e.path().string());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(FileBytes(aside[0]), damaged);
        EXPECT_EQ(dfs::path(aside[0]).extension(), ".mdb");
        EXPECT_EQ(manager->GetUserArchiveSoggetti()->tblSoggetti.FieldByName("Nome").AsString(), "Soggetti");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"" + folder + "/Soggetti.mdb\""), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("\"" + aside[0] + "\""), std::string::npos) << warnings[0];
        manager->CloseUserArchives();
    }
    // A name already taken is numbered, never overwritten.
    PutFile(dir + "/x/A danneggiato 1.mdb", "prima");
    EXPECT_EQ(DamagedArchiveName(dir + "/x/A.mdb", "1"), dir + "/x/A danneggiato 1 [1].mdb");
}

namespace {

const std::string kFaults6 = std::string(KELVO_SOURCE_DIR) + "/tests/framework/data/faults-6";

// A copy of a kept folder or file, writable as the user's own.
void CopyFixture(const std::string &from, const std::string &to)
{
    dfs::copy(from, to, dfs::copy_options::recursive);
    dfs::permissions(to, dfs::perms::owner_write, dfs::perm_options::add);
    if (dfs::is_directory(to))
        for (const auto &e : dfs::recursive_directory_iterator(to))
            dfs::permissions(e.path(), dfs::perms::owner_write, dfs::perm_options::add);
}

} // namespace

namespace {

// A copy of a container with its descriptor replaced (none when nullopt) and
// every other entry as it was.
std::string WithDescriptor(const std::string &from, const std::string &to, const std::optional<std::string> &contents)
{
    TZipDecompressor in(from);
    TZipCompressor out(to);
    if (contents) {
        TByteMemoryStream text(*contents);
        out.AddStream(text, ContentsEntryName, Now());
    }
    for (int i = 0; i < in.GetCount(); ++i) {
        if (SameText(in.GetName(i), ContentsEntryName)) continue;
        TByteMemoryStream data;
        in.ExtractToStream(i, data);
        data.SetPosition(0);
        out.AddStream(data, in.GetName(i), Now());
    }
    out.Close();
    return to;
}

} // namespace

// A document whose descriptor is zeroed, missing or foreign keeps its name:
// it is read from its database, marked to be saved, and the user is told the
// descriptor is rebuilt.
TEST_F(DocsManagerTest, ADamagedDescriptorIsToldAndTheDocumentKeepsItsName)
{
    const std::string faults5 = std::string(KELVO_SOURCE_DIR) + "/tests/framework/data/faults-5/";
    const std::string missing = kFaults6 + "/descriptor-missing-opens-untitled.kvdoc3";
    struct Case {
        const char *name;
        std::string source;
        std::optional<std::string> descriptor;  // replaces the source's when set
    } cases[] = {
        {"zeroed", faults5 + "descriptor-zeroed-opens-untitled.kvdoc3", std::nullopt},
        {"missing", missing, std::nullopt},
        {"foreign root", kFaults6 + "/descriptor-foreign-root-opens-untitled.kvdoc3", std::nullopt},
        {"version abc", kFaults6 + "/descriptor-version-abc-opens-untitled.kvdoc3", std::nullopt},
        {"empty contents", missing, std::string("<?xml version=\"1.0\"?><contents/>")},
        {"no version", missing, std::string("<contents><document><creation>Kelvo</creation></document></contents>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Doc(std::string("descrittore ") + c.name + ".kvdoc3");
        if (c.descriptor)
            WithDescriptor(c.source, file, c.descriptor);
        else
            CopyFixture(c.source, file);
        warnings.clear();
        TDocumentBase *doc = manager->OpenDocument(file);
        EXPECT_EQ(doc->FileName(), file);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(warnings, std::vector<std::string>{DamagedDescriptorMessage(file)});
        manager->BackupEnabled = false;
        manager->SaveDocument(*doc, file);
        std::optional<std::string> descriptor = ReadDocumentInfo(file);
        ASSERT_TRUE(descriptor);
        TDocumentInfo info;
        info.LoadFromText(*descriptor);
        EXPECT_EQ(info.GetValue("document", "version").AsString(), ProgramVersionText());
        manager->CloseDocument(doc);
    }
}

// A descriptor is a few hundred bytes: one that would inflate past its limit
// refuses the document as damaged, naming the entry, before it is read.
TEST_F(DocsManagerTest, ADescriptorPastItsSizeIsRefusedNamingIt)
{
    const std::string file = WithDescriptor(kFaults6 + "/descriptor-missing-opens-untitled.kvdoc3",
                                            Doc("descrittore enorme.kvdoc3"),
                                            ContentsXml(ProgramVersionText()) + std::string(DescriptorSizeLimit, ' '));
    ASSERT_LT(dfs::file_size(file), 1u << 20);
    const std::string before = FileBytes(file);
    const std::vector<std::string> workFilesBefore = WorkFiles();
    const std::string warning = WarningOf([&] { manager->OpenDocument(file); });
    EXPECT_EQ(warning.rfind("Il documento \"" + file + "\" è danneggiato: il file \"contents.xml\"", 0), 0u) << warning;
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(WorkFiles(), workFilesBefore);
}


// A program killed while it wrote to an archive leaves the archive's rollback
// journal: the archive is sound once the journal is rolled back, and the
// work area opens with the user's data, the half-made change undone.
TEST_F(DocsManagerTest, AWorkAreaLeftByAKillInsideAnArchiveTransactionOpens)
{
    for (const char *fixture : {"workarea-edificio-hot-journal", "workarea-soggetti-hot-journal"}) {
        SCOPED_TRACE(fixture);
        const std::string folder = dir + "/" + fixture;
        CopyFixture(kFaults6 + "/" + fixture, folder);
        const std::string journal = std::string(fixture).find("edificio") != std::string::npos
                                        ? folder + "/Edificio.mdb-journal"
                                        : folder + "/Soggetti.mdb-journal";
        ASSERT_TRUE(dfs::exists(journal));
        auto m = MakeManager();
        m->SetWorkArea(folder);
        EXPECT_EQ(m->WorkArea(), folder);
        EXPECT_FALSE(dfs::exists(journal));
        EXPECT_EQ(m->GetUserArchiveSoggetti()->tblSoggetti.FieldByName("Nome").AsString(), "Soggetti");
        EXPECT_NO_THROW(m->GetUserArchiveKelvo());
        EXPECT_TRUE(warnings.empty());
    }

    // The kill itself: a child adds a person inside a transaction and dies
    // before it commits.
    UseWorkArea();
    manager.reset();
    const std::string soggetti = area + "/Soggetti.mdb";
    const int killed = InChild([&] {
        db::SqliteDatabase d;
        d.Open(soggetti, false, false);
        d.BeginTrans();
        d.Execute("INSERT INTO Soggetti (ParentID, Posizione, Tipo, Nome) VALUES (1, 1, 3, 'Perso')");
        ::kill(::getpid(), SIGKILL);
        return 0;
    });
    ASSERT_EQ(killed, 128 + SIGKILL);
    ASSERT_TRUE(dfs::exists(soggetti + "-journal")) << "the child died inside its transaction";
    manager = MakeManager();
    manager->SetWorkArea(area);
    EXPECT_EQ(manager->WorkArea(), area);
    EXPECT_TRUE(QueryDb(soggetti, "SELECT * FROM Soggetti WHERE Nome = 'Perso'").rows.empty());
    EXPECT_EQ(QueryDb(soggetti, "PRAGMA integrity_check").rows.at(0).at(0).AsString(), "ok");
}

// Only an archive that is still unsound after the rollback is damaged, and
// the failure names it and says why; the folder stays as it was.
TEST_F(DocsManagerTest, AnArchiveThatFailsItsCheckIsNamedWithTheCause)
{
    manager->PrepareWorkArea(area);
    const std::string edificio = area + "/Edificio.mdb";
    std::string bytes = FileBytes(edificio);
    ASSERT_GT(bytes.size(), 20000u);
    // Pages in the middle overwritten: the header, and with it the version, reads.
    for (size_t i = 8192; i < bytes.size() - 4096; i += 7) bytes[i] = char(0xA5);
    PutFile(edificio, bytes);
    const std::string warning = WarningOf([&] { manager->SetWorkArea(area); });
    EXPECT_NE(warning.find("\"" + edificio + "\""), std::string::npos) << warning;
    EXPECT_NE(warning.find("verifica di integrità: "), std::string::npos) << warning;
    EXPECT_TRUE(manager->WorkArea().empty());
    EXPECT_EQ(FileBytes(edificio), bytes);
}

TEST_F(DocsManagerTest, SwitchingTheWorkArea)
{
    EXPECT_EQ(WarningOf([&] { manager->SetWorkArea(dir + "/manca"); }), "Cartella " + dir + "/manca inesistente.");
    dfs::create_directories(dir + "/vuota");
    EXPECT_EQ(WarningOf([&] { manager->SetWorkArea(dir + "/vuota"); }),
              "Il percorso \"" + dir + "/vuota\" non risulta un'area di lavoro valida.");
    EXPECT_TRUE(manager->WorkArea().empty());

    dfs::create_directories(dir + "/config/Tessaril/Kelvo3");
    manager->StoreWorkArea = true;
    UseWorkArea();
    EXPECT_EQ(TPathUtils::ReadWorkArea(kKelvoProgramId, kKelvoMajorVersion), area);

    // The same folder written otherwise: nothing happens, not even a check.
    db::WriteDatabaseVersion(area + "/Soggetti.mdb", 0x0101, "");
    manager->SetWorkArea(area + "/./");
    EXPECT_EQ(db::ReadDatabaseVersion(area + "/Soggetti.mdb", ""), 0x0101);

    // Another folder is checked, and older archives rebuilt.
    const std::string second = dir + "/area2";
    manager->PrepareWorkArea(second);
    MakeDatabase(second + "/Soggetti.mdb",
                 "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
                 "INSERT INTO _Versione VALUES (1, 1);"
                 "CREATE TABLE Soggetti (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Posizione INTEGER, "
                 "Tipo INTEGER, Nome TEXT(255), RagioneSociale TEXT(200), CognomeSoggetto TEXT(100), NomeSoggetto TEXT(100));"
                 "INSERT INTO Soggetti VALUES (1, NULL, 1, 1, 'Soggetti', NULL, NULL, NULL);"
                 "INSERT INTO Soggetti VALUES (2, 1, 1, 3, 'Mario', NULL, 'Rossi', 'Mario');");
    manager->SetWorkArea(second);
    EXPECT_EQ(manager->WorkArea(), second);
    EXPECT_EQ(manager->Attesa_Ristrutturazione_Archivi.Messages,
              (std::vector<std::string>{"Ristrutturazione di \"Archivio dei soggetti\""}));
    EXPECT_EQ(db::ReadDatabaseVersion(second + "/Soggetti.mdb", ""), 0x0104);
    EXPECT_EQ(QueryDb(second + "/Soggetti.mdb", "SELECT RagioneSociale FROM Soggetti WHERE ID = 2").rows[0][0].AsString(),
              "Rossi Mario");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DocsManagerTest, AnArchiveRebuildThatLosesDataIsReported)
{
    UseWorkArea();
    // A Jet archive of the Windows generation in place of the persons archive.
    const std::string jet = std::string(KELVO_TEST_DATA_DIR) + "/jet/DateTestDatabase.mdb";
    const std::string second = dir + "/area2";
    manager->PrepareWorkArea(second);
    dfs::copy_file(jet, second + "/Soggetti.mdb", dfs::copy_options::overwrite_existing);
    manager->SetWorkArea(second);
    EXPECT_EQ(FileBytes(second + "/Soggetti.mdb.bak"), FileBytes(jet)) << "the Jet file was not kept";
    EXPECT_TRUE(db::IsSqliteDatabaseFile(second + "/Soggetti.mdb"));
    EXPECT_EQ(db::ReadDatabaseVersion(second + "/Soggetti.mdb", ""), 0x0104);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Archivio dei soggetti"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("DateTest"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(second + "/Soggetti.mdb.1.bak"), std::string::npos) << warnings[0];
}

// --- recent lists

class RecentFilesTest : public DocsFolder {
protected:
    void SetUp() override
    {
        DocsFolder::SetUp();
        ini = dir + "/settings.ini";
    }
    std::string ini;
};

TEST_F(RecentFilesTest, LoadingAndSaving)
{
    PutFile(ini, "[Recent Files]\n1=/a/Uno.kvdoc3|1\n2=/a/Due.kvdoc3|0\n3=/b/Tre.kvdoc3\n4=/b/Quattro.kvdoc3|x\n"
                 "[Recent Paths]\n1=/a|1\n");
    TRecentFiles recent;
    recent.Open(ini);
    ASSERT_EQ(recent.FileCount(), 4);
    const bool marks[] = {true, false, false, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(recent.GetFileIncluded(i), marks[i]) << i;
    EXPECT_EQ(recent.GetFile(2), "/b/Tre.kvdoc3");
    EXPECT_EQ(recent.GetPath(0), "/a");
    EXPECT_TRUE(recent.GetPathIncluded(0));

    // An entry already listed moves to the top with its mark; its folder too.
    recent.Add("/a/Uno.kvdoc3");
    recent.Add("/b/Tre.kvdoc3");
    EXPECT_EQ(recent.GetFile(0), "/b/Tre.kvdoc3");
    EXPECT_EQ(recent.GetFile(1), "/a/Uno.kvdoc3");
    EXPECT_TRUE(recent.GetFileIncluded(1));
    EXPECT_EQ(recent.GetPath(0), "/b");
    EXPECT_EQ(recent.PathCount(), 2);
    EXPECT_NE(FileBytes(ini).find("[Recent Files]\n1=/b/Tre.kvdoc3|0\n2=/a/Uno.kvdoc3|1\n"), std::string::npos)
        << FileBytes(ini);

    recent.Remove("/a/Due.kvdoc3");
    TRecentFiles again;
    again.Open(ini);
    EXPECT_EQ(again.FileCount(), 3);
    EXPECT_EQ(again.PathCount(), 2) << "removing a file touched the folders";

    // Disabled: nothing changes.
    again.SetEnabled(false);
    again.Add("/c/Cinque.kvdoc3");
    EXPECT_EQ(again.FileCount(), 3);
}

TEST_F(RecentFilesTest, TrimmingSparesKeptEntries)
{
    std::string text = "[Recent Files]\n";
    for (int i = 1; i <= 100; ++i) text += std::to_string(i) + "=" + docs + "/Doc" + std::to_string(i) + ".kvdoc3|0\n";
    PutFile(ini, text);
    TRecentFiles recent;
    recent.Open(ini);
    ASSERT_EQ(recent.FileCount(), 100);

    // A new entry on a full list pushes out the last one.
    recent.Add(docs + "/Doc101.kvdoc3");
    ASSERT_EQ(recent.FileCount(), 100);
    EXPECT_EQ(recent.GetFile(0), docs + "/Doc101.kvdoc3");
    EXPECT_EQ(recent.IndexOfFile(docs + "/Doc100.kvdoc3"), -1);

    // 100 allowed, 101 entries of which the last is kept: the last unmarked goes.
    recent.SetFileIncluded(99, true);  // Doc99
    recent.SetMaxCount(101);
    recent.Add(docs + "/Doc0.kvdoc3");
    ASSERT_EQ(recent.FileCount(), 101);
    recent.SetMaxCount(100);
    EXPECT_EQ(recent.FileCount(), 100);
    EXPECT_EQ(recent.GetFile(99), docs + "/Doc99.kvdoc3");
    EXPECT_EQ(recent.IndexOfFile(docs + "/Doc98.kvdoc3"), -1);

    // More kept entries than the limit: the last ones go all the same.
    for (int i = 0; i < recent.FileCount(); ++i) recent.SetFileIncluded(i, true);
    recent.SetMaxCount(2);
    EXPECT_EQ(recent.FileCount(), 2);
    recent.SetMaxCount(-5);
    EXPECT_EQ(recent.MaxCount(), 0);
    EXPECT_EQ(recent.FileCount(), 0);
}

TEST_F(RecentFilesTest, PathsCompareAsTheSameFile)
{
    TRecentFiles recent;
    recent.Open(ini);
    recent.Add(docs + "/Casa.kvdoc3");
    EXPECT_EQ(recent.IndexOfFile(docs + "/./Casa.kvdoc3"), 0);
    EXPECT_EQ(recent.IndexOfFile(dir + "/docs/../docs/Casa.kvdoc3"), 0);
    EXPECT_EQ(recent.IndexOfPath(docs + "/"), 0);
    EXPECT_EQ(recent.IndexOfFile(docs + "/casa.kvdoc3"), -1) << "Linux names keep their case";
}

TEST_F(RecentFilesTest, TheRegisterOfUnsavedCopies)
{
    TRecentFiles unbound;
    unbound.AddUnsaved("/w/tmp1.tmp", "/d/Casa.kvdoc3");  // nothing, without a file
    EXPECT_TRUE(unbound.GetUnsavedList().empty());

    TRecentFiles recent;
    recent.Open(ini);
    const std::string folder = TPathUtils::WorkFilesFolder();
    PutFile(folder + "/tmp2.tmp", "x");
    recent.AddUnsaved(folder + "/tmp1.tmp", "/d/Casa.kvdoc3");
    recent.AddUnsaved(folder + "/tmp2.tmp", "/d/Casa.kvdoc3");
    recent.AddUnsaved("/altrove/tmp3.tmp", "");
    EXPECT_EQ(recent.GetUnsavedList(),
              (std::vector<std::string>{"tmp1.tmp=/d/Casa.kvdoc3", "tmp2.tmp=/d/Casa.kvdoc3", "tmp3.tmp="}));
    EXPECT_EQ(recent.FindUnsaved("/d/Casa.kvdoc3"), folder + "/tmp1.tmp");
    EXPECT_FALSE(recent.HasUnsaved("/d/Casa.kvdoc3")) << "the first copy does not exist";
    EXPECT_EQ(recent.FindUnsaved("/d/casa.kvdoc3"), "");
    EXPECT_EQ(recent.FindUnsaved(""), folder + "/tmp3.tmp");
    recent.RemoveUnsaved(folder + "/tmp1.tmp");
    EXPECT_TRUE(recent.HasUnsaved("/d/Casa.kvdoc3"));

    // A key that is no plain file name never leads out of the folder.
    TIniFile(ini).WriteString("Unsaved Files", "../../segreto", "/d/Altro.kvdoc3");
    EXPECT_EQ(recent.FindUnsaved("/d/Altro.kvdoc3"), "");
}

// --- archives of the program folder

class TTestArchive;
class TTestArchiveClass : public TArchiveClass {
public:
    std::unique_ptr<TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Data.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dati Kelvo"; }
};
const TTestArchiveClass testArchiveClass;

class TTestArchive : public TArchiveBase {
public:
    explicit TTestArchive(bool isBase) : TArchiveBase(isBase) {}
    const TArchiveClass &GetClass() const override { return testArchiveClass; }
};

std::unique_ptr<TArchiveBase> TTestArchiveClass::Create(bool isBase) const
{
    return std::make_unique<TTestArchive>(isBase);
}

TEST_F(DocsManagerTest, ArchivesOfTheProgramFolderComeFromTheirRegisteredClasses)
{
    MakeDatabase(app + "/Data.mdb", "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);");
    RegisterProgramFolderArchive(TProgramFolderArchive::Data, &testArchiveClass);
    TArchiveBase *data = manager->GetArchiveData();
    EXPECT_EQ(data->FileName(), app + "/Data.mdb");
    EXPECT_TRUE(data->IsBase());
    EXPECT_TRUE(data->Connection.Connected());
    EXPECT_EQ(manager->GetArchiveData(), data) << "opened once";
    RegisterProgramFolderArchive(TProgramFolderArchive::Data, nullptr);
    // The technical archives ship apart: an unregistered class or a missing
    // file is no archive, never a failure of the caller.
    EXPECT_EQ(manager->GetArchiveEmiliaRomagna(), nullptr);
    RegisterProgramFolderArchive(TProgramFolderArchive::EmiliaRomagna2015, &testArchiveClass);
    std::filesystem::remove(app + "/Data.mdb");
    TDocsManager other;
    EXPECT_EQ(other.GetArchiveEmiliaRomagna2015(), nullptr);
    RegisterProgramFolderArchive(TProgramFolderArchive::EmiliaRomagna2015, nullptr);
    EXPECT_EQ(manager->GetArchiveClass(3), nullptr);
    EXPECT_EQ(manager->GetArchiveBaseName(2), "Soggetti.mdb");
}

} // namespace
