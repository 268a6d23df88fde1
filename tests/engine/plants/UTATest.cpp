// The air-handling unit of a plant: mixing of the zones' air through the
// plant's air networks and their ducts, flow checks against fans, ducts and
// recovery, the heating coil's and the fans' energy, what the engine file
// keeps of a unit, and the enthalpy term of the ventilation cooling.

#include "../core/TestXml.h"
#include "ImpiantiProva.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using enum TUNITipoFlusso;

// Fixture with one plant, ID 3, whose air-handling unit is ready to run. Zones, secondary networks
// and ducts are added by each test, which then calls Calcola on the unit and reads its monthly
// results or the errors left in the engine.
class UTA : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everything is built anew here because some tests call SetUp again inside a loop, so that
        // zones, networks and errors of one case do not reach the next.
        engine = std::make_shared<TEngineImpianti>();
        centrale = engine->NuovaCentrale(3, {ueServizioRiscaldamento});
        centrale->SetHasUTA(true);
        // Heating in January and February only; outside 0 degrees all year.
        centrale->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 2, 28);
        // With air as the carrier of the primary network, its zones and ducts take part in the
        // mixing done for that network.
        centrale->GetDistribuzioneRiscaldamento()->SetFluidoTermovettore(kAria);
        uta = centrale->GetUTA();
        uta->SetBatteriaRiscaldamento(true);
        // The three capacities lie above every flow the tests use, the largest being 9000, so a
        // flow warning appears only where a test lowers one of them.
        uta->Setqsup(10000);
        uta->Setqext(10000);
        uta->SetqRec(10000);
        // The calculation takes 0.1 off this value, so the tests that keep it expect an effective
        // recovery of 0.5.
        uta->SetetaRec(0.6);
        // Supply and extract fans have different powers, so that a mix-up of the two would show in
        // their energy.
        uta->SetPsup(100);
        uta->SetPext(50);
    }
    // A mechanically ventilated zone heated by the plant, with the same air
    // through the unit every month.
    std::shared_ptr<TUNIZonaTermica> Zona(int32_t ID, TUNITipoFlusso flusso, double qve, double TiH = 20,
                                          int32_t IDDistribuzione = 0)
    {
        // The zone is linked to the plant for heating alone. A network ID of 0 means the primary
        // network; any other value must be the ID of a secondary network of the same plant.
        auto z = engine->NuovaZona(ID, TiH);
        z->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneMeccanica);
        z->SetTipoFlusso(flusso);
        // The flow is set in all twelve months although the plant heats in two, so a zero in the
        // other months comes from the heating period and not from a missing flow.
        for (int m = 1; m <= 12; ++m) z->GetqveUTAH()->SetValue(m, qve);
        auto link = z->GetCentraliTermiche()->Add(centrale, {ueServizioRiscaldamento});
        link->SetIDDistribuzioneRiscaldamento(IDDistribuzione);
        return z;
    }
    // The ID set on the item is what Zona names as its network. Air is set as the carrier here
    // because it belongs to each network separately.
    IUNIDistribuzionePtr Secondaria(int32_t ID)
    {
        IUNIDistribuzioneItemPtr item = centrale->GetDistribuzioneSecondariaRiscaldamento()->Add();
        item->SetID(ID);
        item->GetDistribuzione()->SetFluidoTermovettore(kAria);
        return item->GetDistribuzione();
    }
    // A duct outside (its ambient is the outdoor temperature).
    IUNITubazionePtr NuovoCondotto(const IUNIDistribuzionePtr &d, TUNITipoFlusso flusso, double U, double L,
                              double P = 0, double V = 1e6)
    {
        // With the defaults a duct leaks nothing, because P is a factor of the leakage, and its
        // capacity V of 1e6 is above any flow used. A test thus sees just the effect it asks for.
        IUNITubazionePtr t = d->GetTubazioniAria()->Add();
        t->SetUbicazione(TUNITubazioneUbicazione::ueTubazioneUbicazioneEsterno);
        t->SetTipoFlusso(flusso);
        t->SetU(U);
        t->SetL(L);
        t->SetP(P);
        t->SetV(V);
        t->SetSezione(0.5);
        return t;
    }
    // The coil's heat for a month: Coil(31, 12, 1000) is 12 x 1000 x 1200 / 3600 = 4000 W, and
    // over 31 x 24 hours 2976 kWh.
    static double Coil(int giorni, double salto, double q) { return giorni * (salto * q * 1200 / 3600) * 24 / 1000; }

    std::shared_ptr<TEngineImpianti> engine;
    std::shared_ptr<TUNICentraleTermica> centrale;
    IUNIUTAPtr uta;
};

TEST_F(UTA, WithoutZonesTakingPartTheAirIsAt20DegreesAndTheCoilIdleButTheFansRunAllYear)
{
    // Natural ventilation, no flow, and a plant that does not use its unit.
    auto naturale = Zona(1, ueVentilazioneBilanciata, 1000);
    // Zona makes every zone mechanically ventilated, so this has to be changed afterwards.
    naturale->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneNaturale);
    // With a total flow of 0 a flow-weighted mean would divide by zero; the 20 degrees expected
    // below stand in for it.
    Zona(2, ueVentilazioneBilanciata, 0);
    uta->Calcola();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(uta->GetTousup()->GetValue(m), 20) << m;
        EXPECT_EQ(uta->GetTinext()->GetValue(m), 20) << m;
        EXPECT_EQ(uta->GetQHriscnd()->GetValue(m), 0) << m;
        // The fans depend on the days of the month alone, not on the heating period or the zones:
        // January gives 31 x 100 x 24 / 1000 = 74.4 for supply and half of that for extract.
        EXPECT_NEAR(uta->GetQauxsup()->GetValue(m), GiorniMese[m] * 100 * 24 / 1000.0, 1e-9) << m;
        EXPECT_NEAR(uta->GetQauxext()->GetValue(m), GiorniMese[m] * 50 * 24 / 1000.0, 1e-9) << m;
    }
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

TEST_F(UTA, APlantThatDoesNotUseItsUnitLeavesEveryZoneOut)
{
    // The zone is at 26 degrees, so it would pull both temperatures away from 20 if it were still
    // counted.
    Zona(1, ueVentilazioneBilanciata, 1000, 26);
    uta->SetBatteriaRiscaldamento(false);
    uta->Calcola();
    EXPECT_EQ(uta->GetTousup()->GetValue(1), 20);
    EXPECT_EQ(uta->GetTinext()->GetValue(1), 20);
    EXPECT_EQ(uta->GetQHriscnd()->Sum(), 0);
    // July lies outside the heating period and the coil is off, yet the supply fan still uses
    // energy.
    EXPECT_GT(uta->GetQauxsup()->GetValue(7), 0);
}

// Without a coil the unit still recovers: the outdoor air leaves the recovery
// unit warmer, and no coil asks for heat.
TEST_F(UTA, AUnitWithoutACoilStillRecoversAndAsksNoHeat)
{
    // No zone is added, so the extract air is at its default of 20 degrees and the recovery has
    // something to work with in all twelve months, not just in the heating ones.
    uta->SetBatteriaRiscaldamento(false);
    uta->SetqRec(500);
    uta->Calcola();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(uta->GetTinre()->GetValue(m), 0) << m;
        // 0 + (20 - 0) x (0.6 - 0.1)
        EXPECT_NEAR(uta->GetToutre()->GetValue(m), 10, 1e-12) << m;
        EXPECT_EQ(uta->GetQHriscnd()->GetValue(m), 0) << m;
    }
    // Flow and efficiency are both set to zero, which leaves a unit without recovery. The second
    // Calcola must also clear the 10 degrees left by the first.
    uta->SetqRec(0);
    uta->SetetaRec(0);
    uta->Calcola();
    EXPECT_EQ(uta->GetToutre()->Sum(), 0) << "a unit that only moves air recovers nothing";
}

TEST_F(UTA, TheHeatingCoilWarmsTheRecoveredAirToTheSupplyTemperature)
{
    auto z = Zona(1, ueVentilazioneBilanciata, 1000);
    // The supply temperature TsupH counts only when the zone has air treatment, so both are set.
    z->SetTrattamentoAria(true);
    z->SetTsupH(22);
    uta->Calcola();
    EXPECT_EQ(uta->GetTousup()->GetValue(1), 22);
    EXPECT_EQ(uta->GetTinext()->GetValue(1), 20);
    // Recovery 0.6 - 0.1: the outdoor air leaves it at 0 + (20 - 0) x 0.5.
    EXPECT_EQ(uta->GetTinre()->GetValue(1), 0);
    EXPECT_NEAR(uta->GetToutre()->GetValue(1), 10, 1e-12);
    // The coil makes up what the recovery leaves: 22 - 10 = 12 degrees on 1000 m3/h, which is 2976
    // in January and 2688 in the 28 days of February.
    EXPECT_NEAR(uta->GetQHriscnd()->GetValue(1), Coil(31, 12, 1000), 1e-9);
    EXPECT_NEAR(uta->GetQHriscnd()->GetValue(2), Coil(28, 12, 1000), 1e-9);
    for (int m = 3; m <= 12; ++m) EXPECT_EQ(uta->GetQHriscnd()->GetValue(m), 0) << m;
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

TEST_F(UTA, AnUntreatedZoneIsSuppliedAtItsRoomTemperature)
{
    auto z = Zona(1, ueVentilazioneBilanciata, 1000, 21);
    z->SetTsupH(30);  // not used without air treatment
    // Less the 0.1 this would be -0.05, and the outdoor air would leave the recovery at -1.05. The
    // factor stops at 0, so the coil has to cover the full 21 degrees.
    uta->SetetaRec(0.05);
    uta->Calcola();
    EXPECT_EQ(uta->GetTousup()->GetValue(1), 21);
    // Recovery below 0.1 recovers nothing.
    EXPECT_EQ(uta->GetToutre()->GetValue(1), 0);
    EXPECT_NEAR(uta->GetQHriscnd()->GetValue(1), Coil(31, 21, 1000), 1e-9);
}

TEST_F(UTA, TheExtractAirIsTheFlowWeightedMeanOfTheExtractZones)
{
    Zona(1, ueVentilazioneImmissione, 500, 18);
    Zona(2, ueVentilazioneEstrazione, 1000, 20);
    Zona(3, ueVentilazioneBilanciata, 3000, 26);
    uta->Calcola();
    // Extract from zones 2 and 3 over the whole flow of the three zones.
    EXPECT_NEAR(uta->GetTinext()->GetValue(1), (1000 * 20 + 3000 * 26) / 4500.0, 1e-9);
    // The warmest supply wins.
    EXPECT_EQ(uta->GetTousup()->GetValue(1), 26);
}

TEST_F(UTA, ASecondaryNetworkMixesTheZonesThatNameIt)
{
    // A zone served by water, on the primary network or on a secondary one,
    // sends its air to the unit all the same, with its own temperatures.
    for (const bool secondariaAcqua : {false, true}) {
        SCOPED_TRACE(secondariaAcqua ? "on a secondary network of water" : "on the primary network of water");
        // The fixture has already run SetUp once; the call here gives the second pass an empty
        // plant instead of the networks and zones of the first.
        SetUp();
        Secondaria(5);
        // Zones 1 and 2 share secondary network 5, where their air mixes to (1000 x 20 + 3000 x
        // 24) / 4000 = 23 degrees with a flow of 4000.
        Zona(1, ueVentilazioneBilanciata, 1000, 20, 5);
        Zona(2, ueVentilazioneBilanciata, 3000, 24, 5);
        // The primary network now carries water, while network 5 keeps its own carrier, air.
        centrale->GetDistribuzioneRiscaldamento()->SetFluidoTermovettore(
            {TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua});
        if (secondariaAcqua) {
            IUNIDistribuzioneItemPtr item = centrale->GetDistribuzioneSecondariaRiscaldamento()->Add();
            item->SetID(6);
            item->GetDistribuzione()->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua});
        }
        // At 30 degrees this is the warmest zone, so the supply temperature shows directly whether
        // a zone on a water network was counted.
        Zona(3, ueVentilazioneBilanciata, 5000, 30, secondariaAcqua ? 6 : 0);
        uta->Calcola();
        // The warmest supply; the extract air weighted by the flows, the
        // secondary network's at its mixed (23 degrees) temperature.
        EXPECT_NEAR(uta->GetTousup()->GetValue(1), 30, 1e-9);
        // The extract air comes to 242000 / 9000, about 26.9 degrees. Half of it, about 13.4, is
        // recovered from the outdoor 0, and the coil lifts the whole 9000 m3/h from there to 30.
        const double tinext = (4000 * 23 + 5000 * 30) / 9000.0;
        EXPECT_NEAR(uta->GetTinext()->GetValue(1), tinext, 1e-9);
        EXPECT_NEAR(uta->GetQHriscnd()->GetValue(1), Coil(31, 30 - tinext * 0.5, 9000), 1e-9);
    }
}

TEST_F(UTA, AZoneLeftOutOfTheVentilationBalanceBringsNoFlow)
{
    // On a secondary network its air still counts in the mixed temperatures.
    Secondaria(5);
    Zona(1, ueVentilazioneBilanciata, 1000, 20, 5);
    // The excluded zone still moves the mixed temperature from 20 to 23, but the coil's flow below
    // is 1000 and not 4000.
    Zona(2, ueVentilazioneBilanciata, 3000, 24, 5)->SetEscludiVentilazione(true);
    // On the primary network it is left out altogether.
    Zona(3, ueVentilazioneBilanciata, 5000, 40)->SetEscludiVentilazione(true);
    uta->Calcola();
    EXPECT_NEAR(uta->GetTousup()->GetValue(1), 23, 1e-9);
    // The temperature after the recovery is read from the unit, so that the next check depends on
    // the flow alone.
    const double toutre = uta->GetToutre()->GetValue(1);
    EXPECT_NEAR(uta->GetQHriscnd()->GetValue(1), Coil(31, 23 - toutre, 1000), 1e-9);
}

TEST_F(UTA, TheFlowsAreCheckedAgainstTheFansAndTheRecoveryUnit)
{
    // Each failing case lowers one capacity to 2999, one below the flow, and expects its own code.
    // The first case has all three equal to the flow, which still passes.
    struct Caso {
        double qsup, qext, qRec;
        int Codice;  // 0: none
    };
    const Caso casi[] = {
        {3000, 3000, 3000, 0}, {2999, 3000, 3000, -6}, {3000, 2999, 3000, -7}, {3000, 3000, 2999, -9}};
    for (const Caso &c : casi) {
        SetUp();
        // A balanced zone puts its 3000 m3/h on the supply, the extract and the recovery side
        // alike, so one zone reaches all three checks.
        Zona(1, ueVentilazioneBilanciata, 3000);
        uta->Setqsup(c.qsup);
        uta->Setqext(c.qext);
        uta->SetqRec(c.qRec);
        uta->Calcola();
        if (c.Codice == 0) {
            EXPECT_EQ(engine->Errors->GetCount(), 0);
            continue;
        }
        // Exactly one error: a capacity that is too small must not set off the checks of the other
        // two.
        ASSERT_EQ(engine->Errors->GetCount(), 1) << c.Codice;
        IUNIErrorPtr e = engine->Errore(c.Codice);
        ASSERT_NE(e, nullptr) << c.Codice;
        EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelWarning);
        // The error carries the plant's ID, the flow that was found and the capacity it exceeds.
        EXPECT_EQ(e->GetData(), 3);
        EXPECT_EQ(e->GetValue(), 3000);
        EXPECT_EQ(e->GetValueLim(), 2999);
        // The calculation goes on with the flows as they are.
        EXPECT_GT(uta->GetQHriscnd()->GetValue(1), 0);
    }
}

TEST_F(UTA, RecoveredAirWarmerThanTheSupplyIsACriticalErrorButNeverLowersTheLoad)
{
    // The treated zone fixes the supply at 22 degrees, below the recovered air of both heating
    // months.
    auto z = Zona(1, ueVentilazioneBilanciata, 1000);
    z->SetTrattamentoAria(true);
    z->SetTsupH(22);
    engine->Te->SetValue(1, 30);  // recovered: 30 + (20 - 30) x 0.5 = 25
    engine->Te->SetValue(2, 28);  // 24: less far off than January
    uta->Calcola();
    // Without a floor at zero the coil would be credited with -3 degrees in January and -2 in
    // February.
    EXPECT_EQ(uta->GetQHriscnd()->GetValue(1), 0);
    EXPECT_EQ(uta->GetQHriscnd()->GetValue(2), 0);
    // Two months are at fault but one error is kept, and it reports the worse of them: supply 22
    // against recovered air at 25.
    ASSERT_EQ(engine->Conta(-10), 1);
    IUNIErrorPtr e = engine->Errore(-10);
    EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelCritical);
    EXPECT_EQ(e->GetData(), 3);
    EXPECT_EQ(e->GetValue(), 22);
    EXPECT_NEAR(e->GetValueLim(), 25, 1e-12);
}

TEST_F(UTA, AHumidifyingCoilAddsTheZonesHumidificationNeed)
{
    auto z = Zona(1, ueVentilazioneBilanciata, 1000);
    // July has no heating days, so its need of 5 shows that humidification is added outside the
    // heating period as well.
    z->GetQHhumnd()->SetValue(1, 50);
    z->GetQHhumnd()->SetValue(7, 5);
    uta->Calcola();
    // The first run has the humidifying option off and gives the plain coil heat. The second must
    // come out exactly 50 higher, which also shows that a new run replaces the old results and
    // does not add to them.
    const double senza = uta->GetQHriscnd()->GetValue(1);
    uta->SetBatteriaRiscaldamentoUmidifica(true);
    uta->Calcola();
    EXPECT_NEAR(uta->GetQHriscnd()->GetValue(1), senza + 50, 1e-9);
    EXPECT_NEAR(uta->GetQHriscnd()->GetValue(7), 5, 1e-9);
}

TEST_F(UTA, TheDuctsOfThePrimaryNetworkChangeTheTemperaturesAndAddTheirLeakage)
{
    auto z = Zona(1, ueVentilazioneBilanciata, 2000);
    z->SetTrattamentoAria(true);
    z->SetTsupH(22);
    // Both ducts keep the default P of 0, so no leakage enters and the temperatures change through
    // heat exchange alone.
    NuovoCondotto(centrale->GetDistribuzioneRiscaldamento(), ueVentilazioneImmissione, 1, 10);
    NuovoCondotto(centrale->GetDistribuzioneRiscaldamento(), ueVentilazioneEstrazione, 1, 10);
    uta->Calcola();
    // The 10 is U x L. The factor is about 0.9854, so the supply air leaves the unit at about
    // 22.33 degrees to arrive at 22, and the extract air at 20 reaches it at about 19.71.
    const double v = std::exp(-10 / 680.0);
    // The supply air must leave the unit warmer, the extract air arrives cooler (0 outside).
    EXPECT_NEAR(uta->GetTousup()->GetValue(1), 22 / v, 1e-9);
    EXPECT_NEAR(uta->GetTinext()->GetValue(1), 20 * v, 1e-9);
    // Months without heating keep the mixed temperatures.
    EXPECT_EQ(uta->GetTousup()->GetValue(7), 22);
}

// ---------------------------------------------------------------------------
// One duct

class Condotto : public UTA {
protected:
    // Input for one duct with the same flow and temperatures in all months. Days are given just
    // for January and February, as in the fixture's heating period, so the other months show what
    // the calculation leaves alone. Months are indexed from 1.
    TUNICondottoAria Aria(double q, double ts = 22, double te = 20)
    {
        TUNICondottoAria a;
        for (int m = 1; m <= 12; ++m) {
            a.Giorni[m] = m <= 2 ? GiorniMese[m] : 0;
            a.QS[m] = a.QE[m] = q;
            a.Ts[m] = ts;
            a.Te[m] = te;
        }
        return a;
    }
};

TEST_F(Condotto, TheAirExchangesHeatWithTheDuctsAmbient)
{
    // The fixture has 0 degrees outside, which would hide the ambient's part in the formulas; 5
    // degrees makes it count.
    engine->Te->SetValue(1, 5);
    struct Caso {
        TUNITipoFlusso Flusso;
        double Ts, Te;  // expected in January
    };
    // For supply the duct is worked backwards, from the 22 degrees wanted at the zone to about
    // 22.25 at the unit. For extract it goes forwards, from 20 at the zone to about 19.78 at the
    // unit. A duct for balanced flow is treated as supply.
    const double v = std::exp(-10 / 680.0);
    const Caso casi[] = {
        {ueVentilazioneImmissione, (22 - 5 * (1 - v)) / v, 20},
        {ueVentilazioneBilanciata, (22 - 5 * (1 - v)) / v, 20},
        {ueVentilazioneEstrazione, 22, 20 * v + 5 * (1 - v)},
    };
    for (const Caso &c : casi) {
        // The loop adds a further duct to the network each time, but the calculation is handed a
        // single duct, so earlier ones do not count.
        IUNITubazionePtr t = NuovoCondotto(centrale->GetDistribuzioneRiscaldamento(), c.Flusso, 1, 10);
        TUNICondottoAria a = Aria(2000);
        CalcolaCondottoAria(*t, a, engine, 3);
        EXPECT_NEAR(a.Ts[1], c.Ts, 1e-9) << int(c.Flusso);
        EXPECT_NEAR(a.Te[1], c.Te, 1e-9) << int(c.Flusso);
        // July has no days in the input, so both temperatures come back as they went in.
        EXPECT_EQ(a.Ts[7], 22);
        EXPECT_EQ(a.Te[7], 20);
    }
}

TEST_F(Condotto, LeakageJoinsTheFlowOfTheDuctsDirectionOnHeatingDays)
{
    // Length 20 times P 1.2 times the leakage per unit gives about 0.0264, a very small addition
    // to a flow of 1000; hence the tight tolerance.
    const double perdita = 20 * 1.2 * 0.027 * std::pow(300.0, 0.65) / 1000;
    // U is 0, so the air keeps its temperature and the leakage is the sole effect.
    IUNITubazionePtr mandata = NuovoCondotto(centrale->GetDistribuzioneRiscaldamento(), ueVentilazioneImmissione, 0, 20, 1.2);
    TUNICondottoAria a = Aria(1000);
    CalcolaCondottoAria(*mandata, a, engine, 3);
    EXPECT_NEAR(a.QS[1], 1000 + perdita, 1e-12);
    EXPECT_EQ(a.QE[1], 1000);
    EXPECT_EQ(a.QS[7], 1000);

    IUNITubazionePtr ripresa = NuovoCondotto(centrale->GetDistribuzioneRiscaldamento(), ueVentilazioneEstrazione, 0, 20, 1.2);
    // The calculation changes the flows in place, so the second duct needs a fresh input.
    a = Aria(1000);
    CalcolaCondottoAria(*ripresa, a, engine, 3);
    EXPECT_EQ(a.QS[2], 1000);
    EXPECT_NEAR(a.QE[2], 1000 + perdita, 1e-12);
}

TEST_F(Condotto, TheDuctsAirFlowIsItsCapacity)
{
    // A capacity equal to the flow of 2000 passes; the warning needs a flow above it.
    struct Caso {
        double V;  // m3/h
        bool Avviso;
    };
    // With a section of 0.5 m2, reading V as a velocity would allow 1.8 million m3/h.
    const Caso casi[] = {{1500, true}, {2000, false}, {2500, false}};
    for (const Caso &c : casi) {
        // Errors stay in the engine from one calculation to the next, so the count of the previous
        // case has to be removed.
        engine->Errors->Clear();
        IUNITubazionePtr t = NuovoCondotto(centrale->GetDistribuzioneRiscaldamento(), ueVentilazioneImmissione, 1, 10, 0, c.V);
        TUNICondottoAria a = Aria(2000);
        CalcolaCondottoAria(*t, a, engine, 3);
        ASSERT_EQ(engine->Conta(-8), c.Avviso ? 1 : 0) << c.V;
        if (!c.Avviso) continue;
        IUNIErrorPtr e = engine->Errore(-8);
        EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelWarning);
        EXPECT_EQ(e->GetData(), 3);
        // The values carry the flow and the capacity as entered: for the first case 2000 against
        // 1500.
        EXPECT_EQ(e->GetValue(), 2000);
        EXPECT_EQ(e->GetValueLim(), c.V);
    }
}

TEST_F(Condotto, ASupplyDuctWithoutAirGivesZeroAndSaysSo)
{
    // With a flow of 0 the exponent U x L over the flow has no finite value, and the supply
    // formula would divide by a factor that has gone to zero. The temperature is set to 0 in its
    // place.
    IUNITubazionePtr t = NuovoCondotto(centrale->GetDistribuzioneRiscaldamento(), ueVentilazioneImmissione, 1, 10, 0, 500);
    TUNICondottoAria a = Aria(0);
    CalcolaCondottoAria(*t, a, engine, 3);
    EXPECT_EQ(a.Ts[1], 0);
    EXPECT_FALSE(std::isnan(a.Ts[2]));
    EXPECT_EQ(a.Ts[7], 22);  // no heating: untouched
    EXPECT_EQ(engine->Conta(-8), 0);  // not a capacity overrun
    // Both heating months lack air, yet the message appears once, with the plant's ID as its data.
    ASSERT_EQ(engine->Conta(kErroreCondottoSenzaPortata), 1);
    EXPECT_EQ(engine->Errore(kErroreCondottoSenzaPortata)->GetData(), 3);
}

// ---------------------------------------------------------------------------
// The engine file

TEST_F(UTA, TheFileKeepsTheRecoveryDataOfAUnitThatRecoversAndTheCoilsDataWithTheCoil)
{
    // The recovery data are written when the unit has a coil or recovers something, so the second
    // case keeps them although they are zero. The last case has neither, and they are left out.
    const struct {
        const char *nome;
        bool batteria;
        double qRec, etaRec, TfBatteria;
        bool recupero;
    } casi[] = {
        {"coil and recovery", true, 1200, 0.7, 55, true},
        {"coil, network's flow temperature", true, 0, 0, 0, true},
        {"recovery without a coil", false, 1200, 0.7, 55, true},
        {"fans only", false, 0, 0, 0, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto u = std::make_shared<TUNIUTA>();
        u->SetBatteriaRiscaldamento(c.batteria);
        // The humidifying option is on in every case, so whether it is written depends on the coil
        // alone.
        u->SetBatteriaRiscaldamentoUmidifica(true);
        u->SetqRec(c.qRec);
        u->SetetaRec(c.etaRec);
        u->SetTfBatteria(c.TfBatteria);
        u->Setqsup(900);
        auto doc = NewDoc();
        u->SaveToXML(doc->EnsureRoot());
        const std::string xml = BodyXml(*doc);
        for (const char *nome : {"<qRec>", "<etaRec>", "<Tinre>", "<Toutre>"})
            EXPECT_EQ(xml.find(nome) != std::string::npos, c.recupero) << nome << "\n" << xml;
        EXPECT_EQ(xml.find("<BatteriaRiscaldamentoUmidifica>") != std::string::npos, c.batteria) << xml;
        // A flow temperature of 0 is not written: with the coil on, that leaves it to the network.
        EXPECT_EQ(xml.find("<TfBatteria>") != std::string::npos, c.batteria && c.TfBatteria != 0) << xml;
        // These elements are written in every case, even for a unit that has just its fans.
        for (const char *nome : {"<qsup>", "<Psup>", "<qext>", "<Pext>", "<BatteriaRaffreddamento>", "<Tinext>",
                                 "<Tousup>", "<Qauxsup>", "<Qauxext>", "<QHriscnd>"})
            EXPECT_NE(xml.find(nome), std::string::npos) << nome << "\n" << xml;
        auto back = std::make_shared<TUNIUTA>();
        back->LoadFromXML(doc->EnsureRoot());
        EXPECT_EQ(back->Getqsup(), 900);
        EXPECT_EQ(back->GetqRec(), c.qRec);
        EXPECT_EQ(back->GetetaRec(), c.etaRec);
        // Without the coil the 55 degrees set in the third case are not in the file, so a new unit
        // reads back 0. The humidifying option is lost in the same way.
        EXPECT_EQ(back->GetTfBatteria(), c.batteria ? c.TfBatteria : 0);
        EXPECT_EQ(back->GetBatteriaRiscaldamentoUmidifica(), c.batteria);
    }
}

TEST_F(UTA, TheUnitKnowsItsPlant)
{
    EXPECT_TRUE(SameObject(uta->GetCentraleTermica(), centrale));
    // A unit made on its own belongs to no plant and answers with a null pointer.
    EXPECT_EQ(std::make_shared<TUNIUTA>()->GetCentraleTermica(), nullptr);
}

// ---------------------------------------------------------------------------
// Ventilation cooling

// The cooling coil treats the unit's air, never the infiltration, after the
// recovery unit has cooled what comes in warmer than the 26 degrees room.
TEST_F(UTA, TheCoolingCoilTreatsTheUnitsAirAfterTheRecovery)
{
    // The vapour pressure is the same in all cases, so the term follows the temperature of the
    // incoming air. With recovery at 30 degrees outside the air enters at 30 + (26 - 30) x 0.5 =
    // 28. Its term of 18.88 lies three fifths of the way from the 14.69 at 25 degrees to the 21.68
    // at 30.
    const struct {
        const char *nome;
        bool batteriaCalda, batteriaFredda;
        double etaRec, Te, termine;  // July's outdoor temperature and enthalpy term
    } casi[] = {
        {"no cooling coil", true, false, 0.6, 30, 0},
        {"outdoor air cooler than the room: nothing recovered", true, true, 0.6, 25, 14.691209803692537},
        {"no recovery", true, true, 0, 30, 21.676335792765634},
        {"recovery 0.6 - 0.1: the air comes in at 28 degrees", true, true, 0.6, 30, 18.882285397136393},
        {"a cooling coil alone", false, true, 0, 30, 21.676335792765634},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // A second plant, ID 4, is used because the fixture's own plant provides heating only.
        auto raffrescata = engine->NuovaCentrale(4, {ueServizioRiscaldamento, ueServizioRaffrescamento});
        raffrescata->SetHasUTA(true);
        raffrescata->GetUTA()->SetBatteriaRiscaldamento(c.batteriaCalda);
        raffrescata->GetUTA()->SetBatteriaRaffreddamento(c.batteriaFredda);
        raffrescata->GetUTA()->SetetaRec(c.etaRec);
        // Cooling runs in July alone, the one month whose climate and flows are set.
        raffrescata->GetPeriodoRaffrescaldamento()->AddPeriodo(7, 1, 7, 31);
        engine->Te->SetValue(7, c.Te);
        engine->Pve->SetValue(7, 1800);
        auto z = engine->NuovaZona(1);
        z->SetTiC(26);
        z->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneMeccanica);
        z->SetTipoFlusso(ueVentilazioneBilanciata);
        z->GetCentraliTermiche()->Add(raffrescata, {ueServizioRiscaldamento, ueServizioRaffrescamento});
        ASSERT_EQ(raffrescata->IsUTARaffreddamentoAttiva(), c.batteriaFredda);
        // The zone's cooling flow of 1300 includes the infiltration. The expected energy uses the
        // unit's 1000, so taking the wrong flow would give a result 30 per cent too high.
        z->GetqvemnC()->SetValue(7, 1300);  // with the infiltration
        z->GetqveUTAC()->SetValue(7, 1000);
        raffrescata->CalcolaDistribuzione();
        // For the case at 25 degrees this is 31 x 1000 x 14.691 x 1.293 x 24 / 3600, about 3926.
        EXPECT_NEAR(raffrescata->GetQvc()->GetValue(7), 31 * 1000 * c.termine * 1.293 * 24 / 3600, 1e-6);
        // The zone has no other cooling load here, so the plant's cooling output equals the
        // ventilation part.
        EXPECT_NEAR(raffrescata->GetQgnout()->GetServizio(ueServizioRaffrescamento)->GetValue(7),
                    raffrescata->GetQvc()->GetValue(7), 1e-9);
    }
}

TEST_F(UTA, TheOutdoorAirsEnthalpyCountsInThePlantsCoolingMonths)
{
    engine->Te->SetValue(7, 25);
    engine->Pve->SetValue(7, 1800);
    // June has the same air as July but lies before the cooling period, so its zero comes from the
    // period and not from the climate.
    engine->Te->SetValue(6, 25);
    engine->Pve->SetValue(6, 1800);
    // August is inside the period, and its zero shows that dry, cool air does not give a negative
    // term.
    engine->Te->SetValue(8, 10);  // too dry and cool to count
    engine->Pve->SetValue(8, 500);
    centrale->GetPeriodoRaffrescaldamento()->AddPeriodo(7, 1, 8, 31);
    // A value left in a month outside the period must be overwritten by the calculation, not kept.
    centrale->GetQvmh()->SetValue(1, 99);
    centrale->CalcolaQvmh();
    // This is the same air, 25 degrees and 1800, as in the case of the previous test where nothing
    // is recovered, and it gives the same term.
    EXPECT_NEAR(centrale->GetQvmh()->GetValue(7), 14.691, 5e-4);
    EXPECT_EQ(centrale->GetQvmh()->GetValue(6), 0);
    EXPECT_EQ(centrale->GetQvmh()->GetValue(8), 0);
    EXPECT_EQ(centrale->GetQvmh()->GetValue(1), 0);
}

} // namespace
