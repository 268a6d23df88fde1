#include "EdificioProva.h"

#include "editor/VerificaDati.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvo;
using namespace kelvo::editor;
using kelvo::editor::testing::EdificioProva;

namespace {

struct Liste : framework::TVerificaDatiRules {
    void RunChecks(framework::TDocumentBase *) override {}
};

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
    EXPECT_EQ(Testi(liste.Importanti), (std::vector<std::string> {"Indirizzo", "Numero civico", "CAP"}));
    EXPECT_EQ(liste.Essenziali.Rows()[0].ID, NodoDiTipo(102));
    EXPECT_EQ(liste.Essenziali.Rows()[0].Controllo, "ceCondTerreno");
    EXPECT_EQ(liste.Outcome, 3);  // the lists alone: the outcome is the window's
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
