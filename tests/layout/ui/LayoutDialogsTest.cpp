// The floors dialog over a project's layout, and the real-length dialog of
// the background scale (offscreen: neither holds a plan view).

#include "DocumentTestSupport.h"
#include "LayoutFixtures.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/ui/FrameLayoutDati.h"
#include "layout/ui/dlgEdificioLayers.h"
#include "layout/ui/dlgLayoutSelectLength.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QStandardItemModel>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>
#include <deque>
#include <functional>

using namespace kelvo;
using namespace kelvo::layout::model::test;
namespace fw = kelvo::framework::ui;
namespace lm = kelvo::layout::model;
using kelvo::layout::ui::TEdificioLayersForm;
using kelvo::layout::ui::TLayoutSelectLengthForm;

namespace {

// Widgets cannot be built without a QApplication, and Qt permits a single one per process, so the
// tests share this instance. One that already exists is adopted; otherwise one is created on first
// use and kept until the process ends.
QApplication *App()
{
    // These are static because QApplication keeps a reference to argc and the argv pointer for as
    // long as it lives, which is far beyond this call.
    static int argc = 1;
    static char name[] = "test_layout_dialogs";
    static char *argv[] = {name, nullptr};
    static QApplication *app = nullptr;
    if (!app && QApplication::instance())
        app = qobject_cast<QApplication *>(QApplication::instance());
    if (!app) {
        // The platform is read while the QApplication is constructed, so the variable has to be
        // set before that. A value already present in the environment wins, which lets the tests
        // run on another platform.
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = new QApplication(argc, argv);
    }
    return app;
}

// Every message box answered from a queue (Yes when it runs dry), its text kept.
struct Messages {
    std::vector<QString> Texts;
    std::deque<QMessageBox::StandardButton> Answers;
    // The handler found at construction, put back by the destructor. Nested instances therefore
    // have to go in the reverse order of their creation, as scopes do.
    fw::TMessageHandler Previous;
    Messages()
    {
        // The lambda holds this, so the object must stay at its address for as long as the handler
        // is installed.
        Previous = fw::SetMessageHandler([this](const fw::TMessageRequest &r) {
            Texts.push_back(r.Text);
            // With nothing queued, a box offering Yes gets Yes and every other box gets Ok. A
            // queued answer is returned as it is, without checking that the box offers that
            // button.
            if (Answers.empty())
                return r.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
            QMessageBox::StandardButton a = Answers.front();
            Answers.pop_front();
            return a;
        });
    }
    ~Messages() { fw::SetMessageHandler(Previous); }
    // Texts pile up over a whole test, so Last may return the text of an earlier step. A test that
    // has to show that a step asked nothing, or asked by itself, clears Texts first.
    QString Last() const { return Texts.empty() ? QString() : Texts.back(); }
};

// Two floors, "Terra" at 0 and "Primo" at 3, each with a 4 × 3 room, the rooms one space.
struct FloorsDialog : document::testing::DocumentFixture {
    // The factory in place before the test; it is global state, so TearDown has to put it back for
    // whatever test runs next.
    layout::TLayoutStorageFactory previous;
    layout::TLayoutStorage *storage = nullptr;
    std::unique_ptr<TEdificioLayersForm> form;
    // As a member of the fixture it outlives TearDown, so a box raised while the form or the
    // document closes is still answered here.
    Messages messages;
    // Rooms belonging to the model. They are good only while their floors exist: after
    // Model().Clear(), or once a floor has been deleted, the matching pointer must not be used.
    lm::TKelvoRoom *r0 = nullptr, *r1 = nullptr;

    // The order matters: the application before any widget, the layout factory before the base
    // fixture sets up its document, the floors before the form, whose Prepare reads them.
    void SetUp() override
    {
        App();
        previous = layout::SetLayoutStorageFactory(nullptr);
        layout::RegisterLayoutStorage();
        DocumentFixture::SetUp();
        storage = dynamic_cast<layout::TLayoutStorage *>(doc->LayoutStorage());
        // A fatal failure in SetUp makes googletest skip the test body, yet TearDown still runs;
        // the form is then null and its reset does nothing.
        ASSERT_NE(storage, nullptr);
        lm::TKelvoManager &m = storage->Model();
        m.Clear();
        // Both floors are built inside one update, and the rooms are fetched by index only after
        // EndUpdate.
        m.BeginUpdate();
        for (auto [name, q] : {std::pair{"Terra", 0.0}, {"Primo", 3.0}}) {
            lm::TKelvoFloor *f = m.GetFloor(m.AddFloor());
            f->Descrizione = name;
            f->SetQuota(q);
            Box(*f, 0, 0, 4, 3, 0.3);
            // The point (1, 1) lies inside the 4 × 3 box just drawn, so the room is the one its
            // walls enclose.
            f->AddRoom(G(1, 1));
        }
        m.EndUpdate();
        r0 = m.GetFloor(0)->GetRoom(0);
        r1 = m.GetFloor(1)->GetRoom(0);
        // Linking the rooms makes them one space over two floors. The slab test undoes this link
        // to get two separate spaces.
        r1->SetRoomBelow(r0);
        form = std::make_unique<TEdificioLayersForm>();
        form->Prepare(storage);
    }
    void TearDown() override
    {
        // The form goes first because it works on the storage of the document that the base
        // TearDown closes; the factory is put back last.
        form.reset();
        DocumentFixture::TearDown();
        layout::SetLayoutStorageFactory(previous);
    }
    lm::TKelvoManager &Model() { return storage->Model(); }
    QString Cell(int row, int col) const { return form->Grid->item(row, col)->text(); }
    // Stands in for typing into a cell: the cell becomes current, then the text change makes
    // QTableWidget emit itemChanged, to which the form can react. A level can move the row, so the
    // row number may be stale after writing column 1.
    void SetCell(int row, int col, const QString &text)
    {
        form->Grid->setCurrentCell(row, col);
        form->Grid->item(row, col)->setText(text);
    }
    // Adds a structure as a tree node plus a Strutture row under the same ID, which is returned.
    // The thickness is given in centimetres, while the floor keeps metres: 25 here is read back as
    // 0.25.
    int Structure(const std::string &name, int tipologia, double spessoreCm)
    {
        const int id = doc->AddTreeNode(name, Variant::Null(), 30, 92 + tipologia);
        db::ExecSQLParams(doc->Connection, "INSERT INTO Strutture (ID, Tipologia, U, Spessore) VALUES (?, ?, 1, ?)",
                          Variant::Array({id, tipologia, spessoreCm}));
        return id;
    }
    // The names come in the model's order, so one comparison checks both which floors exist and
    // how they are sorted.
    std::vector<std::string> Names()
    {
        std::vector<std::string> n;
        for (int i = 0; i < Model().GetFloorCount(); ++i)
            n.push_back(Model().GetFloor(i)->Descrizione);
        return n;
    }
};

TEST_F(FloorsDialog, TheGridShowsTheFloorsAndTheGroundLevel)
{
    ASSERT_EQ(form->Grid->rowCount(), 2);
    EXPECT_EQ(Cell(0, 0), "Terra");
    // Levels are shown with three decimals and a decimal comma, so 3.0 reads "3,000".
    EXPECT_EQ(Cell(1, 1), "3,000");
    EXPECT_EQ(form->FocusedRow(), 0);
    EXPECT_FALSE(form->btnApply->isEnabled());
    EXPECT_TRUE(form->btnCopy->isEnabled());
    // isHidden is asked because the form is never shown in this test: isVisible would be false for
    // every child of an unshown window, while isHidden tells what the form itself has hidden.
    EXPECT_FALSE(form->Label1->isHidden()) << "the ceiling of a floor with one above";
    form->FocusRow(1);
    EXPECT_TRUE(form->Label1->isHidden()) << "the top floor shows no ceiling";
    EXPECT_TRUE(form->edSoffitto->isHidden());
}

TEST_F(FloorsDialog, LevelsEnteredSixZeroThreeGiveRowsAndFloorsInLevelOrder)
{
    // Clearing the model leaves r0 and r1 dangling, so this test does not touch them. Prepare then
    // has to show an empty list.
    Model().Clear();
    form->Prepare(storage);
    ASSERT_EQ(form->Grid->rowCount(), 0);
    EXPECT_TRUE(form->GroupBox1->isHidden());
    for (auto [name, q] : {std::pair{"Secondo", "6"}, {"Terra", "0"}, {"Primo", "3"}}) {
        form->btnNewClick();
        // The row is asked for after each btnNewClick, because the rows already entered may have
        // been sorted and the new one need not be the last.
        const int r = form->FocusedRow();
        EXPECT_FALSE(form->btnCopy->isEnabled()) << "a row not applied cannot be duplicated";
        // The name goes in before the level: once the level is set the row may move, and r would
        // then point to another floor. Entering 0 after 6, for instance, puts "Terra" above
        // "Secondo".
        SetCell(r, 0, name);
        SetCell(r, 1, q);
    }
    // Entered as 6, 0, 3, the rows read 0, 3, 6 even before Apply.
    EXPECT_EQ(Cell(0, 1), "0,000");
    EXPECT_EQ(Cell(1, 1), "3,000");
    EXPECT_EQ(Cell(2, 1), "6,000");
    EXPECT_EQ(Cell(2, 0), "Secondo");
    EXPECT_TRUE(form->btnApply->isEnabled());
    ASSERT_TRUE(form->btnApplyClick());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Terra", "Primo", "Secondo"}));
    // Index i has to hold the level 3·i: 0, 3 and 6.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Model().GetFloor(i)->Quota(), 3.0 * i);
    EXPECT_FALSE(form->btnApply->isEnabled());
    EXPECT_TRUE(form->Applied());
}

TEST_F(FloorsDialog, AFaultyListShowsItsMessageAndLeavesTheModelAlone)
{
    // Each case makes one kind of invalid list out of the same starting floors and gives the
    // message expected, without its full stop.
    struct Case {
        const char *what;
        std::function<void(FloorsDialog &)> edit;
        const char *message;
    } cases[] = {
        {"two floors at 3.000", [](FloorsDialog &t) { t.SetCell(0, 1, "3"); },
         "Non è possibile inserire due piani alla stessa quota"},
        {"names differing in case", [](FloorsDialog &t) { t.SetCell(1, 0, "TERRA"); },
         "Non è possibile avere due o più piani con lo stesso nome"},
        {"a blank name", [](FloorsDialog &t) { t.SetCell(1, 0, "  "); }, "Specificare il nome di ogni piano"},
        {"no row",
         [](FloorsDialog &t) {
             // Both questions meet an empty answer queue and so get Yes. The two deletions use up
             // both rows and leave an empty list to apply.
             t.form->btnDeleteClick();
             t.form->btnDeleteClick();
         },
         "Non è stato definito alcun piano"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Prepare reads the model again and so drops the faulty edits of the case before; without
        // it the first fault would still be there to be reported.
        form->Prepare(storage);
        c.edit(*this);
        EXPECT_FALSE(form->btnApplyClick());
        EXPECT_EQ(messages.Last().toStdString(), std::string(c.message) + ".") << "shown as a warning";
        EXPECT_TRUE(form->btnApply->isEnabled()) << "the edits stay to be mended";
        EXPECT_EQ(Names(), (std::vector<std::string>{"Terra", "Primo"}));
        EXPECT_EQ(Model().GetFloor(1)->Quota(), 3);
        // The very same room objects are still linked, so a refused Apply has not rebuilt the
        // floors either.
        EXPECT_EQ(r1->RoomBelow(), r0);
    }
}

TEST_F(FloorsDialog, DeletingARowAsksAndTheFloorGoesAtApply)
{
    form->FocusRow(1);
    // The answer is queued before the click, since the question is asked and answered within
    // btnDeleteClick.
    messages.Answers = {QMessageBox::No};
    form->btnDeleteClick();
    EXPECT_EQ(messages.Last(), "Si conferma la cancellazione del piano selezionato?");
    EXPECT_EQ(form->Grid->rowCount(), 2);
    messages.Answers = {QMessageBox::Yes};
    form->btnDeleteClick();
    EXPECT_EQ(form->Grid->rowCount(), 1);
    EXPECT_EQ(Model().GetFloorCount(), 2) << "nothing is deleted before Apply";
    ASSERT_TRUE(form->btnApplyClick());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Terra"}));
    // With the upper floor gone its room must no longer be reachable from below. r1 belonged to
    // that floor and is not read again.
    EXPECT_EQ(r0->RoomAbove(), nullptr);
}

// The same pending edit meets Cancel, No and Yes in turn. The floor count goes 2, 2, 3, 4: Cancel
// copies nothing, the other two answers each add one floor.
TEST_F(FloorsDialog, DuplicateWithPendingEditsAsksFirst)
{
    SetCell(0, 0, "Piano terra");
    ASSERT_TRUE(form->btnApply->isEnabled());
    form->FocusRow(0);

    messages.Answers = {QMessageBox::Cancel};
    form->btnCopyClick();
    EXPECT_EQ(messages.Last(), "Si conferma la modifica dei dati?");
    EXPECT_EQ(Model().GetFloorCount(), 2) << "Cancel copies nothing";
    EXPECT_EQ(Cell(0, 0), "Piano terra") << "and keeps the edit";

    messages.Answers = {QMessageBox::No};
    form->btnCopyClick();
    ASSERT_EQ(Model().GetFloorCount(), 3);
    EXPECT_EQ(Model().GetFloor(0)->Descrizione, "Terra") << "No drops the edit";
    EXPECT_EQ(form->Grid->rowCount(), 3);
    // The grid row is taken back to its floor through Rows(), which shows that the focus is on the
    // copy placed at index 1, directly above its source.
    EXPECT_EQ(form->Rows().Rows[size_t(form->FocusedRow())].Floor, Model().GetFloor(1)) << "the copy is focused";
    EXPECT_TRUE(form->Applied());

    // A fresh start from the model, now of three floors, so that the edit made next is the only
    // one pending.
    form->Prepare(storage);
    SetCell(0, 0, "Piano terra");
    form->FocusRow(0);
    messages.Answers = {QMessageBox::Yes};
    form->btnCopyClick();
    EXPECT_EQ(Model().GetFloor(0)->Descrizione, "Piano terra") << "Yes applies the edit first";
    EXPECT_EQ(Model().GetFloorCount(), 4);
}

TEST_F(FloorsDialog, ExtendCopiesTheFloorWithItsRoomsLinkedAsTheSameSpaces)
{
    // The text list has to be empty beforehand, or a message from the setup would hide whether
    // extending asked anything.
    messages.Texts.clear();
    form->FocusRow(0);
    form->btnExtendClick();
    EXPECT_TRUE(messages.Texts.empty()) << "nothing pending, nothing asked";
    ASSERT_EQ(Model().GetFloorCount(), 3);
    // The copy takes index 1, above the "Terra" it comes from, and the former "Primo" moves up to
    // index 2.
    lm::TKelvoFloor *copy = Model().GetFloor(1);
    ASSERT_EQ(copy->GetRoomCount(), 1);
    EXPECT_EQ(copy->GetRoom(0)->RoomBelow(), r0);
    EXPECT_EQ(form->Grid->rowCount(), 3);
}

TEST_F(FloorsDialog, TheFloorStructureOfARowAndTheSlabQuestion)
{
    const int solaio = Structure("Solaio interpiano", 4, 25);
    r1->SetRoomBelow(nullptr);  // two spaces: a slab between them
    form->FocusRow(1);
    form->SetPavimentoFromArchive(solaio);
    EXPECT_EQ(form->edPavimento->text(), "Solaio interpiano");
    EXPECT_TRUE(form->btnApply->isEnabled());
    // No ceiling was set on row 0: the text comes from the floor structure just given to row 1, so
    // the two fields show one and the same slab.
    form->FocusRow(0);
    EXPECT_EQ(form->edSoffitto->text(), "Solaio interpiano") << "the ceiling is the floor structure above";
    ASSERT_TRUE(form->btnApplyClick());
    EXPECT_EQ(Model().GetFloor(1)->ID_Pavimento, solaio);
    EXPECT_EQ(Model().GetFloor(1)->PavimentoTipologia, 4);
    // The 25 cm stored in Strutture have become metres.
    EXPECT_DOUBLE_EQ(Model().GetFloor(1)->PavimentoSpessore, 0.25);

    // This No concerns reassigning the structures of all rooms, a question Finish puts because
    // something has been applied. The loop below checks what happens to the slab even so.
    messages.Answers = {QMessageBox::No};
    EXPECT_TRUE(form->Finish());
    EXPECT_EQ(messages.Last(), "Si vogliono riassegnare le tipologie di solaio di tutti i locali?");
    bool found = false;
    // Looks for the slab whose second room lies on the upper floor. Locale2 is tested first, since
    // a slab may have no room on that side.
    for (int i = 0; i < Model().GetSolaioCount(); ++i)
        if (Model().GetSolaio(i).Locale2 && Model().GetSolaio(i).Locale2->Floor() == Model().GetFloor(1)) {
            EXPECT_EQ(Model().GetSolaio(i).ID_Struttura, solaio) << "No still fills a slab without a structure";
            found = true;
        }
    // Without this the test would pass with no such slab at all, as the check inside the loop
    // would never run.
    EXPECT_TRUE(found);
}

TEST_F(FloorsDialog, NothingAppliedGivesFalseAndAsksNothing)
{
    messages.Texts.clear();
    EXPECT_FALSE(form->Finish());
    EXPECT_TRUE(messages.Texts.empty());
}

TEST_F(FloorsDialog, ClosingWithPendingEditsAsks)
{
    // The checks rest on isVisible, which can only become false through closing if the dialog was
    // shown first.
    form->show();
    SetCell(1, 0, "Primo piano");
    messages.Answers = {QMessageBox::Cancel};
    form->reject();
    EXPECT_TRUE(form->isVisible()) << "Cancel keeps the dialog open";
    messages.Answers = {QMessageBox::No};
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Model().GetFloor(1)->Descrizione, "Primo");

    // The form is used again after closing: Prepare drops the refused edit and show brings the
    // dialog back.
    form->Prepare(storage);
    form->show();
    SetCell(1, 0, "Primo piano");
    messages.Answers = {QMessageBox::Yes};
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Model().GetFloor(1)->Descrizione, "Primo piano") << "Yes applies";

    // OK applies what is pending, and a failed check keeps the dialog open.
    form->Prepare(storage);
    form->show();
    // "Terra" already lies at 0, so this level makes the list invalid and OK cannot close the
    // dialog.
    SetCell(1, 1, "0");
    form->btnOkClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages.Last(), "Non è possibile inserire due piani alla stessa quota.");
    // Levels are typed with a decimal comma; "3,5" is stored as 3.5.
    SetCell(1, 1, "3,5");
    form->btnOkClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Model().GetFloor(1)->Quota(), 3.5);
}

TEST(SelectLength, TheRealLengthMustBePositive)
{
    App();
    // A local instance catches the warnings of this test, which has no fixture, and gives the
    // handler back at the end.
    Messages messages;
    TLayoutSelectLengthForm form;
    form.Prepare("", "m", 250);
    EXPECT_EQ(form.lblUM->text(), "unità") << "an empty unit reads unità";
    EXPECT_EQ(form.Label2->text(), "m");
    EXPECT_EQ(form.edLdisegno->DisplayText(), "250,00");
    form.Prepare("pixel", "m", 250);
    EXPECT_EQ(form.lblUM->text(), "pixel");

    form.show();
    // Two numbers that are not positive, then two texts that hold no number. All four have to give
    // the same message and keep the dialog open.
    for (const char *bad : {"0", "-3", "", "abc"}) {
        SCOPED_TRACE(bad);
        messages.Texts.clear();
        form.edLength->setText(bad);
        form.btnOKClick();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(messages.Last(), "Dimensione reale non valida.");
        // RealLength stays 0 after a refusal, so a caller reading it does not get the rejected
        // number.
        EXPECT_EQ(form.RealLength, 0);
    }
    form.edLength->setText("0,01");
    form.btnOKClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(form.RealLength, 0.01);

    form.Prepare("unità", "m", 250);
    form.show();
    form.edLength->setText("5");
    form.btnOKClick();
    // The scale a caller derives: 5 m of real length over 250 drawing units makes 0.02 m per unit.
    EXPECT_DOUBLE_EQ(form.RealLength / 250, 0.02);
}

} // namespace

// What is being typed in the focused control, of whatever kind, is taken before a save or a calculator:
// nothing typed is lost, and the control keeps the focus.
TEST(CommitFormEdit, TheFocusedControlOfAnyKindTakesWhatWasTyped)
{
    App();
    QStandardItemModel model(1, 1);  // outlives the grid
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *text = new QLineEdit(&window);
    QString finished;
    // Typing alone does not emit editingFinished, so this string stays empty until the commit
    // makes the edit report its text.
    QObject::connect(text, &QLineEdit::editingFinished, text, [&] { finished = text->text(); });
    auto *list = new QComboBox(&window);
    list->setEditable(true);
    list->addItems({"Nord", "Sud", "Est"});
    auto *spin = new QDoubleSpinBox(&window);
    auto *number = new fw::TqxCurrencyEdit(&window);
    auto *grid = new QTableView(&window);
    model.setItem(0, 0, new QStandardItem("1"));
    grid->setModel(&model);
    // The element type is spelled out because the pointers are of different classes, from which no
    // common type can be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{text, list, spin, number, grid})
        layout->addWidget(w);
    window.show();
    QApplication::processEvents();

    // What is typed into a control and how to read back what it took. The taken functions capture
    // by reference, so they give the state after the commit.
    struct Case {
        const char *name;
        QWidget *focus;
        const char *typed;
        std::function<QString()> taken;
    };
    const Case cases[] = {
        {"text", text, "Soggiorno", [&] { return finished; }},
        {"list item typed", list, "Sud", [&] { return QString::number(list->currentIndex()); }},
        {"spin box", spin, "7", [&] { return QString::number(spin->value()); }},
        {"number", number, "12", [&] { return QString::number(number->EditValue().AsFloat()); }},
    };
    // Runs parallel to cases. The list is read by index, so typing "Sud", second of Nord, Sud,
    // Est, gives "1".
    const QString expected[] = {"Soggiorno", "1", "7", "12"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        c.focus->setFocus();
        // An editable combo box and a spin box receive their text through an inner line edit, so
        // the keys go there; the other controls take them directly.
        QWidget *keys = c.focus == list ? list->lineEdit() : c.focus == spin ? spin->findChild<QLineEdit *>() : c.focus;
        // With the old content selected the keys replace it; otherwise a 7 typed into the spin box
        // would join the digits already there.
        if (auto *edit = qobject_cast<QLineEdit *>(keys))
            edit->selectAll();
        QTest::keyClicks(keys, c.typed);
        QWidget *focused = window.focusWidget();
        // The widget passed is the text field in every case, so the commit has to find the focused
        // control of the window by itself.
        kelvo::layout::ui::CommitFormEdit(text);
        EXPECT_EQ(c.taken(), expected[i]);
        EXPECT_EQ(window.focusWidget(), focused);
    }

    // A cell of a grid being typed: its value is in the grid, the editor still open.
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 0));
    grid->edit(model.index(0, 0));
    // A QPointer turns null when its object is deleted, so the checks after the commit can tell a
    // closed editor from an open one.
    QPointer<QLineEdit> cell = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, "42");
    kelvo::layout::ui::CommitFormEdit(text);
    EXPECT_EQ(model.item(0, 0)->text(), "42");
    ASSERT_TRUE(cell);
    // Views delete a closed editor later, not at once, so a live pointer is not enough: the editor
    // must also still be visible.
    EXPECT_TRUE(cell->isVisible());
}
