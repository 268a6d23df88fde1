/*
 * Checks that documents left unsaved can be found and reopened: the register of working copies,
 * the dialog that lists them and the window button that restores the chosen one. Each test starts
 * its own program, puts copies of the template in the work folder and registers them, then
 * compares the register and the disk with what the dialog or the button did. A register entry
 * pairs the bare file name of a copy with the path of its document, which is empty for a document
 * that had no name yet.
 */
#include "AnswerDialog.h"
#include "UiTestMain.h"
#include "UiProgramSupport.h"

#include "framework/IniFile.h"
#include "framework/PathUtils.h"
#include "framework/ui/frmOpenUnsavedDocs.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::framework::ui::test::AnswerDialog;
using kelvo::framework::ui::test::TestProgram;
namespace pfs = std::filesystem;

namespace {

// A program whose register names working copies: each given one exists
// (a real document's copy), the others are gone.
struct UnsavedDocsProgram : TestProgram {
    UnsavedDocsProgram()
    {
        // What the program asked while starting is taken and dropped, because a later test
        // compares the asked messages with a list of exactly one.
        Start();
        TakeAsked();
    }
    TRecentFiles &Recent() { return main->DocsManager().RecentFiles(); }
    // A working copy (a document database: the template's) in the copies' folder.
    std::string Copy(const std::string &name)
    {
        const std::string path = TPathUtils::WorkFilesFolder() + "/" + name;
        // Without overwrite_existing, copy_file would throw when a file of that name is still in
        // the folder.
        pfs::copy_file(dir + "/app/Template.mdb", path, pfs::copy_options::overwrite_existing);
        return path;
    }
    QStringList Keys()
    {
        QStringList keys;
        // An entry reads key=value, and the key ends at the first equals sign. Without one, find
        // returns npos and substr keeps the whole entry.
        for (const std::string &entry : Recent().GetUnsavedList())
            keys << QString::fromStdString(entry.substr(0, entry.find('=')));
        return keys;
    }
};

} // namespace

class UnsavedDocsTest : public QObject {
    Q_OBJECT
private slots:
    void onlyCopiesThatExistAreListedAndTheStaleOnesForgotten()
    {
        UnsavedDocsProgram program;
        // Registered without creating the file, so this entry is the stale one. Three are added
        // and two rows must come back.
        program.Recent().AddUnsaved(TPathUtils::WorkFilesFolder() + "/tmpgone.tmp", program.Doc("perso.kvdoc3"));
        const std::string first = program.Copy("tmp1.tmp");
        program.Recent().AddUnsaved(first, program.Doc("uno.kvdoc3"));
        const std::string second = program.Copy("tmp2.tmp");
        program.Recent().AddUnsaved(second, "");
        const auto rows = CollectUnsavedDocuments(program.Recent());
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].FileName, QString::fromStdString(program.Doc("uno.kvdoc3")));
        QCOMPARE(rows[0].WorkingCopy, QString::fromStdString(first));
        QVERIFY(rows[0].LastWrite.isValid());
        QVERIFY(rows[1].FileName.isEmpty());
        QCOMPARE(rows[1].WorkingCopy, QString::fromStdString(second));
        // Collecting the rows also cleans the register: the entry of the missing file is gone and
        // the other two keep the order in which they were added.
        QCOMPARE(program.Keys(), (QStringList {"tmp1.tmp", "tmp2.tmp"}));

        TOpenUnsavedDocsForm form;
        QCOMPARE(form.Fill(), 2);
        QCOMPARE(form.Grid->item(0, 0)->text(), QString::fromStdString(program.Doc("uno.kvdoc3")));
        QCOMPARE(form.Grid->item(1, 0)->text(), QString("Senza nome"));
        QVERIFY(form.Grid->isColumnHidden(2));
        QCOMPARE(form.Grid->horizontalHeaderItem(1)->text(), QString("Ultima modifica"));
        QVERIFY(form.btnOK->isEnabled());
        // The first row is current as soon as the grid is filled, so OK works without a click in
        // the grid.
        QCOMPARE(form.GetWorkingCopy(), QString::fromStdString(first));
        form.Grid->setCurrentCell(1, 0);
        // "Senza nome" is display text for the grid. The form still returns an empty file name, by
        // which its caller can tell that a name must be asked for.
        QVERIFY(form.GetDocumentFileName().isEmpty());
        QCOMPARE(form.GetWorkingCopy(), QString::fromStdString(second));
    }

    void keysThatAreNotPlainNamesAreNeverFollowed()
    {
        UnsavedDocsProgram program;
        // A copy outside the copies' folder, named by a hand-edited entry.
        const std::string outside = program.Doc("fuori.kvdoc3");
        // The file must really exist. Otherwise the entry would be dropped as stale and the test
        // would pass without trying the key.
        program.MakeDocument(outside);
        TIniFile ini(program.SettingsFile());
        ini.WriteString("Unsaved Files", "../../docs/fuori.kvdoc3", "x");
        QVERIFY(CollectUnsavedDocuments(program.Recent()).empty());
        QVERIFY(pfs::exists(outside));
    }

    void withNothingToRecoverOnlyTheInformationShows()
    {
        UnsavedDocsProgram program;
        TOpenUnsavedDocsForm form;
        // No answer is prepared for a dialog here: Execute must return false by itself after the
        // message.
        QVERIFY(!form.Execute());
        QCOMPARE(program.TakeAsked(), QStringList {QString::fromUtf8(UnsavedDocsTexts::NothingToRecover)});
    }

    // The recovered document is modified and the register holds its own
    // working copy only.
    static void ExpectOnlyItsOwnCopy(UnsavedDocsProgram &program)
    {
        TDocumentBase *document = DocumentFormByIndex(0)->Document();
        // A failed QVERIFY or QCOMPARE returns from this helper and not from the test that called
        // it, so the test goes on with its next line.
        QVERIFY(document && document->IsModified());
        QCOMPARE(program.Keys(),
                 QStringList {QString::fromStdString(pfs::path(document->WorkFileName()).filename().string())});
    }

    void theBackstageRecoversTheChosenCopyAndOpensIt()
    {
        UnsavedDocsProgram program;
        const std::string copy = program.Copy("tmp7.tmp");
        program.Recent().AddUnsaved(copy, program.Doc("ripreso.kvdoc3"));
        TDocumentFormBase *window = DocumentFormByIndex(0);
        // The backstage is opened first so that the last check can tell that recovering closes it.
        window->ShowBackstage();
        // The answer is set up before the click, because the click does not return until the modal
        // dialog has closed. With one row, already current, pressing OK is enough.
        AnswerDialog([](QWidget *modal) { static_cast<TOpenUnsavedDocsForm *>(modal)->btnOK->click(); });
        window->btnRecoverDocuments->click();
        program.Settle();
        QVERIFY(pfs::exists(program.Doc("ripreso.kvdoc3")));
        QVERIFY(!pfs::exists(copy));
        // Not saved by its user yet: its own copy is what a crash would leave.
        ExpectOnlyItsOwnCopy(program);
        QCOMPARE(DocumentFormByIndex(0)->DocumentName(), QString("ripreso"));
        QVERIFY(!window->BackstageView->IsShown());
    }

    void aCopyOfANeverSavedDocumentAsksForItsName()
    {
        UnsavedDocsProgram program;
        const std::string copy = program.Copy("tmp8.tmp");
        program.Recent().AddUnsaved(copy, "");
        TDocumentFormBase *window = DocumentFormByIndex(0);
        // Cancelled: nothing is lost.
        AnswerDialog([](QWidget *modal) { static_cast<TOpenUnsavedDocsForm *>(modal)->btnOK->click(); });
        // NextFile is not set yet, so the request for a name counts as cancelled. Both the copy
        // and its key must remain, or the second attempt below would have nothing to restore.
        window->btnRecoverDocuments->click();
        program.Settle();
        QVERIFY(pfs::exists(copy));
        QCOMPARE(program.Keys(), QStringList {"tmp8.tmp"});
        // Named: restored there.
        program.NextFile = QString::fromStdString(program.Doc("nuovo.kvdoc3"));
        AnswerDialog([](QWidget *modal) { static_cast<TOpenUnsavedDocsForm *>(modal)->btnOK->click(); });
        window->btnRecoverDocuments->click();
        program.Settle();
        QVERIFY(pfs::exists(program.Doc("nuovo.kvdoc3")));
        ExpectOnlyItsOwnCopy(program);
        QCOMPARE(DocumentFormByIndex(0)->DocumentName(), QString("nuovo"));
    }
};

KELVO_UI_TEST(UnsavedDocsTest);
#include "UnsavedDocsTest.moc"
