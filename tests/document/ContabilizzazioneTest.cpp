// Heat-cost accounting: the default accounting tree and single-row tables,
// the generators and the carriers they burn, the general totals from the
// dwelling units, emitters, valves, and the reading rows of the seasons.

#include "ContabilizzazioneProva.h"

#include <cmath>
#include <functional>

using namespace kelvo;
using namespace kelvo::document;
using namespace kelvo::document::testing;

namespace {

// --- the new document ---------------------------------------------------------------------------

TEST_F(ContabilizzazioneTest, ANewDocumentHasTheAccountingTree)
{
    // The parent is given by its Tipo instead of a row ID, so the table below does not depend on
    // the IDs the document hands out.
    struct Node {
        int tipo;
        const char *nome;
        int parentTipo;  // 0: no parent
        int posizione;
    };
    // Neither column identifies a row alone: Tipo 217 occurs twice, and names such as "Dati
    // generali" and "Previsionale" occur under two parents. The pair of both is unique, so the
    // lookup below uses both. Posizione starts again at 1 under each parent and need not follow
    // the kinds: 205 comes before 204.
    const Node expected[] = {
        {200, "Contabilizzazione", 0, 1},
        {201, "Dati generali", 200, 1},
        {202, "Informazioni generali", 201, 1},
        {203, "Soggetti", 201, 2},
        {205, "Metodo di calcolo", 201, 3},
        {204, "Sistema di contabilizzazione", 201, 4},
        {206, "Dati di impianto", 200, 2},
        {207, "Radiatori", 206, 1},
        {208, "Valvole", 206, 2},
        {209, "Componenti", 206, 3},
        {210, "Centrale comune", 200, 3},
        {211, "Generatori", 210, 1},
        {212, "Vettori energetici", 210, 2},
        {213, "Condominio", 200, 4},
        {214, "Locali ad uso collettivo", 213, 1},
        {216, "Edificio", 213, 2},
        {217, "Subalterno 1", 216, 1},
        {217, "Subalterno 2", 216, 2},
        {219, "Termoregolazione", 200, 5},
        {220, "Dati generali", 219, 1},
        {221, "Risultati impianto", 219, 2},
        {222, "Contabilizzazione", 200, 6},
        {223, "Generale", 222, 1},
        {224, "Previsionale", 222, 2},
        {225, "Consuntivo", 222, 3},
        {227, "Ripartizione spese", 200, 7},
        {228, "Millesimi", 227, 1},
        {229, "Previsionale", 227, 2},
        {230, "Consuntivo", 227, 3},
    };
    // The loop looks up expected rows and would not notice an extra one; the total of 29 does.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Tree"), int(std::size(expected)));
    for (const Node &n : expected) {
        SCOPED_TRACE(n.nome);
        // The self join turns ParentID into the parent's kind. It has to be a LEFT JOIN, since the
        // root has no parent and an inner join would drop it and report it as missing.
        const Variant row = Value(
            "SELECT Contabilizzazione_Tree.Posizione, Parent.Tipo FROM Contabilizzazione_Tree LEFT JOIN "
            "Contabilizzazione_Tree AS Parent ON Parent.ID = Contabilizzazione_Tree.ParentID "
            "WHERE Contabilizzazione_Tree.Tipo = ? AND Contabilizzazione_Tree.Nome = ?",
            Variant::Array({Variant(n.tipo), Variant(n.nome)}));
        // A missing row gives no array, so the test stops here before it indexes the columns.
        ASSERT_TRUE(row.IsArray()) << "missing";
        EXPECT_EQ(row[0].AsInteger(), n.posizione);
        // For the root the joined Parent.Tipo is null, which VarToIntZero turns into the 0 that
        // the table uses for no parent.
        EXPECT_EQ(db::VarToIntZero(row[1]), n.parentTipo);
    }

    // The building and the dwelling units also have rows in tables of their own, stored under the
    // ID of their tree node. A tree without these rows would be incomplete.
    const int building = NodeOfKind(kContEdificio);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Edifici WHERE ID = ?", building), 1);
    const std::vector<int> units = NodesOfKind(kContSubalterno);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Subalterni"), 2);
    // Count reads a plain integer column here, the ParentID of the unit's row, which has to be the
    // node ID of the building.
    for (int unit : units)
        EXPECT_EQ(Count("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", unit), building);
}

// Later cases build on these defaults: a fuel that no generator burns takes heating and hot water
// but not the other uses, because the first two flags start as true and AltriUsi as false.
TEST_F(ContabilizzazioneTest, ANewDocumentHasItsSingleRowsWithTheirDefaults)
{
    // The two counts together say that the row has ID 1 and that no second row stands beside it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_DatiGenerali WHERE ID = 1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_DatiGenerali"), 1);
    EXPECT_TRUE(Flag("SELECT ClimatizzazioneInvernale FROM Contabilizzazione_DatiGenerali"));
    EXPECT_TRUE(Flag("SELECT ACS FROM Contabilizzazione_DatiGenerali"));
    EXPECT_TRUE(Flag("SELECT Previsionale FROM Contabilizzazione_DatiGenerali"));
    EXPECT_FALSE(Flag("SELECT AltriUsi FROM Contabilizzazione_DatiGenerali"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Termoregolazione WHERE ID = 1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContPrevisionale WHERE ID = 1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContGenerale"), 1);
    // Several columns come back as one array in the order of the SELECT, so index 1 is Tetaf and
    // index 4 is TipoCalcolo.
    const Variant general =
        Value("SELECT ID, Tetaf, Tetac, Cp, TipoCalcolo FROM Contabilizzazione_ContGenerale");
    ASSERT_TRUE(general.IsArray());
    EXPECT_EQ(general[0].AsInteger(), 1);
    EXPECT_DOUBLE_EQ(general[1].AsFloat(), 15);
    EXPECT_DOUBLE_EQ(general[2].AsFloat(), 48);
    EXPECT_DOUBLE_EQ(general[3].AsFloat(), 0.001162);
    EXPECT_EQ(general[4].AsInteger(), 1);
}

// An older document without accounting rows gets them on opening; writing
// them is no change of the user's, so the results stay.
TEST_F(ContabilizzazioneTest, OpeningADocumentWithoutAccountingRowsAddsThemAndKeepsTheResults)
{
    // Emptying the tables by SQL imitates the older document: the tree and the four single-row
    // tables are left without a row.
    for (const char *table : {"Contabilizzazione_Tree", "Contabilizzazione_DatiGenerali",
                              "Contabilizzazione_Termoregolazione", "Contabilizzazione_ContGenerale",
                              "Contabilizzazione_ContPrevisionale"})
        Exec(std::string("DELETE FROM ") + table);
    StoreGeneral("ID", 1);
    // The result file is put in place before the reopening, so that its survival can be checked
    // afterwards.
    PutResult(rfCalcolo);
    doc->OpenDatabase(doc->WorkFileName());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Tree"), 29);
    // The loop above does not empty this table itself, so two rows mean that the rebuilt tree does
    // not end up with old and new units side by side.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Subalterni"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContGenerale"), 1);
    EXPECT_TRUE(Exists(ResultFile(rfCalcolo)));
    // A reset of results would raise a notice, as the season reading test at the end shows;
    // filling in the missing rows raises none.
    EXPECT_EQ(Notices(), 0);

    // Opened once more, nothing is added twice.
    doc->OpenDatabase(doc->WorkFileName());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Tree"), 29);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_DatiGenerali"), 1);
}

TEST_F(ContabilizzazioneTest, OpeningTheAccountingTreeLeavesTheScenarioModeAndAnswersItsRoot)
{
    // The mode is switched on first, so that the false read below can come from opening the tree
    // and not from the initial state.
    doc->SetScenarioMode(true);
    Variant root;
    doc->OpenContabilizzazioneTree(true, root);
    EXPECT_FALSE(doc->ScenarioMode());
    EXPECT_EQ(db::VarToIntZero(root), NodeOfKind(200));
    // The tree was already there, so opening it adds no rows to the 29.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Tree"), 29);
    // The same variable still holds the root from the first call. With false the call has to
    // overwrite it with null instead of leaving the old answer.
    doc->OpenContabilizzazioneTree(false, root);
    EXPECT_TRUE(root.IsNull());
}

// --- generators and carriers ---------------------------------------------------------------------------

TEST_F(ContabilizzazioneTest, ElectricGeneratorsShareOneElectricityCarrier)
{
    // The generators are posted in the order of tipologie; carriers is the number of electricity
    // rows expected afterwards, whatever the number of generators.
    struct Case {
        std::vector<int> tipologie;
        int carriers;
    };
    // Tipologia 2 brings the electricity carrier and 1 does not. With {1, 2, 1, 2} the first 2
    // creates the row and the second finds it, so the count stays 1.
    const Case cases[] = {{{2, 2}, 1}, {{1, 2, 1, 2}, 1}, {{1}, 0}, {{}, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tipologie.size());
        // The carriers are cleared between cases but the generators stay. The case {1} therefore
        // runs beside electric generators of earlier cases and still expects no carrier.
        Exec("DELETE FROM Contabilizzazione_Combustibili");
        // The SQL delete goes past the data set, which has to be read again or it would go on
        // showing the removed carrier.
        doc->Contabilizzazione_Combustibili.Requery();
        for (int tipologia : c.tipologie) NewGenerator(tipologia, Variant::Null(), true, false);
        // The total and the count of electric rows must agree, which also rules out a carrier of
        // another kind being created for a generator posted without a fuel.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili"), c.carriers);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE Elettrico = True AND Nome = ?",
                        "Energia elettrica"),
                  c.carriers);
    }
}

TEST_F(ContabilizzazioneTest, ANewGeneratorServesTheAccountedServices)
{
    // Heating stays on, hot water goes off and other uses go on. The pattern true, false, true
    // differs from the defaults and from all flags set, so a copied constant would not pass.
    db::TQXDataSet &general = doc->Contabilizzazione_DatiGenerali;
    general.Edit();
    general.FieldByName("ACS").SetAsBoolean(false);
    general.FieldByName("AltriUsi").SetAsBoolean(true);
    general.Post();
    db::TQXDataSet &g = doc->Contabilizzazione_GeneratoriTermici;
    // The flags are read right after Append, before any Post: they are initial values of the new
    // row and not something worked out on storing.
    g.Append();
    EXPECT_TRUE(g.FieldByName("Climatizzazione").AsBoolean());
    EXPECT_FALSE(g.FieldByName("ACS").AsBoolean());
    EXPECT_TRUE(g.FieldByName("AltriUsi").AsBoolean());
    for (const char *zero : {"TipoBruciatore", "TipoCombustione", "Massa", "pdcTipoMacchina", "pdcFunzionamento"}) {
        // A null field could read as 0 as well, so it is checked separately that a value is really
        // there.
        EXPECT_FALSE(g.FieldByName(zero).IsNull()) << zero;
        EXPECT_EQ(g.FieldByName(zero).AsFloat(), 0) << zero;
    }
    // Without the Cancel the appended row would stay pending; with it the carrier below takes its
    // flags from the general data and not from a generator.
    g.Cancel();
    // A new carrier takes them too.
    const int fuel = NewFuel("Metano");
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into several macro arguments.
    EXPECT_TRUE((FuelUses(fuel) == Uses{true, false, true}));
}

TEST_F(ContabilizzazioneTest, AFuelServesWhatAllItsGeneratorsServe)
{
    const int fuel = StoredFuel(10);
    // No generator burns it: the accounted services.
    doc->UpdateFuelUses(fuel);
    // True, true, false are the general data's defaults for heating, hot water and other uses.
    EXPECT_TRUE((FuelUses(fuel) == Uses{true, true, false}));

    const int heating = NewGenerator(1, fuel, true, false);
    // The first generator replaces the fallback instead of adding to it: hot water turns false
    // although it is accounted, because this generator does not serve it.
    EXPECT_TRUE((FuelUses(fuel) == Uses{true, false, false}));
    // The fuel's flags did change with this post, yet the marker reads false once the post is
    // done.
    EXPECT_FALSE(doc->ContUsesChanged());
    const int hotWater = NewGenerator(1, fuel, false, true);
    EXPECT_TRUE((FuelUses(fuel) == Uses{true, true, false}));
    // The fifth argument is the other-uses flag. The fuel now has one generator for each service,
    // and its flags are the union of the three.
    NewGenerator(1, fuel, false, false, true);
    EXPECT_TRUE((FuelUses(fuel) == Uses{true, true, true}));

    // A generator giving up a service: the others still count.
    EditGenerator(hotWater, "ACS", false);
    // The hot water generator was the one source of ACS, so the flag goes; heating and other uses
    // are still served by the other two.
    EXPECT_TRUE((FuelUses(fuel) == Uses{true, false, true}));
    // A service can come back through a different generator: the heating one now serves hot water
    // too, which completes the union again.
    EditGenerator(heating, "ACS", true);
    EXPECT_TRUE((FuelUses(fuel) == Uses{true, true, true}));
}

TEST_F(ContabilizzazioneTest, AGeneratorMovingToAnotherFuelChangesTheUsesOfBoth)
{
    // A fuel nothing burns goes with the next generator's post: each is stored when its generator comes.
    const int gas = StoredFuel(10);
    NewGenerator(1, gas, true, false);
    const int moving = NewGenerator(1, gas, false, true);
    const int oil = StoredFuel(11);
    NewGenerator(1, oil, true, false);
    EXPECT_TRUE((FuelUses(gas) == Uses{true, true, false}));
    EXPECT_TRUE((FuelUses(oil) == Uses{true, false, false}));
    // Changing the fuel of a stored generator touches two unions. Gas loses hot water, which came
    // from this generator alone, and oil, so far heating only, gains it. Recomputing just the new
    // fuel would leave gas with a stale ACS.
    EditGenerator(moving, "Combustibile", oil);
    EXPECT_TRUE((FuelUses(gas) == Uses{true, false, false}));
    EXPECT_TRUE((FuelUses(oil) == Uses{true, true, false}));
}

TEST_F(ContabilizzazioneTest, DeletingAGeneratorNodeRecomputesTheUsesOfItsFuel)
{
    const int fuel = StoredFuel(10);
    NewGenerator(1, fuel, true, false);
    const int hotWater = NewGenerator(1, fuel, false, true);
    ASSERT_TRUE((FuelUses(fuel) == Uses{true, true, false}));
    // The deletion goes through the tree node, so the generator's own row has to disappear with it
    // before the uses are worked out, or its hot water would still count.
    DeleteNode(hotWater);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", hotWater), 0);
    EXPECT_TRUE((FuelUses(fuel) == Uses{true, false, false}));

    // The folder of every generator: the fuel is back to the accounted services.
    Exec("UPDATE Contabilizzazione_DatiGenerali SET AltriUsi = True");
    // AltriUsi was written by SQL, so the data set is read again; the fallback expected below is
    // the changed one with all three services.
    doc->Contabilizzazione_DatiGenerali.Requery();
    // Deleting the folder has to reach the remaining generator underneath it, not just the
    // folder's own node.
    DeleteNode(NodeOfKind(kGeneratori));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici"), 0);
    // The fuel is still stored although nothing burns it now. Deleting a generator through its own
    // data set is different: there the fuel goes as well, as a later test shows.
    EXPECT_TRUE((FuelUses(fuel) == Uses{true, true, true}));
}

TEST_F(ContabilizzazioneTest, AGeneratorNodeMovedRecomputesEveryFuel)
{
    const int fuel = StoredFuel(10);
    const int generator = NewGenerator(1, fuel, false, true);
    // Wrong flags are planted on purpose, the reverse of what the generator serves. Without them
    // the fuel would be right already and a missing recomputation would go unnoticed.
    Exec("UPDATE Contabilizzazione_Combustibili SET Riscaldamento = True, ACS = False");
    doc->Contabilizzazione_Combustibili.Requery();
    // A second folder of kind 211 under the same parent gives the generator somewhere to move.
    const int folder = Child(NodeOfKind(210), 211, "Generatori di riserva");
    ASSERT_TRUE(doc->Contabilizzazione_Tree.Locate("ID", generator));
    doc->Contabilizzazione_Tree.Edit();
    doc->Contabilizzazione_Tree.FieldByName("ParentID").SetAsInteger(folder);
    // The post changes nothing but the node's ParentID and leaves the generator's row alone, so
    // the recomputation has to start from the tree.
    doc->Contabilizzazione_Tree.Post();
    EXPECT_TRUE((FuelUses(fuel) == Uses{false, true, false}));
    // Recomputing every fuel must not move the tree's cursor off the node that was just posted.
    EXPECT_EQ(doc->Contabilizzazione_Tree.FieldByName("ID").AsInteger(), generator);
}

TEST_F(ContabilizzazioneTest, FuelsNoGeneratorBurnsGoButElectricityStays)
{
    // No generator in this test burns electricity, so what keeps this row is its Elettrico flag.
    Exec("INSERT INTO Contabilizzazione_Combustibili (ID, Nome, Elettrico) VALUES (1, 'Energia elettrica', True)");
    const int used = StoredFuel(2), unused = StoredFuel(3);
    // Posting a generator clears out the fuels without one. The fuel it names has to count as
    // burnt by then, or it would be removed together with the unused one.
    const int generator = NewGenerator(1, used, true, false);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE ID = ?", unused), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE ID IN (1, ?)", used), 2);

    // Deleting the generator row leaves its fuel unused.
    ASSERT_TRUE(doc->Contabilizzazione_GeneratoriTermici.Locate("ID", generator));
    // The same clearing runs on a delete through the generator data set; the last user of the fuel
    // is gone, so the fuel follows.
    doc->Contabilizzazione_GeneratoriTermici.Delete();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE ID = ?", used), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE Elettrico = True"), 1);
}

// --- general totals from the dwelling units -------------------------------------------------------------

TEST_F(ContabilizzazioneTest, TheGeneralRowSumsTheDwellingUnits)
{
    // The flags and inputs come first, then the six expected columns in the order they are read
    // back. Note that quiacs1, the first unit's hot water, stands before the heating values.
    struct Case {
        const char *name;
        // The first flag keeps the typed Qhcli, Qhacs, kcli and kacs; the second keeps Qhidcli.
        // With the first alone Qhidcli still follows the units, 30 + 10 = 40.
        bool manuale, manualeInv;
        double quiacs1, qhau;
        double quicli1, quicli2;
        double qhcli, qhacs, kcli, kacs, kau, qhidcli;
    };
    // Typed before: Qhcli 99, Qhacs 9, kcli 0.3, kacs 0.7, kau 0, Qhidcli 77.
    const Case cases[] = {
        {"computed", false, false, 0, 0, 30, 10, 40, 0, 1, 0, 0, 40},
        {"shares typed", true, false, 0, 0, 30, 10, 99, 9, 0.3, 0.7, 0, 40},
        {"all typed", true, true, 0, 0, 30, 10, 99, 9, 0.3, 0.7, 0, 77},
        {"other uses share", false, false, 20, 20, 30, 10, 40, 20, 0.5, 0.25, 0.25, 40},
        {"nothing to share", false, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    const std::vector<int> units = NodesOfKind(kContSubalterno);
    ASSERT_EQ(units.size(), 2u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same typed values, so a 99 or 77 found later is one that was
        // kept and a different number is one that was computed.
        Exec("UPDATE Contabilizzazione_ContGenerale SET InserimentoManuale = ?, InserimentoManualeInv = ?, Qhau = ?, "
             "Qhcli = 99, Qhacs = 9, kcli = 0.3, kacs = 0.7, kau = 0, Qhidcli = 77",
             Variant::Array({Variant(c.manuale), Variant(c.manualeInv), Variant(c.qhau)}));
        doc->Contabilizzazione_ContGenerale.Requery();
        // Posting a unit is what brings the general row up to date. The second argument is heating
        // and the third hot water; the second unit has no hot water in any case.
        PostUnit(units[0], c.quicli1, c.quiacs1);
        PostUnit(units[1], c.quicli2, 0);
        const Variant row = Value("SELECT Qhcli, Qhacs, kcli, kacs, kau, Qhidcli FROM Contabilizzazione_ContGenerale");
        ASSERT_TRUE(row.IsArray());
        EXPECT_NEAR(row[0].AsFloat(), c.qhcli, 1e-9);
        EXPECT_NEAR(row[1].AsFloat(), c.qhacs, 1e-9);
        EXPECT_NEAR(row[2].AsFloat(), c.kcli, 1e-9);
        EXPECT_NEAR(row[3].AsFloat(), c.kacs, 1e-9);
        EXPECT_NEAR(row[4].AsFloat(), c.kau, 1e-9);
        EXPECT_NEAR(row[5].AsFloat(), c.qhidcli, 1e-9);
        // The open data set has to show the new total as well as the table, without being read
        // again here.
        EXPECT_NEAR(doc->Contabilizzazione_ContGenerale.FieldByName("Qhcli").AsFloat(), c.qhcli, 1e-9);
    }
}

TEST_F(ContabilizzazioneTest, AGeneralRowBeingEditedKeepsItsEditWithTheNewTotals)
{
    db::TQXDataSet &general = doc->Contabilizzazione_ContGenerale;
    // The edit is left open while a unit is posted, as when a user has the general page half
    // filled in.
    general.Edit();
    general.FieldByName("Tetaf").SetAsFloat(18);
    PostUnit(NodesOfKind(kContSubalterno)[0], 25, 0);
    // The new totals may neither post the pending edit nor cancel it.
    ASSERT_EQ(general.State(), db::dsEdit);
    EXPECT_DOUBLE_EQ(general.FieldByName("Qhcli").AsFloat(), 25);
    EXPECT_DOUBLE_EQ(general.FieldByName("Tetaf").AsFloat(), 18);
    // The total is in the edit buffer but not yet in the table. Writing it to the table directly
    // would bypass the row being edited.
    EXPECT_TRUE(Value("SELECT Qhcli FROM Contabilizzazione_ContGenerale").IsNull());
    // One post stores both the typed 18, in place of the default 15, and the computed 25.
    general.Post();
    EXPECT_DOUBLE_EQ(Number("SELECT Qhcli FROM Contabilizzazione_ContGenerale"), 25);
    EXPECT_DOUBLE_EQ(Number("SELECT Tetaf FROM Contabilizzazione_ContGenerale"), 18);
}

// --- emitters and valves ----------------------------------------------------------------------------

TEST_F(ContabilizzazioneTest, AnEmitterSetsItsUnitsPowerUnlessTypedByHand)
{
    // Each pass makes a unit of its own with a stored power of 500. Computed, it becomes 100 + 250
    // = 350; with InserimentoManuale set, the 500 stays.
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual);
        const int unit = Child(NodeOfKind(kContEdificio), kContSubalterno, "Subalterno 3");
        Exec("INSERT INTO Contabilizzazione_Subalterni (ID, InserimentoManuale, PotenzaRiscaldamento) VALUES (?, ?, 500)",
             Variant::Array({Variant(unit), Variant(manual)}));
        NewEmitter(unit, 100);
        NewEmitter(unit, 250);
        // Another unit's emitter does not count.
        NewEmitter(NodesOfKind(kContSubalterno)[0], 1000);
        EXPECT_DOUBLE_EQ(Number("SELECT PotenzaRiscaldamento FROM Contabilizzazione_Subalterni WHERE ID = ?", unit),
                         manual ? 500 : 350);
    }
    // An emitter of no unit is posted all the same.
    EXPECT_NO_THROW(NewEmitter(NodeOfKind(kContEdificio), 10));
}

TEST_F(ContabilizzazioneTest, DeletingAValveDeletesItsPositionsOnly)
{
    const int folder = NodeOfKind(kValvole);
    const int valve = Child(folder, 300, "Valvola A"), other = Child(folder, 300, "Valvola B");
    for (int id : {valve, other}) Exec("INSERT INTO Contabilizzazione_Valvole (ID) VALUES (?)", id);
    // The first valve gets two positions and the second one, so the test sees both that several
    // rows go and that a neighbour's row stays.
    for (int id : {valve, valve, other})
        Exec("INSERT INTO Contabilizzazione_PosizioniValvole (ID_Valvola, Kv, Nome) VALUES (?, 1.5, 'N')", id);
    // The valves were inserted by SQL, and Locate can find them only after the data set is read
    // again.
    doc->Contabilizzazione_Valvole.Requery();
    ASSERT_TRUE(doc->Contabilizzazione_Valvole.Locate("ID", valve));
    doc->Contabilizzazione_Valvole.Delete();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ?", valve), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ?", other), 1);
}

// --- seasons ---------------------------------------------------------------------------------------------

TEST_F(ContabilizzazioneTest, ANewSeasonGetsOneRowPerObjectOnce)
{
    // The objects are written by SQL before there is a season, so the rows checked below have to
    // come from posting the season.
    const int generators = NodeOfKind(kGeneratori);
    for (int i = 0; i < 2; ++i) {
        const int id = Child(generators, kGeneratore, "Generatore");
        Exec("INSERT INTO Contabilizzazione_GeneratoriTermici (ID) VALUES (?)", id);
    }
    // The carrier numbered -1 is there to be passed over: three carriers are stored but two
    // reading rows are expected.
    for (int id : {5, 6, -1}) Exec("INSERT INTO Contabilizzazione_Combustibili (ID, Nome) VALUES (?, 'Vettore')", id);
    // These two units join the two of the new document, which makes the four expected below.
    for (int i = 3; i <= 4; ++i) {
        const int id = Child(NodeOfKind(kContEdificio), kContSubalterno, "Subalterno " + std::to_string(i));
        Exec("INSERT INTO Contabilizzazione_Subalterni (ID) VALUES (?)", id);
    }
    const int unit = NodesOfKind(kContSubalterno)[0];
    for (int i = 0; i < 5; ++i) {
        const int id = Child(unit, kEmitterNode, "Radiatore");
        Exec("INSERT INTO Contabilizzazione_RadiatoriSubalterno (ID, ParentID) VALUES (?, ?)",
             Variant::Array({Variant(id), Variant(unit)}));
    }
    Exec("INSERT INTO Contabilizzazione_Locali (ID, Servizi_ACS) VALUES (?, False)", RoomNode());

    db::TQXDataSet &seasons = doc->Contabilizzazione_ContStagioni;
    seasons.Append();
    seasons.FieldByName("ID").SetAsInteger(SeasonNode());
    // The season takes the ID of its tree node, and the post creates its rows in five tables.
    seasons.Post();
    const int season = seasons.FieldByName("ID").AsInteger();
    const struct {
        const char *table;
        int rows;
    } expected[] = {
        {"Contabilizzazione_ContStagioni_Generatori", 2}, {"Contabilizzazione_ContStagioni_Vettori", 2},
        {"Contabilizzazione_ContStagioni_Subalterni", 4}, {"Contabilizzazione_ContStagioni_Locali", 5},
        {"Contabilizzazione_ContStagioni_LocaliUsoCollettivo", 1},
    };
    // The sum is taken without a season filter, so it would also show rows written under some
    // other season: 2 + 2 + 4 + 5 + 1 = 14.
    auto total = [&] {
        int n = 0;
        for (const auto &e : expected) n += Count(std::string("SELECT COUNT(*) FROM ") + e.table);
        return n;
    };
    for (const auto &e : expected)
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + e.table + " WHERE IDStagione = ?", season), e.rows)
            << e.table;
    EXPECT_EQ(total(), 14);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_Vettori WHERE IDCombustibile = -1"), 0);
    // The detail data set shows the new rows without a Requery from the caller.
    EXPECT_EQ(doc->Contabilizzazione_ContStagioni_Locali.RecordCount(), 5);

    seasons.Edit();
    seasons.FieldByName("S1cm").SetAsFloat(12);
    // Posting the same season again runs over objects that already have their rows and must not
    // add a second set.
    seasons.Post();
    EXPECT_EQ(total(), 14);
}

TEST_F(ContabilizzazioneTest, AnObjectPostedAfterTheSeasonsGetsItsRowsOnce)
{
    // Three seasons exist before any object is posted, so every object below should get three
    // rows.
    StoreSeasons(3);
    const int unit = NodesOfKind(kContSubalterno)[0];
    // create posts an object and answers its ID, and postAgain posts that same object once more.
    // The counting is then the same for all five kinds.
    struct Case {
        const char *name;
        const char *table;
        const char *column;
        std::function<int()> create;
        std::function<void(int)> postAgain;
    };
    // ASSERT_TRUE returns from the enclosing function and needs it to be void, which this lambda
    // is. A failed Locate therefore leaves the lambda, not the test.
    auto repost = [](db::TQXDataSet &ds, int id, const char *field, const Variant &value) {
        ASSERT_TRUE(ds.Locate("ID", id));
        ds.Edit();
        ds.FieldByName(field).SetValue(value);
        ds.Post();
    };
    const Case cases[] = {
        {"generator", "Contabilizzazione_ContStagioni_Generatori", "IDGeneratore",
         [&] { return NewGenerator(1, Variant::Null(), true, false); },
         [&](int id) { repost(doc->Contabilizzazione_GeneratoriTermici, id, "Eta", 0.9); }},
        {"fuel", "Contabilizzazione_ContStagioni_Vettori", "IDCombustibile", [&] { return NewFuel("Metano"); },
         [&](int id) { repost(doc->Contabilizzazione_Combustibili, id, "PCI", 9.5); }},
        {"dwelling unit", "Contabilizzazione_ContStagioni_Subalterni", "IDSubalterno",
         [&] {
             // The unit is one of the new document's own, so even the first step is a post of an
             // existing row; its season rows have to appear all the same.
             PostUnit(unit, 5, 0);
             return unit;
         },
         [&](int id) { PostUnit(id, 6, 0); }},
        {"emitter", "Contabilizzazione_ContStagioni_Locali", "IDLocale", [&] { return NewEmitter(unit, 100); },
         [&](int id) { repost(doc->Contabilizzazione_RadiatoriSubalterno, id, "PotenzaTotale", 120); }},
        {"collective room", "Contabilizzazione_ContStagioni_LocaliUsoCollettivo", "IDLocale",
         [&] {
             db::TQXDataSet &rooms = doc->Contabilizzazione_Locali;
             rooms.Append();
             rooms.FieldByName("ID").SetAsInteger(RoomNode());
             rooms.FieldByName("Servizi_ACS").SetAsBoolean(true);
             rooms.Post();
             return rooms.FieldByName("ID").AsInteger();
         },
         [&](int id) { repost(doc->Contabilizzazione_Locali, id, "kcli", 0.5); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The column holding the object's ID differs between tables. Filtering by it keeps the
        // rows of earlier cases, which share the document, out of the count.
        const std::string count = std::string("SELECT COUNT(*) FROM ") + c.table + " WHERE " + c.column + " = ?";
        const int id = c.create();
        EXPECT_EQ(Count(count, id), 3);
        c.postAgain(id);
        EXPECT_EQ(Count(count, id), 3);
    }
    // The carrier numbered -1 has no reading rows.
    Exec("INSERT INTO Contabilizzazione_Combustibili (ID, Nome) VALUES (-1, 'Nessuno')");
    // The row came in by SQL, so the data set is read again before repost looks for it.
    doc->Contabilizzazione_Combustibili.Requery();
    repost(doc->Contabilizzazione_Combustibili, -1, "PCI", 1.0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_Vettori WHERE IDCombustibile = -1"), 0);
}

// --- calculation resets -------------------------------------------------------------------------------

TEST_F(ContabilizzazioneTest, ChangesTheAccountingDependsOnResetItsResults)
{
    // A pointer to member lets the table name a data set before a document is at hand; the loop
    // applies it to the fixture's document.
    struct Case {
        db::TQXDataSet TDocument::*dataSet;
        const char *field;
        Variant value;
        bool resets;
    };
    // The answer depends on the field and not just on the table: within ContGenerale and
    // Termoregolazione one field resets the results and another leaves them.
    const Case cases[] = {
        {&TDocument::Contabilizzazione_ContGenerale, "Tetaf", Variant(17.0), true},
        {&TDocument::Contabilizzazione_ContGenerale, "InserimentoManuale", Variant(true), false},
        {&TDocument::Contabilizzazione_ContPrevisionale, "S1cr", Variant(3.0), true},
        {&TDocument::Contabilizzazione_DatiGenerali, "Ripartitori", Variant(true), true},
        {&TDocument::Contabilizzazione_Termoregolazione, "PortataPompa", Variant(2.0), true},
        {&TDocument::Contabilizzazione_Termoregolazione, "PrevalenzaPompa", Variant(2.0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // The results are put back for every case, since a reset in an earlier one has removed
        // them.
        PutAccountingResults();
        db::TQXDataSet &ds = doc.get()->*c.dataSet;
        ds.First();
        ds.Edit();
        ds.FieldByName(c.field).SetValue(c.value);
        ds.Post();
        EXPECT_EQ(Exists(AccountingResults()), !c.resets);
    }
}

TEST_F(ContabilizzazioneTest, AReadingOfASeasonResetsTheResults)
{
    StoreSeasons(1);
    // The season exists already, so posting the generator creates the one reading row edited
    // below.
    NewGenerator(1, Variant::Null(), true, false);
    doc->Contabilizzazione_ContStagioni.Requery();
    db::TQXDataSet &readings = doc->Contabilizzazione_ContStagioni_Generatori;
    readings.Requery();
    ASSERT_EQ(readings.RecordCount(), 1);
    // The results are placed after the generator's post, so their removal and the single notice
    // can come only from the reading.
    PutAccountingResults();
    readings.Edit();
    readings.FieldByName("L1ContatoreCalore").SetAsFloat(1200);
    readings.Post();
    EXPECT_FALSE(Exists(AccountingResults()));
    EXPECT_EQ(Notices(), 1);
}

} // namespace
