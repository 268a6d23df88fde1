// The technical report of a project under the 2015 rules on the small test
// building: the template functions, the band purges and filters, the
// generators the zones use, the general data and the intervention codes.

#include "editor/EdificioProva.h"

#include "document/TreeKinds.h"
#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "reports/ReportsTestSupport.h"
#include "reports/dmStampaLegge10_2015.h"

#include <cmath>
#include <limits>

namespace kelvo::editor {
namespace {

using reports::TStampaLegge10_2015;
using reports::testing::F;
using reports::testing::P;
using testing::EdificioProva;

class Legge10_2015 : public EdificioProva {
public:
    void Calcola() { ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false)); }
    std::unique_ptr<TStampaLegge10_2015> Stampa()
    {
        if (!doc->Certificazioni.Active()) doc->Certificazioni.Open();
        EXPECT_TRUE(doc->Certificazioni.Locate("ID", certificazione));
        return framework::TPrintBase::Create<TStampaLegge10_2015>(*doc);
    }
    // Calculates, creates and fills the report.
    std::unique_ptr<TStampaLegge10_2015> Riempi()
    {
        Calcola();
        auto r = Stampa();
        r->FillVariables();
        return r;
    }
    static int Int(TStampaLegge10_2015 &r, const char *nome) { return r.EkRTF1.GetVariable(nome).AsInteger(); }
    static bool Flag(TStampaLegge10_2015 &r, const char *nome)
    {
        const Variant v = r.EkRTF1.GetVariable(nome);
        EXPECT_EQ(v.Type(), VarType::Boolean) << nome;
        return v.AsBoolean();
    }
    // The single line a one-paragraph template prints.
    static std::string Esegui1(TStampaLegge10_2015 &r, const std::string &code,
                               const std::vector<db::TDataSet *> &bande = {})
    {
        const auto righe =
            reports::testing::Lines(r.EkRTF1.Fill(reports::testing::Doc(P(F(code))), bande, "prova.rtf"));
        return righe.empty() ? std::string() : righe.front();
    }
    void EscludiInvolucro()
    {
        Esegui("UPDATE Strutture SET Escludi = 1");
        Esegui("UPDATE Finestre SET Escludi = 1");
    }
};

TEST_F(Legge10_2015, TemplateFunctions)
{
    Calcola();
    auto r = Stampa();
    r->EkRTF1.SetVariable("nan", std::numeric_limits<double>::quiet_NaN());
    r->EkRTF1.SetVariable("inf", std::numeric_limits<double>::infinity());
    r->EkRTF1.SetVariable("pi", 3.14159);
    r->EkRTF1.SetVariable("testoInf", std::string("-inf"));
    r->EkRTF1.SetVariable("vuoto", std::string());
    r->EkRTF1.SetVariable("grande", 1234567.5);
    r->EkRTF1.SetVariable("bits", (1 << 6) | (1 << 9));
    struct Caso {
        const char *Codice, *Atteso;
    };
    const Caso casi[] = {
        {"CALL ffloat(nan)", "---"},
        {"CALL ffloat(inf; 1)", "---"},
        {"CALL ffloat(testoInf)", "---"},
        {"CALL ffloat(vuoto)", "---"},
        {"CALL ffloat(pi; 1)", "3,1"},
        {"CALL ffloat(pi)", "3,14"},
        {"CALL ffloat(pi; 0)", "3"},
        {"CALL ffloat(grande; 1)", "1234567,5"},
        {"CALL Conduzione(-1)", "Assente"},
        {"CALL Conduzione(-4)", "Assente"},
        {"CALL Conduzione(0)", "Continua 24 ore"},
        {"CALL Conduzione(1)", "Continua con attenuazione notturna"},
        {"CALL Conduzione(7)", "Intermittente"},
        {"CALL pdcTipo(0)", "aria/aria"},
        {"CALL pdcTipo(1)", "aria/acqua"},
        {"CALL pdcTipo(2)", "acqua/aria"},
        {"CALL pdcTipo(4)", "acqua/aria"},
        {"CALL pdcTipo(5)", "acqua/acqua"},
        {"CALL pdcEsterno(1)", "aria"},
        {"CALL pdcEsterno(3)", "acqua"},
        {"CALL pdcEsterno(4)", "suolo"},
        {"CALL pdcUtenze(4)", "aria"},
        {"CALL pdcUtenze(5)", "acqua"},
        {"CALL X(True)", "X"},
        {"CALL X(False)", "_"},
    };
    for (const Caso &c : casi) EXPECT_EQ(Esegui1(*r, c.Codice), c.Atteso) << c.Codice;
    EXPECT_EQ(Esegui1(*r, "IF CALL IsNumber(nan)") + Esegui1(*r, "IF CALL IsNumber(pi)"), "");
    const std::string condizioni = P(F("IF CALL IsNumber(pi)") + "si" + F("ENDIF")) +
                                   P(F("IF CALL IsNumber(nan)") + "no" + F("ELSE") + "nan" + F("ENDIF")) +
                                   P(F("IF CALL bit(bits; 9)") + "9" + F("ENDIF") + F("IF CALL bit(bits; 8)") +
                                     "8" + F("ENDIF") + F("IF CALL bit(bits; 6)") + "6" + F("ENDIF") + ".");
    const auto righe = reports::testing::Lines(r->EkRTF1.Fill(reports::testing::Doc(condizioni), {}, "prova.rtf"));
    EXPECT_EQ(righe, (std::vector<std::string>{"si", "nan", "96."}));
    EXPECT_TRUE(r->IsNumberVariable("pi"));
    EXPECT_FALSE(r->IsNumberVariable("nan"));
    EXPECT_FALSE(r->IsNumberVariable("testoInf"));
}

TEST_F(Legge10_2015, ChecksTolerateOneHundredMillionth)
{
    // The check codes tolerate 1e-8; a comparison with NaN fails.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(reports::CheckLE(0.50, 0.50));
    EXPECT_TRUE(reports::CheckLE(0.500000005, 0.50));
    EXPECT_FALSE(reports::CheckLE(0.5000001, 0.50));
    EXPECT_FALSE(reports::CheckLE(nan, 0.50));
    EXPECT_FALSE(reports::CheckLE(0.4, nan));
    EXPECT_TRUE(reports::CheckGE(0.499999995, 0.50));
    EXPECT_FALSE(reports::CheckGE(0.4999999, 0.50));
    EXPECT_EQ(reports::Verdict(true), "POSITIVA");
    EXPECT_EQ(reports::Verdict(false), "NEGATIVA");
}

TEST_F(Legge10_2015, FiltraServizioShowsTheGeneratorsOfOneService)
{
    Calcola();
    auto r = Stampa();
    for (int servizi : {1, 4, 5}) {
        r->PDC2.Append();
        r->PDC2.FieldByName("Servizi").SetAsInteger(servizi);
        r->PDC2.Post();
    }
    auto servizi = [&] {
        std::vector<int> v;
        for (r->PDC2.First(); !r->PDC2.Eof(); r->PDC2.Next()) v.push_back(r->PDC2.FieldByName("Servizi").AsInteger());
        return v;
    };
    Esegui1(*r, "CALL FiltraServizio(2)");
    EXPECT_EQ(servizi(), (std::vector<int>{4, 5}));
    Esegui1(*r, "CALL FiltraServizio(0)");
    EXPECT_EQ(servizi(), (std::vector<int>{1, 5}));
    Esegui1(*r, "CALL FiltraServizio(-1)");
    EXPECT_EQ(servizi(), (std::vector<int>{1, 4, 5}));
    EXPECT_FALSE(r->GeneratoriCombustione.Filtered());
}

TEST_F(Legge10_2015, PurgesLeaveTheRowsOfTheirChecks)
{
    Calcola();
    auto r = Stampa();
    int scorrimenti = 0;
    r->Strutture.AfterScroll = [&](db::TDataSet &) {
        if (!r->Purging) ++scorrimenti;
    };
    const bool glaser[] = {false, true, false, true, false};
    for (int i = 0; i < 5; ++i) {
        r->Strutture.Append();
        r->Strutture.FieldByName("ID").SetAsInteger(i + 1);
        r->Strutture.FieldByName("Glaser").SetAsBoolean(glaser[i]);
        r->Strutture.Post();
        r->ChiusureTrasparenti.Append();
        r->ChiusureTrasparenti.FieldByName("ID").SetAsInteger(i + 1);
        r->ChiusureTrasparenti.FieldByName("Nord").SetAsBoolean(i == 0 || i == 4);
        r->ChiusureTrasparenti.Post();
    }
    scorrimenti = 0;
    Esegui1(*r, "CALL PurgeStrutture()");
    EXPECT_EQ(scorrimenti, 0);
    EXPECT_FALSE(r->Purging);
    Esegui1(*r, "CALL PurgeChiusureTrasparenti()");
    auto ids = [](db::TDataSet &ds) {
        std::vector<int> v;
        for (ds.First(); !ds.Eof(); ds.Next()) v.push_back(ds.FieldByName("ID").AsInteger());
        return v;
    };
    EXPECT_EQ(ids(r->Strutture), (std::vector<int>{2, 4}));
    EXPECT_EQ(ids(r->ChiusureTrasparenti), (std::vector<int>{2, 3, 4}));
    r->Strutture.AfterScroll = nullptr;
}

TEST_F(Legge10_2015, TemplateByRegion)
{
    Calcola();
    EXPECT_EQ(Stampa()->GetTemplateName(), "Legge10_2015.rtf");
    Generali({{"MetodoCalcolo", 3}});
    EXPECT_EQ(Stampa()->GetTemplateName(), "Legge10_EmiliaRomagna.rtf");
}

TEST_F(Legge10_2015, GeneratorsOfTheZonesWithTheirServices)
{
    Calcola();
    auto r = Stampa();
    ASSERT_EQ(r->ServiziGeneratori.size(), 1u);
    const auto &[generatore, servizi] = r->ServiziGeneratori.front();
    // The boiler serves the zone for what it offers and the link asks.
    EXPECT_FALSE(servizi.Empty());
    EXPECT_TRUE((servizi - generatore->GetServizi()).Empty());
    EXPECT_TRUE(servizi.Contains(engine::TUNIServizio::ueServizioRiscaldamento));
}

TEST_F(Legge10_2015, InterventionCodes)
{
    struct Caso {
        const char *Nome;
        int TI, TII;
        bool AmpliamentoRiqualificazione, Escludi;
        int Modello, Codice, Ristrutturazione;
    };
    const Caso casi[] = {
        {"new building", 1, 0, false, false, 1, 1, 0},
        {"extension also requalifying", 5, 0, true, false, 1, 3, 0},
        {"extension alone", 5, 0, false, false, 1, 4, 0},
        {"requalification with included envelope", 6, 0, false, false, 2, 0, 0},
        {"maintenance with everything excluded", 7, 0, false, true, 3, 0, 0},
        {"second-level renovation replacing the generator", 4, 2, false, false, 2, 2, 0},
        {"second-level renovation without plant works", 4, 0, false, false, 2, 2, 3},
        {"second-level renovation with new plants", 4, 1, false, false, 2, 2, 4},
        {"first-level renovation", 3, 0, false, false, 1, 2, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        Generali({{"TipoIntervento", c.TI},
                  {"TipoInterventoImpianto", c.TII},
                  {"AmpliamentoRiqualificazione", c.AmpliamentoRiqualificazione}});
        Esegui("UPDATE Strutture SET Escludi = ?", c.Escludi);
        Esegui("UPDATE Finestre SET Escludi = ?", c.Escludi);
        auto r = Riempi();
        EXPECT_EQ(Int(*r, "TipoIntervento"), c.Modello);
        EXPECT_EQ(Int(*r, "CodiceIntervento"), c.Codice);
        EXPECT_EQ(Int(*r, "TipoRistrutturazione"), c.Ristrutturazione);
        EXPECT_EQ(Int(*r, "TipoInterventoImpianto"), c.TII);
    }
}

TEST_F(Legge10_2015, OneIncludedWindowMakesARequalificationOfTheEnvelope)
{
    Generali({{"TipoIntervento", 6}});
    EscludiInvolucro();
    Esegui("UPDATE Finestre SET Escludi = 0 WHERE ID = (SELECT MIN(ID) FROM Finestre)");
    auto r = Riempi();
    EXPECT_EQ(Int(*r, "TipoIntervento"), 2);
    EXPECT_EQ(Int(*r, "CodiceIntervento"), 0);
}

TEST_F(Legge10_2015, RequalificationKinds)
{
    // The envelope bits come from the test building's structures: a wall
    // (Tipologia 0 on a wall node), a roof (6) and a floor (2), and its window.
    EscludiInvolucro();
    Esegui("UPDATE GeneratoriTermici SET TipoSistema = 1, Escludi = 0, Combustibile = 1");
    struct Caso {
        const char *Nome;
        bool Sup100, Pubblico;
        uint32_t Bits;
    };
    const Caso casi[] = {
        {"above 100 kW, public", true, true, (1u << 6) | (1u << 9)},
        {"up to 100 kW, public", false, true, (1u << 11) | (1u << 9)},
        {"up to 100 kW, private", false, false, 1u << 11},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        Generali({{"TipoInterventoImpianto", 1},
                  {"TipoInterventoRiqualificazione", 2},
                  {"PotenzaGeneratoreSup100", c.Sup100},
                  {"Pubblico", c.Pubblico},
                  {"UsoPubblico", false}});
        auto r = Riempi();
        EXPECT_EQ(uint32_t(Int(*r, "TipoRiqualificazione")), c.Bits);
    }
}

TEST_F(Legge10_2015, EnvelopeRequalificationBitsSkipScenarios)
{
    Esegui("UPDATE GeneratoriTermici SET Escludi = 1");
    Esegui("UPDATE Finestre SET Escludi = 1");
    Generali({{"TipoInterventoImpianto", 0}});
    auto r = Riempi();
    // Wall (bit 2), roof (bit 0), floor (bit 4).
    EXPECT_EQ(uint32_t(Int(*r, "TipoRiqualificazione")), (1u << 0) | (1u << 2) | (1u << 4));
    // The same structures as part of an improvement scenario count for nothing.
    Esegui("UPDATE Tree SET Scenario = 1 WHERE ID IN (SELECT ID FROM Strutture)");
    auto s = Stampa();
    s->FillVariables();
    EXPECT_EQ(Int(*s, "TipoRiqualificazione"), 0);
    // A biomass fuel counts even on an excluded generator.
    Esegui("UPDATE GeneratoriTermici SET Combustibile = 6");
    auto b = Stampa();
    b->FillVariables();
    EXPECT_EQ(uint32_t(Int(*b, "TipoRiqualificazione")), 1u << 15);
}

TEST_F(Legge10_2015, GeneralDataAndAnswers)
{
    Generali({{"Indirizzo", "Via Roma"},
              {"Civico", "12"},
              {"CAP", "20100"},
              {"Direttore", "Ing. Bianchi"},
              {"ProgettistaIsolamento", "Arch. Verdi"},
              {"Pubblico", true},
              {"DataConcessione", Variant::Null()},
              {"Risp_Data", Variant::Null()}});
    Esegui("INSERT OR REPLACE INTO Certificazioni_Legge10 (ID, CompensazioneClimatica, RegolazioneAutomatica, "
           "FontiRinnovabili, DescrizioneSistemaTermoregolazione, Documentazione3) VALUES (?, 1, 0, 'Pannelli', "
           "'Valvole', 1)",
           certificazione);
    doc->Certificazioni_Legge10.Close();
    auto r = Riempi();
    EXPECT_EQ(r->EkRTF1.GetVariable("Ubicazione").AsString(), "Via Roma 12, 20100");
    EXPECT_EQ(r->EkRTF1.GetVariable("Comune").AsString(), "Milano");
    EXPECT_EQ(r->EkRTF1.GetVariable("DirettoreLavori").AsString(), "Ing. Bianchi");
    EXPECT_EQ(r->EkRTF1.GetVariable("ProgettistaIlluminazione").AsString(), "Arch. Verdi");
    EXPECT_EQ(r->EkRTF1.GetVariable("DataConcessione").AsString(), "");
    EXPECT_EQ(r->EkRTF1.GetVariable("Risp_Data").AsString(), "");
    EXPECT_TRUE(Flag(*r, "EdificioPubblico"));
    EXPECT_FALSE(Flag(*r, "EdificioUsoPubblico"));
    EXPECT_FALSE(Flag(*r, "RegolazioneAutomatica"));
    // Weather compensation without automatic regulation does not count.
    EXPECT_FALSE(Flag(*r, "CompensazioneClimatica"));
    EXPECT_TRUE(Flag(*r, "Documentazione3"));
    EXPECT_FALSE(Flag(*r, "AttoNotorio"));
    EXPECT_EQ(r->EkRTF1.GetVariable("DescrizioneFontiRinnovabili").AsString(), "Pannelli");
    EXPECT_EQ(r->EkRTF1.GetVariable("DescrizioneTermoregolazione").AsString(), "Valvole");
    EXPECT_EQ(Int(*r, "UnitaAbitative"), 1);
    EXPECT_EQ(Int(*r, "GradiGiorno"), 2404);
    const double s = r->EkRTF1.GetVariable("S").AsFloat(), v = r->EkRTF1.GetVariable("V").AsFloat();
    EXPECT_GT(v, 0);
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("SV").AsFloat(), s / v);
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("S_C").AsFloat(), s);
    EXPECT_EQ(Int(*r, "CopertureCount"), r->RoofReflectances->RecordCount());

    Generali({{"DataConcessione", 45000.0}, {"Risp_Data", 45001.0}});
    Esegui("UPDATE Certificazioni_Legge10 SET RegolazioneAutomatica = 1 WHERE ID = ?", certificazione);
    doc->Certificazioni_Legge10.Close();
    auto d = Riempi();
    EXPECT_EQ(d->EkRTF1.GetVariable("DataConcessione").AsString(), "14/03/2023");
    EXPECT_EQ(d->EkRTF1.GetVariable("Risp_Data").AsString(), "15/03/2023");
    EXPECT_TRUE(Flag(*d, "CompensazioneClimatica"));
}

} // namespace
} // namespace kelvo::editor
