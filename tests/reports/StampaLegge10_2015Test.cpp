// The technical report of a project under the 2015 rules on the small test
// building: the template functions, the band purges and filters, the
// generators the zones use, the general data and the intervention codes.

#include "reports/Legge10_2015Prova.h"

#include "document/TreeKinds.h"
#include "editor/EdificioCalcolo.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "document/ControlMetodoCalcolo.h"
#include "framework/AppConf.h"
#include "reports/ReportsTestSupport.h"
#include "reports/dmStampaLegge10_2015.h"

#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <set>

namespace kelvo::editor {
namespace {

using reports::TStampaLegge10_2015;
using reports::testing::F;
using reports::testing::P;
using testing::Campi;
using testing::EdificioProva;
using testing::Legge10_2015;

// The functions are run as template expressions instead of being called from C++, so the passing
// of arguments and the conversion of variables are tested with them. Variables must be set before
// the expressions that use them.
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
    // Bits 6 and 9 are set, 64 + 512 = 576; bit 8 between them stays clear for the negative case
    // below.
    r->EkRTF1.SetVariable("bits", (1 << 6) | (1 << 9));
    // At one decimal 59.96 rounds to 60,0 and would look the same as the minimum it misses. The
    // variable "quasi" is only 5e-9 below that minimum, inside the tolerance of 1e-8, and counts
    // as equal to it.
    r->EkRTF1.SetVariable("quota", 59.96);
    r->EkRTF1.SetVariable("minimo", 60.0);
    r->EkRTF1.SetVariable("quasi", 60.0 - 5e-9);
    r->EkRTF1.SetVariable("indice", 44.678);
    // The limit is given as text on purpose, so that it has to be converted. At two decimals
    // 44.678 and 44.676 both read 44,68, which calls for a third.
    r->EkRTF1.SetVariable("limite", std::string("44.676"));
    struct Caso {
        const char *Codice, *Atteso;
    };
    // The arguments of ffloat are the value, the decimals (two when left out) and the figure to
    // compare with. A comparison figure that is NaN or empty is ignored, so 59.96 then prints as
    // 60,0; a value that is not finite prints as "---" whatever the others are.
    const Caso casi[] = {
        {"CALL ffloat(nan)", "---"},
        {"CALL ffloat(inf; 1)", "---"},
        {"CALL ffloat(testoInf)", "---"},
        {"CALL ffloat(vuoto)", "---"},
        {"CALL ffloat(pi; 1)", "3,1"},
        {"CALL ffloat(pi)", "3,14"},
        {"CALL ffloat(pi; 0)", "3"},
        {"CALL ffloat(grande; 1)", "1234567,5"},
        // Beside the figure it is checked against, a value prints with the
        // decimals that tell the two apart, and so does the limit.
        {"CALL ffloat(quota; 1; minimo)", "59,96"},
        {"CALL ffloat(minimo; 1; quota)", "60,00"},
        {"CALL ffloat(indice; 2; limite)", "44,678"},
        {"CALL ffloat(limite; 2; indice)", "44,676"},
        {"CALL ffloat(quasi; 1; minimo)", "60,0"},
        {"CALL ffloat(minimo; 1; quasi)", "60,0"},
        {"CALL ffloat(pi; 1; minimo)", "3,1"},
        {"CALL ffloat(quota; 1; nan)", "60,0"},
        {"CALL ffloat(nan; 1; quota)", "---"},
        {"CALL ffloat(quota; 1; vuoto)", "60,0"},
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
    // Three paragraphs: a true condition without ELSE, a false one that takes its ELSE, and three
    // bit tests in a row. Bits 9 and 6 print their digit and bit 8 prints nothing, which with the
    // closing dot gives "96.".
    const std::string condizioni = P(F("IF CALL IsNumber(pi)") + "si" + F("ENDIF")) +
                                   P(F("IF CALL IsNumber(nan)") + "no" + F("ELSE") + "nan" + F("ENDIF")) +
                                   P(F("IF CALL bit(bits; 9)") + "9" + F("ENDIF") + F("IF CALL bit(bits; 8)") +
                                     "8" + F("ENDIF") + F("IF CALL bit(bits; 6)") + "6" + F("ENDIF") + ".");
    const auto righe = reports::testing::Lines(r->EkRTF1.Fill(reports::testing::Doc(condizioni), {}, "prova.rtf"));
    EXPECT_EQ(righe, (std::vector<std::string>{"si", "nan", "96."}));
    // The method called from C++ has to agree with IsNumber in the template, also for a text that
    // spells an infinite value.
    EXPECT_TRUE(r->IsNumberVariable("pi"));
    EXPECT_FALSE(r->IsNumberVariable("nan"));
    EXPECT_FALSE(r->IsNumberVariable("testoInf"));
}

TEST_F(Legge10_2015, ChecksTolerateOneHundredMillionth)
{
    // The check codes tolerate 1e-8; a comparison with NaN fails.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.500000005 is 5e-9 over the limit and passes, 0.5000001 is 1e-7 over and does not. CheckGE
    // mirrors this below its limit.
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
    // Servizi is a set of bits: 1 is service 0, 4 is service 2 and 5 is both. Asking for service 2
    // keeps 4 and 5, asking for service 0 keeps 1 and 5, and -1 lifts the filter.
    for (int servizi : {1, 4, 5}) {
        r->PDC2.Append();
        r->PDC2.FieldByName("Servizi").SetAsInteger(servizi);
        r->PDC2.Post();
    }
    // Walking the rows with First and Next shows just what the filter lets through.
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
    // After -1 no filter may be left on the combustion generators either.
    EXPECT_FALSE(r->GeneratoriCombustione.Filtered());
}

// The two purges read their flags in opposite senses: PurgeStrutture drops the rows whose Glaser
// is false, PurgeChiusureTrasparenti those whose Nord is true.
TEST_F(Legge10_2015, PurgesLeaveTheRowsOfTheirChecks)
{
    Calcola();
    auto r = Stampa();
    int scorrimenti = 0;
    // A counter takes the place of the event that fills a structure's details. It counts only
    // moves made while Purging is off, which are the ones that would set off a refill.
    r->Strutture.AfterScroll = [&](db::TDataSet &) {
        if (!r->Purging) ++scorrimenti;
    };
    // Structures 2 and 4 are to stay. Rows to be deleted also stand first and last, where the
    // cursor has no neighbour on one side.
    const bool glaser[] = {false, true, false, true, false};
    for (int i = 0; i < 5; ++i) {
        r->Strutture.Append();
        r->Strutture.FieldByName("ID").SetAsInteger(i + 1);
        r->Strutture.FieldByName("Glaser").SetAsBoolean(glaser[i]);
        r->Strutture.Post();
        r->ChiusureTrasparenti.Append();
        r->ChiusureTrasparenti.FieldByName("N").SetAsInteger(i + 1);
        // Closures 1 and 5 are flagged and go, so 2, 3 and 4 remain.
        r->ChiusureTrasparenti.FieldByName("Nord").SetAsBoolean(i == 0 || i == 4);
        r->ChiusureTrasparenti.Post();
    }
    // Appending the rows moved the cursor as well, so the count starts again just before the
    // purge.
    scorrimenti = 0;
    Esegui1(*r, "CALL PurgeStrutture()");
    EXPECT_EQ(scorrimenti, 0);
    // The purge must also lower its flag when it ends, or later moves through the structures would
    // fill nothing.
    EXPECT_FALSE(r->Purging);
    Esegui1(*r, "CALL PurgeChiusureTrasparenti()");
    auto ids = [](db::TDataSet &ds, const char *campo) {
        std::vector<int> v;
        for (ds.First(); !ds.Eof(); ds.Next()) v.push_back(ds.FieldByName(campo).AsInteger());
        return v;
    };
    EXPECT_EQ(ids(r->Strutture, "ID"), (std::vector<int>{2, 4}));
    EXPECT_EQ(ids(r->ChiusureTrasparenti, "N"), (std::vector<int>{2, 3, 4}));
    // The handler refers to a counter declared after the report and therefore destroyed before it.
    // It is detached while the counter still exists.
    r->Strutture.AfterScroll = nullptr;
}

TEST_F(Legge10_2015, TemplateByRegion)
{
    Calcola();
    EXPECT_EQ(Stampa()->GetTemplateName(), "Legge10_2015.rtf");
    // The method is changed in the document, so the calculation and the report are both made again
    // before the name is asked.
    Generali({{"MetodoCalcolo", 3}});
    Calcola();
    EXPECT_EQ(Stampa()->GetTemplateName(), "Legge10_EmiliaRomagna.rtf");
}

TEST_F(Legge10_2015, GeneratorsOfTheZonesWithTheirServices)
{
    Calcola();
    auto r = Stampa();
    ASSERT_EQ(r->ServiziGeneratori.size(), 1u);
    // Each entry pairs a generator with the set of services it gives to the zones. The reference
    // is bound to the report's own list, so the report has to outlive it.
    const auto &[generatore, servizi] = r->ServiziGeneratori.front();
    // The boiler serves the zone for what it offers and the link asks.
    EXPECT_FALSE(servizi.Empty());
    // An empty difference means a subset: no service is recorded that the generator does not
    // offer.
    EXPECT_TRUE((servizi - generatore->GetServizi()).Empty());
    EXPECT_TRUE(servizi.Contains(engine::TUNIServizio::ueServizioRiscaldamento));
}

// TI, TII and the two flags are what is written to the document; Modello, Codice and
// Ristrutturazione are what the report must make of them.
struct CasoIntervento {
    const char *Nome;
    int TI, TII;
    bool AmpliamentoRiqualificazione, Escludi;
    int Modello, Codice, Ristrutturazione;
};
// GoogleTest prints a parameter through this operator, so a failure names the case instead of
// dumping its bytes.
std::ostream &operator<<(std::ostream &os, const CasoIntervento &c) { return os << c.Nome; }

// The empty body makes the fixture a concrete class; TEST_P overrides it in the class it
// generates. The parameter interface is what provides GetParam.
class CodiciIntervento : public Legge10_2015, public ::testing::WithParamInterface<CasoIntervento> {
    void TestBody() override {}
};

TEST_P(CodiciIntervento, ModelAndCodes)
{
    const CasoIntervento &c = GetParam();
    Generali({{"TipoIntervento", c.TI},
              {"TipoInterventoImpianto", c.TII},
              {"AmpliamentoRiqualificazione", c.AmpliamentoRiqualificazione}});
    // Excluding the envelope means both structures and windows: one element left in is enough to
    // change the model, as a later test shows.
    Tutti(doc->Strutture, {{"Escludi", c.Escludi}});
    Tutti(doc->Finestre, {{"Escludi", c.Escludi}});
    auto r = Riempi();
    EXPECT_EQ(Int(*r, "TipoIntervento"), c.Modello);
    EXPECT_EQ(Int(*r, "CodiceIntervento"), c.Codice);
    EXPECT_EQ(Int(*r, "TipoRistrutturazione"), c.Ristrutturazione);
    EXPECT_EQ(Int(*r, "TipoInterventoImpianto"), c.TII);
}

// Works 1, 3 and 5 give model 1, works 4 and 6 model 2, and works 7 with everything excluded model
// 3. For a second-level renovation the last number follows the plant works: 2 gives 0, none gives
// 3 and 1 gives 4. The flag on requalification separates code 3 from code 4 for an extension.
INSTANTIATE_TEST_SUITE_P(
    Legge10_2015, CodiciIntervento,
    ::testing::Values(CasoIntervento{"new building", 1, 0, false, false, 1, 1, 0},
                      CasoIntervento{"extension also requalifying", 5, 0, true, false, 1, 3, 0},
                      CasoIntervento{"extension alone", 5, 0, false, false, 1, 4, 0},
                      CasoIntervento{"requalification with included envelope", 6, 0, false, false, 2, 0, 0},
                      CasoIntervento{"maintenance with everything excluded", 7, 0, false, true, 3, 0, 0},
                      CasoIntervento{"second-level renovation replacing the generator", 4, 2, false, false, 2, 2, 0},
                      CasoIntervento{"second-level renovation without plant works", 4, 0, false, false, 2, 2, 3},
                      CasoIntervento{"second-level renovation with new plants", 4, 1, false, false, 2, 2, 4},
                      CasoIntervento{"first-level renovation", 3, 0, false, false, 1, 2, 1}));

// The plant works as the window captions them: a building made anew has its
// plants newly installed in a new building, not in an existing one.
TEST_F(Legge10_2015, PlantWorksAsTheWindowCaptionsThem)
{
    // The caption needs both codes: plant works 1 read one way under works 1 and 2 and another way
    // under works 4.
    const struct {
        int TI, TII;
        const char *Testo;
    } casi[] = {
        {1, 1, "Nuova installazione di impianti termici in edifici di nuova costruzione"},
        {2, 1, "Nuova installazione di impianti termici in edifici di nuova costruzione"},
        {4, 1, "Nuova installazione o ristrutturazione di impianti termici in edifici esistenti"},
        {4, 2, "Sostituzione di generatore di calore"},
    };
    for (const auto &c : casi) {
        Generali({{"TipoIntervento", c.TI}, {"TipoInterventoImpianto", c.TII}});
        auto r = Riempi();
        // The text printed by the template and the one given by the engine's function are held to
        // the same string, so neither can drift from the other.
        EXPECT_EQ(Esegui1(*r, "CALL Testo(\"InterventoImpianto\"; TipoInterventoImpianto)"), c.Testo) << c.TI;
        EXPECT_EQ(engine::DescrizioneInterventoImpianto(*doc->GetEngine(), engine::TUNITipoIntervento(c.TI),
                                                        engine::TUNITipoInterventoImpianto(c.TII)),
                  c.Testo);
    }
}

TEST_F(Legge10_2015, OneIncludedWindowMakesARequalificationOfTheEnvelope)
{
    Generali({{"TipoIntervento", 6}});
    // The whole envelope is excluded first, so the window taken back below is the only element
    // left in the works.
    EscludiInvolucro();
    doc->Finestre.First();
    doc->Finestre.Edit();
    Scrivi(doc->Finestre, {{"Escludi", false}});
    auto r = Riempi();
    EXPECT_EQ(Int(*r, "TipoIntervento"), 2);
    EXPECT_EQ(Int(*r, "CodiceIntervento"), 0);
}

// The words of the template's box of each bit of "TipoRiqualificazione".
std::map<int, std::string> EtichetteRiqualificazione()
{
    // The labels are read from the template that is printed, not copied into the test, so a box
    // moved to another bit shows up as a wrong label.
    const std::string rtf = reports::testing::ReadFile(std::string(KELVO_SOURCE_DIR) + "/data/Template/Legge10_2015.rtf");
    // Group 1 is the bit number in the condition, group 2 the label after the field. A match stays
    // on one line of the file, and the label must run to \par without another backslash, so a
    // label containing an RTF escape would not be found. The pattern is static and compiled once.
    static const std::regex riga(R"(bit\(TipoRiqualificazione; (\d+)\)[^\n]*ENDIF\}\{\\fldrslt \}\}([^\\\n]*)\\par)");
    std::map<int, std::string> etichette;
    // The map is keyed by bit, so two boxes tied to the same bit would leave a single entry and
    // lower the count the test asks for.
    for (std::sregex_iterator i(rtf.begin(), rtf.end(), riga), fine; i != fine; ++i)
        etichette[std::stoi((*i)[1])] = (*i)[2];
    return etichette;
}

// The expected boxes are given by their printed labels. Sistema stands last with a default, so
// that the heating cases can leave it out.
struct CasoRiqualificazione {
    const char *Nome;
    int TII, TIR;
    bool Sup100, Pubblico;
    std::set<std::string> Caselle;
    int Sistema = 1;  // the generator's services: 1 heating, 2 hot water
};
std::ostream &operator<<(std::ostream &os, const CasoRiqualificazione &c) { return os << c.Nome; }

class TipiRiqualificazione : public Legge10_2015, public ::testing::WithParamInterface<CasoRiqualificazione> {
    void TestBody() override {}
};

TEST_P(TipiRiqualificazione, EachPlantBoxIsTickedForItsOwnChoice)
{
    // One heating generator in an energy requalification, the envelope left out.
    const CasoRiqualificazione &c = GetParam();
    Generali({{"TipoIntervento", 6},
              {"TipoInterventoImpianto", c.TII},
              {"TipoInterventoRiqualificazione", c.TIR},
              {"PotenzaGeneratoreSup100", c.Sup100},
              {"Pubblico", c.Pubblico},
              {"UsoPubblico", false}});
    Calcola();
    auto r = Stampa();
    // The exclusions and the generator's fields are written when the report already exists, and
    // before FillVariables, the call that turns them into bits.
    EscludiInvolucroDB();
    // There is no WHERE, so each generator is put back into the works with the same services. Fuel
    // 1 keeps out bit 15, which fuel 6 sets in a later test.
    Esegui("UPDATE GeneratoriTermici SET TipoSistema = ?, Escludi = 0, Combustibile = 1", c.Sistema);
    r->FillVariables();
    const uint32_t bits = uint32_t(Int(*r, "TipoRiqualificazione"));
    const std::map<int, std::string> etichette = EtichetteRiqualificazione();
    // One case expects no box at all and would also pass if the pattern found no label. Asking for
    // all sixteen rules that out.
    ASSERT_EQ(etichette.size(), 16u);
    std::set<std::string> spuntate;
    for (const auto &[bit, etichetta] : etichette)
        if (bits & (1u << bit)) spuntate.insert(etichetta);
    EXPECT_EQ(spuntate, c.Caselle);
}

// Plant works 2 replace the generator. Plant works 1 are a new installation with TIR 1 and a
// renovation with TIR 2. The power flag picks the label for heating, and hot water has labels of
// its own. Above 100 kW a public building adds a second box for a new or replaced generator, but
// none for a renovated plant.
INSTANTIATE_TEST_SUITE_P(
    Legge10_2015, TipiRiqualificazione,
    ::testing::Values(
        CasoRiqualificazione{"no plant works", 0, 1, false, false, {}},
        CasoRiqualificazione{"generator replaced, up to 100 kW", 2, 0, false, false,
                             {"generatore fino a 100 kW, sostituzione"}},
        CasoRiqualificazione{"generator replaced, above 100 kW, public", 2, 0, true, true,
                             {"generatore di calore oltre 100 kW, sostituzione",
                              "edificio pubblico, sostituzione del generatore"}},
        CasoRiqualificazione{"new plant, up to 100 kW", 1, 1, false, false,
                             {"generatore fino a 100 kW, nuova installazione"}},
        CasoRiqualificazione{"new plant, above 100 kW, public", 1, 1, true, true,
                             {"generatore di calore oltre 100 kW, nuova installazione",
                              "edificio pubblico, nuovo generatore"}},
        CasoRiqualificazione{"plant renovated, up to 100 kW", 1, 2, false, false,
                             {"impianto fino a 100 kW, ristrutturazione"}},
        CasoRiqualificazione{"plant renovated, above 100 kW, public", 1, 2, true, true,
                             {"impianto oltre 100 kW, ristrutturazione"}},
        CasoRiqualificazione{"hot-water generator replaced", 2, 0, false, false,
                             {"acqua calda sanitaria, sostituzione del generatore"}, 2},
        CasoRiqualificazione{"new hot-water plant", 1, 1, false, false, {"acqua calda sanitaria, nuovo generatore"}, 2}));

TEST_F(Legge10_2015, EnvelopeRequalificationBits)
{
    Generali({{"TipoIntervento", 6}, {"TipoInterventoImpianto", 0}});
    Calcola();
    auto r = Stampa();
    // Generators and windows are taken out, so the bits that remain can come only from the wall,
    // the roof and the floor.
    Esegui("UPDATE GeneratoriTermici SET Escludi = 1");
    Esegui("UPDATE Finestre SET Escludi = 1");
    r->FillVariables();
    // Wall (bit 2), roof (bit 0), floor (bit 4): works that never said which
    // elements they touch touch all.
    EXPECT_EQ(uint32_t(Int(*r, "TipoRiqualificazione")), (1u << 0) | (1u << 2) | (1u << 4));
    // The certifier's works: the roof and the windows; no window is checked.
    Esegui("UPDATE DatiGenerali SET InterventiInvolucro = ?",
           int(document::TControlMetodoCalcolo::kLavoriCopertura |
               document::TControlMetodoCalcolo::kLavoriChiusureTrasparenti));
    // The update went straight to the database, so the open dataset still holds the old row until
    // it is queried again.
    doc->DatiGenerali.Requery();
    r->FillVariables();
    // An element counts when it is both in the works and not excluded: wall and floor are missing
    // from the works, the windows are excluded, and only the roof's bit is left.
    EXPECT_EQ(uint32_t(Int(*r, "TipoRiqualificazione")), 1u << 0);
    // A new building requalifies no envelope.
    Esegui("UPDATE DatiGenerali SET TipoIntervento = 1, InterventiInvolucro = NULL");
    // InterventiInvolucro is NULL again, the value that let each element count before. The 0 below
    // is therefore due to the kind of works and not to the mask.
    doc->DatiGenerali.Requery();
    r->FillVariables();
    EXPECT_EQ(uint32_t(Int(*r, "TipoRiqualificazione")), 0u);
    Esegui("UPDATE DatiGenerali SET TipoIntervento = 6");
    // The document is back in the state that gave bits 0, 2 and 4, so the next 0 can come only
    // from the scenario.
    doc->DatiGenerali.Requery();
    // The same structures as part of an improvement scenario count for nothing.
    Esegui("UPDATE Tree SET Scenario = 1 WHERE ID IN (SELECT ID FROM Strutture)");
    r->FillVariables();
    EXPECT_EQ(Int(*r, "TipoRiqualificazione"), 0);
    // A biomass fuel counts even on an excluded generator.
    Esegui("UPDATE GeneratoriTermici SET Combustibile = 6");
    r->FillVariables();
    // The structures are still in the scenario and add nothing, so bit 15 stands alone.
    EXPECT_EQ(uint32_t(Int(*r, "TipoRiqualificazione")), 1u << 15);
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
    Calcola();
    auto r = Stampa();
    // The answers are given after the report is created and reach the variables through the
    // FillVariables that follows.
    Risposte({{"CompensazioneClimatica", true},
              {"RegolazioneAutomatica", false},
              {"FontiRinnovabili", "Pannelli"},
              {"DescrizioneSistemaTermoregolazione", "Valvole"},
              {"Documentazione3", true}});
    r->FillVariables();
    EXPECT_EQ(r->EkRTF1.GetVariable("Ubicazione").AsString(), "Via Roma 12, 20100");
    EXPECT_EQ(r->EkRTF1.GetVariable("Comune").AsString(), "Milano");
    EXPECT_EQ(r->EkRTF1.GetVariable("DirettoreLavori").AsString(), "Ing. Bianchi");
    EXPECT_EQ(r->EkRTF1.GetVariable("ProgettistaIlluminazione").AsString(), "Arch. Verdi");
    // A date that is Null has to print as an empty text.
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
    // S and V are read back as the template sees them, and their ratio is compared with SV. The
    // volume has to be positive for that quotient to mean anything.
    const double s = r->EkRTF1.GetVariable("S").AsFloat(), v = r->EkRTF1.GetVariable("V").AsFloat();
    EXPECT_GT(v, 0);
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("SV").AsFloat(), s / v);
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("S_C").AsFloat(), s);
    EXPECT_EQ(Int(*r, "CopertureCount"), r->RoofReflectances->RecordCount());

    // Dates are stored as a count of days, so 45001 prints as the day after 45000.
    Generali({{"DataConcessione", 45000.0}, {"Risp_Data", 45001.0}});
    Calcola();
    auto d = Stampa();
    // Only the regulation is answered now. The answer on weather compensation given earlier is
    // still stored, and with automatic regulation it begins to count.
    Risposte({{"RegolazioneAutomatica", true}});
    d->FillVariables();
    EXPECT_EQ(d->EkRTF1.GetVariable("DataConcessione").AsString(), "15/03/2023");
    EXPECT_EQ(d->EkRTF1.GetVariable("Risp_Data").AsString(), "16/03/2023");
    EXPECT_TRUE(Flag(*d, "CompensazioneClimatica"));
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

TEST(Legge10_2015Verifiche, VerdictsAndCodes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Superiore true makes the limit a maximum the value may not exceed, false a minimum it has to
    // reach.
    struct Caso {
        double Valore, Limite;
        bool Superiore;
        const char *Verdetto;
        int Codice;
    };
    // Finite figures are asked for before any comparison. An infinite value against a minimum of
    // 0.80 would otherwise pass, since it is larger, and here it has to give "---" and -1.
    const Caso casi[] = {
        {0.50, 0.50, true, "POSITIVA", 1},
        // The text is strict, the code tolerates 1e-8.
        {0.500000005, 0.50, true, "NEGATIVA", 1},
        {0.5000001, 0.50, true, "NEGATIVA", 0},
        {0.40, 0.50, true, "POSITIVA", 1},
        // A check that cannot be made is never reported as passed or failed.
        {nan, 0.50, true, "---", -1},
        {0.40, nan, true, "---", -1},
        {inf, nan, false, "---", -1},
        {inf, 0.80, false, "---", -1},
        {0.85, 0.80, false, "POSITIVA", 1},
        {0.799999995, 0.80, false, "NEGATIVA", 1},
        {0.70, 0.80, false, "NEGATIVA", 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::to_string(c.Valore) + " / " + std::to_string(c.Limite));
        EXPECT_EQ(reports::VerdictText(c.Valore, c.Limite, c.Superiore), c.Verdetto);
        EXPECT_EQ(reports::CheckCodeOf(c.Valore, c.Limite, c.Superiore), c.Codice);
    }
}

TEST(Legge10_2015Verifiche, AutomationClass)
{
    // Classes run from A, the best, so a class passes when its letter comes no later than the
    // required one: A against B gives 1, D against C gives 0. An empty class is no answer and
    // gives -1.
    EXPECT_EQ(reports::ClasseBACSCheck("A", "B"), 1);
    EXPECT_EQ(reports::ClasseBACSCheck("B", "B"), 1);
    // Letters compare without case.
    EXPECT_EQ(reports::ClasseBACSCheck("a", "B"), 1);
    EXPECT_EQ(reports::ClasseBACSCheck("D", "C"), 0);
    EXPECT_EQ(reports::ClasseBACSCheck("", "C"), -1);
}

TEST_F(Legge10_2015, ChecksOfTheCertification)
{
    Generali({{"TipoIntervento", 1}});
    Calcola();
    auto r = Stampa();
    // The lower-case letter carries the case-blind comparison through to the variables: "a"
    // against the required C gives 1.
    Risposte({{"ClasseBACS", "a"}});
    r->FillVariables();
    const engine::IUNICertificazionePtr c = r->Certificazione;
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("HT").AsFloat(), c->GetHT());
    // Expected texts and codes are built with the functions tested above from the engine's own
    // figures, so this test is about which figure and which limit go into which variable.
    EXPECT_EQ(r->EkRTF1.GetVariable("VerificaHT").AsString(), reports::VerdictText(c->GetHT(), c->GetHTlim(), true));
    EXPECT_EQ(Int(*r, "HTcheck"), reports::CheckCodeOf(c->GetHT(), c->GetHTlim(), true));
    // If the check had not been made, both sides of the comparison above would be -1 and agree.
    // This makes sure that there was a real verdict.
    EXPECT_NE(Int(*r, "HTcheck"), -1);
    // The test building has no cooling: its efficiency cannot be checked.
    EXPECT_FALSE(std::isfinite(c->GetEtaC()));
    EXPECT_EQ(r->EkRTF1.GetVariable("VerificaetaC").AsString(), "---");
    EXPECT_EQ(Int(*r, "etaCcheck"), -1);
    EXPECT_EQ(r->EkRTF1.GetVariable("etaWcheck").Type(), VarType::Double);
    // A new residential building: class C at least.
    EXPECT_EQ(r->EkRTF1.GetVariable("ClasseBACSlim").AsString(), "C");
    EXPECT_EQ(Int(*r, "ClasseBACScheck"), 1);
    EXPECT_TRUE(Flag(*r, "ControlloHT"));
    EXPECT_TRUE(Flag(*r, "ControlloEP"));
    EXPECT_FALSE(Flag(*r, "ControlloIrraggiamento"));
    EXPECT_FALSE(Flag(*r, "RequisitiSollevamento"));
    EXPECT_FALSE(Flag(*r, "RequisitiIlluminazione"));
}

TEST_F(Legge10_2015, RequalificationFlagsAndOtherWorks)
{
    Generali({{"TipoIntervento", 6}});
    Calcola();
    auto r = Stampa();
    // A class is given on purpose: the -1 at the end then comes from the absence of a requirement
    // and not from a missing answer.
    Risposte({{"ClasseBACS", "D"}});
    r->FillVariables();
    // The flags turn over against the new building: the HT and EP controls go off and the
    // irradiation control comes on.
    EXPECT_FALSE(Flag(*r, "ControlloHT"));
    EXPECT_FALSE(Flag(*r, "ControlloEP"));
    EXPECT_FALSE(Flag(*r, "ControlloAreaSolareEq"));
    EXPECT_TRUE(Flag(*r, "ControlloIrraggiamento"));
    EXPECT_TRUE(Flag(*r, "ControlloCondensazione"));
    // Not a new building: no automation class is required.
    EXPECT_EQ(r->EkRTF1.GetVariable("ClasseBACSlim").AsString(), "---");
    EXPECT_EQ(Int(*r, "ClasseBACScheck"), -1);
}

TEST_F(Legge10_2015, ZoneFNeverChecksOpaqueClosures)
{
    Calcola();
    auto e = Stampa();
    e->FillVariables();
    document::TControlMetodoCalcolo metodo(*doc);
    // The expected flag is worked out from the document's irradiance and the threshold of 290, so
    // this half holds on whichever side of it the site falls.
    EXPECT_EQ(Flag(*e, "ControlloChiusureOpache"), metodo.GetIrradianzaMassima() >= 290);
    Generali({{"Zona", "F"}});
    Calcola();
    auto f = Stampa();
    f->FillVariables();
    // The zone is the one setting changed, and in zone F the control has to be off whatever the
    // irradiance is.
    EXPECT_FALSE(Flag(*f, "ControlloChiusureOpache"));
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

// The envelope bands from the certification's verification items, set by hand.
class Involucro2015 : public Legge10_2015 {
public:
    // The report each test works on, with its variables filled. The tests set values on the
    // certification's items and then call the Fill method of the table they look at.
    std::unique_ptr<TStampaLegge10_2015> r;
    void SetUp() override
    {
        Legge10_2015::SetUp();
        // The report is made from the results of the calculation, so the calculation comes first.
        Calcola();
        r = Stampa();
        r->FillVariables();
    }
    void TearDown() override
    {
        // The report works on the document of the base fixture, so it is destroyed before that
        // fixture is taken down.
        r.reset();
        Legge10_2015::TearDown();
    }
    // Takes the first item without a search; the test on windows first asserts that the building
    // has exactly one.
    std::shared_ptr<engine::IUNICertificazioneFinestra> Finestra() { return r->Certificazione->GetFinestre()->GetItem(0); }
    // Goes from the type to the ID through the database and from the ID to the item through the
    // certification. A type that is not found records a failure and returns null.
    engine::IUNICertificazioneStrutturaPtr StrutturaDi(int Tipologia)
    {
        const int id = Valore("SELECT ID FROM Strutture WHERE Tipologia = ?", Tipologia).AsInteger();
        auto strutture = r->Certificazione->GetStrutture();
        for (int i = 0; i < strutture->GetCount(); ++i)
            if (strutture->GetItem(i)->GetStruttura()->GetID() == id) return strutture->GetItem(i);
        ADD_FAILURE() << "structure " << Tipologia;
        return nullptr;
    }
};

TEST_F(Involucro2015, WindowSolarFactorAndLimit)
{
    ASSERT_EQ(r->Certificazione->GetFinestre()->GetCount(), 1);
    auto f = Finestra();
    f->SetDivisorio(engine::TUNIDivisorio::ueNonDivisorio);
    // Both limits are set to show which one wins: 1.4 is printed here, and once Ulim2 goes to 0
    // below the row falls back to 1.8.
    f->SetUlim2(1.4);
    f->SetUlim(1.8);
    f->SetEspostaSoloNord(true);
    r->FillChiusureTrasparenti();
    ASSERT_EQ(r->ChiusureTrasparenti.RecordCount(), 1);
    r->ChiusureTrasparenti.First();
    EXPECT_TRUE(r->ChiusureTrasparenti.FieldByName("Nord").AsBoolean());
    // A window facing only north has no solar limit, so the field is Null and not 0.
    EXPECT_TRUE(r->ChiusureTrasparenti.FieldByName("glim").IsNull());
    EXPECT_DOUBLE_EQ(r->ChiusureTrasparenti.FieldByName("Ulim").AsFloat(), 1.4);
    EXPECT_EQ(r->ChiusureTrasparenti.FieldByName("Orientamento").AsString(), "Verticale");
    EXPECT_EQ(r->ChiusureTrasparenti.FieldByName("Descrizione").AsString(), "Finestra");
    // The purge removes the rows with Nord set, here the only one.
    r->PurgeChiusureTrasparenti();
    EXPECT_EQ(r->ChiusureTrasparenti.RecordCount(), 0);

    f->SetEspostaSoloNord(false);
    f->SetUlim2(0);
    r->FillChiusureTrasparenti();
    r->ChiusureTrasparenti.First();
    EXPECT_FALSE(r->ChiusureTrasparenti.FieldByName("Nord").AsBoolean());
    // With another exposure the limit of 0.35 appears, though nothing but the exposure flag and
    // Ulim2 has changed.
    EXPECT_DOUBLE_EQ(r->ChiusureTrasparenti.FieldByName("glim").AsFloat(), 0.35);
    EXPECT_DOUBLE_EQ(r->ChiusureTrasparenti.FieldByName("Ulim").AsFloat(), 1.8);
    // A window on a dividing element is outside the check.
    f->SetDivisorio(engine::TUNIDivisorio::ueDivisorio);
    r->FillChiusureTrasparenti();
    r->ChiusureTrasparenti.First();
    // The window is not exposed to the north only, and yet Nord is true. The field marks the rows
    // left out of the solar check, whether for their exposure or for the dividing element.
    EXPECT_TRUE(r->ChiusureTrasparenti.FieldByName("Nord").AsBoolean());
}

TEST_F(Involucro2015, TransmittanceTables)
{
    auto parete = StrutturaDi(0), tetto = StrutturaDi(6);
    ASSERT_TRUE(parete && tetto);
    // A dividing wall against its own limit.
    parete->SetDivisorio(engine::TUNIDivisorio::ueDivisorio);
    // Uc is set equal to its limit to show that equality passes.
    parete->SetUc(0.80);
    parete->SetUlim(0.80);
    tetto->SetDivisorio(engine::TUNIDivisorio::ueNonDivisorio);
    tetto->SetUlim2(0);
    tetto->SetVerificaGlaser(false);
    r->FillTrasmittanze();
    ASSERT_EQ(r->Divisori.RecordCount(), 1);
    r->Divisori.First();
    EXPECT_EQ(r->Divisori.FieldByName("Ucheck").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(r->Divisori.FieldByName("Ulim").AsFloat(), 0.80);
    ASSERT_EQ(r->ChiusureOpacheOrizzontali.RecordCount(), 1);
    r->ChiusureOpacheOrizzontali.First();
    // The envelope tables report the condensation check, not U against the limit.
    EXPECT_EQ(r->ChiusureOpacheOrizzontali.FieldByName("Ucheck").AsInteger(), -1);
    // In this table a limit of 0 is written as 0. In the table of dividing walls below, a limit of
    // 0 leaves the field Null and the check at -1.
    EXPECT_FALSE(r->ChiusureOpacheOrizzontali.FieldByName("Ulim").IsNull());
    EXPECT_DOUBLE_EQ(r->ChiusureOpacheOrizzontali.FieldByName("Ulim").AsFloat(), 0);
    EXPECT_EQ(r->ChiusureOpacheOrizzontali.FieldByName("N").AsInteger(), 1);

    parete->SetUlim(0);
    // 0.85 would have failed the earlier limit of 0.80. With no limit there is nothing to fail, so
    // the code is -1 and not 0.
    parete->SetUc(0.85);
    tetto->SetVerificaGlaser(true);
    r->FillTrasmittanze();
    r->Divisori.First();
    EXPECT_TRUE(r->Divisori.FieldByName("Ulim").IsNull());
    EXPECT_EQ(r->Divisori.FieldByName("Ucheck").AsInteger(), -1);
    r->ChiusureOpacheOrizzontali.First();
    // The verdict itself is the engine's; the test asks only that it gets into the column once the
    // condensation check is on.
    EXPECT_EQ(r->ChiusureOpacheOrizzontali.FieldByName("Ucheck").AsInteger(), tetto->GetGlaserVerificato() ? 1 : 0);
    // The largest U of the dividing walls.
    parete->SetU(0.9);
    // The maximum is taken on U, set to 0.9 here, and not on Uc, which is still 0.85. With no
    // dividing roof or floor the horizontal maximum stays at 0.
    EXPECT_DOUBLE_EQ(r->MaxUDivisoriV(), 0.9);
    EXPECT_DOUBLE_EQ(r->MaxUDivisoriH(), 0);
}

TEST_F(Involucro2015, RoofReflectance)
{
    // No reflectance given: nothing satisfied.
    EXPECT_FALSE(Flag(*r, "ElevataRiflettanza"));
    // The condition picks the rows that refer to a roof. It is shared by the updates below, so
    // flat and pitched cases touch the same rows.
    const std::string tetto = "StructID IN (SELECT ID FROM Strutture WHERE Tipologia = 6)";
    // Check is either 1 or -1 in these cases: a reflectance of exactly 0.65 passes, and 0.60 gives
    // -1 instead of 0.
    struct Caso {
        double Ro;
        int Check;
    };
    // The decree asks the reflectance as an evaluation: below the minimum is no failed check.
    for (const Caso &c : {Caso{0.60, -1}, Caso{0.65, 1}, Caso{0.70, 1}}) {
        Esegui("UPDATE Stanze_Strutture SET CoperturaPiana = 1, Riflettanza = ? WHERE " + tetto, c.Ro);
        r->FillCoperture();
        ASSERT_EQ(r->Coperture.RecordCount(), 1);
        r->Coperture.First();
        EXPECT_TRUE(r->Coperture.FieldByName("Piana").AsBoolean());
        EXPECT_DOUBLE_EQ(r->Coperture.FieldByName("Ro").AsFloat(), c.Ro);
        EXPECT_DOUBLE_EQ(r->Coperture.FieldByName("Rolim").AsFloat(), 0.65);
        EXPECT_EQ(r->Coperture.FieldByName("Rocheck").AsInteger(), c.Check) << c.Ro;
        EXPECT_EQ(r->Coperture.FieldByName("Descrizione").AsString(), "Copertura");
    }
    // A pitched roof has the lower minimum of 0.30, and 0.2 still falls short of it, again without
    // a failed verdict.
    Esegui("UPDATE Stanze_Strutture SET CoperturaPiana = 0, Riflettanza = 0.2 WHERE " + tetto);
    r->FillCoperture();
    r->Coperture.First();
    EXPECT_DOUBLE_EQ(r->Coperture.FieldByName("Rolim").AsFloat(), 0.30);
    EXPECT_EQ(r->Coperture.FieldByName("Rocheck").AsInteger(), -1);
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

TEST_F(Legge10_2015, ZonesAndEmission)
{
    auto r = Riempi();
    // The zone is reached through the first subunit of the certification and cast to its concrete
    // type, which offers the figures compared below. A failed cast gives null, hence the
    // assertion.
    auto zona = std::dynamic_pointer_cast<engine::TUNIZonaTermica>(
        r->Certificazione->GetSubalterni()->GetItem(0)->GetSubalterno()->GetZoneTermiche()->GetItem(0));
    ASSERT_TRUE(zona);
    // The local zona hides the fixture's member of the same name, which is the zone's database ID,
    // so the member needs this->.
    const std::string nome = Valore("SELECT Nome FROM Tree WHERE ID = ?", this->zona).AsString();
    ASSERT_EQ(r->Zone.RecordCount(), 1);
    EXPECT_EQ(Int(*r, "ZoneCount"), 1);
    r->Zone.First();
    EXPECT_EQ(r->Zone.FieldByName("Descrizione").AsString(), nome);
    EXPECT_DOUBLE_EQ(r->Zone.FieldByName("TiHeating").AsFloat(), zona->GetTiH());
    EXPECT_DOUBLE_EQ(r->Zone.FieldByName("Ricambi").AsFloat(), zona->Getqve0() / zona->GetVolumeNetto());
    // Natural ventilation: no fan power to report.
    EXPECT_FALSE(r->Zone.FieldByName("VentilazioneMeccanica").AsBoolean());
    EXPECT_EQ(r->Ventilatori.RecordCount(), 0);

    const int riscaldamento = zona->GetSistemiRiscaldamento()->GetCount();
    const int raffrescamento = zona->GetSistemiRaffrescamento()->GetCount();
    ASSERT_GE(riscaldamento, 1);
    // Heating systems come first and cooling systems after them in one table, so the total is the
    // sum of both counts.
    ASSERT_EQ(r->Emissione.RecordCount(), riscaldamento + raffrescamento);
    int n = 0;
    for (r->Emissione.First(); !r->Emissione.Eof(); r->Emissione.Next()) {
        ++n;
        EXPECT_EQ(r->Emissione.FieldByName("N").AsInteger(), n);
        // N runs on through the whole table while the number in the description starts again for
        // cooling: with one heating system, row 2 is "Raffrescamento 2 - 1", that is 1.
        const std::string atteso = n <= riscaldamento ? nome + " - Riscaldamento " + std::to_string(n)
                                                      : nome + " - Raffrescamento " + std::to_string(n - riscaldamento);
        EXPECT_EQ(r->Emissione.FieldByName("Descrizione").AsString(), atteso);
    }
    r->Emissione.First();
    const auto sistema = zona->GetSistemiRiscaldamento()->GetItem(0);
    EXPECT_DOUBLE_EQ(r->Emissione.FieldByName("Potenza").AsFloat(), sistema->GetPedes());
    EXPECT_NE(r->Emissione.FieldByName("Tipo").AsString(), "");

    // A zone without heating lists no heating emission.
    Esegui("UPDATE Zone SET RiscaldamentoAssente = 1 WHERE ID = ?", this->zona);
    // Filling again is enough for the flag just written to the database to take effect, with no
    // new calculation. Only the cooling rows are left.
    r->FillZone();
    EXPECT_EQ(r->Emissione.RecordCount(), raffrescamento);
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

TEST_F(Legge10_2015, GeneratorEfficiencies)
{
    auto r = Riempi();
    ASSERT_EQ(r->Generatori.RecordCount(), 1);
    r->Generatori.First();
    const engine::IUNIGeneratorePtr g = r->ServiziGeneratori.front().first;
    EXPECT_EQ(r->Generatori.FieldByName("Descrizione").AsString(), "Caldaia");
    // The efficiency is the energy given out over the energy taken in, both summed for heating
    // alone.
    const double out = g->GetQgnout()->GetServizio(engine::TUNIServizio::ueServizioRiscaldamento)->Sum();
    const double in = g->GetQgnin()->GetServizio(engine::TUNIServizio::ueServizioRiscaldamento)->Sum();
    // The input is the divisor below, so a boiler that did no heating must stop the test here.
    ASSERT_GT(in, 0);
    EXPECT_DOUBLE_EQ(r->Generatori.FieldByName("etagnH").AsFloat(), out / in);
    // The boiler runs for no cooling: no efficiency to print.
    EXPECT_FALSE(std::isfinite(r->Generatori.FieldByName("etagnC").AsFloat()));
    // The reference building has the same boiler in the same plant.
    const engine::IUNIGeneratorePtr rif = r->GeneratoreRiferimento(*g);
    // The test does not demand that a matching generator is found in the reference building. It
    // demands that the field is empty exactly when none is.
    EXPECT_EQ(r->Generatori.FieldByName("etagnrifH").IsNull(), rif == nullptr);
    // The gas boiler is a combustion generator checked at full load.
    ASSERT_EQ(r->GeneratoriCombustione.RecordCount(), 1);
    r->GeneratoriCombustione.First();
    const auto c = std::dynamic_pointer_cast<engine::IUNIGeneratoreCombustione>(g);
    ASSERT_TRUE(c);
    EXPECT_EQ(r->GeneratoriCombustione.FieldByName("N").AsInteger(), 1);
    // The services are stored as the integer of their bit set, the form FiltraServizio works on.
    EXPECT_EQ(r->GeneratoriCombustione.FieldByName("Servizi").AsInteger(), int(g->GetServizi().Bits()));
    EXPECT_EQ(r->GeneratoriCombustione.FieldByName("Combustibile").AsString(), "Gas naturale");
    EXPECT_EQ(r->GeneratoriCombustione.FieldByName("FluidoTermovettore").AsString(), "Acqua");
    EXPECT_DOUBLE_EQ(r->GeneratoriCombustione.FieldByName("etagn100").AsFloat(), 96.0);
    // The rules checked no generator efficiency here (the plant's global one
    // passed): the limit left at 0 is none, and no passed check.
    EXPECT_EQ(c->Geteta100Lim(), 0);
    EXPECT_EQ(r->GeneratoriCombustione.FieldByName("etagncheck").AsInteger(), -1);
    // A limit the rules applied is checked; a replaced boiler's verdict asks
    // its 30 % load limit too (the boiler gives 104 % there).
    struct Caso {
        double Limite100, Limite30;
        int Verdetto;
    };
    // The boiler gives 96 at full load and 104 at 30 %. Against 90 it passes and against 97 it
    // fails; 92.76 with 89.14 passes on both counts, 92.76 with 105 fails on the second, and 97
    // with 89.14 fails on the first.
    for (const Caso &caso : {Caso{90, 0, 1}, Caso{97, 0, 0}, Caso{92.76, 89.14, 1}, Caso{92.76, 105, 0},
                             Caso{97, 89.14, 0}}) {
        SCOPED_TRACE(std::to_string(caso.Limite100) + " / " + std::to_string(caso.Limite30));
        c->Seteta100Lim(caso.Limite100);
        c->Seteta30Lim(caso.Limite30);
        r->FillGeneratori();
        r->GeneratoriCombustione.First();
        EXPECT_EQ(r->GeneratoriCombustione.FieldByName("etagncheck").AsInteger(), caso.Verdetto);
        // A limit of 0 means that there is none, so its field stays Null.
        EXPECT_EQ(r->GeneratoriCombustione.FieldByName("etagn30lim").IsNull(), caso.Limite30 == 0);
    }
    EXPECT_EQ(TStampaLegge10_2015::FluidoTermovettoreText(1), "Aria");
    // A fluid that was never chosen reads as water.
    EXPECT_EQ(TStampaLegge10_2015::FluidoTermovettoreText(Variant::Null()), "Acqua");
    // A generator without its row in the document is left out.
    for (doc->GeneratoriTermici.First(); !doc->GeneratoriTermici.Eof();) doc->GeneratoriTermici.Delete();
    // The engine still has the boiler and only its row in the document is gone; both generator
    // tables have to skip it.
    r->FillGeneratori();
    EXPECT_EQ(r->Generatori.RecordCount(), 0);
    EXPECT_EQ(r->GeneratoriCombustione.RecordCount(), 0);
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

// The summer envelope checks of the 2015 report, printed where the
// certificate's checks make them and with their verdicts.
class VerificheEstive : public Legge10_2015 {
public:
    // The site's July sun at 25.3 MJ/m2 a day on the horizontal (293 W/m2):
    // the summer mass check applies to a new building.
    void SoleEstivo()
    {
        // Two monthly series that add up to the total: July gives 18.7 + 6.6 = 25.3. The resulting
        // 293 is just over the threshold of 290 used for the opaque closures.
        const double hb[12] = {3.9, 6.0, 8.7, 12.4, 15.6, 17.5, 18.7, 15.6, 11.4, 7.6, 4.8, 3.4};
        const double hd[12] = {3.0, 3.9, 5.2, 6.3, 7.0, 7.1, 6.6, 6.2, 5.3, 4.3, 3.2, 2.7};
        std::string testo;
        char buf[16];
        for (int m = 0; m < 12; ++m) {
            // Each figure takes exactly four characters with nothing between them, so a month
            // fills eight and the year ninety-six. A figure of 100 or more would shift all that
            // follow it.
            std::snprintf(buf, sizeof buf, "%4.1f%4.1f", hb[m], hd[m]);
            testo += buf;
        }
        // The string goes to the archive's database and not to the project's, and to each
        // province, the site's included. It has to be there before the report is calculated.
        db::ExecSQLParams(manager->GetArchiveData()->Connection, "UPDATE Province SET Irradiazione = ?", testo);
    }
    // The works: the windows in them or not, the walls and floor left out when only the roof is.
    void Lavori(int TI, bool SoloCopertura)
    {
        Generali({{"TipoIntervento", TI}, {"TipoInterventoImpianto", 0}});
        // The exclusion flags are left as they stand, and nothing here clears them. A case for the
        // roof alone therefore has to come last in a table of cases on one document.
        if (!SoloCopertura) return;
        Tutti(doc->Finestre, {{"Escludi", true}});
        // The dataset may still be closed at this point, and the loop needs it open.
        if (!doc->Strutture.Active()) doc->Strutture.Open();
        for (doc->Strutture.First(); !doc->Strutture.Eof(); doc->Strutture.Next()) {
            const bool tetto = doc->Strutture.FieldByName("Tipologia").AsInteger() == 6;
            doc->Strutture.Edit();
            Scrivi(doc->Strutture, {{"Escludi", !tetto}});
        }
    }
    // The whole report as its template prints it.
    static std::string Testo(TStampaLegge10_2015 &r)
    {
        // The template is read from the source tree and filled with the report's bands. Its lines
        // are joined with line breaks, so the tests can search the whole text at once.
        const std::string rtf =
            reports::testing::ReadFile(std::string(KELVO_SOURCE_DIR) + "/data/Template/Legge10_2015.rtf");
        std::string t;
        for (const std::string &l : reports::testing::Lines(r.EkRTF1.Fill(rtf::ReadRtf(rtf), r.Bands(), "Legge10_2015.rtf")))
            t += l + "\n";
        return t;
    }
};

TEST_F(VerificheEstive, TheTablesAndPrescriptionsAreThoseOfTheChecksMade)
{
    // The sun data are written before the loop, because each report in it is calculated anew.
    SoleEstivo();
    struct Caso {
        const char *Nome;
        int TI;
        bool SoloCopertura, Irraggiamento, Estiva;
    };
    // The irradiation check follows the windows being in the works of an existing building, the
    // summer check the building being new. The roof alone brings neither.
    const Caso casi[] = {
        {"new building", 1, false, false, true},
        {"requalification of the windows", 6, false, true, false},
        {"requalification of the roof only", 6, true, false, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        Lavori(c.TI, c.SoloCopertura);
        auto r = Riempi();
        const auto regole = std::dynamic_pointer_cast<engine::TUNICertificazione>(r->Certificazione);
        ASSERT_TRUE(regole);
        // The same answer is asked of the engine's rules, of the template's flag and of the
        // printed text, so a table cannot appear without its check, nor a check without its table.
        EXPECT_EQ(regole->IsVerificaGglshRichiesta(), c.Irraggiamento);
        EXPECT_EQ(Flag(*r, "ControlloIrraggiamento"), c.Irraggiamento);
        EXPECT_EQ(Flag(*r, "VerificaEstiva"), c.Estiva);
        EXPECT_EQ(Flag(*r, "ControlloChiusureOpache"), c.Estiva);
        const std::string testo = Testo(*r);
        const bool tabella = testo.find("Fattore di trasmissione solare totale delle chiusure trasparenti soggette") !=
                             std::string::npos;
        EXPECT_EQ(tabella, c.Irraggiamento) << testo;
        EXPECT_EQ(testo.find("Verifica della massa superficiale e della trasmittanza periodica") != std::string::npos,
                  c.Estiva);
        // The engine's verdict beside the table's row: g 0.60 without a screen fails 0.35.
        if (c.Irraggiamento) {
            // When the check is made, the engine's written verdict has to state the failure too.
            // In the other cases the subject may not be mentioned at all.
            EXPECT_NE(regole->GetVerifiche().find("Il fattore di trasmissione solare massimo (0,60) è superiore"),
                      std::string::npos);
            r->ChiusureTrasparenti.First();
            EXPECT_FALSE(r->ChiusureTrasparenti.FieldByName("Nord").AsBoolean());
            EXPECT_DOUBLE_EQ(r->ChiusureTrasparenti.FieldByName("glim").AsFloat(), 0.35);
            EXPECT_FALSE(r->ChiusureTrasparenti.FieldByName("gVerifica").AsBoolean());
        } else {
            EXPECT_EQ(regole->GetVerifiche().find("fattore di trasmissione solare"), std::string::npos);
        }
        // A periodic-transmittance limit only where the summer check holds the
        // structure to it: the walls and the roof in the works, not the floor over the outside.
        for (r->Strutture.First(); !r->Strutture.Eof(); r->Strutture.Next())
            EXPECT_EQ(r->Strutture.FieldByName("YIElim").IsNull(),
                      !c.Estiva || r->Strutture.FieldByName("Escludi").AsBoolean() ||
                          r->Strutture.FieldByName("Tipologia").AsInteger() == 2)
                << r->Strutture.FieldByName("Descrizione").AsString();
    }
}

// Every window row says the verdict the checks made on it, or that none was
// asked: the renovated window's transmittance against its limit, the ggl+sh of
// the windows the summer check takes, the limit of the document's date.
TEST_F(VerificheEstive, EachWindowRowSaysTheVerdictTheChecksMade)
{
    struct Caso {
        const char *Nome;
        int TI;
        bool Trasmittanza, Irraggiamento;
    };
    const Caso casi[] = {
        {"new building", 1, false, false},
        {"requalification of the windows", 6, true, true},
        {"requalification of the roof only", 6, false, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        // The case for the roof alone is recognised by the word "roof" in its name, so renaming a
        // case can change what it sets up.
        Lavori(c.TI, std::string(c.Nome).find("roof") != std::string::npos);
        auto r = Riempi();
        const auto regole = std::dynamic_pointer_cast<engine::TUNICertificazione>(r->Certificazione);
        ASSERT_TRUE(regole);
        const auto item = r->Certificazione->GetFinestre()->GetItem(0);
        r->ChiusureTrasparenti.First();
        const int ucheck = r->ChiusureTrasparenti.FieldByName("Ucheck").AsInteger();
        const std::string testo = Testo(*r);
        if (c.Trasmittanza) {
            ASSERT_FALSE(r->ChiusureTrasparenti.FieldByName("Ulim").IsNull());
            const double ulim = r->ChiusureTrasparenti.FieldByName("Ulim").AsFloat();
            // The code must agree with the window's U and the limit printed in the same row,
            // whichever way the comparison goes.
            EXPECT_EQ(ucheck, item->GetU() <= ulim ? 1 : 0);
            // Verticale is the cell just before the verdict and the bracket closes the table row,
            // so the pattern ties the words to the end of a window's row.
            const std::regex riga(ucheck == 1 ? R"(\|Verticale\|Verificato\])" : R"(\|Verticale\|Non verificato\])");
            EXPECT_TRUE(std::regex_search(testo, riga)) << testo;
            // A window above its limit fails, whatever the others do.
            item->SetU(ulim + 0.01);
            // Filling the table again is enough to judge the U just set on the item; the
            // calculation is not repeated.
            r->FillChiusureTrasparenti();
            r->ChiusureTrasparenti.First();
            EXPECT_EQ(r->ChiusureTrasparenti.FieldByName("Ucheck").AsInteger(), 0);
        } else {
            EXPECT_EQ(ucheck, -1);
            EXPECT_NE(testo.find("|Verticale|non richiesta]"), std::string::npos) << testo;
        }
        r->FillFinestreEsterne();
        ASSERT_EQ(r->FinestreEsterne.RecordCount(), 1);
        r->FinestreEsterne.First();
        // Both limits are printed in the row even when no check was asked for; it is the codes
        // that then say -1.
        EXPECT_DOUBLE_EQ(r->FinestreEsterne.FieldByName("gglshlim").AsFloat(), regole->GetGglshLimite());
        EXPECT_DOUBLE_EQ(r->FinestreEsterne.FieldByName("ggllim").AsFloat(), 0.6);
        const int shcheck = r->FinestreEsterne.FieldByName("gglshcheck").AsInteger();
        const int check = r->FinestreEsterne.FieldByName("gglcheck").AsInteger();
        if (c.Irraggiamento) {
            // g 0.60 without a screen fails 0.35; the glazing alone is then looked at.
            EXPECT_EQ(shcheck, 0);
            // The second code is a fallback: the glazing is judged against 0.6 only when the first
            // check has failed.
            EXPECT_EQ(check, item->GetFinestra()->Getggln() <= 0.6 + 1e-8 ? 1 : 0);
            // Set exactly at the limit, the first check passes, and the glazing is no longer
            // looked at: its code goes back to -1.
            item->Setgglsh(0.35);
            r->FillFinestreEsterne();
            r->FinestreEsterne.First();
            EXPECT_EQ(r->FinestreEsterne.FieldByName("gglshcheck").AsInteger(), 1);
            EXPECT_EQ(r->FinestreEsterne.FieldByName("gglcheck").AsInteger(), -1);
        } else {
            EXPECT_EQ(shcheck, -1);
            EXPECT_EQ(check, -1);
        }
    }
}

TEST_F(VerificheEstive, AnEvaluationAndAnObligationThatDoesNotBindAreNoFailedVerdicts)
{
    // The roof alone requalified: no reflectance typed is no failed check, and
    // no renewable minimum stands on a row that is not checked.
    Lavori(6, true);
    // The report is filled after the works are set, so its roof row and its verdicts belong to the
    // roof alone.
    auto r = Riempi();
    ASSERT_EQ(r->Coperture.RecordCount(), 1);
    r->Coperture.First();
    EXPECT_EQ(r->Coperture.FieldByName("Rocheck").AsInteger(), -1);
    const std::string testo = Testo(*r);
    // The row as printed: number, description, flat or not, reflectance, minimum, verdict. The
    // missing reflectance is "---" and the minimum of a flat roof is shown even though nothing is
    // asked of it.
    EXPECT_NE(testo.find("[1|Copertura|Sì|---|0,65|non richiesta]"), std::string::npos) << testo;
    // The minima the roofs are evaluated at, from the thresholds of the document's date.
    EXPECT_NE(testo.find("(fattore \u2265 0,65 piane, \u2265 0,30 a falda)"), std::string::npos) << testo;
    EXPECT_EQ(Int(*r, "EPHWCcheck"), -1);
    // The energy figures depend on the calculation, so only their form is matched. What counts is
    // the "-" in place of the minimum and the "n.a." in place of a verdict.
    const std::regex minimo(R"(\[Riscaldamento, raffrescamento e acqua calda\|[\d.]+\|[\d.]+\|[^|]+\|-\|n\.a\.\])");
    EXPECT_TRUE(std::regex_search(testo, minimo)) << testo;
}

} // namespace
} // namespace kelvo::editor
