// The layout editor as a new user meets it in the building window: the
// layout node's page with the editor, the drawing following the tree
// record's edit cycle, the commands, the roof-height check, locating an
// object, and the dialogs of the pages.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "cad/ui/CADGLCanvas.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/frameEdificioLayout.h"
#include "framework/ui/MultiPage.h"
#include "framework/ui/qxEdit.h"
#include "framework/ui/qxRibbon.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/FrameLayoutDati.h"
#include "layout/ui/KelvoCADSetupForm.h"
#include "layout/ui/dlgCalcolaAngolo.h"
#include "layout/ui/frmEdificioLayout.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <cmath>

using namespace kelvo;
using namespace kelvo::cad;
using namespace kelvo::layout;
using namespace kelvo::layout::ui;
using kelvo::editor::ui::TEdificioLayoutFrame;

namespace {

struct Programma : kelvo::editor::ui::testing::ProgrammaEdificio {
    Programma()
    {
        RegisterLayoutStorage();
        kelvo::editor::ui::RegistraPaginaLayout();
    }
};

struct Documento : kelvo::editor::ui::testing::FinestraEdificio {
    TEdificioLayoutFrame *Pagina() const { return PaginaCorrente<TEdificioLayoutFrame>(); }
    TEdificioLayoutForm *Editor()
    {
        if (!Focus(document::tree::kLayout))
            return nullptr;
        TEdificioLayoutFrame *p = Pagina();
        return p ? p->Editor() : nullptr;
    }
    TLayoutStorage *Storage() const { return dynamic_cast<TLayoutStorage *>(doc->LayoutStorage()); }
    // "Conferma modifiche" of the building window's ribbon.
    void Conferma()
    {
        framework::ui::test::TestProgram::Settle();
        window->btnConfirm->trigger();
        framework::ui::test::TestProgram::Settle();
    }
};

void Settle() { framework::ui::test::TestProgram::Settle(); }

// A wall drawn on the floor shown, as an insertion leaves it.
TCADWall *Wall(TEdificioLayoutForm *e, double x1, double y1, double x2, double y2)
{
    TCADDocument &doc = e->CADDocument();
    auto *w = new TCADWall(&doc);
    w->Structure = {0, 0, 0.3};
    w->SetThickness(0.3);
    w->SetOwner(e->CurrentOutline());
    doc.AddShape(w);
    w->SetLayer(e->CurrentOutline()->Layer());
    w->SetAxis({x1, y1, 0}, {x2 - x1, y2 - y1, 0});
    doc.DoShapeChanged(w);
    return w;
}

std::vector<TCADWall *> Box(TEdificioLayoutForm *e, double x0, double y0, double x1, double y1)
{
    const double t = 0.3;
    std::vector<TCADWall *> r{Wall(e, x0 - t, y0, x1 + t, y0), Wall(e, x1 + t, y1, x0 - t, y1), Wall(e, x0, y1, x0, y0),
                              Wall(e, x1, y0, x1, y1)};
    return r;
}

TCADRoof *Roof(TEdificioLayoutForm *e, const std::vector<TVector3> &vertices)
{
    TCADDocument &doc = e->CADDocument();
    auto *r = new TCADRoof(&doc);
    r->Structure = {0, 6, 0.25};
    r->SetOwner(e->CurrentOutline());
    doc.AddShape(r);
    r->SetLayer(e->CurrentOutline()->Layer());
    for (const TVector3 &v : vertices) {
        doc.WorkElevation = v.Z;
        r->AddVertex(v);
    }
    doc.WorkElevation = 0;
    r->SetDocRect(*e->CADCanvas(), ZeroVector, ZeroVector);
    return r;
}

int CountShapes(TCADDocument &doc, const std::type_info &type)
{
    int n = 0;
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        n += typeid(*doc.GetShape(i)) == type;
    return n;
}

void Select(TCADDocument &doc, std::initializer_list<TCADShape *> shapes)
{
    doc.ClearSelection();
    for (TCADShape *s : shapes)
        doc.ToggleSelection(s);
    Settle();
}

// Counts what the document tells its components (the status bar refreshes on it).
struct Listener : ICADComponent {
    int Count = 0;
    void Notify(TCADDocument *, int) override { ++Count; }
};

} // namespace

class LayoutEditorTest : public QObject {
    Q_OBJECT
private slots:
    void editingPutsTheRecordIntoEditAndTheTreeCommandsSaveOrRestoreTheDrawing()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        QVERIFY(d.Pagina()->Problem().isEmpty());
        QVERIFY(e->isVisible());
        QCOMPARE(e->cbPiani()->count(), e->Model().GetFloorCount());
        QVERIFY(e->CurrentOutline());

        Wall(e, 0, 0, 5, 0);
        Settle();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
        QCOMPARE(e->CurrentOutline()->Floor->GetWallCount(), 1);

        d.window->btnCancel->trigger();  // "Annulla modifiche"
        Settle();
        e = d.Editor();  // the cancel refreshes the tree: back to the layout node
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsBrowse));
        QCOMPARE(e->CurrentOutline()->Floor->GetWallCount(), 0);
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADWall)), 0);

        Box(e, 0, 0, 6, 4);
        Settle();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
        d.Conferma();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsBrowse));
        e = d.Editor();
        QVERIFY(e);
        QVERIFY(!e->Modified());
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADWall)), 4);

        // Saved with the project: the reopened document draws the same walls.
        const QString file = QString::fromStdString(programma.Doc("disegno.kel"));
        d.window->SaveAs(file);
        programma.Answers.push_back(QMessageBox::No);
        d.window->CloseDocument();
        Settle();
        d.Attach(framework::ui::TDocumentFormBase::OpenDocument(file));
        TEdificioLayoutForm *again = d.Editor();
        QVERIFY(again);
        QCOMPARE(CountShapes(again->CADDocument(), typeid(TCADWall)), 4);
        QCOMPARE(again->CurrentOutline()->Floor->GetWallCount(), 4);
    }

    void aDamagedLayoutShowsThePageDisabledWithItsMessage()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.Editor());
        db::TDataSet &ds = d.doc->Disegno_DatiGenerali;
        if (ds.IsEmpty())
            ds.Append();
        else
            ds.Edit();
        const std::string junk = "<Layout><Piano";
        ds.FieldByName("Data").SetAsBytes(Bytes(junk.begin(), junk.end()));
        ds.Post();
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
        auto *room = new TCADRoom(&doc);
        room->SetOwner(e->CurrentOutline());
        doc.AddShape(room);
        room->SetLayer(e->CurrentOutline()->Layer());
        room->SetSeedPoint({3, 2, 0});
        Settle();

        Select(doc, {walls[0], room});
        QCOMPARE(e->MultiPage()->PageIndex(), -1);
        QVERIFY(e->btnDelete->isEnabled());
        Select(doc, {walls[0], walls[1]});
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
        QVERIFY(page->edFh->EditValue().IsNull());
        page->edFh->SetEditValue(Variant(30.0));
        QCOMPARE(walls[0]->GetProp(Variant("Fh")).AsFloat(), 30.0);
        QCOMPARE(walls[1]->GetProp(Variant("Fh")).AsFloat(), 30.0);
        // While the page fills its fields nothing is written.
        page->BeginUpdate();
        page->edFh->SetEditValue(Variant(45.0));
        page->EndUpdate();
        QCOMPARE(walls[0]->GetProp(Variant("Fh")).AsFloat(), 30.0);

        // A coordinate the wall refuses: the field shows where the wall still is.
        Select(doc, {walls[2]});
        page = qobject_cast<TDatiLayoutParete *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        const double x = walls[2]->Corners[0].X;
        page->edLeft->SetEditValue(Variant(60000.0));
        QCOMPARE(page->edLeft->EditValue().AsFloat(), x);
        QCOMPARE(walls[2]->Corners[0].X, x);

        Select(doc, {walls[3]});
        e->btnDelete->Click();
        Settle();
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
        e->btnAddRoom->setChecked(true);
        e->btnCompass->Click();
        Settle();
        QVERIFY(e->btnSelect->isChecked());
        QCOMPARE(CountShapes(doc, typeid(TCADCompass)), 1);
        QCOMPARE(int(doc.State()), int(stIdle));
        Select(doc, {compass});
        QCOMPARE(e->MultiPage()->PageIndex(), -1);  // the compass alone has no page

        // "Nuova copertura" on a one-floor layout works 3 m above the floor.
        QCOMPARE(e->Model().GetFloorCount(), 1);
        e->InsertRoof(TArchivePick{0, 6, 0.25});
        QCOMPARE(doc.WorkElevation, e->Model().GetFloor(0)->Quota() + 3.0);
        e->SelectTool();
        Settle();

        // A roof under 0.5 m² goes, with its warning.
        programma.TakeAsked();
        TCADRoof *tiny = Roof(e, {{10, 10, 3}, {10.5, 10, 3}, {10.5, 10.5, 3}, {10, 10.5, 3}});
        doc.DoShapeInsertClosed(tiny);
        doc.FlushPendingDeletes();
        Settle();
        QCOMPARE(CountShapes(doc, typeid(TCADRoof)), 0);
        const QStringList asked = programma.TakeAsked();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].startsWith("Non si possono inserire forme intrecciate o con buchi o di area inferiore a 0"));

        // F3, F7 and F9 tell the status bar once more than the toggle itself does; F8 only toggles ortho.
        Listener listener;
        doc.AddListener(&listener);
        struct Key {
            int key;
            std::function<bool()> state;
            std::function<void()> toggle;  // the same change made directly
            int extra;
        } keys[] = {
            {Qt::Key_F3, [&] { return doc.OSnapParams().Enabled(); },
             [&] {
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
        for (const Key &k : keys) {
            const bool was = k.state();
            int before = listener.Count;
            QVERIFY(e->HandleKey(k.key));
            QCOMPARE(k.state(), !was);
            const int viaKey = listener.Count - before;
            before = listener.Count;
            k.toggle();
            QCOMPARE(k.state(), was);
            QCOMPARE(viaKey, listener.Count - before + k.extra);
        }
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
        TCADRoof *good = Roof(e, {{0, 0, quota}, {4, 0, quota}, {4, 3, quota + 10}, {0, 3, quota + 10}});
        TCADRoof *bad = Roof(e, {{10, 0, quota + 3}, {14, 0, quota + 3}, {14, 3, quota + 11}, {10, 3, quota + 11}});
        QVERIFY(good->Model && bad->Model);
        doc.DoShapeChanged(bad);
        Settle();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));

        programma.TakeAsked();
        programma.Answers.push_back(QMessageBox::Cancel);
        d.Conferma();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
        QCOMPARE(CountShapes(doc, typeid(TCADRoof)), 2);
        QStringList asked = programma.TakeAsked();
        QVERIFY(!asked.isEmpty());
        QVERIFY(asked[0].startsWith("Attenzione, alcune altezze delle coperture non sono valide:"));

        programma.Answers.push_back(QMessageBox::Ok);
        d.Conferma();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsBrowse));
        // The post reloads the stored drawing: only the roof in range was kept.
        QCOMPARE(d.Storage()->Model().GetFloor(0)->GetRoofCount(), 1);
        d.Storage()->Load();
        QCOMPARE(d.Storage()->Model().GetFloor(0)->GetRoofCount(), 1);
        e = d.Editor();
        QVERIFY(e);
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADRoof)), 1);
    }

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
        upper->ID = 77;
        e->RefreshLayout();
        QCOMPARE(e->cbPiani()->count(), 2);
        e->ShowFloor(1);
        std::vector<TCADWall *> walls = Box(e, 0, 0, 6, 4);
        auto *door = new TCADDoor(&doc);
        door->Structure = {0, 0, 0};
        door->Width = 0.9;
        TCADShape *host = walls[0];
        door->AcceptMagnetHost(host, walls[0]->LocalToWorld({2, 0, 0}));
        QCOMPARE(host, static_cast<TCADShape *>(walls[0]));
        door->SetMagnet(host);
        doc.AddShape(door);
        door->SetBox({2, 0, 0}, {0.9, walls[0]->DocSize().Y, 0});
        QVERIFY(door->Model);
        Settle();

        e->ShowFloor(0);
        QCOMPARE(e->CurrentFloorIndex(), 0);
        e->cbPiani()->setCurrentIndex(0);
        e->PostFloorSwitch();  // queued, as the floor list posts it
        e->LocateObject(intptr_t(door->Model), "edLarghezza", 0);
        Settle();
        QCOMPARE(e->CurrentFloorIndex(), 1);
        QCOMPARE(doc.GetSelectedCount(), 1);
        QCOMPARE(doc.GetSelectedShape(0), static_cast<TCADShape *>(door));

        // The door's page: 0.9 m by 2.1 m make 1.89 m².
        auto *page = qobject_cast<TDatiLayoutPorta *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        page->edLarghezza->SetEditValue(Variant(0.9));
        page->edAltezza->SetEditValue(Variant(2.1));
        QCOMPARE(page->edArea->EditValue().AsFloat(), 1.89);
        QCOMPARE(door->GetProp(Variant("Altezza")).AsFloat(), 2.1);

        e->LocateObject(12345, "", 0);
        QCOMPARE(doc.GetSelectedCount(), 0);
        QCOMPARE(e->CurrentFloorIndex(), 1);
    }

    void revertWithoutChangesKeepsTheShapesAndANewWindowStartsOnTheLastFloor()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADShape *first = e->CADDocument().GetShape(0);
        e->RevertLayout();
        QCOMPARE(e->CADDocument().GetShape(0), first);

        model::TKelvoManager &m = e->Model();
        model::TKelvoFloor *upper = m.GetFloor(m.AddFloor());
        upper->Descrizione = "Sottotetto";
        upper->ID = 91;
        e->RefreshLayout();
        e->ShowFloor(1);
        e->CADDocument().SetSnapToGrid(true);
        e->CADDocument().SetOrtho(true);
        auto *second = framework::ui::TRibbonForm::Create<TEdificioLayoutForm>(nullptr, d.Storage());
        delete e;  // the page's window goes: it remembers the floor and writes its settings
        second->RefreshLayout();
        QCOMPARE(second->CurrentFloorIndex(), 1);
        QVERIFY(second->CADDocument().SnapToGrid());
        QVERIFY(second->CADDocument().Ortho());
        delete second;
    }

    void theRoofPageListsTheVerticesAndGuardsTheFixedHeights()
    {
        Programma programma;
        Documento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        const double q = e->Model().GetFloor(0)->Quota();
        TCADRoof *roof = Roof(e, {{0, 0, q + 3}, {4, 0, q + 3}, {4, 3, q + 4}, {0, 3, q + 4}});
        TCADRoof *other = Roof(e, {{10, 0, q + 3}, {14, 0, q + 3}, {14, 3, q + 4}, {10, 3, q + 4}});
        QVERIFY(roof->Model && other->Model);
        Select(doc, {roof});
        auto *page = qobject_cast<TDatiLayoutTetto *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        QCOMPARE(e->MultiPage()->PageIndex(), 5);
        QCOMPARE(page->GridVerticiModel->rowCount(), 4);
        QVERIFY(page->GridVertici->isEnabled());
        int free = -1;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(page->IsCellDarkened(i, TDatiLayoutTetto::colVertice));
            QCOMPARE(page->IsCellDarkened(i, TDatiLayoutTetto::colAltezza), !roof->IsFixed(i));
            if (!roof->IsFixed(i))
                free = i;
        }
        QVERIFY(free >= 0);

        // A fourth tick: the information, and the box stays clear.
        programma.TakeAsked();
        page->GridVerticiModel->item(free, TDatiLayoutTetto::colFisso)->setCheckState(Qt::Checked);
        QCOMPARE(programma.TakeAsked(), QStringList{"Le altezze fisse non possono essere più di 3"});
        QCOMPARE(page->GridVerticiModel->item(free, TDatiLayoutTetto::colFisso)->checkState(), Qt::Unchecked);
        QVERIFY(!roof->IsFixed(free));

        // With two fixed heights every height cell is darkened and read-only.
        const int fixed = (free + 1) % 4;
        page->GridVerticiModel->item(fixed, TDatiLayoutTetto::colFisso)->setCheckState(Qt::Unchecked);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(page->IsCellDarkened(i, TDatiLayoutTetto::colAltezza));
            QVERIFY(!page->GridVerticiModel->item(i, TDatiLayoutTetto::colAltezza)->isEditable());
        }

        // An x outside the grid leaves the vertex and shows its x again.
        const double x = roof->GetVertex(1).X;
        page->GridVerticiModel->item(1, TDatiLayoutTetto::colx)->setText("60000");
        QCOMPARE(roof->GetVertex(1).X, x);
        QCOMPARE(page->GridVerticiModel->item(1, TDatiLayoutTetto::colx)->text(), QLocale(QLocale::Italian).toString(x, 'f', 3));

        Select(doc, {roof, other});
        page = qobject_cast<TDatiLayoutTetto *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        QCOMPARE(page->GridVerticiModel->rowCount(), 0);
        QVERIFY(!page->GridVertici->isEnabled());
    }

    void theAngleDialogTurnsHeightAndBaseIntoTheAngle()
    {
        TfrmCalcolaAngolo dialog;
        dialog.Prepare(1, Variant(30.0), "ceAltezza", Variant(2.0));
        QCOMPARE(dialog.ceBase()->text(), QString("3,464"));
        QCOMPARE(dialog.ceAngolo()->text(), QString("30,00"));
        QVERIFY(dialog.OkButton()->isEnabled());

        dialog.Prepare(0, Variant(0.0), "", Variant(2.0));
        QVERIFY(dialog.ceBase()->text().isEmpty());
        QCOMPARE(dialog.ceAngolo()->text(), QString("---"));
        QVERIFY(!dialog.OkButton()->isEnabled());
        dialog.ceBase()->setText("2");
        QCOMPARE(dialog.ceAngolo()->text(), QString("45,00"));
        QVERIFY(dialog.OkButton()->isEnabled());

        dialog.Prepare(2, Variant::Null(), "", Variant(1.5));
        QCOMPARE(dialog.ceAltezza()->text(), QString("1,500"));
        QVERIFY(dialog.ceBase()->text().isEmpty());
        QVERIFY(dialog.GetAngolo().IsNull());
        QCOMPARE(dialog.GetAltezza().AsFloat(), 1.5);

        dialog.ceAltezza()->setText("0");
        dialog.ceBase()->setText("5");
        QCOMPARE(dialog.ceAngolo()->text(), QString("0,00"));
        QVERIFY(dialog.OkButton()->isEnabled());
    }

    void theSettingsDialogKeepsTheLimitsInsideTheLayoutRange()
    {
        TCADDocument doc;
        TKelvoCADSetupForm form;
        form.Prepare(&doc, 0, nullptr, ShowBit(vePageSetup) | ShowBit(veSnap) | ShowBit(veGrid));
        form.OriginEdit(0)->setValue(0);
        form.SizeEdit(0)->setValue(100000);
        QCOMPARE(form.OriginEdit(0)->value(), -46312.909);
        form.SizeEdit(1)->setValue(53687.2);
        form.OriginEdit(1)->setValue(0);
        QCOMPARE(form.OriginEdit(1)->value(), -0.109);
    }
};

KELVO_UI_TEST(LayoutEditorTest);

#include "LayoutEditorTest.moc"
