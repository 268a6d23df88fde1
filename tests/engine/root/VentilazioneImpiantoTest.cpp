// A plant's ventilation unit in a whole calculation, on the kept heat-pump
// house (tests/data/ventilazione): what its coils take, what the zone keeps,
// its fans and the electricity produced on site that covers them.

#include "TestPaths.h"

#include "engine/core/Clima.h"
#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Generatori.h"
#include "engine/root/Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace kelvo;
using namespace kelvo::engine;

namespace {

using enum TUNIServizio;

struct TCasaVentilata {
    std::shared_ptr<TUNIEngine> Engine;
    std::shared_ptr<TUNIZonaTermica> Zona;
    IUNICentraleTermicaPtr Centrale;
};

// The house of the named file; Prepara changes it before the calculation.
template <class F>
TCasaVentilata CasaCalcolata(const char *File, F Prepara)
{
    RegisterZonaTermica();
    RegisterGeneratori();
    RegisterEnvelopeClasses();
    SetDataFolder(std::string(KELVO_SOURCE_DIR) + "/data");
    TCasaVentilata c;
    c.Engine = std::make_shared<TUNIEngine>();
    c.Engine->Load((std::filesystem::path(KELVO_TEST_DATA_DIR) / "ventilazione" / File).string());
    c.Zona = Supports<TUNIZonaTermica>(c.Engine->GetZoneTermiche()->GetItem(0));
    c.Centrale = c.Engine->GetCentraliTermiche()->GetItem(0);
    Prepara(c);
    c.Engine->Calcola();
    return c;
}

// The house as kept: its unit with the heating coil.
TCasaVentilata CasaConBatteria(TUNIFluidoTermovettore Rete = TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua)
{
    return CasaCalcolata("casa-pompa-senza-batteria.xml", [Rete](TCasaVentilata &c) {
        c.Centrale->GetUTA()->SetBatteriaRiscaldamento(true);
        c.Centrale->GetDistribuzioneRiscaldamento()->SetFluidoTermovettore({Rete});
    });
}

double SerieServizio(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio Servizio, int Mese)
{
    return S->GetServizio(Servizio)->GetValue(Mese);
}

// The coil warms the unit's whole air, and only that, from what the recovery
// gives up to the supply temperature, whatever fluid brings the heat to the
// terminals; the infiltration stays in the zone's balance. The same recovery
// typed on the zone gives the same heat in all.
TEST(VentilazioneImpianto, TheCoilWarmsTheUnitsAirOnAnyNetworkAndTheZoneKeepsItsInfiltration)
{
    const TCasaVentilata recuperoZona = CasaCalcolata("casa-pompa-recupero-zona.xml", [](TCasaVentilata &) {});
    for (TUNIFluidoTermovettore rete :
         {TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua, TUNIFluidoTermovettore::ueFluidoTermovettoreAria}) {
        SCOPED_TRACE(rete == TUNIFluidoTermovettore::ueFluidoTermovettoreAria ? "air network" : "water network");
        const TCasaVentilata casa = CasaConBatteria(rete);
        const auto &z = *casa.Zona;
        ASSERT_TRUE(casa.Centrale->UsaUTA());
        const double qvex = z.Getqvex(), aria = z.Getqvef() * z.GetFCve();
        ASSERT_GT(qvex, 30);
        ASSERT_NEAR(aria, 162, 1e-9);
        IUNIDoubleCollectionPtr batteria = casa.Centrale->GetUTA()->GetQHriscnd();
        IUNIDoubleCollectionPtr te = casa.Engine->GetTe();
        IUNIPeriodoPtr periodo = casa.Centrale->GetPeriodoRiscaldamento();
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            // Untreated air reaches the room at its temperature: only the infiltration is the zone's.
            EXPECT_NEAR(z.GetHveRiscaldamento()->GetValue(m), qvex / 3, 1e-9);
            // Recovery 0.85 - 0.1 from the 20 degrees extract air.
            const double t = te->GetValue(m), uscita = t + (20 - t) * 0.75;
            EXPECT_NEAR(batteria->GetValue(m),
                        periodo->GetGiorniMese(m) * (20 - uscita) * aria / 3 * 24 / 1000, 1e-6);
        }
        // January: 31 days x 5 K x 162 m3/h / 3.
        EXPECT_NEAR(batteria->GetValue(1), 200.88, 0.01);
        // The heating months at both ends of the season have their coil load too.
        EXPECT_GT(batteria->GetValue(4), 0);
        EXPECT_GT(batteria->GetValue(10), 0);
        // The generators are asked for the coil's heat beside what the network takes to the zone.
        for (int m = 1; m <= 12; ++m)
            EXPECT_GE(casa.Centrale->GetQdinh()->GetValue(m) + 1e-9,
                      batteria->GetValue(m) + casa.Zona->GetQdinh()->GetValue(m))
                << m;
        // The zone and its coil need what the zone needs with the recovery typed on it.
        const double zona = z.GetQHeff()->GetValue(1), totale = zona + batteria->GetValue(1);
        const double atteso = recuperoZona.Zona->GetQHeff()->GetValue(1);
        EXPECT_NEAR(atteso, 898.1, 0.1);
        EXPECT_LT(std::fabs(totale - atteso), 0.05 * atteso) << "zone " << zona << ", coil " << batteria->GetValue(1);
    }
}

// The unit has no cooling generator to work with: its air enters the zone
// as it comes in, the plant takes no cooling load, and the zone's summer
// balance keeps the air and the infiltration.
TEST(VentilazioneImpianto, WithoutCoolingTheZonesSummerBalanceKeepsTheUnitsAir)
{
    const TCasaVentilata casa = CasaConBatteria();
    ASSERT_TRUE(casa.Centrale->GetUTA()->GetBatteriaRaffreddamento());
    ASSERT_FALSE(casa.Centrale->IsUTARaffreddamentoAttiva());
    const auto &z = *casa.Zona;
    for (int m = 1; m <= 12; ++m) {
        EXPECT_NEAR(z.GetHveRaffrescamento()->GetValue(m), (z.Getqvex() + 162) / 3, 1e-9) << m;
        EXPECT_EQ(casa.Centrale->GetQvc()->GetValue(m), 0) << m;
    }
    EXPECT_GT(z.GetQCeff()->Sum(), 0);
}

// The fans run all year, every month of it counted, fed first by the
// electricity produced on site like every other use; what the month
// produced is what it used and what it had left over.
TEST(VentilazioneImpianto, TheFansRunAllYearAndTheProducedElectricityCoversThem)
{
    const TCasaVentilata casa = CasaConBatteria();
    const auto &z = *casa.Zona;
    IUNICentraleElettricaPtr fv = casa.Centrale->GetCentraleElettrica()->GetCentraleElettrica();
    ASSERT_TRUE(fv);
    double anno = 0;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const double ventilatori = SerieServizio(z.GetQaux(), ueServizioVentilazione, m);
        // 45 W for supply and 45 W for extract, 24 hours a day.
        EXPECT_NEAR(ventilatori, 90 * 24 * GiorniMese[m] / 1000.0, 1e-9);
        anno += ventilatori;
        const double coperti = SerieServizio(z.GetQelused(), ueServizioVentilazione, m);
        EXPECT_GT(coperti, 0);
        EXPECT_LE(coperti, ventilatori + 1e-9);
        EXPECT_NEAR(z.GetQprenelev()->GetValue(m), coperti, 1e-9);
        // The house is the array's only user: it produced what the array did.
        EXPECT_NEAR(z.GetQprenele()->GetValue(m), fv->GetQelprod()->GetValue(m), 1e-6);
    }
    EXPECT_NEAR(anno, 788.4, 1e-6);
    EXPECT_NEAR(z.GetQprenele()->Sum(), fv->GetQelprod()->Sum(), 1e-6);
}

// The reference building has its own fans in place of the unit's: the
// electricity produced on site that covers the unit's fans in the real
// house does not lower the reference fans' primary energy.
TEST(VentilazioneImpianto, TheReferenceBuildingsFansAreItsOwn)
{
    const TCasaVentilata casa = CasaConBatteria();
    casa.Engine->ApplicaImpiantiRiferimento();
    const auto &z = *casa.Zona;
    const double fpnren = casa.Engine->GetEnergiaElettrica()->Getfpnren();
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const double ventilatori = SerieServizio(z.GetQaux(), ueServizioVentilazione, m);
        EXPECT_GT(ventilatori, 0);
        EXPECT_NEAR(SerieServizio(z.GetQPnren(), ueServizioVentilazione, m), fpnren * ventilatori, 1e-9);
    }
}

} // namespace
