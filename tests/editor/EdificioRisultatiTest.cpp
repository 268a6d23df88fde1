// The calculation page's rules: which engine a node shows, the certificate
// rows with their efficiencies, the anomaly list and its Italian messages.

#include "EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "editor/EdificioRisultati.h"
#include "editor/RisultatiMensili.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"

#include <cmath>
#include <limits>

namespace kelvo::editor {
namespace {

using testing::EdificioProva;

TEST(EdificioRisultati, NumbersAreFormattedTheItalianWayWithOneDecimal)
{
    const struct {
        double Valore;
        const char *Testo;
    } casi[] = {{1234.56, "1.234,6"}, {1234567.0, "1.234.567,0"}, {0.0, "0,0"}, {-0.04, "0,0"},
                {-15.26, "-15,3"},   {999.96, "1.000,0"},        {12.0, "12,0"}};
    for (const auto &c : casi) EXPECT_EQ(FormattaNumero(c.Valore), c.Testo) << c.Valore;
}

TEST(EdificioRisultati, AZeroDenominatorShowsDashesForTheEfficiency)
{
    EXPECT_EQ(FormattaEfficienza(Rapporto(0.0, 10.0)), "---");
    EXPECT_EQ(FormattaEfficienza(Rapporto(5e-7, 10.0)), "---") << "within 1e-6 of zero counts as zero";
    EXPECT_EQ(FormattaEfficienza(Rapporto(0.0, 0.0)), "---");
    EXPECT_EQ(FormattaEfficienza(Rapporto(4.0, 3.0)), "0,7500");
    EXPECT_EQ(FormattaEfficienza(std::numeric_limits<double>::quiet_NaN()), "---");
}

TEST(EdificioRisultati, EachListedErrorCodeHasItsMessageAndControl)
{
    const char *c = "\"Centrale 1\"";
    const struct {
        int Codice;
        std::string Messaggio;
        const char *Controllo;
    } casi[] = {
        {-12, "Il tasso di ricambio n50 misurato da Blower Door Test (4,5 1/h) è superiore al valore limite "
              "(1.234,0 1/h)", "edn50BDT"},
        {-11, "Le perdite di emissione risultano negative a causa dell'elevata potenza degli ausiliari elettrici. "
              "Il fabbisogno termico utile è stato posto pari a 0", "PanelSistemi"},
        {-10, std::string("La temperatura di uscita della batteria di riscaldamento (4,5 °C) è inferiore alla "
                          "temperatura di ingresso (1.234,0 °C) nella centrale termica ") + c, ""},
        {-9, std::string("La portata d'aria del recuperatore (4,5 m³/h) è superiore alla portata effettiva "
                         "(1.234,0 m³/h) nella centrale termica ") + c, ""},
        {-8, std::string("La portata d'aria circolante nella tubazione (4,5 m³/h) è superiore alla sua capacità "
                         "(1.234,0 m³/h) nella centrale termica ") + c, ""},
        {-7, std::string("La portata d'aria di estrazione (4,5 m³/h) è superiore alla capacità del ventilatore "
                         "(1.234,0 m³/h) nella centrale termica ") + c, ""},
        {-6, std::string("La portata d'aria di immissione (4,5 m³/h) è superiore alla capacità del ventilatore "
                         "(1.234,0 m³/h) nella centrale termica ") + c, ""},
        {-5, std::string("Il fabbisogno di energia termica richiesto alla centrale termica ") + c +
                 " per il raffrescamento non è coperto completamente dai generatori. Valore residuo 4,5 kWh anno.", ""},
        {-4, std::string("Il fabbisogno di energia termica richiesto alla centrale termica ") + c +
                 " per la produzione di acqua calda sanitaria non è coperto completamente dai generatori. "
                 "Valore residuo 4,5 kWh anno.", ""},
        {-3, std::string("Il fabbisogno di energia termica richiesto alla centrale termica ") + c +
                 " per il riscaldamento non è coperto completamente dai generatori. Valore residuo 4,5 kWh anno.", ""},
    };
    for (const auto &k : casi) {
        const TAnomalia a = AnomaliaDaErrore(k.Codice, 77, 1, 4.5, 1234.0, "Centrale 1");
        EXPECT_EQ(a.Messaggio, k.Messaggio) << k.Codice;
        EXPECT_EQ(a.Controllo, k.Controllo) << k.Codice;
        EXPECT_EQ(a.ID, 77);
        EXPECT_EQ(a.Icona, 1);
    }
}

TEST(EdificioRisultati, EveryCodeTheEngineRecordsIsListedWithItsMessageAndLevel)
{
    // Where the row leads: the element the error names, or nowhere for the
    // room surfaces, windows and geographic zones, which are no tree nodes.
    const auto senzaElemento = [](int codice) {
        return codice == -13 || (codice <= -32 && codice >= -36) || codice == -40 || codice == -41;
    };
    for (int codice = -3; codice >= -42; --codice) {
        SCOPED_TRACE(codice);
        const engine::TUNIErrorCode *voce = engine::FindUNIErrorCode(codice);
        ASSERT_NE(voce, nullptr);
        const TAnomalia a = AnomaliaDaErrore(codice, 77, int(voce->Level), 4.5, 1234.0, "Centrale 1");
        EXPECT_EQ(a.Icona, int(voce->Level));
        EXPECT_EQ(a.ID, senzaElemento(codice) ? 0 : 77);
        EXPECT_EQ(a.Messaggio.find('%'), std::string::npos) << a.Messaggio;
        // The engine's text itself, its placeholders filled.
        const std::string testo = voce->Message;
        EXPECT_EQ(a.Messaggio.substr(0, 20), testo.substr(0, 20));
        if (testo.find("%s") != std::string::npos) {
            EXPECT_NE(a.Messaggio.find("centrale termica \"Centrale 1\""), std::string::npos) << a.Messaggio;
        }
        if (testo.find("%.1n") != std::string::npos) {
            EXPECT_NE(a.Messaggio.find("4,5"), std::string::npos) << a.Messaggio;
        }
        // A code that voids the result says so and names what is missing.
        EXPECT_EQ(voce->Missing != nullptr, testo.find("Il risultato del calcolo non è valido") != std::string::npos);
    }
    EXPECT_EQ(AnomaliaDaErrore(-40, 3, 2, 3, 0, "").Messaggio, engine::FindUNIErrorCode(-40)->Message);
    // A plant without a name in the tree is named by its number, never dropped.
    EXPECT_NE(AnomaliaDaErrore(-3, 12, 2, 1, 0, "").Messaggio.find("centrale termica con ID 12 per il riscaldamento"),
              std::string::npos);
    // A code the program has no text for still shows.
    EXPECT_EQ(AnomaliaDaErrore(-99, 5, 2, 1.26, 0, "").Messaggio, "Anomalia di calcolo con codice -99 (valore 1,3)");
}

TEST(EdificioRisultati, AResultIsNotValidWhileACodeVoidingItIsRecordedAndTheNoticeNamesWhatIsMissing)
{
    auto errori = std::make_shared<engine::TUNIErrors>();
    EXPECT_TRUE(engine::MissingForValidResult(errori).empty());
    EXPECT_EQ(engine::InvalidResultNotice({}), "");
    using engine::TUNIErrorLevel;
    errori->AddUnique(TUNIErrorLevel::ueErrorLevelWarning, -13, 1, 0, 0);
    EXPECT_TRUE(engine::MissingForValidResult(errori).empty()) << "a warning leaves the result valid";
    for (int dato : {1, 2, 3}) errori->AddUnique(TUNIErrorLevel::ueErrorLevelCritical, -35, dato, 0, 0);
    errori->AddUnique(TUNIErrorLevel::ueErrorLevelCritical, -40, 3, 3, 0);
    const auto mancanti = engine::MissingForValidResult(errori);
    ASSERT_EQ(mancanti.size(), 2u) << "each missing table once";
    EXPECT_EQ(mancanti[0], engine::FindUNIErrorCode(-35)->Missing);
    EXPECT_EQ(mancanti[1], engine::FindUNIErrorCode(-40)->Missing);
    EXPECT_EQ(engine::InvalidResultNotice({"la tabella A"}), "Attenzione: il risultato del calcolo non è valido: manca "
                                                               "la tabella A.");
    EXPECT_EQ(engine::InvalidResultNotice({"A", "B", "C"}),
              "Attenzione: il risultato del calcolo non è valido: mancano A, B e C.");
}

TEST(EdificioRisultati, TheFacadeMessageNamesTheFacadeThenTheStructure)
{
    EXPECT_EQ(MessaggioFacciata("Nord", "Parete 30"),
              "La facciata \"Nord\" è composta da pareti \"Parete 30\" aventi esposizioni differenti");
}

class RisultatiEdificio : public EdificioProva {};

TEST_F(RisultatiEdificio, ANodeWhoseEngineIsMissingShowsNoEngineAtAll)
{
    for (int tipo : {134, 151, 153, 154, 149, 0}) EXPECT_EQ(EngineDelNodo(*doc, tipo), nullptr) << tipo;
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    EXPECT_NE(EngineDelNodo(*doc, 134), nullptr);
    EXPECT_EQ(EngineDelNodo(*doc, 134), doc->GetEngine());
    EXPECT_EQ(EngineDelNodo(*doc, 151), doc->GetEngineRef());
    EXPECT_NE(EngineDelNodo(*doc, 151), nullptr) << "the 2015 rules calculate a reference building";
    EXPECT_EQ(EngineDelNodo(*doc, 153), nullptr) << "no audit asked for: no engine, not the main one";
    EXPECT_EQ(EngineDelNodo(*doc, 149), nullptr) << "a certification node is not a calculation node";
}

// The unit beside EPgl and EPH is the divisor the rules in force use: the
// floor area for every category under the 2015 rules, the volume before them
// for all but dwellings.
TEST_F(RisultatiEdificio, TheIndexUnitIsTheDivisorOfTheRulesInForce)
{
    struct Caso {
        double Data;
        int Classificazione;
        const char *Unita;
    };
    for (const Caso &k : {Caso{44348.0, 0, "kWh/m²"}, Caso{44348.0, 4, "kWh/m²"}, Caso{41640.0, 0, "kWh/m²"},
                          Caso{41640.0, 4, "kWh/m³"}}) {
        SCOPED_TRACE(std::to_string(k.Data) + " E" + std::to_string(k.Classificazione));
        Generali({{"DataApplicazione", k.Data}});
        Modifica(doc->Zone, zona, {{"Classificazione", k.Classificazione}});
        ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
        const auto righe = RigheCertificazioni(*doc, doc->GetEngine());
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].UMEP, k.Unita);
        const auto c = doc->GetEngine()->GetCertificazioni()->FindByID(certificazione);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(righe[0].UMEP, c->GetUnitaFabbisogno()) << "the same divisor as EPgl";
    }
}

TEST_F(RisultatiEdificio, TheCertificateRowCarriesItsIndicesAndEfficienciesAndRestoresTheAuditFlag)
{
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    const engine::IUNIEnginePtr e = doc->GetEngine();
    e->SetDiagnosiCaricata(true);
    const auto righe = RigheCertificazioni(*doc, e);
    EXPECT_TRUE(e->GetDiagnosiCaricata()) << "the flag comes back after the reading";
    ASSERT_EQ(righe.size(), 1u);
    const TRigaCertificazione &r = righe[0];
    EXPECT_EQ(r.ID, certificazione);
    EXPECT_EQ(r.Zona, "Certificazione");
    EXPECT_EQ(r.UMEP, "kWh/m²");
    auto c = e->GetCertificazioni()->FindByID(certificazione);
    ASSERT_NE(c, nullptr);
    e->SetDiagnosiCaricata(false);
    EXPECT_DOUBLE_EQ(r.EPgl, c->GetEPglnren());
    EXPECT_DOUBLE_EQ(r.EPH, c->GetEPHnren());
    const double qp = c->GetQPnren()->GetServizio(engine::TUNIServizio::ueServizioRiscaldamento)->Sum();
    ASSERT_GT(qp, 0);
    EXPECT_DOUBLE_EQ(r.etaH, c->GetQHnd()->Sum() / qp) << "QH,nd over the non-renewable primary energy";
    EXPECT_GT(r.EPgl, 0);
}

TEST_F(RisultatiEdificio, TheAnomalyListNamesThePlantAndCountsTheRepeatsOfAMissingTable)
{
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    const engine::IUNIEnginePtr e = doc->GetEngine();
    e->GetErrors()->Clear();
    Esegui("UPDATE Tree SET Nome = 'Centrale A' WHERE ID = ?", centrale);
    using engine::TUNIErrorLevel;
    engine::AddUNIError(e, TUNIErrorLevel::ueErrorLevelCritical, -3, centrale, 1500.26, 0);
    engine::AddUNIError(e, TUNIErrorLevel::ueErrorLevelWarning, -3, 999999, 10, 0);   // no such node
    for (int finestra = 501; finestra <= 509; ++finestra)
        engine::AddUNIError(e, TUNIErrorLevel::ueErrorLevelCritical, -35, finestra, 0, 0);
    engine::AddUNIError(e, TUNIErrorLevel::ueErrorLevelWarning, -12, locale, 4.0, 3.0);
    const auto a = AnomalieCalcolo(*doc, e);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].ID, centrale);
    EXPECT_EQ(a[0].Icona, 2);
    EXPECT_NE(a[0].Messaggio.find("\"Centrale A\" per il riscaldamento"), std::string::npos) << a[0].Messaggio;
    EXPECT_NE(a[0].Messaggio.find("1.500,3 kWh"), std::string::npos) << a[0].Messaggio;
    EXPECT_NE(a[1].Messaggio.find("centrale termica con ID 999999"), std::string::npos) << a[1].Messaggio;
    EXPECT_EQ(a[2].Messaggio, std::string(engine::FindUNIErrorCode(-35)->Message) + " (segnalato per 9 elementi)");
    EXPECT_EQ(a[2].ID, 0);
    EXPECT_EQ(a[2].Icona, 2);
    EXPECT_EQ(a[3].Controllo, "edn50BDT");
    EXPECT_EQ(a[3].ID, locale);
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

TEST_F(RisultatiEdificio, AFacadeOfOneStructureFacingTwoWaysGivesOneWarningThatNamesNoElement)
{
    Generali({{"TipoIntervento", Variant(6)}, {"TipoVerifica", Variant(1)}});
    // The south and east walls of the room, one structure, one facade name.
    for (int esposizione : {1, 7}) {
        const int id = Valore("SELECT ID FROM Stanze_Strutture WHERE ParentID = ? AND Esposizione = ?",
                              Variant::Array({Variant(locale), Variant(esposizione)})).AsInteger();
        Modifica(doc->Stanze_Strutture, id, {{"Facciata", Variant("Fronte")}});
    }
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    const engine::IUNIEnginePtr e = doc->GetEngine();
    ASSERT_NE(e, nullptr);
    e->GetErrors()->Clear();
    const std::string struttura =
        Valore("SELECT DISTINCT Tree.Nome FROM Tree INNER JOIN Stanze_Strutture ON Tree.ID = Stanze_Strutture.StructID "
               "WHERE Stanze_Strutture.Facciata = 'Fronte'").AsString();
    const auto a = AnomalieCalcolo(*doc, e);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].ID, 0);
    EXPECT_EQ(a[0].Icona, 1);
    EXPECT_EQ(a[0].Messaggio, MessaggioFacciata("Fronte", struttura));

    // Outside the Legge 10 report the facades are not checked.
    Generali({{"TipoVerifica", Variant(0)}});
    EXPECT_TRUE(AnomalieCalcolo(*doc, e).empty());
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

class TabelleRisultati : public testing::EdificioProva {};

TEST_F(TabelleRisultati, EachServiceListsItsMonthsAndTheFootersSumThem)
{
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    const engine::IUNIEnginePtr e = doc->GetEngine();
    e->SetDiagnosiCaricata(true);
    const std::vector<TTabellaMensile> t = TabelleMensili(e, certificazione);
    EXPECT_TRUE(e->GetDiagnosiCaricata()) << "the flag comes back after the reading";
    ASSERT_EQ(t.size(), 6u);
    const char *schede[] = {"Riscaldamento", "Raffrescamento", "ACS", "Ventilazione", "Illuminazione",
                            "Energia elettrica prodotta"};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(schede[i]);
        EXPECT_EQ(t[i].Scheda, schede[i]);
        EXPECT_FALSE(t[i].AiutoTitolo.empty());
        EXPECT_NE(t[i].AiutoTesto.find("\r\n"), std::string::npos);
        for (size_t c = 0; c < t[i].Campi.size(); ++c) {
            double somma = 0;
            for (const auto &riga : t[i].Valori) somma += riga[c];
            EXPECT_DOUBLE_EQ(t[i].Totali[c], somma) << t[i].Campi[c];
        }
        if (i >= 2) {
            EXPECT_EQ(t[i].Mesi.size(), 12u);
        }
    }
    // Milan's heating season, 15 October to 15 April.
    EXPECT_EQ(t[0].Mesi, (std::vector<int>{1, 2, 3, 4, 10, 11, 12}));
    e->SetDiagnosiCaricata(false);
    const auto c = e->GetCertificazioni()->FindByID(certificazione);
    EXPECT_NEAR(t[0].Totali[8], c->GetQHnd()->Sum(), 1e-6) << "QH,nd is the certificate's";
    EXPECT_GT(t[0].Totali[8], 0);
    for (const auto &riga : t[0].Valori) EXPECT_DOUBLE_EQ(riga[12], riga[10] + riga[11]) << "Qp,tot = nren + ren";
    EXPECT_EQ(NomeMese(10), "Ottobre");
    EXPECT_TRUE(TabelleMensili(e, -1).empty()) << "no such certificate";
}

TEST_F(TabelleRisultati, ACertificateWithoutHeatingDaysListsNoHeatingRow)
{
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    const engine::IUNIEnginePtr e = doc->GetEngine();
    const auto c = e->GetCertificazioni()->FindByID(certificazione);
    for (int s = 0; s < c->GetSubalterni()->GetCount(); ++s) {
        const auto zone = c->GetSubalterni()->GetItem(s)->GetSubalterno()->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z) {
            auto zona = std::dynamic_pointer_cast<engine::TUNIZonaTermica>(zone->GetItem(z));
            ASSERT_NE(zona, nullptr);
            zona->GetPeriodoRiscaldamento()->Clear();
            zona->GetPeriodoRiscaldamentoeff()->Clear();
        }
    }
    const std::vector<TTabellaMensile> t = TabelleMensili(e, certificazione);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_TRUE(t[0].Mesi.empty());
    EXPECT_TRUE(t[0].Valori.empty());
    for (size_t i : {2u, 3u, 4u, 5u}) EXPECT_EQ(t[i].Valori.size(), 12u) << t[i].Scheda;
}

} // namespace
} // namespace kelvo::editor
