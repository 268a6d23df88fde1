// The zone's heat transfers and solar gains over a period: transmission and
// ventilation heat, sky radiation, the terms of unheated neighbours and the
// sunspace gains of both seasons.

#include "ZoneTermicheProva.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using TS = TUNITipoStruttura;

// The helpers pair a period with known monthly values, so a heat quantity can be worked out by
// hand as coefficient x temperature difference x hours / 1000. Months outside the period are
// checked too, since the result collections span the whole year.
class Apporti : public TZoneProva {
protected:
    // A period of the given days of January with its own outdoor temperature.
    IUNIPeriodoPtr Gennaio(int giorni, double Te)
    {
        auto p = std::make_shared<TUNIPeriodo>(engine.get());
        p->AddPeriodo(1, 1, 1, giorni);
        p->CalcolaClima(engine);
        // The temperature is set after the climate calculation, so the given value is the one that
        // stands.
        p->GetTe()->SetValue(1, Te);
        return p;
    }

    static IUNIDoubleCollectionPtr Costante(double v)
    {
        auto s = std::make_shared<TUNIDoubleCollection>();
        for (int m = 1; m <= 12; ++m) s->SetValue(m, v);
        return s;
    }
};

TEST_F(Apporti, TransmissionAndVentilationHeatOverAPeriod)
{
    auto z = Zona(true, true);
    IUNIPeriodoPtr P = Gennaio(31, 5);
    IUNIDoubleCollectionPtr Qsolop = Costante(0);
    // February lies outside the period but has an opaque gain, which shows that this term is
    // subtracted without regard to the days.
    Qsolop->SetValue(2, 7);
    // January: 100 x (20 - 5) x 744 h / 1000 = 1116, with nothing to subtract.
    IUNIDoubleCollectionPtr Qtr = z->CalcolaQtr(P, Costante(100), Qsolop, 20);
    EXPECT_DOUBLE_EQ(Qtr->GetValue(1), 1116);
    EXPECT_DOUBLE_EQ(Qtr->GetValue(2), -7) << "a month outside the period keeps minus the opaque term";
    IUNIDoubleCollectionPtr Qve = z->CalcolaQve(P, Costante(50), 20);
    EXPECT_DOUBLE_EQ(Qve->GetValue(1), 558);
    EXPECT_EQ(Qve->GetValue(2), 0);

    // Part of a month: its days only.
    EXPECT_DOUBLE_EQ(z->CalcolaQtr(Gennaio(10, 5), Costante(100), Costante(0), 20)->GetValue(1), 360);
}

TEST_F(Apporti, SkyRadiationOfTheOuterElementsButNotOfFloors)
{
    auto z = Zona(true, true);
    IUNILocalePtr l = Locale(z);
    auto base = [](const IUNILocaleStrutturaPtr &e) { return Supports<IUNILocaleStrutturaBase>(e); };
    auto parete = base(Elemento(l, TS::uetsPareteEsterna, 0.3, 10));
    auto pavimento = base(Elemento(l, TS::uetsPavimentoEsterno, 0.3, 10));
    // The wall and the floor get the same data, so the expected 0.5 x 8 = 4 can only be the wall's
    // share; counting the floor too would give 8. The element's area of 10 does not enter again.
    for (auto &e : {parete, pavimento}) {
        e->SetFr(0.5);
        for (int m = 1; m <= 12; ++m) e->GetPhirmn()->SetValue(m, 8);
    }
    IUNIPeriodoPtr P = Gennaio(31, 5);
    IUNIDoubleCollectionPtr phir = z->GetPhir(P);
    EXPECT_DOUBLE_EQ(phir->GetValue(1), 4);
    EXPECT_EQ(phir->GetValue(2), 0) << "no days in the period";
    EXPECT_DOUBLE_EQ(z->GetPhir(nullptr)->GetValue(7), 4) << "the whole year";
    // With the coefficient and the opaque gains at zero, the sky term is all that remains of the
    // transmission heat.
    EXPECT_DOUBLE_EQ(z->CalcolaQtr(P, Costante(0), Costante(0), 20)->GetValue(1), 4 * 31 * 24 / 1000.0);
}

TEST_F(Apporti, UnheatedNeighboursAddTheirShareOnlyWithAnalyticBtr)
{
    for (bool analitico : {false, true}) {
        SCOPED_TRACE(analitico ? "analytic btr" : "btr given");
        auto z = Zona(true, true);
        IUNILocalePtr l = Locale(z);
        auto u = Zona(false, false);
        u->SetCalcolobtrAnalitico(analitico);
        IUNILocalePtr lu = Locale(u);
        auto parete = Supports<IUNILocaleStrutturaBase>(Elemento(lu, TS::uetsPareteEsterna, 0.5, 20));  // Hue 10
        Elemento(lu, TS::uetsPareteInterna, 1.5, 20, l);                                              // Hiu 30
        // The partition is entered from both rooms, each naming the other as its neighbour. The
        // heated zone finds the unheated one through its own element, and the unheated zone gets
        // its Hiu from the other.
        Elemento(l, TS::uetsPareteInterna, 1.5, 20, lu);
        parete->SetFr(1);
        for (int m = 1; m <= 12; ++m) parete->GetPhirmn()->SetValue(m, 40);
        // The coefficients have to be calculated once the elements are in place, since the share
        // below is built from them.
        u->CalcolaCoefficienti();
        // Outdoor and indoor temperature are both 20, so no transmission hides the neighbour's
        // term.
        IUNIPeriodoPtr P = Gennaio(31, 20);
        // The share passed on is Hiu / (Hiu + Hue) = 30 / 40, so 40 becomes 30, or 22.32 over the
        // 744 hours of January.
        const double atteso = analitico ? 40 * 30.0 / 40 * 31 * 24 / 1000 : 0;
        EXPECT_DOUBLE_EQ(z->CalcolaQtr(P, Costante(0), Costante(0), 20)->GetValue(1), atteso);
    }
}

TEST_F(Apporti, UnheatedNeighboursSolarGainsAreThoseOfThePeriod)
{
    auto z = Zona(true, true);
    IUNILocalePtr l = Locale(z);
    auto u = Zona(false, false);
    u->SetCalcolobtrAnalitico(true);
    IUNILocalePtr lu = Locale(u);
    IUNILocaleStrutturaPtr parete = Elemento(lu, TS::uetsPareteEsterna, 0.5, 20);
    Elemento(lu, TS::uetsPareteInterna, 1.5, 20, l);
    Elemento(l, TS::uetsPareteInterna, 1.5, 20, lu);
    auto sole = std::dynamic_pointer_cast<TUNILocaleStruttura>(parete);
    sole->SetAlfasol(0.6);
    // The absorption factor has to be in place before Calcola, while the shading factors are
    // written after it so that the 1 is what later steps read.
    sole->Calcola();
    for (int m = 1; m <= 12; ++m) sole->GetFshob()->SetValue(m, 1);  // no shading
    u->CalcolaCoefficienti();
    IUNIPeriodoPtr P = Gennaio(31, 5);
    // The season's sun differs from the year's in the same month.
    IUNIDoubleCollectionPtr isol = P->GetIsolazione(parete->GetEsposizione());
    // Only the period's own irradiation is raised, so gains asked for with P now differ from those
    // asked for with a null period.
    isol->SetValue(1, isol->GetValue(1) + 100);
    const double periodo = u->GetPhisolop(P)->GetValue(1) + u->GetPhisolw(P)->GetValue(1);
    const double anno = u->GetPhisolop(nullptr)->GetValue(1) + u->GetPhisolw(nullptr)->GetValue(1);
    // Without this difference the check below would pass whichever of the two suns the zone used.
    ASSERT_GT(std::fabs(periodo - anno), 1e-6) << "the fixture needs a sunlit wall";
    IUNIDoubleCollectionPtr s = z->CalcolaQsolop(P, Costante(0), Costante(0));
    // The heated zone receives 30 / (30 + 10) = 0.75 of the neighbour's opaque and window gains.
    EXPECT_NEAR(s->GetValue(1), periodo * 0.75 * 31 * 24 / 1000, 1e-9);
    EXPECT_EQ(s->GetValue(2), 0);
}

TEST_F(Apporti, SunspaceGainsCountForCoolingToo)
{
    // An unheated zone keeps the sunspace gains it holds.
    auto u = Zona(false, false);
    // The window part goes through alone as 10, while the opaque result joins the other two, 4 + 2
    // = 6. Both seasons must get the same sums.
    u->GetQsdw()->SetValue(6, 10);
    u->GetQsdop()->SetValue(6, 4);
    u->GetQsi()->SetValue(6, 2);
    u->CalcolaApportiSolari();
    EXPECT_DOUBLE_EQ(u->GetQsolwH()->GetValue(6), 10);
    EXPECT_DOUBLE_EQ(u->GetQsolopH()->GetValue(6), 6);
    EXPECT_DOUBLE_EQ(u->GetQsolwC()->GetValue(6), 10);
    EXPECT_DOUBLE_EQ(u->GetQsolopC()->GetValue(6), 6);
}

TEST_F(Apporti, AHeatedZoneThatIsNotCalculatedKeepsItsGains)
{
    auto z = Zona(false, true);
    // The 3 would be lost if the method cleared or recalculated the gains before checking whether
    // the zone is calculated.
    z->GetQsolwH()->SetValue(1, 3);
    z->CalcolaApportiSolari();
    EXPECT_EQ(z->GetQsolwH()->GetValue(1), 3);
}

} // namespace
