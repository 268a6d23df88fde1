// The Liguria data checks over the small test building: each rule's
// finding, the item and control it names, and the rows that share an item
// and a control kept once.

#include "EdificioProva.h"
#include "VerificaDatiProva.h"
#include "layout/LayoutFixtures.h"

#include "editor/VerificaDatiLayout.h"
#include "editor/VerificaDatiLiguria.h"
#include "layout/KelvoLayoutStorage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvo;
using namespace kelvo::editor;
using kelvo::editor::testing::Campi;
using kelvo::editor::testing::EdificioProva;
using kelvo::editor::testing::Liste;
namespace lm = kelvo::layout::model;

namespace {

// Whole message texts, since Righe compares a row's description in full: a change of wording in
// the checks has to be made here too.
constexpr const char *kLigSiaAcqua = "Distribuzione riscaldamento acqua presente sia sulla centrale termica che sulla zona termica";
constexpr const char *kLigSiaAria = "Distribuzione riscaldamento aria presente sia sulla centrale termica che sulla zona termica";
constexpr const char *kLigNonPresente = "Distribuzione acqua calda non presente sulla zona termica";
constexpr const char *kLigSoloZona = "Distribuzione acqua calda presente solo sulla zona termica";
constexpr const char *kLigMetodoCentrale = "Metodo calcolo distribuzione della centrale termica diverso da quello delle zone";

} // namespace

// Fixture that runs the Liguria checks on the test building. A test changes the database through
// the helpers, calls Controlla and picks the rows by text with Righe or RigheDa.
class VerificaDatiLiguria : public EdificioProva {
protected:
    Liste liste;

    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 5}});
        // Type 3 makes the plant one that heats. The heating rules are silent for type 2, as a
        // test below shows.
        Esegui("UPDATE CentraliTermiche SET TipoSistema = 3 WHERE ID = ?", centrale);
    }
    // Both lists are emptied first, so the rows read after a call belong to that run alone.
    void Controlla()
    {
        liste.Essenziali.Clear();
        liste.Importanti.Clear();
        TControlliLiguria(liste, *doc).Esegui();
    }
    // Rows of the essential list whose text is exactly the one given. They are copies, so they
    // stay usable after the next Controlla has cleared the list.
    std::vector<framework::TVerificaDatiRow> Righe(const std::string &testo) const
    {
        std::vector<framework::TVerificaDatiRow> r;
        for (const auto &row : liste.Essenziali.Rows())
            if (row.Descrizione == testo) r.push_back(row);
        return r;
    }
    // Rows whose text starts so.
    std::vector<framework::TVerificaDatiRow> RigheDa(const std::string &inizio) const
    {
        std::vector<framework::TVerificaDatiRow> r;
        // A match at position 0 is a match at the start; one prefix can gather several messages,
        // so an empty result rules all of them out.
        for (const auto &row : liste.Essenziali.Rows())
            if (row.Descrizione.rfind(inizio, 0) == 0) r.push_back(row);
        return r;
    }
    using EdificioProva::Esegui;

    // The heating (0) or hot-water (1) distribution of the plant and of the zone.
    void DistribuzioneCentrale(int servizio, const Campi &campi)
    {
        // One UPDATE for each field: a column name cannot be a bound parameter and is joined to
        // the text, while the value is bound. All the plant's networks of the service are changed,
        // primary or not.
        for (const auto &[nome, valore] : campi)
            Esegui("UPDATE Distribuzione SET " + nome + " = ? WHERE IDCentrale = ? AND Servizio = ?",
                   Variant::Array({valore, Variant(centrale), Variant(servizio)}));
    }
    void DistribuzioneZona(int servizio, const Campi &campi)
    {
        // A zone's networks hang on its systems, not on the zone, hence the inner SELECT. It
        // changes existing rows and adds none: a zone without a system for this service is left as
        // it was, and no error tells.
        for (const auto &[nome, valore] : campi)
            Esegui("UPDATE Distribuzione SET " + nome +
                       " = ? WHERE IDSistema IN (SELECT ID FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = ?)",
                   Variant::Array({valore, Variant(zona), Variant(servizio)}));
    }
    // A second zone of the dwelling unit, served by the plant.
    int SecondaZona(const Campi &campi)
    {
        // The tree node comes first because its ID is the key of the Zone row, and the link to the
        // plant needs both. No heating or hot-water system is added: a test that needs one inserts
        // it.
        const int id = doc->AddTreeNode("Zona 2", subalterno, document::tree::kZonaTermica, 2);
        Esegui("INSERT INTO [Zone] (ID, ParentID, Classificazione, Tipo) VALUES (?, ?, 0, 0)",
               Variant::Array({Variant(id), Variant(subalterno)}));
        // Runs after the INSERT so that the fields given win over the zeros written there.
        for (const auto &[nome, valore] : campi)
            Esegui("UPDATE [Zone] SET " + nome + " = ? WHERE ID = ?", Variant::Array({valore, Variant(id)}));
        // This row is what makes the plant serve the zone; without it the rules that go from a
        // plant to its zones would pass the zone by.
        Esegui("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi, Posizione) VALUES (?, ?, 3, 2)",
               Variant::Array({Variant(id), Variant(centrale)}));
        return id;
    }
    // Adds a generator to the plant given, or to the building's own plant when parent is 0.
    // TipoSistema and TipoCollettore start at 1 and can be replaced through campi, whose updates
    // come after the INSERT.
    int Generatore(const Campi &campi, int parent = 0)
    {
        const int id = doc->AddTreeNode("Generatore", parent ? parent : centrale, document::tree::kGeneratoreTermico, 9);
        Esegui("INSERT INTO GeneratoriTermici (ID, TipoSistema, TipoCollettore) VALUES (?, 1, 1)", id);
        for (const auto &[nome, valore] : campi)
            Esegui("UPDATE GeneratoriTermici SET " + nome + " = ? WHERE ID = ?", Variant::Array({valore, Variant(id)}));
        return id;
    }
};

TEST_F(VerificaDatiLiguria, TheElectricityChoicesOfTheGeneralData)
{
    // The two choices are judged apart. For the energy produced 1 is accepted, while 0, 2 and no
    // value give a row; for the energy exported 1 and 2 give a row, while 0 and no value do not.
    struct Caso {
        Variant prodotta, esportata;
        bool rigaProdotta, rigaEsportata;
    } casi[] = {
        {Variant::Null(), 0, true, false}, {1, 0, false, false}, {0, 0, true, false},
        {2, Variant::Null(), true, false}, {1, 1, false, true},  {1, 2, false, true},
    };
    const int nodo = NodoDiTipo(104);
    // Without this node the comparison of the row IDs below would mean nothing.
    ASSERT_NE(nodo, 0);
    for (const Caso &c : casi) {
        // Both fields are written in each case, so no choice is carried over from the case before.
        Generali({{"EnergiaElettricaProdotta", c.prodotta}, {"EnergiaElettricaEsportata", c.esportata}});
        Controlla();
        const auto p = Righe("Calcolo fabbisogno energia elettrica prodotta da fonti non rinnovabili: scelta non valida");
        const auto e = Righe("Energia elettrica esportata prodotta da fonti non rinnovabili: scelta non valida");
        // An assertion that stops the test, because the rows are read by index just below.
        ASSERT_EQ(p.size(), c.rigaProdotta ? 1u : 0u) << c.prodotta.AsString();
        ASSERT_EQ(e.size(), c.rigaEsportata ? 1u : 0u) << c.esportata.AsString();
        if (c.rigaProdotta) {
            EXPECT_EQ(p[0].ID, nodo);
            EXPECT_EQ(p[0].Controllo, "cbEnergiaElettrica");
        }
        if (c.rigaEsportata) {
            EXPECT_EQ(e[0].ID, nodo);
            EXPECT_EQ(e[0].Controllo, "cbEnergiaElettricaEsportata");
        }
    }
}

TEST_F(VerificaDatiLiguria, AHeatingCarrierOnBothThePlantAndTheZone)
{
    // Fluido is 1 for water, 2 for air and 3 for both. The finding needs a carrier that both sides
    // have, so 1 against 2 gives nothing.
    struct Caso {
        int centrale, zona;
        bool datiUtenza;
        const char *atteso;  // nullptr: no row
    } casi[] = {
        {1, 1, true, nullptr},   // water on the user's data: the plant's network is the zone's
        {1, 1, false, kLigSiaAcqua}, {2, 2, true, kLigSiaAria}, {2, 2, false, kLigSiaAria},
        {1, 2, false, nullptr},  {2, 1, false, nullptr},
        {3, 3, false, kLigSiaAcqua},  // both carriers: one row, the first found
        {3, 3, true, kLigSiaAria},
    };
    for (const Caso &c : casi) {
        DistribuzioneCentrale(0, {{"Fluido", c.centrale}, {"UsaDatiUtenza", c.datiUtenza}});
        DistribuzioneZona(0, {{"Fluido", c.zona}});
        Controlla();
        // The prefix takes in the water and the air message together, so a size of 1 also proves
        // that the other one is not there.
        const auto righe = RigheDa("Distribuzione riscaldamento ");
        // A label such as 3/3/1 to tell in the output which case failed.
        const std::string caso = std::to_string(c.centrale) + "/" + std::to_string(c.zona) + "/" +
                                 std::to_string(c.datiUtenza);
        if (!c.atteso) {
            EXPECT_TRUE(righe.empty()) << caso;
            continue;
        }
        ASSERT_EQ(righe.size(), 1u) << caso;
        // With 3/3 both carriers clash, and both rows would name the same zone and control, so the
        // water row found first is kept. On the user's data the water clash is no clash any more,
        // and the air row comes through.
        EXPECT_EQ(righe[0].Descrizione, c.atteso) << caso;
        EXPECT_EQ(righe[0].ID, zona);
        EXPECT_EQ(righe[0].Controllo, "FrameDistrRisc.cbFluido|0");
    }
    // A plant without heating asks nothing of its heating network.
    Esegui("UPDATE CentraliTermiche SET TipoSistema = 2 WHERE ID = ?", centrale);
    // Air on both sides gave a row in the loop above, whatever the user's data, so the silence
    // here comes from the plant's type.
    DistribuzioneCentrale(0, {{"Fluido", 2}});
    DistribuzioneZona(0, {{"Fluido", 2}});
    Controlla();
    EXPECT_TRUE(RigheDa("Distribuzione riscaldamento ").empty());
}

TEST_F(VerificaDatiLiguria, ThePlantsDistributionMethodAgainstItsZones)
{
    // Marks the network as the plant's primary one before its fields are filled in.
    Esegui("UPDATE Distribuzione SET Primario = 1 WHERE IDCentrale = ? AND Servizio = 0", centrale);
    DistribuzioneCentrale(0, {{"Fluido", 1}, {"UsaDatiUtenza", true}, {"MetodoCalcoloDistribuzione", 1}});
    DistribuzioneZona(0, {{"Fluido", 1}, {"MetodoCalcoloDistribuzione", 1}});
    Controlla();
    // Plant and zone both use method 1, so there is nothing to report.
    EXPECT_TRUE(Righe(kLigMetodoCentrale).empty());
    // Two zones on another method: one row for the plant.
    DistribuzioneZona(0, {{"MetodoCalcoloDistribuzione", 0}});
    // The new zone comes without systems, so a heating system and its network are added by hand.
    const int seconda = SecondaZona({});
    Esegui("INSERT INTO Zone_Sistemi (ParentID, Servizio) VALUES (?, 0)", seconda);
    // The inner SELECT picks the system inserted just before; another insert between the two would
    // tie the network to the wrong system.
    Esegui("INSERT INTO Distribuzione (IDSistema, Servizio, Fluido, MetodoCalcoloDistribuzione) VALUES "
           "((SELECT MAX(ID) FROM Zone_Sistemi), 0, 1, 2)");
    // The plant is now on method 1 and its zones on 0 and 2. Both zones differ from the plant, but
    // the finding belongs to the plant and comes once.
    Controlla();
    const auto righe = Righe(kLigMetodoCentrale);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].ID, centrale);
    EXPECT_EQ(righe[0].Controllo, "");
    // The zones differ among themselves too, but that row shares the plant
    // and the empty control: one row stands for both.
    EXPECT_TRUE(Righe("Metodo di calcolo delle perdite distribuzione riscaldamento delle zone differenti").empty());
    // A plant network not on the user's data sets no method for the plant.
    DistribuzioneCentrale(0, {{"UsaDatiUtenza", false}});
    Controlla();
    EXPECT_TRUE(Righe(kLigMetodoCentrale).empty());
    // With the plant's own row gone, the row on the differing zones is no longer held back by it
    // and appears with the same ID.
    const auto differenti = Righe("Metodo di calcolo delle perdite distribuzione riscaldamento delle zone differenti");
    ASSERT_EQ(differenti.size(), 1u);
    EXPECT_EQ(differenti[0].ID, centrale);
    // One method among the zones: nothing.
    Esegui("UPDATE Distribuzione SET MetodoCalcoloDistribuzione = 0 WHERE IDSistema IS NOT NULL");
    Controlla();
    EXPECT_TRUE(Righe("Metodo di calcolo delle perdite distribuzione riscaldamento delle zone differenti").empty());
}

TEST_F(VerificaDatiLiguria, HotWaterNetworksOfThePlantAndTheZone)
{
    // Hot water must be declared present in the zone, or the comparison is not made at all.
    Esegui("UPDATE [Zone] SET ACSAssente = 0 WHERE ID = ?", zona);
    // DistribuzioneZona changes existing rows and would do nothing, without a word, if the zone
    // had no hot-water system.
    ASSERT_TRUE(Valore("SELECT COUNT(*) FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 1", zona).AsInteger() > 0);
    struct Caso {
        int fluidoCentrale, metodoCentrale, fluidoZona, metodoZona;
        const char *atteso, *controllo;
    } casi[] = {
        {1, 1, 2, 1, kLigNonPresente, "FrameDistrACS.cbFluido|0"},
        {1, 1, 1, 0, kLigNonPresente, "FrameDistrACS.cbMetodoCalcoloDistribuzione|0"},
        {1, 1, 1, 1, nullptr, nullptr},
        {2, 1, 1, 1, kLigSoloZona, "FrameDistrACS.cbFluido|0"},
        {2, 0, 1, 1, kLigSoloZona, "FrameDistrACS.cbFluido|0"},
        {1, 0, 1, 1, kLigSoloZona, "FrameDistrACS.cbMetodoCalcoloDistribuzione|0"},
        {1, 0, 1, 0, nullptr, nullptr},
        {2, 0, 2, 1, nullptr, nullptr},
    };
    // A side has a hot-water network when its fluid is 1 and its method is not 0. Plant with and
    // zone without gives the first message, the reverse gives the second, and two equal sides give
    // none. The control is the field that fails on the side without, the fluid before the method:
    // with 2/0 on the plant against 1/1 in the zone both fail, and the fluid is named.
    for (const Caso &c : casi) {
        DistribuzioneCentrale(1, {{"Fluido", c.fluidoCentrale}, {"MetodoCalcoloDistribuzione", c.metodoCentrale}});
        DistribuzioneZona(1, {{"Fluido", c.fluidoZona}, {"MetodoCalcoloDistribuzione", c.metodoZona}});
        Controlla();
        // Takes in both messages, so one row means that they never come together for the zone.
        auto righe = RigheDa("Distribuzione acqua calda ");
        const std::string caso = std::to_string(c.fluidoCentrale) + std::to_string(c.metodoCentrale) +
                                 std::to_string(c.fluidoZona) + std::to_string(c.metodoZona);
        if (!c.atteso) {
            EXPECT_TRUE(righe.empty()) << caso;
            continue;
        }
        ASSERT_EQ(righe.size(), 1u) << caso;
        EXPECT_EQ(righe[0].Descrizione, c.atteso) << caso;
        EXPECT_EQ(righe[0].Controllo, c.controllo) << caso;
        // The row is on the zone even when the field that fails is the plant's.
        EXPECT_EQ(righe[0].ID, zona);
    }
    // No hot water in the zone: nothing to compare.
    Esegui("UPDATE [Zone] SET ACSAssente = 1 WHERE ID = ?", zona);
    Controlla();
    EXPECT_TRUE(RigheDa("Distribuzione acqua calda ").empty());
}

TEST_F(VerificaDatiLiguria, AirNetworksAndStorageOfAPlant)
{
    // An air heating network without its air handling unit.
    DistribuzioneCentrale(0, {{"Fluido", 2}});
    // The fluid of the plant's heating network was set to air above; the missing unit is the other
    // half of the condition.
    Esegui("UPDATE CentraliTermiche SET UTAPresente = 0 WHERE ID = ?", centrale);
    Controlla();
    auto uta = Righe("Centrale termica: unit\u00e0 trattamento aria non definita");
    ASSERT_EQ(uta.size(), 1u);
    EXPECT_EQ(uta[0].ID, centrale);
    Esegui("UPDATE CentraliTermiche SET UTAPresente = 1 WHERE ID = ?", centrale);
    Controlla();
    EXPECT_TRUE(Righe("Centrale termica: unit\u00e0 trattamento aria non definita").empty());

    // A secondary air network: a supply and an extraction duct, then a third.
    Esegui("INSERT INTO Distribuzione (IDCentrale, Servizio, Nome, Primario, Fluido) VALUES (?, 0, 'Secondaria', 0, 2)",
           centrale);
    // The ID of the secondary network, read before anything else is inserted in the table.
    const int secondaria = Valore("SELECT MAX(ID) FROM Distribuzione").AsInteger();
    Esegui("INSERT INTO Tubazioni (Nome, TipoTubazione) VALUES ('Canale', 2)");
    const int canale = Valore("SELECT MAX(ID) FROM Tubazioni").AsInteger();
    // Pipes number their fluid apart from networks: 1 stands for air here, while the network that
    // holds them has 2. The direction is left open, 0 for supply and 1 for extraction.
    const std::string tubo = "INSERT INTO Distribuzione_Tubazioni (ParentID, Fluido, DirezioneFlusso, TuboID) VALUES (?, 1, ?, ?)";
    Esegui(tubo, Variant::Array({Variant(secondaria), Variant(0), Variant(canale)}));
    Esegui(tubo, Variant::Array({Variant(secondaria), Variant(1), Variant(canale)}));
    // The same duct twice in one direction is one.
    Esegui(tubo, Variant::Array({Variant(secondaria), Variant(1), Variant(canale)}));
    const char *kTubi = "Centrale termica: distribuzione secondaria con pi\u00f9 di una tubazione immissione/estrazione";
    Controlla();
    EXPECT_TRUE(Righe(kTubi).empty());
    Esegui("INSERT INTO Tubazioni (Nome, TipoTubazione) VALUES ('Canale 2', 2)");
    // A second, different duct for extraction: now two distinct TuboID share direction 1, and the
    // limit is one for each direction.
    Esegui(tubo, Variant::Array({Variant(secondaria), Variant(1), Valore("SELECT MAX(ID) FROM Tubazioni")}));
    Controlla();
    auto tubi = Righe(kTubi);
    ASSERT_EQ(tubi.size(), 1u);
    // The finding names the secondary network itself, not the plant that owns it.
    EXPECT_EQ(tubi[0].ID, secondaria);

    // A storage folder with two tanks.
    const Variant esistente = Valore("SELECT MIN(ID) FROM Tree WHERE Tipo = ? AND ParentID = ?",
                                     Variant::Array({Variant(document::tree::kAccumuli), Variant(centrale)}));
    // MIN over no rows gives null, which stands here for a plant without a storage folder; an
    // existing folder is used again, so that the plant does not end up with two.
    int cartella = esistente.IsNullOrEmpty() ? 0 : esistente.AsInteger();
    if (!cartella) cartella = doc->AddTreeNode("Accumuli", centrale, document::tree::kAccumuli, 5);
    // Tree nodes alone are added, with no data of the tanks: the rule counts the nodes in the
    // folder.
    doc->AddTreeNode("Accumulo 1", cartella, 56, 1);
    Controlla();
    EXPECT_TRUE(Righe("Centrale termica con pi\u00f9 di un accumulo").empty());
    doc->AddTreeNode("Accumulo 2", cartella, 56, 2);
    Controlla();
    auto accumuli = Righe("Centrale termica con pi\u00f9 di un accumulo");
    ASSERT_EQ(accumuli.size(), 1u);
    // The plant is named, not the folder in which the tanks lie.
    EXPECT_EQ(accumuli[0].ID, centrale);
}

TEST_F(VerificaDatiLiguria, ThermalGeneratorsTheMethodDoesNotTake)
{
    // A plant that serves no zone: only the heat pump rule reaches it.
    const int sola = doc->AddTreeNode("Centrale sola", Valore("SELECT ParentID FROM Tree WHERE ID = ?", centrale).AsInteger(),
                                      document::tree::kCentraleTermica, 3);
    // No Zone_Centrali row is written for this plant, and that is what leaves it without zones.
    Esegui("INSERT INTO CentraliTermiche (ID, TipoSistema) VALUES (?, 1)", sola);
    struct Caso {
        Campi campi;
        // Chooses the parent of the generator: the building's plant, which serves the zone, or the
        // one that serves none.
        bool servita;
        const char *atteso, *controllo;
    } casi[] = {
        {{{"Tipologia", 2}, {"TipoPompa", 3}}, false, "Pompa di calore: tipo pompa esterno/interno non valida", "cbTipoPompa"},
        {{{"Tipologia", 2}, {"TipoPompa", 1}}, false, nullptr, nullptr},
        {{{"Tipologia", 6}}, true, "Generatori termici: generatore elettrico non gestito", ""},
        {{{"Tipologia", 6}}, false, nullptr, nullptr},
        {{{"Tipologia", 7}, {"MetodoCalcoloST", 1}}, true,
         "Generatore solare termico: inserimento manuale energia prodotta: scelta non valida", "cbTipoCollettore"},
        {{{"Tipologia", 7}, {"TipoCollettore", 4}}, true,
         "Generatore solare termico: tipo collettore personalizzato: scelta non valida", "cbTipoCollettore"},
        {{{"Tipologia", 7}, {"TipoCollettore", 3}}, true, nullptr, nullptr},
        {{{"Tipologia", 1}, {"TipoCombustione", 2}}, true,
         "Generatore a combustione: tipo generatore a bassa temperatura: scelta non valida", "cbTipoCombustione"},
    };
    // The same electric generator (Tipologia 6) gives a row in the plant that serves a zone and
    // none in the other, while the heat pump with TipoPompa 3 is reported even in a plant that
    // serves no zone.
    for (const Caso &c : casi) {
        const int id = Generatore(c.campi, c.servita ? centrale : sola);
        Controlla();
        // The building's own checks of the generator's data are not looked at.
        std::vector<std::string> testi;
        // Gathers the texts that belong to the table and sit on this generator. A case with no
        // expected text must therefore stay clear of all the rules tested here, not just of one.
        for (const auto &r : liste.Essenziali.Rows())
            for (const Caso &k : casi)
                if (r.ID == id && k.atteso && r.Descrizione == k.atteso) testi.push_back(r.Descrizione);
        if (!c.atteso) {
            EXPECT_TRUE(testi.empty()) << id << ": " << (testi.empty() ? "" : testi[0]);
        } else {
            const auto righe = Righe(c.atteso);
            // The count runs over the whole building, so the generators it already had must not
            // raise the same text.
            ASSERT_EQ(righe.size(), 1u) << c.atteso;
            EXPECT_EQ(righe[0].ID, id);
            EXPECT_EQ(righe[0].Controllo, c.controllo);
        }
        // One generator at a time: left in place, the solar ones would add up in the same plant,
        // and that is a finding of its own, tested below.
        Esegui("DELETE FROM Tree WHERE ID = ?", id);
    }

    // Two solar generators in one plant; exchanger powers that differ.
    Generatore({{"Tipologia", 7}, {"TipoCollettore", 1}});
    Generatore({{"Tipologia", 7}, {"TipoCollettore", 1}});
    Controlla();
    // The collector type 1 given to both is accepted, so the number of solar generators is the one
    // thing to report.
    auto solari = Righe("Centrale termica con pi\u00f9 di un generatore solare termico");
    ASSERT_EQ(solari.size(), 1u);
    EXPECT_EQ(solari[0].ID, centrale);
    // Clears the solar generators away before the exchanger rule is tried on the same plant.
    Esegui("DELETE FROM Tree WHERE ID IN (SELECT ID FROM GeneratoriTermici WHERE Tipologia = 7)");
    const char *kScambiatore = "Generatori all'interno della centrale termica con potenze scambiatore differenti";
    // Gives the generators already there the same power and a system type of 3, so that any
    // difference found later comes from those added here.
    Esegui("UPDATE GeneratoriTermici SET PotenzaScambiatore = 10, TipoSistema = 3");
    // The fields given replace the TipoSistema of 1 that the helper writes; 10 against 10 is no
    // difference.
    Generatore({{"Tipologia", 1}, {"TipoSistema", 2}, {"PotenzaScambiatore", 10.0}});
    Controlla();
    EXPECT_TRUE(Righe(kScambiatore).empty());
    // 12 against 10 is a difference, and it is reported once on the plant rather than on the
    // generators.
    Generatore({{"Tipologia", 1}, {"TipoSistema", 6}, {"PotenzaScambiatore", 12.0}});
    Controlla();
    auto scambiatori = Righe(kScambiatore);
    ASSERT_EQ(scambiatori.size(), 1u);
    EXPECT_EQ(scambiatori[0].ID, centrale);
}

TEST_F(VerificaDatiLiguria, PhotovoltaicGeneratorsOfTheServedPlants)
{
    // Electric plant (115) and generator (57) kinds.
    const int elettrica =
        doc->AddTreeNode("Centrale elettrica", NodoDiTipo(document::tree::kCentraliElettriche), 115, 4);
    const int fv = doc->AddTreeNode("Fotovoltaico", elettrica, 57, 1);
    // Two defects in one generator: a calculation method of 1 and no value for the integration.
    Esegui("INSERT INTO GeneratoriElettrici (ID, Tipologia, MetodoCalcolo, Integrazione) VALUES (?, 1, 1, NULL)", fv);
    Controlla();
    // The electric plant is nobody's yet.
    EXPECT_TRUE(RigheDa("Generatore fotovoltaico").empty());
    // The thermal plant and, on the next line, the zone both point to the electric plant. The
    // generator can thus be reached by two ways, and the two rows expected below show that each
    // defect is still reported once.
    Esegui("UPDATE CentraliTermiche SET ID_FV = ? WHERE ID = ?", Variant::Array({Variant(elettrica), Variant(centrale)}));
    Esegui("UPDATE [Zone] SET ID_FV = ? WHERE ID = ?", Variant::Array({Variant(elettrica), Variant(zona)}));
    Controlla();
    const auto righe = RigheDa("Generatore fotovoltaico");
    // Row order is part of the test here: the method comes before the integration.
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].Descrizione, "Generatore fotovoltaico: inserimento manuale energia prodotta");
    EXPECT_EQ(righe[0].Controllo, "cbMetodoCalcolo");
    EXPECT_EQ(righe[1].Descrizione, "Generatore fotovoltaico: integrazione moduli indefinita non valida");
    EXPECT_EQ(righe[1].Controllo, "cbIntegrazione");
    EXPECT_EQ(righe[0].ID, fv);
    EXPECT_EQ(righe[1].ID, fv);
    // Puts both fields right, to see the two rows go while the generator is still reached.
    Esegui("UPDATE GeneratoriElettrici SET MetodoCalcolo = 0, Integrazione = 1 WHERE ID = ?", fv);
    Controlla();
    EXPECT_TRUE(RigheDa("Generatore fotovoltaico").empty());
    // The zone's own electric plant while its thermal plant has none.
    EXPECT_TRUE(Righe("Zona termica: centrale elettrica diversa da quella inserita nella centrale termica associata").empty());
    // The zone keeps its electric plant and the thermal plant loses its own. A missing plant
    // against a given one counts as different.
    Esegui("UPDATE CentraliTermiche SET ID_FV = NULL WHERE ID = ?", centrale);
    Controlla();
    const auto diversa = Righe("Zona termica: centrale elettrica diversa da quella inserita nella centrale termica associata");
    ASSERT_EQ(diversa.size(), 1u);
    EXPECT_EQ(diversa[0].ID, zona);
    EXPECT_EQ(diversa[0].Controllo, "edCentraleElettrica");
}

TEST_F(VerificaDatiLiguria, ZonesOfADwellingUnitAndTheirHeatingSystems)
{
    Controlla();
    EXPECT_TRUE(Righe("Subalterno: zone termiche a classificazione diversa").empty());
    // The zone differs from the first one in class; the other two fields matter for the hot-water
    // rule further on.
    const int seconda = SecondaZona({{"Classificazione", 4}, {"TipologiaAttivita", 1}, {"NumeroUnita", 1}});
    Controlla();
    auto classi = Righe("Subalterno: zone termiche a classificazione diversa");
    ASSERT_EQ(classi.size(), 1u);
    // The finding is on the dwelling unit that holds the two zones, not on either of them.
    EXPECT_EQ(classi[0].ID, subalterno);
    // The hot-water volume parameters differ only outside the listed categories.
    const char *kAcs = "Subalterno: zone termiche con parametri per calcolo volume acs diversi";
    // TipologiaAttivita is 2 here and 1 in the second zone, a difference that stays unseen while
    // the second zone has class 4.
    Esegui("UPDATE [Zone] SET Classificazione = 9, TipologiaAttivita = 2, NumeroUnita = 1 WHERE ID = ?", zona);
    Controlla();
    EXPECT_TRUE(Righe(kAcs).empty());  // the second zone is E.2: not compared
    // Now both zones have class 9: they are compared and the activities 2 and 1 clash, while the
    // finding on different classes goes away.
    Esegui("UPDATE [Zone] SET Classificazione = 9 WHERE ID = ?", seconda);
    Controlla();
    ASSERT_EQ(Righe(kAcs).size(), 1u);
    EXPECT_TRUE(Righe("Subalterno: zone termiche a classificazione diversa").empty());

    // Heating systems: two on the first zone, the second with no power, no
    // terminals, no control, a reflecting uninsulated wall and method 3.
    Esegui("INSERT INTO Zone_Sistemi (ParentID, Servizio, P, NumTerm, Regolazione, TerminaliIndex, PareteRiflettente, "
           "PareteNonIsolata) VALUES (?, 0, NULL, 0, NULL, 1, 1, 1)",
           zona);
    // The network is tied to the system inserted just before, through the highest ID.
    Esegui("INSERT INTO Distribuzione (IDSistema, Servizio, Fluido, MetodoCalcoloTemperatura) VALUES "
           "((SELECT MAX(ID) FROM Zone_Sistemi), 0, 1, 3)");
    Controlla();
    // The findings expected from the added system, with the control and the item of each.
    struct Atteso {
        const char *testo, *controllo;
        int id;
    } attesi[] = {
        {"Zona termica con pi\u00f9 di un sistema per riscaldamento", "", zona},
        {"Zona termica: potenza terminali emissione nulla", "ceP", zona},
        {"Zona termica: numero terminali emissione nullo", "ceNumTerm", zona},
        {"Zona termica: regolazione definita dall'utente: scelta non valida", "cbRegolazione", zona},
        {"Zona termica: metodo calcolo temperature mandata e ritorno distribuzione: scelta non valida",
         "FrameDistrRisc.cbMetodoCalcoloTemperatura|0", zona},
        {"Metodo calcolo temperature mandata e ritorno distribuzione zona termica differenti",
         "FrameDistrRisc.cbMetodoCalcoloTemperatura|0", centrale},
    };
    // The null P, the zero NumTerm, the null Regolazione and the temperature method 3 each give a
    // row on the zone, and so does the second system as such. The last text is about methods that
    // differ between networks, so it lands on the plant.
    for (const Atteso &a : attesi) {
        const auto r = Righe(a.testo);
        // One row for each text, even though the zone has two systems that are looked at.
        ASSERT_EQ(r.size(), 1u) << a.testo;
        EXPECT_EQ(r[0].ID, a.id) << a.testo;
        EXPECT_EQ(r[0].Controllo, a.controllo) << a.testo;
    }
    // The reflecting-wall row shares the zone and the empty control with the
    // two-systems row: the first one stands for both.
    EXPECT_TRUE(Righe("Zona termica: emissione con parete riflettente e non isolata").empty());
    // Heating absent in the zone: its systems are not looked at.
    Esegui("UPDATE [Zone] SET RiscaldamentoAssente = 1 WHERE ID = ?", zona);
    Controlla();
    EXPECT_TRUE(Righe("Zona termica: potenza terminali emissione nulla").empty());
    EXPECT_TRUE(Righe("Zona termica con pi\u00f9 di un sistema per riscaldamento").empty());
}

TEST_F(VerificaDatiLiguria, UnheatedSpacesPreheatingAndPipes)
{
    // An unheated space not calculated by its room kind, except in a new building.
    const int freddo = doc->AddTreeNode("Sottotetto", NodoDiTipo(document::tree::kZoneNonCalcolate),
                                        document::tree::kZonaNonCalcolata, 1);
    Esegui("INSERT INTO [Zone] (ID, Riscaldata, Tipo, Classificazione) VALUES (?, 0, 0, 0)", freddo);
    const char *kTipo = "Zone termica non calcolata: calcolo della temperatura non in base al tipo di locale";
    // Tipo 1 is the calculation by room kind, which is accepted. 0 and 2 give a row, unless
    // TipoIntervento is 1, the new building.
    struct Caso {
        int tipoIntervento, tipoZona;
        bool riga;
    } casi[] = {{0, 0, true}, {0, 1, false}, {6, 2, true}, {1, 0, false}};
    for (const Caso &c : casi) {
        // Set for each case along with the zone's type, so that a case does not depend on the one
        // before.
        Generali({{"TipoIntervento", c.tipoIntervento}});
        Esegui("UPDATE [Zone] SET Tipo = ? WHERE ID = ?", Variant::Array({Variant(c.tipoZona), Variant(freddo)}));
        Controlla();
        const auto r = Righe(kTipo);
        ASSERT_EQ(r.size(), c.riga ? 1u : 0u) << c.tipoIntervento << "/" << c.tipoZona;
        if (c.riga) {
            EXPECT_EQ(r[0].ID, freddo);
            // The control is the group where the temperature choice is made, and the item is the
            // unheated space itself.
            EXPECT_EQ(r[0].Controllo, "rgTemp");
        }
    }

    // Preheated air at two temperatures: one row on the buildings' folder.
    const char *kPreriscaldamento = "Zone termiche: temperature di immissione aria invernale differenti";
    Esegui("UPDATE [Zone] SET Preriscaldamento = 1, TempImmissioneAriaInvernale = 18 WHERE ID = ?", zona);
    // The same 18 degrees as in the first zone: two preheated zones are no finding as long as
    // their temperatures agree.
    const int seconda = SecondaZona({{"Preriscaldamento", 1}, {"TempImmissioneAriaInvernale", 18.0}});
    Controlla();
    EXPECT_TRUE(Righe(kPreriscaldamento).empty());
    Esegui("UPDATE [Zone] SET TempImmissioneAriaInvernale = 20 WHERE ID = ?", seconda);
    Controlla();
    auto aria = Righe(kPreriscaldamento);
    ASSERT_EQ(aria.size(), 1u);
    // The difference concerns the zones as a group, so neither zone is named.
    EXPECT_EQ(aria[0].ID, NodoDiTipo(document::tree::kEdifici));

    // Water pipes laid where the method takes no krh.
    Esegui("INSERT INTO Tubazioni (Nome, TipoTubazione) VALUES ('Rame', 1)");
    const int rame = Valore("SELECT MAX(ID) FROM Tubazioni").AsInteger();
    // Hot water (service 1) in the zone and heating (service 0) in the plant, so that two kinds of
    // network are tried.
    const int distrZona = Valore("SELECT MIN(ID) FROM Distribuzione WHERE IDSistema IN (SELECT ID FROM Zone_Sistemi "
                                 "WHERE ParentID = ? AND Servizio = 1)",
                                 zona)
                              .AsInteger();
    const int distrCentrale = Valore("SELECT MIN(ID) FROM Distribuzione WHERE IDCentrale = ? AND Servizio = 0", centrale)
                                  .AsInteger();
    // The pipes below need a network to hang on; 0 would mean that the building has none of this
    // kind.
    ASSERT_NE(distrZona, 0);
    ASSERT_NE(distrCentrale, 0);
    // Fluid 0 is water for a pipe. The last value, Ubicazione, is the position the rule looks at.
    const std::string tubo = "INSERT INTO Distribuzione_Tubazioni (ParentID, Fluido, TuboID, Ubicazione) VALUES (?, 0, ?, ?)";
    // Position 1 is accepted for the zone.
    Esegui(tubo, Variant::Array({Variant(distrZona), Variant(rame), Variant(1)}));
    Controlla();
    EXPECT_TRUE(RigheDa("Zona termica: posizione krh").empty());
    // Position 5 is refused in the zone and, on the next line, position 0 in the plant.
    Esegui(tubo, Variant::Array({Variant(distrZona), Variant(rame), Variant(5)}));
    Esegui(tubo, Variant::Array({Variant(distrCentrale), Variant(rame), Variant(0)}));
    Controlla();
    auto z = Righe("Zona termica: posizione krh tubazioni distribuzione non valida");
    // The zone has two pipes by now, one of them accepted, and gets a single row.
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].ID, zona);
    // The 0 follows the frame's name here and comes before the dot, unlike the controls of the
    // distribution rules above, where it closes the text.
    EXPECT_EQ(z[0].Controllo, "FrameDistrACS|0.btnTubazioniAcqua");
    auto c = Righe("Centrale termica: posizione krh tubazioni distribuzione non valida");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].ID, centrale);
    EXPECT_EQ(c[0].Controllo, "FrameDistr|0.btnTubazioniAcqua");
}

TEST_F(VerificaDatiLiguria, OverhangsWithoutDepthOnTheRoomStructures)
{
    // The lowest ID among the structures of the room; the name sud is not checked by the test.
    const int sud = Valore("SELECT MIN(ID) FROM Stanze_Strutture WHERE ParentID = ?", locale).AsInteger();
    // Fo comes without a depth and Ff with one of 0.5, so of the two just Fo should be reported.
    Esegui("UPDATE Stanze_Strutture SET Fo = 30, ProfonditaFo = NULL, Ff = 20, ProfonditaFf = 0.5 WHERE ID = ?", sud);
    // A depth of 0 counts as no depth, just as the null of the wall does.
    Esegui("UPDATE Stanze_Strutture_Serramenti SET Ff1 = 15, ProfonditaFf1 = 0 WHERE ID = ?", finestre[0]);
    // The roof is no wall (kind 6): its overhang is not asked.
    const int tetto = Valore("SELECT MIN(Stanze_Strutture.ID) FROM Stanze_Strutture INNER JOIN Strutture ON "
                             "Strutture.ID = Stanze_Strutture.StructID WHERE Strutture.Tipologia = 6")
                          .AsInteger();
    Esegui("UPDATE Stanze_Strutture SET Fo = 30 WHERE ID = ?", tetto);
    Controlla();
    const auto pareti = RigheDa("Parete: base aggetto");
    // The prefix covers the horizontal and the vertical text, so one row proves two things: Ff
    // with its depth is accepted and the roof is left out.
    ASSERT_EQ(pareti.size(), 1u);
    EXPECT_EQ(pareti[0].Descrizione, "Parete: base aggetto orizzontale non valida");
    EXPECT_EQ(pareti[0].ID, sud);
    // A bar parts the field from the control here; for walls of the drawing a dot stands in its
    // place.
    EXPECT_EQ(pareti[0].Controllo, "Fo|ceAltezza");
    const auto f = RigheDa("Finestra: base aggetto");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].Descrizione, "Finestra: base aggetto verticale non valida");
    EXPECT_EQ(f[0].ID, finestre[0]);
    EXPECT_EQ(f[0].Controllo, "Ff1|ceAltezza");
}

// The same fixture with a layout storage in the document, for rules that read walls and windows
// from the drawing instead of from the rooms' tables.
class VerificaDatiLiguriaLayout : public VerificaDatiLiguria {
protected:
    // Owned by the document after SetUp; this is just a typed way to reach the model.
    layout::TLayoutStorage *storage = nullptr;
    void SetUp() override
    {
        // Comes first because it prepares the document and the plant that the lines below build
        // on.
        VerificaDatiLiguria::SetUp();
        doc->SetLayoutStorage(std::make_unique<layout::TLayoutStorage>(*doc));
        storage = dynamic_cast<layout::TLayoutStorage *>(doc->LayoutStorage());
        Generali({{"CAD", true}});
        // The rows for the drawing carry the ID of this node, so it is added when the building has
        // none.
        if (!NodoDiTipo(document::tree::kLayout)) doc->AddTreeNode("Disegno", Variant::Null(), 132, 80);
    }
};

TEST_F(VerificaDatiLiguriaLayout, AWallSharedByTwoRoomsIsReportedOncePerField)
{
    // Any external wall and any window of the building will do: the rule is about the overhangs,
    // not about what the structures are made of.
    const int parete = Valore("SELECT MIN(ID) FROM Strutture WHERE Tipologia = 0").AsInteger();
    const int finestra = Valore("SELECT MIN(ID) FROM Finestre").AsInteger();
    lm::TKelvoManager &m = storage->Model();
    m.Clear();
    m.BeginUpdate();
    lm::TKelvoFloor *f = m.GetFloor(m.AddFloor());
    lm::test::Box(*f, 0, 0, 8, 4, 0.3);
    // Splits the 8 x 4 box at x = 4 into two rooms of equal size, which makes this the wall with a
    // room on both sides.
    lm::TKelvoWall *divisoria = lm::test::Wall(*f, 4, 0, 4, 4, 0.2, false);
    // The dividing wall gets the structure of kind 0 as well, since the loop runs over all the
    // walls of the floor.
    for (int k = 0; k < f->GetWallCount(); ++k) f->GetWall(k)->SetStruttura(parete, 0);
    // One point on either side of the dividing wall, each in the middle of its half.
    for (double x : {2.0, 6.0}) {
        lm::TKelvoRoom *r = f->AddRoom(lm::test::G(x, 2));
        r->SetZone(zona, "Zona", false, true, true);
    }
    m.EndUpdate();
    // Both values are set without a depth, on the wall and not on a room: the wall exists once
    // however many rooms it borders.
    divisoria->SetFo(30);
    divisoria->SetFf(20);
    lm::TStructureRecord rec;
    rec.ID = finestra;
    // The call gives back a general wall item; the cast gives null if it is not a window, and the
    // next line stops the test in that case.
    auto *w = dynamic_cast<lm::TKelvoWindow *>(divisoria->AddWallItem(lm::TWallItemClass::Window, rec, 1, 1.2));
    ASSERT_TRUE(w);
    w->Fo = 10;
    w->ProfonditaFo = 0.4;  // given: no row
    // No ProfonditaFf1 is given, so this is the window's one expected finding.
    w->Ff1 = 15;
    // With fewer than two rooms the wall would not be shared, and the single row expected below
    // would prove nothing.
    ASSERT_EQ(f->GetRoomCount(), 2);

    Controlla();
    const int nodo = NodoDiTipo(132);
    // Keys of the wall and of the window within the model. Each has a function of its own, and the
    // expected control is built from the key and the field.
    const intptr_t chiave = IdentitaParete(m, divisoria), chiaveFinestra = IdentitaPonte(m, w);
    // Three findings for one node: the ID is the same for all, so the control alone tells the wall
    // from the window and Fo from Ff.
    struct Atteso {
        const char *testo;
        std::string controllo;
    } attesi[] = {
        {"Parete: base aggetto orizzontale non valida", TControlliEdificio::FormatLocalizzazione(chiave, "Fo.ceAltezza")},
        {"Parete: base aggetto verticale non valida", TControlliEdificio::FormatLocalizzazione(chiave, "Ff.ceAltezza")},
        {"Finestra: base aggetto verticale non valida",
         TControlliEdificio::FormatLocalizzazione(chiaveFinestra, "Ff1.ceAltezza")},
    };
    for (const Atteso &a : attesi) {
        const auto r = Righe(a.testo);
        // The check can meet the wall from either room; both meetings give the same node and the
        // same control, and one row is kept.
        ASSERT_EQ(r.size(), 1u) << a.testo;
        EXPECT_EQ(r[0].ID, nodo);
        EXPECT_EQ(r[0].Controllo, a.controllo);
    }
    // The window's Fo has a depth of 0.4, so no row is due.
    EXPECT_TRUE(Righe("Finestra: base aggetto orizzontale non valida").empty());
    // Depths given: nothing left.
    divisoria->SetDistanze(0, 0, 0.5, 0.5, 0);
    // Changed in memory, as was the rest of this drawing: the test never saves, and the next run
    // sees the new depths all the same.
    w->ProfonditaFf1 = 0.3;
    Controlla();
    EXPECT_TRUE(RigheDa("Parete: base aggetto").empty());
    // With the depth of 0.3 the last finding on the window goes too.
    EXPECT_TRUE(RigheDa("Finestra: base aggetto").empty());
}
