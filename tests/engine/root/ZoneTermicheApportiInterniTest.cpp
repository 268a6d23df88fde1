// The zone's preparation, internal gains, hot-water need and latent loads,
// under the standard rules and in an audit.

#include "ZoneTermicheProva.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using C = TUNIClasse;

// Zones in this fixture come from Zona, whose first flag marks a zone as calculated and whose
// second marks it as heated; two further arguments preset the heating and cooling set points. The
// audit rules are switched on through the engine and take effect when a calculation runs, so a
// test can compare both sets of rules on the same zone.
class ApportiInterni : public TZoneProva {
protected:
    // A calculated zone of one room of the given floor area, prepared.
    std::shared_ptr<TUNIZonaTermica> Preparata(C classe, double area)
    {
        auto z = Zona(true, true);
        z->SetClasse(classe);
        IUNILocalePtr l = Locale(z);
        l->SetArea(area);
        l->SetVolume(area * 3);
        // Prepara comes last because it takes the set points from the class and the floor area
        // from the rooms. A room area changed afterwards would not show in the zone until the next
        // Prepara.
        z->Prepara();
        return z;
    }
};

TEST_F(ApportiInterni, PreparationSumsTheRoomsAndSetsTheSetPoints)
{
    struct Caso {
        C classe;
        double TiH, TiC;
    };
    for (const Caso &c : {Caso{C::uecE11, 20, 26}, Caso{C::uecE61, 28, 28}, Caso{C::uecE62, 18, 24},
                          Caso{C::uecE8, 18, 26}}) {
        SCOPED_TRACE(int(c.classe));
        // The set points start at 0, so the expected temperatures can come from Prepara alone.
        auto z = Zona(true, true, 0, 0);
        z->SetClasse(c.classe);
        // Raised beforehand because Prepara is expected to clear it.
        z->SetEscludiVentilazione(true);
        // This room gets an area but no volume: the floor area becomes 40 + 60 = 100, while the
        // net volume is just the second room's 150.
        Locale(z)->SetArea(40);
        IUNILocalePtr l2 = Locale(z);
        l2->SetArea(60);
        l2->SetVolume(150);
        z->Prepara();
        EXPECT_EQ(z->GetTiH(), c.TiH);
        EXPECT_EQ(z->GetTiC(), c.TiC);
        EXPECT_EQ(z->GetSuperficieUtile(), 100);
        EXPECT_EQ(z->GetVolumeNetto(), 150);
        EXPECT_FALSE(z->GetEscludiVentilazione());
    }

    // A heated zone that is not calculated keeps what it has.
    auto z = Zona(false, true, 19, 27);
    // The zone's floor area stays 0 in spite of these 80, which shows that Prepara skips the sum
    // over the rooms as well as the set points.
    Locale(z)->SetArea(80);
    z->Prepara();
    EXPECT_EQ(z->GetTiH(), 19);
    EXPECT_EQ(z->GetTiC(), 27);
    EXPECT_EQ(z->GetSuperficieUtile(), 0);

    // An unheated zone sums its rooms but has no set points of its own.
    auto u = Zona(false, false, 0, 0);
    Locale(u)->SetArea(30);
    u->Prepara();
    EXPECT_EQ(u->GetSuperficieUtile(), 30);
    EXPECT_EQ(u->GetTiH(), 0);
}

TEST_F(ApportiInterni, AuditSetPointsFollowTheOperatingRegime)
{
    engine->SetDiagnosi(true);
    using Fz = TUNIFunzionamento;
    struct Caso {
        Fz regime;
        double TiH, TiC;
    };
    // With the short set-back the zone takes the mean temperatures, 19.5 and 26.5; without
    // set-back and with the long one it takes the set points, 21 and 25. The four values differ,
    // so a temperature read from the wrong field fails the test.
    for (const Caso &c : {Caso{Fz::ueSenzaAttenuazione, 21, 25}, Caso{Fz::ueAttenuazioneMinore3, 19.5, 26.5},
                          Caso{Fz::ueAttenuazioneMaggiore3, 21, 25}}) {
        auto z = Zona(true, true);
        IUNIZonaDiagnosiPtr d = z->GetDiagnosi();
        d->SetFunzionamento(c.regime);
        d->SetTempSetPointInvernale(21);
        d->SetTempSetPointEstiva(25);
        d->SetTempMediaInvernale(19.5);
        d->SetTempMediaEstiva(26.5);
        z->Prepara();
        EXPECT_EQ(z->GetTiH(), c.TiH);
        EXPECT_EQ(z->GetTiC(), c.TiC);
    }
}

TEST_F(ApportiInterni, InternalHeatFlowAndVapourByCategory)
{
    struct Caso {
        C classe;
        double area, Phiint, Gwv;
    };
    // A dwelling follows A x (7.987 - 0.0353 x A): 100 gives 445.7 and 120 gives 450.12. At 150
    // the formula would drop to 403.8, and the flat 450 applies instead. The other classes scale
    // with the area, for example 6 per unit of area for E2 and 8 for E3.
    const Caso casi[] = {
        {C::uecE11, 100, 445.7, 250},  {C::uecE11, 150, 450, 250},  {C::uecE12, 120, 120 * (7.987 - 0.0353 * 120), 250},
        {C::uecE2, 500, 3000, 3000},   {C::uecE3, 100, 800, 1400},  {C::uecE41, 100, 800, 200},
        {C::uecE61, 100, 1000, 200},   {C::uecE63, 100, 400, 800},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << int(c.classe) << " " << c.area);
        auto z = Preparata(c.classe, c.area);
        // The specific vapour rate matters only for E41 and E61 here, where 2 x 100 gives 200.
        // Dwellings have a fixed 250, and E2, E3 and E63 use rates of their own.
        z->SetGwvSpec(2);
        z->CalcolaApportiInterni();
        EXPECT_NEAR(z->GetPhiint(), c.Phiint, 1e-9);
        EXPECT_NEAR(z->GetGwv(), c.Gwv, 1e-9);
    }
}

TEST_F(ApportiInterni, AuditInternalHeatFlow)
{
    engine->SetDiagnosi(true);
    auto ufficio = Preparata(C::uecE2, 100);
    IUNIZonaDiagnosiPtr d = ufficio->GetDiagnosi();
    d->SetFattoreRiduzione(0.5);
    d->SetClasseDensita(TUNIClasseDensita::ue3);
    ufficio->CalcolaApportiInterni();
    EXPECT_DOUBLE_EQ(ufficio->GetPhiint(), (5 + 15) * 0.5 * 100);

    // In an audit the dwelling formula is replaced by a flat 6 per unit of area: 6 x 0.5 x 100 =
    // 300, not half of 445.7.
    auto casa = Preparata(C::uecE11, 100);
    casa->GetDiagnosi()->SetFattoreRiduzione(0.5);
    casa->CalcolaApportiInterni();
    EXPECT_DOUBLE_EQ(casa->GetPhiint(), 300);

    // The detailed method: appliances over their hours, and the occupants.
    d->SetMetodo(TUNIOccupantiMetodo::ueDettagliato);
    // The appliance's 240 W over 8 of 24 hours average 80 W, and the occupants add 4 x 0.5 x 100 =
    // 200. The reduction factor of 0.5 is still set on this zone but does not apply to the
    // detailed method, which would otherwise give 140.
    auto pc = ufficio->GetApparecchiature()->Add();
    pc->SetPotenza(240);
    pc->SetOreMedie(8);
    d->SetNumeroOccupanti(4);
    d->SetCoefficienteOccupanti(0.5);
    d->SetContributoOccupanti(100);
    ufficio->CalcolaApportiInterni();
    EXPECT_DOUBLE_EQ(ufficio->GetPhiint(), 80 + 200);
}

TEST_F(ApportiInterni, InternalGainsOverAPeriodWithTheAuditLoads)
{
    auto z = Preparata(C::uecE2, 100);
    z->CalcolaApportiInterni();  // 600 W
    auto carico = z->GetCarichiTermici()->Add();
    // 365 a year is 1 a day, so the ten days of the period recover 0.5 x 10 = 5.
    carico->SetEnergiaAnnuale(365);
    carico->SetFattoreRecupero(0.5);
    auto P = std::make_shared<TUNIPeriodo>();
    // The arguments are month and day of the start, then of the end, and both ends count: ten
    // days, or 144 kWh at 600 W.
    P->AddPeriodo(3, 1, 3, 10);
    EXPECT_DOUBLE_EQ(z->CalcolaQint(P)->GetValue(3), 10 * 600 * 24 / 1000.0);
    EXPECT_EQ(z->CalcolaQint(P)->GetValue(4), 0);
    // A null period stands for the whole year, so February counts with its full 28 days.
    EXPECT_DOUBLE_EQ(z->CalcolaQint(nullptr)->GetValue(2), 28 * 600 * 24 / 1000.0);
    // The load has been attached all along, but it enters the result only once the audit flag is
    // on: 144 becomes 149.
    engine->SetDiagnosi(true);
    EXPECT_DOUBLE_EQ(z->CalcolaQint(P)->GetValue(3), 10 * 600 * 24 / 1000.0 + 0.5 * 10);
}

TEST_F(ApportiInterni, HotWaterVolumeAndNeed)
{
    struct Caso {
        C classe;
        double area, Vw;
    };
    // The dwelling volume is a piecewise line with a floor and a cap. At 30 the first line would
    // give 36.67, so 50 applies; at 300 the second would give 356.67, so 250 applies. E2 takes 0.2
    // per unit of area.
    const Caso casi[] = {
        {C::uecE11, 30, 50},   {C::uecE1m3, 40, 8.0 / 3 * 40 - 130.0 / 3}, {C::uecE12, 100, 16.0 / 15 * 100 + 110.0 / 3},
        {C::uecE11, 300, 250}, {C::uecE2, 500, 100},                        {C::uecE3, 500, 77},
    };
    for (int m = 1; m <= 12; ++m) engine->GetTcw()->SetValue(m, 10);
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << int(c.classe) << " " << c.area);
        auto z = Preparata(c.classe, c.area);
        // The calculation overwrites this value for the other classes, but E3 keeps it, which is
        // why its expected volume is 77.
        z->SetVw(77);
        z->CalcolaQWnd();
        EXPECT_NEAR(z->GetVw(), c.Vw, 1e-12);
        EXPECT_NEAR(z->GetQWnd()->GetValue(1), 30 * c.Vw * 1.162 * 31 / 1000, 1e-9);
        EXPECT_NEAR(z->GetQWnd()->GetValue(2), 30 * c.Vw * 1.162 * 28 / 1000, 1e-9);
    }
    EXPECT_NEAR(30 * 100 * 1.162 * 31 / 1000, 108.07, 0.01);

    auto senza = Preparata(C::uecE11, 100);
    senza->SetProduzioneACS(false);
    senza->SetVw(12);
    // A stale need from an earlier run must be cleared when the zone makes no hot water, while the
    // volume is left as it was.
    senza->GetQWnd()->SetValue(1, 5);
    senza->CalcolaQWnd();
    EXPECT_EQ(senza->GetQWnd()->Sum(), 0);
    EXPECT_EQ(senza->GetVw(), 12);
}

TEST_F(ApportiInterni, AuditHotWaterFromTheMeasuredUse)
{
    auto z = Preparata(C::uecE11, 100);
    IUNIZonaDiagnosiPtr d = z->GetDiagnosi();
    d->SetCalcoloACS(true);
    d->SetVolumeAcqua(80);
    d->SetPeriodoInoccupazione(true);
    // Eleven unoccupied days leave 31 - 11 = 20 days of use in August.
    d->GetDatiInoccupazione()->SetValue(8, 11);
    // The audit takes the temperature rise from the zone's own two series, 45 - 15 = 30. With the
    // engine's 10 it would be 35, so the expected needs tell the two sources apart.
    for (int m = 1; m <= 12; ++m) {
        d->GetTemperaturaImmissioneAcqua()->SetValue(m, 45);
        d->GetTemperaturaErogazioneAcqua()->SetValue(m, 15);
        engine->GetTcw()->SetValue(m, 10);
    }
    z->CalcolaQWnd();
    EXPECT_NEAR(z->GetVw(), 16.0 / 15 * 100 + 110.0 / 3, 1e-12) << "not an audit: the standard volume";
    engine->SetDiagnosi(true);
    z->CalcolaQWnd();
    EXPECT_EQ(z->GetVw(), 80);
    EXPECT_DOUBLE_EQ(z->GetQWnd()->GetValue(7), 30 * 80 * 1.162 * 31 / 1000);
    EXPECT_DOUBLE_EQ(z->GetQWnd()->GetValue(8), 30 * 80 * 1.162 * 20 / 1000);
}

TEST_F(ApportiInterni, LatentLoadsOverTheEffectiveSeasons)
{
    auto z = Preparata(C::uecE11, 100);
    // This has to run before CalcolaUmidita, which takes the vapour production from the zone.
    z->CalcolaApportiInterni();  // Gwv 250 g/h
    engine->SetURi(0.5);
    for (int m = 1; m <= 12; ++m) engine->GetPve()->SetValue(m, 800);
    // January counts in full and July with 15 days, so the two seasons are told apart by both
    // month and length.
    z->GetPeriodoRiscaldamentoeff()->AddPeriodo(1, 1, 1, 31);
    z->GetPeriodoRaffrescamentoeff()->AddPeriodo(7, 1, 7, 15);
    for (int m = 1; m <= 12; ++m) {
        z->GetqvemnH()->SetValue(m, 100);
        z->GetqvemnC()->SetValue(m, 100);
    }
    z->CalcolaUmidita();
    const double xe = UmiditaSpecifica(800);
    // The indoor humidity is taken at 20 degrees, the heating set point that Prepara gave this
    // class.
    const double xH = UmiditaSpecificaDaRelativa(0.5, PressioneSaturazione(20));
    EXPECT_DOUBLE_EQ(z->GetQHwvve()->GetValue(1), 100 * 3052.8 * (xH - xe) * 24 * 31 / 3600000);
    EXPECT_DOUBLE_EQ(z->GetQHwvint()->GetValue(1), 31 * 250 * 2544 / 3600000.0);
    EXPECT_DOUBLE_EQ(z->GetQCwvint()->GetValue(7), 15 * 250 * 2544 / 3600000.0);
    EXPECT_EQ(z->GetQHwvint()->GetValue(2), 0) << "outside the season";
    // The two needs mirror each other: humidifying covers what ventilation removes beyond the
    // internal vapour, dehumidifying the reverse, and neither may go below zero.
    for (int m : {1, 7}) {
        EXPECT_DOUBLE_EQ(z->GetQHhumnd()->GetValue(m),
                         std::max(0.0, z->GetQHwvve()->GetValue(m) - z->GetQHwvint()->GetValue(m)));
        EXPECT_DOUBLE_EQ(z->GetQChumnd()->GetValue(m),
                         std::max(0.0, z->GetQCwvint()->GetValue(m) - z->GetQCwvve()->GetValue(m)));
    }
}

} // namespace
