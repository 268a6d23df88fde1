// The two templates of the 2015 technical report against the module: every
// name they use is declared, everything the module declares is printed, and
// the whole report on the calculated test building prints the sections of
// the decree's scheme with their verdicts.

#include "TestPaths.h"
#include "reports/Legge10_2015Prova.h"
#include "reports/PdfProva.h"

#include "lib/util/StrUtils.h"
#include "reports/template/TemplateEngine.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>

namespace kelvo::editor {
namespace {

using reports::TStampaLegge10_2015;
using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;
using testing::Legge10_2015;

class Modelli2015 : public Legge10_2015, public ::testing::WithParamInterface<const char *> {};

TEST_P(Modelli2015, TheTemplateUsesWhatTheModuleDeclaresAndAllOfIt)
{
    const std::string file = GetParam();
    Calcola();
    auto r = Stampa();
    r->FillVariables();
    const std::vector<db::TDataSet *> bande = r->Bands();
    auto banda = [&](const std::string &n) -> db::TDataSet * {
        for (db::TDataSet *b : bande)
            if (SameText(b->Name(), n)) return b;
        return nullptr;
    };
    const rtf::Document modello =
        rtf::ReadRtf(reports::testing::ReadFile((std::string(KELVO_SOURCE_DIR) + "/data/Template/") + file));
    std::set<std::string> usati;
    for (const reports::tmpl::TTemplateName &n : reports::tmpl::TemplateNames(modello, file)) {
        usati.insert(Utf8Lower(n.Name));
        switch (n.Kind) {
        case reports::tmpl::TTemplateName::Band: EXPECT_TRUE(banda(n.Name)) << n.Name; break;
        case reports::tmpl::TTemplateName::Function: EXPECT_TRUE(r->EkRTF1.HasFunction(n.Name)) << n.Name; break;
        default: {
            const size_t punto = n.Name.find('.');
            if (punto == std::string::npos) {
                EXPECT_TRUE(r->EkRTF1.HasVariable(n.Name)) << n.Name;
            } else {
                db::TDataSet *b = banda(n.Name.substr(0, punto));
                EXPECT_TRUE(b && b->FindField(n.Name.substr(punto + 1))) << n.Name;
            }
        }
        }
    }
    std::vector<std::string> richiesti{"ffloat", "IsNumber", "Conduzione", "pdcTipo", "pdcEsterno", "pdcUtenze",
                                       "PurgeStrutture", "PurgeChiusureTrasparenti", "GetImageStruttura", "GetGlaser",
                                       "X", "bit", "FiltraServizio", "SetImageFormat"};
    for (const auto &v : r->EkRTF1.Variables()) richiesti.push_back(v.Name);
    // Every field there is something to print for: not the codes the scroll
    // event, the purges, the filter and the structure calculator read.
    const std::set<std::string> interni{"id",
                                        "tipologia",
                                        "divisorio",
                                        "strutture.glaser",
                                        "strati.tipo",
                                        "strati.ventilazione",
                                        "strati.calorespecifico",
                                        "strati.categoria",
                                        "chiusuretrasparenti.nord",
                                        "pdc2.servizi",
                                        "generatoricombustione.servizi"};
    // The external windows' ggl table is Emilia-Romagna's: the national report
    // gives the solar factor in the transparent closures' table alone.
    const bool nazionale = file == "Legge10_2015.rtf";
    for (db::TDataSet *b : bande) {
        if (nazionale && SameText(b->Name(), "FinestreEsterne")) continue;
        richiesti.push_back(b->Name());
        for (const auto &f : b->Fields()) {
            const std::string nome = b->Name() + "." + f->FieldName();
            if (!interni.count(Utf8Lower(f->FieldName())) && !interni.count(Utf8Lower(nome))) richiesti.push_back(nome);
        }
    }
    for (const std::string &n : richiesti) EXPECT_TRUE(usati.count(Utf8Lower(n))) << file << " lacks " << n;
    EXPECT_EQ(r->EkRTF1.Variables().size(), 241u + 2u) << "the report's own variables and the two footers";
    EXPECT_EQ(bande.size(), 26u);
}

INSTANTIATE_TEST_SUITE_P(, Modelli2015, ::testing::Values("Legge10_2015.rtf", "Legge10_EmiliaRomagna.rtf"),
                         [](const auto &info) { return info.index == 0 ? std::string("Nazionale") : std::string("EmiliaRomagna"); });

// The whole report printed to PDF, as the preview prints it; Ritocco, when
// given, changes what the fill set before the template runs.
std::string Relazione(Legge10_2015 &Prova, TStampaLegge10_2015 &r, const std::string &Nome,
                      const std::function<void()> &Ritocco = {})
{
    std::filesystem::create_directories(Prova.app + "/Template");
    for (const char *f : {"Legge10_2015.rtf", "Legge10_EmiliaRomagna.rtf"})
        std::filesystem::copy_file((std::string(KELVO_SOURCE_DIR) + "/data/Template/") + f, Prova.app + "/Template/" + f,
                                   std::filesystem::copy_options::overwrite_existing);
    if (Ritocco) {
        EXPECT_NO_THROW({
            r.FillVariables();
            Ritocco();
            r.EkRTF1.Run(r.Bands());
        });
    } else {
        EXPECT_NO_THROW(r.CreateReport());
    }
    const std::string pdf = std::getenv("KELVO_KEEP_PDF") ? std::string(std::getenv("KELVO_KEEP_PDF")) + "-" + Nome
                                                          : Prova.dir + "/" + Nome;
    ScriviPdf(r.GetOutputFileName(), pdf);
    if (std::getenv("KELVO_KEEP_PDF"))
        std::filesystem::copy_file(r.GetOutputFileName(), pdf + ".rtf", std::filesystem::copy_options::overwrite_existing);
    return HaProgramma("pdftotext") ? Uscita("pdftotext -layout '" + pdf + "' -") : std::string();
}

TEST_F(Legge10_2015, TheWholeReportPrintsTheSectionsOfTheSchemeInOrder)
{
    // The PDF's text of "ti", "tt" or "fi" does not read back: the texts looked for have none.
    Generali({{"TipoIntervento", 1}});
    Calcola();
    ASSERT_TRUE(doc->GetEngine()->IsDM2015());
    // KELVO_KEEP_DOC keeps the calculated project, to open it in the program.
    if (const char *keep = std::getenv("KELVO_KEEP_DOC")) doc->SaveAs(keep);
    auto r = Stampa();
    EXPECT_EQ(r->GetTemplateName(), "Legge10_2015.rtf");
    const std::string testo = Relazione(*this, *r, "legge10_2015.pdf");
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    size_t dopo = 0;
    for (const char *atteso :
         {"RELAZIONE TECNICA", "Nuove costruzioni,", "1. INFORMAZIONI GENERALI",
          "2. FATTORI TIPOLOGICI", "3. PARAMETRI CLIMATICI", "4. DATI TECNICI E COSTRUTTIVI", "5. DATI RELATIVI AGLI IMPIANTI",
          "6. PRINCIPALI RISULTATI DEI CALCOLI", "7. ELEMENTI SPECIFICI", "8. VALUTAZIONI SPECIFICHE",
          "9. DOCUMENTAZIONE ALLEGATA", "10. DICHIARAZIONE DI RISPONDENZA"}) {
        const size_t p = testo.find(atteso, dopo);
        EXPECT_NE(p, std::string::npos) << atteso;
        if (p != std::string::npos) dopo = p;
    }
    for (const char *atteso : {"Parete esterna", "Caldaia", "Gas naturale", "Finestra"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso;
    // The verdicts of the legal checks print as they were computed.
    for (const char *v : {"VerificaHT", "VerificaEPgltot", "VerificaetaH"}) {
        const std::string verdetto = r->EkRTF1.GetVariable(v).AsString();
        EXPECT_NE(testo.find(verdetto), std::string::npos) << v << " " << verdetto;
    }
    // The other schemes are not printed.
    EXPECT_EQ(testo.find("Riqualificazione energetica degli impianti tecnici"), std::string::npos);
    if (::testing::Test::HasFailure()) std::cout << testo;
}

TEST_F(Legge10_2015, AnEmiliaRomagnaProjectPrintsTheRegionalReport)
{
    Generali({{"TipoIntervento", 4}, {"TipoInterventoImpianto", 2}, {"MetodoCalcolo", 3}});
    Calcola();
    auto r = Stampa();
    EXPECT_EQ(r->GetTemplateName(), "Legge10_EmiliaRomagna.rtf");
    const std::string testo = Relazione(*this, *r, "legge10_er.pdf");
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    size_t dopo = 0;
    for (const char *atteso : {"967/2015", "di secondo livello", "1. INFORMAZIONI GENERALI",
                               "10. DICHIARAZIONE DI RISPONDENZA"}) {
        const size_t p = testo.find(atteso, dopo);
        EXPECT_NE(p, std::string::npos) << atteso;
        if (p != std::string::npos) dopo = p;
    }
    if (::testing::Test::HasFailure()) std::cout << testo;
}

// The line of the printed text that holds Inizio, from Inizio on.
std::string Riga(const std::string &Testo, const std::string &Inizio)
{
    const size_t a = Testo.find(Inizio);
    if (a == std::string::npos) return {};
    return Testo.substr(a, Testo.find('\n', a) - a);
}

// A project with no works on the building nor on the plants, a site whose
// design temperatures are missing and a designer who signs: the report
// prints words where it holds codes, no limit it did not apply as 0 with a
// verdict, and no missing datum as 0.
TEST_F(Legge10_2015, NoWorksMissingSiteDataAndCodesPrintAsWords)
{
    // Texts looked for hold no "ti", "tt" or "fi": those do not read back from the PDF.
    Generali({{"TipoIntervento", 0},
              {"TipoInterventoImpianto", 0},
              {"TempEsterna", Variant::Null()},
              {"TempEsternaEstiva", Variant::Null()},
              {"TitoloAbilitativo", 1},
              {"Progettista", "Ing. Mario Rossi"},
              {"Risp_Firmatario", Variant::Null()}});
    Calcola();
    auto r = Stampa();
    const std::string testo = Relazione(*this, *r, "nessun-intervento.pdf");
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    // No scheme of the report applies, and none is claimed.
    EXPECT_NE(testo.find("Nessun intervento sull'edificio n"), std::string::npos);
    EXPECT_EQ(testo.find("di secondo livello e riqualificazione"), std::string::npos);
    EXPECT_EQ(testo.find("Nuove costruzioni,"), std::string::npos);
    // No envelope works are ticked.
    EXPECT_EQ(testo.find("[X] copertura"), std::string::npos);
    EXPECT_EQ(testo.find("[X] pavimen"), std::string::npos);
    EXPECT_NE(testo.find("Nessun intervento sull'involucro"), std::string::npos);
    // Words, not codes.
    EXPECT_EQ(testo.find("Codice dell'intervento"), std::string::npos);
    EXPECT_EQ(testo.find("modello della relazione"), std::string::npos);
    EXPECT_EQ(testo.find("Servizi (bit)"), std::string::npos);
    EXPECT_NE(testo.find("Permesso di Costruire/DIA/SCIA/CIL o CIA"), std::string::npos);
    EXPECT_EQ(testo.find(" n. del"), std::string::npos);
    EXPECT_EQ(testo.find("posizione ):"), std::string::npos);
    EXPECT_EQ(testo.find("---  cm"), std::string::npos);
    // The gas boiler is no heat pump.
    EXPECT_EQ(testo.find("aria/"), std::string::npos);
    // The boiler's efficiency limit was not applied: no 0, no passed check.
    for (const std::string &l : {Riga(testo.substr(testo.find("per riscaldamento (rendimento")), " 1 ")}) {
        EXPECT_NE(l.find("—"), std::string::npos) << l;
        EXPECT_EQ(l.find("Verificato"), std::string::npos) << l;
        EXPECT_EQ(l.find(" 0,0 "), std::string::npos) << l;
    }
    // No divider: no maximum transmittance of 0.
    const std::string divisori = Riga(testo, "dei divisori ver");
    EXPECT_NE(divisori.find("—"), std::string::npos) << divisori;
    EXPECT_EQ(divisori.find("0,000"), std::string::npos) << divisori;
    // The missing design temperatures.
    for (const char *voce : {"esterna minima di", "massima es"}) {
        const std::string l = Riga(testo, voce);
        EXPECT_NE(l.find("—"), std::string::npos) << l;
        EXPECT_EQ(l.find("0,0"), std::string::npos) << l;
        EXPECT_EQ(l.find("°C"), std::string::npos) << l;
    }
    // The designer signs the declaration.
    const std::string dichiarazione = Riga(testo, "Il so");
    EXPECT_NE(dichiarazione.find("Mario Rossi"), std::string::npos) << dichiarazione;
    if (::testing::Test::HasFailure()) std::cout << testo;
}

// What the designer left empty prints empty: no permit kind for an empty
// one, no separators standing alone, no summer figures for a building that
// is not cooled, one heading per table; transmittances with three decimals.
TEST_F(Legge10_2015, EmptyAnswersPrintNothingAndTransmittancesThreeDecimals)
{
    Generali({{"TipoIntervento", 1}, {"TitoloAbilitativo", Variant::Null()}});
    Esegui("UPDATE Strutture SET U = 0.209947710603797 WHERE Tipologia = 0");
    doc->Strutture.Close();
    doc->Strutture.Open();
    Calcola();
    auto r = Stampa();
    const std::string testo = Relazione(*this, *r, "vuoti.pdf");
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    EXPECT_EQ(testo.find("Permesso"), std::string::npos);
    EXPECT_NE(testo.find("U 0,210 W/m"), std::string::npos);
    EXPECT_EQ(testo.find("0,2099"), std::string::npos);
    EXPECT_NE(testo.find("U 0,250 W/m"), std::string::npos);
    struct Caso {
        const char *Voce, *Atteso, *Assente;
    };
    for (const Caso &c : {Caso{"Volume lordo climatizzato", "324,00 / — m", "/ 0,00"},
                          Caso{"Superficie disperdente S", "320,00 / — m", "/ 320"},
                          Caso{"Superficie utile climatizzata", "100,00 / — m", "/ 0,00"},
                          Caso{"Regolazione centrale / centralina", "regolatori climatici\n", "/ /"},
                          Caso{"Trattamento dell'acqua", "sicurezza No\n", "No -"},
                          Caso{"Automazione (BACS)", "descrizione\n", " -"},
                          // No reflectance typed: no lowest reflectance printed.
                          Caso{"Coperture a elevata", "a falda): No\n", "riflettanza minima"}}) {
        std::string riga = Riga(testo, c.Voce) + "\n";
        // pdftotext spaces the columns out.
        for (size_t p; (p = riga.find("  ")) != std::string::npos;) riga.erase(p, 1);
        EXPECT_NE(riga.find(c.Atteso), std::string::npos) << riga;
        EXPECT_EQ(riga.find(c.Assente), std::string::npos) << riga;
    }
    EXPECT_EQ(testo.find("a falda ---"), std::string::npos);
    size_t intestazioni = 0;
    for (size_t p = 0; (p = testo.find("Sistema di emissione", p)) != std::string::npos; ++p) ++intestazioni;
    EXPECT_EQ(intestazioni, 1u);
    if (::testing::Test::HasFailure()) std::cout << testo;
}

// A thin vapour barrier, materials of very large μ, and figures a hair's
// breadth from their limits: every figure prints what it is, in its column,
// and a figure beside its limit shows the side the check found.
TEST_F(Legge10_2015, LayersAndFiguresBesideTheirLimitsPrintWhatTheyAre)
{
    struct Strato {
        int ID;
        const char *Nome;
        double Lambda, Densita, Mu, Spessore; // Spessore in cm
    };
    const Strato strati[] = {{9301, "Laterizio pieno", 0.7, 1800, 10, 30},
                             {9302, "Barriera al vapore", 0.33, 950, 100000, 0.02},
                             {9303, "Membrana bituminosa", 0.17, 1100, 50000, 0.4}};
    const int parete = Valore("SELECT ID FROM Strutture WHERE Tipologia = 0").AsInteger();
    for (const Strato &s : strati) {
        Esegui("INSERT INTO Materiali (ID, Nome, Lambda, Densita, Mu, CaloreSpecifico, Scenario) VALUES (?, ?, ?, ?, ?, 1000, 0)",
               Variant::Array({Variant(s.ID), Variant(s.Nome), Variant(s.Lambda), Variant(s.Densita), Variant(s.Mu)}));
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, ?, ?)",
               Variant::Array({Variant(parete), Variant(s.ID), Variant(int(&s - strati) + 1), Variant(s.Spessore)}));
    }
    Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04, Dati_Produttore = 0 WHERE ID = ?", parete);
    auto campi = [](const std::string &riga) {
        std::vector<std::string> v;
        std::istringstream in(riga);
        for (std::string c; in >> c;) v.push_back(c);
        return v;
    };
    struct Modello {
        const char *Nome;
        editor::testing::Campi Generali;
    };
    for (const Modello &m : {Modello{"Legge10_2015.rtf", {{"TipoIntervento", 1}}},
                             Modello{"Legge10_EmiliaRomagna.rtf", {{"TipoIntervento", 1}, {"MetodoCalcolo", 3}}}}) {
        Generali(m.Generali);
        Calcola();
        auto r = Stampa();
        ASSERT_EQ(r->GetTemplateName(), m.Nome);
        // 59,96 % against 60 % rounds to the minimum with one decimal; an index
        // 0,002 above its limit rounds to it with two.
        const std::string testo = Relazione(*this, *r, std::string("limiti-") + m.Nome + ".pdf", [&] {
            r->EkRTF1.SetVariable("PercEPHWC", 59.96);
            r->EkRTF1.SetVariable("PercFER", 59.96);
            r->EkRTF1.SetVariable("PercFERrif", 60.0);
            r->EkRTF1.SetVariable("EPHWCcheck", 0);
            r->EkRTF1.SetVariable("EPHnd", 44.678);
            r->EkRTF1.SetVariable("EPHndlim", 44.676);
            r->EkRTF1.SetVariable("EPHndcheck", 0);
            r->EkRTF1.SetVariable("VerificaEPHnd", std::string("NEGATIVA"));
        });
        if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
        struct Caso {
            const char *Strato, *Spessore, *Mu;
        };
        for (const Caso &c : {Caso{"Laterizio pieno", "30,0", "10"}, Caso{"Barriera al vapore", "0,02", "100000"},
                              Caso{"Membrana bituminosa", "0,4", "50000"}}) {
            // The row from the layer's name on: thickness, density and μ follow it.
            const std::vector<std::string> v = campi(Riga(testo, c.Strato));
            const size_t nome = campi(c.Strato).size();
            ASSERT_GE(v.size(), nome + 3) << m.Nome << " " << c.Strato;
            EXPECT_EQ(v[nome], c.Spessore) << m.Nome << " " << Riga(testo, c.Strato);
            EXPECT_EQ(v[nome + 2], c.Mu) << m.Nome << " " << Riga(testo, c.Strato);
        }
        EXPECT_EQ(testo.find("50000,"), std::string::npos) << m.Nome;
        const std::string quota = Riga(testo, "Riscaldamento, raffrescamento e acqua calda ");
        EXPECT_NE(quota.find("59,96 (59,96)"), std::string::npos) << m.Nome << " " << quota;
        EXPECT_NE(quota.find("60,00"), std::string::npos) << m.Nome << " " << quota;
        EXPECT_NE(quota.find("Non verificato"), std::string::npos) << m.Nome << " " << quota;
        const std::string eph = Riga(testo, "EPH,nd (");
        EXPECT_NE(eph.find("44,678"), std::string::npos) << m.Nome << " " << eph;
        EXPECT_NE(eph.find("44,676"), std::string::npos) << m.Nome << " " << eph;
        // The seasonal efficiencies are on the total primary energy, which the
        // calculation detail's global efficiency is not: the report says so.
        EXPECT_NE(testo.find("\u03b7H, \u03b7W, \u03b7C: fabbisogno di energia utile del servizio / energia primaria totale"),
                  std::string::npos)
            << m.Nome;
        if (::testing::Test::HasFailure()) std::cout << testo;
    }
}

// The emission systems' design power is held in W: the column says so, and the
// figure is the system's, not a thousand times a kW figure.
TEST_F(Legge10_2015, TheEmissionSystemsPrintTheirPowerInWatts)
{
    struct Caso {
        const char *Modello;
        editor::testing::Campi Generali;
    };
    const Caso casi[] = {
        {"Legge10_2015.rtf", {{"TipoIntervento", 1}}},
        {"Legge10_EmiliaRomagna.rtf", {{"TipoIntervento", 4}, {"TipoInterventoImpianto", 2}, {"MetodoCalcolo", 3}}},
    };
    // Four terminals of 2400 W: 9600 W, which the column once headed "[kW]".
    Esegui("UPDATE Zone_Sistemi SET PCalcolata = 0, P = 2400, NumTerm = 4 WHERE ParentID = ? AND Servizio = 0", zona);
    for (const Caso &c : casi) {
        Generali(c.Generali);
        Calcola();
        auto r = Stampa();
        ASSERT_EQ(r->GetTemplateName(), c.Modello);
        const std::string testo = Relazione(*this, *r, std::string("emissione-") + c.Modello + ".pdf");
        ASSERT_GT(r->Emissione.RecordCount(), 0);
        r->Emissione.First();
        const double pedes = r->Emissione.FieldByName("Potenza").AsFloat();
        ASSERT_DOUBLE_EQ(pedes, 9600);
        if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
        const size_t sezione = testo.find("di emissione, regolazione e distribuzione"); // "tt" and "ti" do not read back
        ASSERT_NE(sezione, std::string::npos) << c.Modello;
        const size_t intestazione = testo.find("Potenza [", sezione);
        ASSERT_NE(intestazione, std::string::npos) << c.Modello;
        EXPECT_EQ(testo.compare(intestazione, 11, "Potenza [W]"), 0) << testo.substr(intestazione, 40);
        // The first row, numbered 1, carries the design power as held.
        std::string testoRiga;
        for (size_t a = testo.find('\n', intestazione); a != std::string::npos && testoRiga.empty();) {
            const size_t b = testo.find('\n', a + 1);
            const std::string l = testo.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
            const size_t primo = l.find_first_not_of(' ');
            if (primo != std::string::npos && l.compare(primo, 2, "1 ") == 0) testoRiga = l + " ";
            a = b;
        }
        ASSERT_FALSE(testoRiga.empty()) << testo.substr(sezione, 800);
        EXPECT_NE(testoRiga.find(" " + reports::FormatFloatFixed(Variant(pedes), 0) + " "), std::string::npos)
            << c.Modello << ": " << testoRiga;
        EXPECT_EQ(testoRiga.find(reports::FormatFloatFixed(Variant(pedes), 2)), std::string::npos) << testoRiga;
    }
}

} // namespace
} // namespace kelvo::editor
