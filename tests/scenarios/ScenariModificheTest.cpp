// What the scenario window changes in the small test building's document:
// the elements each measure takes, the checks that refuse them, the rows
// that go with a deleted zone, the area and dwelling units of a measure, and
// the calculation command's results file.
#include "editor/EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "framework/WaitDialog.h"
#include "framework/dmArchiveKelvo.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/util/Exceptions.h"
#include "lib/xml/XMLDocument.h"
#include "scenarios/ScenariCalcoli.h"
#include "scenarios/ScenariModifiche.h"
#include "scenarios/ScenariRegole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvo::scenarios {
namespace {

using editor::testing::EdificioProva;

// The fixture opens the test building's document in scenario mode and keeps one scenario node at
// hand. Its helpers write rows directly with SQL, so a test can set up a state without going
// through the functions it checks.
class ScenariModifiche : public EdificioProva {
public:
    // ID of the scenario node in Tree, and the parent Intervento uses when no other is given. It
    // is 0 until SetUp has found the node.
    int scenario = 0;

    void SetUp() override
    {
        EdificioProva::SetUp();
        // The base SetUp comes first, since it provides the document used here. A failed assertion
        // below ends the test before its body runs, so no test works with scenario 0.
        doc->SetScenarioMode(true);
        scenario = NodoDiTipo(kNodoScenario);
        ASSERT_GT(scenario, 0);
    }
    // A measure is two rows under one ID: the node in Tree and the row in ScenariInterventi
    // holding its Tipo. The Tree node has its own Tipo, kNodoIntervento, which is a different
    // number. A padre of 0 means the fixture's scenario.
    int Intervento(int tipo, const std::string &nome, int padre = 0)
    {
        const int id = NuovoNodoScenario(*doc, nome, kNodoIntervento, padre ? padre : scenario, 0);
        Esegui("INSERT INTO ScenariInterventi (ID, Tipo) VALUES (?, ?)", Variant::Array({id, tipo}));
        return id;
    }
    // Reads a single value as an integer, so the tests use it for IDs, types and positions as well
    // as for counts. Several placeholders need their values in one Variant::Array, in the order of
    // the question marks.
    int Conta(const std::string &sql, const Variant &p = Variant()) { return Valore(sql, p).AsInteger(); }
    // Binary mode keeps the bytes as they are on disk, which the whole-file comparisons depend on.
    // A file that can't be opened reads as an empty string, so existence has to be checked
    // separately.
    static std::string Leggi(const std::string &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A second dwelling unit in the building, with a zone and no room.
    int SecondoSubalterno()
    {
        // The parent is taken from the first unit, so the two units are siblings in the same
        // building.
        const Variant edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno);
        const int u = doc->AddTreeNode("Subalterno 2", edificio, document::tree::kSubalterno, 9);
        // The nodes made for measures carry a Scenario other than 0. Setting 0 here makes the unit
        // one of the building's own nodes although the document is in scenario mode.
        Esegui("UPDATE Tree SET Scenario = 0 WHERE ID = ?", u);
        return u;
    }
};

TEST_F(ScenariModifiche, TheSameZoneTwiceInOneScenarioIsRefusedForEveryZoneMeasure)
{
    using Adder = int (*)(document::TDocument &, int, int);
    // Each row ties a measure type to the function that adds a zone to it and to the node type
    // expected in Tree. Another zone measure can be put through the same checks by adding a row.
    const struct {
        int tipo;
        Adder add;
        int nodo;
    } casi[] = {{7, AddVentilazioneZona, kNodoVentilazione},
                {10, AddDistribuzioneUtenzaZona, kNodoDistribuzioneUtenza},
                {11, AddEmissioneZona, kNodoEmissione}};
    for (const auto &c : casi) {
        // The two measures are separate nodes of the same scenario, so the refusal below has to
        // look across the scenario and not just under the measure receiving the zone.
        const int primo = Intervento(c.tipo, "Primo " + std::to_string(c.tipo));
        const int secondo = Intervento(c.tipo, "Secondo " + std::to_string(c.tipo));
        const int nodo = c.add(*doc, primo, zona);
        EXPECT_EQ(Conta("SELECT Tipo FROM Tree WHERE ID = ?", nodo), c.nodo);
        EXPECT_EQ(Conta("SELECT RifID FROM Tree WHERE ID = ?", nodo), zona);
        // The counts are taken after the first add and before the refused one. If the second add
        // wrote a node or a copied row before throwing, one of the three comparisons below would
        // differ.
        const int nodi = Conta("SELECT Count(*) FROM Tree");
        const int sistemi = Conta("SELECT Count(*) FROM Zone_Sistemi");
        const int distribuzioni = Conta("SELECT Count(*) FROM ScenariDistribuzione");
        try {
            c.add(*doc, secondo, zona);
            // Reached only when the add did not throw. An exception that is not an EWarning is not
            // caught here and fails the test as well.
            ADD_FAILURE() << c.tipo;
        } catch (const EWarning &e) {
            EXPECT_STREQ(e.what(), ScenariTexts::Duplicato);
        }
        EXPECT_EQ(Conta("SELECT Count(*) FROM Tree"), nodi) << c.tipo;
        EXPECT_EQ(Conta("SELECT Count(*) FROM Zone_Sistemi"), sistemi) << c.tipo;
        EXPECT_EQ(Conta("SELECT Count(*) FROM ScenariDistribuzione"), distribuzioni) << c.tipo;
        // Another scenario takes the zone again.
        const int altro = NuovoNodoScenario(*doc, "Altro " + std::to_string(c.tipo), kNodoScenario,
                                            NodoDiTipo(kNodoCartellaScenari), 0);
        // The same zone and measure type are accepted under the other scenario, which shows that
        // the duplicate check is limited to one scenario.
        EXPECT_GT(c.add(*doc, Intervento(c.tipo, "Terzo", altro), zona), 0) << c.tipo;
    }
}

TEST_F(ScenariModifiche, TheZoneMeasuresCopyTheZonesRows)
{
    const int ventilazione = AddVentilazioneZona(*doc, Intervento(7, "Ventilazione"), zona);
    EXPECT_EQ(Conta("SELECT Count(*) FROM ScenariVentilazione WHERE ID = ?", ventilazione), 1);

    const int distribuzione = Intervento(10, "Distribuzione");
    AddDistribuzioneUtenzaZona(*doc, distribuzione, zona);
    // Takes the expected number from the zone's own networks, reached through Zone_Sistemi and
    // limited to Servizio 0, so the test does not fix how many the building has.
    const int reti = Conta("SELECT Count(*) FROM Distribuzione INNER JOIN Zone_Sistemi ON Distribuzione.IDSistema = "
                           "Zone_Sistemi.ID WHERE Zone_Sistemi.ParentID = ? AND Zone_Sistemi.Servizio = 0",
                           zona);
    // With no network to copy, both comparisons below would be 0 against 0 and prove nothing.
    ASSERT_GT(reti, 0);
    EXPECT_EQ(Conta("SELECT Count(*) FROM ScenariDistribuzione WHERE ParentID = ?", distribuzione), reti);
    // The same total with the extra condition means that every copied row has RDis 96, not just
    // some of them.
    EXPECT_EQ(Conta("SELECT Count(*) FROM ScenariDistribuzione WHERE ParentID = ? AND RDis = 96", distribuzione), reti);

    const int sistemi = Conta("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ?", zona);
    const int emissione = AddEmissioneZona(*doc, Intervento(11, "Emissione"), zona);
    // A copied row hangs from the new node through ParentIDScenario and has no ParentID. That is
    // what keeps the copies out of queries that look for the zone's systems by ParentID.
    EXPECT_EQ(Conta("SELECT Count(*) FROM Zone_Sistemi WHERE ParentIDScenario = ? AND ParentID IS NULL AND REmiss = 95",
                    emissione),
              sistemi);
    // The count by ParentID is the same as before the add: the zone's own rows were neither moved
    // to the measure nor doubled.
    EXPECT_EQ(Conta("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ?", zona), sistemi);
}

TEST_F(ScenariModifiche, AZoneOrPlantWithoutTheServiceIsRefused)
{
    // One flag on the zone is enough for measures 10 and 11 to refuse it, while measure 7 still
    // takes it at the end of this part.
    Esegui("UPDATE Zone SET RiscaldamentoAssente = 1 WHERE ID = ?", zona);
    for (int tipo : {10, 11}) {
        const int i = Intervento(tipo, "Senza riscaldamento " + std::to_string(tipo));
        try {
            tipo == 10 ? AddDistribuzioneUtenzaZona(*doc, i, zona) : AddEmissioneZona(*doc, i, zona);
            ADD_FAILURE() << tipo;
        } catch (const EWarning &e) {
            EXPECT_STREQ(e.what(), ScenariTexts::ZonaSenzaRiscaldamento) << tipo;
        }
        // The refusal must leave the measure empty; a node added before the check would show up as
        // a child here.
        EXPECT_FALSE(HaFigli(*doc, i));
    }
    // Ventilation asks for no heating.
    EXPECT_GT(AddVentilazioneZona(*doc, Intervento(7, "Ventilazione"), zona), 0);

    // Each row gives a TipoSistema the plant is set to, a measure type that must refuse it, and
    // the expected message. System 2 is refused by measure 9, and system 4 by measures 8 and 12.
    const struct {
        int tipoSistema, tipo;
        const char *messaggio;
    } casi[] = {{2, 9, ScenariTexts::CentraleSenzaRiscaldamento},
                {4, 8, ScenariTexts::CentraleSenzaServizi},
                {4, 12, ScenariTexts::CentraleSenzaServizi}};
    for (const auto &c : casi) {
        // The same plant is switched for each case, so a case does not depend on the one before
        // it. The value stays after the loop, which is why it is set again below.
        Esegui("UPDATE CentraliTermiche SET TipoSistema = ? WHERE ID = ?", Variant::Array({c.tipoSistema, centrale}));
        const int i = Intervento(c.tipo, "Centrale " + std::to_string(c.tipo));
        try {
            c.tipo == 9 ? AddDistribuzioneCentrale(*doc, i, centrale) : AddCentrale(*doc, i, centrale);
            ADD_FAILURE() << c.tipo;
        } catch (const EWarning &e) {
            EXPECT_STREQ(e.what(), c.messaggio) << c.tipo;
        }
        EXPECT_FALSE(HaFigli(*doc, i)) << c.tipo;
    }
    // System 3 is accepted both by measure 8 and by measure 9, unlike systems 2 and 4, which each
    // failed one of them above.
    Esegui("UPDATE CentraliTermiche SET TipoSistema = 3 WHERE ID = ?", centrale);
    const int generatori = Intervento(8, "Caldaia");
    EXPECT_GT(AddCentrale(*doc, generatori, centrale), 0);
    // Now that the plant has been added once, the refusal comes from the repeat in the same
    // scenario and not from its TipoSistema.
    EXPECT_THROW(AddCentrale(*doc, Intervento(8, "Ancora"), centrale), EWarning);
    const int rete = Intervento(9, "Rete");
    Esegui("UPDATE Distribuzione SET Fluido = 1 WHERE IDCentrale = ? AND Servizio = 0", centrale);
    const int nodo = AddDistribuzioneCentrale(*doc, rete, centrale);
    EXPECT_EQ(Conta("SELECT Count(*) FROM ScenariDistribuzione WHERE ParentID = ? AND IDCentrale = ?",
                    Variant::Array({rete, centrale})),
              1);
    // This removes the measure's network rows only. The node made by the add is still in Tree
    // afterwards, so removing it is a separate step for the caller.
    EliminaDistribuzioneCentrale(*doc, rete, centrale);
    EXPECT_EQ(Conta("SELECT Count(*) FROM ScenariDistribuzione WHERE ParentID = ?", rete), 0);
    EXPECT_EQ(Conta("SELECT Count(*) FROM Tree WHERE ID = ?", nodo), 1);
}

// The generators archive's rows dropped into the plant of a replacement:
// each named as the archive names it, its fuel the document's of the same
// name, its services only the plant's.
TEST_F(ScenariModifiche, AnArchiveGeneratorJoinsThePlantUnderItsArchiveName)
{
    framework::TArchiveKelvo *base = manager->GetBaseArchiveKelvo();
    ASSERT_NE(base, nullptr);
    Esegui("UPDATE CentraliTermiche SET TipoSistema = 1 WHERE ID = ?", centrale);
    const int nodo = AddCentrale(*doc, Intervento(8, "Nuovi generatori"), centrale);
    // Counted before anything is added, to show later that no fuel was created in the document by
    // the archive's rows.
    const int combustibili = Conta("SELECT Count(*) FROM Combustibili");
    // Row 10 of the archive is added twice on purpose: the second copy meets its own name under
    // the plant and becomes "... 24 kW [1]". Row 20 has a free name and keeps it.
    const struct {
        int ID;
        const char *Nome;
    } casi[] = {{10, "Caldaia a condensazione a gas 24 kW"},
                {10, "Caldaia a condensazione a gas 24 kW [1]"},
                {20, "Pompa di calore aria-acqua 8 kW"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Nome);
        const int g = AddGeneratoreArchivio(*doc, base->Connection, c.ID, nodo, 0);
        EXPECT_EQ(Valore("SELECT Nome FROM Tree WHERE ID = ?", g).AsString(), c.Nome);
        EXPECT_EQ(Conta("SELECT ParentID FROM Tree WHERE ID = ?", g), nodo);
        // The generator has TipoSistema 1, the value given to the plant before the measure was
        // made.
        EXPECT_EQ(Conta("SELECT TipoSistema FROM GeneratoriTermici WHERE ID = ?", g), 1);
        // The expected power is read from the archive itself, so the check is on the copy and not
        // on a figure written in the test.
        EXPECT_EQ(Valore("SELECT Potenza FROM GeneratoriTermici WHERE ID = ?", g).AsFloat(),
                  db::LookupValue(base->Connection, "SELECT Potenza FROM GeneratoriTermici WHERE ID = ?", c.ID).AsFloat());
    }
    // The archive's gas is the document's of the same name.
    EXPECT_EQ(Conta("SELECT Count(*) FROM Combustibili"), combustibili);
    // The fuel is looked up by name because the archive's ID, 50, need not be the document's. The
    // two copies of row 10 match and the heat pump does not, hence 2.
    EXPECT_EQ(Conta("SELECT Count(*) FROM GeneratoriTermici INNER JOIN Tree ON GeneratoriTermici.ID = Tree.ID "
                    "WHERE Tree.ParentID = ? AND Combustibile = (SELECT ID FROM Combustibili WHERE Nome = ?)",
                    Variant::Array({nodo, db::LookupValue(base->Connection, "SELECT Nome FROM Combustibili WHERE ID = 50")})),
              2);
}

TEST_F(ScenariModifiche, DeletingAUserDistributionZoneTakesOnlyItsMeasuresRows)
{
    // The same zone goes into one measure in each of two scenarios, so a delete that filtered by
    // zone alone would also empty the second measure.
    const int primo = Intervento(10, "Distribuzione");
    const int altro = NuovoNodoScenario(*doc, "Altro", kNodoScenario, NodoDiTipo(kNodoCartellaScenari), 0);
    const int secondo = Intervento(10, "Distribuzione", altro);
    AddDistribuzioneUtenzaZona(*doc, primo, zona);
    AddDistribuzioneUtenzaZona(*doc, secondo, zona);
    const int sistemi = Conta("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ?", zona);
    const int reti = Conta("SELECT Count(*) FROM Distribuzione");
    // Makes sure there is something to delete; otherwise the zero expected after the call would
    // already hold before it.
    ASSERT_GT(Conta("SELECT Count(*) FROM ScenariDistribuzione WHERE ParentID = ?", primo), 0);
    EliminaDistribuzioneUtenza(*doc, primo, zona);
    EXPECT_EQ(Conta("SELECT Count(*) FROM ScenariDistribuzione WHERE ParentID = ?", primo), 0);
    EXPECT_GT(Conta("SELECT Count(*) FROM ScenariDistribuzione WHERE ParentID = ?", secondo), 0);
    // The zone's own systems and the building's networks must outlive the measure, since the rows
    // deleted are the scenario's copies.
    EXPECT_EQ(Conta("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ?", zona), sistemi);
    EXPECT_EQ(Conta("SELECT Count(*) FROM Distribuzione"), reti);
}

TEST_F(ScenariModifiche, NewNodesGoLastOrTakeTheirPlace)
{
    const int a = Intervento(1, "A"), b = Intervento(1, "B");
    EXPECT_EQ(Conta("SELECT Posizione FROM Tree WHERE ID = ?", b), Conta("SELECT Posizione FROM Tree WHERE ID = ?", a) + 1);
    // Passing A's current position inserts C there. If A is at 5 and B at 6, C must end up before
    // A, whereas the position 0 used by Intervento puts a node last.
    const int c = NuovoNodoScenario(*doc, "C", kNodoIntervento, scenario, Conta("SELECT Posizione FROM Tree WHERE ID = ?", a));
    EXPECT_LT(Conta("SELECT Posizione FROM Tree WHERE ID = ?", c), Conta("SELECT Posizione FROM Tree WHERE ID = ?", a));
    EXPECT_EQ(Conta("SELECT Count(*) FROM Tree WHERE ID IN (?, ?, ?) AND Scenario <> 0", Variant::Array({a, b, c})), 3);
    EXPECT_EQ(NomeUnicoScenario(*doc, scenario, "A"), "A [1]");
    // With the node's own ID given, its present name does not count as taken. Without it, saving A
    // unchanged would turn it into "A [1]".
    EXPECT_EQ(NomeUnicoScenario(*doc, scenario, "A", a), "A");
    EXPECT_EQ(Conta("SELECT Tipo FROM Tree WHERE ID = ?", AddCentraleElettrica(*doc, Intervento(13, "FV"))),
              kNodoCentraleElettricaScenario);
}

// Two measures of one scenario replacing the same wall: the second one added
// is told which other replaces it; another scenario's measure does not count.
TEST_F(ScenariModifiche, AnElementAlreadyReplacedInTheScenarioIsToldWhenAddedAgain)
{
    // The name and the node type are both matched, so the ID found is that of the project's wall
    // and not of a scenario node of another type.
    const int parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna' AND Tipo = 50").AsInteger();
    const int esterno = Intervento(1, "Cappotto esterno");
    EXPECT_TRUE(AvvisoSovrapposizione(*doc, esterno, parete).empty());
    AddStrutturaProgetto(*doc, esterno, parete, 0);
    const int altroScenario = NuovoNodoScenario(*doc, "Altro", kNodoScenario, Valore("SELECT ParentID FROM Tree WHERE ID = ?", scenario), 0);
    AddStrutturaProgetto(*doc, Intervento(1, "Cappotto altrove", altroScenario), parete, 0);
    const int interno = Intervento(1, "Isolamento interno");
    // The whole list is compared, so it also proves that "Cappotto altrove", which replaces the
    // same wall in the other scenario, is left out.
    EXPECT_EQ(AltriInterventiSullElemento(*doc, interno, parete), std::vector<std::string>{"Cappotto esterno"});
    const std::string avviso = AvvisoSovrapposizione(*doc, interno, parete);
    EXPECT_NE(avviso.find("\"Parete esterna\" è sostituito anche da \"Cappotto esterno\" nello stesso scenario"),
              std::string::npos)
        << avviso;
    // The measure's own element, once added, is not another's.
    AddStrutturaProgetto(*doc, interno, parete, 0);
    // Asked from the first measure, the answer is now the other one: the overlap is seen from both
    // sides, and a measure does not list itself.
    EXPECT_EQ(AltriInterventiSullElemento(*doc, esterno, parete), std::vector<std::string>{"Isolamento interno"});
    // A window of the project is not the wall.
    const int finestra = Valore("SELECT ID FROM Tree WHERE Nome = 'Finestra' AND Tipo = 53").AsInteger();
    EXPECT_TRUE(AvvisoSovrapposizione(*doc, Intervento(6, "Infissi"), finestra).empty());
}

TEST_F(ScenariModifiche, TheAreaCountsTheChosenUnitsOnly)
{
    const int cappotto = Intervento(1, "Cappotto");
    // A measure that replaces nothing yet has area 0; it is not an error.
    EXPECT_DOUBLE_EQ(AreaIntervento(*doc, cappotto), 0);
    const int parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna' AND Tipo = 50").AsInteger();
    // The last argument links the new node to the project element it replaces, and the area is
    // worked out from that element.
    NuovoNodoScenario(*doc, "Parete isolata", kNodoStrutturaScenario, cappotto, 0, parete);
    // No unit named: every unit's zones.
    EXPECT_DOUBLE_EQ(AreaIntervento(*doc, cappotto), 108);
    const int secondo = SecondoSubalterno();
    // One row in ScenariSubalterni changes the meaning from every unit to only those listed.
    Esegui("INSERT INTO ScenariSubalterni (ParentID, LinkID) VALUES (?, ?)", Variant::Array({cappotto, secondo}));
    // A unit whose zones hold none of the walls: nothing, not the whole building.
    EXPECT_DOUBLE_EQ(AreaIntervento(*doc, cappotto), 0);
    // With both units listed the second adds 0 and the first 108, the same total as with no row at
    // all.
    Esegui("INSERT INTO ScenariSubalterni (ParentID, LinkID) VALUES (?, ?)", Variant::Array({cappotto, subalterno}));
    EXPECT_DOUBLE_EQ(AreaIntervento(*doc, cappotto), 108);

    // A window measure: the area of the two windows it replaces, not of the walls holding them.
    const int infissi = Intervento(6, "Infissi");
    const int finestra = Valore("SELECT ID FROM Tree WHERE Nome = 'Finestra' AND Tipo = 53").AsInteger();
    NuovoNodoScenario(*doc, "Finestra nuova", kNodoFinestraScenario, infissi, 0, finestra);
    // The node replaces one window type, and the building's two windows of that type together make
    // 4.5.
    EXPECT_DOUBLE_EQ(AreaIntervento(*doc, infissi), 4.5);
    Esegui("INSERT INTO ScenariSubalterni (ParentID, LinkID) VALUES (?, ?)", Variant::Array({infissi, secondo}));
    EXPECT_DOUBLE_EQ(AreaIntervento(*doc, infissi), 0);
    Esegui("INSERT INTO ScenariSubalterni (ParentID, LinkID) VALUES (?, ?)", Variant::Array({infissi, subalterno}));
    EXPECT_DOUBLE_EQ(AreaIntervento(*doc, infissi), 4.5);
}

TEST_F(ScenariModifiche, TheUnitsDialogWritesOneRowPerTickedUnitOrNoneForAll)
{
    const int cappotto = Intervento(1, "Cappotto");
    // Without buildings and units there is nothing to choose.
    Esegui("UPDATE Tree SET Tipo = Tipo + 1000 WHERE Tipo IN (119, 120, 124)");
    // Moving types 119, 120 and 124 up by 1000 hides those nodes without deleting them; the next
    // statement brings them back by taking 1000 off 1119, 1120 and 1124.
    EXPECT_THROW(AlberoSubalterni(*doc), EWarning);
    Esegui("UPDATE Tree SET Tipo = Tipo - 1000 WHERE Tipo IN (1119, 1120, 1124)");
    const int secondo = SecondoSubalterno();
    const auto albero = AlberoSubalterni(*doc);
    ASSERT_GE(albero.size(), 3u);
    // The root comes first in the list, with ParentID 0.
    EXPECT_EQ(albero.front().Tipo, 119);
    EXPECT_EQ(albero.front().ParentID, 0);
    // These are the units offered in the dialog. The last argument of SalvaSubalterni holds the
    // ticked ones, and the flag before them says that all are meant.
    const std::vector<int> unita = {subalterno, secondo};

    const std::string risultati = doc->GetCalcFileName(document::rfScenari);
    std::filesystem::create_directories(std::filesystem::path(risultati).parent_path());
    // A results file is written by hand, so that its removal shows a changed choice discards
    // earlier results.
    std::ofstream(risultati) << "<calcoli/>";
    // All but one: a row per ticked unit, and the results are stale.
    EXPECT_TRUE(SalvaSubalterni(*doc, cappotto, false, unita, {subalterno}));
    EXPECT_EQ(SubalterniIntervento(*doc, cappotto), std::vector<int>({subalterno}));
    EXPECT_FALSE(std::filesystem::exists(risultati));
    // The same choice again changes nothing.
    EXPECT_FALSE(SalvaSubalterni(*doc, cappotto, false, unita, {subalterno}));
    EXPECT_TRUE(SalvaSubalterni(*doc, cappotto, false, unita, {secondo}));
    // The new choice replaces the old row: the first unit is no longer in the list.
    EXPECT_EQ(SubalterniIntervento(*doc, cappotto), std::vector<int>({secondo}));
    // Every unit: no row at all.
    EXPECT_TRUE(SalvaSubalterni(*doc, cappotto, true, unita, unita));
    EXPECT_TRUE(SubalterniIntervento(*doc, cappotto).empty());
    // Saving "all" over "all" reports no change, although the units passed are not empty while the
    // table has no row for the measure.
    EXPECT_FALSE(SalvaSubalterni(*doc, cappotto, true, unita, unita));
}

TEST_F(ScenariModifiche, TheCalculationReplacesTheFileWholeOrLeavesTheOldOne)
{
    const std::string file = doc->GetCalcFileName(document::rfScenari);
    const std::string diagnosi = doc->GetCalcFileName(document::rfScenariDiagnosi);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << "<calcoli><vecchio/></calcoli>";
    // The old contents are kept in memory to compare byte for byte after a run that fails and
    // again after one that succeeds.
    const std::string vecchio = Leggi(file);
    // Without a calculated building the run fails and the file stays.
    EXPECT_THROW(EseguiCalcoloScenari(*doc, nullptr), Exception);
    EXPECT_EQ(Leggi(file), vecchio);

    // The building is calculated with scenario mode off and the mode is switched on again for the
    // measures. The scenarios' run needs these results, as the failure just above shows.
    doc->SetScenarioMode(false);
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    doc->SetScenarioMode(true);
    const int cappotto = Intervento(1, "Cappotto");
    Esegui("UPDATE ScenariInterventi SET Costo = 5000, Detrazioni = 3250, DetrazioniAnni = 10 WHERE ID = ?", cappotto);
    const int parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna' AND Tipo = 50").AsInteger();
    const int nuova = NuovoNodoScenario(*doc, "Parete isolata", kNodoStrutturaScenario, cappotto, 0, parete);
    // The replacement wall needs its row in Strutture under the same ID as its node in Tree.
    Esegui("INSERT INTO Strutture (ID, Tipologia, Spessore, Dati_Produttore, U) VALUES (?, 0, 40, 1, 0.15)", nuova);
    std::ofstream(diagnosi) << "<calcoli/>";
    doc->DatiGenerali.Edit();
    // A chosen scenario and an audit file are both in place before the run. No audit has been
    // calculated in this test, so the run must delete the file and set the choice back to 0.
    doc->DatiGenerali.FieldByName("ScenarioScelto").SetAsInteger(scenario);
    doc->DatiGenerali.Post();

    ASSERT_NO_THROW(EseguiCalcoloScenari(*doc, nullptr));
    const std::string nuovo = Leggi(file);
    EXPECT_NE(nuovo, vecchio);
    EXPECT_NE(nuovo.find("certificazione"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(diagnosi));
    EXPECT_EQ(Conta("SELECT ScenarioScelto FROM DatiGenerali"), 0);
    EXPECT_TRUE(doc->HasCalcResults(document::rfScenari));
    // No temporary file is left beside it.
    for (const auto &e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".kelvo-"), std::string::npos) << e.path();
}

// With the audit switched on, the audit's scenarios are the same measures on
// the audit engine: calculated with the scenarios, as "Importa interventi
// migliorativi" calculates them, and the audit's chosen scenario kept while it
// is a scenario; results of measures that are gone never stay behind.
TEST_F(ScenariModifiche, TheAuditsScenariosAreCalculatedWithTheMeasures)
{
    doc->SetScenarioMode(false);
    // TipoCalcolo 1 has to be set before the building is calculated, because that calculation is
    // what provides the audit engine asserted two lines below.
    Generali({{"TipoCalcolo", 1}});
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    ASSERT_TRUE(doc->GetEngineDiagnosi());
    doc->SetScenarioMode(true);
    const int cappotto = Intervento(1, "Cappotto");
    Esegui("UPDATE ScenariInterventi SET Costo = 5000 WHERE ID = ?", cappotto);
    const int parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna' AND Tipo = 50").AsInteger();
    const int nuova = NuovoNodoScenario(*doc, "Parete isolata", kNodoStrutturaScenario, cappotto, 0, parete);
    Esegui("INSERT INTO Strutture (ID, Tipologia, Spessore, Dati_Produttore, U) VALUES (?, 0, 40, 1, 0.15)", nuova);
    const std::string diagnosi = doc->GetCalcFileName(document::rfScenariDiagnosi);
    std::filesystem::create_directories(std::filesystem::path(diagnosi).parent_path());
    // What the audit page had calculated before the measures changed.
    std::ofstream(diagnosi) << "<calcoli><certificazione><id>1</id></certificazione></calcoli>";
    // This scenario has no measures. It serves as another valid choice, and it adds no step to the
    // progress checked further down.
    const int altro = NuovoNodoScenario(*doc, "Altro", kNodoScenario, NodoDiTipo(kNodoCartellaScenari), 0);

    // scelto is the scenario chosen before the run and resta what must be left after it. An ID
    // that exists is kept, even for a scenario without measures; scenario + 1000 has no node and
    // becomes 0.
    const struct {
        const char *caso;
        int scelto, resta;
    } casi[] = {{"the chosen scenario stays", scenario, scenario},
                {"another chosen scenario stays", altro, altro},
                {"none chosen", 0, 0},
                {"a scenario no longer there", scenario + 1000, 0}};
    for (const auto &c : casi) {
        Generali({{"ScenarioScelto", c.scelto}});
        ASSERT_NO_THROW(EseguiCalcoloScenari(*doc, nullptr)) << c.caso;
        EXPECT_EQ(Conta("SELECT ScenarioScelto FROM DatiGenerali"), c.resta) << c.caso;
        ASSERT_TRUE(std::filesystem::exists(diagnosi)) << c.caso;
        // The file must also be listed among the document's attachments, not just exist on disk.
        EXPECT_GE(doc->Attachments().IndexOf(diagnosi), 0) << c.caso;
        // The file is the audit page's own calculation of these measures.
        TXMLDocument atteso;
        atteso.RootName = "calcoli";
        // The expected text comes from a direct calculation with 1 as last argument, run on the
        // same measures and under the same root name. Comparing it whole means the output must not
        // vary between two runs.
        TScenariCalcoli(*doc).Calcola(nullptr, atteso.EnsureRoot(), 1);
        std::ostringstream testo;
        atteso.SaveToStream(testo);
        const std::string file = Leggi(diagnosi);
        EXPECT_EQ(file, testo.str()) << c.caso;
        EXPECT_NE(file.find("<intervento><id>" + std::to_string(cappotto) + "</id>"), std::string::npos) << c.caso;
        EXPECT_NE(file.find("<CO2Risparmiata>"), std::string::npos) << c.caso;
    }
    // In the wait window one bar for both: the audit's steps after the
    // scenarios', each step named.
    struct Passi : framework::IWaitCallback {
        // Values and texts are stored in the order they arrive, so the test can check the sequence
        // and not just the last state.
        std::vector<int> Avanzamento;
        std::vector<std::string> Testi;
        void NextStep() override {}
        void SetProgressText(const std::string &text) override { Testi.push_back(text); }
        void SetProgress(int value) override { Avanzamento.push_back(value); }
        void CheckCancelled() override {}
        // The callback has to run the function it is given; an empty body like the others would
        // leave the data set unopened.
        void OpenDataSet(const std::function<void()> &open) override { open(); }
        void SetParam(const Variant &) override {}
        void GetParam(Variant &) override {}
        void DisableCancel() override {}
    } passi;
    ASSERT_NO_THROW(EseguiCalcoloScenari(*doc, &passi));
    EXPECT_TRUE(std::is_sorted(passi.Avanzamento.begin(), passi.Avanzamento.end()));
    // There is one measure, calculated once for the scenarios and once for the audit: two steps,
    // so 1/2 gives 50 and 2/2 gives 100. Two separate bars would each have reached 100.
    EXPECT_EQ(passi.Avanzamento, (std::vector<int>{50, 100}));
    const std::string nome = Valore("SELECT Nome FROM Tree WHERE ID = ?", scenario).AsString();
    // Both steps name the scenario and the measure; the audit's step is told apart by its prefix.
    EXPECT_EQ(passi.Testi, (std::vector<std::string>{nome + " - Cappotto", "Diagnosi energetica - " + nome + " - Cappotto"}));

    // The audit's engine gone (the audit switched off and calculated again):
    // its scenarios cannot follow the measures, and go.
    doc->SetScenarioMode(false);
    // The scenario chosen here still exists, so its reset at the end can only come from the
    // missing audit engine, unlike the last case of the table above.
    Generali({{"TipoCalcolo", 0}, {"ScenarioScelto", scenario}});
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    // Confirms that recalculating with TipoCalcolo 0 dropped the engine; if it were still there,
    // the run below would write the audit file again instead of removing it.
    ASSERT_FALSE(doc->GetEngineDiagnosi());
    doc->SetScenarioMode(true);
    std::ofstream(diagnosi) << "<calcoli/>";
    ASSERT_NO_THROW(EseguiCalcoloScenari(*doc, nullptr));
    EXPECT_FALSE(std::filesystem::exists(diagnosi));
    EXPECT_EQ(Conta("SELECT ScenarioScelto FROM DatiGenerali"), 0);
}

} // namespace
} // namespace kelvo::scenarios
