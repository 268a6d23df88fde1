/*
 * Starts and stops the main form in an isolated test program and checks which documents open, what
 * the user is asked and what is stored. Settings are written while no program runs, through a
 * TAppConfBase that is closed before Start() reads the file. Replies to message boxes are queued
 * in Answers before the step that asks; TakeAsked() returns the questions recorded so far and
 * clears them. Further tests cover the choice of the work area, the display of exceptions, the
 * spelling dictionaries and a few static helpers of the form.
 */
#include "TestPaths.h"
#include "UiTestMain.h"
#include "UiProgramSupport.h"

#include "framework/PathUtils.h"
#include "framework/WaitDialog.h"
#include "framework/ui/SingleInstance.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::framework::ui::test::TestProgram;
namespace fs = std::filesystem;

namespace {

// Two saved documents, made by a first run of the program.
struct Documents : TestProgram {
    // The documents can only be made while the program runs. It is stopped again so that each test
    // can write its own settings before the start it examines, and the questions of this first run
    // are dropped so that they are not counted there.
    Documents()
    {
        Start();
        a = Doc("a.kvdoc3");
        b = Doc("b.kvdoc3");
        MakeDocument(a);
        MakeDocument(b);
        Stop();
        TakeAsked();
    }
    std::string a, b;
};

// The names come in the order of the window index, so comparing the list also checks the order of
// opening. Tests that expect an empty window look at the count and at Document() instead.
QStringList WindowNames()
{
    QStringList names;
    for (int i = 0; i < DocumentFormCount(); ++i)
        names << DocumentFormByIndex(i)->DocumentName();
    return names;
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void autoOpenReopensTheLastDocumentsWithoutBackstage()
    {
        Documents program;
        {
            TAppConfBase conf(program.SettingsFile());
            // Stored as b, a on purpose: an opening in alphabetical order would not pass.
            conf.SetOpenDocuments({program.b, program.a});
            conf.SetMultiDocumento(true);
        }
        program.Start();
        QCOMPARE(WindowNames(), (QStringList {"b", "a"}));
        for (int i = 0; i < DocumentFormCount(); ++i)
            QVERIFY(!DocumentFormByIndex(i)->BackstageView->IsShown());
        QVERIFY(program.TakeAsked().isEmpty());
    }

    void commandLineWinsOverAutoOpenAndSwitchesAreIgnored()
    {
        Documents program;
        {
            TAppConfBase conf(program.SettingsFile());
            conf.SetOpenDocuments({program.b});
        }
        // The stored list names only b and the command line only a. The result {"a"} shows both
        // that the named document replaces the stored list and that the two switches are not tried
        // as files.
        program.Start({"-x", "/x", QString::fromStdString(program.a)});
        QCOMPARE(WindowNames(), QStringList {"a"});
    }

    // The single-document mode says what "Apri" does with the open window:
    // it drops none of the documents named at start.
    void eachDocumentNamedAtStartOpensInAWindowOfItsOwn()
    {
        Documents program;
        {
            TAppConfBase conf(program.SettingsFile());
            conf.SetMultiDocumento(false);
        }
        const std::string c = program.Doc("c.kvdoc3");
        // The copy is made after the first run has ended, so the program has never had this third
        // document open.
        fs::copy_file(program.a, c);
        program.Start({QString::fromStdString(program.a), QString::fromStdString(program.b), QString::fromStdString(c)});
        QCOMPARE(WindowNames(), (QStringList {"a", "b", "c"}));
        QVERIFY(program.TakeAsked().isEmpty());
    }

    void withAutoOpenOffNothingIsReopened()
    {
        Documents program;
        {
            TAppConfBase conf(program.SettingsFile());
            conf.SetOpenDocuments({program.a});
            conf.SetAutoOpen(false);
        }
        program.Start();
        // With nothing to reopen there is still one window, without a document and with the start
        // page shown.
        QCOMPARE(DocumentFormCount(), 1);
        QVERIFY(DocumentFormByIndex(0)->Document() == nullptr);
        QVERIFY(DocumentFormByIndex(0)->BackstageView->IsShown());
    }

    // A document handed over by another start is shown as one opened with
    // "Apri": the start page shown over the empty window goes.
    void aHandedOverDocumentIsShownInPlaceOfTheStartPage()
    {
        Documents program;
        {
            TAppConfBase conf(program.SettingsFile());
            conf.SetAutoOpen(false);
        }
        program.Start();
        // The start page may appear only after some events, so this waits for it. Sending the
        // request earlier would not show that an open page is taken away.
        QTRY_VERIFY(DocumentFormByIndex(0)->BackstageView->IsShown());
        program.main->OpenRequest(QString::fromStdString(program.a));
        // A request is held until the program can serve it. An empty list means it has been taken
        // up, and Settle() then lets the rest of the opening finish before the windows are
        // checked.
        QTRY_VERIFY(program.main->HeldOpenRequests().isEmpty());
        TestProgram::Settle();
        QCOMPARE(WindowNames(), QStringList {"a"});
        QVERIFY(!DocumentFormByIndex(0)->BackstageView->IsShown());
    }

    // A copy that survived a crash holds back the reopening of the last
    // session's document; a document the user names asks which copy to open.
    void aCrashCopyHoldsBackTheReopeningOnly()
    {
        Documents program;
        program.Start();
        // Imitates a crash for both documents: a copy is placed in the work files folder, such as
        // "tmpa.tmp" for a, and entered in the recent files as the unsaved version of the
        // original. This needs the running program, which owns that list.
        for (const std::string &d : {program.a, program.b}) {
            const std::string copy = TPathUtils::WorkFilesFolder() + "/tmp" + fs::path(d).stem().string() + ".tmp";
            fs::copy_file(d, copy, fs::copy_options::overwrite_existing);
            program.main->DocsManager().RecentFiles().AddUnsaved(copy, d);
        }
        program.Stop();
        {
            TAppConfBase conf(program.SettingsFile());
            conf.SetOpenDocuments({program.b});
        }
        program.Start();
        // Document b is not reopened, because its unsaved copy is still waiting. The program shows
        // one empty window instead.
        QCOMPARE(DocumentFormCount(), 1);
        QVERIFY(DocumentFormByIndex(0)->Document() == nullptr);
        program.Stop();
        program.TakeAsked();
        // One reply for the one question expected. It has to be queued before Start(), since the
        // question comes up during the start.
        program.Answers = {QMessageBox::No};
        program.Start({QString::fromStdString(program.a)});
        const QStringList asked = program.TakeAsked();
        // Document b has an unsaved copy too, but it was not named on the command line, so only a
        // is asked about.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.front().contains("copia non salvata"));
        // With several documents the question says which.
        QVERIFY(asked.front().contains(QString::fromStdString("\"" + program.a + "\"")));
        QCOMPARE(WindowNames(), QStringList {"a"});
    }

    // Handed over one after the other to a running program in its
    // one-window mode: none takes the place of the one before.
    void documentsHandedOverOneAfterTheOtherKeepTheirWindows()
    {
        Documents program;
        {
            TAppConfBase conf(program.SettingsFile());
            conf.SetMultiDocumento(false);
        }
        program.Start({QString::fromStdString(program.a)});
        const std::string c = program.Doc("c.kvdoc3");
        fs::copy_file(program.a, c);
        for (const std::string &file : {program.b, c}) {
            program.main->OpenRequest(QString::fromStdString(file));
            // Lets each request finish before the next is sent. Sent together, they would test the
            // queue and not the replacing of an open window.
            TestProgram::Settle();
        }
        QCOMPARE(WindowNames(), (QStringList {"a", "b", "c"}));
        QVERIFY(program.TakeAsked().isEmpty());
    }

    // Starts handing documents over while the program is still starting (as
    // a file manager does for ten selected files): each opens once the
    // start-up is over, in the order sent, and nothing fails on the way.
    void handOversDuringStartUpOpenInOrder_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("one window") << false << false;
        QTest::newRow("a window each") << true << false;
        QTest::newRow("no settings yet") << false << true;
        QTest::newRow("no settings yet, a window each") << true << true;
    }
    void handOversDuringStartUpOpenInOrder()
    {
        QFETCH(bool, multi);
        QFETCH(bool, fresh);
        TestProgram program;
        QStringList documents;
        program.Start();
        for (int i = 0; i <= 10; ++i) {
            const std::string path = program.Doc("d" + std::to_string(i) + ".kvdoc3");
            program.MakeDocument(path);
            // Making a document also enters it in the recent files. It is taken out so that the
            // list read at the end holds only what the second run opened.
            program.main->DocsManager().RecentFiles().Remove(path);
            documents << QString::fromStdString(path);
        }
        program.Stop();
        if (fresh) {
            // No work area named, none made yet: only the news kept off.
            fs::remove_all(program.dir + "/config");
            // The default work area lies under this folder, so the next start has to create it
            // anew.
            fs::remove_all(program.dir + "/Documents");
            fs::create_directories(fs::path(program.SettingsFile()).parent_path());
            std::ofstream(program.SettingsFile()) << "[Web]\nNewsFeed=\n";
        }
        {
            TAppConfBase conf(program.SettingsFile());
            conf.SetMultiDocumento(multi);
        }
        program.TakeAsked();

        // The wait steps pump events as in the program.
        WaitMessageHooks hooks;
        // Each wait step handles events for at most 10 ms. This is how a hand-over can arrive
        // while Start() is still working, which is the case to be tested.
        hooks.ProcessMessages = [] { QApplication::processEvents(QEventLoop::AllEvents, 10); };
        SetWaitMessageHooks(hooks);
        // Takes the hooks away even when a failed check leaves the function early, so that later
        // tests do not pump events in their waits.
        struct Unhook {
            ~Unhook() { SetWaitMessageHooks({}); }
        } unhook;

        QTemporaryDir sockets;
        // The sockets live in a temporary folder, so the test neither finds nor disturbs a copy of
        // the program running on the machine.
        TSingleInstance instance("Tessaril.Kelvo.3", sockets.path());
        QVERIFY(instance.Check({}));
        // The form is created by hand and not by TestProgram::Start(), because it has to listen to
        // the instance before its own start begins.
        program.main = std::make_unique<TMainForm>();
        bool started = false;
        int duringStartUp = 0;
        QObject::connect(program.main.get(), &TMainFormBase::Started, [&] { started = true; });
        // Counts only the requests that arrive before Started is emitted. A count of zero would
        // mean that the test had missed the situation it is about.
        QObject::connect(&instance, &TSingleInstance::OpenRequested, [&] { duringStartUp += started ? 0 : 1; });
        program.main->ListenTo(instance);
        for (int i = 1; i <= 10; ++i) {
            TSingleInstance next("Tessaril.Kelvo.3", sockets.path());
            // Check() returns false when another instance is already listening; the caller has
            // then handed over its document and should end. The ten requests d1 to d10 are sent
            // before Start(), and d0 is given to Start() itself.
            QVERIFY(!next.Check({documents[i]}));
        }
        program.main->Start({documents[0]});
        QVERIFY(!program.main->Terminated());
        // The requests did reach the program in the middle of its start-up.
        QVERIFY(duringStartUp > 0);
        QTRY_VERIFY(program.main->HeldOpenRequests().isEmpty());
        TestProgram::Settle();

        QCOMPARE(program.TakeAsked(), QStringList {});
        QCOMPARE(program.main->DocsManager().WorkArea(), program.DefaultWorkArea());
        // Every document was opened, in the order sent.
        const TRecentFiles &recent = program.main->DocsManager().RecentFiles();
        QStringList opened;
        // The newest file comes first in the list, so it is read backwards: with eleven entries,
        // index 10 is d0 and index 0 is d10.
        for (int i = recent.FileCount() - 1; i >= 0; --i)
            opened << QString::fromStdString(recent.GetFile(i));
        QCOMPARE(opened, documents);
        // Each in a window of its own, whatever the window mode: a handed
        // over document is one more asked for.
        QStringList names;
        for (int i = 0; i <= 10; ++i)
            names << QString("d%1").arg(i);
        QCOMPARE(WindowNames(), names);
    }

    void closingStoresTheOpenDocuments()
    {
        Documents program;
        TMainForm &main = program.Start({QString::fromStdString(program.a)});
        QVERIFY(main.DoClose());
        // The full path is stored, not the window name, because the next start reopens the
        // document from it.
        QCOMPARE(main.AppConf().GetOpenDocuments(), std::vector<std::string> {program.a});
    }

    // A saved work area that cannot be used: the message names it and the
    // cause, and only the user's "Sì" moves the program to the default one;
    // "No" ends it with the choice stored as it was.
    void aBadSavedWorkAreaIsLeftOnlyWhenTheUserChooses_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("Sì: the default area") << true;
        QTest::newRow("No: the program ends") << false;
    }
    void aBadSavedWorkAreaIsLeftOnlyWhenTheUserChooses()
    {
        QFETCH(bool, move);
        TestProgram program;
        // An ordinary file stands where a folder is needed, so creating "file/area" fails whatever
        // the rights of the user running the test.
        const std::string blocker = program.dir + "/file";
        std::ofstream(blocker) << "x";
        // The data folder and the saved work area belong to a program version. No program has
        // started yet, so the version is set here before either is used.
        TPathUtils::SetMainProgram(2, 3);
        std::filesystem::create_directories(TPathUtils::MainProgramDataFolder());
        TPathUtils::WriteWorkArea(2, 3, blocker + "/area");
        program.Answers = {move ? QMessageBox::Yes : QMessageBox::No};
        TMainForm &main = program.Start();
        const QStringList asked = program.TakeAsked();
        QCOMPARE(asked.size(), 1);
        // Only the beginning is compared: the cause that follows comes from the system and its
        // wording can vary.
        QVERIFY2(asked[0].startsWith(QString::fromStdString("Errore nell'accesso all'area di lavoro \"" + blocker +
                                                            "/area\":\r\nErrore durante la creazione della cartella")),
                 qPrintable(asked[0]));
        QVERIFY(asked[0].contains(QString::fromStdString("\"" + program.DefaultWorkArea() + "\"")));
        QCOMPARE(main.Terminated(), !move);
        // With "No" the program ends before it has a work area, so the name is empty, while the
        // saved choice below remains the unusable one.
        QCOMPARE(main.DocsManager().WorkArea(), move ? program.DefaultWorkArea() : std::string());
        QCOMPARE(TPathUtils::ReadWorkArea(2, 3), move ? program.DefaultWorkArea() : blocker + "/area");
    }

    void unusableDefaultMakesANumberedWorkAreaWhenAsked()
    {
        TestProgram program;
        // The default folder's name is taken by a file; ".1" exists already.
        std::filesystem::create_directories(program.dir + "/Documents");
        std::ofstream(program.DefaultWorkArea()) << "x";
        // With ".1" taken, the first free number is 2. An existing numbered folder must not be
        // adopted, as it may hold somebody's work.
        std::filesystem::create_directories(program.DefaultWorkArea() + ".1");
        program.Answers = {QMessageBox::Yes};
        TMainForm &main = program.Start();
        const std::string created = program.DefaultWorkArea() + ".2";
        const QStringList asked = program.TakeAsked();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QString::fromStdString("Errore nell'accesso all'area di lavoro \"" +
                                                            program.DefaultWorkArea() + "\":\r\n")),
                 qPrintable(asked[0]));
        QVERIFY(asked[0].contains(QString::fromStdString("nuova area di lavoro in \"" + created + "\"")));
        QCOMPARE(main.DocsManager().WorkArea(), created);
        QVERIFY(std::filesystem::is_directory(created));
    }

    // A work area whose archive a killed program left with its journal opens
    // as it is, with no message: the journal is rolled back.
    void aWorkAreaWithAHotJournalOpensWithTheUsersArchives_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("journal");
        QTest::newRow("Edificio") << "workarea-edificio-hot-journal" << "Edificio.mdb-journal";
        QTest::newRow("Soggetti") << "workarea-soggetti-hot-journal" << "Soggetti.mdb-journal";
    }
    void aWorkAreaWithAHotJournalOpensWithTheUsersArchives()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, journal);
        TestProgram program;
        const std::string area = program.dir + "/Lavori";
        // Works on a copy, because opening the area rolls the journal back and removes it, which
        // would spoil the fixture for the next run.
        fs::copy(std::string(KELVO_SOURCE_DIR) + "/tests/framework/data/faults-6/" + fixture.toStdString(), area);
        // The copies keep the permissions of their sources, which may be read-only in the source
        // tree. Rolling back has to write to the archive and delete the journal.
        for (const auto &e : fs::directory_iterator(area))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
        TPathUtils::SetMainProgram(2, 3);
        std::filesystem::create_directories(TPathUtils::MainProgramDataFolder());
        TPathUtils::WriteWorkArea(2, 3, area);
        TMainForm &main = program.Start();
        QCOMPARE(program.TakeAsked(), QStringList {});
        QCOMPARE(main.DocsManager().WorkArea(), area);
        QVERIFY(!fs::exists(area + "/" + journal.toStdString()));
        // The numbered folder is what the program makes when an area cannot be used. Its absence
        // shows that the given area was opened and no substitute made.
        QVERIFY(!fs::exists(program.DefaultWorkArea() + ".1"));
    }

    void failuresAreShownAsThePartSays()
    {
        TestProgram program;
        TMainForm &main = program.Start();
        // Drops what the start may have asked, so that the entries counted and indexed below come
        // from the exceptions alone.
        program.TakeAsked();
        main.ApplicationException(std::make_exception_ptr(kelvo::EWarning("Manca il dato")));
        main.ApplicationException(std::make_exception_ptr(kelvo::EWarning("Attenzione!")));
        // An abort is silent: four exceptions are passed, but only three messages are expected.
        main.ApplicationException(std::make_exception_ptr(kelvo::EAbort()));
        main.ApplicationException(std::make_exception_ptr(kelvo::EADOError("Campo Nome nullo", 3314)));
        QCOMPARE(program.Asked.size(), size_t(3));
        // A full stop is added when the text ends without punctuation; "Attenzione!" already has
        // its mark and stays as it is.
        QCOMPARE(program.Asked[0].Text, QString("Manca il dato."));
        QCOMPARE(program.Asked[0].Title, QString("Tessaril Kelvo"));
        QVERIFY(program.Asked[0].Type == TMsgDlgType::Warning);
        QCOMPARE(program.Asked[1].Text, QString("Attenzione!"));
        // The database error is shown as an explanation chosen by its code, 3314, and the original
        // text moves to the details, again with a full stop added.
        QCOMPARE(program.Asked[2].Text,
                 QString::fromUtf8("Il record che si sta inserendo o modificando non può contenere un valore nullo."));
        QCOMPARE(program.Asked[2].Details, QString("Campo Nome nullo."));
    }

    void spellingReadsTheDictionaryFolderAndFollowsTheOptions()
    {
        TestProgram program;
        const std::string common = program.dir + "/common";
        std::filesystem::create_directories(common + "/Dictionary");
        for (const char *name : {"prova.dic", "prova.aff"})
            std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/tests/data/spell/" + name,
                                       common + "/Dictionary/" + name);
        program.Set("KELVO_COMMON_FILES_DIR", common);
        // This folder is never created. Naming it keeps the dictionaries installed on the machine
        // from changing the result.
        program.Set("KELVO_HUNSPELL_DIR", program.dir + "/nessuna");
        {
            TAppConfBase conf(program.SettingsFile());
            conf.SetControlloOrtoAuto(true);
        }
        TMainForm &main = program.Start();
        kelvo::wp::TLiveSpell &spell = main.LiveSpell();
        // The checker of the main form is also the one of the whole application, so editors that
        // ask for Application() follow the same options.
        QCOMPARE(kelvo::wp::TLiveSpell::Application(), &spell);
        QCOMPARE(spell.DictionaryFolders(), std::vector<std::string>{common + "/Dictionary"});
        QCOMPARE(spell.MainDictionaries(), std::vector<std::string>{"prova.dic"});
        QVERIFY(spell.LiveSpelling());
        QVERIFY(!spell.LiveCorrect());
        QVERIFY(spell.IsWordCorrect("edificio"));
        QVERIFY(!spell.IsWordCorrect("edifcio"));
        // The options switch the checker at once.
        main.AppConf().SetCorrezioneOrtoAuto(true);
        QVERIFY(spell.LiveCorrect());
        main.AppConf().SetControlloOrtoAuto(false);
        QVERIFY(!spell.LiveSpelling());
    }

    void withoutTheDictionaryFolderTheCheckerHasNoDictionaries()
    {
        TestProgram program;
        program.Set("KELVO_COMMON_FILES_DIR", program.dir + "/vuota");
        program.Set("KELVO_HUNSPELL_DIR", program.dir + "/nessuna");
        TMainForm &main = program.Start();
        QVERIFY(main.LiveSpell().MainDictionaries().empty());
        // With no dictionary nothing can be called wrong: the misspelt "edifcio", refused in the
        // test above, is accepted, and live checking is off so that a text is not marked without
        // grounds.
        QVERIFY(main.LiveSpell().IsWordCorrect("edifcio"));
        QVERIFY(!main.LiveSpell().LiveSpelling());
    }

    void withoutItalianAmongTheCommonFilesTheSystemDictionaryIsRead()
    {
        TestProgram program;
        const std::string system = program.dir + "/hunspell";
        std::filesystem::create_directories(system);
        // The same test dictionary is copied under the name it_IT, because the file name is what
        // identifies the Italian one in the system folder.
        for (const char *ext : {".dic", ".aff"})
            std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/tests/data/spell/prova" + ext, system + "/it_IT" + ext);
        program.Set("KELVO_COMMON_FILES_DIR", program.dir + "/vuota");
        program.Set("KELVO_HUNSPELL_DIR", system);
        TMainForm &main = program.Start();
        kelvo::wp::TLiveSpell &spell = main.LiveSpell();
        QCOMPARE(spell.MainDictionaries(), std::vector<std::string>{"it_IT.dic"});
        QVERIFY(spell.IsWordCorrect("edificio"));
        QVERIFY(!spell.IsWordCorrect("edifcio"));
    }

    void versionNumbers()
    {
        QCOMPARE(TMainFormBase::GetMajorVersion(), 3);
        QCOMPARE(TMainFormBase::GetMinorVersion(), 3);
        // 771 is 3 * 256 + 3, which agrees with the major number in the high byte and the minor
        // one in the low byte.
        QCOMPARE(TMainFormBase::GetVersionCode(), 771);
    }

    void tintMultipliesEveryChannel()
    {
        QImage picture(2, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(255, 128, 0));
        picture.setPixel(1, 0, qRgb(10, 200, 255));
        // White leaves the picture unchanged, since 255 * c / 255 = c for any channel value c.
        const QImage white = TMainFormBase::TintBackground(picture, QColor(255, 255, 255));
        QCOMPARE(white.pixel(0, 0), picture.pixel(0, 0));
        QCOMPARE(white.pixel(1, 0), picture.pixel(1, 0));
        // Results are rounded to the nearest value, not cut off: 114.96 becomes 115 and 8.98
        // becomes 9.
        const QImage dark = TMainFormBase::TintBackground(picture, QColor(229, 229, 229));
        // 229 * 128 / 255 = 114.96; 229 * 10 / 255 = 8.98; 229 * 200 / 255 = 179.6
        QCOMPARE(dark.pixel(0, 0), qRgb(229, 115, 0));
        QCOMPARE(dark.pixel(1, 0), qRgb(9, 180, 229));
        // Each channel takes its own part of the colour.
        const QImage warm = TMainFormBase::TintBackground(picture, QColor(200, 100, 50));
        // Red 200 * 255 / 255 = 200, green 100 * 128 / 255 = 50.2, blue 0. The second pixel gives
        // 200 * 10 / 255 = 7.8, 100 * 200 / 255 = 78.4 and 50 * 255 / 255 = 50.
        QCOMPARE(warm.pixel(0, 0), qRgb(200, 50, 0));
        QCOMPARE(warm.pixel(1, 0), qRgb(8, 78, 50));
        // A null picture comes back null, so a missing background needs no check before the call.
        QVERIFY(TMainFormBase::TintBackground(QImage(), QColor(1, 2, 3)).isNull());
    }
};

KELVO_UI_TEST(MainFormTest);
#include "MainFormTest.moc"
