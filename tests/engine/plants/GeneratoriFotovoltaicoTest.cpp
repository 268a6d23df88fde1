// Photovoltaic generators: the efficiency factor by ventilation class, the
// peak power by module type, factor or given power, the monthly production
// from the engine's irradiation on the module plane, production given from
// outside, and what the engine file keeps.

#include "../core/TestXml.h"
#include "ElettricoProva.h"

#include "engine/plants/GeneratoriFotovoltaico.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIGeneratoreFotovoltaicoVentilazione;
using enum TUNIGeneratoreFotovoltaicoTipoCalcolo;
using enum TUNIGeneratoreFotovoltaicoTipoModulo;

// Slot 0 is padding, so the month number 1 to 12 indexes the table directly. February is fixed at
// 28, so expected values never follow a leap year.
constexpr int kGiorni[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// GoogleTest builds a new fixture object for each TEST_F, so every test starts from its own
// engine, plant and untouched generator, and nothing set in one test reaches another.
class GeneratoreFV : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The generator is added through a plant that belongs to an engine, because Calcola takes
        // the irradiation from the engine. One taken from a freestanding list throws there, as
        // GeneratoreFVSenzaMotore checks.
        engine = std::make_shared<TEngineElettrico>();
        centrale = engine->NuovaCentraleElettrica(1);
        // The cast gives null if Add returns an object of another class, and the SetID call below
        // would then dereference it.
        fv = std::dynamic_pointer_cast<TUNIGeneratoreFV>(centrale->GetGeneratori()->Add());
        fv->SetID(11);
    }

    std::shared_ptr<TEngineElettrico> engine;
    std::shared_ptr<TUNICentraleElettrica> centrale;
    std::shared_ptr<TUNIGeneratoreFV> fv;
};

TEST_F(GeneratoreFV, ANewGeneratorIsEmpty)
{
    EXPECT_EQ(fv->GetVentilazioneModuli(), ueGeneratoreModuliIndefiniti);
    EXPECT_EQ(fv->GetTipoCalcolo(), ueGeneratoreUsaTipoModulo);
    EXPECT_EQ(fv->GetTipoModulo(), ueGeneratoreModuloMonocristallino);
    EXPECT_EQ(fv->GetFattoreEfficienzaSistema(), 0);
    EXPECT_EQ(fv->GetPotenzaPicco(), 0);
    EXPECT_FALSE(fv->GetCalcoloEsterno());
    for (const auto &s : {fv->GetAlbedo(), fv->GetEsol(), fv->GetQsolin(), fv->GetQelout()}) {
        // ASSERT rather than EXPECT, since the next line dereferences the series and must not run
        // on a null one.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SumAll(), 0);
    }
}

TEST_F(GeneratoreFV, TheVentilationClassGivesTheEfficiencyFactor)
{
    const std::pair<TUNIGeneratoreFotovoltaicoVentilazione, double> casi[] = {
        {ueGeneratoreModuliNonVentilati, 0.70},
        {ueGeneratoreModuliModeratamenteVentilati, 0.75},
        {ueGeneratoreModuliMoltoVentilati, 0.80},
    };
    for (const auto &[classe, fpv] : casi) {
        fv->SetVentilazioneModuli(classe);
        EXPECT_EQ(fv->GetVentilazioneModuli(), classe);
        EXPECT_DOUBLE_EQ(fv->GetFattoreEfficienzaSistema(), fpv) << int(classe);
    }
    // A factor given directly leaves the class undefined.
    fv->SetFattoreEfficienzaSistema(0.82);
    // The two setters work in opposite directions: setting the class also writes the factor, while
    // setting the factor clears the class, so a stored class never claims a factor that was typed
    // in by hand.
    EXPECT_EQ(fv->GetVentilazioneModuli(), ueGeneratoreModuliIndefiniti);
    EXPECT_DOUBLE_EQ(fv->GetFattoreEfficienzaSistema(), 0.82);
}

TEST_F(GeneratoreFV, AnUndefinedOrUnknownVentilationClassIsRefusedAndChangesNothing)
{
    // Starting from a valid class with factor 0.80 makes a partial change visible: a setter that
    // wrote either field before throwing would fail the checks after the catch.
    fv->SetVentilazioneModuli(ueGeneratoreModuliMoltoVentilati);
    for (int v : {0, 4, 200}) {
        try {
            fv->SetVentilazioneModuli(TUNIGeneratoreFotovoltaicoVentilazione(v));
            // Reached only if the setter returns normally. An exception of another type is not
            // caught here and fails the test by leaving its body.
            ADD_FAILURE() << v;
        } catch (const EUNIException &e) {
            // The message carries the numeric value of the refused class, so 4 must give "Valore 4
            // non valido".
            EXPECT_EQ(std::string(e.what()), "Valore " + std::to_string(v) + " non valido");
        }
        EXPECT_EQ(fv->GetVentilazioneModuli(), ueGeneratoreModuliMoltoVentilati);
        EXPECT_DOUBLE_EQ(fv->GetFattoreEfficienzaSistema(), 0.80);
    }
}

TEST_F(GeneratoreFV, TheModuleTypeGivesThePeakPowerFactor)
{
    const std::pair<TUNIGeneratoreFotovoltaicoTipoModulo, double> casi[] = {
        {ueGeneratoreModuloMonocristallino, 0.15},         {ueGeneratoreModuloSilicioMulticristallino, 0.13},
        {ueGeneratoreModuloFilmSottileSilicioAmorfo, 0.06}, {ueGeneratoreModuloFilmSottileCIGS, 0.105},
        {ueGeneratoreModuloFilmSottileCdTe, 0.095},        {ueGeneratoreModuloFilmSottileAltro, 0.06},
    };
    for (const auto &[tipo, Kpk] : casi) {
        // Leaves area 1, power 99 and the given-power mode behind, so SetTipoModulo has to replace
        // all three in every round. Without it, a result left over from the previous round could
        // pass for a new one.
        fv->SetPotenzaPicco(1, 99);  // another way first
        fv->SetTipoModulo(tipo, 20);
        EXPECT_EQ(fv->GetTipoCalcolo(), ueGeneratoreUsaTipoModulo);
        EXPECT_EQ(fv->GetTipoModulo(), tipo);
        EXPECT_EQ(fv->GetSuperficieCaptazione(), 20);
        EXPECT_DOUBLE_EQ(fv->GetFattorePotenzaPicco(), Kpk) << int(tipo);
        // Peak power is area times factor: 20 m2 of monocrystalline modules at 0.15 give 3 kWp.
        EXPECT_DOUBLE_EQ(fv->GetPotenzaPicco(), 20 * Kpk) << int(tipo);
    }
}

TEST_F(GeneratoreFV, AGivenFactorOrPowerDecidesThePeakPower)
{
    // Area comes first, then the factor: 12 * 0.2 = 2.4.
    fv->SetFattorePotenzaPicco(12, 0.2);
    EXPECT_EQ(fv->GetTipoCalcolo(), ueGeneratoreUsaFattorePotenzaPicco);
    EXPECT_DOUBLE_EQ(fv->GetPotenzaPicco(), 2.4);

    // A given power keeps the module's factor, which no longer counts.
    fv->SetTipoModulo(ueGeneratoreModuloSilicioMulticristallino, 10);
    // The module type has just given 10 * 0.13 = 1.3. The new area of 30 would give 3.9 if the
    // factor still counted, so reading 4.5 proves that the given power is not derived again.
    fv->SetPotenzaPicco(30, 4.5);
    EXPECT_EQ(fv->GetTipoCalcolo(), ueGeneratoreUsaPotenza);
    EXPECT_EQ(fv->GetSuperficieCaptazione(), 30);
    EXPECT_EQ(fv->GetPotenzaPicco(), 4.5);
    EXPECT_DOUBLE_EQ(fv->GetFattorePotenzaPicco(), 0.13);
}

TEST_F(GeneratoreFV, ProductionFromTheIrradiationOnTheModulePlane)
{
    for (int m = 1; m <= 12; ++m) {
        engine->IrradiazioneInclinata[m] = 10;
        // The albedo differs in each month, from 0.21 to 0.32, so a shifted or constant series
        // handed to the engine would not compare equal.
        fv->GetAlbedo()->SetValue(m, 0.2 + m / 100.0);
    }
    fv->SetTilt(30);
    fv->SetAzimuth(-45);
    fv->SetVentilazioneModuli(ueGeneratoreModuliModeratamenteVentilati);
    // Area 20 and power 3 are set independently, which keeps their roles apart: the area scales
    // Qsolin, the power scales Qelout.
    fv->SetPotenzaPicco(20, 3);
    fv->Calcola();

    // A single request must cover the whole year, not one for each month.
    EXPECT_EQ(engine->Richieste, 1);
    EXPECT_EQ(engine->InclinazioneChiesta, 30);
    EXPECT_EQ(engine->AzimutChiesto, -45);
    EXPECT_EQ(engine->AlbedoChiesto, fv->GetAlbedo()->GetValues());
    // 10 MJ/m2 a day over January's 31 days is 86.1 kWh/m2; 3 kWp at 0.75.
    EXPECT_NEAR(fv->GetQelout()->GetValue(1), 193.75, 1e-9);
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        // Daily MJ/m2 times the days of the month, divided by 3.6 to turn MJ into kWh.
        const double Esol = 10.0 * kGiorni[m] / 3.6;
        EXPECT_NEAR(fv->GetEsol()->GetValue(m), Esol, 1e-9);
        EXPECT_NEAR(fv->GetQsolin()->GetValue(m), Esol * 20, 1e-9);
        EXPECT_NEAR(fv->GetQelout()->GetValue(m), Esol * 3 * 0.75, 1e-9);
    }
    // February counts 28 days.
    EXPECT_NEAR(fv->GetQelout()->GetValue(2), 175, 1e-9);
}

TEST_F(GeneratoreFV, WithoutAreaOrPowerThereIsNoProductionButTheIrradiationIsKept)
{
    engine->IrradiazioneInclinata[7] = 25;
    // With a non-zero efficiency factor, the zero production below can only come from the missing
    // area and power.
    fv->SetVentilazioneModuli(ueGeneratoreModuliNonVentilati);
    // Old results must be overwritten with zero. If Calcola merely returned early, these 50s would
    // survive and the sums would not be zero.
    fv->GetQelout()->SetValue(7, 50);  // from an earlier calculation
    fv->GetQsolin()->SetValue(7, 50);
    fv->Calcola();
    EXPECT_NEAR(fv->GetEsol()->GetValue(7), 25 * 31 / 3.6, 1e-9);
    EXPECT_EQ(fv->GetQelout()->SumAll(), 0);
    EXPECT_EQ(fv->GetQsolin()->SumAll(), 0);
}

TEST_F(GeneratoreFV, AProductionGivenFromOutsideIsKeptAsItIs)
{
    fv->SetCalcoloEsterno(true);
    fv->SetPotenzaPicco(20, 3);
    fv->SetVentilazioneModuli(ueGeneratoreModuliMoltoVentilati);
    // Irradiation, power and factor would all allow a calculation, so only the external flag can
    // explain that nothing changes. January would otherwise become 86.1 * 3 * 0.80 = 206.7 instead
    // of 101.
    engine->IrradiazioneInclinata.Fill(10);
    for (int m = 1; m <= 12; ++m) {
        fv->GetQelout()->SetValue(m, 100 + m);
        fv->GetEsol()->SetValue(m, 7);
        fv->GetQsolin()->SetValue(m, 3);
    }
    const TUNIMonthValues Qelout = fv->GetQelout()->GetValues();
    fv->Calcola();
    // The engine is not even asked for the irradiation when production comes from outside.
    EXPECT_EQ(engine->Richieste, 0);
    EXPECT_EQ(fv->GetQelout()->GetValues(), Qelout);
    EXPECT_EQ(fv->GetEsol()->GetValue(4), 7);
    EXPECT_EQ(fv->GetQsolin()->GetValue(4), 3);
}

TEST_F(GeneratoreFV, CalculatedTwiceGivesTheSame)
{
    for (int m = 1; m <= 12; ++m) engine->IrradiazioneInclinata[m] = 2 + m;
    fv->SetVentilazioneModuli(ueGeneratoreModuliNonVentilati);
    fv->SetTipoModulo(ueGeneratoreModuloFilmSottileCIGS, 40);
    fv->Calcola();
    const TUNIMonthValues Esol = fv->GetEsol()->GetValues(), Qelout = fv->GetQelout()->GetValues();
    fv->Calcola();
    // Exact equality is intended: the second run has to replace the monthly values, and one that
    // added to them would double the result.
    EXPECT_EQ(fv->GetEsol()->GetValues(), Esol);
    EXPECT_EQ(fv->GetQelout()->GetValues(), Qelout);
    // March has irradiation 2 + 3 = 5, so 5 * 31 / 3.6 = 43.06 kWh/m2, times 4.2 kWp and 0.70
    // gives about 126.58.
    EXPECT_NEAR(Qelout[3], 5 * 31 / 3.6 * 40 * 0.105 * 0.70, 1e-9);
}

TEST(GeneratoreFVSenzaMotore, OutsideAnEngineItCannotCalculateAndKeepsItsValues)
{
    auto generatori = std::make_shared<TUNIGeneratoriFV>();
    IUNIGeneratoreFVPtr fv = generatori->Add();
    fv->GetQelout()->SetValue(1, 12);
    EXPECT_THROW(fv->Calcola(), EUNIException);
    // The exception has to come before any result is cleared or written.
    EXPECT_EQ(fv->GetQelout()->GetValue(1), 12);
}

// ---------------------------------------------------------------------------
// The engine file

std::vector<std::string> Figli(const IXMLNodePtr &n)
{
    // Collects the names of the direct children in document order, skipping nodes that are not
    // elements, such as text.
    std::vector<std::string> r;
    for (int i = 0; i < XMLChildCount(n); ++i)
        if (IsXMLElement(XMLChild(n, i))) r.push_back(XMLNodeName(XMLChild(n, i)));
    return r;
}

TEST_F(GeneratoreFV, TheFileKeepsTheModuleTypeAndFactorOnlyWhileTheyDecideThePower)
{
    // Imposta puts the generator in one calculation mode; the two flags say which optional
    // elements the file must then contain.
    struct Caso {
        const char *Nome;
        std::function<void(IUNIGeneratoreFV &)> Imposta;
        bool TipoModulo, Fattore;
    };
    const Caso casi[] = {
        {"module type", [](IUNIGeneratoreFV &g) { g.SetTipoModulo(ueGeneratoreModuloFilmSottileCdTe, 8); }, true, true},
        {"factor", [](IUNIGeneratoreFV &g) { g.SetFattorePotenzaPicco(8, 0.1); }, false, true},
        {"power", [](IUNIGeneratoreFV &g) { g.SetPotenzaPicco(8, 1.1); }, false, false},
    };
    // The same generator goes through all three modes, so the module type set in the first round
    // must disappear from the file once another mode decides the power.
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        c.Imposta(*fv);
        auto doc = NewDoc();
        fv->SaveToXML(doc->EnsureRoot());
        // Built in the order of the file, because the final comparison of the vectors checks order
        // as well as presence.
        std::vector<std::string> attesi = {"Azimuth", "Tilt", "Albedo", "VentilazioneModuli",
                                           "FattoreEfficienzaSistema", "TipoCalcolo"};
        if (c.TipoModulo) attesi.push_back("TipoModulo");
        attesi.push_back("SuperficieCaptazione");
        if (c.Fattore) attesi.push_back("FattorePotenzaPicco");
        for (const char *n : {"PotenzaPicco", "Esol", "Qsolin", "Qelout", "CalcoloEsterno"}) attesi.push_back(n);
        // The base's own elements (the ID) aside.
        std::vector<std::string> figli = Figli(doc->EnsureRoot());
        // Lists the optional elements too, so that one written in the wrong mode stays in figli
        // and fails the comparison. A new element has to be added both here and to attesi, or the
        // filter below drops it unchecked.
        const std::vector<std::string> pubblicate = {
            "Azimuth",      "Tilt",         "Albedo", "VentilazioneModuli", "FattoreEfficienzaSistema",
            "TipoCalcolo",  "TipoModulo",   "SuperficieCaptazione", "FattorePotenzaPicco", "PotenzaPicco",
            "Esol",         "Qsolin",       "Qelout", "CalcoloEsterno"};
        std::erase_if(figli, [&](const std::string &n) {
            return std::find(pubblicate.begin(), pubblicate.end(), n) == pubblicate.end();
        });
        EXPECT_EQ(figli, attesi);
    }
}

TEST_F(GeneratoreFV, ReadBackTheFieldsAreAsStoredWithoutDerivations)
{
    // The series are m, 2m and 3m, so loading one in place of another would show.
    for (int m = 1; m <= 12; ++m) {
        fv->GetAlbedo()->SetValue(m, 0.25);
        fv->GetEsol()->SetValue(m, m);
        fv->GetQsolin()->SetValue(m, 2 * m);
        fv->GetQelout()->SetValue(m, 3 * m);
    }
    fv->SetAzimuth(15);
    fv->SetTilt(35);
    fv->SetVentilazioneModuli(ueGeneratoreModuliModeratamenteVentilati);
    fv->SetTipoModulo(ueGeneratoreModuloSilicioMulticristallino, 25);
    fv->SetCalcoloEsterno(true);

    auto doc = NewDoc();
    engine->Elettriche->SaveToXML(doc->EnsureRoot());
    // A factor that the class would not give, stored by hand.
    IXMLNodePtr g = FindXMLChild(FindXMLChild(FindXMLChild(doc->EnsureRoot(), "CentraleElettrica"), "Generatori"),
                                 "GeneratoreFV");
    ASSERT_NE(g, nullptr);
    // The class alone would give 0.75, and the module type 25 * 0.13 = 3.25 for the power edited
    // next. Storing 0.9 and 4 shows whether loading takes the fields as written or derives them
    // again.
    SetXMLNodeText(FindXMLChild(g, "FattoreEfficienzaSistema"), "0.9");
    SetXMLNodeText(FindXMLChild(g, "PotenzaPicco"), "4");

    // Loading into a second engine ensures that the values come from the document and not from
    // objects already in memory.
    auto altro = std::make_shared<TEngineElettrico>();
    altro->Elettriche->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(altro->Elettriche->GetCount(), 1);
    IUNIGeneratoreFVPtr back = altro->Elettriche->GetItem(0)->GetGeneratori()->GetItem(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetID(), 11);
    EXPECT_EQ(back->GetAzimuth(), 15);
    EXPECT_EQ(back->GetTilt(), 35);
    EXPECT_EQ(back->GetAlbedo()->GetValues(), fv->GetAlbedo()->GetValues());
    // The class survives beside a factor of 0.9, which would not happen if loading went through
    // SetFattoreEfficienzaSistema, since that resets the class to undefined.
    EXPECT_EQ(back->GetVentilazioneModuli(), ueGeneratoreModuliModeratamenteVentilati);
    EXPECT_EQ(back->GetFattoreEfficienzaSistema(), 0.9);
    EXPECT_EQ(back->GetTipoCalcolo(), ueGeneratoreUsaTipoModulo);
    EXPECT_EQ(back->GetTipoModulo(), ueGeneratoreModuloSilicioMulticristallino);
    EXPECT_EQ(back->GetSuperficieCaptazione(), 25);
    EXPECT_DOUBLE_EQ(back->GetFattorePotenzaPicco(), 0.13);
    EXPECT_EQ(back->GetPotenzaPicco(), 4);
    EXPECT_EQ(back->GetEsol()->GetValues(), fv->GetEsol()->GetValues());
    EXPECT_EQ(back->GetQsolin()->GetValues(), fv->GetQsolin()->GetValues());
    EXPECT_EQ(back->GetQelout()->GetValues(), fv->GetQelout()->GetValues());
    EXPECT_TRUE(back->GetCalcoloEsterno());
}

} // namespace
