#include "EdificioProva.h"
#include "VerificaDatiProva.h"

#include "editor/VerificaDati.h"
#include "lib/util/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvo;
using namespace kelvo::editor;
using kelvo::editor::testing::EdificioProva;
using kelvo::editor::testing::Liste;

namespace {

std::vector<std::string> Testi(const framework::TVerificaDatiTable &t)
{
    std::vector<std::string> r;
    for (const auto &row : t.Rows()) r.push_back(row.Descrizione);
    return r;
}

bool Contiene(const framework::TVerificaDatiTable &t, const std::string &testo)
{
    const auto r = Testi(t);
    return std::find(r.begin(), r.end(), testo) != r.end();
}

const framework::TVerificaDatiRow *Riga(const framework::TVerificaDatiTable &t, const std::string &testo)
{
    for (const auto &row : t.Rows())
        if (row.Descrizione == testo) return &row;
    return nullptr;
}

} // namespace

class VerificaDatiEdificio : public EdificioProva {
protected:
    Liste liste;
    std::unique_ptr<TControlliEdificio> controlli;
    void SetUp() override
    {
        EdificioProva::SetUp();
        controlli = std::make_unique<TControlliEdificio>(liste, *doc);
    }
    void Esegui()
    {
        liste.Essenziali.Clear();
        liste.Importanti.Clear();
        controlli->Esegui();
    }
};

TEST_F(VerificaDatiEdificio, ARequiredValueIsMissingOrInvalid)
{
    struct Caso {
        Variant valore;
        bool zeroAmmesso;
        const char *atteso;  // nullptr: no row
    };
    const Caso casi[] = {
        {Variant::Null(), false, "Valore"},
        {Variant(std::string()), false, "Valore"},
        {Variant(std::string("  ")), true, "Valore"},
        {Variant(-1.0), false, "Valore: valore non valido"},
        {Variant(-1.0), true, "Valore: valore non valido"},
        {Variant(0.0), false, "Valore: valore non valido"},
        {Variant(0.0), true, nullptr},
        {Variant(0.001), false, nullptr},
        {Variant(std::string("abc")), false, nullptr},
    };
    for (const Caso &c : casi) {
        liste.Essenziali.Clear();
        controlli->CheckRequiredValue(c.valore, liste.Essenziali, 7, "edValore", "Valore", c.zeroAmmesso);
        if (!c.atteso) {
            EXPECT_TRUE(liste.Essenziali.Empty()) << c.valore.AsString();
        } else {
            ASSERT_EQ(liste.Essenziali.Rows().size(), 1u) << c.valore.AsString();
            EXPECT_EQ(liste.Essenziali.Rows()[0].Descrizione, c.atteso);
            EXPECT_EQ(liste.Essenziali.Rows()[0].Controllo, "edValore");
        }
    }
    // The same item and control twice: the first message stays.
    liste.Essenziali.Clear();
    controlli->CheckRequiredValue(Variant::Null(), liste.Essenziali, 7, "edValore", "Primo");
    controlli->CheckRequiredValue(Variant(-2.0), liste.Essenziali, 7, "edValore", "Secondo");
    EXPECT_EQ(Testi(liste.Essenziali), std::vector<std::string> {"Primo"});
    // Without the unique rule both stay; archive rows are placed in their archive.
    controlli->AddCheck(liste.Essenziali, 7, "edValore", "Terzo", 0, false);
    controlli->AddCheck(liste.Importanti, 5, "Lambda", "Materiale", 1);
    controlli->AddCheck(liste.Importanti, 6, "", "Combustibile", 2);
    EXPECT_EQ(liste.Essenziali.Rows().size(), 2u);
    EXPECT_EQ(liste.Importanti.Rows()[0].Localizzazione, "Archivio dei materiali");
    EXPECT_EQ(liste.Importanti.Rows()[0].Archivio, 1);
    EXPECT_EQ(liste.Importanti.Rows()[1].Localizzazione, "Archivio dei combustibili");
}

TEST(VerificaDati, LayoutLocators)
{
    EXPECT_EQ(TControlliEdificio::FormatLocalizzazione(12, "", 5), "12");
    EXPECT_EQ(TControlliEdificio::FormatLocalizzazione(-4, "Solai", 0), "-4|Solai");
    EXPECT_EQ(TControlliEdificio::FormatLocalizzazione(12, "Terreno", 3), "12|Terreno|3");
}

TEST(VerificaDati, SeasonsAndTheirOverlap)
{
    EXPECT_TRUE(GiornoStagioneValido(29, 2));
    EXPECT_FALSE(GiornoStagioneValido(30, 2));
    EXPECT_FALSE(GiornoStagioneValido(0, 10));
    EXPECT_TRUE(GiornoStagioneValido(31, 12));
    struct Caso {
        TStagioni s;
        bool inizio, fine;
        const char *nome;
    };
    const Caso casi[] = {
        {{10, 15, 4, 15, 5, 1, 9, 30}, false, false, "heating October-April, cooling May-September"},
        {{10, 15, 4, 15, 4, 15, 9, 30}, true, false, "cooling from the day heating ends"},
        {{10, 15, 4, 14, 4, 15, 9, 30}, false, false, "cooling from the day after"},
        {{6, 1, 7, 31, 5, 1, 8, 31}, true, false, "heating inside the cooling period"},
        {{10, 15, 4, 15, 6, 1, 10, 20}, false, true, "cooling ending after heating starts"},
        {{11, 1, 3, 31, 12, 1, 1, 31}, true, true, "cooling inside a heating period past the year's end"},
    };
    for (const Caso &c : casi) {
        const TSovrapposizione o = SovrapposizioneStagioni(c.s);
        EXPECT_EQ(o.Inizio, c.inizio) << c.nome;
        EXPECT_EQ(o.Fine, c.fine) << c.nome;
    }
}

TEST_F(VerificaDatiEdificio, TheTestBuildingsGapsAreFound)
{
    // The small building was made without these values: the plant's and the
    // zone's distribution temperatures, the zone's terminal units and its
    // cooling (no plant serves it), and the boiler's simplified-method data.
    Esegui();
    EXPECT_EQ(Testi(liste.Essenziali),
              (std::vector<std::string> {"Conduttività terreno",
                                         "Finestra: perimetro vetrata",
                                         "Finestra: trasmittanza finestra",
                                         "Centrale termica: temperatura di mandata distribuzione riscaldamento",
                                         "Centrale termica: temperatura di ritorno distribuzione riscaldamento",
                                         "Centrale termica: portata distribuzione riscaldamento",
                                         "Zona termica: fattore di correzione fve,t",
                                         "Zona termica: potenza progetto unità terminali riscaldamento",
                                         "Zona termica: numero unità terminali riscaldamento",
                                         "Zona termica: temperatura mandata distribuzione acqua riscaldamento",
                                         "Zona termica: temperatura ritorno distribuzione acqua riscaldamento",
                                         "Zona termica: portata distribuzione riscaldamento",
                                         "Zona termica: il servizio raffrescamento non è associato ad una centrale termica",
                                         "Zona termica: potenza progetto unità terminali raffrescamento",
                                         "Zona termica: numero unità terminali raffrescamento",
                                         "Zona termica: temperatura mandata distribuzione acqua raffrescamento",
                                         "Zona termica: temperatura ritorno distribuzione acqua raffrescamento",
                                         "Zona termica: portata distribuzione raffrescamento",
                                         "Generatore a combustione: ubicazione",
                                         "Generatore a combustione: fluido termovettore",
                                         "Generatore a combustione: potenza utile a carico intermedio",
                                         "Generatore a combustione: potenza ausiliari a potenza nominale",
                                         "Generatore a combustione: potenza ausiliari a potenza intermedia",
                                         "Generatore a combustione: potenza ausiliari a carico nullo"}));
    EXPECT_EQ(Testi(liste.Importanti),
              (std::vector<std::string> {"Indirizzo", "Numero civico", "CAP", "Temperatura esterna di progetto estiva",
                                         "Regione", "Codice catastale", "Zona vento",
                                         "Dati di ingresso dell'attestato: indicare progetto energetico o rilievo "
                                         "sull'edificio",
                                         "Relazione tecnica: descrizione del progetto (\"Edificio:\")",
                                         "Relazione tecnica: committente", "Relazione tecnica: progettista impianti termici",
                                         "Relazione tecnica: direttore impianti termici",
                                         "Dichiarazione di rispondenza: soggetto firmatario",
                                         "Dichiarazione di rispondenza: data"}));
    EXPECT_EQ(liste.Essenziali.Rows()[0].ID, NodoDiTipo(102));
    EXPECT_EQ(liste.Essenziali.Rows()[0].Controllo, "ceCondTerreno");
    EXPECT_EQ(liste.Outcome, 3);  // the lists alone: the outcome is the window's
}

// An electric plant covers only the zones linked to it: each zone left out
// is named, and none once linked.
TEST_F(VerificaDatiEdificio, AZoneLeftOutOfTheElectricPlantIsNamed)
{
    const std::string avviso =
        "Zona termica Zona: non collegata alla centrale elettrica, i suoi consumi elettrici non ne sono coperti";
    EdificioProva::Esegui("UPDATE Tree SET Nome = 'Zona' WHERE ID = ?", zona);
    Esegui();
    EXPECT_EQ(Riga(liste.Importanti, avviso), nullptr) << "no electric plant, nothing to link";
    const int centrale = Oggetto(doc->CentraliElettriche, "FV", NodoDiTipo(114), 115, 1, {});
    EdificioProva::Esegui("UPDATE CentraliTermiche SET ID_FV = ?", centrale);
    Esegui();
    const framework::TVerificaDatiRow *riga = Riga(liste.Importanti, avviso);
    ASSERT_NE(riga, nullptr) << "linked to the heating plant only";
    EXPECT_EQ(riga->ID, zona);
    EXPECT_EQ(riga->Controllo, "edCentraleElettrica");
    EdificioProva::Esegui("UPDATE Zone SET ID_FV = ?", centrale);
    Esegui();
    EXPECT_EQ(Riga(liste.Importanti, avviso), nullptr);
}

// A municipality taken from an archive that lacks its site data leaves them
// empty: each is listed, and a real 0 (design temperature, altitude) is not.
TEST_F(VerificaDatiEdificio, EverySiteDatumTheCalculationReadsIsListedWhenMissing)
{
    Generali({{"Regione", "3"}, {"CodiceCatastale", "F205"}, {"ZonaVento", 1}, {"TempEsternaEstiva", 32.0}});
    // The technical report's subjects are typed and the certificate says its
    // input data: only the site's gaps are left.
    Generali({{"Descrizione", "Palazzina"}, {"Committente", "Luca Verdi"}, {"Progettista", "Ing. Anna Rossi"},
              {"Direttore", "Ing. Anna Rossi"}, {"Risp_Data", EncodeDate(2026, 3, 15)}});
    EdificioProva::Esegui("UPDATE Certificazioni SET DatiIngresso = 1");
    Esegui();
    EXPECT_EQ(Testi(liste.Importanti), (std::vector<std::string> {"Indirizzo", "Numero civico", "CAP"}));
    const struct {
        const char *campo;
        Variant valore;
        const char *riga, *controllo;  // riga nullptr: no row
    } casi[] = {
        {"TempEsterna", Variant::Null(), "Temperatura esterna di progetto invernale", "ceTempEsterna"},
        {"TempEsterna", Variant(0.0), nullptr, nullptr},
        {"TempEsternaEstiva", Variant::Null(), "Temperatura esterna di progetto estiva", "ceTempEsternaEstiva"},
        {"TempEsternaEstiva", Variant(0.0), nullptr, nullptr},
        {"Altitudine", Variant::Null(), "Altitudine", "ceAltitudine"},
        {"Altitudine", Variant(0.0), nullptr, nullptr},
        {"Regione", Variant::Null(), "Regione", "cbRegione"},
        {"CodiceCatastale", Variant(std::string(" ")), "Codice catastale", "edCodiceCatastale"},
        {"ZonaVento", Variant(0), "Zona vento", "cbZonaVento"},
    };
    for (const auto &c : casi) {
        Generali({{"TempEsterna", -5.0}, {"TempEsternaEstiva", 32.0}, {"Altitudine", 122.0}, {"Regione", "3"},
                  {"CodiceCatastale", "F205"}, {"ZonaVento", 1}});
        Generali({{c.campo, c.valore}});
        Esegui();
        std::vector<std::string> attese = {"Indirizzo", "Numero civico", "CAP"};
        if (c.riga) attese.insert(attese.begin() + 3, c.riga);
        EXPECT_EQ(Testi(liste.Importanti), attese) << c.campo;
        if (!c.riga) continue;
        const auto &righe = liste.Importanti.Rows();
        const auto r = std::find_if(righe.begin(), righe.end(), [&](const auto &x) { return x.Descrizione == c.riga; });
        ASSERT_NE(r, righe.end());
        EXPECT_EQ(r->Controllo, c.controllo);
        EXPECT_EQ(r->ID, NodoDiTipo(102));
    }
}

// A position kept from another place puts the certificate there: one
// outside the area of the site's province is named, the site's own too.
TEST_F(VerificaDatiEdificio, APositionOutsideTheSitesProvinceIsNamed)
{
    const std::string certificato = "Coordinate della certificazione (45,46427; 9,18951) fuori dalla provincia del "
                                    "comune (BO)",
                      sito = "Coordinate del sito (45,47000; 9,19000) fuori dalla provincia del comune (BO)";
    Generali({{"Comune", "Bologna"}, {"Provincia", "BO"}, {"Latitudine", 44.494}, {"Longitudine", 11.343}});
    Modifica(doc->Certificazioni, certificazione, {{"CoordinateGISY", 45.46427}, {"CoordinateGISX", 9.18951}});
    Esegui();
    const auto *r = Riga(liste.Importanti, certificato);
    ASSERT_NE(r, nullptr) << ::testing::PrintToString(Testi(liste.Importanti));
    EXPECT_EQ(r->ID, certificazione);
    EXPECT_FALSE(Contiene(liste.Importanti, sito));
    // At the province's edge (Porretta Terme, in the Apennines) the position is the province's.
    Modifica(doc->Certificazioni, certificazione, {{"CoordinateGISY", 44.15}, {"CoordinateGISX", 10.97}});
    Generali({{"Latitudine", 45.47}, {"Longitudine", 9.19}});
    Esegui();
    EXPECT_FALSE(Contiene(liste.Importanti, "Coordinate della certificazione (44,15000; 10,97000) fuori dalla "
                                            "provincia del comune (BO)"));
    r = Riga(liste.Importanti, sito);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ID, NodoDiTipo(102));
    EXPECT_EQ(r->Controllo, "edLatitudine");
}

TEST_F(VerificaDatiEdificio, GeneralDataAndTheAuditsOwnSiteData)
{
    Generali({{"Classificazione", Variant::Null()}, {"URInterna", 0.0}});
    Esegui();
    EXPECT_TRUE(Contiene(liste.Essenziali, "Classificazione edificio"));
    EXPECT_TRUE(Contiene(liste.Essenziali, "Umidità relativa interna invernale: valore non valido"));
    Generali({{"Classificazione", 0}, {"URInterna", 50.0}});

    std::string basse, fredde;
    for (int m = 0; m < 12; ++m) {
        basse += " 0.40";
        fredde += "-0.50";
    }
    Generali({{"TipoCalcolo", 1}, {"Temperature", basse}, {"DefinisciStagione", true}, {"MeseIRisc", 2},
              {"GiornoIRisc", 29}, {"MeseFRisc", 4}, {"GiornoFRisc", 31}, {"PeriodoEstivo", false}});
    Esegui();
    EXPECT_FALSE(Contiene(liste.Essenziali, "Classificazione edificio"));
    EXPECT_TRUE(Contiene(liste.Essenziali, "Temperature medie mensili"));
    EXPECT_FALSE(Contiene(liste.Essenziali, "Giorno iniziale stagione riscaldamento errato"));
    EXPECT_TRUE(Contiene(liste.Essenziali, "Giorno finale stagione riscaldamento errato"));
    Generali({{"Temperature", fredde}, {"GiornoFRisc", 30}, {"PeriodoEstivo", true}, {"MeseIRaffr", 3},
              {"GiornoIRaffr", 1}, {"MeseFRaffr", 8}, {"GiornoFRaffr", 31}});
    Esegui();
    EXPECT_FALSE(Contiene(liste.Essenziali, "Temperature medie mensili"));
    EXPECT_FALSE(Contiene(liste.Essenziali, "Giorno finale stagione riscaldamento errato"));
    EXPECT_TRUE(Contiene(liste.Essenziali, "Il periodo di raffrescamento si sovrappone al periodo di riscaldamento"));
}

TEST_F(VerificaDatiEdificio, StructuresWindowsAndCertifications)
{
    const int parete = Valore("SELECT ID FROM Strutture WHERE Tipologia = 0").AsInteger();
    Modifica(doc->Strutture, parete, {{"Spessore", 0.0009}});
    Esegui();
    EXPECT_TRUE(Contiene(liste.Essenziali, "Struttura: spessore nullo"));
    Modifica(doc->Strutture, parete, {{"Spessore", 0.001}, {"U", 0.0}});
    Esegui();
    EXPECT_FALSE(Contiene(liste.Essenziali, "Struttura: spessore nullo"));
    EXPECT_TRUE(Contiene(liste.Essenziali, "Struttura: trasmittanza non valida"));
    Modifica(doc->Strutture, parete, {{"U", 0.3}});

    const int finestra = Valore("SELECT ID FROM Finestre").AsInteger();
    Modifica(doc->Finestre, finestra, {{"Doppio_Serramento", true}, {"Ag1", Variant::Null()}});
    Esegui();
    bool interna = false;
    for (const auto &row : liste.Essenziali.Rows())
        if (row.ID == finestra && row.Descrizione == "Finestra interna: area vetrata") {
            interna = true;
            EXPECT_EQ(row.Controllo, "AreaVetrataEdit1");
        }
    EXPECT_TRUE(interna) << ::testing::PrintToString(Testi(liste.Essenziali));
    EXPECT_TRUE(Contiene(liste.Essenziali, "Finestra esterna: perimetro vetrata"));
    EXPECT_TRUE(Contiene(liste.Essenziali, "Finestra: resistenza intercapedine"));
    Modifica(doc->Finestre, finestra, {{"Doppio_Serramento", false}});

    EdificioProva::Esegui("DELETE FROM Certificazioni_Subalterni");
    Esegui();
    ASSERT_TRUE(Contiene(liste.Essenziali, "Nessun subalterno associato alla certificazione"));
    EXPECT_EQ(liste.Essenziali.Rows().back().ID, certificazione);
    EXPECT_EQ(liste.Essenziali.Rows().back().Controllo, "Grid");
}

namespace {

// The rows of one item, in order.
std::vector<std::string> Di(const framework::TVerificaDatiTable &t, int id)
{
    std::vector<std::string> r;
    for (const auto &row : t.Rows())
        if (row.ID == id) r.push_back(row.Descrizione);
    return r;
}

std::string Profilo(double valore, int n = 24)
{
    std::string r = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Document>";
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", valore);
    for (int i = 0; i < n; ++i) r += std::string("<item>") + b + "</item>";
    return r + "</Document>";
}

} // namespace

TEST_F(VerificaDatiEdificio, PlantsTheirZonesAndStorage)
{
    // Thousandths are shared only under the rules before 2015.
    Generali({{"DataApplicazione", kelvo::editor::testing::kData2014}});
    Modifica(doc->Zone, zona, {{"Millesimi", 1000.0}});
    Esegui();
    EXPECT_FALSE(Contiene(liste.Essenziali, "Zone termiche servite: millesimi totali superiori da 1000"));
    Modifica(doc->Zone, zona, {{"Millesimi", 1001.0}});
    Esegui();
    const auto *millesimi = Riga(liste.Essenziali, "Zone termiche servite: millesimi totali superiori da 1000");
    ASSERT_TRUE(millesimi);
    EXPECT_EQ(millesimi->ID, centrale);
    EXPECT_EQ(millesimi->Controllo, "GridZone");

    // The heating row of a primary distribution names its frame and service.
    const auto *tf = Riga(liste.Essenziali, "Centrale termica: temperatura di mandata distribuzione riscaldamento");
    ASSERT_TRUE(tf);
    EXPECT_EQ(tf->Controllo, "FrameDistr.ceTf|0");
    EdificioProva::Esegui("UPDATE Distribuzione SET Tf = 0 WHERE IDCentrale = ? AND Servizio = 0", centrale);
    Esegui();
    EXPECT_TRUE(Contiene(liste.Essenziali,
                         "Centrale termica: temperatura di mandata distribuzione riscaldamento: valore non valido"));
    // Hot water is never asked its temperatures.
    EXPECT_FALSE(Contiene(liste.Essenziali, "Centrale termica: temperatura di mandata distribuzione acqua calda"));

    // A second plant: linked to no zone, without generators.
    const int seconda = Oggetto(doc->CentraliTermiche, "Centrale 2", Valore("SELECT ParentID FROM Tree WHERE ID = ?",
                                                                            centrale).AsInteger(),
                                document::tree::kCentraleTermica, 2, {{"TipoSistema", 1}});
    Esegui();
    EXPECT_EQ(Di(liste.Importanti, seconda), std::vector<std::string> {"Centrale termica \"Centrale 2\": non assegnata ad una zona"});
    EXPECT_TRUE(Contiene(liste.Essenziali, "Centrale termica: nessun generatore definito"));
    // Linked to the zone for heating too: the zone's heating has two plants.
    doc->Zone_Centrali.Append();
    Scrivi(doc->Zone_Centrali, {{"IDZona", zona}, {"IDCentrale", seconda}, {"Servizi", 1}, {"Posizione", 2}});
    Esegui();
    EXPECT_TRUE(Contiene(liste.Essenziali, "Zona termica: il servizio riscaldamento è associato a più di una centrale termica"));
    EXPECT_TRUE(Di(liste.Importanti, seconda).empty());

    // A tank of known loss is asked its loss, not the insulation.
    const int accumulo = Oggetto(doc->Accumuli, "Accumulo", centrale, 118, 3,
                                 {{"TipoSistema", 0}, {"V", 200.0}, {"KNoto", true}, {"Ts", 60.0}});
    Esegui();
    EXPECT_EQ(Di(liste.Essenziali, accumulo), std::vector<std::string> {"Accumulo: dispersione termica"});
}

TEST_F(VerificaDatiEdificio, TheHeatingSystemsOfAZoneAreNumbered)
{
    // Three heating systems on the zone, the third without its efficiency.
    const int sistemi = Valore("SELECT COUNT(*) FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0", zona).AsInteger();
    for (int i = sistemi; i < 3; ++i) {
        EdificioProva::Esegui("INSERT INTO Zone_Sistemi (ParentID, Servizio, TerminaliIndex, REmiss, RReg, P, NumTerm) "
                              "VALUES (?, 0, 0, 95, 97, 5, 2)",
                              zona);
        const int sistema = Valore("SELECT Max(ID) FROM Zone_Sistemi").AsInteger();
        EdificioProva::Esegui("INSERT INTO Distribuzione (IDSistema, Servizio, Fluido, Tf, Tr, Portata, RDis, "
                              "MetodoCalcoloDistribuzione, MetodoCalcoloTemperatura) VALUES (?, 0, 1, 70, 60, 1, 96, 0, 1)",
                              sistema);
    }
    const int terzo = Valore("SELECT Max(ID) FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0", zona).AsInteger();
    EdificioProva::Esegui("UPDATE Zone_Sistemi SET REmiss = NULL WHERE ID = ?", terzo);
    Esegui();
    const auto *r = Riga(liste.Essenziali, "Zona termica: rendimento di emissione riscaldamento");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Controllo, "edREmiss|2");
    EXPECT_EQ(r->ID, zona);
    // Cooling rows carry their suffix and no index.
    const auto *raff = Riga(liste.Essenziali, "Zona termica: numero unità terminali raffrescamento");
    ASSERT_TRUE(raff);
    EXPECT_EQ(raff->Controllo, "ceNumTermRaff");
}

TEST_F(VerificaDatiEdificio, ThermalGeneratorsByKind)
{
    const int caldaia = NodoDiTipo(document::tree::kGeneratoreTermico);
    const std::string bruciatore = "Generatore a combustione: potenza assorbita dal bruciatore";
    // A multi-stage burner of the analytic method: 0 is refused once.
    Modifica(doc->GeneratoriTermici, caldaia, {{"MetodoCalcolo", 1}, {"TipoModulo", 1}, {"PBruciatore", 0.0}});
    Esegui();
    int righe = 0;
    for (const auto &row : liste.Essenziali.Rows())
        if (row.ID == caldaia && row.Controllo == "cePBruciatore") {
            ++righe;
            EXPECT_EQ(row.Descrizione, bruciatore + ": valore non valido");
        }
    EXPECT_EQ(righe, 1);
    // The condensing analytic boiler needs the fuel's stoichiometric data.
    EXPECT_TRUE(Contiene(liste.Essenziali, "Combustibile \"Gas naturale\": volume aria stechiometrica"));
    const auto *fuel = Riga(liste.Essenziali, "Combustibile \"Gas naturale\": volume aria stechiometrica");
    EXPECT_EQ(fuel->Archivio, 2);
    EXPECT_EQ(fuel->Localizzazione, "Archivio dei combustibili");

    Modifica(doc->GeneratoriTermici, caldaia, {{"MetodoCalcolo", 2}});
    const int metano = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();

    // The cogenerator's hourly hot-water profile sums to 100 within typing.
    const int cogeneratore =
        Oggetto(doc->GeneratoriTermici, "Cogeneratore", centrale, document::tree::kGeneratoreTermico, 2,
                {{"Tipologia", 3}, {"TipoSistema", 1}, {"Combustibile", metano}, {"Potenza", 10.0},
                 {"PotenzaElettrica", 5.0}, {"RTU100", 60.0}, {"ReCog", 30.0}, {"cgTipo", 0}, {"cgFCtermin", 0.5},
                 {"cgFCelmin", 0.5}, {"cgToutmax", 80.0}, {"cgToutavg", 60.0}, {"cgN", 1}});
    const std::string somma = "Cogenerazione: dati di profilo orario ACS non validi, somma diversa da 100";
    struct Caso {
        std::string xml;
        std::vector<std::string> righe;
    };
    const Caso casi[] = {
        {Profilo(100.0 / 24), {}},
        {Profilo(4.1667), {}},
        {Profilo(99.5 / 24), {somma}},
        {"<?xml version=\"1.0\"?><Document><item>50</item><item></item><item>50</item></Document>",
         {"Cogenerazione: dati di profilo orario ACS non validi"}},
        {"", {somma}},
    };
    ASSERT_EQ(Valore("SELECT Combustibile FROM GeneratoriTermici WHERE ID = ?", cogeneratore).AsInteger(), metano);
    for (const Caso &c : casi) {
        Modifica(doc->GeneratoriTermici, cogeneratore, {{"cgpwh", c.xml.empty() ? Variant::Null() : Variant(c.xml)}});
        Esegui();
        EXPECT_EQ(Di(liste.Essenziali, cogeneratore), c.righe) << c.xml;
    }
    // The cogenerator also asks the fuel's reference efficiencies, once.
    int riferimento = 0;
    for (const auto &row : liste.Essenziali.Rows())
        riferimento += row.Descrizione == "Combustibile \"Gas naturale\": rendimento per la produzione separata di calore";
    EXPECT_EQ(riferimento, 1);

    // A fuel the document does not hold.
    EdificioProva::Esegui("UPDATE GeneratoriTermici SET Combustibile = 9999 WHERE ID = ?", caldaia);
    Esegui();
    EXPECT_TRUE(Contiene(liste.Essenziali, "Generatore a combustione: combustibile utilizzato"));
    EdificioProva::Esegui("UPDATE GeneratoriTermici SET Combustibile = ? WHERE ID = ?", Variant::Array({metano, caldaia}));
    doc->GeneratoriTermici.Requery();

    // A heat pump's map: the second row empty.
    const int pompa =
        Oggetto(doc->GeneratoriTermici, "Pompa di calore", centrale, document::tree::kGeneratoreTermico, 3,
                {{"Tipologia", 2}, {"TipoSistema", 1}, {"TipoPompa", 1}, {"Combustibile", 0}, {"pdcTipoMacchina", 0},
                 {"pdcFunzionamento", 0}, {"pdcTBivalente", -7.0}, {"pdcTOL", -10.0}, {"pdcTCutoffMinh", -10.0},
                 {"pdcTOffh", 20.0}, {"pdcTipoSorgenteFredda", 0},
                 {"pdcDati", "<?xml version=\"1.0\"?><Document><data><row><col><P>5</P><COP>3</COP></col></row>"
                             "<row/></data></Document>"}});
    Esegui();
    EXPECT_EQ(Di(liste.Essenziali, pompa),
              std::vector<std::string> {"Pompa di calore: valori di potenza/COP non inseriti"});
    Modifica(doc->GeneratoriTermici, pompa,
             {{"pdcDati", "<?xml version=\"1.0\"?><Document><data><row><col><P>5</P><COP>0</COP></col>"
                          "<col><P>0</P><COP>3</COP></col></row></data></Document>"}});
    Esegui();
    EXPECT_EQ(Di(liste.Essenziali, pompa), std::vector<std::string> {"Pompa di calore: dati di COP non validi"});
}

// What the technical report prints of a boiler must be there: the loading
// of one that burns biomass, the load sharing of a plant of several generators.
TEST_F(VerificaDatiEdificio, TheBoilersLoadingAndLoadSharingTheReportPrints)
{
    const int caldaia = NodoDiTipo(document::tree::kGeneratoreTermico);
    const std::string caricamento = "Generatore a combustione: tipo caricamento",
                      ripartizione = "Generatore a combustione: ripartizione del carico";
    const auto righe = [&] {
        Esegui();
        std::vector<std::string> r;
        for (const auto &row : liste.Essenziali.Rows())
            if (row.ID == caldaia && (row.Descrizione == caricamento || row.Descrizione == ripartizione))
                r.push_back(row.Controllo);
        return r;
    };
    // Alone in its plant, a gas boiler without either value has nothing to share and burns no biomass.
    EdificioProva::Esegui("UPDATE GeneratoriTermici SET RipartizioneCarico = NULL, bioTipo = NULL WHERE ID = ?", caldaia);
    doc->GeneratoriTermici.Requery();
    EXPECT_TRUE(righe().empty());

    if (!doc->Combustibili.Active()) doc->Combustibili.Open();
    doc->Combustibili.Append();
    Scrivi(doc->Combustibili, {{"Nome", "Pellet"}, {"Tipologia", 6}, {"Stato", 2}, {"PCI", 4.9}, {"fp", 0.3},
                               {"fprinn", 0.7}, {"fem", 0.0}});
    const int pellet = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    EdificioProva::Esegui("UPDATE GeneratoriTermici SET Combustibile = ? WHERE ID = ?", Variant::Array({pellet, caldaia}));
    doc->GeneratoriTermici.Requery();
    EXPECT_EQ(righe(), std::vector<std::string> {"cbbioTipo"});
    Modifica(doc->GeneratoriTermici, caldaia, {{"bioTipo", 0}});
    EXPECT_TRUE(righe().empty()) << "manual loading (0) is a choice";

    SolareTermicoAcquaCalda();
    EXPECT_EQ(righe(), std::vector<std::string> {"cbRipartizioneCarico"});
    Modifica(doc->GeneratoriTermici, caldaia, {{"RipartizioneCarico", 1}});
    EXPECT_TRUE(righe().empty());
}

TEST_F(VerificaDatiEdificio, BuildingsUnitsAndZones)
{
    // The audit asks the unit's bills, each value in its band of the grid.
    Generali({{"TipoCalcolo", 1}});
    const int bollette = Valore("SELECT MIN(ID) FROM Tree WHERE Tipo = 152 AND ParentID = ?", subalterno).AsInteger();
    ASSERT_GT(bollette, 0);
    EdificioProva::Esegui("INSERT INTO Subalterni_Fatture (IDSubalterno, Combustibile, DataInizio, DataFine, Consumo, "
                          "Prezzo) VALUES (?, 1, 43000, 43365, 1000, 0.9)",
                          subalterno);
    EdificioProva::Esegui("INSERT INTO Subalterni_Fatture (IDSubalterno, Combustibile, DataInizio, DataFine, Consumo, "
                          "Prezzo) VALUES (?, 1, 43365, 43730, 1000, 0.9)",
                          subalterno);
    Esegui();
    const auto *costo = Riga(liste.Essenziali, "Fatture e bollette: costo annuale");
    ASSERT_TRUE(costo);
    EXPECT_EQ(costo->ID, bollette);
    EXPECT_EQ(costo->Controllo, "GridFatturaView.Bands[3]");
    EXPECT_EQ(Di(liste.Essenziali, bollette), std::vector<std::string> {"Fatture e bollette: costo annuale"});
    Generali({{"TipoCalcolo", 0}});
    Esegui();
    EXPECT_TRUE(Di(liste.Essenziali, bollette).empty());

    // A zone without rooms; a unit without zones; a building without units.
    EdificioProva::Esegui("DELETE FROM Tree WHERE Tipo = ?", document::tree::kStanzaRiscaldata);
    Esegui();
    EXPECT_TRUE(Contiene(liste.Essenziali, "Zona termica: Nessun locale assegnato"));
    EdificioProva::Esegui("UPDATE [Zone] SET ParentID = NULL, Riscaldata = 1 WHERE ID = ?", zona);
    Esegui();
    EXPECT_EQ(Di(liste.Essenziali, subalterno), std::vector<std::string> {"Nessuna zona termica inserita"});
    EXPECT_FALSE(Contiene(liste.Essenziali, "Zona termica: Nessun locale assegnato"));
}

TEST_F(VerificaDatiEdificio, ZoneVentilationAndHotWater)
{
    Modifica(doc->Zone, zona, {{"Fvet", 1.0}, {"TipoVentilazione", 0}});
    Esegui();
    EXPECT_FALSE(Contiene(liste.Essenziali, "Zona termica: coefficiente di esposizione al vento (e)"));
    Modifica(doc->Zone, zona, {{"TipoVentilazione", 1}, {"DirezioneFlussoVentilazione", 2}, {"FreeCooling", true}});
    Esegui();
    const auto *e = Riga(liste.Essenziali, "Zona termica: coefficiente di esposizione al vento (e)");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Controllo, "VentilazioneFrame.edCoeffEspVentoe");
    EXPECT_TRUE(Contiene(liste.Essenziali, "Zona termica: Portata d'aria notturna"));
    // A dwelling needs hot water.
    Modifica(doc->Zone, zona, {{"ProduzioneACS", false}});
    Esegui();
    EXPECT_TRUE(Contiene(liste.Essenziali, "Produzione ACS obbligatoria per edifici residenziali"));
    // A distribution efficiency missing: hot water's is named with "acqua"
    // once, heating's water distribution as such.
    Modifica(doc->Zone, zona, {{"ProduzioneACS", true}});
    EdificioProva::Esegui("UPDATE Distribuzione SET RDis = NULL, Fluido = 1");
    Esegui();
    for (const char *t : {"Zona termica: rendimento di distribuzione acqua calda",
                          "Zona termica: rendimento di distribuzione acqua riscaldamento"})
        EXPECT_TRUE(Contiene(liste.Essenziali, t) || Contiene(liste.Importanti, t)) << t;
    // A linked plant that covers nothing, named once.
    EdificioProva::Esegui("UPDATE Zone_Centrali SET Servizi = 0 WHERE IDZona = ?", zona);
    Esegui();
    EXPECT_TRUE(Contiene(liste.Essenziali, "Zona termica: la centrale termica \"" +
                                               Valore("SELECT Nome FROM Tree WHERE ID = ?", centrale).AsString() +
                                               "\" non copre alcun servizio"));
}

TEST_F(VerificaDatiEdificio, RoomsAndTheirStructuresWithoutLayout)
{
    Modifica(doc->Stanze, locale, {{"Ti", Variant::Null()}, {"Area", 0.0}});
    const int parete = Valore("SELECT MIN(ID) FROM Stanze_Strutture WHERE ParentID = ?", locale).AsInteger();
    EdificioProva::Esegui("UPDATE Stanze_Strutture SET Esposizione = NULL, Area = NULL WHERE ID = ?", parete);
    Esegui();
    EXPECT_EQ(Di(liste.Essenziali, locale),
              (std::vector<std::string> {"Locale: area netta: valore non valido", "Locale: temperatura interna"}));
    EXPECT_EQ(Di(liste.Essenziali, parete),
              (std::vector<std::string> {"Struttura: area totale", "Struttura: esposizione"}));
    // A temperature of 0 °C is a temperature.
    Modifica(doc->Stanze, locale, {{"Ti", 0.0}, {"Area", 100.0}});
    Esegui();
    EXPECT_TRUE(Di(liste.Essenziali, locale).empty());

    // A sunspace's room with no structures lacks both kinds, and is not a
    // dwelling's room without structures.
    const int serra = doc->AddTreeNode("Serra", NodoDiTipo(document::tree::kZoneNonCalcolate),
                                       document::tree::kZonaNonCalcolata, 1);
    EdificioProva::Esegui("INSERT INTO [Zone] (ID, Riscaldata, Tipo, TipoLocale) VALUES (?, 0, 3, 1)", serra);
    const int vano = doc->AddTreeNode("Serra", serra, document::tree::kStanzaNonRiscaldata, 1);
    EdificioProva::Esegui("INSERT INTO Stanze (ID, ParentID, Area, Volume, Ti, Ricambi) VALUES (?, ?, 10, 30, 15, 0.5)",
                          Variant::Array({vano, serra}));
    Esegui();
    EXPECT_EQ(Di(liste.Essenziali, vano), (std::vector<std::string> {"Locale: nessuna struttura interna associata",
                                                                     "Locale: nessuna struttura esterna associata"}));
    // An internal wall towards the dwelling meets the first need; its
    // adjacent room is asked for.
    const int interna = Oggetto(doc->Strutture, "Parete interna", NodoDiTipo(document::tree::kPareti), 50, 5,
                                {{"Tipologia", 1}, {"Spessore", 12.0}, {"Dati_Produttore", true}, {"U", 1.8}});
    const int muro = doc->AddTreeNode("Parete interna", vano, document::tree::kStanzaStruttura, 1);
    EdificioProva::Esegui("INSERT INTO Stanze_Strutture (ID, ParentID, StructID, Area) VALUES (?, ?, ?, 12)",
                          Variant::Array({muro, vano, interna}));
    Esegui();
    EXPECT_EQ(Di(liste.Essenziali, vano), std::vector<std::string> {"Locale: nessuna struttura esterna associata"});
    EXPECT_EQ(Di(liste.Essenziali, muro), std::vector<std::string> {"Struttura: locale adiacente"});
}

TEST_F(VerificaDatiEdificio, ScenarioMeasuresAndMaterials)
{
    const int scenari = doc->AddTreeNode("Scenario", Variant::Null(), document::tree::kScenario, 50);
    const int intervento = doc->AddTreeNode("Cappotto", scenari, 184, 1);
    EdificioProva::Esegui("INSERT INTO Scenari (ID) VALUES (?)", scenari);
    struct Caso {
        double costo, detrazioni;
        bool riga;
    };
    for (const Caso &c : {Caso {1000, 1000, false}, Caso {1000, 1000.01, true}}) {
        EdificioProva::Esegui("DELETE FROM ScenariInterventi");
        EdificioProva::Esegui("INSERT INTO ScenariInterventi (ID, ParentID, Costo, Detrazioni, DetrazioniAnni) VALUES "
                              "(?, ?, ?, ?, 10)",
                              Variant::Array({intervento, scenari, c.costo, c.detrazioni}));
        liste.Essenziali.Clear();
        controlli->CheckScenarioMeasures();
        EXPECT_EQ(Contiene(liste.Essenziali, "Detrazione superiore al costo"), c.riga) << c.detrazioni;
    }
    liste.Essenziali.Clear();
    controlli->CheckScenarios();
    EXPECT_TRUE(liste.Essenziali.Empty());

    // Materials are rows of the materials archive; its folders (the root 1, a
    // folder 2) carry no data and are not asked for any.
    EdificioProva::Esegui("INSERT INTO Materiali (Nome, Tipo, Scenario) VALUES ('Materiali', 1, 0)");
    const int radice = Valore("SELECT Max(ID) FROM Materiali").AsInteger();
    EdificioProva::Esegui("INSERT INTO Materiali (Nome, Tipo, Scenario, ParentID) VALUES ('Intonaci', 2, 0, ?)", radice);
    const int cartella = Valore("SELECT Max(ID) FROM Materiali").AsInteger();
    EdificioProva::Esegui("INSERT INTO Materiali (Nome, Tipo, Scenario, Densita, CaloreSpecifico) VALUES "
                          "('Intonaco', 49, 0, 1400, 1000)");
    const int materiale = Valore("SELECT Max(ID) FROM Materiali").AsInteger();
    liste.Essenziali.Clear();
    controlli->CheckMaterials();
    EXPECT_EQ(Di(liste.Essenziali, materiale), std::vector<std::string> {"Materiale \"Intonaco\": conduttività"});
    EXPECT_TRUE(Di(liste.Essenziali, radice).empty());
    EXPECT_TRUE(Di(liste.Essenziali, cartella).empty());
    EXPECT_EQ(Riga(liste.Essenziali, "Materiale \"Intonaco\": conduttività")->Localizzazione, "Archivio dei materiali");
    EdificioProva::Esegui("UPDATE Materiali SET Spessore = 2 WHERE ID = ?", materiale);
    liste.Essenziali.Clear();
    controlli->CheckMaterials();
    EXPECT_EQ(Di(liste.Essenziali, materiale), std::vector<std::string> {"Materiale \"Intonaco\": conduttanza"});
}

// The kind of works said on the works' page agrees with the building: a new
// building is no building of decades ago, and has no renovation items.
TEST_F(VerificaDatiEdificio, ANewBuildingOfAnOldYearOrWithRenovationItemsIsNamed)
{
    const std::string anno = "Edificio di nuova costruzione con anno di costruzione 1975, più di 5 anni prima del "
                             "titolo abilitativo (2026): indicare l'intervento sull'edificio esistente";
    const std::string voci = "Edificio di nuova costruzione con interventi di riqualificazione di un edificio esistente";
    struct Caso {
        int TipoIntervento, Anno;
        Variant Lavori;
        bool Anno1975, Voci;
    };
    const Caso casi[] = {
        {1, 1975, Variant::Null(), true, false},
        {1, 2021, Variant::Null(), false, false},  // 5 years: still the new building's own
        {1, 2025, 2, false, true},
        {1, 2025, 0, false, false},
        {6, 1975, 2, false, false},  // a renovation of the 1975 flat
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::to_string(c.TipoIntervento) + " " + std::to_string(c.Anno));
        Generali({{"TipoIntervento", c.TipoIntervento},
                  {"AnnoCostruzione", c.Anno},
                  {"DataConcessione", EncodeDate(2026, 3, 1)},
                  {"InterventiInvolucro", c.Lavori}});
        Esegui();
        const int lavori = NodoDiTipo(103);
        EXPECT_EQ(Contiene(liste.Importanti, anno), c.Anno1975);
        EXPECT_EQ(Contiene(liste.Importanti, voci), c.Voci);
        for (const auto &row : liste.Importanti.Rows())
            if (row.Descrizione == anno || row.Descrizione == voci) {
                EXPECT_EQ(row.ID, lavori);
                EXPECT_EQ(row.Controllo, "cbTipoIntervento");
            }
    }
}

// The rules follow the permit's date: a date of application in another
// period of the law is named on the method page, with the law that changes.
TEST_F(VerificaDatiEdificio, ADateOfApplicationInAnotherLegalPeriodThanThePermitsIsNamed)
{
    const std::string inizio = "La data di applicazione delle verifiche (";
    struct Caso {
        TDateTime Applicazione;
        Variant Permesso;
        std::string Messaggio;  // empty: none
    };
    const Caso casi[] = {
        {EncodeDate(2026, 1, 15), EncodeDate(2020, 6, 1),
         inizio + "15/01/2026) e la data del titolo abilitativo (01/06/2020) ricadono in periodi normativi diversi "
                  "(D.Lgs. 192/2005, art. 4-bis, comma 1 dal 01/01/2021)"},
        {EncodeDate(2022, 6, 13), EncodeDate(2022, 6, 12),
         inizio + "13/06/2022) e la data del titolo abilitativo (12/06/2022) ricadono in periodi normativi diversi "
                  "(D.Lgs. 199/2021, Allegato III dal 13/06/2022)"},
        {EncodeDate(2026, 1, 15), EncodeDate(2023, 3, 1), ""},
        {EncodeDate(2026, 1, 15), Variant::Null(), ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(DateTimeToStr(c.Applicazione));
        Generali({{"DataConcessione", c.Permesso}});
        Generali({{"DataApplicazione", c.Applicazione}});
        Esegui();
        std::vector<std::string> trovati;
        for (const auto &row : liste.Importanti.Rows())
            if (row.Descrizione.rfind(inizio, 0) == 0) {
                trovati.push_back(row.Descrizione);
                EXPECT_EQ(row.ID, NodoDiTipo(103));
                EXPECT_EQ(row.Controllo, "edDataApplicazione");
            }
        EXPECT_EQ(trovati, c.Messaggio.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Messaggio});
    }
}

// The independence declaration of new buildings on an existing one, and the
// certificate's input data, are asked by the check.
TEST_F(VerificaDatiEdificio, TheCertificatesDeclarationAndInputDataAreAsked)
{
    const std::string dichiarazione = "Dichiarazione di indipendenza degli edifici di nuova costruzione (comma a) per "
                                      "un edificio esistente: sceglierne la tipologia";
    const std::string ingresso = "Dati di ingresso dell'attestato: indicare progetto energetico o rilievo sull'edificio";
    struct Caso {
        int TipoIntervento;
        Variant Dichiarazione, Ingresso;
        bool AvvisoDichiarazione, AvvisoIngresso;
    };
    const Caso casi[] = {
        {0, 0, Variant::Null(), true, true},   // an existing flat sold with no works
        {6, 1, 2, false, false},
        {1, 0, 1, false, false},               // a new building declares case a)
        {0, Variant::Null(), 3, false, true},  // no case chosen is the print's own notice
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::to_string(c.TipoIntervento));
        Generali({{"TipoIntervento", c.TipoIntervento}});
        EdificioProva::Esegui("UPDATE Certificazioni SET APEDichiarazioneIndipendenza = ?, DatiIngresso = ?",
                              Variant::Array({c.Dichiarazione, c.Ingresso}));
        Esegui();
        EXPECT_EQ(Contiene(liste.Importanti, dichiarazione), c.AvvisoDichiarazione);
        EXPECT_EQ(Contiene(liste.Importanti, ingresso), c.AvvisoIngresso);
    }
}

// The 2015 technical report's header and signature: each blank one is asked on
// its page; the declaration is signed by the designer when no signatory is typed.
TEST_F(VerificaDatiEdificio, TheTechnicalReportsBuildingSubjectsAndDeclarationAreAsked)
{
    const std::vector<std::string> avvisi = {
        "Relazione tecnica: descrizione del progetto (\"Edificio:\")", "Relazione tecnica: committente",
        "Relazione tecnica: progettista impianti termici", "Relazione tecnica: direttore impianti termici",
        "Dichiarazione di rispondenza: soggetto firmatario", "Dichiarazione di rispondenza: data"};
    auto chiesti = [&] {
        std::vector<std::string> r;
        for (const std::string &a : avvisi)
            if (Contiene(liste.Importanti, a)) r.push_back(a);
        return r;
    };
    const Campi pieni = {{"Descrizione", "Appartamento al primo piano"}, {"Committente", "Luca Verdi"},
                         {"Progettista", "Ing. Anna Rossi"}, {"Direttore", "Geom. Paolo Neri"},
                         {"Risp_Firmatario", Variant::Null()}, {"Risp_Data", EncodeDate(2026, 3, 15)}};
    struct Caso {
        const char *Campo;
        Variant Valore;
        std::vector<std::string> Chiesti;
    };
    const Caso casi[] = {
        {"Descrizione", "", {avvisi[0]}},
        {"Committente", "  ", {avvisi[1]}},
        {"Progettista", Variant::Null(), {avvisi[2], avvisi[4]}},
        {"Direttore", "", {avvisi[3]}},
        {"Risp_Data", Variant::Null(), {avvisi[5]}},
        {"Risp_Firmatario", "Ing. Anna Rossi", {}},
    };
    Generali(pieni);
    Esegui();
    EXPECT_EQ(chiesti(), std::vector<std::string>{});
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Campo);
        Generali(pieni);
        Generali({{c.Campo, c.Valore}});
        Esegui();
        EXPECT_EQ(chiesti(), c.Chiesti);
    }
    // A signatory signs in place of the designer.
    Generali({{"Progettista", Variant::Null()}, {"Risp_Firmatario", "Ing. Anna Rossi"}});
    Esegui();
    EXPECT_EQ(chiesti(), (std::vector<std::string>{avvisi[2]}));
    // The report of the rules before 2015 has other pages.
    Generali({{"Progettista", Variant::Null()}, {"Risp_Firmatario", Variant::Null()}, {"Descrizione", ""},
              {"DataApplicazione", EncodeDate(2014, 3, 1)}});
    Esegui();
    EXPECT_EQ(chiesti(), std::vector<std::string>{});
}

// The footprint at ground level is needed by the renewable power of new
// buildings and major renovations only: a flat's renovation runs without it.
TEST_F(VerificaDatiEdificio, TheFootprintIsAskedWhereTheRenewablePowerNeedsIt)
{
    const std::string pianta = "Superficie in pianta dell'edificio al livello del terreno";
    EdificioProva::Esegui("UPDATE Edifici SET SuperficiePianta = NULL");
    for (auto [tipo, chiesta] : {std::pair{1, true}, std::pair{3, true}, std::pair{6, false}, std::pair{7, false},
                                 std::pair{0, false}}) {
        SCOPED_TRACE(tipo);
        Generali({{"TipoVerifica", 1}, {"TipoIntervento", tipo}, {"RistrutturazioneTotale", false}});
        Esegui();
        EXPECT_EQ(Contiene(liste.Essenziali, pianta), chiesta);
    }
}


// A declared U stands for the structure's layers: one more than 10 % away
// from them is named; a structure without layers has nothing to compare.
TEST_F(VerificaDatiEdificio, ADeclaredTransmittanceFarFromItsLayersIsNamed)
{
    const int parete = Valore("SELECT ID FROM Strutture WHERE Tipologia = 0").AsInteger();
    auto avviso = [&] {
        for (const auto &row : liste.Importanti.Rows())
            if (row.ID == parete && row.Descrizione.starts_with("Struttura: la trasmittanza dichiarata")) return row.Descrizione;
        return std::string();
    };
    Esegui();
    EXPECT_EQ(avviso(), "") << "no layers";
    // 30 cm of brick, lambda 0,25: R 1,2, with 0,13 + 0,04 U 0,730.
    EdificioProva::Esegui("INSERT INTO Materiali (Posizione, Tipo, Nome, Categoria, Densita, Lambda, CaloreSpecifico, "
                          "Mu, Spessore) VALUES (1, 49, 'Laterizio', 0, 800, 0.25, 840, 7, 30)");
    const int laterizio = Valore("SELECT Max(ID) FROM Materiali").AsInteger();
    EdificioProva::Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, 1, 30)",
                          Variant::Array({Variant(parete), Variant(laterizio)}));
    EdificioProva::Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04 WHERE ID = ?", parete);
    Esegui();
    EXPECT_EQ(avviso(), "Struttura: la trasmittanza dichiarata (0,300 W/m²K) differisce di oltre il 10% da quella dei "
                        "suoi strati (0,730 W/m²K)");
    for (auto [u, nominata] : {std::pair{0.66, false}, std::pair{0.65, true}, std::pair{0.80, false}, std::pair{0.81, true}}) {
        SCOPED_TRACE(u);
        Modifica(doc->Strutture, parete, {{"U", u}});
        Esegui();
        EXPECT_EQ(!avviso().empty(), nominata);
    }
    // The layers alone, with no declared U, are what the calculation takes.
    Modifica(doc->Strutture, parete, {{"Dati_Produttore", false}});
    Esegui();
    EXPECT_EQ(avviso(), "");
}
