// The layout editor as a new user meets it in the building window: the
// layout node's page with the editor, the drawing following the tree
// record's edit cycle, the commands, the roof-height check, locating an
// object, and the dialogs of the pages.

#include "FinestraEdificioProva.h"
#include "LayoutEditorProva.h"
#include "UiTestMain.h"

#include "cad/ui/CADGLCanvas.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/VerificaDati.h"
#include "editor/VerificaDatiLayout.h"
#include "editor/ui/zone/frameEdificioLayout.h"
#include "framework/VerificaDatiBase.h"
#include "archives/ui/frmArchiveStrutture.h"
#include "framework/ui/MultiPage.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/qxEdit.h"
#include "framework/ui/qxRibbon.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/FrameLayoutDati.h"
#include "layout/ui/FrameLayoutDatiControls.h"
#include "layout/ui/FrameLayoutDatiFinestra.h"
#include "layout/ui/FrameLayoutDatiLucernario.h"
#include "layout/ui/FrameLayoutDatiPareteTonda.h"
#include "layout/ui/FrameLayoutLocale.h"
#include "layout/ui/KelvoCADSetupForm.h"
#include "layout/ui/dlgCalcolaAngolo.h"
#include "layout/ui/dlgStampaLayout.h"
#include "layout/ui/frmEdificioLayout.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace kelvo;
using namespace kelvo::cad;
using namespace kelvo::layout;
using namespace kelvo::layout::ui;
using namespace kelvo::layout::ui::testing;
using kelvo::editor::ui::TEdificioLayoutFrame;
using kelvo::framework::ui::TqxCurrencyEdit;

namespace {

// The building window with shortcuts to its layout page. Confirming, cancelling or changing node
// can build the page anew, so the tests call Editor() again afterwards and do not go on with the
// old pointer.
struct Documento : kelvo::editor::ui::testing::FinestraEdificio {
    TEdificioLayoutFrame *Pagina() const { return PaginaCorrente<TEdificioLayoutFrame>(); }
    // Moves the focus to the layout node and returns the editor of its page. The result is null
    // when the node cannot be focused or the current page is of another kind, which the tests
    // check before going on.
    TEdificioLayoutForm *Editor()
    {
        if (!Focus(document::tree::kLayout))
            return nullptr;
        TEdificioLayoutFrame *p = Pagina();
        return p ? p->Editor() : nullptr;
    }
    // Gives null when the document's layout storage is of another class.
    TLayoutStorage *Storage() const { return dynamic_cast<TLayoutStorage *>(doc->LayoutStorage()); }
    // "Conferma modifiche" of the building window's ribbon.
    void Conferma()
    {
        // Events still queued by the drawing are delivered first, so that the command finds the
        // record in its final state; the second Settle lets the effects of the save run before the
        // test looks at them.
        framework::ui::test::TestProgram::Settle();
        window->btnConfirm->trigger();
        framework::ui::test::TestProgram::Settle();
    }
};

// Four walls around the rectangle from (x0, y0) to (x1, y1), returned as bottom, top, left, right.
// The horizontal ones run 0.3 past both corners: for (0, 0, 6, 4) the bottom wall goes from (-0.3,
// 0) to (6.3, 0) and the right one from (6, 0) to (6, 4). Each axis is directed with the enclosed
// side on its left, which is why the top wall runs backwards and the left one downwards.
std::vector<TCADWall *> Box(TEdificioLayoutForm *e, double x0, double y0, double x1, double y1)
{
    const double t = 0.3;
    std::vector<TCADWall *> r{Wall(e, x0 - t, y0, x1 + t, y0), Wall(e, x1 + t, y1, x0 - t, y1), Wall(e, x0, y1, x0, y0),
                              Wall(e, x1, y0, x1, y1)};
    return r;
}

// Draws a roof on the floor shown without the insertion tool. It does not call DoShapeChanged, so
// a test that needs the drawing marked as changed does that itself.
TCADRoof *Roof(TEdificioLayoutForm *e, const std::vector<TVector3> &vertices)
{
    TCADDocument &doc = e->CADDocument();
    auto *r = new TCADRoof(&doc);
    r->Structure = {0, 6, 0.25};
    r->SetOwner(e->CurrentOutline());
    doc.AddShape(r);
    r->SetLayer(e->CurrentOutline()->Layer());
    for (const TVector3 &v : vertices) {
        // The vertices of one roof may lie at different heights, so the work elevation follows the
        // Z of each vertex as it is added.
        doc.WorkElevation = v.Z;
        r->AddVertex(v);
    }
    // Back to 0, or whatever is drawn next would start at the height of the last vertex.
    doc.WorkElevation = 0;
    r->SetDocRect(*e->CADCanvas(), ZeroVector, ZeroVector);
    return r;
}

// Counts by exact class: typeid compares the dynamic type, so a shape of a derived class is left
// out, unlike with FirstShape below.
int CountShapes(TCADDocument &doc, const std::type_info &type)
{
    int n = 0;
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        n += typeid(*doc.GetShape(i)) == type;
    return n;
}

// Replaces the selection with the shapes given; an empty list just clears it. Each shape is
// toggled on from a cleared state, so one listed twice would end up unselected. The property page
// follows the selection during Settle, after which a page pointer taken earlier may no longer be
// the current one.
void Select(TCADDocument &doc, std::initializer_list<TCADShape *> shapes)
{
    doc.ClearSelection();
    for (TCADShape *s : shapes)
        doc.ToggleSelection(s);
    Settle();
}

// Counts what the document tells its components (the status bar refreshes on it).
struct Listener : ICADComponent {
    // Only differences of this count are used, so it is never reset.
    int Count = 0;
    void Notify(TCADDocument *, int) override { ++Count; }
};

// A project item behind a tree node: the node under the folder of its kind,
// then its row in the item's table. The datasets the pages read are read again.
int Voce(Documento &d, int folderKind, int kind, const char *name, const std::string &table,
         const std::vector<std::pair<std::string, Variant>> &fields)
{
    document::TDocument &doc = *d.doc;
    // The folder is found by its kind, as its ID depends on the project.
    const Variant folder = db::LookupValue(doc.Connection, "SELECT ID FROM Tree WHERE Tipo = ?", folderKind);
    // Written past the tree's dataset: the building window's tree stays where it is.
    db::ExecSQLParams(doc.Connection, "INSERT INTO Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, 100, ?, ?)",
                      Variant::Array({folder, Variant(kind), Variant(name)}));
    // The highest ID is the node just inserted, as long as IDs grow and nothing else writes to the
    // tree in between. The same number then becomes the ID of the item's row, which ties the two
    // together.
    const int id = db::LookupValue(doc.Connection, "SELECT MAX(ID) FROM Tree").AsInteger();
    // The column list and the placeholders grow in step: for Tipologia and Larghezza they become
    // "ID, Tipologia, Larghezza" and "?, ?, ?". Names go into the statement as text, so a table
    // may come in brackets, as "[Zone]" does; the values are bound as parameters.
    std::string columns = "ID", marks = "?";
    std::vector<Variant> values{Variant(id)};
    for (const auto &[field, value] : fields) {
        columns += ", " + field;
        marks += ", ?";
        values.push_back(value);
    }
    db::ExecSQLParams(doc.Connection, "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")",
                      Variant::Array(values));
    // The rows were written by plain SQL, which open datasets do not notice; without the requery
    // the pages would not list the new item.
    for (db::TDataSet *ds : {&doc.Finestre, &doc.Strutture, &doc.PontiTermici, &doc.Zone})
        db::RequeryDataSet(*ds);
    return id;
}

// Changes fields of the project's general data in a single edit and post. The tests select their
// shape again after it, as the page reads these settings when it is filled.
void Generali(Documento &d, const std::vector<std::pair<const char *, Variant>> &values)
{
    db::TDataSet &g = d.doc->DatiGenerali;
    g.Edit();
    for (const auto &[field, value] : values)
        g.FieldByName(field).SetValue(value);
    g.Post();
}

// An opening or bridge placed on a wall at x along it, as an insertion leaves it.
template <class Item>
Item *OnWall(TEdificioLayoutForm *e, TCADWall *wall, double x, double width, TShapeStructure structure)
{
    TCADDocument &doc = e->CADDocument();
    auto *item = new Item(&doc);
    item->Structure = structure;
    item->Width = width;
    // The host is handed over in a variable, and what that variable holds after AcceptMagnetHost
    // is what the item is attached to. The point is passed in world coordinates, whereas x and the
    // box below are measured along the wall.
    TCADShape *host = wall;
    item->AcceptMagnetHost(host, wall->LocalToWorld({x, 0, 0}));
    item->SetMagnet(host);
    doc.AddShape(item);
    // The box is set once the item is in the document: it starts at x along the wall and is as
    // deep as the wall is thick. A width of 0 places a thermal bridge, which is a point along the
    // wall.
    item->SetBox({x, 0, 0}, {width, wall->DocSize().Y, 0});
    return item;
}

// The first match in document order, or null. The dynamic_cast also accepts derived classes.
// Mostly used to find a shape again after the drawing has been rebuilt and old pointers are gone.
template <class Shape>
Shape *FirstShape(TCADDocument &doc)
{
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        if (auto *s = dynamic_cast<Shape *>(doc.GetShape(i)))
            return s;
    return nullptr;
}

// Null when no page is shown or the current one is of another class, so a QVERIFY on the result
// also checks that the right page came up.
template <class Page>
Page *PageOf(TEdificioLayoutForm *e)
{
    return qobject_cast<Page *>(e->MultiPage()->CurrentPage());
}

// The rows the data checks write, kept to be followed.
struct ListeControlli : framework::TVerificaDatiRules {
    // Left empty: the test fills the tables by calling the single checks itself.
    void RunChecks(framework::TDocumentBase *) override {}
};

// Each private slot is a test run by Qt Test. It builds its own Programma and then its Documento,
// and since locals are destroyed in reverse order the window is gone before the program that holds
// it.
class LayoutEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Follows one drawing through the edit cycle of the tree record: a change opens the edit,
    // cancel brings back the stored drawing, confirm posts it, and a reopened file shows it again.
    void editingPutsTheRecordIntoEditAndTheTreeCommandsSaveOrRestoreTheDrawing()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        QVERIFY(d.Pagina()->Problem().isEmpty());
        QVERIFY(e->isVisible());
        // The floor list has one entry for each floor of the model.
        QCOMPARE(e->cbPiani()->count(), e->Model().GetFloorCount());
        QVERIFY(e->CurrentOutline());

        // A single wall is enough to take the record from browse into edit, once the queued
        // notifications have run.
        Wall(e, 0, 0, 5, 0);
        Settle();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
        // The wall must be in the model's floor as well as among the drawn shapes.
        QCOMPARE(e->CurrentOutline()->Floor->GetWallCount(), 1);

        d.window->btnCancel->trigger();  // "Annulla modifiche"
        Settle();
        e = d.Editor();  // the cancel refreshes the tree: back to the layout node
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsBrowse));
        // The cancelled wall has to vanish from both sides: from the floor of the model here and
        // from the shapes of the document in the next line.
        QCOMPARE(e->CurrentOutline()->Floor->GetWallCount(), 0);
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADWall)), 0);

        Box(e, 0, 0, 6, 4);
        Settle();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
        d.Conferma();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsBrowse));
        e = d.Editor();
        QVERIFY(e);
        // After the post the drawing on screen and the stored one agree, so nothing may be
        // reported as pending.
        QVERIFY(!e->Modified());
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADWall)), 4);

        // Saved with the project: the reopened document draws the same walls.
        const QString file = QString::fromStdString(programma.Doc("disegno.kel"));
        d.window->SaveAs(file);
        // A No stands ready for a question that closing the document may put.
        programma.Answers.push_back(QMessageBox::No);
        d.window->CloseDocument();
        Settle();
        // The window just closed took its editor with it. The fixture is attached to the newly
        // opened document, and everything is then fetched through it again.
        d.Attach(framework::ui::TDocumentFormBase::OpenDocument(file));
        TEdificioLayoutForm *again = d.Editor();
        QVERIFY(again);
        QCOMPARE(CountShapes(again->CADDocument(), typeid(TCADWall)), 4);
        QCOMPARE(again->CurrentOutline()->Floor->GetWallCount(), 4);
    }

    // A stored layout that cannot be parsed must neither stop the page from opening nor let the
    // user draw over it: the page appears with the reason and a disabled editor.
    void aDamagedLayoutShowsThePageDisabledWithItsMessage()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.Editor());
        // The drawing sits in a one-row table which may still be empty in a new project, hence the
        // choice between Append and Edit.
        db::TDataSet &ds = d.doc->Disegno_DatiGenerali;
        if (ds.IsEmpty())
            ds.Append();
        else
            ds.Edit();
        // XML cut off in the middle of a tag, which no parser can complete.
        const std::string junk = "<Layout><Piano";
        ds.FieldByName("Data").SetAsBytes(Bytes(junk.begin(), junk.end()));
        ds.Post();
        // The storage is made to read the damaged bytes now; until then it still holds the good
        // layout from memory.
        d.Storage()->Load();
        QVERIFY(d.Focus(101));  // away and back: the node's page is built again
        QVERIFY(d.Focus(document::tree::kLayout));
        TEdificioLayoutFrame *p = d.Pagina();
        QVERIFY(p);
        QVERIFY(p->Problem().contains("non è leggibile"));
        QVERIFY(!p->Editor()->isEnabled());
    }

    void thePageFollowsTheSelectionAndTheDeleteCommandToo()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        std::vector<TCADWall *> walls = Box(e, 0, 0, 6, 4);
        // A room drawn step by step. The seed point (3, 2) lies inside the 6 × 4 box, so the walls
        // around it enclose the room.
        auto *room = new TCADRoom(&doc);
        room->SetOwner(e->CurrentOutline());
        doc.AddShape(room);
        room->SetLayer(e->CurrentOutline()->Layer());
        room->SetSeedPoint({3, 2, 0});
        Settle();

        // A wall and a room have no property page in common, so the index is -1, yet the two can
        // still be deleted together.
        Select(doc, {walls[0], room});
        QCOMPARE(e->MultiPage()->PageIndex(), -1);
        QVERIFY(e->btnDelete->isEnabled());
        Select(doc, {walls[0], walls[1]});
        // Several shapes of one kind share the page of that kind, here page 0 for walls.
        QCOMPARE(e->MultiPage()->PageIndex(), 0);
        QVERIFY(qobject_cast<TDatiLayoutParete *>(e->MultiPage()->CurrentPage()));
        Select(doc, {});
        QCOMPARE(e->MultiPage()->PageIndex(), -1);
        QVERIFY(!e->btnDelete->isEnabled());

        // Two walls with different obstruction angles: the field is empty, and typing writes both.
        walls[0]->SetProp(Variant("Fh"), Variant(10.0));
        walls[1]->SetProp(Variant("Fh"), Variant(20.0));
        Select(doc, {walls[0], walls[1]});
        auto *page = qobject_cast<TDatiLayoutParete *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        // Null stands for values that differ: showing 10 or 20 would pass off one wall's angle as
        // that of both.
        QVERIFY(page->edFh->EditValue().IsNull());
        // SetEditValue acts as an entry by the user and is written to every selected wall at once.
        page->edFh->SetEditValue(Variant(30.0));
        QCOMPARE(walls[0]->GetProp(Variant("Fh")).AsFloat(), 30.0);
        QCOMPARE(walls[1]->GetProp(Variant("Fh")).AsFloat(), 30.0);
        // While the page fills its fields nothing is written.
        page->BeginUpdate();
        // Between BeginUpdate and EndUpdate the field may change without reaching the shapes.
        // Without this guard, filling the page with the values of a new selection would itself
        // count as an edit.
        page->edFh->SetEditValue(Variant(45.0));
        page->EndUpdate();
        QCOMPARE(walls[0]->GetProp(Variant("Fh")).AsFloat(), 30.0);

        // A coordinate the wall refuses: the field shows where the wall still is.
        Select(doc, {walls[2]});
        // The selection has changed, so the page is fetched again before it is used.
        page = qobject_cast<TDatiLayoutParete *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        const double x = walls[2]->Corners[0].X;
        // The wall does not take 60000 as a coordinate. Both the field and the corner must then
        // show the old x, so that the page never displays a position the wall does not have.
        page->edLeft->SetEditValue(Variant(60000.0));
        QCOMPARE(page->edLeft->EditValue().AsFloat(), x);
        QCOMPARE(walls[2]->Corners[0].X, x);

        Select(doc, {walls[3]});
        e->btnDelete->Click();
        Settle();
        // Deleting through the command has to take the wall out of the drawing and, as the next
        // check shows, out of the model's floor too.
        QCOMPARE(CountShapes(doc, typeid(TCADWall)), 3);
        QCOMPARE(e->CurrentOutline()->Floor->GetWallCount(), 3);
    }

    void theCommandsAndShortcutsOfThePlan()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();

        // "Bussola" with a compass present only returns to "Seleziona".
        auto *compass = new TCADCompass(&doc, &e->Model());
        doc.AddShape(compass);
        // Another tool is made active first, so that the return to the selection tool can be seen.
        e->btnAddRoom->setChecked(true);
        e->btnCompass->Click();
        Settle();
        QVERIFY(e->btnSelect->isChecked());
        QCOMPARE(CountShapes(doc, typeid(TCADCompass)), 1);
        // No insertion may have started, since the drawing already has its compass.
        QCOMPARE(int(doc.State()), int(stIdle));
        Select(doc, {compass});
        QCOMPARE(e->MultiPage()->PageIndex(), -1);  // the compass alone has no page

        // "Nuova copertura" on a one-floor layout works 3 m above the floor.
        QCOMPARE(e->Model().GetFloorCount(), 1);
        // Choosing a structure starts the insertion of a roof. With no floor above to give a
        // height, the work elevation is the floor's level plus 3.
        e->InsertRoof(TArchivePick{0, 6, 0.25});
        QCOMPARE(doc.WorkElevation, e->Model().GetFloor(0)->Quota() + 3.0);
        // Leaves the roof insertion, so that the checks below start from the selection tool.
        e->SelectTool();
        Settle();

        // A roof under 0.5 m² goes, with its warning.
        programma.TakeAsked();
        // A square of 0.5 by 0.5 has an area of 0.25 m², under the limit of 0.5. The warnings
        // collected so far were taken just before, so that only this one is counted.
        TCADRoof *tiny = Roof(e, {{10, 10, 3}, {10.5, 10, 3}, {10.5, 10.5, 3}, {10, 10.5, 3}});
        // The helper draws without the insertion tool, so the end of the insertion, where the area
        // is checked, is reported by hand. The refused roof is only marked for deletion; the flush
        // carries it out.
        doc.DoShapeInsertClosed(tiny);
        doc.FlushPendingDeletes();
        Settle();
        QCOMPARE(CountShapes(doc, typeid(TCADRoof)), 0);
        const QStringList asked = programma.TakeAsked();
        QCOMPARE(asked.size(), 1);
        // Only the beginning is compared, as the message goes on with the decimals of the limit.
        QVERIFY(asked[0].startsWith("Non si possono inserire forme intrecciate o con buchi o di area inferiore a 0"));

        // F3, F7 and F9 tell the status bar once more than the toggle itself does; F8 only toggles ortho.
        Listener listener;
        doc.AddListener(&listener);
        // For each key, how to read the state it switches, how to make the same change without the
        // key, and how many more notifications the key has to send than that direct change.
        struct Key {
            int key;
            std::function<bool()> state;
            std::function<void()> toggle;  // the same change made directly
            int extra;
        } keys[] = {
            {Qt::Key_F3, [&] { return doc.OSnapParams().Enabled(); },
             [&] {
                 // The snap settings are handed back as a whole: a copy is taken, changed and set,
                 // so that the document sees the change and can notify it.
                 TCADOSnapParams p = doc.OSnapParams();
                 p.SetEnabled(!p.Enabled());
                 doc.SetOSnapParams(p);
             },
             1},
            {Qt::Key_F7, [&] { return e->CADCanvas()->Grid().Visible(); },
             [&] { e->CADCanvas()->Grid().SetVisible(!e->CADCanvas()->Grid().Visible()); }, 1},
            {Qt::Key_F9, [&] { return doc.SnapToGrid(); }, [&] { doc.SetSnapToGrid(!doc.SnapToGrid()); }, 1},
            {Qt::Key_F8, [&] { return doc.Ortho(); }, [&] { doc.SetOrtho(!doc.Ortho()); }, 0},
        };
        // The number of notifications a toggle causes is measured, not written down. If the direct
        // change sends n, the key must send n + extra: n + 1 for F3, F7 and F9, just n for F8.
        for (const Key &k : keys) {
            const bool was = k.state();
            int before = listener.Count;
            // A true result means that the editor has taken the key for itself.
            QVERIFY(e->HandleKey(k.key));
            QCOMPARE(k.state(), !was);
            const int viaKey = listener.Count - before;
            before = listener.Count;
            // Made directly, the opposite change gives the count to compare with and also puts the
            // setting back, so the next key starts from an unchanged document.
            k.toggle();
            QCOMPARE(k.state(), was);
            QCOMPARE(viaKey, listener.Count - before + k.extra);
        }
        // The listener is a local whose address the document holds, so it has to be taken off the
        // list before it goes out of scope.
        doc.RemoveListener(&listener);
    }

    void roofsOutOfRangeAreNamedAndDeletedOnOkOrKeepTheEditOnCancel()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        const double quota = e->Model().GetFloor(0)->Quota();
        // Rises from the floor's level to 10 above it and is accepted; the next one reaches 11
        // above it and is out of range.
        TCADRoof *good = Roof(e, {{0, 0, quota}, {4, 0, quota}, {4, 3, quota + 10}, {0, 3, quota + 10}});
        TCADRoof *bad = Roof(e, {{10, 0, quota + 3}, {14, 0, quota + 3}, {14, 3, quota + 11}, {10, 3, quota + 11}});
        // The heights are judged on the model's roofs, so both shapes must have got one.
        QVERIFY(good->Model && bad->Model);
        // Reported as changed so that the tree record goes into edit; confirming would otherwise
        // have nothing to save and would check nothing.
        doc.DoShapeChanged(bad);
        Settle();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));

        // Drops whatever was asked up to here, so that the first text read below comes from the
        // confirmation.
        programma.TakeAsked();
        programma.Answers.push_back(QMessageBox::Cancel);
        d.Conferma();
        // Cancel stops the save as a whole: the record stays in edit and the faulty roof stays
        // drawn, ready to be corrected.
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
        QCOMPARE(CountShapes(doc, typeid(TCADRoof)), 2);
        QStringList asked = programma.TakeAsked();
        QVERIFY(!asked.isEmpty());
        QVERIFY(asked[0].startsWith("Attenzione, alcune altezze delle coperture non sono valide:"));

        // Ok accepts the deletion: the roof out of range goes and the save carries on to the post.
        programma.Answers.push_back(QMessageBox::Ok);
        d.Conferma();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsBrowse));
        // The post reloads the stored drawing: only the roof in range was kept.
        QCOMPARE(d.Storage()->Model().GetFloor(0)->GetRoofCount(), 1);
        // A further load reads the stored data itself, which proves that the deletion was saved
        // and not just made in memory.
        d.Storage()->Load();
        QCOMPARE(d.Storage()->Model().GetFloor(0)->GetRoofCount(), 1);
        e = d.Editor();
        QVERIFY(e);
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADRoof)), 1);
    }

    // Locating works across floors: it shows the floor of the object, selects the object and
    // overrides a floor change that was still waiting. Objects it does not look for, or does not
    // find, only clear the selection.
    void locatingAnObjectShowsItsFloorAndDropsAQueuedSwitch()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        // A second floor, then the view rebuilt from the model.
        model::TKelvoManager &m = e->Model();
        model::TKelvoFloor *upper = m.GetFloor(m.AddFloor());
        upper->Descrizione = "Primo piano";
        upper->SetQuota(3);
        // The ID is set by hand, as the floor was added straight to the model.
        upper->ID = 77;
        // The view does not follow floors added directly to the model; the refresh draws them and
        // fills the floor list.
        e->RefreshLayout();
        QCOMPARE(e->cbPiani()->count(), 2);
        // New shapes are attached to the outline of the floor shown, so the floor has to be
        // changed before drawing on it.
        e->ShowFloor(1);
        std::vector<TCADWall *> walls = Box(e, 0, 0, 6, 4);
        // The door is placed step by step, not through OnWall, so that the host can be checked in
        // between.
        auto *door = new TCADDoor(&doc);
        door->Structure = {0, 0, 0};
        door->Width = 0.9;
        TCADShape *host = walls[0];
        door->AcceptMagnetHost(host, walls[0]->LocalToWorld({2, 0, 0}));
        // The wall offered as host must have been accepted unchanged, since SetMagnet attaches the
        // door to whatever this variable holds.
        QCOMPARE(host, static_cast<TCADShape *>(walls[0]));
        door->SetMagnet(host);
        doc.AddShape(door);
        door->SetBox({2, 0, 0}, {0.9, walls[0]->DocSize().Y, 0});
        QVERIFY(door->Model);
        Settle();

        // Width 0, as a bridge occupies a point along its wall; its model is what LocateObject is
        // given below.
        auto *bridge = OnWall<TCADPonte>(e, walls[1], 3, 0, {0, 0, 0});
        QVERIFY(bridge->Model);
        Settle();

        e->ShowFloor(0);
        QCOMPARE(e->CurrentFloorIndex(), 0);
        e->cbPiani()->setCurrentIndex(0);
        // A switch to floor 0 is now waiting in the event queue while the object to be located
        // lies on floor 1. If it were not dropped, Settle would run it after the locating and take
        // the view back down.
        e->PostFloorSwitch();  // queued, as the floor list posts it
        // An object is named by the address of its model item; the empty string asks for no
        // particular field.
        e->LocateObject(intptr_t(bridge->Model), "", 0);
        Settle();
        QCOMPARE(e->CurrentFloorIndex(), 1);
        QCOMPARE(doc.GetSelectedCount(), 1);
        QCOMPARE(doc.GetSelectedShape(0), static_cast<TCADShape *>(bridge));

        // Doors are not looked for: only the selection goes, the floor shown stays.
        e->ShowFloor(0);
        e->cbPiani()->setCurrentIndex(0);
        Settle();
        // Something has to be selected first, or the cleared selection checked below would prove
        // nothing.
        Select(doc, {walls[0]});
        e->LocateObject(intptr_t(door->Model), "edLarghezza", 0);
        Settle();
        QCOMPARE(doc.GetSelectedCount(), 0);
        QCOMPARE(e->CurrentFloorIndex(), 0);
        e->ShowFloor(1);
        e->cbPiani()->setCurrentIndex(1);
        Settle();

        // The door's page: 0.9 m by 2.1 m make 1.89 m².
        Select(doc, {door});
        auto *page = qobject_cast<TDatiLayoutPorta *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        // Width and height are typed into the page and the area follows: 0.9 × 2.1 = 1.89.
        // QCOMPARE allows for rounding in doubles, so the product can be compared directly.
        page->edLarghezza->SetEditValue(Variant(0.9));
        page->edAltezza->SetEditValue(Variant(2.1));
        QCOMPARE(page->edArea->EditValue().AsFloat(), 1.89);
        QCOMPARE(door->GetProp(Variant("Altezza")).AsFloat(), 2.1);

        // No model item has this address. The door selected until now is dropped and the floor
        // shown stays.
        e->LocateObject(12345, "", 0);
        QCOMPARE(doc.GetSelectedCount(), 0);
        QCOMPARE(e->CurrentFloorIndex(), 1);
    }

    // The name is typed but neither Enter nor a change of focus follows, so saving has to fetch
    // the text from the edit by itself.
    void aNameStillBeingTypedIsSavedWithTheLayout()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Box(e, 0, 0, 6, 4);
        Settle();
        TCADDocument &doc = e->CADDocument();
        auto *room = new TCADRoom(&doc);
        room->SetOwner(e->CurrentOutline());
        doc.AddShape(room);
        room->SetLayer(e->CurrentOutline()->Layer());
        room->SetSeedPoint({3, 2, 0});
        Settle();
        // The name is stored in the model's room, so the shape must have been given one.
        QVERIFY(room->Model);
        Select(doc, {room});
        auto *page = PageOf<TDatiLayoutLocale>(e);
        QVERIFY(page);
        // Typed, the focus still in the name: "Conferma modifiche" saves it all the same.
        page->edNome->setFocus();
        page->edNome->selectAll();
        QTest::keyClicks(page->edNome, "Cucina");
        // Triggering the command from code does not move the focus, as a click elsewhere might.
        // Only the commit made by the save can therefore bring the name into the model.
        d.Conferma();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsBrowse));
        e = d.Editor();
        // The page and its shapes may have been rebuilt by the save, so the room is looked up
        // again; it is the one room of the drawing.
        TCADRoom *saved = FirstShape<TCADRoom>(e->CADDocument());
        QVERIFY(saved && saved->Model);
        QCOMPARE(QString::fromStdString(saved->Model->Nome()), QString("Cucina"));
    }

    // Checks from inside the open dialog that painting is suspended, and after it that painting is
    // allowed again, both for printing and for the DXF export.
    void thePlanIsNotPaintedWhileItIsPrintedOrExported()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Box(e, 0, 0, 6, 4);
        // Saved first, so that neither command meets pending changes.
        d.Conferma();
        e = d.Editor();
        for (framework::ui::TqxBarItem *command : {e->btnStampa, e->BtnExportDXF}) {
            // Both start with the value that fails the test, so a dialog that never appears cannot
            // pass.
            bool shown = false, painting = true;
            // Queued before the click, this runs from the event loop that is active while the
            // dialog is open, when the command itself has not finished yet.
            QTimer::singleShot(0, [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *dialog = dynamic_cast<TStampaLayoutForm *>(w); dialog && dialog->isVisible()) {
                        shown = true;
                        painting = e->CADCanvas()->IsPaintingAllowed();
                        // Closes the dialog from within, so that the command can return and the
                        // test go on.
                        dialog->reject();
                    }
            });
            command->Click();
            Settle();
            QVERIFY(shown);
            QVERIFY(!painting);
            // Painting must be allowed again even though the dialog was cancelled.
            QVERIFY(e->CADCanvas()->IsPaintingAllowed());
        }
    }

    // With nothing to undo, a revert leaves the drawing as it is. An editor that closes hands its
    // floor and settings on to the next one opened on the same storage.
    void revertWithoutChangesKeepsTheShapesAndANewWindowStartsOnTheLastFloor()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        // The address is kept for comparison: a rebuilt drawing would hold new shape objects.
        TCADShape *first = e->CADDocument().GetShape(0);
        e->RevertLayout();
        QCOMPARE(e->CADDocument().GetShape(0), first);

        model::TKelvoManager &m = e->Model();
        model::TKelvoFloor *upper = m.GetFloor(m.AddFloor());
        upper->Descrizione = "Sottotetto";
        upper->ID = 91;
        // Needed because the floor was added to the model behind the view's back; without it floor
        // 1 could not be shown.
        e->RefreshLayout();
        e->ShowFloor(1);
        e->CADDocument().SetSnapToGrid(true);
        e->CADDocument().SetOrtho(true);
        // The second editor works on the same storage, so it sees the same floors. It is given no
        // parent and is deleted by hand at the end.
        auto *second = framework::ui::TRibbonForm::Create<TEdificioLayoutForm>(nullptr, d.Storage());
        delete e;  // the page's window goes: it remembers the floor and writes its settings
        // The refresh comes after the first editor is gone, because the floor and the settings are
        // handed over at that moment.
        second->RefreshLayout();
        QCOMPARE(second->CurrentFloorIndex(), 1);
        QVERIFY(second->CADDocument().SnapToGrid());
        QVERIFY(second->CADDocument().Ortho());
        delete second;
    }

    void deletingAWallWithWindowsAsksFirst()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        std::vector<TCADWall *> walls = Box(e, 0, 0, 6, 4);
        // The window takes the stretch from 2 to 3.2 along the wall and the door the one from 4 to
        // 4.9, so the two openings do not overlap.
        auto *window = OnWall<TCADWindow>(e, walls[0], 2, 1.2, {0, 0, 0});
        OnWall<TCADDoor>(e, walls[0], 4, 0.9, {0, 0, 0});
        std::vector<QString> domande;
        // Captured by reference, so the answer can be changed later without installing another
        // handler.
        QMessageBox::StandardButton risposta = QMessageBox::No;
        // This handler takes the place of the program's own for the test, so that the questions
        // can be counted; the old one is put back at the end.
        const framework::ui::TMessageHandler prima =
            framework::ui::SetMessageHandler([&](const framework::ui::TMessageRequest &r) {
                domande.push_back(r.Text);
                return risposta;
            });
        // All later counts are taken against this number, which includes shapes other than walls
        // and openings.
        const int forme = doc.GetShapeCount();
        Select(doc, {walls[0]});
        e->DeleteSelected();
        QCOMPARE(domande.size(), size_t(1));
        // The window and the door both hang on the wall and would go with it, so both are counted.
        QVERIFY2(domande[0].contains("2 serramenti"), qPrintable(domande[0]));
        QCOMPARE(doc.GetShapeCount(), forme);  // "No": all stays
        // A wall without openings goes unasked; the wall and its window both chosen ask about the door only.
        Select(doc, {walls[1]});
        e->DeleteSelected();
        QCOMPARE(domande.size(), size_t(1));
        // Just the one wall has gone, and the number of questions is still 1.
        QCOMPARE(doc.GetShapeCount(), forme - 1);
        Select(doc, {walls[0], window});
        risposta = QMessageBox::Yes;
        e->DeleteSelected();
        QCOMPARE(domande.size(), size_t(2));
        // The window is in the selection itself and goes by the user's own choice, so only the
        // door is announced as an additional loss.
        QVERIFY2(domande[1].contains("un serramento"), qPrintable(domande[1]));
        // Four fewer than at the start: the wall without openings deleted before, then this wall
        // with its window and its door.
        QCOMPARE(doc.GetShapeCount(), forme - 4);
        framework::ui::SetMessageHandler(prima);
    }

    // Here the settings have to come from the saved drawing, as the first editor is still open and
    // has not yet handed anything over by closing.
    void theSnapAndTheGridAreStoredWithTheSavedDrawing()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e && e->CADCanvas());
        e->CADDocument().SetSnapToGrid(true);
        e->CADCanvas()->Grid().SetVisible(true);
        e->SaveLayout();
        // Another window reading the document as saved, the first still open.
        auto *second = framework::ui::TRibbonForm::Create<TEdificioLayoutForm>(nullptr, d.Storage());
        second->RefreshLayout();
        QVERIFY(second->CADDocument().SnapToGrid());
        // The second window may have no canvas, and its grid can be checked only if it has one.
        QVERIFY(!second->CADCanvas() || second->CADCanvas()->Grid().Visible());
        delete second;
    }

    // Covers the vertex table of a roof: one row per vertex, at most three fixed heights, height
    // cells that can be typed only where the height is fixed, and a table left empty for several
    // roofs.
    void theRoofPageListsTheVerticesAndGuardsTheFixedHeights()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        const double q = e->Model().GetFloor(0)->Quota();
        // The heights are q + 3 along one side and q + 4 along the other, so the four vertices lie
        // in one plane.
        TCADRoof *roof = Roof(e, {{0, 0, q + 3}, {4, 0, q + 3}, {4, 3, q + 4}, {0, 3, q + 4}});
        TCADRoof *other = Roof(e, {{10, 0, q + 3}, {14, 0, q + 3}, {14, 3, q + 4}, {10, 3, q + 4}});
        QVERIFY(roof->Model && other->Model);
        Select(doc, {roof});
        auto *page = qobject_cast<TDatiLayoutTetto *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        QCOMPARE(e->MultiPage()->PageIndex(), 5);
        QCOMPARE(page->GridVerticiModel->rowCount(), 4);
        QVERIFY(page->GridVertici->isEnabled());
        // Three points determine a plane, so at most three heights of a roof can be fixed. With
        // four vertices at least one is left free, and the loop remembers it for the checks that
        // follow.
        int free = -1;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(page->IsCellDarkened(i, TDatiLayoutTetto::colVertice));
            // A height cell is darkened exactly when its vertex is not fixed; the vertex number is
            // darkened in every row.
            QCOMPARE(page->IsCellDarkened(i, TDatiLayoutTetto::colAltezza), !roof->IsFixed(i));
            if (!roof->IsFixed(i))
                free = i;
        }
        QVERIFY(free >= 0);

        // A fourth tick: the information, and the box stays clear.
        programma.TakeAsked();
        // Ticking the box in the model is what a click in the table does. It would make four fixed
        // heights, so it is refused, and the tick taken back, before this call returns.
        page->GridVerticiModel->item(free, TDatiLayoutTetto::colFisso)->setCheckState(Qt::Checked);
        QCOMPARE(programma.TakeAsked(), QStringList{"Le altezze fisse non possono essere più di 3"});
        QCOMPARE(page->GridVerticiModel->item(free, TDatiLayoutTetto::colFisso)->checkState(), Qt::Unchecked);
        QVERIFY(!roof->IsFixed(free));

        // With two fixed heights every height cell is darkened and read-only.
        const int fixed = (free + 1) % 4;
        page->GridVerticiModel->item(fixed, TDatiLayoutTetto::colFisso)->setCheckState(Qt::Unchecked);
        for (int i = 0; i < 4; ++i) {
            // With two ticks left the heights of the roof are no longer determined, so none of
            // them may be typed, not even those still fixed.
            QVERIFY(page->IsCellDarkened(i, TDatiLayoutTetto::colAltezza));
            QVERIFY(!page->GridVerticiModel->item(i, TDatiLayoutTetto::colAltezza)->isEditable());
        }

        // An x outside the grid leaves the vertex and shows its x again.
        const double x = roof->GetVertex(1).X;
        // The page reacts to the new text at once, so the cell can be read straight after it: an x
        // of 4 is shown again as "4,000".
        page->GridVerticiModel->item(1, TDatiLayoutTetto::colx)->setText("60000");
        QCOMPARE(roof->GetVertex(1).X, x);
        QCOMPARE(page->GridVerticiModel->item(1, TDatiLayoutTetto::colx)->text(), QLocale(QLocale::Italian).toString(x, 'f', 3));

        Select(doc, {roof, other});
        page = qobject_cast<TDatiLayoutTetto *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        // Two roofs have no common list of vertices, so the table is emptied and disabled, not
        // filled with those of one of them.
        QCOMPARE(page->GridVerticiModel->rowCount(), 0);
        QVERIFY(!page->GridVertici->isEnabled());
    }

    void theWindowPageShowsTheWindowsMeasuresAndItsScreens()
    {
        Programma programma;
        // Loads the data delivered with the program, on which the lists of screens depend, before
        // the project is opened; the next test shows the page without it.
        programma.WithShippedData();
        Documento d;
        // Width 1.2 and area 1.8, from which the page derives the height: 1.8 / 1.2 = 1.5.
        const int finestra = Voce(d, document::tree::kFinestre, 53, "Finestra 120", "Finestre",
                                  {{"Tipologia", Variant(0)}, {"Larghezza", Variant(1.2)}, {"AreaTotale", Variant(1.8)},
                                   {"Uws", Variant(1.4)}});
        // A width of 0 leaves the height without a value, as the area cannot be divided by it.
        const int senzaLarghezza = Voce(d, document::tree::kFinestre, 53, "Finestra senza misure", "Finestre",
                                        {{"Tipologia", Variant(0)}, {"Larghezza", Variant(0.0)},
                                         {"AreaTotale", Variant(1.0)}, {"Uws", Variant(1.6)}});
        // Typology 6 is that of roof windows, so this entry must not be offered for a window in a
        // wall.
        Voce(d, document::tree::kFinestre, 53, "Lucernario", "Finestre",
             {{"Tipologia", Variant(6)}, {"Larghezza", Variant(0.8)}, {"AreaTotale", Variant(0.8)}});
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        std::vector<TCADWall *> walls = Box(e, 0, 0, 6, 4);
        auto *window = OnWall<TCADWindow>(e, walls[0], 2, 1.2, {finestra, 0, 0});
        QVERIFY(window->Model);
        // The page looks up the structure through the model, so its ID is written there
        // explicitly.
        window->Model->ID_Struttura = finestra;
        Select(doc, {window});
        QCOMPARE(e->MultiPage()->PageIndex(), 2);
        auto *page = PageOf<TDatiLayoutFinestra>(e);
        QVERIFY(page);
        QCOMPARE(page->lblTitle->text(), QString("Parametri finestra"));
        // Only windows of the window's own typology are offered.
        QVERIFY(page->cbStruttura->findData(finestra) >= 0);
        QVERIFY(page->cbStruttura->findData(senzaLarghezza) >= 0);
        // Two of the three archive windows, those of typology 0.
        QCOMPARE(page->cbStruttura->count(), 2);
        QCOMPARE(page->edLarghezza->EditValue().AsFloat(), 1.2);
        QCOMPARE(page->edArea->EditValue().AsFloat(), 1.8);
        QCOMPARE(page->edAltezza->EditValue().AsFloat(), 1.5);
        QCOMPARE(page->edU->EditValue().AsFloat(), 1.4);

        // A window without width: its height cannot be told.
        page->cbStruttura->setCurrentIndex(page->cbStruttura->findData(senzaLarghezza));
        QCOMPARE(page->edAltezza->text(), QString("---"));
        // The missing height does not prevent the choice: the window still takes this structure.
        QCOMPARE(window->Model->ID_Struttura, senzaLarghezza);
        page->cbStruttura->setCurrentIndex(page->cbStruttura->findData(finestra));
        // Going back to the first structure also brings its width back to the drawn shape.
        QCOMPARE(window->Width, 1.2);
        QVERIFY(page->edAltezza->text() != "---");

        // The national sheet, then the regional one under the Lombardia method.
        QCOMPARE(page->pcSchermi->currentWidget(), page->tsSchermiNazionale);
        QCOMPARE(page->gbSchermatura->height(), 126);
        Generali(d, {{"MetodoCalcolo", Variant(2)}});
        // The page reads the calculation method when it is filled, so the window is deselected and
        // selected again to see the change.
        Select(doc, {});
        Select(doc, {window});
        page = PageOf<TDatiLayoutFinestra>(e);
        QVERIFY(page);
        QCOMPARE(page->pcSchermi->currentWidget(), page->tsSchermiLombardia);
        QCOMPARE(page->gbSchermatura->height(), 185);
        QVERIFY(page->cbTipoSchermo->count() >= 7);
        // What each kind of screen shows and stores: whether there is a details panel, whether it
        // holds the curtain data, and the position written to the window.
        struct Screen {
            int type;  // -1: none chosen
            bool details, curtains;
            int collocation;
        } screens[] = {{2, true, true, 1}, {6, true, false, 0}, {7, true, false, 1}, {-1, false, true, 0}};
        for (const Screen &sc : screens) {
            // Type -1 has no entry to look up and stands for an empty choice, which is index -1.
            page->cbTipoSchermo->setCurrentIndex(sc.type < 0 ? -1 : page->cbTipoSchermo->findData(sc.type));
            // isVisibleTo asks whether the panel would show if the page did, so the result does
            // not depend on the state of the windows around it.
            QVERIFY2(page->pnlDatiSchermo->isVisibleTo(page) == sc.details, qPrintable(QString::number(sc.type)));
            if (sc.details)
                QCOMPARE(page->pnlDatiSchermo->currentWidget(), sc.curtains ? page->tabTenda : page->tabSchermature);
            QCOMPARE(window->GetModel()->CollocazioneSchermo, sc.collocation);
            // An empty choice is stored as type 0: max(-1, 0) gives 0, while 2, 6 and 7 are stored
            // as they are.
            QCOMPARE(window->GetModel()->TipoSchermo, std::max(sc.type, 0));
        }

        // The street front only under the Piemonte method before the 2015 rules.
        struct Front {
            int metodo;
            double data;
            bool shown;
        } fronts[] = {{4, 41640, true}, {4, 42370, false}, {0, 41640, false}};
        for (const Front &f : fronts) {
            Generali(d, {{"MetodoCalcolo", Variant(f.metodo)}, {"DataApplicazione", Variant::FromDateTime(f.data)}});
            Select(doc, {});
            Select(doc, {window});
            page = PageOf<TDatiLayoutFinestra>(e);
            QVERIFY(page);
            QCOMPARE(page->cbFronteStrada->isVisibleTo(page), f.shown);
        }
        // Back to the first combination, the one in which the box is shown and can be ticked.
        Generali(d, {{"MetodoCalcolo", Variant(4)}, {"DataApplicazione", Variant::FromDateTime(41640)}});
        Select(doc, {});
        Select(doc, {window});
        page = PageOf<TDatiLayoutFinestra>(e);
        page->cbFronteStrada->setChecked(true);
        // The tick goes straight to the model's window, and the record has to be in edit for it to
        // be saved.
        QVERIFY(window->GetModel()->FronteStrada);
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
    }

    // The program is started without the shipped data. The page must still open, with empty lists,
    // and a request for technical data has to be answered with a message.
    void withoutTheTechnicalArchiveTheScreenListsStayEmpty()
    {
        Programma programma;
        Documento d;
        const int finestra = Voce(d, document::tree::kFinestre, 53, "Finestra 120", "Finestre",
                                  {{"Tipologia", Variant(0)}, {"Larghezza", Variant(1.2)}, {"AreaTotale", Variant(1.8)}});
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        std::vector<TCADWall *> walls = Box(e, 0, 0, 6, 4);
        auto *window = OnWall<TCADWindow>(e, walls[0], 2, 1.2, {finestra, 0, 0});
        Select(e->CADDocument(), {window});
        auto *page = PageOf<TDatiLayoutFinestra>(e);
        QVERIFY(page);
        QCOMPARE(page->cbTipoSchermo->count(), 0);
        QCOMPARE(page->cbTipoTendaggio->count(), 0);
        // Empties the list of texts, so that the single message counted below is the one caused by
        // the button.
        programma.TakeAsked();
        page->SpeedButton3->click();
        Settle();
        const QStringList asked = programma.TakeAsked();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].startsWith("L'archivio dei dati tecnici non è disponibile"));
        // No factor could be read, so the field stays without a value and does not show a 0.
        QVERIFY(page->edFc->EditValue().IsNull());
    }

    void theRoofWindowPageChangesTheWindowAndDropsOneThatNoLongerFits()
    {
        Programma programma;
        Documento d;
        // Height 0.8 / 0.8 = 1.0, the measures with which the window is first placed below.
        const int piccolo = Voce(d, document::tree::kFinestre, 53, "Lucernario piccolo", "Finestre",
                                 {{"Tipologia", Variant(6)}, {"Larghezza", Variant(0.8)}, {"AreaTotale", Variant(0.8)},
                                  {"Uws", Variant(1.3)}});
        // Height 0.54 / 0.6 = 0.9, narrower and lower than the first, so it fits in the same
        // place.
        const int medio = Voce(d, document::tree::kFinestre, 53, "Lucernario medio", "Finestre",
                               {{"Tipologia", Variant(6)}, {"Larghezza", Variant(0.6)}, {"AreaTotale", Variant(0.54)}});
        // Height 9 / 3 = 3, and so 3 × 3 in a roof of 4 × 3: from the place where the window sits
        // it reaches past the edge.
        const int grande = Voce(d, document::tree::kFinestre, 53, "Lucernario grande", "Finestre",
                                {{"Tipologia", Variant(6)}, {"Larghezza", Variant(3.0)}, {"AreaTotale", Variant(9.0)}});
        Voce(d, document::tree::kFinestre, 53, "Finestra", "Finestre",
             {{"Tipologia", Variant(0)}, {"Larghezza", Variant(1.2)}, {"AreaTotale", Variant(1.8)}});
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        const double q = e->Model().GetFloor(0)->Quota();
        TCADRoof *roof = Roof(e, {{0, 0, q + 3}, {4, 0, q + 3}, {4, 3, q + 3}, {0, 3, q + 3}});
        QVERIFY(roof->Model);
        // Added to the model alone; the view learns of it only through the refresh.
        roof->Model->AddRoofWindow(model::TGridPoint{10000, 10000}, piccolo, 0.8, 1.0);
        // The refresh draws the floor again: the roof drawn above is gone.
        e->RefreshLayout();
        TCADDocument &doc = e->CADDocument();
        // Found again through the drawing, as the refresh has replaced the shapes and the old
        // pointer must not be used.
        roof = FirstShape<TCADRoof>(doc);
        QVERIFY(roof && roof->Model);
        auto *window = FirstShape<TCADRoofWindow>(doc);
        QVERIFY(window);
        Select(doc, {window});
        QCOMPARE(e->MultiPage()->PageIndex(), 6);
        auto *page = PageOf<TDatiLayoutLucernario>(e);
        QVERIFY(page);
        QCOMPARE(page->lblTitle->text(), QString("Parametri lucernario"));
        QCOMPARE(page->cbStruttura->count(), 3);  // the roof windows, not the wall's window
        QCOMPARE(ComboKey(page->cbStruttura).AsInteger(), piccolo);
        QCOMPARE(page->edAltezza->EditValue().AsFloat(), 1.0);
        QCOMPARE(page->edU->EditValue().AsFloat(), 1.3);

        // A smaller window fits: the roof window takes its measures.
        page->cbStruttura->setCurrentIndex(page->cbStruttura->findData(medio));
        Settle();
        // The same shape object is kept: the change of structure alters it in place and does not
        // replace it.
        QCOMPARE(FirstShape<TCADRoofWindow>(doc), window);
        QCOMPARE(window->Width, 0.6);
        // The height is a quotient, 0.54 / 0.6, so it is compared with a tolerance.
        QVERIFY(std::abs(window->Height - 0.9) < 1e-9);
        QCOMPARE(window->Model->ID_Struttura, medio);
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));

        // One larger than the roof: once redrawn, the roof window goes.
        page = PageOf<TDatiLayoutLucernario>(e);
        QVERIFY(page);
        page->cbStruttura->setCurrentIndex(page->cbStruttura->findData(grande));
        Settle();
        // The shape is gone once the events have run, so the pointer window is not used from here
        // on.
        QVERIFY(!FirstShape<TCADRoofWindow>(doc));
        // The window has to go from the model as well, or it would come back with the next
        // refresh.
        QCOMPARE(roof->Model->GetRoofWindowCount(), 0);
    }

    void theRoundWallPageEditsTheArc()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        // Draws a quarter circle around (cx, 0). The thickness goes to the wall and to its arc,
        // and Rebuild is called before the change is reported, so that those notified find the
        // finished geometry.
        auto round = [&](double cx, double radius) {
            auto *w = new TCADRoundWall(&doc);
            w->Structure = {0, 0, 0.3};
            w->SetThickness(0.3);
            w->SetOwner(e->CurrentOutline());
            doc.AddShape(w);
            w->SetLayer(e->CurrentOutline()->Layer());
            w->Arc.Thickness = 0.3;
            // The arc takes its angles multiplied by DegreeFactor, while the page shows degrees:
            // this quarter circle reads 90 there.
            w->Arc.SetArc({cx, 0, 0}, radius, 0, 90 * DegreeFactor);
            w->Rebuild();
            doc.DoShapeChanged(w);
            return w;
        };
        // Around 20 with radius 5 and around 40 with radius 3 the two arcs stay well apart and
        // cannot join.
        TCADRoundWall *w = round(20, 5);
        TCADRoundWall *other = round(40, 3);
        QVERIFY(w->RoundModel() && other->RoundModel());
        Select(doc, {w});
        QCOMPARE(e->MultiPage()->PageIndex(), 7);
        auto *page = PageOf<TDatiLayoutPareteTonda>(e);
        QVERIFY(page);
        QCOMPARE(page->lblTitle->text(), QString("Parametri parete"));
        // The pointer itself is null: for a round wall the page does not even create this panel.
        QVERIFY(!page->pnlAggettoFf1);  // the second side fin belongs to straight walls
        QCOMPARE(page->edCenX->EditValue().AsFloat(), 20.0);
        QCOMPARE(page->edRadius->EditValue().AsFloat(), 5.0);
        QCOMPARE(page->edTotalAngle->EditValue().AsFloat(), 90.0);
        const double length = page->edLunghezza->EditValue().AsFloat();
        // Compared with the wall's own length and not with a figure, since the length depends on
        // which side of the thickness is measured.
        QVERIFY(std::abs(length - w->GetLength()) < 1e-9);

        page->edRadius->SetEditValue(Variant(6.0));
        QCOMPARE(w->GetRadius(), 6.0);
        // With the angle unchanged a larger radius gives a longer arc; the field follows without
        // the page being filled again.
        QVERIFY(page->edLunghezza->EditValue().AsFloat() > length);
        page->edEndAngle->SetEditValue(Variant(180.0));
        // The start stays at 0, so an end of 180 makes a sweep of 180. Degrees have been converted
        // on the way, hence the tolerance.
        QVERIFY(std::abs(w->GetSweep() - 180) < 1e-9);
        QVERIFY(std::abs(page->edTotalAngle->EditValue().AsFloat() - 180) < 1e-9);
        page->edCenY->SetEditValue(Variant(2.5));
        QCOMPARE(w->GetCentre().Y, 2.5);
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));

        // Two round walls: the geometry is left empty and cannot be typed.
        Select(doc, {w, other});
        page = PageOf<TDatiLayoutPareteTonda>(e);
        QVERIFY(page);
        // One centre or radius cannot hold for two arcs, so the fields are not just empty but
        // closed to typing, which would otherwise lay one wall over the other.
        for (TqxCurrencyEdit *f : {page->edCenX, page->edRadius, page->edStartAngle, page->edTotalAngle}) {
            QVERIFY(f->EditValue().IsNull());
            QVERIFY(!f->isEnabled());
        }
    }

    // The groups on the wall page depend on the wall's structure and on the project's settings.
    // The same wall is taken through the combinations, and after each change of settings it is
    // selected again.
    void theWallPageShowsTheGroupsOfTheWallsKind()
    {
        Programma programma;
        Documento d;
        // Typology 0 is an external wall and 1, below, an internal one; the page chooses its
        // groups by this number.
        const int esterna = Voce(d, document::tree::kPareti, 50, "Muro esterno", "Strutture",
                                 {{"Tipologia", Variant(0)}, {"Spessore", Variant(30.0)}, {"U", Variant(0.3)}});
        const int interna = Voce(d, document::tree::kPareti, 50, "Tramezzo", "Strutture",
                                 {{"Tipologia", Variant(1)}, {"Spessore", Variant(10.0)}, {"U", Variant(1.1)}});
        // Three zones for the list of neighbours: one unheated and one heated of type 1, and one
        // of type 3 which must not be offered.
        const int freddo = Voce(d, document::tree::kZoneNonCalcolate, document::tree::kZonaNonCalcolata, "Cantina",
                                "[Zone]", {{"Riscaldata", Variant(0)}, {"Tipo", Variant(1)}, {"Classificazione", Variant(0)}});
        const int caldo = Voce(d, document::tree::kZoneNonCalcolate, document::tree::kZonaNonCalcolata, "Vicini",
                               "[Zone]", {{"Riscaldata", Variant(1)}, {"Tipo", Variant(1)}, {"Classificazione", Variant(0)}});
        const int serra = Voce(d, document::tree::kZoneNonCalcolate, document::tree::kZonaNonCalcolata, "Serra",
                               "[Zone]", {{"Riscaldata", Variant(0)}, {"Tipo", Variant(3)}, {"Classificazione", Variant(0)}});
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        // Set before the wall is selected, so that the page finds these values when it is first
        // filled.
        Generali(d, {{"TipoVerifica", Variant(1)}, {"CalcoloTerreno", Variant(true)}, {"UsaLivelloTerreno", Variant(false)}});
        TCADDocument &doc = e->CADDocument();
        std::vector<TCADWall *> walls = Box(e, 0, 0, 6, 4);
        for (TCADWall *w : walls)
            w->Model->SetStruttura(esterna, 0);
        Select(doc, {walls[0]});
        auto *page = PageOf<TDatiLayoutParete>(e);
        QVERIFY(page);
        // The visibility expected of each group. The colour stands for both the list and its
        // label, which have to appear together.
        struct Groups {
            bool shading, ground, adjacent, colour, facade;
        };
        // Visibility is taken relative to the page, so it does not matter whether the page is on
        // screen. The text passed in tells which situation failed.
        auto check = [&](const char *what, Groups g) {
            QVERIFY2(page->gbFattoriRiduzione->isVisibleTo(page) == g.shading, what);
            QVERIFY2(page->gbTerreno->isVisibleTo(page) == g.ground, what);
            QVERIFY2(page->gbEdificioAdiacente->isVisibleTo(page) == g.adjacent, what);
            QVERIFY2(page->cbColore->isVisibleTo(page) == g.colour, what);
            QVERIFY2(page->lblColore->isVisibleTo(page) == g.colour, what);
            QVERIFY2(page->gbFacciata->isVisibleTo(page) == g.facade, what);
        };
        check("external wall", {true, true, false, true, true});
        QVERIFY(page->edz->isVisibleTo(page));  // ground exchanges are computed

        // The façade is stored without blanks, the ground fraction as typed.
        page->edFacciata->setText("  Nord A ");
        // Only the blanks at both ends go; the one inside "Nord A" stays.
        QCOMPARE(walls[0]->Model->Facciata(), std::string("Nord A"));
        page->edPercUnderground->SetEditValue(Variant(40.0));
        QCOMPARE(walls[0]->Model->PercUnderground(), 40.0);
        // Against the project's ground level the wall's own buried fraction is not asked.
        Generali(d, {{"UsaLivelloTerreno", Variant(true)}});
        Select(doc, {});
        Select(doc, {walls[0]});
        page = PageOf<TDatiLayoutParete>(e);
        QVERIFY(page);
        check("external wall, ground level", {true, false, false, true, true});
        // Ground exchanges go back to the wall's own fraction, so that the internal wall below is
        // tested under the settings used at the start.
        Generali(d, {{"UsaLivelloTerreno", Variant(false)}});

        // Made an internal wall on the floor's edge: its adjacent zone instead.
        page->cbStruttura->setCurrentIndex(page->cbStruttura->findData(interna));
        // Choosing another structure changes the kind of the wall itself, and the page changes its
        // groups at once, without a new selection.
        QCOMPARE(int(walls[0]->Model->Tipologia()), 1);
        check("internal wall", {false, false, true, false, false});
        QVERIFY(page->cbTipoZona->findData(freddo) >= 0);
        QVERIFY(page->cbTipoZona->findData(serra) < 0);  // a zone of type 3 is no neighbour
        struct Zone {
            int id;
            bool heated;
        } zones[] = {{caldo, true}, {freddo, false}};
        // Besides the zone's ID the wall keeps whether that zone is heated, and both have to
        // change together. The loop ends with the unheated zone, the one expected when the wall is
        // shown again.
        for (const Zone &z : zones) {
            page->cbTipoZona->setCurrentIndex(page->cbTipoZona->findData(z.id));
            QCOMPARE(walls[0]->Model->IDZonaAdiacente(), z.id);
            QCOMPARE(walls[0]->Model->ZonaAdiacenteRiscaldata(), z.heated);
        }
        // Shown again, the wall keeps its zone.
        Select(doc, {});
        Select(doc, {walls[0]});
        page = PageOf<TDatiLayoutParete>(e);
        // The chosen zone has to come back from the model; filling the page again must not reset
        // the list or write an empty choice to the wall.
        QCOMPARE(ComboKey(page->cbTipoZona).AsInteger(), freddo);

        // An internal and an external wall together: neither kind's groups.
        Select(doc, {walls[0], walls[1]});
        page = PageOf<TDatiLayoutParete>(e);
        check("walls of both kinds", {false, false, false, false, false});
    }

    void theBridgePageJudgesTheCorrectionOfItsBridge()
    {
        Programma programma;
        Documento d;
        // The wall that carries the bridges; its transmittance of 0.3 is the one the page shows
        // beside the correction.
        const int muro = Voce(d, document::tree::kPareti, 50, "Muro esterno", "Strutture",
                              {{"Tipologia", Variant(0)}, {"Spessore", Variant(30.0)}, {"U", Variant(0.3)}});
        // Each bridge gets the same value as Psi and as Psie, so the outcome does not depend on
        // which of the two the page uses.
        auto ponte = [&](const char *name, int tipo, double psi) {
            return Voce(d, document::tree::kPontiTermici, 54, name, "PontiTermici",
                        {{"TipoPonte", Variant(tipo)}, {"Psi", Variant(psi)}, {"Psie", Variant(psi)}});
        };
        const int pilastro = ponte("Pilastro", 3, 0.2);
        // These two share type 4 and differ by 0.01 in psi, which is enough to fall on either side
        // of the limit.
        const int angolo = ponte("Angolo", 4, 0.10);
        const int balcone = ponte("Balcone", 4, 0.11);
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Generali(d, {{"DataApplicazione", Variant::FromDateTime(41640)}});
        TCADDocument &doc = e->CADDocument();
        std::vector<TCADWall *> walls = Box(e, 0, 0, 6, 4);
        walls[0]->Model->SetStruttura(muro, 0);
        // Placed with width 0; its structure is then written to the model too, where the page
        // looks it up.
        auto *bridge = OnWall<TCADPonte>(e, walls[0], 3, 0, {pilastro, 0, 0});
        QVERIFY(bridge->Model);
        bridge->Model->ID_Struttura = pilastro;
        Select(doc, {bridge});
        QCOMPARE(e->MultiPage()->PageIndex(), 4);
        auto *page = PageOf<TDatiLayoutPonteTermico>(e);
        QVERIFY(page);
        QVERIFY(!page->GroupBox2->isVisibleTo(page));  // a bridge of type 3 is not corrected

        // With the same wall, U 0.3, and the same Lf, 0.30, a psi of 0.10 counts as corrected and
        // 0.11 does not. Without Lf no verdict is possible, and the text takes the page's ordinary
        // colour.
        struct Case {
            int bridge;
            Variant lf;
            const char *verdict;
            QColor colour;
        } cases[] = {
            {angolo, Variant(0.30), "Corretto", QColor(0, 128, 0)},
            {balcone, Variant(0.30), "Non corretto", QColor(255, 0, 0)},
            {balcone, Variant::Null(), "Non valutabile", page->palette().color(QPalette::WindowText)},
        };
        for (const Case &c : cases) {
            page->cbStruttura->setCurrentIndex(page->cbStruttura->findData(c.bridge));
            QCOMPARE(bridge->Model->ID_Struttura, c.bridge);
            // Leaving type 3 for type 4 makes the group appear without a new selection.
            QVERIFY(page->GroupBox2->isVisibleTo(page));
            QCOMPARE(page->edU->EditValue().AsFloat(), 0.3);
            page->edLf->SetEditValue(c.lf);
            QCOMPARE(page->Risultato->text(), QString(c.verdict));
            QCOMPARE(page->Risultato->palette().color(QPalette::Text), c.colour);
            // There is something to clear only while Lf holds a value.
            QCOMPARE(page->btnClear->isEnabled(), !c.lf.IsNull());
        }
        // The evaluation cleared: no fictitious transmittance is left.
        page->edLf->SetEditValue(Variant(0.30));
        // Clearing has to empty both the length that was entered and the transmittance computed
        // from it, or an old result would stay beside "Non valutabile".
        page->btnClear->click();
        QVERIFY(page->edLf->EditValue().IsNull());
        QVERIFY(page->edUf->EditValue().IsNull());
        QCOMPARE(page->Risultato->text(), QString("Non valutabile"));

        // Several bridges never show the correction.
        auto *second = OnWall<TCADPonte>(e, walls[0], 1, 0, {angolo, 0, 0});
        Select(doc, {bridge, second});
        page = PageOf<TDatiLayoutPonteTermico>(e);
        QVERIFY(page);
        QVERIFY(!page->GroupBox2->isVisibleTo(page));
    }

    // Runs the checks on a drawing with two known omissions, then follows the references they
    // write back into the editor: to a field of one object, to a floor as a whole, and to nothing.
    void aDataCheckMessageLeadsToTheLayoutObjectItNames()
    {
        Programma programma;
        Documento d;
        const int pilastro = Voce(d, document::tree::kPontiTermici, 54, "Pilastro", "PontiTermici",
                                  {{"TipoPonte", Variant(3)}, {"Psi", Variant(0.2)}});
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        model::TKelvoManager &m = e->Model();
        model::TKelvoFloor *upper = m.GetFloor(m.AddFloor());
        upper->Descrizione = "Primo piano";
        upper->SetQuota(3);
        e->RefreshLayout();
        // A bridge without length on the ground floor; walls without roof upstairs.
        e->ShowFloor(0);
        std::vector<TCADWall *> walls = Box(e, 0, 0, 6, 4);
        // Placed with width 0 and given no length, which is what the first message is about.
        auto *bridge = OnWall<TCADPonte>(e, walls[1], 2, 0, {pilastro, 0, 0});
        QVERIFY(bridge->Model);
        e->ShowFloor(1);
        // Walls enclosing an area on the top floor, with no roof drawn above them, for the second
        // message.
        Box(e, 0, 0, 6, 4);
        Settle();
        // The model item is remembered, not the shape, because the shape may be drawn again before
        // the comparison at the end.
        model::TKelvoWallItem *bridgeModel = bridge->Model;
        // The checks run on a drawing confirmed, as the checks command confirms pending edits first.
        d.Conferma();
        e = d.Editor();
        QVERIFY(e);

        // Declared before the checks, which write into it and must not outlive it.
        ListeControlli liste;
        editor::TControlliEdificio controlli(liste, *d.doc);
        controlli.CheckLayoutThermalBridges();
        controlli.CheckLayoutCoverage();
        // Searches both tables, as a message may be filed as essential or as important, and gives
        // null when the text is in neither. The pointer refers to a row of liste, so it holds as
        // long as the tables are left alone.
        auto row = [&](const std::string &text) -> const framework::TVerificaDatiRow * {
            for (framework::TVerificaDatiTable *t : {&liste.Essenziali, &liste.Importanti})
                for (const auto &r : t->Rows())
                    if (r.Descrizione == text)
                        return &r;
            return nullptr;
        };
        const auto *length = row("Ponte termico: Lunghezza ponte termico");
        const auto *uncovered = row("Esistono aree non coperte");
        QVERIFY(length && uncovered);

        // Every message about the drawing leads to the one layout node of the tree; the object
        // itself is named in the Controllo text.
        const int layout = d.NodeOfKind(document::tree::kLayout)->Key.AsInteger();
        QCOMPARE(length->ID, layout);
        // Following a message posts the pending drawing first; the page may be built anew.
        auto follow = [&](const std::string &reference) {
            d.form->PostGoToItem(layout, reference);
            Settle();
            TEdificioLayoutFrame *p = d.Pagina();
            return p ? p->Editor() : nullptr;
        };
        e = follow(length->Controllo);
        QVERIFY(e);
        QCOMPARE(e->CurrentFloorIndex(), 0);
        QCOMPARE(e->CADDocument().GetSelectedCount(), 1);
        auto *selected = dynamic_cast<TCADPonte *>(e->CADDocument().GetSelectedShape(0));
        QVERIFY(selected);
        // The shape selected belongs to the very bridge the check complained about.
        QCOMPARE(selected->Model, bridgeModel);
        auto *page = PageOf<TDatiLayoutPonteTermico>(e);
        QVERIFY(page);
        // The field named by the message takes the window's focus.
        QCOMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->edLunghezza));

        // The floor left uncovered is shown, with nothing selected.
        e = follow(uncovered->Controllo);
        QVERIFY(e);
        QCOMPARE(e->CurrentFloorIndex(), 1);
        QCOMPARE(e->CADDocument().GetSelectedCount(), 0);
        // A reference that names nothing of the layout changes nothing.
        e = follow("12|edLunghezza");
        QVERIFY(e);
        QCOMPARE(e->CurrentFloorIndex(), 1);
    }

    // Choosing a kind of wall in the menu both starts it and makes it the button's own action, so
    // that the next plain click starts the same kind again.
    void theWallButtonRepeatsTheKindLastChosenInItsMenu()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        // A wall structure in the project: the tool has something to list.
        const Variant folder = db::LookupValue(d.doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kPareti);
        // Written by SQL like the rows of Voce, in two steps: the node first, then its structure
        // under the ID the node was given.
        db::ExecSQLParams(d.doc->Connection, "INSERT INTO Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, 100, 50, 'Muro')",
                          folder);
        db::ExecSQLParams(d.doc->Connection, "INSERT INTO Strutture (ID, Tipologia, Spessore) VALUES (?, 0, 30)",
                          db::LookupValue(d.doc->Connection, "SELECT MAX(ID) FROM Tree"));
        db::RequeryDataSet(d.doc->Strutture);
        // In the host's ribbon the wall button is split: its own part acts, its arrow opens the menu.
        QToolButton *button = nullptr;
        // The ribbon makes its own buttons for the commands, so the one sought is recognised by
        // its default action.
        for (QToolButton *b : d.window->findChildren<QToolButton *>())
            if (b->defaultAction() == e->btnAddWall)
                button = b;
        QVERIFY(button);
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);

        // A kind chosen in the menu: the button takes it and opens the structures archive.
        e->btnAddRoundWall->Click();
        QCOMPARE(e->btnAddWall->text(), QString("Nuova parete curva"));
        // The kind is kept as the action's data, which is what a later click on the button goes
        // by.
        QCOMPARE(e->btnAddWall->data().toInt(), 2);
        auto *archive = dynamic_cast<archives::ui::TArchiveStruttureForm *>(framework::ui::CurrentArchiveForm());
        QVERIFY(archive);
        // The archive opens on the kind that holds walls; the round shape of the wall makes no
        // difference to it.
        QCOMPARE(archive->Kind(), 1);
        // The project's walls hang from a root named as the archive.
        QVERIFY(archive->Tree->Data().FirstTopLevel());
        QCOMPARE(QString::fromStdString(archive->Tree->Data().FirstTopLevel()->Text), QString("Pareti"));
        // The first archive is released so that the one found after the next click is certain to
        // come from that click.
        archive->ReleaseArchive();
        QVERIFY(!framework::ui::CurrentArchiveForm());
        // The button's own click: the same archive again, for the same kind.
        e->btnAddWall->Click();
        archive = dynamic_cast<archives::ui::TArchiveStruttureForm *>(framework::ui::CurrentArchiveForm());
        QVERIFY(archive);
        QCOMPARE(archive->Kind(), 1);
        QCOMPARE(e->btnAddWall->data().toInt(), 2);
        // The tool stays active while the archive is open for choosing the structure.
        QVERIFY(e->btnAddWall->isChecked());
        archive->ReleaseArchive();
        Settle();
    }

    // Of angle, height and base the dialog works out the missing one. The angle is the one whose
    // tangent is height over base.
    void theAngleDialogTurnsHeightAndBaseIntoTheAngle()
    {
        TfrmCalcolaAngolo dialog;
        // With 30° and a height of 2 the base is 2 / tan 30° = 3.464, shown with three decimals.
        dialog.Prepare(1, Variant(30.0), "ceAltezza", Variant(2.0));
        QCOMPARE(dialog.ceBase()->text(), QString("3,464"));
        QCOMPARE(dialog.ceAngolo()->text(), QString("30,00"));
        QVERIFY(dialog.OkButton()->isEnabled());

        // An angle of 0 with a real height would need an infinite base, so the base stays empty,
        // the angle is not shown and OK is disabled.
        dialog.Prepare(0, Variant(0.0), "", Variant(2.0));
        QVERIFY(dialog.ceBase()->text().isEmpty());
        QCOMPARE(dialog.ceAngolo()->text(), QString("---"));
        QVERIFY(!dialog.OkButton()->isEnabled());
        // A base equal to the height of 2 gives 45°, and the dialog can be accepted again.
        dialog.ceBase()->setText("2");
        QCOMPARE(dialog.ceAngolo()->text(), QString("45,00"));
        QVERIFY(dialog.OkButton()->isEnabled());

        // With no angle at all the height is kept, while the base and the resulting angle stay
        // without a value.
        dialog.Prepare(2, Variant::Null(), "", Variant(1.5));
        QCOMPARE(dialog.ceAltezza()->text(), QString("1,500"));
        QVERIFY(dialog.ceBase()->text().isEmpty());
        QVERIFY(dialog.GetAngolo().IsNull());
        QCOMPARE(dialog.GetAltezza().AsFloat(), 1.5);

        // A height of 0 over a real base is a valid case: the angle is 0, which differs from
        // having none, and OK stays enabled.
        dialog.ceAltezza()->setText("0");
        dialog.ceBase()->setText("5");
        QCOMPARE(dialog.ceAngolo()->text(), QString("0,00"));
        QVERIFY(dialog.OkButton()->isEnabled());
    }

    void theSettingsDialogKeepsTheLimitsInsideTheLayoutRange()
    {
        TCADDocument doc;
        TKelvoCADSetupForm form;
        // The bits combined here choose which pages the dialog offers.
        form.Prepare(&doc, 0, nullptr, ShowBit(vePageSetup) | ShowBit(veSnap) | ShowBit(veGrid));
        form.OriginEdit(0)->setValue(0);
        // From origin 0 the range would end at 100000. The size is kept and the origin moved back
        // instead, to -46312.909, so that origin plus size gives 53687.091.
        form.SizeEdit(0)->setValue(100000);
        QCOMPARE(form.OriginEdit(0)->value(), -46312.909);
        form.SizeEdit(1)->setValue(53687.2);
        // Here the origin is entered after the size, and the limit holds just the same: 0 +
        // 53687.2 would pass 53687.091 by 0.109, so the origin becomes -0.109.
        form.OriginEdit(1)->setValue(0);
        QCOMPARE(form.OriginEdit(1)->value(), -0.109);
    }
};

KELVO_UI_TEST(LayoutEditorTest);

} // namespace

#include "LayoutEditorTest.moc"
