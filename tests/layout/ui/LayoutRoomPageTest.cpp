// The room page of the layout editor in the building window: the room's
// seed, name and links, the zone with its renaming, groups and CENED room
// types, the dialogs behind the title buttons and the copy to the floor
// above.

#include "AnswerDialog.h"
#include "FinestraEdificioProva.h"
#include "LayoutEditorProva.h"
#include "UiTestMain.h"

#include "cad/ui/CADGLCanvas.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/zone/frameEdificioLayout.h"
#include "framework/ui/MultiPage.h"
#include "framework/ui/qxEdit.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/FrameLayoutLocale.h"
#include "layout/ui/dlgLayoutDatiTerreno.h"
#include "layout/ui/dlgLocaleDatiEstivo.h"
#include "layout/ui/frmEdificioLayout.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/SqliteDatabase.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace kelvo;
using namespace kelvo::cad;
using namespace kelvo::layout;
using namespace kelvo::layout::ui;
using namespace kelvo::layout::ui::testing;
using kelvo::editor::ui::TEdificioLayoutFrame;
namespace test = kelvo::framework::ui::test;

namespace {

struct ProgrammaArchivio : kelvo::editor::ui::testing::ProgrammaEdificio {
    explicit ProgrammaArchivio(bool archive = true)
    {
        RegisterLayoutStorage();
        kelvo::editor::ui::RegistraPaginaLayout();
        if (!archive)
            return;
        WithShippedData();
        // The CENED room types of two uses (the program opens the archive read-only).
        db::SqliteDatabase archivio;
        archivio.Open(dir + "/app/Data.mdb");
        for (const char *row : {"1, 7, 31, 'Ufficio'", "2, 8, 41, 'Sala'", "3, 8, 42, 'Corridoio'"})
            archivio.Execute(std::string("INSERT INTO CENED_Ambienti_DestinazioneUso (ID, ID_DestinazioneUso, "
                                         "ID_Ambiente, Descrizione) VALUES (") + row + ")");
    }
};

// A project with two zones in a dwelling unit, one outside any unit, and a
// layout of two floors.
struct DocumentoZone : kelvo::editor::ui::testing::FinestraEdificio {
    int giorno = 0, notte = 0, scala = 0;

    DocumentoZone()
    {
        if (!form)
            return;
        Focus(document::tree::kEdifici);
        Menu("btnNuovoEdificio", "Palazzina B");
        Menu("btnNuovoSubalterno", "Interno 1");
        giorno = Menu("btnNuovaZona", "Zona giorno");
        Focus(NodeOfKind(document::tree::kSubalterno));
        notte = Menu("btnNuovaZona", "Zona notte");
        const Variant cartella = db::LookupValue(doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?",
                                                 Variant(document::tree::kZoneNonCalcolate));
        scala = doc->AddTreeNode("Vano scala", cartella, document::tree::kZonaNonCalcolata, 1);
        doc->Zone.Append();
        doc->Zone.FieldByName("ID").SetAsInteger(scala);
        doc->Zone.FieldByName("Tipo").SetValue(Variant(1));
        doc->Zone.Post();
        Zona(giorno, {{"Classificazione", Variant(4)}, {"SubClassificazione", Variant(7)}});
        Zona(notte, {{"Classificazione", Variant(0)}, {"SubClassificazione", Variant(8)}});
        form->TreeForm()->DBTree.RefreshTree();
        test::TestProgram::Settle();
    }
    void Zona(int id, std::initializer_list<std::pair<const char *, Variant>> campi)
    {
        doc->Zone.Locate("ID", Variant(id));
        doc->Zone.Edit();
        for (const auto &[c, v] : campi)
            doc->Zone.FieldByName(c).SetValue(v);
        doc->Zone.Post();
    }
    void Generali(const char *campo, const Variant &valore)
    {
        doc->DatiGenerali.Edit();
        doc->DatiGenerali.FieldByName(campo).SetValue(valore);
        doc->DatiGenerali.Post();
    }
    TEdificioLayoutForm *Editor()
    {
        if (!Focus(document::tree::kLayout))
            return nullptr;
        auto *p = PaginaCorrente<TEdificioLayoutFrame>();
        TEdificioLayoutForm *e = p ? p->Editor() : nullptr;
        if (e && e->Model().GetFloorCount() < 2) {
            model::TKelvoFloor *upper = e->Model().GetFloor(e->Model().AddFloor());
            upper->Descrizione = "Primo piano";
            upper->SetQuota(e->Model().GetFloor(0)->Quota() + 3);
            upper->ID = 77;
            e->RefreshLayout();
            e->ShowFloor(0);
        }
        return e;
    }
};

// Four walls around (x0, y0) - (x1, y1) and a room inside, named.
TCADRoom *Room(TEdificioLayoutForm *e, double x0, double y0, double x1, double y1, const std::string &name)
{
    const double t = 0.3;
    Wall(e, x0 - t, y0, x1 + t, y0);
    Wall(e, x1 + t, y1, x0 - t, y1);
    Wall(e, x0, y1, x0, y0);
    Wall(e, x1, y0, x1, y1);
    TCADDocument &doc = e->CADDocument();
    auto *room = new TCADRoom(&doc);
    room->SetOwner(e->CurrentOutline());
    doc.AddShape(room);
    room->SetLayer(e->CurrentOutline()->Layer());
    room->SetSeedPoint({(x0 + x1) / 2, (y0 + y1) / 2, 0});
    Settle();
    if (room->Model)
        room->Model->SetNome(name);
    return room;
}

TDatiLayoutLocale *Select(TEdificioLayoutForm *e, std::initializer_list<TCADShape *> shapes)
{
    TCADDocument &doc = e->CADDocument();
    doc.ClearSelection();
    for (TCADShape *s : shapes)
        doc.ToggleSelection(s);
    Settle();
    return qobject_cast<TDatiLayoutLocale *>(e->MultiPage()->CurrentPage());
}

void Choose(QComboBox *combo, int id)
{
    combo->setCurrentIndex(combo->findData(id));
    Settle();
}

int CountShapes(TCADDocument &doc, const std::type_info &type, TCADLayer *layer)
{
    int n = 0;
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        n += typeid(*doc.GetShape(i)) == type && doc.GetShape(i)->Layer() == layer;
    return n;
}

class LayoutRoomPageTest : public QObject {
    Q_OBJECT
private slots:
    void theRoomPageShowsTheRoomItsMeasuresAndItsLinksWithTheFloorsAround()
    {
        ProgrammaArchivio programma;
        DocumentoZone d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADRoom *low = Room(e, 0, 0, 4, 3, "Soggiorno");
        QVERIFY(low->Model);
        TDatiLayoutLocale *page = Select(e, {low});
        QVERIFY(page);
        QCOMPARE(e->MultiPage()->PageIndex(), 1);
        QCOMPARE(page->lblTitle->text(), QString("Parametri locale"));
        QCOMPARE(page->edNome->text(), QString("Soggiorno"));
        const double area = low->GetArea();
        QVERIFY(area > 8);
        QCOMPARE(page->edArea->EditValue().AsFloat(), area);
        QCOMPARE(page->edVolume->EditValue().AsFloat(), low->Model->GetVolume());
        QCOMPARE(page->edLeft->EditValue().AsFloat(), 2.0);
        QCOMPARE(page->edTop->EditValue().AsFloat(), 1.5);
        // The lowest floor: nothing below to join; a floor above to join and extend to.
        QVERIFY(!page->cbLocale1->isEnabled());
        QVERIFY(page->cbLocale2->isEnabled());
        QVERIFY(page->btnExtend->isVisibleTo(page));
        QVERIFY(page->btnSolai->isEnabled());
        QVERIFY(page->btnTerreno->isEnabled());  // on the ground, its slab without structure yet

        // The seed moved by its field: the room is the same space.
        page->edLeft->SetEditValue(Variant(1.0));
        QCOMPARE(low->SeedPoint.X, 1.0);
        QCOMPARE(page->edArea->EditValue().AsFloat(), area);

        // The top floor: nothing above, no extension.
        e->ShowFloor(1);
        TCADRoom *high = Room(e, 0, 0, 4, 3, "Camera");
        QVERIFY(high->Model);
        page = Select(e, {high});
        QVERIFY(page);
        QVERIFY(page->cbLocale1->isEnabled());
        QVERIFY(!page->cbLocale2->isEnabled());
        QVERIFY(!page->btnExtend->isVisibleTo(page));
        QCOMPARE(page->cbLocale1->count(), 1);
        QCOMPARE(page->cbLocale1->itemText(0), QString("Soggiorno"));
        QVERIFY(!page->btnClear1->isEnabled());
        QVERIFY(!page->btnTerreno->isEnabled());  // it stands on the room below

        // Joined with the room below, then separated.
        page->cbLocale1->setCurrentIndex(0);
        Settle();
        QCOMPARE(high->Model->RoomBelow(), low->Model);
        QVERIFY(e->Modified());
        QVERIFY(page->btnClear1->isEnabled());
        page->btnClear1->click();
        Settle();
        QCOMPARE(high->Model->RoomBelow(), nullptr);
        QVERIFY(!page->btnClear1->isEnabled());

        // Two rooms: no single-room fields.
        e->ShowFloor(0);
        TCADRoom *other = Room(e, 10, 0, 14, 3, "Bagno");
        page = Select(e, {low, other});
        QVERIFY(page);
        QVERIFY(!page->edNome->isEnabled());
        QVERIFY(page->edNome->text().isEmpty());
        QVERIFY(page->edArea->EditValue().IsNull());
        QVERIFY(!page->cbLocale1->isEnabled() && !page->cbLocale2->isEnabled());
        QVERIFY(!page->btnSolai->isEnabled());
        QVERIFY(!page->btnTerreno->isEnabled());
        QVERIFY(!page->btnExtend->isVisibleTo(page));
    }

    void aZoneRenamesTheRoomsSharingANameInItAndDecidesTheGroups()
    {
        ProgrammaArchivio programma;
        DocumentoZone d;
        d.Generali("MetodoCalcoloEstivo", Variant(1));
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADRoom *a = Room(e, 0, 0, 4, 3, "Camera");
        TCADRoom *b = Room(e, 10, 0, 14, 3, "Camera");
        a->Model->SetZone(d.scala, "Vano scala", false, false, false);
        b->Model->SetZone(d.notte, "Zona notte", false, true, true);
        a->Model->SetNome("Camera");
        b->Model->SetNome("Camera");
        a->Model->Ti = 15;
        QCOMPARE(a->Model->Nome(), std::string("Camera"));
        QCOMPARE(b->Model->Nome(), std::string("Camera"));

        TDatiLayoutLocale *page = Select(e, {a, b});
        QVERIFY(page);
        QCOMPARE(page->cbZona->currentIndex(), -1);  // different zones
        // The rooms in the order the page processes them (the document's selection order).
        QCOMPARE(page->Props.Shapes().size(), size_t(2));
        auto *first = dynamic_cast<TCADRoom *>(page->Props.Shapes()[0]);
        auto *second = first == a ? b : a;
        Choose(page->cbZona, d.giorno);
        QCOMPARE(a->Model->ID_Zona, d.giorno);
        QCOMPARE(b->Model->ID_Zona, d.giorno);
        QCOMPARE(first->Model->Nome(), std::string("Camera 1"));
        QCOMPARE(second->Model->Nome(), std::string("Camera"));
        // A zone of a unit: its category's temperature, the groups of a calculated room.
        QCOMPARE(a->Model->Ti, 20.0);
        QVERIFY(page->pnlTemperatura->isVisibleTo(page));
        QVERIFY(page->pnlRicambi->isVisibleTo(page));
        QVERIFY(page->btnEstivo->isVisibleTo(page) && page->btnEstivo->isEnabled());
        QVERIFY(e->Modified());
        // Offices need lighting data; a data-check path focuses the absence factor.
        QVERIFY(page->gbIlluminazione->isVisibleTo(page));
        page->FocusField("ceFA", 0);
        QCOMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->ceFA));
        // Homes do not.
        Choose(page->cbZona, d.notte);
        QVERIFY(!page->gbIlluminazione->isVisibleTo(page));
        Choose(page->cbZona, d.giorno);

        // A zone outside the units hides them and keeps the summer button disabled.
        page = Select(e, {a});
        Choose(page->cbZona, d.scala);
        QCOMPARE(a->Model->ID_Zona, d.scala);
        QVERIFY(!page->pnlTemperatura->isVisibleTo(page));
        QVERIFY(!page->pnlRicambi->isVisibleTo(page));
        QVERIFY(!page->pnlCENED->isVisibleTo(page));
        QVERIFY(!page->gbIlluminazione->isVisibleTo(page));
        QVERIFY(page->btnEstivo->isVisibleTo(page));
        QVERIFY(!page->btnEstivo->isEnabled());

        // A typed name taken in the zone becomes unique; the field shows what was stored.
        Choose(page->cbZona, d.giorno);
        const std::string taken = b->Model->Nome();
        page->edNome->setText(QString::fromStdString(taken));
        emit page->edNome->editingFinished();
        Settle();
        const std::string expected = taken + " 1";
        QCOMPARE(page->edNome->text(), QString::fromStdString(expected));
        QCOMPARE(a->Model->Nome(), expected);
    }

    void theCenedTypeFollowsTheTypesTheZoneAllows()
    {
        ProgrammaArchivio programma;
        DocumentoZone d;
        d.Generali("MetodoCalcolo", Variant(2));  // Lombardia
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADRoom *a = Room(e, 0, 0, 4, 3, "Ufficio");
        TCADRoom *b = Room(e, 10, 0, 14, 3, "Sala");
        a->Model->DestinazioneUso = 5;
        b->Model->DestinazioneUso = 31;
        TDatiLayoutLocale *page = Select(e, {a, b});
        QVERIFY(page);
        // One type allowed: every room whose type is not allowed gets it.
        Choose(page->cbZona, d.giorno);
        QCOMPARE(a->Model->DestinazioneUso, 31);
        QCOMPARE(b->Model->DestinazioneUso, 31);
        QVERIFY(page->pnlCENED->isVisibleTo(page));
        QCOMPARE(page->cbDestinazioneUso->currentText(), QString("Ufficio"));
        // Several allowed: the rooms get none.
        Choose(page->cbZona, d.notte);
        QCOMPARE(a->Model->DestinazioneUso, 0);
        QCOMPARE(b->Model->DestinazioneUso, 0);
        QCOMPARE(page->cbDestinazioneUso->count(), 2);
        // A type chosen is stored for the selection.
        page->cbDestinazioneUso->setCurrentIndex(page->cbDestinazioneUso->findData(42));
        QCOMPARE(a->Model->DestinazioneUso, 42);
        QCOMPARE(b->Model->DestinazioneUso, 42);
    }

    void withoutTheTechnicalArchiveTheRoomsKeepTheirCenedTypes()
    {
        ProgrammaArchivio programma(false);
        DocumentoZone d;
        d.Generali("MetodoCalcolo", Variant(2));
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADRoom *a = Room(e, 0, 0, 4, 3, "Ufficio");
        a->Model->DestinazioneUso = 5;
        TDatiLayoutLocale *page = Select(e, {a});
        QVERIFY(page);
        Choose(page->cbZona, d.giorno);
        QCOMPARE(a->Model->ID_Zona, d.giorno);
        QCOMPARE(a->Model->DestinazioneUso, 5);
    }

    void theTitleButtonsOpenTheirDialogsAndTheExtensionCopiesTheRoomUp()
    {
        ProgrammaArchivio programma;
        DocumentoZone d;
        d.Generali("MetodoCalcoloEstivo", Variant(1));
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADRoom *a = Room(e, 0, 0, 4, 3, "Soggiorno");
        TCADRoom *b = Room(e, 10, 0, 14, 3, "Cucina");
        for (TCADRoom *r : {a, b})
            r->Model->SetZone(d.giorno, "Zona giorno", false, true, true);
        a->Model->NumPersone = 2;
        b->Model->NumPersone = 3;

        // The summer data of two rooms: a mixed value shows empty and stays as each room had it.
        TDatiLayoutLocale *page = Select(e, {a, b});
        QVERIFY(page);
        test::AnswerDialog([](QWidget *w) {
            auto *f = qobject_cast<TLocaleDatiEstivoForm *>(w);
            QVERIFY(f);
            QVERIFY(f->edNumeroPersone->EditValue().IsNull());
            f->cbZona->setChecked(false);
            f->edCaricoMotori->SetEditValue(Variant(150.0));
            f->btnOk->click();
        });
        page->btnEstivo->click();
        Settle();
        QCOMPARE(a->Model->CaricoMotori, 150.0);
        QCOMPARE(b->Model->CaricoMotori, 150.0);
        QCOMPARE(a->Model->NumPersone, 2);
        QCOMPARE(b->Model->NumPersone, 3);
        QVERIFY(!a->Model->UsaDatiZona);

        // A data-check path opens the dialog with its field focused.
        page = Select(e, {a});
        bool focused = false;
        test::AnswerDialog([&](QWidget *w) {
            auto *f = qobject_cast<TLocaleDatiEstivoForm *>(w);
            focused = f && f->focusWidget() == f->edNumeroPersone;
            f->btnCancel->click();
        });
        page->FocusField("Estivo.edNumeroPersone", 0);
        Settle();
        QVERIFY(focused);

        // The ground data of the room, focused by index (the analytic method shows the perimeter).
        d.Generali("CalcoloTerreno", Variant(true));
        a->Model->TipoTerreno = 1;
        test::AnswerDialog([](QWidget *w) {
            auto *f = qobject_cast<TLayoutDatiTerrenoForm *>(w);
            QVERIFY(f);
            QCOMPARE(f->focusWidget(), f->FocusEdit(0));
            f->cbTipoTerreno->setCurrentIndex(1);
            f->edPerimetro->SetEditValue(Variant(14.0));
            f->btnOk->click();
        });
        page->FocusField("Terreno", 0);
        Settle();
        QCOMPARE(int(a->Model->TipoTerreno), 1);
        QCOMPARE(a->Model->PerimetroPavimento, 14.0);

        // Extended to the floor above, across a wall drawn there: the room and its walls there,
        // linked, with their shapes; the crossing wall keeps its two ends outside.
        e->ShowFloor(1);
        Wall(e, 2, -2, 2, 5);
        TCADWall *away = Wall(e, 20, 0, 25, 0);  // a wall the copy leaves alone, with a door
        auto *door = new TCADDoor(&e->CADDocument());
        door->Structure = {0, 0, 0};
        door->Width = 0.9;
        TCADShape *host = away;
        door->AcceptMagnetHost(host, away->LocalToWorld({2, 0, 0}));
        QCOMPARE(host, static_cast<TCADShape *>(away));
        door->SetMagnet(host);
        e->CADDocument().AddShape(door);
        door->SetBox({2, 0, 0}, {0.9, away->DocSize().Y, 0});
        QVERIFY(door->Model);
        Settle();
        e->ShowFloor(0);
        page = Select(e, {a});
        QVERIFY(page);
        TCADLayer *upper = e->Outlines()[1]->Layer();
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADWall), upper), 2);
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADRoom), upper), 0);
        QVERIFY(page->btnExtend->isVisibleTo(page));
        page->btnExtend->click();
        Settle();
        model::TKelvoFloor *f1 = e->Model().GetFloor(1);
        QCOMPARE(f1->GetRoomCount(), 1);
        QCOMPARE(a->Model->RoomAbove(), f1->GetRoom(0));
        QCOMPARE(f1->GetWallCount(), 7);
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADRoom), upper), 1);
        QCOMPARE(CountShapes(e->CADDocument(), typeid(TCADWall), upper), 7);
        for (int i = 0; i < f1->GetWallCount(); ++i)
            QVERIFY(f1->GetWall(i)->Shape());
        // The door of the wall away from the copy is on the plan once, bound to its model item.
        int items = 0;
        for (int i = 0; i < f1->GetWallCount(); ++i)
            items += f1->GetWall(i)->GetWallItemCount();
        int doors = 0;
        for (int i = 0; i < e->CADDocument().GetShapeCount(); ++i)
            if (auto *dd = dynamic_cast<TCADDoor *>(e->CADDocument().GetShape(i))) {
                ++doors;
                QVERIFY(dd->Model);
            }
        QCOMPARE(items, 1);
        QCOMPARE(doors, 1);
        e->ShowFloor(1);  // the floor above painted with its new shapes
        e->CADCanvas()->repaint();
        Settle();
        QVERIFY(e->Modified());
    }
};

KELVO_UI_TEST(LayoutRoomPageTest);

} // namespace

#include "LayoutRoomPageTest.moc"
