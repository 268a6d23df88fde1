// Forecast cost allocation: plant totals, unit costs, the part of the
// dwelling units and rooms, thousandths and each unit's charges.

#include "ContProva.h"

#include <cmath>

using namespace kelvo::accounting;
using namespace kelvo::accounting::prova;

namespace {

// Two units in two buildings, with round figures that can be followed by hand. Heating makes 1000
// and hot water 400; the units use 300 + 100 and 100 + 300 of them. GoogleTest builds a new
// fixture for every test, so changes to the plant do not carry over.
struct Previsionale : ::testing::Test {
    std::shared_ptr<TCONTEngine> e = NuovoEngine();
    ICONTSubalternoPtr a, b;
    void SetUp() override
    {
        ICONTGeneratorePtr g = e->GetGeneratori()->Add();
        g->SetQ1gncli(1000);
        g->SetQ1gnacs(400);
        ICONTVettorePtr v = e->GetVettori()->Add();
        v->SetQ1vecli(100);
        v->SetQ1veacs(50);
        // With this unit cost the carrier's 100 and 50 become energy costs of 200 for heating and
        // 100 for hot water.
        v->SetC1ve(2);
        e->SetScmprev(1000);
        e->SetScrprev(200);
        // Heating's share of both cost items set above, with hot water's below; together they make
        // 1, so nothing of the costs is lost.
        e->Setkclicm(0.7);
        e->Setkacscm(0.3);
        a = Subalterno(*e, 1);
        b = Subalterno(*e, 2, 1);  // in a second building
        a->SetQ1uicli(300);
        b->SetQ1uicli(100);
        a->SetQ1uiacs(100);
        b->SetQ1uiacs(300);
        a->SetPprev(6000);
        b->SetPprev(2000);
        // The two units' mp add up to 1000; they divide the cost of the common rooms.
        a->Setmp(600);
        b->Setmp(400);
    }
};

TEST_F(Previsionale, PlantTotalsAndUnitCosts)
{
    EXPECT_TRUE(e->CalcolaPrevisionale());
    EXPECT_EQ(e->GetQtcliprev(), 1000);
    EXPECT_EQ(e->GetQtacsprev(), 400);
    EXPECT_EQ(e->GetQtprev(), 1400);
    EXPECT_EQ(e->GetSecliprev(), 200);
    EXPECT_EQ(e->GetSeacsprev(), 100);
    // The unit cost is the energy cost over the energy generated: 200 / 1000 for heating, and 100
    // / 400 = 0.25 for hot water.
    EXPECT_DOUBLE_EQ(e->GetCcliprev(), 0.2);
    EXPECT_DOUBLE_EQ(e->GetCacsprev(), 0.25);
    EXPECT_DOUBLE_EQ(e->GetScmcliprev(), 700);
    EXPECT_DOUBLE_EQ(e->GetScmacsprev(), 300);
    EXPECT_DOUBLE_EQ(e->GetScrcliprev(), 140);
    EXPECT_DOUBLE_EQ(e->GetStcliprev(), 200 + 700 + 140);
    // Heating's 1040 plus hot water's energy 100 and its 0.3 shares of 1000 and 200, which are 300
    // and 60: 1500 in all.
    EXPECT_DOUBLE_EQ(e->GetStprev(), 1040 + 100 + 300 + 60);
    EXPECT_EQ(e->GetQtuicliprev(), 400);
    EXPECT_EQ(e->GetPtprev(), 8000);
    // What the units did not draw: 1000 generated less 300 + 100.
    EXPECT_EQ(e->GetQinvcliprev(), 600);
    EXPECT_DOUBLE_EQ(e->GetSpcliprev(), 0.2 * 600 + 700 + 140);
    // The same total reached from the parts charged: 80 for the units' use, 0 for common rooms and
    // 960 for the fixed part give the 1040 of Stcliprev.
    EXPECT_DOUBLE_EQ(e->GetStcliprevbis(), e->GetSuicliprev() + e->GetSuccliprev() + e->GetSpcliprev());
    // The items' forecast values are their yearly ones; those stay.
    EXPECT_EQ(e->GetVettori()->GetItem(0)->GetQvecliprev(), 100);
    EXPECT_EQ(e->GetVettori()->GetItem(0)->GetQ1vecli(), 100);
    EXPECT_EQ(e->GetGeneratori()->GetItem(0)->GetQgnacsprev(), 400);
}

TEST_F(Previsionale, ManagementCostsKeepTheirCents)
{
    // 864.192 and 370.368: each service's share to the cent, the two still
    // the whole cost.
    e->SetScmprev(1234.56);
    e->CalcolaPrevisionale();
    // An exact comparison, so an unrounded 864.192 would fail. 864.19 + 370.37 is again 1234.56.
    EXPECT_EQ(e->GetScmcliprev(), 864.19);
    EXPECT_EQ(e->GetScmacsprev(), 370.37);
}

TEST_F(Previsionale, ThousandthsByConsumptionAndPower)
{
    e->CalcolaPrevisionale();
    // Thousandths of the units' total: 300 of 400 is 750 by heating use, 100 of 400 is 250 by hot
    // water, and 6000 of 8000 is 750 by power.
    EXPECT_DOUBLE_EQ(a->Getmqcli(), 750);
    EXPECT_DOUBLE_EQ(b->Getmqcli(), 250);
    EXPECT_DOUBLE_EQ(a->Getmqacs(), 250);
    EXPECT_DOUBLE_EQ(a->Getmphi(), 750);
    // No consumption anywhere: 0 thousandths, not a division by zero.
    a->SetQ1uicli(0);
    b->SetQ1uicli(0);
    e->CalcolaPrevisionale();
    EXPECT_EQ(a->Getmqcli(), 0);
    EXPECT_EQ(b->Getmqcli(), 0);
    // With no use at all, the whole 1000 is involuntary: the fixed part is 200 + 840 = 1040, and a
    // pays 780 of it.
    EXPECT_EQ(a->GetSsingpcliprev(), e->GetSpcliprev() * 750 / 1000);  // by power, still
}

TEST_F(Previsionale, TheFixedPartFollowsPowerOrConsumption)
{
    a->SetPprev(2000);  // by power a has 500 ‰, by consumption 750 ‰
    struct Caso {
        bool termoregolazione;
        double millesimi;
    };
    for (const Caso c : {Caso{false, 500}, Caso{true, 750}}) {
        SCOPED_TRACE(c.termoregolazione);
        e->SetTermoregolazione(c.termoregolazione);
        // The flag takes effect when the forecast is calculated again. The fixed part stays 960,
        // of which a pays 480 by power or 720 by consumption.
        e->CalcolaPrevisionale();
        EXPECT_DOUBLE_EQ(a->GetSsingpcliprev(), e->GetSpcliprev() * c.millesimi / 1000);
        // Hot water's fixed part follows consumption in both cases, 100 of 400, whatever the flag
        // says.
        EXPECT_DOUBLE_EQ(a->GetSsingpacsprev(), e->GetSpacsprev() * 250 / 1000);
        EXPECT_DOUBLE_EQ(a->GetSsinguicliprev(), 0.2 * 300);
        EXPECT_DOUBLE_EQ(a->GetStsinguicliprev(),
                         a->GetSsinguicliprev() + a->GetSsinguccliprev() + a->GetSsingpcliprev());
        EXPECT_DOUBLE_EQ(a->GetStsinguiprev(), a->GetStsinguicliprev() + a->GetStsinguiacsprev());
    }
}

TEST_F(Previsionale, ACommonRoomTakesItsConsumptionFromTheInvoluntaryPart)
{
    e->CalcolaPrevisionale();
    // Taken from a first calculation, before the room exists, so that the second can be checked as
    // a difference: 600 becomes 550.
    const double prima = e->GetQinvcliprev();
    ICONTLocalePtr l = e->GetLocali()->Add();
    l->SetQ1uccli(50);
    e->CalcolaPrevisionale();
    EXPECT_EQ(e->GetQtuccliprev(), 50);
    EXPECT_EQ(e->GetQinvcliprev(), prima - 50);
    EXPECT_DOUBLE_EQ(e->GetSuccliprev(), 50 * 0.2);
    // The room's cost is divided by mp, not by consumption or power: a has 600 thousandths of 10
    // and pays 6.
    EXPECT_DOUBLE_EQ(a->GetSsinguccliprev(), e->GetSuccliprev() * 600 / 1000);
}

TEST_F(Previsionale, NoGeneratorEnergyLeavesEveryEnergyCostAtZero)
{
    // With no generators the energy total is 0, and the unit cost must come out 0 instead of
    // dividing by it.
    e->GetGeneratori()->Clear();
    e->CalcolaPrevisionale();
    EXPECT_EQ(e->GetCcliprev(), 0);
    EXPECT_EQ(e->GetCacsprev(), 0);
    EXPECT_EQ(a->GetSsinguicliprev(), 0);
    EXPECT_EQ(b->GetSsinguiacsprev(), 0);
    // Of the fixed part, heating's shares of the two management costs remain, as they do not
    // depend on energy.
    EXPECT_DOUBLE_EQ(e->GetSpcliprev(), 700 + 140);
}

// Three units with equal thousandths of costs in euros and cents: every
// forecast charge a whole number of cents, each column of the units adding
// up to the part of the plant's cost it divides.
TEST_F(Previsionale, ChargesAreCentsThatAddUpToTheirTotals)
{
    ICONTSubalternoPtr c = Subalterno(*e, 3, 1);
    for (const ICONTSubalternoPtr &u : {a, b, c}) {
        // Heating use, mp and power become equal for the three units. Hot water use is left at
        // 100, 300 and 0, so the grand total also covers unequal shares.
        u->SetQ1uicli(100);
        u->Setmp(1000.0 / 3);
        u->SetPprev(1000);
    }
    // 2 / 3 makes the energy cost 66.666..., and 1000.01 below splits into 700.007 and 300.003, so
    // amounts must be rounded at several steps.
    e->GetVettori()->GetItem(0)->SetC1ve(2.0 / 3);
    e->GetLocali()->Add()->SetQ1uccli(17);
    e->SetScmprev(1000.01);
    e->CalcolaPrevisionale();
    // Checks that an amount is whole cents, within the error of a double, and returns it as an
    // integer, so that the sums below are exact.
    auto cent = [](double x) {
        EXPECT_NEAR(x * 100, std::round(x * 100), 1e-6) << x;
        return std::llround(x * 100);
    };
    long long ui = 0, uc = 0, p = 0, tot = 0;
    for (const ICONTSubalternoPtr &u : {a, b, c}) {
        ui += cent(u->GetSsinguicliprev());
        uc += cent(u->GetSsinguccliprev());
        p += cent(u->GetSsingpcliprev());
        tot += cent(u->GetStsinguiprev());
    }
    // Rounding every share alone is not enough: 20.00 split in three gives 6.67 each, which adds
    // up to 20.01. The odd cent has to be absorbed by one of the units.
    EXPECT_EQ(ui, cent(e->GetSuicliprev()));
    EXPECT_EQ(uc, cent(e->GetSuccliprev()));
    EXPECT_EQ(p, cent(e->GetSpcliprev()));
    EXPECT_EQ(cent(e->GetStcliprev()), cent(e->GetSecliprev()) + cent(e->GetScmcliprev()) + cent(e->GetScrcliprev()));
    EXPECT_EQ(cent(e->GetStcliprevbis()), cent(e->GetStcliprev()));
    // Every charge of every unit, hot water included, against the plant's total rebuilt from its
    // parts; the next line ties that to the total of the costs.
    EXPECT_EQ(tot, cent(e->GetStprevbis()));
    EXPECT_EQ(cent(e->GetStprevbis()), cent(e->GetStprev()));
}

} // namespace
