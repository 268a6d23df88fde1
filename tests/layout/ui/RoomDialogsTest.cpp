// The dialogs of the layout editor's room page on a real project: the
// slabs of a room, its ground exchanges, its summer loads and its absence
// factor; and the last two as the building editor's room page opens them.
// No plan is shown, so the suites run on the offscreen platform.

#include "AnswerDialog.h"
#include "FinestraEdificioProva.h"
#include "UiTestMain.h"
#include "layout/LayoutFixtures.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/zone/FrameEdificioLocale.h"
#include "framework/ui/qxEdit.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/ui/dlgCalcolaFattoreAssenza.h"
#include "layout/ui/dlgLayoutDatiSolai.h"
#include "layout/ui/dlgLayoutDatiTerreno.h"
#include "layout/ui/dlgLocaleDatiEstivo.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/SqliteDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace kelvo;
using namespace kelvo::layout;
using namespace kelvo::layout::ui;
using namespace kelvo::layout::model::test;
namespace test = kelvo::framework::ui::test;

namespace {

// Each test declares it first, so it exists before the project opens and is destroyed after it.
// The base supplies the test's folder, in which the data archive is changed below before anything
// reads it.
struct Programma : kelvo::editor::ui::testing::ProgrammaEdificio {
    // Pass false in a test that never opens the absence-factor dialog: the layout storage and
    // shipped data are set up all the same, only the inserted rows are left out.
    explicit Programma(bool absenceRows = true)
    {
        // Registered before any document is created, because Progetto::Storage() later casts the
        // document's layout storage to TLayoutStorage and dereferences the result.
        RegisterLayoutStorage();
        WithShippedData();
        if (!absenceRows)
            return;
        // Two rows of the absence-factor table (the program opens the archive read-only).
        db::SqliteDatabase archivio;
        archivio.Open(dir + "/app/Data.mdb");
        // The values follow the column order of the INSERT: the first row is ID 1, class 4, type
        // 1, factor 0.5. Classes 4, 4 and 6 make the filter observable, since a list for class 4
        // has to leave 'Sale' out.
        for (const char *row : {"1, 4, 1, 0.5, 'Uffici singoli'", "2, 4, 2, 0.9, 'Sale riunioni'", "3, 6, 1, 0.3, 'Sale'"})
            archivio.Execute(std::string("INSERT INTO FattoreAssenza (ID, Classificazione, Tipologia, FA, Descrizione) "
                                         "VALUES (") + row + ")");
    }
};

// A project with a building, a unit with its zone and room, a zone outside
// any unit, and three floor structures.
struct Progetto : kelvo::editor::ui::testing::FinestraEdificio {
    // Tree ids, equal to the ids of the matching records. They stay 0 when the form did not open,
    // so a test checks p.form before it uses them.
    int edificio = 0, zona = 0, locale = 0, scala = 0, pavimento = 0, interno = 0, copertura = 0;

    // The building, unit, zone and room are made with the editor's own menu commands, from the
    // outside in. The outer zone and the structures are written straight into their tables through
    // Nodo.
    Progetto()
    {
        if (!form)
            return;
        Focus(document::tree::kEdifici);
        edificio = Menu("btnNuovoEdificio", "Palazzina B");
        Menu("btnNuovoSubalterno", "Interno 1");
        zona = Menu("btnNuovaZona", "Zona giorno");
        locale = Menu("btnNuovoLocaleRisc", "Soggiorno");
        // Nodo needs a parent node. The folder is found by its type because its id is not known in
        // advance.
        const Variant cartella =
            db::LookupValue(doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", Variant(document::tree::kZoneNonCalcolate));
        // Riscaldata is true so that the slabs test can see the flag arrive in the slab as
        // ZonaAdiacenteRiscaldata once this zone is chosen.
        scala = Nodo(doc->Zone, "Vano scala", cartella, document::tree::kZonaNonCalcolata,
                     {{"Tipo", Variant(1)}, {"Riscaldata", Variant(true)}});
        const Variant solai =
            db::LookupValue(doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", Variant(document::tree::kSolai));
        // The three types drive the slabs test: 2 is offered under the room and not over it, 4 is
        // offered over it, 6 is the external ceiling. Spessore is a hundred times the slab's
        // value: 25.0 here is expected as 0.25 there.
        pavimento = Nodo(doc->Strutture, "Solaio controterra", solai, 50, {{"Tipologia", Variant(2)}, {"Spessore", Variant(30.0)}});
        interno = Nodo(doc->Strutture, "Solaio interpiano", solai, 50, {{"Tipologia", Variant(4)}, {"Spessore", Variant(25.0)}});
        copertura = Nodo(doc->Strutture, "Copertura piana", solai, 50, {{"Tipologia", Variant(6)}, {"Spessore", Variant(40.0)}});
    }
    // Adds a tree node, then a record with the same id in the given table. That shared id is what
    // links the two, so the node has to come first. The names in campi must be fields of ds.
    int Nodo(db::TQXDataSet &ds, const std::string &nome, const Variant &padre, int tipo,
             std::initializer_list<std::pair<const char *, Variant>> campi)
    {
        const int id = doc->AddTreeNode(nome, padre, tipo, 1);
        if (!ds.Active())
            ds.Open();
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(id);
        for (const auto &[c, v] : campi)
            ds.FieldByName(c).SetValue(v);
        ds.Post();
        return id;
    }
    // The cast is dereferenced without a check: call it only with a form open and a TLayoutStorage
    // behind the document.
    TLayoutStorage &Storage() const { return *dynamic_cast<TLayoutStorage *>(doc->LayoutStorage()); }
    // Writes one field of the general data and posts it at once. Call it before opening the dialog
    // or page that depends on the setting.
    void Generali(const char *campo, const Variant &valore)
    {
        doc->DatiGenerali.Edit();
        doc->DatiGenerali.FieldByName(campo).SetValue(valore);
        doc->DatiGenerali.Post();
    }
};

// The layout: floor 0 at `quota` with a 4 x 3 m room, and an empty floor above.
model::TKelvoRoom *OneRoom(model::TKelvoManager &m, double quota)
{
    // The whole layout is built inside one update. The tests look for the slabs only after this
    // function has returned, when EndUpdate has closed it.
    m.BeginUpdate();
    // Floors already in the model are kept and counted, so the result is at least two floors,
    // whatever the model started with.
    while (m.GetFloorCount() < 2)
        m.AddFloor();
    model::TKelvoFloor *f0 = m.GetFloor(0);
    f0->SetQuota(quota);
    m.GetFloor(1)->SetQuota(quota + 3);
    // The 4 x 3 outline gives the area of 12 that the slabs dialog is expected to show.
    Box(*f0, 0, 0, 4, 3, 0.3);
    model::TKelvoRoom *r = f0->AddRoom(G(1, 1));
    m.EndUpdate();
    r->SetNome("Soggiorno");
    return r;
}

// A null room means that nobody is on that side: (nullptr, room) finds the slab under the room,
// (room, nullptr) the one over it. The pointer leads into the manager's own data, so a test can
// change the slab through it and read there what a dialog wrote. Null if no slab matches.
model::TSolaio *SlabOf(model::TKelvoManager &m, const model::TKelvoRoom *below, const model::TKelvoRoom *above)
{
    for (int i = 0; i < m.GetSolaioCount(); ++i)
        if (m.GetSolaio(i).Locale1 == below && m.GetSolaio(i).Locale2 == above)
            return &m.GetSolaio(i);
    return nullptr;
}

// The texts in list order, so a comparison with a QStringList checks the order as well as the
// content.
QStringList Items(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// Qt Test runs each private slot as a test of its own. Every slot builds its own Programma, so no
// data passes from one to the next. Q_OBJECT in a .cpp file needs the .moc include at the end.
class RoomDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void theSlabsDialogFollowsTheRulesOfEachRowAndWritesOnlyOnOk()
    {
        Programma programma;
        Progetto p;
        QVERIFY(p.form);
        // The ground level counts only with this option on. With the floor at 0.2 and a slab of
        // 0.3, the underside is at -0.1, below level 0, hence "<Terreno>" in the row under the
        // room.
        p.Generali("UsaLivelloTerreno", Variant(true));
        model::TKelvoManager &m = p.Storage().Model();
        m.LivelloTerreno = 0;
        model::TKelvoRoom *room = OneRoom(m, 0.2);
        model::TSolaio *ground = SlabOf(m, nullptr, room);
        model::TSolaio *top = SlabOf(m, room, nullptr);
        QVERIFY(ground && top);
        // Type and thickness repeat the structure's record, with the thickness in metres: 30.0
        // there is 0.3 here.
        model::SetSolaioStruttura(*ground, p.pavimento, 2, 0.3);
        model::SetSolaioStruttura(*top, p.copertura, 6, 0.4);
        top->Colore = 2;

        TLayoutDatiSolaiForm d;
        d.Prepare(p.Storage(), room, "b", ground);
        QCOMPARE(d.windowTitle(), QString("Solai del locale Soggiorno"));
        // The lowest floor: only the empty row below, the rooms of the floor above (none yet).
        QCOMPARE(int(d.MemDataLocali1.size()), 1);
        QVERIFY(d.MemDataLocali1[0].first == nullptr);
        QCOMPARE(d.View1->rowCount(), 1);
        QCOMPARE(d.View2->rowCount(), 1);

        // Under the room: 0.3 m of slab over the ground level 0 reach the floor at 0.2 m.
        QCOMPARE(d.CellText(TSlabSide::Below, 0, TLayoutDatiSolaiForm::colLocale), QString("<Terreno>"));
        QCOMPARE(d.CellText(TSlabSide::Below, 0, TLayoutDatiSolaiForm::colStruttura), QString("Solaio controterra"));
        // Three decimals with the Italian comma: this is 12.000, the area of 4 x 3, not twelve
        // thousand.
        QCOMPARE(d.CellText(TSlabSide::Below, 0, TLayoutDatiSolaiForm::colArea), QString("12,000"));
        QCOMPARE(d.CellText(TSlabSide::Below, 0, TLayoutDatiSolaiForm::colZona), QString("---"));
        // The floors list under a room with nothing below, the internal slabs over it.
        QComboBox *under = d.CellCombo(TSlabSide::Below, 0, TLayoutDatiSolaiForm::colStruttura);
        QComboBox *over = d.CellCombo(TSlabSide::Above, 0, TLayoutDatiSolaiForm::colStruttura);
        // CellCombo gives null for a cell that offers no choice, which the checks on the zone
        // column below rely on.
        QVERIFY(under && over);
        QVERIFY(Items(under).contains("Solaio controterra"));
        QVERIFY(!Items(over).contains("Solaio controterra"));
        QVERIFY(Items(over).contains("Solaio interpiano"));

        // Over it: an external ceiling to nobody is another building; its colour is chosen, no zone.
        QCOMPARE(d.CellText(TSlabSide::Above, 0, TLayoutDatiSolaiForm::colLocale), QString("<Edificio adiacente>"));
        QVERIFY(d.CellCombo(TSlabSide::Above, 0, TLayoutDatiSolaiForm::colColore));
        QCOMPARE(d.CellText(TSlabSide::Above, 0, TLayoutDatiSolaiForm::colColore), QString("Medio"));
        QVERIFY(!d.CellCombo(TSlabSide::Above, 0, TLayoutDatiSolaiForm::colZona));
        QCOMPARE(d.CellText(TSlabSide::Above, 0, TLayoutDatiSolaiForm::colZona), QString("---"));

        // An internal slab instead: no colour, the zones outside the units to choose from.
        d.ChooseStructure(TSlabSide::Above, 0, Variant(p.interno));
        // The slab still holds colour 2 at this point; the cell shows dashes because the row's
        // structure no longer calls for a colour.
        QCOMPARE(d.CellText(TSlabSide::Above, 0, TLayoutDatiSolaiForm::colColore), QString("---"));
        QComboBox *zone = d.CellCombo(TSlabSide::Above, 0, TLayoutDatiSolaiForm::colZona);
        QVERIFY(zone);
        // "Zona giorno" is missing from the list because it belongs to the unit "Interno 1"; "Vano
        // scala" is the only zone outside the units.
        QCOMPARE(Items(zone), QStringList{"Vano scala"});
        d.ChooseZone(TSlabSide::Above, 0, Variant(p.scala));
        // Choosing the structure also brought its thickness into the row: 25.0 / 100 = 0.25.
        QCOMPARE(d.Rows(TSlabSide::Above)[0].Spessore.AsFloat(), 0.25);

        // Cancel: every record as it was.
        test::AnswerDialog([](QWidget *w) { qobject_cast<TLayoutDatiSolaiForm *>(w)->btnCancel->click(); });
        QVERIFY(!d.exec());
        // The choices made above lived only in the dialog's rows. The slab keeps the values set at
        // the start, and 0 stands for no adjacent zone.
        QCOMPARE(top->ID_Struttura, p.copertura);
        QCOMPARE(int(top->Tipologia), 6);
        QCOMPARE(top->IDZonaAdiacente, 0);

        // OK through a fresh dialog that changes the same row: written back.
        TLayoutDatiSolaiForm again;
        // The answer is registered before Execute, which does not return until the dialog closes.
        // A QVERIFY that fails in here leaves only the lambda, before the click on OK.
        test::AnswerDialog([&](QWidget *w) {
            auto *f = qobject_cast<TLayoutDatiSolaiForm *>(w);
            QVERIFY(f);
            // The slab to focus is under the room, at its structure.
            QCOMPARE(f->View2->currentRow(), 0);
            QCOMPARE(f->View2->currentColumn(), int(TLayoutDatiSolaiForm::colStruttura));
            f->ChooseStructure(TSlabSide::Above, 0, Variant(p.interno));
            f->ChooseZone(TSlabSide::Above, 0, Variant(p.scala));
            f->btnOk->click();
        });
        QVERIFY(again.Execute(p.Storage(), room, "b", ground));
        // Two choices have to update five values: the structure gives id, type 4 and thickness
        // 0.25, the zone gives its id and the heated flag.
        QCOMPARE(top->ID_Struttura, p.interno);
        QCOMPARE(int(top->Tipologia), 4);
        QCOMPARE(top->Spessore, 0.25);
        QCOMPARE(top->IDZonaAdiacente, p.scala);
        QVERIFY(top->ZonaAdiacenteRiscaldata);
        // The row that nobody touched must come through OK unchanged.
        QCOMPARE(ground->ID_Struttura, p.pavimento);
    }

    void theGroundDialogShowsWhatTheTypeNeedsAndReturnsTheNumbers()
    {
        // No project is needed: this dialog works on a TGroundData value alone.
        Programma programma(false);
        TGroundData data;
        data.TipoTerreno = 0;
        data.TipoIsolamento = 1;
        data.PerimetroPavimento = 14.2;
        data.SpessorePareti = 0.35;
        data.D = 1;
        data.dis = 0.05;
        data.Lambdais = 0.04;
        data.Uw = 1.2;
        data.Epsilon = 0.002;
        data.Ug = 0.9;

        TLayoutDatiTerrenoForm d;
        d.Prepare(true, data, -1);
        // The dialog is not on screen, so isVisible() would be false for every child.
        // isVisibleTo(&d) tells whether the child would show if the dialog did.
        QVERIFY(!d.PageControl->isVisibleTo(&d));
        QVERIFY(!d.pnlPerimetro->isVisibleTo(&d));
        // Values whose controls are hidden must survive too; otherwise opening and confirming the
        // dialog would lose them.
        QVERIFY(d.GetData() == data);

        // Without the analytic method only the ground type shows.
        data.TipoTerreno = 1;
        d.Prepare(false, data, -1);
        QVERIFY(d.cbTipoTerreno->isVisibleTo(&d));
        QVERIFY(!d.PageControl->isVisibleTo(&d));
        QVERIFY(!d.pnlPerimetro->isVisibleTo(&d));

        // The analytic method on a floor on the ground: its page, the edge insulation with a kind chosen.
        d.Prepare(true, data, -1);
        QVERIFY(d.PageControl->isVisibleTo(&d));
        // The page is the ground type less one: type 1 gives page 0, the crawl space of type 2
        // page 1. Type 0 has no page, and the control is hidden.
        QCOMPARE(d.PageControl->currentIndex(), 0);
        QVERIFY(d.pnlPerimetro->isVisibleTo(&d));
        QVERIFY(d.Panel1->isVisibleTo(&d));
        // Changing the combo alone must hide the panel, without another Prepare.
        d.cbTipoIsolamento->setCurrentIndex(0);
        QVERIFY(!d.Panel1->isVisibleTo(&d));
        QCOMPARE(d.edUg->MaxValue(), kMaxUg);

        // A crawl space, with the focus on Ug; the choices come back on OK.
        data.TipoTerreno = 2;
        // The 7 passed to Execute below is the field to focus, here edUg; the earlier calls passed
        // -1.
        test::AnswerDialog([](QWidget *w) {
            auto *f = qobject_cast<TLayoutDatiTerrenoForm *>(w);
            QVERIFY(f);
            QCOMPARE(f->PageControl->currentIndex(), 1);
            QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->edUg));
            f->edUg->SetEditValue(Variant(1.5));
            f->btnOk->click();
        });
        QVERIFY(d.Execute(true, data, 7));
        // The combo was left at 0 above, while data still has TipoIsolamento 1. The equality
        // therefore also proves that Execute filled the reused dialog again from data.
        TGroundData expected = data;
        expected.Ug = 1.5;
        QVERIFY(d.GetData() == expected);
    }

    void theSummerDialogHidesTheLoadsWhenTheZoneDecidesAndReturnsEveryValue()
    {
        Programma programma(false);
        Progetto p;
        QVERIFY(p.form);
        TLocaleDatiEstivoForm d(p.doc);
        d.SetValue("UsaDatiZona", Variant(true));
        d.SetValue("NumPersone", Variant(3));
        d.SetValue("CaricoSensibilePersone", Variant(65.0));
        d.SetValue("QuotaPiano", Variant::Null());  // rooms that differ
        // With the zone's data in use the panel is hidden, yet the values set above must come back
        // from the dialog after OK.
        QVERIFY(!d.pnlDati->isVisibleTo(&d));
        test::AnswerDialog([](QWidget *w) { qobject_cast<TLocaleDatiEstivoForm *>(w)->btnOk->click(); });
        QVERIFY(d.Execute(QString()));
        QCOMPARE(d.GetValue("NumPersone").AsInteger(), 3);
        QCOMPARE(d.GetValue("CaricoSensibilePersone").AsFloat(), 65.0);
        QVERIFY(d.GetValue("UsaDatiZona").AsBoolean());
        // Null has to come back as null: a 0 here would overwrite the differing values of several
        // rooms with one.
        QVERIFY(d.GetValue("QuotaPiano").IsNull());
        d.cbZona->setChecked(false);
        QVERIFY(d.pnlDati->isVisibleTo(&d));

        // From the room's record: the thirteen fields in, the focus where asked.
        db::TDataSet &stanze = p.doc->Stanze;
        // Edit and ExecuteDataSet both work on the current record, so the room has to be located
        // first.
        QVERIFY(stanze.Locate("ID", Variant(p.locale)));
        // The same list fills the record and checks the dialog, so a field added here is tested in
        // both directions.
        const std::pair<const char *, Variant> campi[] = {
            {"Piano", Variant(1)}, {"QuotaPiano", Variant(3.2)}, {"AltezzaPiano", Variant(2.7)},
            {"UsaDatiZona", Variant(false)}, {"CaricoSensibilePersone", Variant(70.0)},
            {"CaricoLatentePersone", Variant(45.0)}, {"NumPersone", Variant(4)},
            {"CaricoSensibileApparecchiature", Variant(5.0)}, {"CaricoLatenteApparecchiature", Variant(1.0)},
            {"NumLampade", Variant(6)}, {"PotenzaLampada", Variant(18.0)}, {"NumApparecchiature", Variant(2)},
            {"CaricoMotori", Variant(250.0)},
        };
        stanze.Edit();
        for (const auto &[c, v] : campi)
            stanze.FieldByName(c).SetValue(v);
        stanze.Post();
        // A new form, so that no value left in the first one can satisfy the checks.
        TLocaleDatiEstivoForm r(p.doc);
        test::AnswerDialog([](QWidget *w) {
            auto *f = qobject_cast<TLocaleDatiEstivoForm *>(w);
            QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->edNumeroPersone));
            f->btnOk->click();
        });
        QVERIFY(r.ExecuteDataSet(stanze, "edNumeroPersone"));
        // VarCompare copes with the mixed integer, floating and boolean values; the field's name
        // is the message on failure.
        for (const auto &[c, v] : campi)
            QVERIFY2(VarCompare(r.GetValue(c), v) == VarRelation::Equal, c);
    }

    void theAbsenceFactorListFollowsTheZonesClassification()
    {
        Programma programma;
        Progetto p;
        QVERIFY(p.form);
        db::TDataSet &zone = p.doc->Zone;
        QVERIFY(zone.Locate("ID", Variant(p.zona)));
        zone.Edit();
        zone.FieldByName("Classificazione").SetValue(Variant(4));
        zone.Post();
        TCalcolaFattoreAssenzaForm d(*p.doc);
        d.Prepare(zone);
        // Both rows of class 4, without 'Sale' of class 6.
        QCOMPARE(Items(d.cbTipoAmbiente), (QStringList{"Uffici singoli", "Sale riunioni"}));
        QVERIFY(d.ClasseCombo->currentText().startsWith("E.2"));
        // The list is filled but nothing is chosen yet, and that counts as a factor of 0.
        QCOMPARE(d.GetFattoreAssenza(), 0.0);
        d.cbTipoAmbiente->setCurrentIndex(0);
        QCOMPARE(d.edFA->text(), QString("0,5"));
        QCOMPARE(d.GetFattoreAssenza(), 0.5);

        // A zone without classification: nothing to choose, and OK gives 0.
        zone.Edit();
        zone.FieldByName("Classificazione").SetValue(Variant::Null());
        zone.Post();
        test::AnswerDialog([](QWidget *w) { qobject_cast<TCalcolaFattoreAssenzaForm *>(w)->OKButton->click(); });
        // The same dialog still holds two entries and the factor 0.5 from before. Execute has to
        // clear both for a zone without class.
        QVERIFY(d.Execute(zone));
        QCOMPARE(d.cbTipoAmbiente->count(), 0);
        QCOMPARE(d.GetFattoreAssenza(), 0.0);
    }

    void theBuildingEditorsRoomPageOpensBothDialogs()
    {
        Programma programma;
        Progetto p;
        QVERIFY(p.form);
        // Set before the room page opens, where the summer button is then expected to show.
        p.Generali("MetodoCalcoloEstivo", Variant(1));
        db::TDataSet &zone = p.doc->Zone;
        QVERIFY(zone.Locate("ID", Variant(p.zona)));
        zone.Edit();
        zone.FieldByName("Classificazione").SetValue(Variant(4));
        zone.Post();
        p.form->TreeForm()->DBTree.FullExpand();
        bool focused = false;
        // Nodes without a key are skipped before AsInteger is asked. The comparison is by the
        // record's id, the one the menu command returned for the room.
        for (framework::TDBVirtualNode *n : p.form->TreeForm()->DBTree.AllNodes())
            if (!n->Key.IsNullOrEmpty() && n->Key.AsInteger() == p.locale)
                focused = p.Focus(n);
        QVERIFY(focused);
        auto *page = p.PaginaCorrente<kelvo::editor::ui::TEdificioLocaleRiscaldatoFrame>();
        QVERIFY(page);
        QVERIFY(page->btnEstivo->isVisibleTo(page));

        // Entry 1 of class 4 is 'Sale riunioni', so 0.9 is expected in the room's FA field.
        test::AnswerDialog([](QWidget *w) {
            auto *f = qobject_cast<TCalcolaFattoreAssenzaForm *>(w);
            QVERIFY(f);
            f->cbTipoAmbiente->setCurrentIndex(1);
            f->OKButton->click();
        });
        page->BtnCalcolaFA->click();
        test::TestProgram::Settle();
        db::TDataSet &stanze = p.doc->Stanze;
        // The page puts the factor into the record but leaves it in edit state: it is not posted
        // yet. The summer dialog below then works on the same open record.
        QCOMPARE(int(stanze.State()), int(db::dsEdit));
        QCOMPARE(stanze.FieldByName("FA").AsFloat(), 0.9);

        test::AnswerDialog([](QWidget *w) {
            auto *f = qobject_cast<TLocaleDatiEstivoForm *>(w);
            QVERIFY(f);
            f->cbZona->setChecked(false);
            f->edNumeroPersone->SetEditValue(Variant(5));
            f->edCaricoMotori->SetEditValue(Variant(120.0));
            f->btnOk->click();
        });
        page->btnEstivo->click();
        test::TestProgram::Settle();
        QCOMPARE(stanze.FieldByName("NumPersone").AsInteger(), 5);
        QCOMPARE(stanze.FieldByName("CaricoMotori").AsFloat(), 120.0);
        // Unticking the zone box must reach the record together with the numbers.
        QVERIFY(!stanze.FieldByName("UsaDatiZona").AsBoolean());
    }
};

KELVO_UI_TEST(RoomDialogsTest);

} // namespace

#include "RoomDialogsTest.moc"
