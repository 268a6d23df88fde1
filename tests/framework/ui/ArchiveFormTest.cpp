/*
 * Drives the archive window through its buttons, tree and dialogs over small tables, and checks
 * both the widgets and the rows stored in the database. Archives builds a base and a user archive,
 * and ArchiveWindow hands their tables to the form according to the source it asks for. Message
 * boxes go to a handler that init installs and cleanup removes, with replies queued in advance.
 * Modal dialogs are answered by AnswerDialog, which has to be armed before the click that opens
 * the dialog, because that click returns only once the dialog is closed.
 */
#include "AnswerDialog.h"
#include "UiTestMain.h"

#include "framework/dmDocumentBase.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/dlgRicerca.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmPreviewBase.h"
#include "lib/util/GenUtils.h"

#include "../TreeTableTestSupport.h"

#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::framework::test::TreeTableDb;

namespace {

// A print module whose file has no pages.
struct EmptyReport : TPrintBase {
    // The name is set only here, so GetOutputFileName returns an empty string until CreateReport
    // has run.
    void CreateReport() override { file_ = kelvo::NewTempFileName(); }
    std::string GetOutputFileName() override { return file_; }
    std::string file_;
};

using kelvo::framework::ui::test::AnswerDialog;

// An archive window whose tables come from the test. It keeps plain pointers and owns none of
// them, so the tables must outlive the window; the tests declare Archives first for that reason.
// The document table may be null.
class ArchiveWindow : public TArchiveFormBase {
    Q_OBJECT
public:
    ArchiveWindow(db::TDataSet *base, db::TDataSet *user, db::TDataSet *document = nullptr)
        : base_(base), user_(user), document_(document)
    {
        setWindowTitle("Archivio materiali");
        // Answers yes without opening a dialog, so this hook cannot hold up a test.
        AskSaveForNode = [] { return true; };
    }
    db::TDataSet *GetSourceDataSet(int source) override
    {
        // Any source other than base and user gets the document table, which is null when the
        // constructor received none.
        return source == asBase ? base_ : source == asUser ? user_ : document_;
    }
    // This word ends up in the captions of the input dialog, such as "Inserimento nuovo
    // materiale", and with a capital as its prompt.
    std::string GetItemWord() override { return "materiale"; }
    // The key is looked up in the tree of the source now shown, so switch to the user archive
    // before asking for one of its IDs.
    TDBVirtualNode *Node(int id) { return Tree->Data().FindNodeByKey(id); }
    // Moves the focus the way a user would and returns whether it moved; the tests check the
    // result because the state of the buttons depends on the focused node.
    bool Focus(int id) { return Tree->UserFocus(Node(id)); }

private:
    db::TDataSet *base_, *user_, *document_;
};

// A window whose archive has a print class.
class PrintWindow : public ArchiveWindow {
public:
    // Only the pointer to the print class is kept, so the class must be declared before the window
    // and outlive it.
    PrintWindow(db::TDataSet *base, db::TDataSet *user, const TArchivePrintClass *cls) : ArchiveWindow(base, user), cls_(cls) {}
    const TArchivePrintClass *GetPrintClass() override { return cls_; }

private:
    const TArchivePrintClass *cls_;
};

// Two separate databases with a small tree each: "Materiali" over "Muri" in both, then two bricks
// in the base archive and "Lana" in the user archive. The IDs are kept so that tests can address
// the rows.
struct Archives {
    TreeTableDb baseDb {"archbase"};
    TreeTableDb userDb {"archuser"};
    // Declared after the databases, so the open tables are destroyed before the databases they
    // read.
    std::unique_ptr<db::TQXTable> base, user;
    int root = 0, muri = 0, mattone = 0, forato = 0;
    int userRoot = 0, userMuri = 0, userLana = 0;
    Archives()
    {
        // Add takes the parent, the kind of node, the name and the position among its siblings.
        // Kind 1 is the root, 2 a category and 8 an item.
        root = baseDb.Add(Variant::Null(), 1, "Materiali", 1);
        muri = baseDb.Add(root, 2, "Muri", 1);
        mattone = baseDb.Add(muri, 8, "Mattone pieno", 1);
        forato = baseDb.Add(muri, 8, "Mattone forato", 2);
        userRoot = userDb.Add(Variant::Null(), 1, "Materiali", 1);
        userMuri = userDb.Add(userRoot, 2, "Muri", 1);
        userLana = userDb.Add(userMuri, 8, "Lana", 1);
        // The tables are opened once the rows exist. A test that adds rows later has to requery
        // before the window can see them.
        base = baseDb.OpenTable();
        user = userDb.OpenTable();
    }
};

class ArchiveFormTest : public QObject {
    Q_OBJECT
    QStringList asked;
    // Replies for the message boxes, taken from the front, one per question. When the list is
    // empty the reply is Ok, so a test queues only the answers that matter.
    QList<QMessageBox::StandardButton> answers;
    TMessageHandler previous;

    static void Settle()
    {
        // Objects released with deleteLater are not reliably freed by processEvents alone, so
        // their delete events are sent explicitly. The rounds are repeated because handling one
        // event can post another.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

private slots:
    void init()
    {
        asked.clear();
        answers.clear();
        // The handler that was in place is returned here and kept, so that cleanup can put it
        // back.
        previous = SetMessageHandler([this](const TMessageRequest &r) {
            asked << r.Text;
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    void cleanup()
    {
        SetMessageHandler(previous);
        // Some tests install a confirm handler that refers to their own local variables, so it is
        // cleared after each test.
        db::SetConfirmHandler({});
        Settle();
    }

    void baseArchiveIsReadOnlyAndCopiesIntoTheUserArchive()
    {
        Archives a;
        ArchiveWindow w(a.base.get(), a.user.get());
        // No document is passed, so only the base and user sources are offered.
        w.PrepareExecute(nullptr);
        w.show();
        QCOMPARE(w.windowTitle(), QString("Archivio materiali"));
        QVERIFY(!w.barSelect->isHidden());
        QVERIFY(!w.btnSelectDocument->isVisible());
        QVERIFY(w.barImport->isHidden());
        QCOMPARE(w.GetArchiveSource(), int(asBase));
        QVERIFY(w.TreeDataSet() == a.base.get());

        QVERIFY(w.Focus(a.mattone));
        // With an item focused these commands would be available in the user archive, so it is the
        // base source that disables them.
        for (TqxBarItem *b : {w.btnNew, w.btnDelete, w.btnDuplicate, w.btnRename, w.btnMoveUp, w.btnMoveDown})
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        QVERIFY(w.btnCopy->isEnabled());
        QVERIFY(!w.DataSource.AutoEdit());
        QCOMPARE(w.PopupItems(), QList<QAction *> {w.pmCopy});

        // "Copia": the item under its category of the user archive, which is then shown.
        w.btnCopy->Click();
        Settle();
        QVERIFY(asked.isEmpty());
        // Asks the database itself and not the table of the window, so the copy is known to be
        // stored.
        const Variant copied = a.userDb.Value("SELECT ID FROM Tree WHERE Nome = 'Mattone pieno'");
        QVERIFY(!copied.IsNullOrEmpty());
        // The brick stood under "Muri" of the base archive; its copy belongs to the "Muri" of the
        // user archive, which is a different row with its own ID.
        QCOMPARE(a.userDb.Value("SELECT ParentID FROM Tree WHERE ID = ?", copied).AsInteger(), a.userMuri);
        QCOMPARE(w.GetArchiveSource(), int(asUser));
        QVERIFY(w.TreeDataSet() == a.user.get());
        // The table must stand on the new row, so that the user sees the copy and can edit it at
        // once.
        QCOMPARE(a.user->FieldByName("ID").AsInteger(), int(copied.AsInt64()));
        QVERIFY(w.btnNew->isEnabled());
        QVERIFY(w.btnRename->isEnabled());
        QVERIFY(!w.btnCopy->isEnabled());
        QVERIFY(w.DataSource.AutoEdit());
    }

    // A window the user has not placed yet opens as wide as its ribbon needs
    // for every caption to read whole, within the screen's work area, and
    // keeps 450 as its minimum; at the width measured no command folds into
    // a "››" or loses letters, whichever sources the window offers.
    void anArchiveWindowOpensWideEnoughForEveryCaption()
    {
        Archives a;
        TreeTableDb docDb {"archwide"};
        docDb.Add(Variant::Null(), 1, "Documento", 1);
        auto doc = docDb.OpenTable();
        TDocumentBase document;
        const struct {
            const char *Caso;
            bool Documento, SenzaSorgenti;
        } casi[] = {{"base and user", false, false}, {"with the document", true, false}, {"one source", false, true}};
        // Each case changes the set of source buttons and with it the width that the ribbon needs.
        for (const auto &c : casi) {
            ArchiveWindow w(a.base.get(), a.user.get(), doc.get());
            w.SourceBarHidden = c.SenzaSorgenti;
            w.PrepareExecute(c.Documento ? &document : nullptr);
            w.show();
            QTest::qWait(50);
            // Measured after the window has been shown and events have run, when the ribbon has
            // its final layout.
            const int misura = w.WholeRibbonWidth();
            QCOMPARE(w.minimumWidth(), 450);
            // On a screen narrower than the ribbon the window stops at the width of the work area,
            // so the smaller of the two is expected.
            QVERIFY2(w.width() == std::min(misura, w.screen()->availableGeometry().width()),
                     qPrintable(QString("%1: %2 px for %3").arg(c.Caso).arg(w.width()).arg(misura)));
            QVERIFY2(w.width() > 450, c.Caso);
            // Such a screen would have cut the window short, so it is set to the full measure
            // before looking for folded commands.
            w.resize(misura, w.height());
            QTest::qWait(50);
            for (TqxRibbonGroup *g : w.tabHome->Groups()) {
                if (g->isHidden()) continue;
                const QString dove = QString("%1, %2").arg(c.Caso, g->Caption());
                // Two different failures are looked for: commands moved to the overflow list, and
                // buttons still on the bar but narrower than their caption needs.
                QVERIFY2(g->OverflowItems().isEmpty(), qPrintable(dove));
                QVERIFY2(!g->OverflowButton()->isVisible(), qPrintable(dove));
                for (QToolButton *b : g->Bar()->findChildren<QToolButton *>("RibbonButton"))
                    if (b->isVisible())
                        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(dove + ": " + b->text()));
            }
            w.hide();
        }
    }

    void oneVisibleSourceHidesTheBar()
    {
        Archives a;
        ArchiveWindow w(a.base.get(), a.user.get());
        // The button is hidden before PrepareExecute, which counts the sources on offer. With one
        // left the bar is pointless and that source becomes the current one.
        w.btnSelectBase->setVisible(false);
        w.PrepareExecute(nullptr);
        // The window has not been shown yet, so isHidden() is used: it gives the bar's own state,
        // while isVisible() would be false in any case.
        QVERIFY(w.barSelect->isHidden());
        QCOMPARE(w.GetArchiveSource(), int(asUser));

        // With a document the current document's source is offered too.
        TreeTableDb docDb {"archdoc"};
        docDb.Add(Variant::Null(), 1, "Documento", 1);
        auto doc = docDb.OpenTable();
        ArchiveWindow withDocument(a.base.get(), a.user.get(), doc.get());
        TDocumentBase document;
        // Passing the document is what offers the third source; the document table given to the
        // constructor only supplies its data.
        withDocument.PrepareExecute(&document);
        QVERIFY(withDocument.btnSelectDocument->isVisible());
        QVERIFY(!withDocument.barSelect->isHidden());
        withDocument.show();
        // At its default width the window keeps its three sources in sight.
        withDocument.resize(1180, withDocument.height());
        QTest::qWait(50);
        QVERIFY(withDocument.barSelect->OverflowItems().isEmpty());
        QVERIFY(!withDocument.barSelect->OverflowButton()->isVisible());
        withDocument.SelectClick(asDocument);
        QVERIFY(withDocument.TreeDataSet() == doc.get());
        // The document's source is neither edited nor copied from in this window.
        QVERIFY(!withDocument.btnNew->isEnabled());
        QVERIFY(!withDocument.btnCopy->isEnabled());
    }

    void switchingWithUnsavedChangesAsksAndCancelKeepsTheSource()
    {
        Archives a;
        ArchiveWindow w(a.base.get(), a.user.get());
        w.PrepareExecute(nullptr);
        w.show();
        w.SelectClick(asUser);
        QVERIFY(w.Focus(a.userLana));
        // Leaves the table in edit state with a changed field, which is what makes the switch ask.
        a.user->Edit();
        a.user->FieldByName("Note").SetValue(Variant("modificato"));
        QStringList questions;
        db::SetConfirmHandler([&](const std::string &message) {
            questions << QString::fromStdString(message);
            return db::caCancel;
        });
        w.btnSelectBase->trigger();
        QCOMPARE(questions, QStringList {"Si conferma la modifica dei dati?"});
        // Cancel has to undo the whole attempt: the source, the check mark that the click moved to
        // the other button, and the pending edit all stay as they were.
        QCOMPARE(w.GetArchiveSource(), int(asUser));
        QVERIFY(w.btnSelectUser->isChecked());
        QCOMPARE(a.user->State(), db::dsEdit);
        QVERIFY(w.btnConfirm->isEnabled());

        // The answer No drops the change and lets the switch go on; the note is still empty in the
        // database afterwards.
        db::SetConfirmHandler([](const std::string &) { return db::caNo; });
        w.btnSelectBase->trigger();
        QCOMPARE(w.GetArchiveSource(), int(asBase));
        QVERIFY(a.userDb.Value("SELECT Note FROM Tree WHERE ID = ?", a.userLana).IsNullOrEmpty());
    }

    void newCategoryAndItemTakeTheDialogsName()
    {
        Archives a;
        ArchiveWindow w(a.base.get(), a.user.get());
        w.PrepareExecute(nullptr);
        w.show();
        w.SelectClick(asUser);

        QString caption, prompt;
        QVERIFY(w.Focus(a.userRoot));
        AnswerDialog([&](QWidget *modal) {
            auto *form = qobject_cast<TInputForm *>(modal);
            // A failed check leaves only this lambda. AnswerDialog then closes the dialog, so the
            // click below still returns.
            QVERIFY(form);
            caption = form->windowTitle();
            prompt = form->Label1->text();
            // The name is taken already by the category next to it, so the new one is stored as
            // "Muri [1]".
            form->edValue->setText("Muri");
            form->btnOk->click();
        });
        w.btnNew->Click();
        QCOMPARE(caption, QString("Inserimento nuova categoria"));
        QCOMPARE(prompt, QString("Categoria"));
        const int category = a.user->FieldByName("ID").AsInteger();
        QCOMPARE(a.userDb.Value("SELECT Nome FROM Tree WHERE ID = ?", category).AsString(), std::string("Muri [1]"));
        // The existing "Muri" has position 1, so the new category goes after it.
        QCOMPARE(a.userDb.Value("SELECT Posizione FROM Tree WHERE ID = ?", category).AsInteger(), 2);

        // Beside an item: a sibling, named after the archive's item word.
        QVERIFY(w.Focus(a.userLana));
        AnswerDialog([&](QWidget *modal) {
            auto *form = qobject_cast<TInputForm *>(modal);
            QVERIFY(form);
            caption = form->windowTitle();
            prompt = form->Label1->text();
            form->edValue->setText("Sughero");
            form->btnOk->click();
        });
        w.btnNew->Click();
        QCOMPARE(caption, QString("Inserimento nuovo materiale"));
        QCOMPARE(prompt, QString("Materiale"));
        const Variant sughero = a.userDb.Value("SELECT ID FROM Tree WHERE Nome = 'Sughero'");
        QCOMPARE(a.userDb.Value("SELECT ParentID FROM Tree WHERE ID = ?", sughero).AsInteger(), a.userMuri);

        // Rename starts from the node's text.
        QString initial;
        QVERIFY(w.Focus(int(sughero.AsInt64())));
        AnswerDialog([&](QWidget *modal) {
            auto *form = qobject_cast<TInputForm *>(modal);
            QVERIFY(form);
            caption = form->windowTitle();
            initial = form->edValue->text();
            // Renaming follows the same rule as inserting: "Lana" exists under the same parent, so
            // the result is "Lana [1]".
            form->edValue->setText("Lana");
            form->btnOk->click();
        });
        w.btnRename->Click();
        QCOMPARE(caption, QString("Modifica materiale"));
        QCOMPARE(initial, QString("Sughero"));
        QCOMPARE(a.userDb.Value("SELECT Nome FROM Tree WHERE ID = ?", sughero).AsString(), std::string("Lana [1]"));
        // The tree node must show the name as stored, with its suffix, and not the name as typed.
        QCOMPARE(w.Tree->Data().FocusedNode()->Text, std::string("Lana [1]"));

        // Cancelling the dialog adds nothing.
        const int before = a.userDb.Value("SELECT Count(*) FROM Tree").AsInteger();
        // The dialog is rejected with no text entered, and the row count before and after must
        // agree.
        AnswerDialog([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
        w.btnNew->Click();
        QCOMPARE(a.userDb.Value("SELECT Count(*) FROM Tree").AsInteger(), before);
    }

    void deletingAsksFirstAndTheRootAsksForTheWholeArchive()
    {
        Archives a;
        ArchiveWindow w(a.base.get(), a.user.get());
        w.PrepareExecute(nullptr);
        w.show();
        w.SelectClick(asUser);
        QVERIFY(w.Focus(a.userRoot));
        // The reply is queued before the click, because the question is asked and answered while
        // Click runs.
        answers << QMessageBox::No;
        w.btnDelete->Click();
        QCOMPARE(asked, QStringList {"Si conferma la cancellazione dell'intero archivio?"});
        // The user archive still has its three rows: "Materiali", "Muri" and "Lana".
        QCOMPARE(a.userDb.Value("SELECT Count(*) FROM Tree").AsInteger(), 3);
        QVERIFY(w.Focus(a.userLana));
        answers << QMessageBox::Yes;
        w.btnDelete->Click();
        // The list still holds the question about the whole archive, so only its last entry is
        // compared.
        QCOMPARE(asked.last(), QString("Si conferma la cancellazione dell'elemento corrente?"));
        QVERIFY(a.userDb.Value("SELECT ID FROM Tree WHERE ID = ?", a.userLana).IsNullOrEmpty());
    }

    void movingUpAndDownAndDuplicating()
    {
        Archives a;
        const int sughero = a.userDb.Add(a.userMuri, 8, "Sughero", 2);
        // The row was added after the table had been opened, so the table is read again before the
        // window builds its tree.
        db::RequeryDataSet(*a.user);
        ArchiveWindow w(a.base.get(), a.user.get());
        w.PrepareExecute(nullptr);
        w.show();
        w.SelectClick(asUser);
        QVERIFY(w.Focus(sughero));
        // "Sughero" is the last of two siblings, so it can go up but not down.
        QVERIFY(w.btnMoveUp->isEnabled());
        QVERIFY(!w.btnMoveDown->isEnabled());
        w.btnMoveUp->Click();
        Settle();
        // Moving up exchanges the two positions: "Sughero" goes from 2 to 1 and "Lana" from 1 to
        // 2.
        QCOMPARE(a.userDb.Value("SELECT Posizione FROM Tree WHERE ID = ?", sughero).AsInteger(), 1);
        QCOMPARE(a.userDb.Value("SELECT Posizione FROM Tree WHERE ID = ?", a.userLana).AsInteger(), 2);

        QVERIFY(w.Focus(a.userLana));
        w.btnDuplicate->Click();
        Settle();
        QVERIFY(asked.isEmpty());
        // The pattern counts the original and its copy, whatever the copy has after the name.
        QCOMPARE(a.userDb.Value("SELECT Count(*) FROM Tree WHERE Nome LIKE 'Lana%'").AsInteger(), 2);
        // The whole archive's root moves nowhere.
        QVERIFY(w.Focus(a.userRoot));
        QVERIFY(!w.btnMoveUp->isEnabled() && !w.btnMoveDown->isEnabled() && !w.btnDuplicate->isEnabled());
    }

    void exportFoldersTakeNothingAndNoPositionsNoDropBetween()
    {
        Archives a;
        // Kind 3 marks the folder of exported items, which follows rules of its own.
        const int folder = a.userDb.Add(a.userRoot, 3, "Elementi esportati", 2);
        const int exported = a.userDb.Add(folder, 8, "Esportato", 1);
        db::RequeryDataSet(*a.user);
        ArchiveWindow w(a.base.get(), a.user.get());
        w.PrepareExecute(nullptr);
        w.show();
        w.SelectClick(asUser);
        w.Tree->Data().FullExpand();
        QVERIFY(w.Focus(folder));
        // The folder itself can be deleted, but it takes no new nodes and keeps its name.
        QVERIFY(!w.btnNew->isEnabled());
        QVERIFY(!w.btnRename->isEnabled());
        QVERIFY(w.btnDelete->isEnabled());
        QVERIFY(w.Focus(exported));
        // An item inside the folder can be renamed, but it cannot be duplicated and nothing can be
        // inserted beside it, since both would add to the folder.
        QVERIFY(!w.btnNew->isEnabled());
        QVERIFY(!w.btnDuplicate->isEnabled());
        QVERIFY(w.btnRename->isEnabled());

        bool onNode = true;
        TDropEffect effect = TDropEffect::Move;
        // The dragged node comes first and the target second. CheckDrop changes the effect it is
        // given, so each call starts again from Move.
        w.CheckDrop(w.Node(a.userLana), w.Node(exported), onNode, effect);
        QVERIFY(effect == TDropEffect::None);
        effect = TDropEffect::Move;
        w.CheckDrop(w.Node(a.userLana), w.Node(folder), onNode, effect);
        QVERIFY(effect == TDropEffect::None);
        effect = TDropEffect::Move;
        // The rule works one way only: an exported item may be dragged out to a normal category.
        w.CheckDrop(w.Node(exported), w.Node(a.userLana), onNode, effect);
        QVERIFY(effect == TDropEffect::Move);

        // A table without Posizione takes drops on a node only.
        TreeTableDb flat {"archflat", false};
        const int r = flat.Add(Variant::Null(), 1, "Materiali", Variant());
        const int c1 = flat.Add(r, 2, "Muri", Variant());
        const int c2 = flat.Add(r, 2, "Solai", Variant());
        const int i1 = flat.Add(c1, 8, "Lana", Variant());
        auto flatTable = flat.OpenTable();
        // The same table serves as base and user source, so selecting the user source gives a
        // window that allows editing.
        ArchiveWindow f(flatTable.get(), flatTable.get());
        f.PrepareExecute(nullptr);
        f.show();
        f.SelectClick(asUser);
        f.Tree->Data().FullExpand();
        // The tree found no position field, and this empty name is what shows that its nodes have
        // no order.
        QVERIFY(f.Tree->Data().PositionFieldName.empty());
        effect = TDropEffect::Move;
        f.CheckDrop(f.Node(c2), f.Node(c1), onNode, effect);
        // Dropping a category on its sibling would only rearrange the two, and without positions
        // there is no order to store.
        QVERIFY(effect == TDropEffect::None);
        effect = TDropEffect::Move;
        f.CheckDrop(f.Node(i1), f.Node(c2), onNode, effect);
        // An item dropped on another category only changes its parent, which needs no position, so
        // it stays allowed.
        QVERIFY(effect == TDropEffect::Move && onNode);
        QVERIFY(f.Focus(i1));
        QVERIFY(!f.btnMoveUp->isEnabled() && !f.btnMoveDown->isEnabled());
    }

    void incrementalSearchMatchesTheTextLiterally()
    {
        Archives a;
        const int literal = a.baseDb.Add(a.muri, 8, "50% lana", 3);
        // This row is the trap: if the percent sign acted as a wildcard, "50%" would match "500
        // lana" as well.
        a.baseDb.Add(a.muri, 8, "500 lana", 4);
        const int second = a.baseDb.Add(a.muri, 8, "50%", 5);
        db::RequeryDataSet(*a.base);
        ArchiveWindow w(a.base.get(), a.user.get());
        w.PrepareExecute(nullptr);
        w.show();
        w.RunSearch("50%");
        QCOMPARE(w.LastSearchText(), QString("50%"));
        QCOMPARE(a.base->FieldByName("ID").AsInteger(), second);  // ordered by name: "50%", "50% lana"
        w.SearchNext(true);
        // The next match is "50% lana" and the one after it is the first again, so exactly two
        // rows match and "500 lana" is not among them.
        QCOMPARE(a.base->FieldByName("ID").AsInteger(), literal);
        w.SearchNext(true);
        QCOMPARE(a.base->FieldByName("ID").AsInteger(), second);  // the matches cycle
        QCOMPARE(w.Tree->Data().FocusedNode()->Key.AsInt64(), int64_t(second));

        // Typing runs the search once the timer ticks.
        QCOMPARE(w.btnSearchCur->text(), QString("50%"));  // the box shows what was searched
        // The box still holds "50%", and typed text would be added to it.
        w.btnSearchCur->clear();
        QTest::keyClicks(w.btnSearchCur, "mattone f");
        // Typing only starts the timer; the search has not run yet, so the test waits until the
        // timer stops before reading the result.
        QVERIFY(w.SearchTimer.isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!w.SearchTimer.isActive(), 2000);
        QCOMPARE(w.LastSearchText(), QString("mattone f"));
        QCOMPARE(asked, QStringList());
        // The "f" after "mattone" is what rules out "Mattone pieno".
        QCOMPARE(a.base->FieldByName("ID").AsInteger(), a.forato);
        // An empty search leaves the current row where it is.
        w.RunSearch("");
        QCOMPARE(a.base->FieldByName("ID").AsInteger(), a.forato);
    }

    void findListsNeitherTheRootNorTheCategories()
    {
        Archives a;
        ArchiveWindow w(a.base.get(), a.user.get());
        w.PrepareExecute(nullptr);
        w.show();
        QCOMPARE(w.GetRootFolderID(), a.root);
        // Starts at -1 so that a dialog that never opened cannot pass for an empty list.
        int rows = -1;
        AnswerDialog([&](QWidget *modal) {
            auto *form = qobject_cast<TRicercaForm *>(modal);
            QVERIFY(form);
            // Read before the filter is set: of the four base rows only the two bricks are listed,
            // without "Materiali" and "Muri".
            rows = form->RowCount();
            form->Edit1->setText("forato");
            form->FilterNow();
            form->btnOk->click();
        });
        w.btnFind->Click();
        QCOMPARE(rows, 2);
        // Confirming the dialog moves the table of the window to the row that was found.
        QCOMPARE(a.base->FieldByName("ID").AsInteger(), a.forato);
    }

    void theImportWindowIsOneAndImportsOnlyItems()
    {
        Archives a;
        // Created with new because the archive code frees an import window itself, as the end of
        // this test shows; a local variable would be destroyed twice.
        auto *first = new ArchiveWindow(a.base.get(), a.user.get());
        int imported = 0;
        QObject *sender = nullptr;
        first->ShowImport([&](QObject *s) {
            ++imported;
            sender = s;
        });
        QCOMPARE(CurrentArchiveForm(), first);
        QCOMPARE(first->windowTitle(), QString("Importazione materiali"));
        QVERIFY(first->ImportMode());
        QVERIFY(first->barEdit->isHidden());
        QVERIFY(first->barSpelling->isHidden());
        QVERIFY(!first->barImport->isHidden());
        QVERIFY(first->MultiPage->isHidden());  // "Dettagli" is up
        QVERIFY(first->PopupItems().isEmpty());

        QVERIFY(first->Focus(a.muri));
        QVERIFY(!first->btnImport->isEnabled());  // a category is not imported
        QVERIFY(first->Focus(a.mattone));
        QVERIFY(first->btnImport->isEnabled());
        // A double click does the same as the import button: the callback runs once and receives
        // the window as sender.
        first->TreeDblClick(first->Node(a.mattone));
        QCOMPARE(imported, 1);
        QVERIFY(sender == first);

        // Nothing can be dropped on the import window's tree.
        bool onNode = false;
        // Starts from Copy, so the None below can only come from CheckDrop.
        TDropEffect effect = TDropEffect::Copy;
        first->CheckDrop(first->Node(a.forato), first->Node(a.mattone), onNode, effect);
        QVERIFY(effect == TDropEffect::None);

        first->btnDetails->setChecked(true);
        first->btnDetails->Click();
        QVERIFY(!first->MultiPage->isHidden());
        // Opening the details must widen the window so that the page fits beside the tree at its
        // minimum width.
        QVERIFY(first->width() >= first->GetPageWidth() + first->Tree->minimumWidth());

        // QPointer becomes null when its object is destroyed, so it can be tested after the window
        // is gone.
        QPointer<ArchiveWindow> firstAlive(first);
        auto *second = new ArchiveWindow(a.base.get(), a.user.get());
        // The first window is freed through the event loop, so its deletion has to be processed
        // before the pointer is checked.
        Settle();
        QVERIFY(!firstAlive);  // a new archive window frees the import window
        QVERIFY(CurrentArchiveForm() == nullptr);
        second->ShowImport(nullptr);
        QCOMPARE(CurrentArchiveForm(), second);
        second->ReleaseArchive();
        // The window stops being the current one as soon as it is released, before any event is
        // processed.
        QVERIFY(CurrentArchiveForm() == nullptr);
        Settle();
    }

    // The import window opens wholly within the work area, frame included,
    // at its bottom right corner.
    void theImportWindowOpensWithinTheWorkArea()
    {
        const QRect area(0, 0, 1280, 1000);
        // The expected rectangle leaves out the frame. With a frame of 4, 28, 4 and 4, the left
        // edge is 1280 - 4 - 600 = 676 and the top 1000 - 4 - 400 = 596. The third case is too
        // large and is cut to 1280 - 8 = 1272 by 1000 - 32 = 968.
        const struct {
            QSize wanted, minimum;
            QMargins frame;
            QRect placed;
        } cases[] = {
            {{600, 400}, {100, 100}, {}, {680, 600, 600, 400}},
            {{600, 400}, {100, 100}, {4, 28, 4, 4}, {676, 596, 600, 400}},
            {{1500, 1200}, {100, 100}, {4, 28, 4, 4}, {4, 28, 1272, 968}},  // bounded, frame on screen
            {{1500, 400}, {1400, 100}, {}, {0, 600, 1400, 400}},             // the minimum wins, left edge kept
        };
        for (const auto &c : cases)
            QCOMPARE(ImportWindowRect(c.wanted, c.minimum, c.frame, area), c.placed);

        Archives a;
        auto *w = new ArchiveWindow(a.base.get(), a.user.get());
        // Far larger than an ordinary screen, so the window has to be cut down and not just moved.
        w->resize(5000, 5000);
        w->ShowImport(nullptr);
        const QRect screen = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        const QString shown = QString("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
        // Its right and top edges on the screen whatever its size; its bottom
        // too when its least height fits.
        QVERIFY2(frame.left() >= screen.left() && frame.right() == screen.right() && frame.top() >= screen.top(),
                 qPrintable(shown));
        // The least height of the content plus what the frame adds to it; if that exceeds the
        // screen, the bottom edge cannot be kept on it and is not checked.
        if (w->minimumSizeHint().height() + (frame.height() - w->height()) <= screen.height())
            QVERIFY2(frame.bottom() == screen.bottom(), qPrintable(shown));
        w->ReleaseArchive();
        Settle();
    }

    void closingWithAPreviewClosesThePreviewOnly()
    {
        Archives a;
        ArchiveWindow w(a.base.get(), a.user.get());
        w.PrepareExecute(nullptr);
        w.show();
        w.PreviewReport("Archivio materiali", std::make_unique<EmptyReport>(), 1, false);
        QVERIFY(w.Preview());
        // The preview takes the place of the tree and its page, so the splitter that holds them is
        // hidden while it is open.
        QVERIFY(w.Splitter->isHidden());
        w.close();
        Settle();
        // The close request was used up by the preview; the window stays open and shows its tree
        // again.
        QVERIFY(w.isVisible());
        QVERIFY(!w.Preview());
        QVERIFY(!w.Splitter->isHidden());
    }

    void printAsksWhatToPrintAndShowsThePrintModuleInThePreview()
    {
        Archives a;
        std::vector<TArchivePrintRequest> made;
        // The print class gives its name, whether it has a detail print, a function for the root
        // key of the whole archive, and a factory. The factory records every request, so the test
        // can see what would have been printed.
        const TArchivePrintClass cls{"TStampaProva", true, [&](db::TADOConnection &) { return Variant(a.root); },
                                     [&](const TArchivePrintRequest &r) {
                                         made.push_back(r);
                                         return std::make_unique<EmptyReport>();
                                     }};
        // Holds the choice as it was offered to the dialog, before the answer changes it. It hides
        // the member of the same name, which lists message texts.
        TArchivePrintChoice asked;
        bool whole = false, ok = true;
        // Takes the place of the print dialog. It refers to whole and ok, so changing them alters
        // the next answer without installing it again.
        SetArchivePrintDialog([&](TArchivePrintChoice &c) {
            asked = c;
            c.WholeArchive = whole;
            c.DetailMode = !whole;
            return ok;
        });
        PrintWindow w(a.base.get(), a.user.get(), &cls);
        w.PrepareExecute(nullptr);
        w.show();
        Settle();
        QVERIFY(w.Focus(a.mattone));
        w.btnPrint->Click();
        QCOMPARE(asked.WindowCaption, std::string("Archivio materiali"));
        QCOMPARE(asked.NodeText, std::string("Mattone pieno"));
        QVERIFY(asked.HasDetailPrint && !asked.IsRoot);
        QCOMPARE(made.size(), size_t(1));
        // Printing only the current node starts from the focused brick, not from the root.
        QCOMPARE(made[0].StartKey.AsInteger(), a.mattone);
        QVERIFY(made[0].DetailMode);
        // The report takes the name of the archive's root as its title, while the dialog shows the
        // caption of the window.
        QCOMPARE(made[0].Title, std::string("Materiali"));
        QVERIFY(made[0].Connection != nullptr);
        QVERIFY(w.Preview());
        // The preview is closed before the next print, so each one starts from the tree.
        w.Preview()->ClosePreview();
        Settle();
        // The whole archive starts from the print class's root; Annulla prints nothing.
        whole = true;
        w.btnPrint->Click();
        QCOMPARE(made.size(), size_t(2));
        // The focus has not moved from the brick, so the root key can only come from the function
        // of the print class.
        QCOMPARE(made[1].StartKey.AsInteger(), a.root);
        QVERIFY(!made[1].DetailMode);
        w.Preview()->ClosePreview();
        Settle();
        ok = false;
        w.btnPrint->Click();
        // The count stays at 2, so after a refusal the factory is not even called.
        QCOMPARE(made.size(), size_t(2));
        // The replacement refers to variables of this test, so it is removed before they go out of
        // scope.
        SetArchivePrintDialog(nullptr);
        Settle();
    }
};

} // namespace

KELVO_UI_TEST(ArchiveFormTest);
#include "ArchiveFormTest.moc"
