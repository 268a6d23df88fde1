// The zone's monthly balance: utilisation factors, the intermittency of an
// audited plant, and a small zone calculated step by step.

#include "ZoneTermicheProva.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

TEST(Bilancio, UtilisationFactors)
{
    // The general form is (1 - gamma^a) / (1 - gamma^(a+1)). At gamma 1 it becomes 0 / 0, so the
    // limit a / (a + 1) is needed, 2/3 for a = 2. Zero and negative ratios give 1. Above 1 both
    // parts turn negative and the quotient stays positive: -3 / -7 = 0.43.
    const struct {
        double gamma, a, eta;
    } casi[] = {
        {1, 2, 2.0 / 3},                          // the limit at gamma 1
        {0, 3, 1},                                // no gains
        {-0.4, 3, 1},                             // negative gains
        {0.5, 1, (1 - 0.5) / (1 - 0.25)},         // cooling: losses 50 over gains 100
        {2, 2, (1 - 4.0) / (1 - 8.0)},            // gains above losses
    };
    for (const auto &c : casi) EXPECT_DOUBLE_EQ(FattoreUtilizzazione(c.gamma, c.a), c.eta) << c.gamma;
    // Gains 100, losses 50, aC 1: the cooling need.
    EXPECT_NEAR(100 - 50 * FattoreUtilizzazione(0.5, 1), 66.67, 0.01);
}

TEST(Bilancio, IntermittencyReduction)
{
    // The factor is 1 - 3 x (15 / tau) x gamma x (1 - f), held between f and 1. With tau 15 it is
    // 1 - 3 x 0.5 x 0.3 = 0.55 and is raised to 0.7; with a negative gamma it is 1.4 and is cut to
    // 1. The flag makes no difference in these cases.
    const struct {
        double tau, gamma, f;
        bool effettivo;
        double a;
    } casi[] = {
        {45, 0.5, 0.2, false, 0.6},  {45, 0.5, 0.2, true, 0.6},    // r = 1 - 3 x 1/3 x 0.5 x 0.8
        {15, 0.5, 0.7, false, 0.7},  {15, 0.5, 0.7, true, 0.7},    // r 0.55 below f
        {45, -0.5, 0.2, false, 1},   {45, -0.5, 0.2, true, 1},     // r above 1
    };
    for (const auto &c : casi) EXPECT_NEAR(RiduzioneIntermittenza(c.tau, c.gamma, c.f, c.effettivo), c.a, 1e-12);
}

// A single-room dwelling with round coefficients, so that the balance can be followed by hand: the
// wall gives 0.5 x 100 = 50 W/K and ventilation another 50. Tests may change the wall or the zone
// between SetUp and Calcola, and may call Calcola again to compare two runs.
class BilancioZona : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        engine->SetZonaClimatica('E');
        // January's 2 degrees against the set point of 20 give the 18 K used in the ventilation
        // check.
        const double te[] = {2, 4, 8, 12, 17, 21, 24, 23, 19, 13, 7, 3};
        for (int m = 1; m <= 12; ++m) engine->GetTe()->SetValue(m, te[m - 1]);
        zona = Zona(true, true);
        zona->SetClasse(TUNIClasse::uecE11);
        zona->SetRicambi(0.5);
        zona->Setfvet(1);
        IUNILocalePtr l = Locale(zona);
        l->SetArea(100);
        l->SetVolume(300);
        parete = Elemento(l, TUNITipoStruttura::uetsPareteEsterna, 0.5, 100);
    }

    void Calcola()
    {
        // The order matters: Prepara supplies set points, area and volume, the coefficients build
        // on them, and the balance comes last because it draws on the results of the earlier
        // steps. Internal gains and hot water need no separate call here.
        zona->Prepara();
        zona->CalcolaCoefficienti();
        zona->CalcolaApportiSolari();
        zona->CalcolaBilancio();
    }

    std::shared_ptr<TUNIZonaTermica> zona;
    IUNILocaleStrutturaPtr parete;
};

TEST_F(BilancioZona, AZoneWithNaturalVentilation)
{
    Calcola();
    EXPECT_DOUBLE_EQ(zona->GetHve(), 50);
    EXPECT_DOUBLE_EQ(zona->GetHtrH()->GetValue(1), 50);
    EXPECT_EQ(zona->GetPeriodoRiscaldamento()->GetGiorniMese(1), 31);
    EXPECT_EQ(zona->GetPeriodoRiscaldamento()->GetGiorniMese(7), 0);
    EXPECT_NEAR(zona->GetQHve()->GetValue(1), 50 * 18 * 31 * 24 / 1000.0, 1e-9);
    EXPECT_NEAR(zona->GetQHint()->GetValue(1), 445.7 * 31 * 24 / 1000, 1e-9);
    // The need is losses minus the usable part of the gains, so it is rebuilt from the zone's own
    // terms and utilisation factor.
    const double G = zona->GetQHint()->GetValue(1) + zona->GetQHsolw()->GetValue(1);
    const double L = zona->GetQHtr()->GetValue(1) + zona->GetQHve()->GetValue(1);
    EXPECT_GT(zona->GetQHnd()->GetValue(1), 0);
    EXPECT_NEAR(zona->GetQHnd()->GetValue(1), L - zona->GetetaHgn()->GetValue(1) * G, 1e-9);
    EXPECT_EQ(zona->GetQHnd()->GetValue(7), 0) << "July is outside the heating season";
    // The hot-water need of a dwelling of 100 m2.
    EXPECT_NEAR(zona->GetVw(), 16.0 / 15 * 100 + 110.0 / 3, 1e-12);
    // Natural ventilation: the effective balance is the reference one.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_DOUBLE_EQ(zona->GetQHeff()->GetValue(m), zona->GetQHnd()->GetValue(m)) << m;
        EXPECT_DOUBLE_EQ(zona->GetQCeff()->GetValue(m), zona->GetQCnd()->GetValue(m)) << m;
    }
    // A second run gives the same results.
    const double qh = zona->GetQHnd()->GetValue(1);
    // Repeating the whole sequence on the same zone shows that nothing is added to the results of
    // the first run.
    Calcola();
    EXPECT_DOUBLE_EQ(zona->GetQHnd()->GetValue(1), qh);
}

TEST_F(BilancioZona, AnAuditedPlantWithLongSetBacksNeedsLess)
{
    // A time constant of 45 h: 16.2 MJ/K over Htr + Hve = 100 W/K.
    parete->GetStruttura()->SetC(16.2e6 / 100);
    Calcola();
    ASSERT_NEAR(zona->GetDatiPeriodo()->GettauH()->GetValue(1), 45, 1e-9);
    // Taken before the audit flag goes on, as the baseline that the reduction factor multiplies.
    const double standard = zona->GetQHnd()->GetValue(1);
    engine->SetDiagnosi(true);
    IUNIZonaDiagnosiPtr d = zona->GetDiagnosi();
    d->SetFunzionamento(TUNIFunzionamento::ueAttenuazioneMaggiore3);
    // The same set points as the standard rule gives this class, so the set-back is the only thing
    // that changes the need.
    d->SetTempSetPointInvernale(20);
    d->SetTempSetPointEstiva(26);
    d->SetFrazioneOreInvernale(0.5);
    // The audit rate is 6 x 100 = 600, and this factor brings it back to 445.7.
    d->SetFattoreRiduzione(445.7 / 600);  // the same internal gains as the standard rule
    Calcola();
    // r = 1 - 3 x 15/45 x gamma x (1 - 0.5), above the normal-hours fraction.
    const double r = 1 - 0.5 * zona->GetgammaH()->GetValue(1);
    // Below 0.5 the reduction would be held at that fraction and the expected product would no
    // longer apply.
    ASSERT_GT(r, 0.5);
    EXPECT_NEAR(zona->GetQHnd()->GetValue(1), standard * r, 1e-9 * standard);
    EXPECT_NEAR(zona->GetQHeff()->GetValue(1), standard * r, 1e-9 * standard);
    // The factor of the season's last month is kept.
    EXPECT_NEAR(zona->GetaHred(), 1 - 0.5 * zona->GetgammaH()->GetValue(12), 1e-12);
}

TEST_F(BilancioZona, SunspaceGainsCountInTheCoolingSeasonToo)
{
    auto serra = Zona(false, false);
    serra->SetIsSerraSolare(true);
    IUNILocalePtr ls = Locale(serra);
    IUNILocalePtr l = zona->GetLocali()->GetItem(0);
    // The partition is entered from the heated room's side with a southern, vertical exposure, and
    // again from the sunspace below, so each zone knows its neighbour.
    IUNILocaleStrutturaPtr partizione = Elemento(l, TUNITipoStruttura::uetsPareteInterna, 1, 10, ls);
    partizione->SetEsposizione(TUNIEsposizione::ueSud);
    partizione->SetInclinazione(90);
    Supports<IUNILocaleStrutturaOpaca>(partizione)->SetAlfasol(0.6);
    Elemento(ls, TUNITipoStruttura::uetsPareteInterna, 1, 10, l);
    for (int m = 1; m <= 12; ++m) engine->GetIsolS()->SetValue(m, 100);
    // Calcola runs the heated zone only, so the sunspace needs its coefficients calculated here.
    // Its shading and ge values are written afterwards, so they are the ones the gains use.
    serra->CalcolaCoefficienti();
    for (int m = 1; m <= 12; ++m) {
        serra->GetFshe()->SetValue(m, 1);
        serra->Getge()->SetValue(m, 0.8);
    }
    Calcola();
    // The July checks mean something only if the whole month lies in the cooling period.
    ASSERT_EQ(zona->GetPeriodoRaffrescamento()->GetGiorniMese(7), 31);
    const double estate = zona->GetQCsdop()->GetValue(7) + zona->GetQCsi()->GetValue(7);
    EXPECT_GT(std::fabs(estate), 1e-9) << "the sunspace brings gains in summer";
    const double inverno = zona->GetQHsdop()->GetValue(1) + zona->GetQHsi()->GetValue(1);
    EXPECT_GT(std::fabs(inverno), 1e-9);
    auto zero = std::make_shared<TUNIDoubleCollection>();
    // Passing two zero collections gives the opaque gains without the sunspace terms, so the
    // sunspace part must be exactly what the zone's total adds to them.
    EXPECT_NEAR(zona->GetQCsolop()->GetValue(7),
                zona->CalcolaQsolop(zona->GetPeriodoRaffrescamento(), zero, zero)->GetValue(7) + estate, 1e-9);
    EXPECT_NEAR(zona->GetQCsdopeff()->GetValue(7) + zona->GetQCsieff()->GetValue(7), estate, 1e-9);
}

TEST_F(BilancioZona, AZoneThatIsNotCalculatedIsLeftAlone)
{
    zona->SetCalcolata(false);
    // The marker 5 survives only if CalcolaBilancio returns without writing to a zone that is not
    // calculated.
    zona->GetQHnd()->SetValue(1, 5);
    zona->CalcolaBilancio();
    EXPECT_EQ(zona->GetQHnd()->GetValue(1), 5);
}

} // namespace
