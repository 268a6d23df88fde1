// The Liguria certificate file on the editor's small calculated building:
// units, zones and rooms, the plant walk with its circuits, networks and
// connections, compared with the document and the engine, every document
// checked against the format's schema.
#include "certificates/liguria/ExportCeleste.h"

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/ValidazioneSchema.h"
#include "editor/EdificioCalcolo.h"
#include "engine/core/Main.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Accumuli.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/rules/Certificazioni.h"
#include "lib/util/Exceptions.h"

#include <fstream>
#include <set>
#include <sstream>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;

// Builds the Liguria file from a calculated building and compares it, mostly through XPath, with
// the document, the engine and hand-worked numbers. A test first stores its rows in the database,
// then calls Costruisci, which calculates if needed, lets a callback alter the engine, exports one
// certificate and validates the text against the schema at this path. The order matters because
// engine changes must follow the calculation that creates the engine. The tests go from units and
// zones through plants, circuits and generators to networks and one combined project.
const std::string kSchemaCelesteImpianti = std::string(KELVO_SOURCE_DIR) + "/data/xsd/liguria-celeste2.xsd";

// Fixture with the helpers shared by the tests below. T, N and Conta read the exported file,
// ZonaMotore and CentraleMotore reach the engine objects behind it, and SecondaUnita,
// SecondaCentrale and Collega enlarge the building in the database. The enlargements must be done
// before the first calculation to take part in it.
class CelesteImpiantiProva : public EdificioProva {
public:
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 5}, {"DataApplicazione", editor::testing::kData2014}});
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        // Adds a column that the small archive does not have yet and gives every province the same
        // code, before anything is exported.
        db::ExecSQLParams(archivio, "ALTER TABLE Province ADD COLUMN CodiceISTAT TEXT");
        db::ExecSQLParams(archivio, "UPDATE Province SET CodiceISTAT = '015'");
    }
    // The assertion ends this helper alone, not the calling test, so a failed calculation is
    // recorded and the caller goes on.
    void Calcola() { ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false)); }
    // The document of the calculated engine; Prima changes the engine in between.
    std::unique_ptr<TXMLDocument> Costruisci(const std::function<void()> &Prima = {})
    {
        // An engine already present is used again, so changes made by an earlier callback in the
        // same test can still be in force. Tests that loop over cases therefore set the engine
        // properties a case relies on in each pass.
        if (!doc->HasEngine()) Calcola();
        // Runs after the calculation, so it changes what the export reads without this helper
        // calculating the results again.
        if (Prima) Prima();
        TExportCeleste e;
        e.Document = doc.get();
        auto xml = e.BuildDocument(doc->GetEngine()->GetCertificazioni()->FindByID(certificazione));
        std::ostringstream out;
        xml->SaveToStream(out);
        testo = out.str();
        // Schema errors are added as non-fatal failures: each is listed and the caller still
        // receives the document for its own checks. testo keeps the text for comparisons.
        for (const std::string &m : ErroriSchema(testo, kSchemaCelesteImpianti)) ADD_FAILURE() << m;
        return xml;
    }
    static std::string T(TXMLDocument &xml, const std::string &path)
    {
        const IXMLNodeListPtr l = xml.SelectNodes(path);
        // Gives the text of the first match, or a marker that differs from the empty text of an
        // element that exists. Expecting an empty string thus also proves that the element was
        // written.
        return l->GetCount() ? l->GetItem(0)->GetText() : std::string("<none>");
    }
    // A missing element makes std::stod throw on the marker, so the test fails instead of
    // comparing with 0.
    static double N(TXMLDocument &xml, const std::string &path) { return std::stod(T(xml, path)); }
    static int Conta(TXMLDocument &xml, const std::string &path) { return xml.SelectNodes(path)->GetCount(); }
    std::string testo;

    std::shared_ptr<engine::TUNIZonaTermica> ZonaMotore(int id)
    {
        const auto l = doc->GetEngine()->GetZoneTermiche();
        // Searches by ID and hands out the engine's own object, so what a test sets on it is what
        // the export reads. An unknown ID records a failure and gives null.
        for (int i = 0; i < l->GetCount(); ++i)
            if (l->GetItem(i)->GetID() == id) return std::dynamic_pointer_cast<engine::TUNIZonaTermica>(l->GetItem(i));
        ADD_FAILURE() << "zona " << id;
        return nullptr;
    }
    engine::IUNICentraleTermicaPtr CentraleMotore(int id)
    {
        const auto c = doc->GetEngine()->GetCentraliTermiche()->FindByID(id);
        EXPECT_TRUE(c) << id;
        return c;
    }
    // A second unit of the building with one heated zone of one room, served by the plant.
    int SecondaUnita(int &zona2, const std::string &nome = "Unità 2")
    {
        // The parent of the existing unit in the tree is the building, so the new unit becomes its
        // sibling.
        const int edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno).AsInteger();
        const int unita = Oggetto(doc->Subalterni, nome, edificio, document::tree::kSubalterno, 2, {});
        zona2 = Oggetto(doc->Zone, "Zona " + nome, unita, document::tree::kZonaTermica, 1,
                        {{"ParentID", unita}, {"Classificazione", 0}, {"Volume", 60.0}, {"Superficie", 20.0},
                         {"Riscaldata", true}});
        Oggetto(doc->Stanze, "Camera " + nome, zona2, document::tree::kStanzaRiscaldata, 1,
                {{"ParentID", zona2}, {"Area", 20.0}, {"Volume", 54.0}, {"Ti", 20.0}, {"Ricambi", 0.5}});
        // The new zone hangs on the first plant, in first position. The zone's ID goes back
        // through zona2 and the unit's through the return value.
        Collega(zona2, centrale, 3, 1);
        return unita;
    }
    void Collega(int zonaID, int centraleID, int servizi, int posizione)
    {
        // One row for each pair of zone and plant. A zone with two plants has two rows, the added
        // one with Posizione 2 in these tests.
        Esegui("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi, Posizione) VALUES (?, ?, ?, ?)",
               Variant::Array({zonaID, centraleID, servizi, posizione}));
    }
    // A second heating plant with its own boiler.
    int SecondaCentrale()
    {
        const int id = Oggetto(doc->CentraliTermiche, "Centrale 2", Valore("SELECT ParentID FROM Tree WHERE ID = ?", centrale).AsInteger(),
                               document::tree::kCentraleTermica, 5, {{"TipoSistema", 3}});
        // Uses the fuel with the highest ID; the boiler test below, which picks it the same way,
        // expects it in the file as Gas naturale.
        const int metano = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
        Oggetto(doc->GeneratoriTermici, "Caldaia 2", id, document::tree::kGeneratoreTermico, 1,
                {{"Tipologia", 1}, {"TipoSistema", 3}, {"Combustibile", metano}, {"Potenza", 12.0},
                 {"PotenzaFocolare", 13.0}, {"TipoCombustione", 1}, {"MetodoCalcolo", 2}, {"RProd", 95.0},
                 {"RTU100", 96.0}, {"RTU30", 104.0}});
        return id;
    }
    // The circuits of one kind the plant's scheme components of kind 4 point at.
    static std::set<int> CircuitiSchema(TXMLDocument &xml, int centraleID, int tipo = 0)
    {
        // Works in two steps: the type 4 scheme components of the plant give circuit IDs, then the
        // circuit list says which have the wanted kind. Repeated references count once, and an ID
        // with no circuit of that kind is left out, so a dangling reference shows as a smaller
        // set.
        std::set<int> r;
        const auto l = xml.SelectNodes("//elenco_schemi_centrale_termica/componente[tipo='4' and IDCentrale='" +
                                       std::to_string(centraleID) + "']/IDChild");
        for (int i = 0; i < l->GetCount(); ++i) {
            const std::string id = l->GetItem(i)->GetText();
            if (xml.SelectNodes("//circuito_secondario[ID='" + id + "' and tipo='" + std::to_string(tipo) + "']")->GetCount())
                r.insert(l->GetItem(i)->GetAsInteger());
        }
        return r;
    }
    // Every "ID" of every list item is unique within its list.
    static void IDUnivoci(TXMLDocument &xml)
    {
        // Selects each list under attestato in which at least one item has an ID. The numbers seen
        // are kept by element name, so items of different names in one list may share a number,
        // and items without an ID are skipped.
        const auto liste = xml.SelectNodes("/Celeste2_dati/attestato/*[*/ID]");
        for (int i = 0; i < liste->GetCount(); ++i) {
            std::map<std::string, std::set<int>> visti;
            const auto lista = liste->GetItem(i);
            for (int k = 0; k < lista->GetChildCount(); ++k) {
                const auto item = lista->GetChild(k);
                const auto id = item->FindChild("ID");
                if (!id) continue;
                EXPECT_TRUE(visti[item->GetName()].insert(id->GetAsInteger()).second)
                    << lista->GetName() << "/" << item->GetName() << " " << id->GetText();
            }
        }
    }
};


// ---------------------------------------------------------------------------
// Units, zones and rooms

TEST_F(CelesteImpiantiProva, UnitZoneAndRoomFromDocumentAndEngine)
{
    Esegui("INSERT INTO Proprietari (IDCertificazione, Nome, Cognome, Indirizzo, Civico, CAP, Comune, Provincia, "
           "Telefono, Email) VALUES (?, 'Anna', 'Verdi', 'Via Roma', '3', '16100', 'Genova', 'GE', '010', 'a@b.it')",
           certificazione);
    Esegui("UPDATE Certificazioni SET CodiceImpianto = 'LIG-7' WHERE ID = ?", certificazione);
    Generali({{"APERichiesta", 1}});
    auto xml = Costruisci();
    const std::string u = "//elenco_ui/unita_immobiliare[ID='" + std::to_string(subalterno) + "']/";
    EXPECT_EQ(T(*xml, u + "proprietario/nome"), "Anna");
    EXPECT_EQ(T(*xml, u + "proprietario/cognome"), "Verdi");
    EXPECT_NE(T(*xml, u + "proprietario/indirizzo").find("Genova (GE)"), std::string::npos);
    EXPECT_EQ(T(*xml, u + "destinazione_uso"), "0");
    EXPECT_EQ(N(*xml, u + "superficie_scambiante_lorda"), 320);
    EXPECT_EQ(N(*xml, u + "volume_scambiante_lordo"), 324);
    EXPECT_EQ(T(*xml, u + "codice_catasto_impianti"), "LIG-7");
    // Joining the three flags checks at once that APERichiesta 1 sets passaggio_proprieta and
    // leaves the other two at 0.
    EXPECT_EQ(T(*xml, u + "nuova_costruzione") + T(*xml, u + "passaggio_proprieta") + T(*xml, u + "locazione"), "010");

    const auto z = ZonaMotore(zona);
    const std::string zz = "//elenco_zone/zona[ID='" + std::to_string(zona) + "']/";
    EXPECT_EQ(T(*xml, zz + "IDunitaimmobiliare"), std::to_string(subalterno));
    EXPECT_EQ(T(*xml, zz + "tipo"), "1");
    EXPECT_EQ(T(*xml, zz + "ventilazione/ore"), "24");
    EXPECT_DOUBLE_EQ(N(*xml, zz + "apporti_termici_sensibili"), z->GetPhiint());
    // The vapour is divided by the useful area, so the file holds an amount per square metre.
    EXPECT_DOUBLE_EQ(N(*xml, zz + "portata_vapore_acqueo"), z->GetGwv() / z->GetSuperficieUtile());
    // One room: the height is its volume over its area.
    EXPECT_DOUBLE_EQ(N(*xml, zz + "riscaldamento/calolo_rendimento_emissione/altezza_locali"), 2.7);
    EXPECT_EQ(Conta(*xml, zz + "acs"), 1);
    const std::string a = "//elenco_ambienti/ambiente[ID='" + std::to_string(locale) + "']/";
    EXPECT_EQ(T(*xml, a + "descrizione"), "Soggiorno");
    EXPECT_EQ(T(*xml, a + "IDZona"), std::to_string(zona));
    EXPECT_EQ(N(*xml, a + "superficie_utile_netta"), 100);
    EXPECT_EQ(N(*xml, a + "volume_netto"), 270);
    EXPECT_EQ(T(*xml, a + "indice_profondita"), "2.5");
    // The seasonal gains of the zone reach the results.
    double qhint = 0;
    // The twelve monthly gains add up to the seasonal figure. The tolerance grows with the sum and
    // never falls under 1e-9, which covers rounding in the sum and in the text.
    for (int m = 1; m <= 12; ++m) qhint += z->GetQHint()->GetValue(m);
    EXPECT_NEAR(N(*xml, "//risultati/apporti_interni_invernali"), qhint, 1e-9 * std::max(1.0, qhint));
    IDUnivoci(*xml);
}

TEST_F(CelesteImpiantiProva, AirFlowFormulaAndHoursByCategory)
{
    // Gives both formulas something to show: 0.7 is expected as the air change in formula 34, and
    // 11 as the flow per person and 0.04 as the crowding index in formula 33.
    Esegui("UPDATE [Zone] SET TipoCalcoloPortata = 0, Qop = 11, Affollamento = 0.04, Ricambi = 0.7 WHERE ID = ?", zona);
    const struct {
        engine::TUNIClasse Classe;
        bool Calcoloqve0;
        const char *Formula, *Ore;
    } casi[] = {
        {engine::TUNIClasse::uecE11, true, "formula34_units11300_1", "24"},
        {engine::TUNIClasse::uecE11, false, "formula33_units11300_1", "24"},
        {engine::TUNIClasse::uecE2, true, "formula33_units11300_1", "8"},
        {engine::TUNIClasse::uecE8, true, "formula34_units11300_1", "8"},
    };
    // Category and flag decide together. uecE11 moves from formula 34 to 33 when the flag goes
    // off, whereas uecE2 uses 33 with the flag on. The hours follow the category in these cases:
    // 24 for uecE11, 8 for the other two.
    for (const auto &c : casi) {
        SCOPED_TRACE(int(c.Classe));
        auto xml = Costruisci([&] {
            const auto z = ZonaMotore(zona);
            z->SetClasse(c.Classe);
            z->SetCalcoloqve0(c.Calcoloqve0);
        });
        const std::string v = "//zona[ID='" + std::to_string(zona) + "']/ventilazione/";
        EXPECT_EQ(T(*xml, v + "ore"), c.Ore);
        EXPECT_EQ(Conta(*xml, v + c.Formula), 1);
        if (std::string(c.Formula) == "formula34_units11300_1") {
            EXPECT_EQ(T(*xml, v + "formula34_units11300_1/tasso_ricambio_aria"), "0.7");
        } else {
            EXPECT_EQ(T(*xml, v + "formula33_units11300_1/persona/portata_aria_per_unita"), "11");
            EXPECT_EQ(T(*xml, v + "formula33_units11300_1/persona/indice_affollamento"), "0.04");
        }
    }
}

TEST_F(CelesteImpiantiProva, EmitterCodeFollowsTheRoomHeight)
{
    // The zone's rooms: 270 m3 over 100 m2, then a taller volume.
    const struct {
        double Volume;
        engine::TUNIEmissioneTerminali Terminali;
        bool NonIsolata;
        const char *Codice;
    } casi[] = {
        {400, engine::TUNIEmissioneTerminali::ueEmissioneRadiatoriPareteEsterna, true, "101"},
        {401, engine::TUNIEmissioneTerminali::ueEmissioneRadiatoriPareteEsterna, true, "202"},
        {400, engine::TUNIEmissioneTerminali::ueEmissioneGeneratoreAriaCalda, false, ""},
        {401, engine::TUNIEmissioneTerminali::ueEmissioneGeneratoreAriaCalda, false, "206"},
    };
    // The room's area is 100, so a volume of 400 is a height of 4.0, still low, and 401 is 4.01,
    // already tall. The radiator goes from 101 to 202, and the warm-air generator from an empty
    // code to 206.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Codice);
        Esegui("UPDATE Stanze SET Volume = ? WHERE ID = ?", Variant::Array({c.Volume, locale}));
        auto xml = Costruisci([&] {
            const auto s = ZonaMotore(zona)->GetSistemiRiscaldamento()->GetItem(0);
            s->SetEmissioneTerminali(c.Terminali);
            s->SetPareteNonIsolata(c.NonIsolata);
        });
        EXPECT_EQ(T(*xml, "//zona/riscaldamento/calolo_rendimento_emissione/tipo_terminali"), c.Codice);
    }
}

TEST_F(CelesteImpiantiProva, ZonesNotCalculatedFormOneFictitiousUnit)
{
    // The cellar goes under the node for zones that are not calculated and gets two rooms, so that
    // their merging into one can be seen.
    const int cantina = Oggetto(doc->Zone, "Cantina", NodoDiTipo(document::tree::kZoneNonCalcolate),
                                document::tree::kZonaNonCalcolata, 1,
                                {{"Classificazione", 0}, {"Volume", 54.0}, {"Superficie", 20.0}, {"Riscaldata", false}});
    const int primo = Oggetto(doc->Stanze, "Locale cantina", cantina, document::tree::kStanzaNonRiscaldata, 1,
                              {{"ParentID", cantina}, {"Area", 20.0}, {"Volume", 54.0}, {"Ti", 10.0}});
    Oggetto(doc->Stanze, "Ripostiglio", cantina, document::tree::kStanzaNonRiscaldata, 2,
            {{"ParentID", cantina}, {"Area", 5.0}, {"Volume", 12.0}, {"Ti", 10.0}});
    // A zone without rooms is left out.
    Oggetto(doc->Zone, "Soffitta", NodoDiTipo(document::tree::kZoneNonCalcolate), document::tree::kZonaNonCalcolata, 2,
            {{"Classificazione", 0}, {"Volume", 10.0}, {"Superficie", 5.0}, {"Riscaldata", false}});
    auto xml = Costruisci();
    // The fictitious unit comes first and has ID 0, the number its zones use to refer to it. Its
    // use is written as -1, so it cannot be taken for one of the coded uses.
    EXPECT_EQ(T(*xml, "//elenco_ui/unita_immobiliare[1]/ID"), "0");
    EXPECT_EQ(T(*xml, "//elenco_ui/unita_immobiliare[1]/descrizione"), "Zone non calcolate");
    EXPECT_EQ(T(*xml, "//elenco_ui/unita_immobiliare[1]/proprietario/nome"), "Fittizio");
    EXPECT_EQ(T(*xml, "//elenco_ui/unita_immobiliare[1]/destinazione_uso"), "-1");
    const std::string z = "//zona[ID='" + std::to_string(cantina) + "']/";
    EXPECT_EQ(T(*xml, z + "tipo"), "3");
    EXPECT_EQ(T(*xml, z + "IDunitaimmobiliare"), "0");
    EXPECT_EQ(Conta(*xml, z + "riscaldamento"), 0);
    EXPECT_EQ(Conta(*xml, "//zona[descrizione='Soffitta']"), 0);
    // One room for the whole zone, named after it, with its first room's ID.
    EXPECT_EQ(Conta(*xml, "//ambiente[IDZona='" + std::to_string(cantina) + "']"), 1);
    EXPECT_EQ(T(*xml, "//ambiente[IDZona='" + std::to_string(cantina) + "']/ID"), std::to_string(primo));
    EXPECT_EQ(T(*xml, "//ambiente[IDZona='" + std::to_string(cantina) + "']/descrizione"), "Cantina");
    // No plant, no activity for them.
    EXPECT_EQ(Conta(*xml, "//attivita_ACS[IDUnitaimmobiliare='0']"), 0);
}

TEST_F(CelesteImpiantiProva, RecommendationsByKindInTheirPlaces)
{
    auto r = [](int tipo, const char *nome, bool usa) {
        // A stored measure has energy 10.5 and payback 7 but no cost, which is why the export is
        // expected to give 0 for costo.
        return "<Intervento><Tipo>" + std::to_string(tipo) + "</Tipo><Nome>" + nome + "</Nome><Q>10.5</Q><TR>7</TR>" +
               "<Utilizza>" + (usa ? "1" : "0") + "</Utilizza></Intervento>";
    };
    // The measures' real names, which give their group.
    const std::string cappotto = engine::DescrizioneIntervento(2), caldaia = engine::DescrizioneIntervento(8),
                      finestre = engine::DescrizioneIntervento(3), pannelli = engine::DescrizioneIntervento(12);
    Esegui("UPDATE Certificazioni SET Interventi = ? WHERE ID = ?",
           Variant::Array({"<Document><Interventi>" + r(2, cappotto.c_str(), false) + r(8, caldaia.c_str(), true) +
                               r(12, pannelli.c_str(), false) + "</Interventi></Document>",
                           certificazione}));
    auto xml = Costruisci();
    const IXMLNodePtr u = xml->SelectNodes("//elenco_ui/unita_immobiliare")->GetItem(0);
    std::vector<std::string> ordine;
    for (int i = 0; i < u->GetChildCount(); ++i) {
        const std::string n = u->GetChild(i)->GetName();
        // The prefix matches both intervento_ and interventi_ names, so the chosen measure is
        // collected along with the improvements, in file order.
        if (n.rfind("interv", 0) == 0) ordine.push_back(n + ":" + u->GetChild(i)->GetChild("descrizione")->GetText());
    }
    // The boiler appears twice, once under its own kind and once as the chosen measure, because it
    // is the one with Utilizza set. The others appear once.
    EXPECT_EQ(ordine, (std::vector<std::string>{
                          "intervento_migliorativo_involucro:" + cappotto, "intervento_migliorativo_impianti:" + caldaia,
                          "intervento_migliorativo_fonti_rinnovabili:" + pannelli,
                          "interventi_migliorativi_scelti:" + caldaia}));
    EXPECT_EQ(T(*xml, "//intervento_migliorativo_impianti/energia_primaria_globale"), "10.5");
    EXPECT_EQ(T(*xml, "//intervento_migliorativo_impianti/tempo_ritorno"), "7");
    EXPECT_EQ(T(*xml, "//intervento_migliorativo_impianti/costo"), "0");
}

// Stored measures the Liguria dialog would not show (a second one of a group,
// one of no group after the first, anything beyond its three rows) stay out
// of the file, applied in the dialog or not.
TEST_F(CelesteImpiantiProva, RecommendationsAreTheOnesTheDialogShows)
{
    auto r = [](int tipo, const std::string &nome, bool usa) {
        return "<Intervento><Tipo>" + std::to_string(tipo) + "</Tipo><Nome>" + nome + "</Nome><Q>10.5</Q><TR>7</TR>" +
               "<Utilizza>" + (usa ? "1" : "0") + "</Utilizza></Intervento>";
    };
    const std::string cappotto = engine::DescrizioneIntervento(2), finestre = engine::DescrizioneIntervento(3),
                      caldaia = engine::DescrizioneIntervento(8), pannelli = engine::DescrizioneIntervento(12);
    // Six measures go in and three get a row. The first has no group but is kept because it comes
    // first; finestre falls in the group of cappotto; Niente has no group and comes later;
    // pannelli would be the fourth. The two dropped from the middle have Utilizza set, so an
    // export that ignored the dialog's selection would also write a chosen measure.
    Esegui("UPDATE Certificazioni SET Interventi = ? WHERE ID = ?",
           Variant::Array({"<Document><Interventi>" + r(0, "Nessun intervento", false) + r(2, cappotto, false) +
                               r(3, finestre, true) + r(0, "Niente", true) + r(8, caldaia, false) +
                               r(12, pannelli, false) + "</Interventi></Document>",
                           certificazione}));
    auto xml = Costruisci();
    const IXMLNodePtr u = xml->SelectNodes("//elenco_ui/unita_immobiliare")->GetItem(0);
    std::vector<std::string> ordine;
    for (int i = 0; i < u->GetChildCount(); ++i) {
        const std::string n = u->GetChild(i)->GetName();
        if (n.rfind("interv", 0) == 0) ordine.push_back(n + ":" + u->GetChild(i)->GetChild("descrizione")->GetText());
    }
    // The first row, Nessun intervento, takes a place but produces no element, which leaves two of
    // the three.
    EXPECT_EQ(ordine, (std::vector<std::string>{"intervento_migliorativo_involucro:" + cappotto,
                                                "intervento_migliorativo_impianti:" + caldaia}));
    // The stored text itself is left as it was.
    EXPECT_NE(db::LookupValue(doc->Connection, "SELECT Interventi FROM Certificazioni WHERE ID = ?", certificazione)
                  .AsString()
                  .find(finestre),
              std::string::npos);
}

TEST_F(CelesteImpiantiProva, HotWaterActivityOfTheUnitsLastZone)
{
    // Twelve units are stored for the zone. uecE43 and uecE3 report that number, uecE2 writes -1
    // and uecE5 writes 0, so the category decides whether it is used.
    Esegui("UPDATE [Zone] SET TipologiaAttivita = 1, NumeroUnita = 12 WHERE ID = ?", zona);
    const struct {
        engine::TUNIClasse Classe;
        int Attivita;
        const char *Numero, *Fabbisogno;
    } casi[] = {
        {engine::TUNIClasse::uecE11, 0, "", ""},
        {engine::TUNIClasse::uecE2, 1, "-1", "0.2"},
        {engine::TUNIClasse::uecE43, 1, "12", "25"},
        {engine::TUNIClasse::uecE3, 1, "12", "15"},
        {engine::TUNIClasse::uecE5, 1, "0", "0"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(int(c.Classe));
        // The category is changed on the engine and not in the record, so each pass tries a new
        // category on the same stored zone.
        auto xml = Costruisci([&] { ZonaMotore(zona)->SetClasse(c.Classe); });
        ASSERT_EQ(Conta(*xml, "//elenco_attivita_acs/attivita_ACS"), c.Attivita);
        if (!c.Attivita) continue;
        EXPECT_EQ(T(*xml, "//attivita_ACS/descrizione"), "Attività 1");
        EXPECT_EQ(T(*xml, "//attivita_ACS/IDUnitaimmobiliare"), std::to_string(subalterno));
        EXPECT_EQ(T(*xml, "//attivita_ACS/numero_unita"), c.Numero);
        EXPECT_EQ(T(*xml, "//attivita_ACS/fabbisogno_giornaliero"), c.Fabbisogno);
    }
}

// ---------------------------------------------------------------------------
// Plants, circuits and schemes

TEST_F(CelesteImpiantiProva, OnePlantItemAndOneSetOfGeneratorsForTwoUnits)
{
    int zona2 = 0;
    SecondaUnita(zona2);
    // The plant takes its temperatures from the zones: every heating circuit is a zone's.
    Esegui("UPDATE Distribuzione SET UsaDatiUtenza = True WHERE IDCentrale = ? AND Primario = True", centrale);
    // The different volumes, 150 and 40, show below whether a unit's activity gets its own figure:
    // a sum would be 190.
    auto xml = Costruisci([&] {
        ZonaMotore(zona)->SetClasse(engine::TUNIClasse::uecE8);
        ZonaMotore(zona)->SetVw(150);
        ZonaMotore(zona2)->SetClasse(engine::TUNIClasse::uecE8);
        ZonaMotore(zona2)->SetVw(40);
    });
    IDUnivoci(*xml);
    EXPECT_EQ(Conta(*xml, "//elenco_ui/unita_immobiliare"), 2);
    // Two units use the plant, but it must be written once, with its generators; writing it for
    // each unit would also repeat IDs.
    EXPECT_EQ(Conta(*xml, "//centrale_termica"), 1);
    const int generatore = NodoDiTipo(document::tree::kGeneratoreTermico);
    EXPECT_EQ(Conta(*xml, "//elenco_generatori/generatore[ID='" + std::to_string(generatore) + "']"), 1);
    EXPECT_EQ(Conta(*xml, "//componente[tipo='0']"), 1);
    // The heating branch of the scheme reaches the zone circuit of each unit.
    std::set<int> attesi;
    // Collects the circuits each zone is connected to, of either kind, by way of the connections.
    // Each is then looked up in the scheme as heating, kind 0, or hot water, kind 1.
    for (int z : {zona, zona2}) {
        const auto c = xml->SelectNodes("//connessione[IDZona='" + std::to_string(z) + "']/IDImpianto");
        ASSERT_GE(c->GetCount(), 1) << z;
        for (int i = 0; i < c->GetCount(); ++i) attesi.insert(c->GetItem(i)->GetAsInteger());
    }
    for (int c : attesi)
        EXPECT_TRUE(CircuitiSchema(*xml, centrale, 0).count(c) || CircuitiSchema(*xml, centrale, 1).count(c)) << c;
    EXPECT_EQ(CircuitiSchema(*xml, centrale, 0).size(), 2u);
    // Each unit's own daily volume.
    EXPECT_EQ(T(*xml, "//attivita_ACS[IDUnitaimmobiliare='" + std::to_string(subalterno) + "']/fabbisogno_giornaliero"),
              "150");
}

TEST_F(CelesteImpiantiProva, ZoneWithTwoHeatingPlantsHasACircuitFromEach)
{
    const int seconda = SecondaCentrale();
    Collega(zona, seconda, 1, 2);
    // A later unit's zone on the first plant: that plant's scheme is written
    // after the zone's link to the second plant.
    int zona2 = 0;
    SecondaUnita(zona2);
    // No plant is named in the condition, so the primary networks of both plants take their
    // temperatures from the zones.
    Esegui("UPDATE Distribuzione SET UsaDatiUtenza = True WHERE Primario = True");
    // Declared outside the macro because ASSERT_NO_THROW wraps its statement in a block of its
    // own, and the document is needed after it.
    std::unique_ptr<TXMLDocument> xml;
    ASSERT_NO_THROW(xml = Costruisci([&] {
        ZonaMotore(zona)->SetClasse(engine::TUNIClasse::uecE8);
        ZonaMotore(zona)->SetVw(150);
    }));
    IDUnivoci(*xml);
    EXPECT_EQ(Conta(*xml, "//centrale_termica"), 2);
    // The heating circuit a zone has from a plant, through the zone's connections.
    auto circuito = [&](int z, int c) {
        // Exactly one match gives the circuit's ID. Otherwise the result is minus the number
        // found, 0 for none or -2 for two, so the ASSERT_GT checks fail and print the count.
        std::vector<int> r;
        const auto l = xml->SelectNodes("//connessione[IDZona='" + std::to_string(z) + "']/IDImpianto");
        for (int i = 0; i < l->GetCount(); ++i)
            if (xml->SelectNodes("//circuito_secondario[ID='" + l->GetItem(i)->GetText() + "' and tipo='0' and IDCentrale='" +
                                 std::to_string(c) + "']")
                    ->GetCount())
                r.push_back(l->GetItem(i)->GetAsInteger());
        return r.size() == 1 ? r[0] : -int(r.size());
    };
    const int primo = circuito(zona, centrale), secondo = circuito(zona, seconda), terzo = circuito(zona2, centrale);
    ASSERT_GT(primo, 0);
    ASSERT_GT(secondo, 0);
    ASSERT_GT(terzo, 0);
    EXPECT_NE(primo, secondo);
    // The first plant's scheme holds the circuits of both zones, the second's just the one of the
    // zone it serves. Comparing exact sets catches a circuit added to the wrong scheme.
    EXPECT_EQ(CircuitiSchema(*xml, centrale), (std::set<int>{primo, terzo}));
    EXPECT_EQ(CircuitiSchema(*xml, seconda), std::set<int>{secondo});
    // The zone's daily volume counts once.
    EXPECT_EQ(T(*xml, "//attivita_ACS[IDUnitaimmobiliare='" + std::to_string(subalterno) + "']/fabbisogno_giornaliero"),
              "150");
}

TEST_F(CelesteImpiantiProva, CircuitRegulationAndLossCoefficients)
{
    auto xml = Costruisci([&] {
        // Each of the three control settings ends in its own code below: 5 for the kind, 4 for the
        // characteristics and 2 for the emitter system.
        const auto s = ZonaMotore(zona)->GetSistemiRiscaldamento()->GetItem(0);
        s->SetRegolazioneTipo(engine::TUNIRegolazioneTipo::ueRegolazioneClimaticaZona);
        s->SetRegolazioneCaratteristiche(engine::TUNIRegolazioneCaratteristiche::ueRegolazioneBanda2);
        s->SetRegolazioneSistemi(engine::TUNIRegolazioneSistemi::ueRegolazionePannelliNonIsolati);
        ZonaMotore(zona)->GetSistemiAcquaCalda()->GetItem(0)->GetDistribuzione()->SetetaD(0);
    });
    const std::string r = "//circuito_secondario[IDCentrale='" + std::to_string(centrale) +
                          "' and tipo='0'][last()]/riscaldamento/rendimento_regolazione/";
    EXPECT_EQ(T(*xml, r + "tipo"), "5");
    EXPECT_EQ(T(*xml, r + "terminale"), "2");
    EXPECT_EQ(T(*xml, r + "caratteristiche"), "4");
    // A lossless hot-water network: no division by zero.
    EXPECT_EQ(T(*xml, "//circuito_secondario[tipo='1']/acs/coefficiente_perdita"), "0");
    // Circuits are named by a running number over the whole file, starting at 1: the item at index
    // 0 is Impianto 1.
    const auto d = xml->SelectNodes("//circuito_secondario/descrizione");
    for (int i = 0; i < d->GetCount(); ++i) EXPECT_EQ(d->GetItem(i)->GetText(), "Impianto " + std::to_string(i + 1));
}

TEST_F(CelesteImpiantiProva, ZoneNetworkWithoutWaterOrAirGetsAZoneCircuitWithoutDistribution)
{
    Esegui("UPDATE Distribuzione SET UsaDatiUtenza = True WHERE IDCentrale = ? AND Primario = True", centrale);
    auto xml = Costruisci([&] {
        // An empty set of carriers means neither water nor air, so no network fits the zone's
        // system.
        ZonaMotore(zona)->GetSistemiRiscaldamento()->GetItem(0)->GetDistribuzione()->SetFluidoTermovettore({});
    });
    // No plant-level heating circuit, no air-handling unit: the zone's own, without a network.
    const auto c = xml->SelectNodes("//circuito_secondario[tipo='0']");
    ASSERT_EQ(c->GetCount(), 1);
    EXPECT_EQ(c->GetItem(0)->GetChild("potenza_elettrica_pompa")->GetText(), "0");
    // Without a network there is nothing to lose on the way, so the efficiency is 1 and the pump
    // power 0.
    EXPECT_EQ(c->GetItem(0)->GetChild("riscaldamento")->GetChild("rendimento_distribuzione")->GetText(), "1");
    // The circuit is followed by its ID through the connection and the scheme, to show that it is
    // joined at both ends.
    const std::string id = c->GetItem(0)->GetChild("ID")->GetText();
    EXPECT_EQ(Conta(*xml, "//connessione[IDImpianto='" + id + "' and IDZona='" + std::to_string(zona) + "']"), 1);
    EXPECT_EQ(CircuitiSchema(*xml, centrale, 0), std::set<int>{std::stoi(id)});
    // No terminal powers in the plant's zones: no water flow to share out.
    EXPECT_EQ(T(*xml, "//zona/riscaldamento/portata_acqua_terminali"), "0");
}

TEST_F(CelesteImpiantiProva, ZoneWithoutSystemsIsServedWithoutRegulationData)
{
    std::unique_ptr<TXMLDocument> xml;
    ASSERT_NO_THROW(xml = Costruisci([&] {
        // Emptied after the calculation; the export must cope with a zone that the plant serves
        // but that has no system to read control data from.
        ZonaMotore(zona)->GetSistemiRiscaldamento()->Clear();
        ZonaMotore(zona)->GetSistemiAcquaCalda()->Clear();
    }));
    const std::string z = "//zona[ID='" + std::to_string(zona) + "']/";
    EXPECT_EQ(Conta(*xml, z + "riscaldamento"), 0);
    EXPECT_EQ(Conta(*xml, z + "acs"), 0);
    // The plant's own heating circuit, without the zone's control.
    EXPECT_EQ(Conta(*xml, "//circuito_secondario[tipo='0']"), 1);
    // The element is still written but stays empty, as there is no zone system to supply the
    // codes.
    EXPECT_EQ(xml->SelectNodes("//circuito_secondario[tipo='0']/riscaldamento/rendimento_regolazione")->GetItem(0)->GetChildCount(), 0);
    EXPECT_EQ(Conta(*xml, "//connessione[IDZona='" + std::to_string(zona) + "']"), 0);
    EXPECT_EQ(Conta(*xml, "//generatore"), 1);
}

// ---------------------------------------------------------------------------
// Generators and fuels

TEST_F(CelesteImpiantiProva, BoilerDataFuelAndLoadSharing)
{
    const int metano = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    const int prima = NodoDiTipo(document::tree::kGeneratoreTermico);
    Oggetto(doc->GeneratoriTermici, "Caldaia B", centrale, document::tree::kGeneratoreTermico, 2,
            {{"Tipologia", 1}, {"TipoSistema", 3}, {"Combustibile", metano}, {"Potenza", 12.0},
             {"PotenzaFocolare", 13.0}, {"TipoCombustione", 1}, {"MetodoCalcolo", 2}, {"RProd", 95.0},
             {"RTU100", 96.0}, {"RTU30", 104.0}});
    // The first boiler's m of 0.1 is expected as code 2 and the second's 0.12, which has no code,
    // as 0. The mass of 80 belongs to the first alone.
    Esegui("UPDATE GeneratoriTermici SET m = 0.1, Massa = 80 WHERE ID = ?", prima);
    Esegui("UPDATE GeneratoriTermici SET m = 0.12 WHERE ID <> ?", prima);
    // In cascade the boilers get a rank, 0 for the first and 1 for the second. With uniform
    // sharing both get 0. The setting is applied to both boilers in each pass, so nothing of the
    // first pass decides the second.
    for (const auto ripartizione : {engine::TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoCascata,
                                    engine::TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoUniforme}) {
        auto xml = Costruisci([&] {
            const auto g = CentraleMotore(centrale)->GetGeneratori();
            for (int i = 0; i < g->GetCount(); ++i) {
                const auto c = std::dynamic_pointer_cast<engine::IUNIGeneratoreCombustione>(g->GetItem(i));
                // Inside a lambda ASSERT_TRUE leaves just the lambda; the export still runs after
                // a failed cast.
                ASSERT_TRUE(c);
                c->SetRipartizioneCarico(ripartizione);
                c->SetUbicazione(engine::TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneCentraleTermica);
                c->SetMetodoCalcolo(engine::TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoB2);
            }
        });
        const bool uniforme =
            ripartizione == engine::TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoUniforme;
        EXPECT_EQ(T(*xml, "//generatore[2]/priorita"), uniforme ? "0" : "1");
        EXPECT_EQ(T(*xml, "//generatore[1]/priorita"), "0");
        EXPECT_EQ(T(*xml, "//generatore[1]/temperatura_locale_caldaie"), "15");
        // The tabulated factor 0.1 and a value outside the table.
        EXPECT_EQ(T(*xml, "//caldaia[1]/calcolo_rendimento_analitico/circolazione_acqua"), "2");
        EXPECT_EQ(T(*xml, "//caldaia[1]/calcolo_rendimento_analitico/generatore_peso"), "80");
        EXPECT_EQ(T(*xml, "//caldaia[2]/calcolo_rendimento_analitico/circolazione_acqua"), "0");
        // Two boilers on one gas: one fuel item.
        EXPECT_EQ(Conta(*xml, "//dati_combustibili/combustibile"), 1);
        EXPECT_EQ(T(*xml, "//combustibile/descrizione"), "Gas naturale");
        EXPECT_EQ(T(*xml, "//combustibile/tipo"), "9");
        // The boiler names its fuel by ID, so the two texts must agree whatever number the export
        // assigned.
        EXPECT_EQ(T(*xml, "//caldaia[1]/IDcombustibile"), T(*xml, "//combustibile/ID"));
    }
}

TEST_F(CelesteImpiantiProva, TypeDataOfEachGeneratorKind)
{
    auto xml = Costruisci([&] {
        const auto g = CentraleMotore(centrale)->GetGeneratori();
        const struct {
            const char *classe;
            int id;
        } nuovi[] = {{"Teleriscaldamento", 9901}, {"ScaldaAcqua", 9902}, {"ScaldaAcqua", 9903},
                     {"Cogeneratore", 9904}, {"GeneratoreBiomasse", 9905}};
        // The generators are created by class name directly in the engine and get IDs from 9901
        // up, by which the checks find them. They have no record in the database.
        for (const auto &n : nuovi) {
            const auto item = std::dynamic_pointer_cast<engine::IUNIGeneratore>(g->AddByName(n.classe));
            ASSERT_TRUE(item) << n.classe;
            item->SetID(n.id);
            // The same 50 comes out as 50000 for district heating and the electric boiler but as
            // 50 for cogeneration, so these elements differ in unit by a factor of a thousand.
            item->SetPnh(50);
            item->SetServizi({engine::TUNIServizio::ueServizioAcquaCalda});
        }
        // The two water heaters are created alike. This one becomes an electric storage heater, so
        // it is listed under boiler_elettrico while 9902 stays a gas boiler.
        std::dynamic_pointer_cast<engine::IUNIScaldaAcqua>(g->FindByID(9903))
            ->SetApparecchio(engine::TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoBollitoreElettrico,
                             engine::TUNIGeneratoreApparecchioVersione::ueGeneratoreApparecchioVersioneCustom);
    });
    const struct {
        int id;
        const char *riferimento, *elemento;
    } attesi[] = {
        {9901, "IDteleriscaldamento", "//dati_teleriscaldamento/teleriscaldamento"},
        {9902, "IDboiler_gas", "//dati_boiler_gas/boiler_gas"},
        {9903, "IDboiler_elettrico", "//dati_boiler_elettrici/boiler_elettrico"},
        {9904, "IDcogenerazione", "//dati_cogeneratori/cogenerazione"},
    };
    // Each generator must point at the one entry of its kind, checked by comparing its reference
    // with that entry's ID. The 1 in calcolo_temperature_fluido is also what the last test expects
    // of a generator with hot water as its one service.
    for (const auto &a : attesi) {
        SCOPED_TRACE(a.id);
        EXPECT_EQ(Conta(*xml, a.elemento), 1);
        EXPECT_EQ(T(*xml, "//generatore[ID='" + std::to_string(a.id) + "']/" + a.riferimento),
                  T(*xml, std::string(a.elemento) + "/ID"));
        EXPECT_EQ(T(*xml, "//generatore[ID='" + std::to_string(a.id) + "']/calcolo_temperature_fluido"), "1");
    }
    EXPECT_EQ(T(*xml, "//teleriscaldamento/potenza_nominale"), "50000");
    EXPECT_EQ(T(*xml, "//boiler_elettrico/potenza_nominale"), "50000");
    EXPECT_EQ(T(*xml, "//cogenerazione/potenza_termica_nominale"), "50");
    EXPECT_EQ(T(*xml, "//fonti_rinnovabili/cogenerazione"), "1");
    // A biomass boiler is a boiler and a renewable source.
    EXPECT_EQ(Conta(*xml, "//generatore[ID='9905']/IDcaldaia"), 1);
    EXPECT_EQ(T(*xml, "//fonti_rinnovabili/biomassa"), "1");
    // Gas and electricity: two fuels, each once.
    EXPECT_EQ(Conta(*xml, "//combustibile"), 2);
    EXPECT_EQ(Conta(*xml, "//combustibile[descrizione='Energia elettrica']"), 1);
}

TEST_F(CelesteImpiantiProva, HeatPumpMatrixAndElectricity)
{
    PompaDiCaloreAriaAcqua();
    auto xml = Costruisci();
    EXPECT_EQ(T(*xml, "//fonti_rinnovabili/pompa_calore"), "1");
    EXPECT_EQ(T(*xml, "//fonti_rinnovabili/utilizzate"), "1");
    EXPECT_EQ(T(*xml, "//combustibile/descrizione"), "Energia elettrica");
    EXPECT_EQ(T(*xml, "//combustibile/tipo"), "2");
    EXPECT_EQ(T(*xml, "//combustibile/stato"), "-1");
    // Rows of the matrix are source temperatures and columns are the three sink temperatures 35,
    // 45 and 55.
    const std::string ca = "//pompa_calore/pdc_riscaldamento_acs/riscaldamento/calcolo_analitico/";
    EXPECT_EQ(T(*xml, ca + "punti_pozzo_caldo"), "35 45 55 ");
    // One source temperature a row, in the order of the written list.
    const std::string sorgenti = T(*xml, ca + "punti_sorgente_fredda");
    EXPECT_EQ(Conta(*xml, ca + "dati_gradini/gradino/potenza_out_cop_gue/potenza_out/riga"), kPompaRighe);
    EXPECT_EQ(T(*xml, ca + "dati_gradini/gradino/@numero"), "1");
    EXPECT_EQ(T(*xml, "//generatore/IDpompa_calore"), T(*xml, "//pompa_calore/ID"));
    // The engine keeps the matrix by rising temperatures; each row is a source temperature.
    EXPECT_EQ(sorgenti, "-7 2 7 12 20 ");
    // Row 2 is the source at 2: power 7.5 at 35, 7 at 45 and 6.5 at 55. Row 5 below is the source
    // at 20. If the rows did not follow the written list, values would belong to the wrong
    // temperature.
    EXPECT_EQ(T(*xml, ca + "dati_gradini/gradino/potenza_out_cop_gue/potenza_out/riga[2]"), "7.5 7 6.5 ");
    EXPECT_EQ(T(*xml, ca + "dati_gradini/gradino/potenza_out_cop_gue/cop_gue/riga[5]"), "9 0.6 0.55 ");
    // Hot water too: its own curves.
    EXPECT_EQ(T(*xml, "//pompa_calore/pdc_riscaldamento_acs/acs/punti_sorgente_fredda"), "-7 2 7 12 20 ");
}

// ---------------------------------------------------------------------------
// Solar thermal and storage

TEST_F(CelesteImpiantiProva, SolarPlantLoadsAndCollector)
{
    const int solare = SolareTermicoAcquaCalda();
    auto xml = Costruisci();
    EXPECT_EQ(T(*xml, "//fonti_rinnovabili/solare_termico"), "1");
    const std::string p = "//impianto_solare_termico[ID='" + std::to_string(solare) + "']/";
    EXPECT_EQ(T(*xml, p + "impianto"), "1");
    EXPECT_EQ(T(*xml, p + "metodo_calcolo_circolatori"), "0");
    EXPECT_EQ(T(*xml, p + "potenza_nominale_circolatori"), "40");
    // No tank is present, so the installation code for hot water is 0; with a solar tank the
    // combined project expects 1.
    EXPECT_EQ(T(*xml, p + "installazione_accumulo_acs"), "0");
    // No tank: only the plant-side load.
    EXPECT_EQ(Conta(*xml, "//elenco_carichi_solare_termico/carico"), 1);
    EXPECT_EQ(T(*xml, "//elenco_carichi_solare_termico/carico/descrizione"), "Carico centrale ST 1");
    EXPECT_EQ(T(*xml, "//dati_collettore_solare/area_netta"), "4");
    EXPECT_EQ(T(*xml, p + "IDmodulo_th"), T(*xml, "//dati_collettore_solare/ID"));
    // The solar generator is no "generatore".
    EXPECT_EQ(Conta(*xml, "//generatore[ID='" + std::to_string(solare) + "']"), 0);

    // Exported again from the same engine with the pump power no longer calculated and set to 0;
    // the method changes from 0 to 1 and the power from 40 to 0.
    auto senza = Costruisci([&] {
        const auto st = std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(
            CentraleMotore(centrale)->GetGeneratori()->FindByID(solare));
        ASSERT_TRUE(st);
        st->SetCalcolaWPn(false);
        st->SetWPn(0);
    });
    EXPECT_EQ(T(*senza, p + "metodo_calcolo_circolatori"), "1");
    EXPECT_EQ(T(*senza, p + "potenza_nominale_circolatori"), "0");
}

TEST_F(CelesteImpiantiProva, TanksShareTheirTechnicalDataAndSolarShare)
{
    const int seconda = SecondaCentrale();
    Collega(zona, seconda, 1, 2);
    auto xml = Costruisci([&] {
        int n = 0;
        // The first plant's tank gets ID 90000 and the second's 90001. Volume, loss factor,
        // temperature and place are equal, so one technical entry is enough; the kind and Vbu set
        // on the second do not split it.
        for (int c : {centrale, seconda}) {
            const auto t = CentraleMotore(c)->GetAccumuli()->Add();
            t->SetID(90000 + n++);
            t->SetVnom(300);
            t->Setkboll(1.5);
            t->SetTs(55);
            t->SetUbicazione(engine::TUNIAccumuloUbicazione::ueAccumuloUbicazioneCentraleTermica);
            t->SetServizi({engine::TUNIServizio::ueServizioAcquaCalda});
            if (c == seconda) {
                t->SetTipo(engine::TUNIAccumuloTipo::ueAccumuloSolare);
                // 75 of the nominal volume of 300 is one quarter, which the file gives as 25 for
                // the shared part.
                t->SetVbu(75);
            }
        }
    });
    EXPECT_EQ(Conta(*xml, "//elenco_serbatoi/serbatoio"), 2);
    EXPECT_EQ(Conta(*xml, "//dati_serbatoi/serbatoio"), 1);
    EXPECT_EQ(T(*xml, "//elenco_serbatoi/serbatoio[1]/IDDatiserbatoio"), T(*xml, "//dati_serbatoi/serbatoio/ID"));
    EXPECT_EQ(T(*xml, "//elenco_serbatoi/serbatoio[2]/IDDatiserbatoio"), T(*xml, "//dati_serbatoi/serbatoio/ID"));
    EXPECT_EQ(T(*xml, "//elenco_serbatoi/serbatoio[1]/temperatura_centrale_termica"), "15");
    EXPECT_EQ(T(*xml, "//dati_serbatoi/serbatoio/coefficiente_perdita/posizione_del_serbatoio"), "4");
    EXPECT_EQ(T(*xml, "//elenco_serbatoi/serbatoio[2]/condiviso_solare_centrale/volume_condiviso"), "25");
    EXPECT_EQ(Conta(*xml, "//elenco_serbatoi/serbatoio[2]/solo_solare"), 0);
    // The tank takes the hot-water branch of the scheme.
    EXPECT_GE(Conta(*xml, "//componente[tipo='1' and IDChild='90000']"), 1);
}

// ---------------------------------------------------------------------------
// Networks

TEST_F(CelesteImpiantiProva, PipeCatalogueLayersAndDoublePipe)
{
    // Two layers of one insulant, then a double pipe, on the plant's primary heating network.
    Esegui("INSERT INTO Tubazioni (ID, Nome, TipoFluido, TipoTubazione, Forma, d, n, l1, s1, l2, s2, Doppia, E) "
           "VALUES (9101, 'Rame isolato', 0, 0, 0, 2.0, 2, 0.04, 1.0, 0.04, 2.0, False, 0)");
    // Cross-section sizes come out ten times larger in the file: a diameter of 2.0 becomes 20, a
    // layer of 1.0 becomes 10 and the distance E of 10.0 becomes 100.
    Esegui("INSERT INTO Tubazioni (ID, Nome, TipoFluido, TipoTubazione, Forma, d, n, l1, s1, Doppia, E) "
           "VALUES (9102, 'Doppio', 0, 2, 0, 2.0, 1, 0.035, 1.0, True, 10.0)");
    const int rete = Valore("SELECT ID FROM Distribuzione WHERE IDCentrale = ? AND Servizio = 0 AND Primario = True",
                            centrale)
                         .AsInteger();
    Esegui("INSERT INTO Distribuzione_Tubazioni (ID, ParentID, TuboID, l, DirezioneFlusso) VALUES (9201, ?, 9101, 12, 0)",
           rete);
    Esegui("INSERT INTO Distribuzione_Tubazioni (ID, ParentID, TuboID, l, DirezioneFlusso) VALUES (9202, ?, 9102, 5, NULL)",
           rete);
    auto xml = Costruisci([&] {
        const auto analitico = engine::TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico;
        const auto c = CentraleMotore(centrale);
        c->GetDistribuzioneRiscaldamento()->SetMetodo(analitico);
        c->GetDistribuzioneAcquaCalda()->SetMetodo(analitico);
        // The zone's own networks end with a branch serving the zone.
        const auto z = ZonaMotore(zona);
        z->GetSistemiRiscaldamento()->GetItem(0)->GetDistribuzione()->SetMetodo(analitico);
        z->GetSistemiAcquaCalda()->GetItem(0)->GetDistribuzione()->SetMetodo(analitico);
    });
    EXPECT_EQ(T(*xml, "//ramo[ID='9201']/IDtubo_padre"), "0");
    // Runs form a chain in which each names the one before it: 9201 starts at the circuit with
    // parent 0, and 9202 hangs from 9201.
    EXPECT_EQ(T(*xml, "//ramo[ID='9202']/IDtubo_padre"), "9201");
    EXPECT_EQ(T(*xml, "//ramo[ID='9201']/passaggio"), "1");
    EXPECT_EQ(T(*xml, "//ramo[ID='9202']/posa"), "2");
    EXPECT_EQ(T(*xml, "//ramo[ID='9201']/lunghezza"), "12");
    // One insulant for the two equal layers and the other pipe's own.
    EXPECT_EQ(Conta(*xml, "//isolante_tubazione"), 2);
    // Layers are kept apart although insulants are shared: two for the first pipe and one for the
    // second.
    EXPECT_EQ(Conta(*xml, "//strato_isolamento_tubazione"), 3);
    // The branch gives the IDs of its pipe and its diameter, so these paths go from run to
    // catalogue without knowing the numbers the export assigned.
    const std::string t1 = "//tubazione[ID=//ramo[ID='9201']/IDTubazione]/";
    const std::string d1 = "//diametro[ID=//ramo[ID='9201']/IDDiametro]/";
    EXPECT_EQ(T(*xml, d1 + "diametro_interno"), "20");
    // The layers of 1.0 and 2.0 add up to 30. The diameter over the insulation is then 20 + 2 x 30
    // = 80.
    EXPECT_EQ(T(*xml, d1 + "spessore"), "30");
    EXPECT_EQ(T(*xml, "//range_isolamento_tubazione[1]/a_diametro"), "80");
    EXPECT_EQ(T(*xml, t1 + "doppia_tubazione"), "0");
    EXPECT_EQ(T(*xml, t1 + "distanza_tubazioni"), "0");
    // 100 mm between the axes less the outer diameter 20 + 2 x 10.
    const std::string t2 = "//tubazione[ID=//ramo[ID='9202']/IDTubazione]/";
    EXPECT_EQ(T(*xml, t2 + "doppia_tubazione"), "1");
    EXPECT_EQ(T(*xml, t2 + "distanza_tubazioni"), "60");
    // Terminal branches number above every pipe run of the document.
    const auto terminali = xml->SelectNodes("//ramo[IDzona_servita!=0]");
    ASSERT_EQ(terminali->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The highest run ID in use is 9202, so the zone's two end branches take 9203 and 9204 and
        // cannot clash with stored runs.
        EXPECT_EQ(terminali->GetItem(i)->GetChild("ID")->GetAsInteger(), 9203 + i);
        EXPECT_EQ(terminali->GetItem(i)->GetChild("IDzona_servita")->GetAsInteger(), zona);
        EXPECT_EQ(terminali->GetItem(i)->GetChild("descrizione")->GetText(), "Zona termica");
    }
    // The hot-water branch hangs from the plant's hot-water network, which has no run: its circuit.
    EXPECT_EQ(terminali->GetItem(1)->GetChild("IDtubo_padre")->GetAsInteger(), 0);
    EXPECT_EQ(T(*xml, "//ramo[ID='9201']/rete"), "0");
}

TEST_F(CelesteImpiantiProva, AirHandlingUnitDuctsInFlowOrder)
{
    // A rectangular insulated duct and a round bare one.
    Esegui("INSERT INTO Tubazioni (ID, Nome, TipoFluido, Forma, a, b, d, n, l1, s1, Interna) "
           "VALUES (9301, 'Canale rettangolare', 1, 1, 30, 20, 0, 1, 0.04, 2, True)");
    // This duct has n 0 and no layers, so it is expected to point at insulant 0.
    Esegui("INSERT INTO Tubazioni (ID, Nome, TipoFluido, Forma, a, b, d, n, Interna) "
           "VALUES (9302, 'Canale circolare', 1, 0, 0, 0, 200, 0, False)");
    const int primaria = Valore("SELECT ID FROM Distribuzione WHERE IDCentrale = ? AND Servizio = 0 AND Primario = True",
                                centrale)
                             .AsInteger();
    // Two secondary networks of the plant, X1 as 9501 and X2 as 9502. The engine gets networks
    // with the same IDs further down, which ties them to the ducts stored here.
    for (const char *nome : {"X1", "X2"})
        Esegui("INSERT INTO Distribuzione (ID, IDCentrale, Servizio, Primario, Nome) VALUES (?, ?, 0, False, ?)",
               Variant::Array({std::string(nome) == "X1" ? 9501 : 9502, centrale, std::string(nome)}));
    // Three networks have one duct in each direction. The expected file order goes by direction
    // before network, 9403, 9404, 9405, 9406; an export that went network by network would give
    // 9403, 9405, 9404, 9406, so the table can tell the two apart.
    const struct {
        int id, distribuzione, tubo, direzione;
    } rami[] = {
        {9401, primaria, 9301, 0}, {9402, primaria, 9302, 1}, {9403, 9501, 9301, 0},
        {9404, 9502, 9302, 0},     {9405, 9501, 9302, 1},     {9406, 9502, 9301, 1},
    };
    for (const auto &r : rami)
        Esegui("INSERT INTO Distribuzione_Tubazioni (ID, ParentID, TuboID, l, DirezioneFlusso) VALUES (?, ?, ?, 4, ?)",
               Variant::Array({r.id, r.distribuzione, r.tubo, r.direzione}));
    auto xml = Costruisci([&] {
        const auto c = CentraleMotore(centrale);
        c->SetHasUTA(true);
        // The two powers set here, 120 and 80, add up to the 200 expected for the unit's fans.
        c->GetUTA()->SetPsup(120);
        c->GetUTA()->SetPext(80);
        c->GetUTA()->SetBatteriaRiscaldamento(true);
        c->GetUTA()->SetetaRec(0.7);
        const auto secondarie = c->GetDistribuzioneSecondariaRiscaldamento();
        for (int id : {9501, 9502}) secondarie->Add()->SetID(id);
        // Mechanical ventilation is expected in the file as type 3, with a reference from the zone
        // to the plant's unit.
        ZonaMotore(zona)->SetTipoVentilazione(engine::TUNITipoVentilazione::ueVentilazioneMeccanica);
    });
    IDUnivoci(*xml);
    // The air circuit, its unit and its duct network.
    const std::string aria = T(*xml, "//circuito_secondario[tipo='2']/ID");
    EXPECT_NE(T(*xml, "//circuito_secondario[tipo='2']/descrizione").find(" (UTA)"), std::string::npos);
    EXPECT_EQ(T(*xml, "//uta[1]/descrizione"), "UTA - Centrale termica");
    EXPECT_EQ(T(*xml, "//uta[1]/potenza_nominale_ventilatori"), "200");
    EXPECT_EQ(T(*xml, "//uta[1]/rendimento_recuperatore"), "0.6");
    // The air circuit's ID ties the parts together: the duct network, the unit's IDPrjduct and the
    // UTA connection must carry the same number.
    EXPECT_EQ(T(*xml, "//rete_canali/ID"), aria);
    EXPECT_EQ(T(*xml, "//rete_canali/IDUta"), T(*xml, "//uta[1]/ID"));
    EXPECT_EQ(T(*xml, "//uta[1]/IDPrjduct"), aria);
    EXPECT_EQ(Conta(*xml, "//connessione[descrizione='UTA' and IDImpianto='" + aria + "']"), 1);
    // The zone is ventilated by the plant's unit.
    EXPECT_EQ(T(*xml, "//zona/ventilazione/IDuta"), T(*xml, "//uta[1]/ID"));
    EXPECT_EQ(T(*xml, "//zona/ventilazione/tipo"), "3");
    // Plant ducts in each direction, then X1 and X2 in direction 0, then in direction 1.
    std::vector<std::string> ordine;
    // Ducts serving a zone are excluded, leaving the six stored ones. Each entry joins the duct's
    // ID and its parent's, so order and tree are compared together.
    const auto canali = xml->SelectNodes("//elenco_canali/canale[IDzona_servita='0']");
    for (int i = 0; i < canali->GetCount(); ++i)
        ordine.push_back(canali->GetItem(i)->GetChild("ID")->GetText() + "<" +
                         canali->GetItem(i)->GetChild("IDcanale_padre")->GetText());
    // Secondary ducts of direction 0 hang from 9401 and those of direction 1 from 9402, so the two
    // directions form separate trees.
    EXPECT_EQ(ordine, (std::vector<std::string>{"9401<0", "9402<0", "9403<9401", "9404<9401", "9405<9402",
                                                "9406<9402"}));
    // Sides of 30 and 20 and the layer of 2 are written ten times larger, like the pipe sizes.
    EXPECT_EQ(T(*xml, "//canale[ID='9401']/base"), "300");
    EXPECT_EQ(T(*xml, "//canale[ID='9401']/altezza"), "200");
    EXPECT_EQ(T(*xml, "//canale[ID='9401']/spessore"), "20");
    // Interna True gives 0 here and False gives 1 for 9402.
    EXPECT_EQ(T(*xml, "//canale[ID='9401']/passaggio"), "0");
    EXPECT_EQ(T(*xml, "//canale[ID='9401']/IDIsolante"), T(*xml, "//isolante_tubazione/ID"));
    EXPECT_EQ(T(*xml, "//canale[ID='9402']/diametro"), "20");
    EXPECT_EQ(T(*xml, "//canale[ID='9402']/IDIsolante"), "0");
    EXPECT_EQ(T(*xml, "//canale[ID='9402']/passaggio"), "1");
    EXPECT_EQ(T(*xml, "//canale[ID='9405']/rete"), "1");
    // Ducts carry no pipe catalogue.
    EXPECT_EQ(Conta(*xml, "//strato_isolamento_tubazione"), 0);
}

// ---------------------------------------------------------------------------
// The whole file

TEST_F(CelesteImpiantiProva, ReferenceProjectValidatesWithUniqueIDsAndRepeatsByteForByte)
{
    // Two units, three zones; a boiler plant with solar collectors, a solar
    // tank, an air-handling unit and a photovoltaic plant shared with a second plant.
    int zona2 = 0;
    const int unita2 = SecondaUnita(zona2);
    const int zona3 = Oggetto(doc->Zone, "Zona giorno", unita2, document::tree::kZonaTermica, 2,
                              {{"ParentID", unita2}, {"Classificazione", 0}, {"Volume", 30.0}, {"Superficie", 10.0},
                               {"Riscaldata", true}});
    Oggetto(doc->Stanze, "Cucina", zona3, document::tree::kStanzaRiscaldata, 1,
            {{"ParentID", zona3}, {"Area", 10.0}, {"Volume", 27.0}, {"Ti", 20.0}, {"Ricambi", 0.5}});
    Collega(zona3, centrale, 3, 1);
    const int seconda = SecondaCentrale();
    // The third zone is served by both plants, which brings two links for one zone into the
    // project.
    Collega(zona3, seconda, 1, 2);
    const int solare = SolareTermicoAcquaCalda();
    // Called here rather than left to Costruisci because the electric plant, the tank and the air
    // unit below are put straight into the engine. Everything that lives in the database has to be
    // added above this line.
    Calcola();
    const auto e = doc->GetEngine();
    const auto fv = e->GetCentraliElettriche()->Add();
    fv->SetID(9700);
    const auto pannello = fv->GetGeneratori()->Add();
    pannello->SetID(9701);
    pannello->SetTilt(30);
    pannello->SetPotenzaPicco(12, 1.8);
    const auto c = CentraleMotore(centrale);
    // Both heating plants point at the same photovoltaic plant, so writing it once for each of
    // them would repeat its ID.
    for (const auto &p : {c, CentraleMotore(seconda)}) p->GetCentraleElettrica()->SetCentraleElettrica(fv);
    const auto t = c->GetAccumuli()->Add();
    t->SetID(9800);
    t->SetTipo(engine::TUNIAccumuloTipo::ueAccumuloSolare);
    t->SetVnom(300);
    // With Vbu 0 nothing is shared with the plant, so the tank is expected as solely solar with a
    // shared part of 0, unlike the tank with 75 in the storage test, which has no solo_solare
    // element.
    t->SetVbu(0);
    t->SetServizi({engine::TUNIServizio::ueServizioAcquaCalda});
    c->SetHasUTA(true);
    // Water and air are both set as carriers, and the scheme is later expected to hold one circuit
    // of kind 2, the air circuit.
    c->GetDistribuzioneRiscaldamento()->SetFluidoTermovettore(
        {engine::TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua, engine::TUNIFluidoTermovettore::ueFluidoTermovettoreAria});

    auto xml = Costruisci();
    // A copy is needed because the next Costruisci overwrites testo.
    const std::string primo = testo;
    IDUnivoci(*xml);
    EXPECT_EQ(Conta(*xml, "//elenco_ui/unita_immobiliare"), 2);
    EXPECT_EQ(Conta(*xml, "//elenco_zone/zona"), 3);
    EXPECT_EQ(Conta(*xml, "//centrale_termica"), 2);
    // The photovoltaic plant once, named by both plants.
    EXPECT_EQ(Conta(*xml, "//impianto_solare_fotovoltaico"), 1);
    EXPECT_EQ(Conta(*xml, "//centrale_termica[IDfotovoltaico='9700']"), 2);
    EXPECT_EQ(T(*xml, "//fonti_rinnovabili/solare_fotovoltaico"), "1");
    EXPECT_EQ(T(*xml, "//generatore_parziale/ID"), "9701");
    // Partial generator and module both carry the panel's ID, 9701, so the reference can be
    // checked against a fixed number.
    EXPECT_EQ(T(*xml, "//generatore_parziale/IDmodulo_fv"), "9701");
    EXPECT_EQ(T(*xml, "//modulo_fv/potenza_nominale_picco"), "1.8");
    EXPECT_EQ(Conta(*xml, "//elenco_carichi_solare_fotovoltaico/carico"), 1);
    // The solar tank: both solar loads and the solar store, and the scheme's tank.
    const std::string st = "//impianto_solare_termico[ID='" + std::to_string(solare) + "']/";
    EXPECT_EQ(T(*xml, st + "installazione_accumulo_acs"), "1");
    EXPECT_EQ(Conta(*xml, st + "installazione_accumulo_riscaldamento"), 0);
    EXPECT_EQ(Conta(*xml, "//elenco_carichi_solare_termico/carico"), 2);
    // With the tank there are two solar loads, where the plant without one has a single load; the
    // first refers to tank 9800.
    EXPECT_EQ(T(*xml, "//elenco_carichi_solare_termico/carico[1]/IDComponente"), "9800");
    EXPECT_EQ(T(*xml, "//serbatoio_accumulo/IDDatiserbatoio"), "9800");
    EXPECT_EQ(T(*xml, "//elenco_serbatoi/serbatoio[ID='9800']/solo_solare/destinazione_uso"), "2");
    EXPECT_EQ(T(*xml, "//elenco_serbatoi/serbatoio[ID='9800']/condiviso_solare_centrale/volume_condiviso"), "0");
    // The air-handling unit of the plant feeds the air circuit.
    EXPECT_EQ(Conta(*xml, "//uta"), 1);
    EXPECT_EQ(CircuitiSchema(*xml, centrale, 2).size(), 1u);
    EXPECT_EQ(T(*xml, "//fonti_rinnovabili/utilizzate"), "1");

    // Same engine and no callback: any difference would come from the export itself, such as
    // numbering carried over from the first run or an unstable order.
    auto secondo = Costruisci();
    EXPECT_EQ(testo, primo);
}

TEST_F(CelesteImpiantiProva, HotWaterOnlyGeneratorHasNoHeatingBranch)
{
    auto xml = Costruisci([&] {
        // Taking heating away from the generator must remove the heating branch from the scheme
        // but leave the hot-water one, which the checks on kinds 0 and 1 tell apart.
        CentraleMotore(centrale)->GetGeneratori()->GetItem(0)->SetServizi({engine::TUNIServizio::ueServizioAcquaCalda});
    });
    EXPECT_EQ(T(*xml, "//generatore/calcolo_temperature_fluido"), "1");
    EXPECT_EQ(T(*xml, "//generatore/potenza_nominale_terminali"), "0");
    EXPECT_EQ(Conta(*xml, "//elenco_pompe/pompa"), 1);
    EXPECT_TRUE(CircuitiSchema(*xml, centrale, 0).empty());
    EXPECT_EQ(CircuitiSchema(*xml, centrale, 1).size(), 1u);
}

}  // namespace
}  // namespace kelvo::certificates
