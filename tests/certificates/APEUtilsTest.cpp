// The per-service figures of a certification on a small engine whose
// results the tests write directly: efficiencies of heating, cooling and hot
// water, the fuel quantities, and the generators' powers and fuel names.

#include "reports/APEUtils.h"
#include "certificates/CertificatesTestLocali.h"
#include "certificates/MotoreProva.h"

#include "document/DocumentTestSupport.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/root/Main.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kelvo::reports {
namespace {

using namespace kelvo::engine;
using enum TUNIServizio;
using certificates::prova::kInf;
using certificates::prova::kNaN;
using certificates::prova::Mensile;
using certificates::prova::MotoreProva;

// The heating case worked by hand: need 100, loss 10, system output 120,
// zone distribution input 130, generation output 150 a month; the plant
// takes 140 in and gives 130 out (a link term of 10); the boiler burns 200
// with 5 of auxiliaries, fuel factor 1.05, electricity 2.
struct Riscaldamento : MotoreProva {
    Riscaldamento()
    {
        zona = Zona(Subalterno(11), 101);
        Mensile(zona->GetQh1(), 100);
        Mensile(zona->GetQdinh(), 130);
        Mensile(zona->GetQgnouth(), 150);
        auto sistema = zona->GetSistemiRiscaldamento()->Add();
        Mensile(sistema->GetQle(), 10);
        Mensile(sistema->GetQdout(), 120);
        Combustibile(7, 9.5, 1.05);
        centrale = Centrale(1);
        Mensile(centrale->GetQdinh(), 140);
        Mensile(centrale->GetQdout()->GetServizio(ueServizioRiscaldamento), 130);
        caldaia = Generatore(centrale, "GeneratoreCombustione", 2, {ueServizioRiscaldamento}, 7);
        Mensile(caldaia->GetQgnin()->GetServizio(ueServizioRiscaldamento), 200);
        Mensile(caldaia->GetQgnaux()->GetServizio(ueServizioRiscaldamento), 5);
        link = Collega(zona, centrale, {ueServizioRiscaldamento});
        Mensile(certificazione->GetQh1(), 50);
    }
    std::shared_ptr<TUNIZonaTermica> zona;
    IUNICentraleTermicaPtr centrale;
    IUNIGeneratorePtr caldaia;
    std::shared_ptr<IUNICentraleTermicaItem> link;
};

struct TAnnuale {
    double E, C, D, G, P;
};
TAnnuale Annuale(const IUNICertificazionePtr &c)
{
    TAnnuale r{};
    ComputeHeatingPrimaryBreakdown(c, r.E, r.C, r.D, r.G, r.P);
    return r;
}

TEST(APEUtils, HeatingEfficienciesFollowTheWalkOfTheCertifiedZones)
{
    struct Caso {
        const char *Nome;
        std::function<void(Riscaldamento &)> Prepara;
        std::function<void(Riscaldamento &)> Verifica;
    };
    const Caso casi[] = {
        {"worked case", [](Riscaldamento &) {},
         [](Riscaldamento &r) {
             const TAnnuale a = Annuale(r.certificazione);
             EXPECT_DOUBLE_EQ(a.E, 1200.0 / 1320);
             EXPECT_DOUBLE_EQ(a.C, 1320.0 / 1440);
             EXPECT_DOUBLE_EQ(a.D, 1440.0 / (1560 + 120));
             EXPECT_DOUBLE_EQ(a.G, 1800.0 / 2400);
             EXPECT_DOUBLE_EQ(a.P, 1800.0 / (12 * (1.05 * 200 + 2 * 5)));
             double e, c, d, g;
             GetHeatingPrimaryBreakdown(r.certificazione, e, c, d, g);
             EXPECT_DOUBLE_EQ(g, a.G);
             TMonthArray em, cm, dm, gm;
             em.fill(99);
             GetHeatingSubsystemEnergies(r.certificazione, em, cm, dm, gm);
             EXPECT_EQ(em[0], 0) << "the array is overwritten whole";
             // The emission numerator is the certification's own need.
             EXPECT_DOUBLE_EQ(em[5], 50.0 / 110);
             EXPECT_DOUBLE_EQ(cm[5], 110.0 / 120);
             EXPECT_DOUBLE_EQ(dm[5], 120.0 / 140);
             EXPECT_DOUBLE_EQ(gm[5], 150.0 / 200);
         }},
        {"no heating link, positive generation output",
         [](Riscaldamento &r) { r.zona->GetCentraliTermiche()->Clear(); },
         [](Riscaldamento &r) {
             const TAnnuale a = Annuale(r.certificazione);
             EXPECT_EQ(a.G, kInf);
             EXPECT_EQ(a.P, kInf);
         }},
        {"no heating link, no generation output",
         [](Riscaldamento &r) {
             r.link->SetServizi({ueServizioAcquaCalda});
             Mensile(r.zona->GetQgnouth(), 0);
         },
         [](Riscaldamento &r) {
             const TAnnuale a = Annuale(r.certificazione);
             EXPECT_TRUE(std::isnan(a.G));
             EXPECT_TRUE(std::isnan(a.P));
         }},
        {"a month of need that is not a number",
         [](Riscaldamento &r) { r.zona->GetQh1()->SetValue(3, kNaN); },
         [](Riscaldamento &r) {
             EXPECT_DOUBLE_EQ(Annuale(r.certificazione).E, 1100.0 / 1220) << "skipped by the yearly ratio";
             TMonthArray em, cm, dm, gm;
             GetHeatingSubsystemEnergies(r.certificazione, em, cm, dm, gm);
             EXPECT_TRUE(std::isnan(em[3]));
             EXPECT_TRUE(std::isnan(cm[3]));
             EXPECT_DOUBLE_EQ(em[4], 50.0 / 110);
             double e, c, d, g;
             TMonthArray zem, zcm, zdm, zgm;
             ComputeZoneHeatingBreakdown(r.zona, e, c, d, g, zem, zcm, zdm, zgm);
             EXPECT_DOUBLE_EQ(e, 1100.0 / 1220);
             EXPECT_TRUE(std::isnan(zem[3]));
             EXPECT_DOUBLE_EQ(zem[4], 100.0 / 110) << "a zone's numerator is its own need";
         }},
        {"a month with a zero share",
         [](Riscaldamento &r) { r.link->Getfh()->SetValue(1, 0); },
         [](Riscaldamento &r) {
             const TAnnuale a = Annuale(r.certificazione);
             EXPECT_DOUBLE_EQ(a.G, 1800.0 / 2200);
             EXPECT_DOUBLE_EQ(a.D, 1440.0 / (1560 + 110));
             TMonthArray em, cm, dm, gm;
             GetHeatingSubsystemEnergies(r.certificazione, em, cm, dm, gm);
             EXPECT_EQ(gm[1], kInf) << "nothing generated for the zone in January";
             EXPECT_DOUBLE_EQ(dm[1], 120.0 / 130);
         }},
        {"a solar thermal collector in the plant",
         [](Riscaldamento &r) {
             auto st = r.Generatore(r.centrale, "SolareTermico", 3, {ueServizioRiscaldamento}, 0);
             Mensile(st->GetQgnin()->GetServizio(ueServizioRiscaldamento), 1000);
         },
         [](Riscaldamento &r) {
             const TAnnuale a = Annuale(r.certificazione);
             EXPECT_DOUBLE_EQ(a.G, 0.75);
             EXPECT_DOUBLE_EQ(a.P, 1800.0 / (12 * 220));
         }},
        {"a generator without a fuel",
         [](Riscaldamento &r) { r.caldaia->SetIDCombustibile(999); },
         [](Riscaldamento &r) {
             const TAnnuale a = Annuale(r.certificazione);
             EXPECT_DOUBLE_EQ(a.G, 0.75) << "its input still counts";
             EXPECT_EQ(a.P, kInf) << "but it adds no primary energy";
         }},
        {"a link to a plant the engine does not have and a unit it does not have",
         [](Riscaldamento &r) {
             r.engine->GetCentraliTermiche()->Clear();
             r.certificazione->GetSubalterni()->Add()->SetIDSubalterno(999);
         },
         [](Riscaldamento &r) {
             const TAnnuale a = Annuale(r.certificazione);
             EXPECT_DOUBLE_EQ(a.E, 1200.0 / 1320);
             EXPECT_DOUBLE_EQ(a.D, 1440.0 / 1560);
             EXPECT_EQ(a.G, kInf);
         }},
        {"a zone reached through two unit items counts twice",
         [](Riscaldamento &r) { r.certificazione->GetSubalterni()->Add()->SetIDSubalterno(11); },
         [](Riscaldamento &r) {
             const TAnnuale a = Annuale(r.certificazione);
             EXPECT_DOUBLE_EQ(a.E, 1200.0 / 1320);
             TMonthArray em, cm, dm, gm;
             GetHeatingSubsystemEnergies(r.certificazione, em, cm, dm, gm);
             EXPECT_DOUBLE_EQ(em[2], 50.0 / 220);
         }},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.Nome);
        Riscaldamento r;
        caso.Prepara(r);
        caso.Verifica(r);
    }
}

TEST(APEUtils, CoolingAndHotWaterReadTheirOwnColumns)
{
    Riscaldamento r;
    // Cooling: need 40, loss 4, output 50, input 60 plus the plant's 5.
    Mensile(r.zona->GetQCeff(), 40);
    Mensile(r.zona->GetQdinc(), 60);
    Mensile(r.zona->GetQgnoutc(), 66);
    auto raff = r.zona->GetSistemiRaffrescamento()->Add();
    Mensile(raff->GetQle(), 4);
    Mensile(raff->GetQdout(), 50);
    Mensile(r.centrale->GetQdinc(), 25);
    Mensile(r.centrale->GetQdout()->GetServizio(ueServizioRaffrescamento), 20);
    auto pdc = r.Generatore(r.centrale, "GeneratoreElettrico", 4, {ueServizioRiscaldamento, ueServizioRaffrescamento}, 0);
    Mensile(pdc->GetQgnin()->GetServizio(ueServizioRaffrescamento), 22);
    r.link->SetServizi({ueServizioRiscaldamento, ueServizioRaffrescamento, ueServizioAcquaCalda});
    double e, c, d, g;
    GetCoolingPrimaryBreakdown(r.certificazione, e, c, d, g);
    EXPECT_DOUBLE_EQ(e, 40.0 / 44);
    EXPECT_DOUBLE_EQ(c, 44.0 / 50);
    EXPECT_DOUBLE_EQ(d, 50.0 / 65);
    EXPECT_DOUBLE_EQ(g, 3.0) << "66 out of 22 in";
    TMonthArray em, cm, dm, gm;
    GetCoolingSubsystemEnergies(r.certificazione, em, cm, dm, gm);
    EXPECT_DOUBLE_EQ(em[7], 40.0 / 44);
    EXPECT_DOUBLE_EQ(gm[7], 3.0);
    double ze, zc, zd, zg;
    ComputeZoneCoolingBreakdown(r.zona, ze, zc, zd, zg, em, cm, dm, gm);
    EXPECT_DOUBLE_EQ(zd, d);

    // Hot water: the need ratio is exactly 1 with a positive need.
    Mensile(r.zona->GetQWnd(), 7.3);
    Mensile(r.zona->GetQdinw(), 9);
    Mensile(r.zona->GetQgnoutw(), 12);
    Mensile(r.zona->GetSistemiAcquaCalda()->Add()->GetQdout(), 8);
    Mensile(r.centrale->GetQdinw(), 4);
    Mensile(r.centrale->GetQdout()->GetServizio(ueServizioAcquaCalda), 3);
    r.caldaia->SetServizi({ueServizioRiscaldamento, ueServizioAcquaCalda});
    Mensile(r.caldaia->GetQgnin()->GetServizio(ueServizioAcquaCalda), 16);
    double need, dist, gen;
    GetDHWPrimaryBreakdown(r.certificazione, need, dist, gen);
    EXPECT_EQ(need, 1.0);
    EXPECT_DOUBLE_EQ(dist, 8.0 / 10);
    EXPECT_DOUBLE_EQ(gen, 12.0 / 16);
    TMonthArray nm;
    GetDHWSubsystemEnergies(r.certificazione, nm, dm, gm);
    EXPECT_EQ(nm[9], 1.0);
    EXPECT_DOUBLE_EQ(gm[9], 0.75);
}

// What a generator takes in for its generation balance, by kind: the fuel
// or electricity; a heat pump also the heat of its source; solar collectors
// the heat they deliver, not the radiation on them. The hot water's
// generation efficiency reads it, collectors included, and stays within 1.
TEST(APEUtils, TheGenerationBalanceTakesInTheSourceHeatAndTheCollectorsHeat)
{
    struct Caso {
        const char *Classe;
        double In, Out, Ingresso;
    };
    const Caso casi[] = {
        {"GeneratoreCombustione", 100, 92, 100},
        {"GeneratoreCombustione", 100, 105, 100},  // condensing, on the lower heating value
        {"PompaDiCalore", 30, 90, 90},             // COP 3: 60 from the source
        {"PompaDiCalore", 100, 22, 100},           // COP 0,22: nothing from the source, 78 lost
        {"SolareTermico", 264, 48, 48},            // 264 of radiation, 48 delivered
    };
    for (const Caso &c : casi) {
        Riscaldamento r;
        r.zona->GetCentraliTermiche()->Clear();
        r.link = r.Collega(r.zona, r.centrale, {ueServizioAcquaCalda});
        r.centrale->GetGeneratori()->Clear();
        auto g = r.Generatore(r.centrale, c.Classe, 30, {ueServizioAcquaCalda}, 0);
        Mensile(g->GetQgnin()->GetServizio(ueServizioAcquaCalda), c.In);
        Mensile(g->GetQgnout()->GetServizio(ueServizioAcquaCalda), c.Out);
        Mensile(r.zona->GetQWnd(), 10);
        Mensile(r.zona->GetQgnoutw(), c.Out);
        EXPECT_DOUBLE_EQ(GenerationInput(g, ueServizioAcquaCalda, 4), c.Ingresso) << c.Classe << " " << c.Out;
        double need, dist, gen;
        GetDHWPrimaryBreakdown(r.certificazione, need, dist, gen);
        EXPECT_DOUBLE_EQ(gen, c.Out / c.Ingresso) << c.Classe << " " << c.Out;
        TMonthArray n, d, gm;
        GetDHWSubsystemEnergies(r.certificazione, n, d, gm);
        EXPECT_DOUBLE_EQ(gm[6], c.Out / c.Ingresso) << c.Classe << " " << c.Out;
    }
}

TEST(APEUtils, FuelQuantitiesAreGatheredPerFuelInTheOrderFirstMet)
{
    Riscaldamento r;
    auto gasolio = r.Combustibile(8, 10, 1);
    auto senzaPci = r.Combustibile(9, 0, 1);
    auto gas = r.engine->GetCombustibili()->FindByID(7);
    // A second boiler on the first fuel, one on another, one on a fuel without PCI.
    auto g2 = r.Generatore(r.centrale, "GeneratoreCombustione", 5, {ueServizioRiscaldamento}, 8);
    auto g3 = r.Generatore(r.centrale, "GeneratoreCombustione", 6, {ueServizioRiscaldamento}, 7);
    auto g4 = r.Generatore(r.centrale, "GeneratoreCombustione", 10, {ueServizioRiscaldamento}, 9);
    // A generator that does not serve heating is left out.
    auto w = r.Generatore(r.centrale, "GeneratoreCombustione", 11, {ueServizioAcquaCalda}, 7);
    Mensile(g2->GetQgnin()->GetServizio(ueServizioRiscaldamento), 50);
    Mensile(g3->GetQgnin()->GetServizio(ueServizioRiscaldamento), 95);
    Mensile(g4->GetQgnin()->GetServizio(ueServizioRiscaldamento), 10);
    Mensile(w->GetQgnin()->GetServizio(ueServizioRiscaldamento), 1000);
    r.link->Getfh()->SetValue(12, 0.5);

    for (int volta = 0; volta < 2; ++volta) {
        const TEnergyByFuel d = GetEnergyByFuel(r.certificazione, 0);
        ASSERT_EQ(d.Count(), 2);
        EXPECT_TRUE(SameObject(d.Entries()[0].first, gas));
        EXPECT_TRUE(SameObject(d.Entries()[1].first, gasolio));
        EXPECT_DOUBLE_EQ(d.Entries()[0].second, (200 + 95) * 11.5 / 9.5);
        EXPECT_DOUBLE_EQ(d.Entries()[1].second, 50 * 11.5 / 10);
        EXPECT_EQ(d.Find(senzaPci), nullptr);
    }
    EXPECT_EQ(GetEnergyByFuel(r.certificazione, 1).Count(), 0) << "the link does not serve hot water";
}

TEST(APEUtils, FuelNamesAreSortedWithoutCaseAndListedOnce)
{
    TFuelNames n;
    for (const char *s : {"Gasolio", "gas naturale", "Energia elettrica", "GAS NATURALE", "Biomasse"}) n.Add(s);
    ASSERT_EQ(n.Count(), 4);
    EXPECT_EQ(n.Names()[0], "Biomasse");
    EXPECT_EQ(n.Names()[1], "Energia elettrica");
    EXPECT_EQ(n.Names()[2], "gas naturale");
    EXPECT_EQ(n.Names()[3], "Gasolio");
}

class GeneratorTotals : public document::testing::DocumentFixture {};

TEST_F(GeneratorTotals, PowersByServiceAndFlagAndTheFuelsByName)
{
    Riscaldamento r;
    db::ExecSQLParams(doc->Connection, "DELETE FROM Combustibili WHERE ID = ?", Variant(7));
    db::ExecSQLParams(doc->Connection, "INSERT INTO Combustibili (ID, Nome) VALUES (?, ?)",
                      Variant::Array({Variant(7), Variant("Gas naturale")}));
    doc->SetEngine(document::TEngineSlot::Main, r.engine);
    r.caldaia->SetPnh(24);
    AsIntf<IUNIGeneratoreCombustione>(r.caldaia)->SetPcn(26);
    // A second plant on the same gas, an electric generator that also cools,
    // a solar collector: all linked to the zone.
    auto seconda = r.Centrale(2);
    auto caldaia2 = r.Generatore(seconda, "GeneratoreCombustione", 20, {ueServizioRiscaldamento}, 7);
    caldaia2->SetPnh(10);
    AsIntf<IUNIGeneratoreCombustione>(caldaia2)->SetPcn(11);
    auto elettrico = r.Generatore(seconda, "GeneratoreElettrico", 21,
                                  {ueServizioRiscaldamento, ueServizioRaffrescamento}, 0);
    elettrico->SetPnh(3);
    elettrico->SetPnc(4);
    auto solare = r.Generatore(seconda, "SolareTermico", 22, {ueServizioRiscaldamento}, 0);
    solare->SetPnh(2);
    r.Collega(r.zona, seconda, {ueServizioRiscaldamento, ueServizioRaffrescamento});
    // The same plant linked twice counts once.
    r.Collega(r.Zona(r.edificio->GetSubalterni()->GetItem(0), 102), seconda, {ueServizioRiscaldamento});

    double totale = -1;
    TFuelNames nomi;
    CollectServiceGeneratorTotals(*doc, r.certificazione, 0, totale, nomi, false);
    EXPECT_DOUBLE_EQ(totale, 24 + 10 + 3 + 2);
    ASSERT_EQ(nomi.Count(), 2) << "the solar collector names no fuel";
    EXPECT_EQ(nomi.Names()[0], "Energia elettrica");
    EXPECT_EQ(nomi.Names()[1], "Gas naturale");
    CollectServiceGeneratorTotals(*doc, r.certificazione, 0, totale, nomi, true);
    EXPECT_DOUBLE_EQ(totale, 26 + 11 + 3 + 2);
    GetServiceGeneratorTotals(*doc, r.certificazione, 2, totale, true);
    EXPECT_DOUBLE_EQ(totale, 4);
    CollectServiceGeneratorTotals(*doc, r.certificazione, 1, totale, nomi, false);
    EXPECT_EQ(totale, 0);
    EXPECT_EQ(nomi.Count(), 0);
}

} // namespace
} // namespace kelvo::reports
