/*
 * Drives the backstage of a document window from inside the process: its recent lists, tabs,
 * maintenance modes and shell commands, plus the pure functions that format paths and tile
 * windows. Tests that need a window build their own program, call the window's command methods or
 * trigger its actions, then read back widgets, the recent list and the messages collected by
 * TakeAsked(). Questions are answered from Answers, set before the command that asks. File dialogs
 * and shell openings go to replaceable handlers, so a test can see the requested folder or URL
 * without leaving the process. Install-dependent commands are tested by pointing environment
 * variables at a folder before a window is created.
 */
#include "TestPaths.h"
#include "UiTestMain.h"
#include "UiProgramSupport.h"

#include "AnswerDialog.h"

#include "framework/PathUtils.h"
#include "framework/ui/DocumentBackstage.h"
#include "framework/ui/dlgAbout.h"
#include "framework/ui/dlgSendDocumento.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::framework::ui::test::AnswerDialog;
using kelvo::framework::ui::test::TestProgram;
using TRecentList = TDocumentFormBase::TRecentList;
using TRecentCommand = TDocumentFormBase::TRecentCommand;

namespace {

// A program that knows three saved documents, the last one pinned.
// A shell script at the path (folders made), executable or not.
bool PutScript(const QString &path, const QString &text, bool executable)
{
    // The launchers live several folders deep, and QFile::open() does not create folders, so the
    // parents must exist first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    file.close();
    // setPermissions() replaces the whole set, so read and write are listed again next to the
    // optional execute bit. The interpreter must be able to read a script in order to run it.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    return file.setPermissions(permissions);
}

// Fixture built on TestProgram. Construction leaves a started program, three files on disk, a
// saved recent list and an empty message list. Files keeps the creation order a, b, c, whereas the
// recent list runs newest first, so files[2] is entry 0 and files[0] is entry 2.
struct BackstageProgram : TestProgram {
    BackstageProgram()
    {
        // Must come first: the recent list filled below is reached through main.
        Start();
        for (const char *name : {"a.kvdoc3", "b.kvdoc3", "c.kvdoc3"}) {
            files << QString::fromStdString(Doc(name));
            MakeDocument(files.back().toStdString());
            Recent().Add(files.back().toStdString());
        }
        // The index is looked up by name because each Add() puts its file at the front: c, added
        // last, is at 0 and not at 2.
        Recent().SetFileIncluded(Recent().IndexOfFile(files[2].toStdString()), true);
        Recent().Save();
        // Throws away whatever was reported during setup, so that a test's first TakeAsked() holds
        // just what its own commands caused.
        TakeAsked();
        // The lambda reads OpenSucceeds at the time of the call, so a test can switch between
        // success and failure midway. The URL is recorded in both cases.
        SetShellOpenHandler([this](const QUrl &url) {
            Opened << url;
            return OpenSucceeds;
        });
    }
    // The handler captures this, so it has to be taken away before the object goes; a later call
    // would otherwise use a dead fixture.
    ~BackstageProgram() { SetShellOpenHandler({}); }
    // A reference to the running program's own list: what a test adds or removes here is what the
    // windows show at the next opening.
    TRecentFiles &Recent() { return main->DocsManager().RecentFiles(); }
    TDocumentFormBase *Window() const { return DocumentFormByIndex(0); }
    // File names without their folders, in list order, so that tests can compare order and content
    // at once.
    QStringList RecentNames()
    {
        QStringList names;
        for (int i = 0; i < Recent().FileCount(); ++i)
            names << QFileInfo(QString::fromStdString(Recent().GetFile(i))).fileName();
        return names;
    }
    QStringList files;
    QList<QUrl> Opened;
    bool OpenSucceeds = true;
};

// Item texts in row order, for comparing two list widgets as a whole.
QStringList Texts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// Qt Test runs the private slots one by one. A slot ending in _data fills the table for the slot
// of the same name, which then runs once per row and fetches the columns by name.
class BackstageTest : public QObject {
    Q_OBJECT
private slots:
    void pathsAreShownAsTheUserReadsThem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        const QString arrow = QString::fromUtf8(" » ");
        QTest::newRow("documents") << "/home/u/Documents/Tessaril/Progetti" << "Documenti" + arrow + "Tessaril" + arrow + "Progetti";
        QTest::newRow("documents itself") << "/home/u/Documents" << "Documenti";
        // A trailing slash is kept as an empty last part, so the result ends in an arrow:
        // "Documenti » " and not "Documenti".
        QTest::newRow("documents, trailing /") << "/home/u/Documents/" << "Documenti" + arrow;
        // Guards against a plain prefix test: "/home/u/Documents2" starts with
        // "/home/u/Documents", but the match must end at a folder boundary.
        QTest::newRow("longer folder name is not documents") << "/home/u/Documents2/x" << "/home" + arrow + "u" + arrow + "Documents2" + arrow + "x";
        QTest::newRow("desktop") << "/home/u/Desktop/lavori" << "Desktop" + arrow + "lavori";
        QTest::newRow("elsewhere") << "/srv/progetti" << "/srv" + arrow + "progetti";
        // The double slash belongs to the server name and is not split into empty parts.
        QTest::newRow("network share") << "//server/quota/doc" << "//server" + arrow + "quota" + arrow + "doc";
    }
    void pathsAreShownAsTheUserReadsThem()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        // The documents folder is given with a trailing slash and the desktop without one, so both
        // spellings have to work as the known folder.
        QCOMPARE(DisplayPath(path, "/home/u/Documents/", "/home/u/Desktop"), shown);
    }

    void recentFoldersShowTheirLastNameAndTheWholePath()
    {
        const TFolderItemText text = FolderItemText("/srv/progetti/2024");
        QCOMPARE(text.Caption, QString("2024"));
        QCOMPARE(text.Description, DisplayPath("/srv/progetti/2024"));
        // A folder directly under the root has no longer path worth a second line: the caption
        // takes the displayed path and the description stays empty.
        const TFolderItemText root = FolderItemText("/srv");
        QCOMPARE(root.Caption, DisplayPath("/srv"));
        QVERIFY(root.Description.isEmpty());
    }

    void theTabsComeInTheirOrder()
    {
        BackstageProgram program;
        TqxBackstageView *view = program.Window()->BackstageView;
        QStringList captions;
        for (int i = 0; i < view->TabCount(); ++i)
            captions << view->TabCaption(i);
        QCOMPARE(captions, (QStringList {"Informazioni", "Nuovo", "Apri", "Salva", "Salva con nome", "Manutenzione",
                                         "Chiudi", "Opzioni", "Esci"}));
    }

    void openingShowsRecentDocumentsOrTheFolders()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        // Hidden first, so that ShowBackstage() is a real opening that chooses its tab and panes,
        // whatever state the window started in.
        window->BackstageView->Hide();
        window->ShowBackstage();
        QCOMPARE(window->BackstageView->ActiveTab(), window->tabOpen);
        QCOMPARE(window->bvgcRecentDocuments->count(), 3);
        // An item's text is the file name, a line break and then the second line. The check
        // includes the break, so a longer name with the same beginning would not pass.
        QVERIFY(window->bvgcRecentDocuments->item(0)->text().startsWith("c.kvdoc3\n"));
        QCOMPARE(window->bvgcRecentDocuments->item(0)->checkState(), Qt::Checked);
        QCOMPARE(window->bvgcRecentDocuments->item(1)->checkState(), Qt::Unchecked);
        QVERIFY(!window->RecentDocumentsPane->isHidden());
        QVERIFY(window->FoldersPane->isHidden());
        // The folder of the documents is a recent folder, in both tabs.
        QCOMPARE(window->bvgcRecentPaths->count(), 1);
        QCOMPARE(Texts(window->bvgcRecentPathsSave), Texts(window->bvgcRecentPaths));
        QVERIFY(window->bvgcRecentPaths->item(0)->text().startsWith("docs\n"));
        // No document open: no current folder.
        QCOMPARE(window->bvgcCurrentFolder->count(), 0);
        // Switches the same tab from the documents pane to the folders pane; the two exclude each
        // other.
        window->SelectLocation(1);
        QVERIFY(window->RecentDocumentsPane->isHidden());
        QVERIFY(!window->FoldersPane->isHidden());

        // Without recent documents: "Nuovo" and the folders.
        window->BackstageView->Hide();
        // Runs backwards because removal shifts the later entries down. Going forwards with three
        // files, removing entry 0 moves the second file to 0, and the next step at 1 would skip
        // it.
        for (int i = program.Recent().FileCount() - 1; i >= 0; --i)
            program.Recent().Remove(program.Recent().GetFile(i));
        window->ShowBackstage();
        QCOMPARE(window->BackstageView->ActiveTab(), window->tabNew);
        QVERIFY(window->RecentDocumentsPane->isHidden());
        QVERIFY(!window->FoldersPane->isHidden());
    }

    void theCurrentFolderIsTheOpenDocumentsOne()
    {
        BackstageProgram program;
        TDocumentFormBase *window = TDocumentFormBase::OpenDocument(program.files[0]);
        window->BackstageView->Hide();
        window->ShowBackstage();
        QCOMPARE(window->bvgcCurrentFolder->count(), 1);
        // The path is read from the item's user data, since the visible text is shortened for
        // display and can't be used to find the folder.
        QCOMPARE(window->bvgcCurrentFolder->item(0)->data(Qt::UserRole).toString(),
                 QFileInfo(program.files[0]).absolutePath());
        QCOMPARE(window->bvgcCurrentFolderSave->count(), 1);
    }

    void savingANeverSavedDocumentGoesToSaveAs()
    {
        BackstageProgram program;
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        window->BackstageView->Hide();
        window->ShowBackstage();
        // Activating the save tab acts as a command. With no file name to save under, the window
        // moves on to the save-as tab, stays in the backstage and asks nothing.
        window->BackstageView->SetActiveTab(window->tabSave);
        TestProgram::Settle();
        QVERIFY(window->BackstageView->IsShown());
        QCOMPARE(window->BackstageView->ActiveTab(), window->tabSaveAs);
        QVERIFY(program.TakeAsked().isEmpty());
        QVERIFY(window->Document()->FileName().empty());
    }

    void theContextMenuOffersWhatFitsTheEntry()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        using C = TRecentCommand;
        using V = std::vector<C>;
        // Entry 0 is the pinned c, so its menu offers Exclude; entry 1 is the unpinned b and gets
        // Include in the same place. The rest of the menu is equal for both.
        QVERIFY((window->RecentMenuCommands(TRecentList::Documents, 0) == V {C::Open, C::Exclude, C::Remove, C::DeleteExcluded}));
        QVERIFY((window->RecentMenuCommands(TRecentList::Documents, 1) == V {C::Open, C::Include, C::Remove, C::DeleteExcluded}));
        QVERIFY((window->RecentMenuCommands(TRecentList::Folders, 0) == V {C::Open, C::Include, C::Remove, C::DeleteExcludedPaths}));
        // With three entries the valid indexes are 0 to 2. One past the end, and -1 for no entry,
        // give an empty menu.
        QVERIFY(window->RecentMenuCommands(TRecentList::Documents, 3).empty());
        QVERIFY(window->RecentMenuCommands(TRecentList::Documents, -1).empty());
    }

    void pinningRemovingAndDeletingTheExcludedAreSaved()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        window->BackstageView->Hide();
        window->ShowBackstage();
        QCOMPARE(program.RecentNames(), (QStringList {"c.kvdoc3", "b.kvdoc3", "a.kvdoc3"}));
        // Pinning does not move the entry: a is still in row 2 afterwards, now checked.
        window->RecentCommand(TRecentList::Documents, 2, TRecentCommand::Include);  // a pinned
        QCOMPARE(window->bvgcRecentDocuments->item(2)->checkState(), Qt::Checked);
        // Answers must be filled before the command, which asks while it runs. No has to leave all
        // three entries in place.
        program.Answers = {QMessageBox::No};
        window->RecentCommand(TRecentList::Documents, 0, TRecentCommand::DeleteExcluded);
        QCOMPARE(program.TakeAsked(), QStringList {QString::fromUtf8(DocumentFormTexts::DeleteExcludedQuestion)});
        QCOMPARE(program.Recent().FileCount(), 3);
        program.Answers = {QMessageBox::Yes};
        // DeleteExcluded works on the whole list, not on the entry at the given index: c at 0 is
        // pinned and stays, while b, the one unpinned entry, goes.
        window->RecentCommand(TRecentList::Documents, 0, TRecentCommand::DeleteExcluded);
        // The pinned ones stay, in their order.
        QCOMPARE(program.RecentNames(), (QStringList {"c.kvdoc3", "a.kvdoc3"}));
        QCOMPARE(window->bvgcRecentDocuments->count(), 2);
        // Remove does act on the index and takes the entry out even though it is pinned.
        window->RecentCommand(TRecentList::Documents, 0, TRecentCommand::Remove);
        QCOMPARE(program.RecentNames(), QStringList {"a.kvdoc3"});
        window->RecentCommand(TRecentList::Folders, 0, TRecentCommand::Include);
        QVERIFY(program.Recent().GetPathIncluded(0));

        // Written: a new list on the same file reads the same.
        TRecentFiles again;
        // Reads the settings file into a separate list, which proves that the commands wrote their
        // changes and did not just alter the list in memory.
        again.Open(program.SettingsFile());
        QCOMPARE(again.FileCount(), 1);
        QVERIFY(again.GetFileIncluded(0));
        QVERIFY(again.GetPathIncluded(0));
    }

    void foldersAreRemovedAndTheExcludedOnesDeletedWithoutTouchingTheDocuments()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        window->ShowBackstage();
        // Each file lies in a new folder, so adding it also adds a recent folder: one from the
        // setup and two here make three.
        program.Recent().Add(program.Doc("altra/d.kvdoc3"));
        program.Recent().Add(program.Doc("terza/e.kvdoc3"));
        QCOMPARE(program.Recent().PathCount(), 3);
        // The middle path is remembered by value, because after the deletion it will be found at
        // index 0.
        const std::string kept = program.Recent().GetPath(1);
        window->RecentCommand(TRecentList::Folders, 1, TRecentCommand::Include);
        program.Answers = {QMessageBox::Yes};
        // Index 0 is again just the place where the command was called; both unpinned folders go
        // and the pinned one is left.
        window->RecentCommand(TRecentList::Folders, 0, TRecentCommand::DeleteExcludedPaths);
        QCOMPARE(program.TakeAsked(), QStringList {QString::fromUtf8(DocumentFormTexts::DeleteExcludedQuestion)});
        QCOMPARE(program.Recent().PathCount(), 1);
        QCOMPARE(program.Recent().GetPath(0), kept);
        // The three files of the setup and the two added here remain, though two of their folders
        // have left the list.
        QCOMPARE(program.Recent().FileCount(), 5);
        // The documents' command does nothing on the folders' list, and the other way round.
        window->RecentCommand(TRecentList::Folders, 0, TRecentCommand::DeleteExcluded);
        window->RecentCommand(TRecentList::Documents, 0, TRecentCommand::DeleteExcludedPaths);
        QVERIFY(program.TakeAsked().isEmpty());
        window->RecentCommand(TRecentList::Folders, 0, TRecentCommand::Remove);
        QCOMPARE(program.Recent().PathCount(), 0);
        QCOMPARE(program.Recent().FileCount(), 5);

        TRecentFiles again;
        again.Open(program.SettingsFile());
        QCOMPARE(again.PathCount(), 0);
        QCOMPARE(again.FileCount(), 5);
    }

    void openingFromTheListsActsOnTheirOwnKind()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        window->ShowBackstage();
        // A folder's "Apri" is the open dialog in that folder, not a document.
        QString dialogFolder;
        SetFileDialogHandler([&](const TFileDialogRequest &request) {
            // Records where the dialog would have started and returns an empty name, which counts
            // as cancelling, so no document may be open afterwards.
            dialogFolder = request.Folder;
            return QString();
        });
        window->RecentCommand(TRecentList::Folders, 0, TRecentCommand::Open);
        TestProgram::Settle();
        QCOMPARE(dialogFolder, QFileInfo(program.files[0]).absolutePath());
        QVERIFY(window->Document() == nullptr);

        // Entry 1 in newest-first order is b. The document name is compared without its extension.
        window->RecentCommand(TRecentList::Documents, 1, TRecentCommand::Open);
        TestProgram::Settle();
        QVERIFY(window->Document() != nullptr);
        QCOMPARE(window->DocumentName(), QString("b"));
        QVERIFY(!window->BackstageView->IsShown());
    }

    void theOpenButtonAfterARecentDocumentAsksInTheDefaultFolder()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        window->RecentCommand(TRecentList::Documents, 0, TRecentCommand::Open);
        TestProgram::Settle();
        QVERIFY(window->Document() != nullptr);
        QString dialogFolder;
        SetFileDialogHandler([&](const TFileDialogRequest &request) {
            dialogFolder = request.Folder;
            return QString();
        });
        // The recent document opened before must leave no trace here: the button's dialog starts
        // in the program's default dialog folder.
        window->btnOpen->trigger();
        TestProgram::Settle();
        QVERIFY(program.TakeAsked().isEmpty());
        QCOMPARE(dialogFolder, program.main->DialogFolder());
    }

    void aRecentDocumentThatIsGoneIsReported()
    {
        BackstageProgram program;
        // Deletes the file on disk but leaves its entry in the recent list, where it is still item
        // 0.
        QFile::remove(program.files[2]);
        TDocumentFormBase *window = program.Window();
        window->BackstageView->Hide();
        window->ShowBackstage();
        // Emits the list's signal directly, as a mouse click on the first row would, so the path
        // from widget to command is covered too.
        window->bvgcRecentDocuments->itemClicked(window->bvgcRecentDocuments->item(0));
        TestProgram::Settle();
        QCOMPARE(program.TakeAsked(),
                 QStringList {QString::fromUtf8("Impossibile trovare il documento \"%1\"").arg(program.files[2])});
    }

    void ctrlRWarnsWithoutRecentDocuments()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        window->BackstageView->Hide();
        // Triggering the action runs the command without a key press; the key itself is checked at
        // the end of the test.
        window->Action1->trigger();
        QVERIFY(window->BackstageView->IsShown());
        window->BackstageView->Hide();
        for (int i = program.Recent().FileCount() - 1; i >= 0; --i)
            program.Recent().Remove(program.Recent().GetFile(i));
        window->Action1->trigger();
        QVERIFY(!window->BackstageView->IsShown());
        QCOMPARE(program.TakeAsked(), QStringList {"Non ci sono documenti aperti recentemente."});
        QCOMPARE(window->Action1->shortcut(), QKeySequence("Ctrl+R"));
    }

    void helpAndDocumentationReportWhatIsMissing()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        // Three stages follow: the file is missing, the file exists but the shell refuses it, and
        // the shell accepts it. In the first one nothing may reach the shell.
        window->HelpCommand();
        QCOMPARE(program.TakeAsked(),
                 QStringList {QString::fromUtf8(DocumentFormTexts::HelpNotFound).arg(window->GetHelpFileName())});
        QVERIFY(program.Opened.isEmpty());

        QFile help(window->GetHelpFileName());
        // An empty file is enough, since the command depends on its presence and the shell handler
        // never reads it.
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        program.OpenSucceeds = false;
        window->HelpCommand();
        QCOMPARE(program.TakeAsked(), QStringList {QString::fromUtf8(DocumentFormTexts::HelpNoViewer)});
        program.OpenSucceeds = true;
        window->HelpCommand();
        QVERIFY(program.TakeAsked().isEmpty());
        QCOMPARE(program.Opened.back(), QUrl::fromLocalFile(window->GetHelpFileName()));
        help.remove();

        window->DocumentationCommand();
        const QStringList asked = program.TakeAsked();
        QCOMPARE(asked.size(), 1);
        // Only the fixed beginning is compared; what follows the opening bracket is left open.
        QVERIFY(asked[0].startsWith(QString::fromUtf8("Non è stato trovato il file di documentazione\r\n(")));
    }

    void mailAndWebAddressesGoToTheShell()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        window->MailCommand();
        QCOMPARE(program.Opened.back().scheme(), QString("mailto"));
        // The subject must travel inside the mailto URL, as that is all the shell receives.
        QVERIFY(program.Opened.back().toString().contains("subject=Informazioni - "));
        program.OpenSucceeds = false;
        window->MailCommand();
        QCOMPARE(program.TakeAsked(), QStringList {"Impossibile inviare una mail al sito Tessaril."});
        QCOMPARE(window->btnHomePage->text(), QString("Tessaril Online"));
    }

    void restoringWindowsAsksFirst()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        // Cancel must leave the request unset. Both rounds ask, hence the two messages counted at
        // the end.
        program.Answers = {QMessageBox::Cancel};
        window->RestoreWindowsCommand();
        QVERIFY(!program.main->ResetPlacementsRequested());
        program.Answers = {QMessageBox::Ok};
        window->RestoreWindowsCommand();
        QVERIFY(program.main->ResetPlacementsRequested());
        QCOMPARE(program.TakeAsked().size(), 2);
    }

    void theLicenceShowsOnlyWhenItsFileExists()
    {
        BackstageProgram program;
        QVERIFY(!program.Window()->btnContratto->isVisible());
        const QString folder = QString::fromStdString(program.dir + "/common");
        QDir().mkpath(folder);
        QFile licence(folder + "/License.pdf");
        QVERIFY(licence.open(QIODevice::WriteOnly));
        licence.close();
        // Set before the new window is created, because the button's visibility is decided from
        // the files found at that time. The program's first window was made without the licence.
        qputenv("KELVO_COMMON_FILES_DIR", folder.toUtf8());
        TDocumentFormBase *window = program.main->GetDocumentFormClass().Create();
        QVERIFY(window->btnContratto->isVisible());
        delete window;
        // The environment belongs to the whole process, so a leftover value would change what
        // later tests find.
        qunsetenv("KELVO_COMMON_FILES_DIR");
    }

    // Windows are spread over at most three rows, and those left over go to the lower rows. Five
    // give 5 / 3 = 1 per row with 2 over, so 1, 2, 2; seven give 2, 2, 3. Each row is divided by
    // its own count: 1200 / 3 = 400 wide in the last row of seven.
    void arrangingTilesInThreeRowsFromTheTop_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QRect>>("rects");
        const QRect work(10, 20, 1200, 900);
        QTest::newRow("one window: the whole work area") << 1 << QList<QRect> {work};
        QTest::newRow("two windows: two rows") << 2 << QList<QRect> {QRect(10, 20, 1200, 450), QRect(10, 470, 1200, 450)};
        QTest::newRow("three windows: one per row")
            << 3 << QList<QRect> {QRect(10, 20, 1200, 300), QRect(10, 320, 1200, 300), QRect(10, 620, 1200, 300)};
        QTest::newRow("five windows: rows of 1, 2 and 2")
            << 5
            << QList<QRect> {QRect(10, 20, 1200, 300), QRect(10, 320, 600, 300), QRect(610, 320, 600, 300),
                             QRect(10, 620, 600, 300), QRect(610, 620, 600, 300)};
        QTest::newRow("seven windows: rows of 2, 2 and 3")
            << 7
            << QList<QRect> {QRect(10, 20, 600, 300), QRect(610, 20, 600, 300), QRect(10, 320, 600, 300),
                             QRect(610, 320, 600, 300), QRect(10, 620, 400, 300), QRect(410, 620, 400, 300),
                             QRect(810, 620, 400, 300)};
        QTest::newRow("none") << 0 << QList<QRect> {};
    }
    void arrangingTilesInThreeRowsFromTheTop()
    {
        QFETCH(int, count);
        QFETCH(QList<QRect>, rects);
        const std::vector<QRect> tiles = TileRects(QRect(10, 20, 1200, 900), count);
        // The vector is copied into a QList so that both sides of QCOMPARE have the same type.
        QCOMPARE(QList<QRect>(tiles.begin(), tiles.end()), rects);
    }

    void unevenSizesGiveTheRestToTheLastRowAndColumn()
    {
        // 767 / 3 is 255 with 2 over: the first row is 255 high and the second 256. The width 1001
        // splits into 500 and 501. QRect::bottom() is top + height - 1, so a tile that reaches the
        // lower edge of 767 pixels ends at 766.
        const std::vector<QRect> tiles = TileRects(QRect(0, 0, 1001, 767), 5);
        QCOMPARE(tiles[0], QRect(0, 0, 1001, 255));
        QCOMPARE(tiles[1], QRect(0, 255, 500, 256));
        QCOMPARE(tiles[2], QRect(500, 255, 501, 256));
        QCOMPARE(tiles[4].bottom(), 766);
        const auto [mine, theirs] = SideBySideRects(QRect(0, 0, 1280, 1000));
        // A QRect made from two points includes both corners, so x from 0 to 639 is 640 pixels
        // wide and y from 0 to 999 is 1000 high.
        QCOMPARE(mine, QRect(QPoint(0, 0), QPoint(639, 999)));
        QCOMPARE(theirs, QRect(QPoint(639, 0), QPoint(1279, 999)));
    }

    void arrangingStartsWithThisWindow()
    {
        BackstageProgram program;
        // Must be on before the documents are opened, so that the second one gets a window of its
        // own. The count of two also shows that the first document took over the empty starting
        // window.
        program.main->AppConf().SetMultiDocumento(true);
        TDocumentFormBase *a = TDocumentFormBase::OpenDocument(program.files[0]);
        TDocumentFormBase *b = TDocumentFormBase::OpenDocument(program.files[1]);
        QCOMPARE(DocumentFormCount(), 2);
        b->Arrange();
        const std::vector<QRect> tiles = TileRects(b->screen()->availableGeometry(), 2);
        // The window that receives the command takes the first tile, although it was opened last,
        // and stays the active one.
        QCOMPARE(b->geometry(), tiles[0]);
        QCOMPARE(a->geometry(), tiles[1]);
        QCOMPARE(ActiveDocumentForm(), b);
        // A maximized window would not keep the tile's geometry, so arranging has to clear that
        // state.
        QVERIFY(!(a->windowState() & Qt::WindowMaximized));
    }

    void maintenanceSetsItsModeAndAsksToSaveFirst()
    {
        BackstageProgram program;
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        window->ShowBackstage();
        window->SetMaintenanceMode(TMaintenanceMode::Versions);
        QCOMPARE(window->btnCurrentDocument->toolTip(), QString("Gestisci le copie di backup del documento corrente"));
        QCOMPARE(window->btnSelectDocument->toolTip(),
                 QString("Seleziona il documento di cui gestire le copie di backup"));
        window->SetMaintenanceMode(TMaintenanceMode::Send);
        QCOMPARE(window->btnCurrentDocument->toolTip(), QString("Invia il documento corrente per e-mail"));
        window->SetMaintenanceMode(TMaintenanceMode::Restructure);
        QCOMPARE(window->btnSelectDocument->toolTip(), QString("Seleziona il documento da ristrutturare"));
        // The three mode buttons share one menu object, so a change to it shows under all of them.
        QCOMPARE(window->btnSend->menu(), window->btnVersions->menu());
        QCOMPARE(window->btnSend->menu(), window->btnRestructure->menu());
        // A document never saved: the question, and No ends silently.
        program.Answers = {QMessageBox::No};
        bool aborted = false;
        // No is signalled by EAbort, which unwinds the command without a message. It is caught
        // here so that the test can check both the exception and the unchanged state.
        try {
            window->MaintenanceCurrentDocument();
        } catch (const kelvo::EAbort &) {
            aborted = true;
        }
        QVERIFY(aborted);
        QCOMPARE(program.TakeAsked(), QStringList {QString::fromUtf8(DocumentFormTexts::SaveBeforeMaintenance)});
        QVERIFY(window->Document()->FileName().empty());
        QVERIFY(window->BackstageView->IsShown());
        // "Seleziona documento" cancelled: nothing happens.
        window->MaintenanceSelectDocument();
        QVERIFY(program.TakeAsked().isEmpty());
    }

    void aboutOpensTheAboutBox()
    {
        BackstageProgram program;
        TDocumentFormBase *window = program.Window();
        QString caption;
        // Registered before the click, because the title can be read only while the modal box is
        // up.
        AnswerDialog([&caption](QWidget *modal) {
            // Any other dialog leaves the caption empty, and the check on its beginning then
            // fails.
            if (qobject_cast<TAboutForm *>(modal))
                caption = modal->windowTitle();
        });
        window->btnAbout->click();
        QVERIFY(caption.startsWith("Informazioni su "));
    }

    void maintenanceActsOpenTheDialogsOfTheirMode()
    {
        BackstageProgram program;
        program.MakeDocument(program.files[0].toStdString());  // a backup copy of it
        TDocumentFormBase *window = program.Window();
        window->ShowBackstage();
        for (const auto &[mode, caption] : {std::pair {TMaintenanceMode::Versions, QString("Gestione copia di emergenza")},
                                            std::pair {TMaintenanceMode::Restructure, QString("Ristrutturazione")},
                                            std::pair {TMaintenanceMode::Send, QString::fromUtf8(SendDocumentoTexts::Caption)}}) {
            window->SetMaintenanceMode(mode);
            // Supplies the answer to the file dialog of this round; without a file the command
            // ends as cancelled and no mode dialog appears.
            program.NextFile = program.files[0];
            QString shown;
            AnswerDialog([&shown](QWidget *modal) { shown = modal->windowTitle(); });
            window->MaintenanceSelectDocument();
            QCOMPARE(shown, caption);
            QVERIFY(!window->BackstageView->IsShown());
            // Selecting a document closes the backstage, so it is opened again for the next mode.
            window->ShowBackstage();
        }
        program.TakeAsked();
    }

    void theStandardsGuideThatIsNotInstalledIsReported()
    {
        BackstageProgram program;
        QString message;
        try {
            program.Window()->StandardsGuideCommand();
        } catch (const kelvo::EWarning &e) {
            // If nothing is thrown, the message stays empty and the comparison fails, so a missing
            // exception is noticed as well.
            message = QString::fromUtf8(e.what());
        }
        QCOMPARE(message, QString::fromUtf8("Il programma Guida Normativa non è installato."));
    }

    void theSuiteStartsOnlyWhenItsLauncherIsInstalled_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("executable");
        QTest::newRow("not installed") << false << false;
        // Presence alone is not enough: a file without the execute bit must be reported just like
        // a missing one.
        QTest::newRow("a file that cannot run") << true << false;
        QTest::newRow("installed") << true << true;
    }
    void theSuiteStartsOnlyWhenItsLauncherIsInstalled()
    {
        QFETCH(bool, installed);
        QFETCH(bool, executable);
        BackstageProgram program;
        const QString common = QString::fromStdString(program.dir + "/common");
        // Must precede the file name calls, which build their paths from this folder.
        qputenv("KELVO_COMMON_FILES_DIR", common.toUtf8());
        const QString launcher = TDocumentFormBase::SuiteLauncherFileName();
        // The launcher and the update manager share the maker's one tools folder.
        QCOMPARE(launcher, common + "/tools/Suite/SuiteTessaril");
        QCOMPARE(TDocumentFormBase::UpdateManagerFileName(), common + "/tools/Upgrade/TesraUpgrade");
        // The script's one effect is to create this marker file, which shows from outside that it
        // really ran.
        const QString started = common + "/started";
        if (installed)
            QVERIFY(PutScript(launcher, "#!/bin/sh\ntouch '" + started + "'\n", executable));
        QString told;
        try {
            program.Window()->SuiteCommand();
        } catch (const kelvo::EWarning &e) {
            told = QString::fromUtf8(e.what());
        }
        // Taken back before the closing checks, because a failing QVERIFY or QCOMPARE returns from
        // the slot at once and would leave the variable set.
        qunsetenv("KELVO_COMMON_FILES_DIR");
        if (executable) {
            QVERIFY(told.isEmpty());
            // The launcher runs as a separate process, so the marker may appear late; QTRY_VERIFY
            // keeps looking until its time limit.
            QTRY_VERIFY(QFileInfo::exists(started));
        } else {
            QCOMPARE(told, QString::fromUtf8("Tessaril Suite non è installata su questo computer."));
            // Absence can't be waited for, so a script started by mistake gets a tenth of a second
            // to leave its marker.
            QTest::qWait(100);
            QVERIFY(!QFileInfo::exists(started));
        }
        // Nothing asked, nothing fetched.
        QVERIFY(program.TakeAsked().isEmpty());
        QVERIFY(QDir(QDir::tempPath()).entryList({"Tessaril_Suite_*"}).isEmpty());
    }

    void theUpdateCommandShowsOnlyWithTheUpdateManagerInstalled()
    {
        BackstageProgram program;
        QVERIFY(!program.Window()->btnControlloNuoveVersioni->isVisible());
        const QString common = QString::fromStdString(program.dir + "/common");
        qputenv("KELVO_COMMON_FILES_DIR", common.toUtf8());
        const QString started = common + "/started";
        QVERIFY(PutScript(TDocumentFormBase::UpdateManagerFileName(), "#!/bin/sh\ntouch '" + started + "'\n", true));
        // The first window was created without the update manager and keeps its button hidden; a
        // window created now finds the script and shows it.
        TDocumentFormBase *window = program.main->GetDocumentFormClass().Create();
        QVERIFY(window->btnControlloNuoveVersioni->isVisible());
        window->CheckUpdatesCommand();
        QTRY_VERIFY(QFileInfo::exists(started));
        // Deleted by hand while the program is still alive, since this extra window was created
        // directly by the test.
        delete window;
        qunsetenv("KELVO_COMMON_FILES_DIR");
    }

    // Kelvo from the suite the install rules staged in the build (scripts/build,
    // the install_stage test): its common files, found from its program folder,
    // hold the update manager, so the command is offered.
    void theStagedKelvoOffersTheUpdateManager()
    {
        const QString stage =
            QDir::cleanPath(QString::fromUtf8(kelvo::testpaths::DataBuildDir()) + "/../stage");
        // Stops with the expected folder in the message when the staged tree is absent, so that a
        // build problem is not mistaken for a hidden button.
        QVERIFY2(QFileInfo(stage + "/bin/kelvo").isExecutable(), qPrintable("no staged suite in " + stage));
        // The plain TestProgram is used because BackstageProgram calls Start() in its constructor,
        // which would be too early: the program folder has to be set before the start.
        TestProgram program;
        program.Set("KELVO_APP_DIR", (stage + "/bin").toStdString());
        program.Start();
        // The common folder is derived from the program folder, from bin to the share folder
        // beside it, without the environment override used in the tests above.
        QCOMPARE(QString::fromStdString(TPathUtils::CommonFilesFolder()), stage + "/share/tessaril");
        QCOMPARE(DocumentFormCount(), 1);
        QVERIFY(DocumentFormByIndex(0)->btnControlloNuoveVersioni->isVisible());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it;
// without that, the meta-object code for Q_OBJECT would be undefined at link time.
KELVO_UI_TEST(BackstageTest);
#include "BackstageTest.moc"
