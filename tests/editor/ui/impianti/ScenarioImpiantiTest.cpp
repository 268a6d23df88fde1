// The plant pages of an improvement scenario, on the document's Tree kept on
// a scenario node: each finds the scenario's own rows (or says it cannot
// show the node), writes them and leaves the project's rows alone.

#include "AnswerDialog.h"
#include "../FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/ui/dialoghi/dlgCalcoliImpianto.h"
#include "editor/ui/impianti/frameScenarioImpianti.h"
#include "editor/ui/zone/frameVentilazione.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;

namespace {

// Each test sets up a building document with one scenario node at its root, hangs a typed node
// under it that refers to the project's zone or plant, and inserts rows by SQL. It then builds a
// page on the form, puts the document's Tree on the node in scenario mode and calls ActivatePage,
// whose result tells whether the page can show the node. Results are read from the page's widgets,
// from the live dataset, or by SQL once the dataset has been posted. Every test builds its own
// Scenario.
struct Scenario {
    // Declared before d, so it is constructed first and destroyed last.
    kelvo::editor::ui::testing::ProgrammaEdificio programma;
    kelvo::editor::ui::testing::FinestraEdificio d;
    int zona = 0, centrale = 0, scenario = 0;

    Scenario()
    {
        zona = Id(document::tree::kZonaTermica);
        centrale = Id(document::tree::kCentraleTermica);
        scenario = Nodo(Variant::Null(), document::tree::kScenario, Variant::Null());
    }
    int Id(int tipo)
    {
        return db::LookupValue(d.doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", tipo).AsInteger();
    }
    void Sql(const std::string &sql, const Variant &v) { db::ExecSQLParams(d.doc->Connection, sql, v); }
    // A Null padre puts the node at the root; rif is the ID of the project's zone or plant the
    // node stands for. Scenario = 1 is written on every node made here.
    int Nodo(const Variant &padre, int tipo, const Variant &rif)
    {
        Sql("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, Scenario, RifID) VALUES (?, 1, ?, 'Intervento', 1, ?)",
            Variant::Array({padre, Variant(tipo), rif}));
        // Must directly follow the insert: the highest ID is taken as that of the new row.
        return db::LookupValue(d.doc->Connection, "SELECT Max(ID) FROM Tree").AsInteger();
    }
    // The scenario window's Tree on the node.
    void Mostra(int nodo)
    {
        d.doc->SetScenarioMode(true);
        // A failed QVERIFY returns from Mostra only; the calling test still runs its next lines.
        QVERIFY(d.doc->Tree.Locate("ID", Variant(nodo)));
    }
    template <class Pagina>
    std::unique_ptr<Pagina> Crea()
    {
        // Callers hold the page in a local declared after their Scenario, so it is destroyed
        // before the form it was built on.
        return std::make_unique<Pagina>(d.form);
    }
};

} // namespace

class ScenarioImpiantiTest : public QObject {
    Q_OBJECT
private slots:
    void theVentilationPageWritesTheScenarioRow()
    {
        Scenario s;
        const int nodo = s.Nodo(Variant(s.scenario), 185, Variant(s.zona));
        auto pagina = s.Crea<TScenarioVentilazioneFrame>();
        s.Mostra(nodo);
        // No scenario row: the page cannot show the node.
        QVERIFY(!pagina->ActivatePage(true));
        // The row is keyed by the scenario node's own ID, not by the zone's.
        s.Sql("INSERT INTO ScenariVentilazione (ID, TipoVentilazione) VALUES (?, 1)", nodo);
        // The insert went straight to the connection, so the dataset is refreshed before the page
        // looks for the row again.
        db::RefreshDataSet(s.d.doc->ScenariVentilazione, "ID");
        QVERIFY(pagina->ActivatePage(true));
        // isHidden reports only the widget's own hidden state, so it works although the page is
        // never shown in a window; isVisible would not.
        QVERIFY(!pagina->FrameVentilazione->gbMeccanica->isHidden());
        // The building is two steps up: the zone's ParentID names a Tree node, and that node's
        // parent is the Edifici row.
        const Variant edificio = db::LookupValue(
            s.d.doc->Connection,
            "SELECT Tree.ParentID FROM [Zone] INNER JOIN Tree ON [Zone].ParentID = Tree.ID WHERE [Zone].ID = ?", s.zona);
        s.Sql("UPDATE Edifici SET Tipologia = 0, Permeabilita = 2 WHERE ID = ?", edificio);
        // 3 marks the project's value: after the calculation the scenario row must hold 14 while
        // the zone still holds 3.
        s.Sql("UPDATE [Zone] SET TassoRicambio_n50 = 3 WHERE ID = ?", s.zona);
        pagina->FrameVentilazione->btnCalcolaN50->click();
        // The calculated value has to be posted before the SQL below can read it from the table.
        s.d.doc->ScenariVentilazione.Post();
        QCOMPARE(db::LookupValue(s.d.doc->Connection, "SELECT TassoRicambio_n50 FROM ScenariVentilazione WHERE ID = ?", nodo)
                     .AsFloat(),
                 14.0);
        QCOMPARE(db::LookupValue(s.d.doc->Connection, "SELECT TassoRicambio_n50 FROM [Zone] WHERE ID = ?", s.zona).AsFloat(),
                 3.0);
    }

    void thePlantDistributionTakesTheMeanTemperatures()
    {
        Scenario s;
        const int nodo = s.Nodo(Variant(s.scenario), 187, Variant(s.centrale));
        // Unlike the ventilation row, this one is found by the plant and the scenario together;
        // the page node's ID is not stored in it.
        s.Sql("INSERT INTO ScenariDistribuzione (IDCentrale, ParentID, MetodoCalcoloTemperatura) VALUES (?, ?, 1)",
              Variant::Array({Variant(s.centrale), Variant(s.scenario)}));
        auto pagina = s.Crea<TScenarioDistribuzioneCentraleFrame>();
        s.Mostra(nodo);
        db::RefreshDataSet(s.d.doc->ScenariDistribuzione, "ID");
        QVERIFY(pagina->ActivatePage(true));
        QVERIFY(pagina->pnlPortata->isHidden());
        // The answer is prepared before the click that opens the dialog; widgets of another class
        // are passed over.
        test::AnswerDialog([](QWidget *w) {
            auto *m = qobject_cast<TfrmCalcolaTemperaturaMedia *>(w);
            if (!m) return;
            m->cbImpianto->setCurrentIndex(m->cbImpianto->findText("Impianto a ventilconvettori"));
            m->OKButton->click();
        });
        pagina->btnCalcolaTemperaturaMedia->click();
        test::TestProgram::Settle();
        db::TDataSet &d = s.d.doc->ScenariDistribuzione;
        QCOMPARE(d.FieldByName("Tf").AsFloat(), 55.0);
        QCOMPARE(d.FieldByName("Tr").AsFloat(), 45.0);
        // Method 1 kept pnlPortata hidden; method 3 must reveal it as soon as the field changes,
        // before Post.
        d.FieldByName("MetodoCalcoloTemperatura").SetValue(Variant(3));
        QVERIFY(!pagina->pnlPortata->isHidden());
        d.Post();
    }

    void theZoneSystemsAreNumberedTabs()
    {
        Scenario s;
        const int nodo = s.Nodo(Variant(s.scenario), 188, Variant(s.zona));
        // Clears the zone's existing systems, so the three tabs counted below come from this loop
        // alone.
        s.Sql("DELETE FROM Zone_Sistemi WHERE ParentID = ?", s.zona);
        for (int i = 0; i < 3; ++i) {
            s.Sql("INSERT INTO Zone_Sistemi (ParentID, Servizio, P) VALUES (?, 0, ?)",
                  Variant::Array({Variant(s.zona), Variant(1000.0 * (i + 1))}));
            const int sistema = db::LookupValue(s.d.doc->Connection, "SELECT Max(ID) FROM Zone_Sistemi").AsInteger();
            // Tf tells the rows apart: 50, 51 and 52 for the first, second and third system.
            s.Sql("INSERT INTO ScenariDistribuzione (IDSistema, ParentID, Tf) VALUES (?, ?, ?)",
                  Variant::Array({Variant(sistema), Variant(s.scenario), Variant(50.0 + i)}));
        }
        auto pagina = s.Crea<TScenarioDistribuzioneUtenzaFrame>();
        s.Mostra(nodo);
        QVERIFY(pagina->ActivatePage(true));
        QCOMPARE(pagina->PanelSistemi->count(), 3);
        QCOMPARE(pagina->PanelSistemi->tabText(2), QString("Sistema 3"));
        // Tab indexes start at 0 and captions at 1, so index 1 is the second system and the
        // dataset must move to the row with Tf 51.
        pagina->PanelSistemi->setCurrentIndex(1);
        QCOMPARE(s.d.doc->ScenariDistribuzioneUtenza.FieldByName("Tf").AsFloat(), 51.0);
        // A rebuild keeps the tab of the current row.
        QVERIFY(pagina->ActivatePage(false));
        QCOMPARE(pagina->PanelSistemi->currentIndex(), 1);
        QCOMPARE(s.d.doc->ScenariDistribuzioneUtenza.FieldByName("Tf").AsFloat(), 51.0);
    }

    void theEmissionFollowsTheTerminalAndTheRoomHeight()
    {
        Scenario s;
        const int nodo = s.Nodo(Variant(s.scenario), 189, Variant(s.zona));
        // These systems belong to the zone but also carry the node's ID in ParentIDScenario, which
        // the final count uses to pick them out.
        for (int i = 0; i < 3; ++i)
            s.Sql("INSERT INTO Zone_Sistemi (ParentID, ParentIDScenario, Servizio) VALUES (?, ?, 0)",
                  Variant::Array({Variant(s.zona), Variant(nodo)}));
        s.Sql("UPDATE [Zone] SET AltezzaLocali = 2 WHERE ID = ?", s.zona);
        db::RefreshDataSet(s.d.doc->Zone, "ID");
        auto pagina = s.Crea<TScenarioEmissioneFrame>();
        s.Mostra(nodo);
        QVERIFY(pagina->ActivatePage(true));
        QCOMPARE(pagina->PanelSistemi->count(), 3);
        QCOMPARE(pagina->PanelSistemi->tabText(0), QString("Sistema 1"));
        QVERIFY(!pagina->cbPCalcolata->isEnabled());
        // Rooms of 6 to 10 m: no convectors, no ceiling or wall panels.
        for (int t : {4, 13, 14}) QCOMPARE(pagina->cbTerminali->findData(t), -1);
        QVERIFY(pagina->cbTerminali->findData(12) >= 0);
        db::TDataSet &sis = s.d.doc->ScenariSistemi;
        sis.Edit();
        sis.FieldByName("TerminaliIndex").SetValue(Variant(12));
        // The terminal was set on the dataset, not picked in the combo, so the handler is called
        // directly to apply what follows from it.
        pagina->cbTerminaliChange();
        QCOMPARE(sis.FieldByName("RegolazioneImpianto").AsInteger(), 2);
        QVERIFY(!pagina->pnlCorrezione->isHidden());
        QVERIFY(!pagina->edREmiss->isEnabled());
        // Posting lets the count see the change; it must be 1 of the three rows, as only the
        // current system was edited.
        sis.Post();
        // The project's own systems of the zone are not the scenario's.
        QCOMPARE(db::LookupValue(s.d.doc->Connection,
                                 "SELECT Count(*) FROM Zone_Sistemi WHERE ParentIDScenario = ? AND TerminaliIndex = 12", nodo)
                     .AsInteger(),
                 1);
    }
};

KELVO_UI_TEST(ScenarioImpiantiTest);
#include "ScenarioImpiantiTest.moc"
