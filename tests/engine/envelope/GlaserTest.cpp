// The Glaser condensation check: monthly conditions, interfaces, the yearly
// moisture cycle and the verdict.

#include "EnvelopeTestLocali.h"
#include "TestEngine.h"

#include "../core/TestXml.h"

#include "engine/core/Clima.h"
#include "engine/core/Utils.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNICategoriaMateriale;

// Monthly outside temperatures of a northern Italian town.
const double kTeNord[12] = {1.7, 4.2, 9.2, 14.0, 17.9, 22.5, 25.1, 24.1, 20.4, 14.0, 7.9, 3.1};

TUNIMonthValues TeNord(double shift = 0)
{
    TUNIMonthValues r;
    for (int m = 1; m <= 12; ++m) r[m] = kTeNord[m - 1] + shift;
    return r;
}

// Restores the process-wide split switch.
struct SplitGuard {
    explicit SplitGuard(bool on) : before(SplitHighResistanceLayers) { SplitHighResistanceLayers = on; }
    ~SplitGuard() { SplitHighResistanceLayers = before; }
    bool before;
};

class GlaserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_shared<TEngineProva>();
        struttura = engine->Strutture->Add();
        struttura->SetID(7);
        glaser = std::dynamic_pointer_cast<TUNIStrutturaGlaser>(engine->Verifiche->Add());
        glaser->SetStruttura(struttura);
    }
    IUNIStratoPtr Strato(double d, double lambda, double mu, TUNICategoriaMateriale cat = uecmMurature)
    {
        IUNIStratoPtr s = struttura->GetStrati()->Add();
        s->SetSpessore(d);
        s->SetConduttivita(lambda);
        s->SetMu(mu);
        s->SetDensita(1000);
        s->SetCaloreSpecifico(1000);
        s->SetCategoria(cat);
        return s;
    }
    // Insulation inside, a vapour-tight concrete outside: condensation in winter.
    void ParetedaCondensa(double muInterno = 10, double muEsterno = 100)
    {
        Strato(0.015, 0.7, muInterno, uecmIntonaci);
        Strato(0.10, 0.04, 1, uecmFibreMinerali);
        Strato(0.20, 2.0, muEsterno, uecmCalcestruzzo);
        struttura->Calcola();
    }
    void Condizioni(const TUNIMonthValues &te, double ure, double ti, double uri, int da = 10, int a = 4)
    {
        glaser->SetExternalConditions(te, Costante(ure), 0);
        glaser->CalculateFromHumidity(Costante(ti), Costante(uri), da, a);
    }
    std::shared_ptr<TEngineProva> engine;
    IUNIStrutturaPtr struttura;
    std::shared_ptr<TUNIStrutturaGlaser> glaser;
};

TEST_F(GlaserTest, HeatingMonthsTakeTheGivenTemperature)
{
    ParetedaCondensa();
    TUNIMonthValues te = TeNord();
    te[5] = 15;
    te[7] = 25;
    glaser->SetExternalConditions(te, Costante(0.8), 0);
    glaser->CalculateFromHumidity(Costante(21), Costante(0.5), 10, 4);
    for (int m : {10, 11, 12, 1, 2, 3, 4}) EXPECT_EQ(glaser->GetTi()->GetValue(m), 21) << m;
    for (int m : {5, 6, 7, 8, 9}) EXPECT_EQ(glaser->GetTi()->GetValue(m), std::max(te[m], 18.0)) << m;
    EXPECT_EQ(glaser->GetTi()->GetValue(5), 18);
    EXPECT_EQ(glaser->GetTi()->GetValue(7), 25);
    // fRsimin only in heating months.
    for (int m : {5, 6, 7, 8, 9}) EXPECT_EQ(glaser->GetfRsimin()->GetValue(m), 0) << m;

    // Within one year: January to March.
    glaser->CalculateFromHumidity(Costante(21), Costante(0.5), 1, 3);
    EXPECT_EQ(glaser->GetTi()->GetValue(3), 21);
    EXPECT_EQ(glaser->GetTi()->GetValue(4), 18);
    EXPECT_EQ(glaser->GetTi()->GetValue(12), 18);
    EXPECT_THROW(glaser->CalculateFromHumidity(Costante(21), Costante(0.5), 0, 3), EUNIException);
}

TEST_F(GlaserTest, ConditionsFromTheRelativeHumidity)
{
    ParetedaCondensa();
    Condizioni(TeNord(), 0.8, 20, 0.6);
    // Against mould the inner surface resistance is 0.25, not the wall's 0.13.
    const double Rsi = 0.25, R = 1 / struttura->GetU() - 0.13 + Rsi;
    EXPECT_DOUBLE_EQ(glaser->GetfRsi(), 1 - Rsi / R);
    for (int m = 1; m <= 12; ++m) {
        const double te = kTeNord[m - 1], ti = glaser->GetTi()->GetValue(m);
        EXPECT_EQ(glaser->GetPse()->GetValue(m), PressioneSaturazione(te));
        EXPECT_DOUBLE_EQ(glaser->GetPe()->GetValue(m), 0.8 * PressioneSaturazione(te));
        EXPECT_EQ(glaser->GetPsi()->GetValue(m), PressioneSaturazione(ti));
        EXPECT_DOUBLE_EQ(glaser->GetPi()->GetValue(m), 0.6 * PressioneSaturazione(ti));
        EXPECT_EQ(glaser->GetURi()->GetValue(m), 0.6);
    }
    // January, a heating month: the surface temperature and the factor against mould.
    const double tsimin = TemperaturaSaturazione(0.6 * PressioneSaturazione(20) / 0.8);
    EXPECT_DOUBLE_EQ(glaser->GetTsimin()->GetValue(1), tsimin);
    EXPECT_DOUBLE_EQ(glaser->GetTsi()->GetValue(1), 20 - (20 - 1.7) * Rsi / R);
    EXPECT_DOUBLE_EQ(glaser->GetfRsimin()->GetValue(1), (tsimin - 1.7) / (20 - 1.7));
    int mese;
    EXPECT_DOUBLE_EQ(glaser->GetMaxfRsimin(mese), (tsimin - 1.7) / (20 - 1.7));
    EXPECT_EQ(mese, 1);
    EXPECT_TRUE(glaser->IsfRsiVerified());
}

TEST_F(GlaserTest, HumidityClassExcessPressure)
{
    ParetedaCondensa();
    TUNIMonthValues te = TeNord();
    te[11] = 10;  // heating month between 0 and 20 degrees
    te[1] = -5;   // at or below 0
    te[3] = 25;   // at or above 20
    glaser->SetExternalConditions(te, Costante(0.5), 0);
    glaser->CalculateFromHumidityClass(Costante(20), 5, 10, 4);
    const double pe11 = 0.5 * PressioneSaturazione(10);
    EXPECT_DOUBLE_EQ(glaser->GetPi()->GetValue(11), pe11 + 775);
    EXPECT_DOUBLE_EQ(glaser->GetURi()->GetValue(11), (pe11 + 775) / PressioneSaturazione(20));
    EXPECT_DOUBLE_EQ(glaser->GetPi()->GetValue(1), 0.5 * PressioneSaturazione(-5) + 1350);
    EXPECT_DOUBLE_EQ(glaser->GetPi()->GetValue(3), 0.5 * PressioneSaturazione(25) + 200);
    // Outside the heating months the column for 20 degrees and above.
    EXPECT_DOUBLE_EQ(glaser->GetPi()->GetValue(6), 0.5 * PressioneSaturazione(22.5) + 200);

    glaser->CalculateFromHumidityClass(Costante(20), 3, 10, 4);
    EXPECT_DOUBLE_EQ(glaser->GetPi()->GetValue(1), 0.5 * PressioneSaturazione(-5) + 810);
    EXPECT_DOUBLE_EQ(glaser->GetPi()->GetValue(11), pe11 + 810 - 10 * (810 - 100) / 20.0);
    EXPECT_DOUBLE_EQ(glaser->GetPi()->GetValue(6), 0.5 * PressioneSaturazione(22.5) + 100);

    // Never above saturation inside.
    glaser->SetExternalConditions(Costante(19), Costante(1), 0);
    glaser->CalculateFromHumidityClass(Costante(20), 5, 10, 4);
    EXPECT_LE(glaser->GetPi()->GetValue(1), PressioneSaturazione(20));

    for (int c : {0, 6}) {
        try {
            glaser->CalculateFromHumidityClass(Costante(20), c, 10, 4);
            FAIL() << c;
        } catch (const EUNIException &e) {
            EXPECT_EQ(std::string(e.what()), "Valore " + std::to_string(c) + " non valido");
        }
    }
}

// One room has one inside vapour pressure: a floor on the ground and a wall
// of the same room, under the same humidity class, see the same one in
// every month (the excess follows the outside air, not the ground).
TEST_F(GlaserTest, TheGroundSideKeepsTheRoomsInsideVapourPressure)
{
    ParetedaCondensa();
    const TUNIMonthValues te = TeNord();
    for (int classe : {3, 5}) {
        glaser->SetExternalConditions(te, Costante(0.8), 0);
        glaser->CalculateFromHumidityClass(Costante(20), classe, 10, 4);
        const TUNIMonthValues parete = glaser->GetPi()->GetValues();
        glaser->SetExternalConditions(te, Costante(0.8), 2.0);
        glaser->CalculateFromHumidityClass(Costante(20), classe, 10, 4);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_DOUBLE_EQ(glaser->GetPi()->GetValue(m), parete[m]) << classe << " " << m;
            // The outer side is still the ground's, saturated.
            EXPECT_DOUBLE_EQ(glaser->GetPe()->GetValue(m), PressioneSaturazione(glaser->GetTe()->GetValue(m)));
        }
    }
}

TEST_F(GlaserTest, GroundContactTakesTheGroundAsTheOutsideSide)
{
    ParetedaCondensa();
    const TUNIMonthValues te = TeNord();
    glaser->SetExternalConditions(te, Costante(0.8), 2.0);
    glaser->CalculateFromHumidity(Costante(20), Costante(0.5), 10, 4);
    double media = 0;
    for (int m = 1; m <= 12; ++m) media += te[m] * GiorniMese[m];
    media /= 365;
    const double R = 1 / struttura->GetU();
    for (int m = 1; m <= 12; ++m) {
        const double ti = glaser->GetTi()->GetValue(m);
        const double lag = (te[m == 1 ? 12 : m - 1] + media) / 2;
        const double q = (ti - lag) / (R - 0.04 + 2 / 2.0);
        EXPECT_NEAR(glaser->GetTe()->GetValue(m), ti - R * q, 1e-12) << m;
        EXPECT_EQ(glaser->GetURe()->GetValue(m), 1);
        EXPECT_EQ(glaser->GetPe()->GetValue(m), glaser->GetPse()->GetValue(m));
        EXPECT_EQ(glaser->GetPse()->GetValue(m), PressioneSaturazione(glaser->GetTe()->GetValue(m)));
    }
}

TEST_F(GlaserTest, InterfacesOfTheLayers)
{
    ParetedaCondensa();
    Condizioni(TeNord(), 0.8, 20, 0.6);
    ASSERT_TRUE(glaser->CalculateGlaser());
    IUNIInterfaccePtr itf = glaser->GetInterfacce();
    ASSERT_EQ(itf->GetCount(), 4);
    const double S[] = {0, 0.015, 0.115, 0.315};
    const double Sd[] = {0, 0.15, 0.25, 20.25};
    const double R[] = {0.13, 0.13 + 0.015 / 0.7, 0.13 + 0.015 / 0.7 + 2.5, 0.13 + 0.015 / 0.7 + 2.5 + 0.1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(itf->GetItem(i)->GetS(), S[i]) << i;
        EXPECT_DOUBLE_EQ(itf->GetItem(i)->GetSd(), Sd[i]) << i;
        EXPECT_DOUBLE_EQ(itf->GetItem(i)->GetR(), R[i]) << i;
    }
    // Straight temperature profile, every month.
    for (int m = 1; m <= 12; ++m) {
        const double ti = glaser->GetTi()->GetValue(m), te = kTeNord[m - 1];
        for (int i = 0; i < 4; ++i) {
            const double t = ti - R[i] * (ti - te) / (R[3] + 0.04);
            EXPECT_NEAR(itf->GetItem(i)->GetT()->GetValue(m), t, 1e-12);
            EXPECT_EQ(itf->GetItem(i)->GetPs()->GetValue(m), PressioneSaturazione(itf->GetItem(i)->GetT()->GetValue(m)));
        }
    }
}

TEST_F(GlaserTest, SplitSwitchCutsHighResistanceLayers)
{
    IUNIStratoPtr isolante = Strato(0.024, 0.04, 20);  // R 0.6
    IUNIStratoPtr blocco = Strato(0.1, 1, 10);
    blocco->SetR(0.25);
    struttura->Calcola();
    Condizioni(TeNord(), 0.8, 20, 0.5);
    {
        SplitGuard on(true);
        ASSERT_TRUE(glaser->CalculateGlaser());
        IUNIInterfaccePtr itf = glaser->GetInterfacce();
        ASSERT_EQ(itf->GetCount(), 1 + 3 + 1);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(itf->GetItem(k)->GetS(), 0.024 * k / 3, 1e-15);
            EXPECT_NEAR(itf->GetItem(k)->GetSd(), 0.48 * k / 3, 1e-15);
            EXPECT_NEAR(itf->GetItem(k)->GetR(), 0.13 + 0.6 * k / 3, 1e-15);
        }
        // R 0.25 exactly is not cut; 0.5 gives two.
        EXPECT_DOUBLE_EQ(itf->GetItem(4)->GetR(), 0.13 + 0.6 + 0.25);
        blocco->SetR(0.5);
        ASSERT_TRUE(glaser->CalculateGlaser());
        EXPECT_EQ(glaser->GetInterfacce()->GetCount(), 1 + 3 + 2);
    }
    SplitGuard off(false);
    ASSERT_TRUE(glaser->CalculateGlaser());
    EXPECT_EQ(glaser->GetInterfacce()->GetCount(), 3);
}

TEST_F(GlaserTest, LayersWithoutVapourResistanceAndVentilatedGaps)
{
    Strato(0.25, 0.5, 10);
    Strato(0.05, 0.035, 0);  // no vapour resistance
    IUNIStratoPtr gap = struttura->GetStrati()->Add();
    gap->SetSpessore(0.04);
    gap->SetR(0.16);
    gap->SetCategoria(uecmIntercapedini);
    gap->SetIntercapedine(TUNITipoIntercapedine::uetiVentilata);
    Strato(0.02, 1.0, 50);
    struttura->Calcola();
    Condizioni(TeNord(), 0.8, 20, 0.5);
    ASSERT_TRUE(glaser->CalculateGlaser());
    IUNIInterfaccePtr itf = glaser->GetInterfacce();
    // The interfaces stop at the gap; the zero Sd still moves on a little.
    ASSERT_EQ(itf->GetCount(), 3);
    EXPECT_DOUBLE_EQ(itf->GetItem(2)->GetSd(), 2.5 + 1e-10);
    EXPECT_GT(itf->GetItem(2)->GetSd(), itf->GetItem(1)->GetSd());
    // The outer surface resistance becomes the inner one.
    const double Rlast = 0.13 + 0.5 + 0.05 / 0.035;
    EXPECT_NEAR(itf->GetItem(2)->GetT()->GetValue(1), 20 - Rlast * (20 - 1.7) / (Rlast + 0.13), 1e-12);
}

TEST_F(GlaserTest, ChecksThatCannotRunAreNotVerifiable)
{
    auto nonVerificabile = [&](const char *what) {
        EXPECT_FALSE(glaser->CalculateGlaser()) << what;
        EXPECT_FALSE(glaser->GetGlaserVerificato()) << what;
        EXPECT_FALSE(glaser->IsVerificabile()) << what;
        EXPECT_EQ(glaser->GetInterfacce()->GetCount(), 0) << what;
    };
    // No layers.
    struttura->Calcola();
    Condizioni(TeNord(), 0.8, 20, 0.5);
    nonVerificabile("no layers");

    // A layer that conducts nothing: its resistance is infinite.
    IUNIStratoPtr s = Strato(0.2, 0.5, 10);
    struttura->Calcola();
    Condizioni(TeNord(), 0.8, 20, 0.5);
    ASSERT_TRUE(glaser->CalculateGlaser());
    EXPECT_TRUE(glaser->IsVerificabile());
    EXPECT_TRUE(glaser->GetGlaserVerificato());
    s->SetConduttanza(0);
    nonVerificabile("infinite resistance");

    // Nothing before a ventilated gap: no thickness, no vapour resistance.
    struttura->GetStrati()->Clear();
    IUNIStratoPtr gap = struttura->GetStrati()->Add();
    gap->SetSpessore(0.04);
    gap->SetR(0.16);
    gap->SetCategoria(uecmIntercapedini);
    gap->SetIntercapedine(TUNITipoIntercapedine::uetiVentilata);
    Strato(0.1, 0.5, 10);
    nonVerificabile("ventilated gap first");

    // No structure at all.
    glaser->SetStruttura(nullptr);
    nonVerificabile("no structure");
}

TEST_F(GlaserTest, WinterCondensationThatEvaporatesBySummer)
{
    ParetedaCondensa();
    Condizioni(TeNord(), 0.8, 20, 0.65);
    ASSERT_TRUE(glaser->CalculateGlaser());
    EXPECT_TRUE(glaser->IsVerificabile());
    // The cycle starts at the first month whose straight profile is saturated.
    EXPECT_EQ(glaser->GetMesePartenza(), 11);
    EXPECT_TRUE(glaser->HasCondensate());
    EXPECT_TRUE(glaser->IsFullyEvaporated());
    int mese;
    const double max = glaser->GetMaxAccumulatedMoisture(mese);
    EXPECT_EQ(mese, 3);
    EXPECT_GT(max, 0.5);
    // More than 0.5 kg/m2 at its peak: not verified.
    EXPECT_FALSE(glaser->GetGlaserVerificato());

    IUNIInterfaccePtr itf = glaser->GetInterfacce();
    const int K = itf->GetCount();
    for (int m = 1; m <= 12; ++m) {
        // The vapour pressure never stays above saturation.
        for (int i = 0; i < K; ++i)
            EXPECT_LE(itf->GetItem(i)->GetP()->GetValue(m), itf->GetItem(i)->GetPs()->GetValue(m) + 1e-9)
                << "month " << m << " interface " << i;
        // What is held is the sum of the changes; the faces hold nothing.
        EXPECT_EQ(itf->GetItem(0)->GetMa()->GetValue(m), 0);
        EXPECT_EQ(itf->GetItem(K - 1)->GetMa()->GetValue(m), 0);
    }
    // The condensing interface (insulation against concrete) is at saturation while wet.
    IUNIInterfacciaPtr bagnata = itf->GetItem(2);
    for (int m : {11, 12, 1, 2, 3, 4, 5, 6}) {
        EXPECT_GT(bagnata->GetMa()->GetValue(m), 0) << m;
        EXPECT_EQ(bagnata->GetP()->GetValue(m), bagnata->GetPs()->GetValue(m)) << m;
    }
    // Dry months: nothing condenses, nothing is held.
    for (int m : {8, 9, 10}) {
        EXPECT_EQ(glaser->GetTotalCondensationRate(m), 0) << m;
        EXPECT_EQ(glaser->GetTotalAccumulatedMoisture(m), 0) << m;
    }
    // Month by month the moisture held changes by what the vapour flows
    // bring in at the inner face and take out at the outer face.
    double prec = 0;
    for (int k = 0; k < 12; ++k) {
        const int m = (11 - 1 + k) % 12 + 1;
        const double tot = glaser->GetTotalAccumulatedMoisture(m);
        EXPECT_NEAR(glaser->GetTotalCondensationRate(m), tot - prec, 1e-12);
        if (tot > 0) {
            auto P = [&](int i) { return itf->GetItem(i)->GetP()->GetValue(m); };
            auto Sd = [&](int i) { return itf->GetItem(i)->GetSd(); };
            const double netto = (P(0) - P(1)) / (Sd(1) - Sd(0)) - (P(K - 2) - P(K - 1)) / (Sd(K - 1) - Sd(K - 2));
            EXPECT_NEAR(tot - prec, netto * 2e-10 * GiorniMese[m] * 86400, K * 1e-6) << m;
        }
        prec = tot;
    }
    for (int m = 1; m <= 12; ++m) {
        int mm;
        EXPECT_LE(bagnata->GetMa()->GetValue(m), bagnata->GetMaxMa(mm));
    }
}

TEST_F(GlaserTest, VerdictOnSmallCondensate)
{
    // Vapour-tight on both sides: little condensate, slowly gone.
    ParetedaCondensa(1000, 500);
    Condizioni(TeNord(-3), 0.8, 20, 0.6);
    ASSERT_TRUE(glaser->CalculateGlaser());
    int mese;
    ASSERT_TRUE(glaser->HasCondensate());
    EXPECT_LT(glaser->GetMaxAccumulatedMoisture(mese), 0.5);
    EXPECT_TRUE(glaser->IsFullyEvaporated());
    EXPECT_TRUE(glaser->GetGlaserVerificato());

    // Without tolerance for evaporating condensate any condensate fails.
    glaser->SetCanEvaporate(false);
    ASSERT_TRUE(glaser->CalculateGlaser());
    EXPECT_FALSE(glaser->GetGlaserVerificato());
    glaser->SetCanEvaporate(true);

    // A cold place heated all year: the condensate never goes, however little.
    Condizioni(Costante(3), 0.8, 20, 0.6, 1, 12);
    ASSERT_TRUE(glaser->CalculateGlaser());
    EXPECT_TRUE(glaser->HasCondensate());
    EXPECT_LT(glaser->GetMaxAccumulatedMoisture(mese), 0.5);
    EXPECT_FALSE(glaser->IsFullyEvaporated());
    EXPECT_FALSE(glaser->GetGlaserVerificato());
}

TEST_F(GlaserTest, VerdictOnMould)
{
    // A bare brick wall in a humid room: the inner surface is too cold.
    Strato(0.12, 0.7, 10);
    struttura->Calcola();
    Condizioni(TeNord(), 0.8, 20, 0.7);
    ASSERT_TRUE(glaser->CalculateGlaser());
    int mese;
    EXPECT_LT(glaser->GetfRsi(), glaser->GetMaxfRsimin(mese));
    EXPECT_EQ(mese, 1);
    EXPECT_FALSE(glaser->IsfRsiVerified());
    EXPECT_FALSE(glaser->GetGlaserVerificato());
}

TEST_F(GlaserTest, MouldIsCheckedWithTheStandardInnerSurfaceResistance)
{
    // Brick and a little EPS, -2 degrees and 85 % outside, 20 degrees and 65 %
    // inside: fRsi,min 0.849. The temperature factor takes 0.25 m2K/W on the
    // inner surface, whatever the kind's own resistance (0.13 for a wall, 0.10
    // for a roof, which alone would pass).
    using enum TUNITipoStruttura;
    struct Caso {
        const char *nome;
        TUNITipoStruttura tipo;
        double eps;
        double fRsi, Tsi;
        bool verificato;
    };
    const Caso casi[] = {
        {"wall, thin EPS", uetsPareteEsterna, 0.025, 0.8240616621983914, 16.12935656836461, false},
        {"roof, thin EPS", uetsSoffittoEsterno, 0.025, 0.8240616621983914, 16.12935656836461, false},
        {"wall, thicker EPS", uetsPareteEsterna, 0.06, 0.8967348544453186, 17.72816679779701, true},
    };
    for (const Caso &c : casi) {
        struttura->GetStrati()->Clear();
        struttura->SetTipo(c.tipo);
        Strato(0.30, 0.72, 10, uecmMurature);
        Strato(c.eps, 0.035, 30, uecmPlasticheCellulari);
        struttura->Calcola();
        Condizioni(Costante(-2), 0.85, 20, 0.65);
        ASSERT_TRUE(glaser->CalculateGlaser()) << c.nome;
        int mese;
        EXPECT_NEAR(glaser->GetMaxfRsimin(mese), 0.8494862212579863, 1e-9) << c.nome;
        EXPECT_NEAR(glaser->GetfRsi(), c.fRsi, 1e-12) << c.nome;
        EXPECT_NEAR(glaser->GetTsi()->GetValue(1), c.Tsi, 1e-9) << c.nome;
        EXPECT_EQ(glaser->IsfRsiVerified(), c.verificato) << c.nome;
        EXPECT_EQ(glaser->GetGlaserVerificato(), c.verificato) << c.nome;
        // The diagram keeps the structure's own inner resistance.
        const double rsi = struttura->GetRsi(), Rtot = 1 / struttura->GetU();
        EXPECT_NEAR(glaser->GetInterfacce()->GetItem(0)->GetT()->GetValue(1), 20 - rsi * 22 / Rtot, 1e-12) << c.nome;
        EXPECT_NEAR(glaser->GetPi()->GetValue(1), 0.65 * PressioneSaturazione(20), 1e-9) << c.nome;
    }
}

TEST_F(GlaserTest, StartMonthOfTheCycle)
{
    ParetedaCondensa();
    struct Case {
        std::vector<int> freddi;
        int partenza;
    };
    const Case cases[] = {
        {{11, 12, 1, 2}, 11}, {{3, 4}, 3}, {{12, 1}, 12}, {{}, 1}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 1},
        {{1, 6}, 1},
    };
    for (const Case &c : cases) {
        TUNIMonthValues te = Costante(20);
        for (int m : c.freddi) te[m] = -5;
        Condizioni(te, 0.8, 20, 0.65, 1, 12);
        ASSERT_TRUE(glaser->CalculateGlaser());
        EXPECT_EQ(glaser->GetMesePartenza(), c.partenza) << c.partenza;
        int mese;
        glaser->GetMaxAccumulatedMoisture(mese);
        if (!glaser->HasCondensate()) {
            EXPECT_EQ(mese, c.partenza);
        }
    }
}

TEST_F(GlaserTest, TheStructureIsFoundByIDInTheEngine)
{
    EXPECT_EQ(glaser->GetIDStruttura(), 7);
    glaser->SetIDStruttura(99);
    EXPECT_EQ(glaser->GetStruttura(), nullptr);
    EXPECT_EQ(glaser->GetIDStruttura(), 0);
    glaser->SetIDStruttura(7);
    EXPECT_TRUE(SameObject(glaser->GetStruttura(), struttura));

    auto sola = std::make_shared<TUNIStrutturaGlaser>();
    sola->SetIDStruttura(7);
    EXPECT_EQ(sola->GetStruttura(), nullptr);
    auto doc = NewDoc("item");
    sola->SaveToXML(doc->EnsureRoot());
    EXPECT_EQ(BodyXml(*doc).rfind("<item><U>0</U><Uc>0</Uc><Ulim>0</Ulim><Ulim2>0</Ulim2><UlimRiq>0</UlimRiq>"
                                  "<Divisorio>0</Divisorio><MesePartenza>1</MesePartenza><Ti>",
                                  0),
              0u);

    // Saved with the engine and reloaded into another one.
    ParetedaCondensa();
    Condizioni(TeNord(), 0.8, 20, 0.65);
    ASSERT_TRUE(glaser->CalculateGlaser());
    auto full = NewDoc();
    engine->SaveToXML(full->EnsureRoot());
    const std::string xml = BodyXml(*full);
    EXPECT_NE(xml.find("<Divisorio>0</Divisorio><IDStruttura>7</IDStruttura><Interfacce><Interfaccia><S>0</S>"),
              std::string::npos);
    EXPECT_NE(xml.find("</fRsimin><fRsi>"), std::string::npos);
    EXPECT_NE(xml.find("<CanEvaporate>1</CanEvaporate><GlaserVerificato>0</GlaserVerificato></item>"),
              std::string::npos);
    auto altro = std::make_shared<TEngineProva>();
    altro->LoadFromXML(full->EnsureRoot());
    ASSERT_EQ(altro->Verifiche->GetCount(), 1);
    auto back = std::dynamic_pointer_cast<TUNIStrutturaGlaser>(altro->Verifiche->GetItem(0));
    EXPECT_TRUE(SameObject(back->GetStruttura(), altro->Strutture->FindByID(7)));
    EXPECT_EQ(back->GetInterfacce()->GetCount(), 4);
    EXPECT_EQ(back->GetMesePartenza(), 11);
    EXPECT_NEAR(back->GetTotalAccumulatedMoisture(2), glaser->GetTotalAccumulatedMoisture(2), 1e-12);
    // The diagram rebuilt from the reloaded engine is the same.
    back->SetExternalConditions(TeNord(), Costante(0.8), 0);
    back->CalculateFromHumidity(Costante(20), Costante(0.65), 10, 4);
    ASSERT_TRUE(back->CalculateGlaser());
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(back->GetTotalAccumulatedMoisture(m), glaser->GetTotalAccumulatedMoisture(m), 1e-9) << m;
}

TEST_F(GlaserTest, PinningAWetInterfaceNeverLiftsTheLineAboveSaturation)
{
    // Insulation cut into sixteen sub-layers against a denser outer leaf. In
    // February the interfaces still wet from January are held at saturation,
    // and the line between them crosses the saturation curve at sub-layer
    // interfaces the straight line had cleared.
    SplitGuard on(true);
    Strato(0.20, 0.05, 25, uecmPlasticheCellulari);
    Strato(0.10, 1.7, 7, uecmCalcestruzzo);
    struttura->Calcola();
    const double te[12] = {-2, 0, 5, 10, 15, 19, 22, 21, 17, 11, 5, 0};
    const double ure[12] = {0.85, 0.80, 0.75, 0.70, 0.70, 0.70, 0.65, 0.70, 0.75, 0.80, 0.85, 0.85};
    TUNIMonthValues Te, URe;
    for (int m = 1; m <= 12; ++m) {
        Te[m] = te[m - 1];
        URe[m] = ure[m - 1];
    }
    glaser->SetExternalConditions(Te, URe, 0);
    glaser->CalculateFromHumidity(Costante(20), Costante(0.65), 10, 4);
    ASSERT_TRUE(glaser->CalculateGlaser());
    IUNIInterfaccePtr itf = glaser->GetInterfacce();
    ASSERT_EQ(itf->GetCount(), 18);
    EXPECT_EQ(glaser->GetMesePartenza(), 12);

    for (int m = 1; m <= 12; ++m)
        for (int i = 0; i < itf->GetCount(); ++i)
            EXPECT_LE(itf->GetItem(i)->GetP()->GetValue(m), itf->GetItem(i)->GetPs()->GetValue(m) + 1e-9)
                << "month " << m << " interface " << i;

    // Moisture held at the month's end, worked out by hand with the tangent
    // construction of UNI EN ISO 13788 (every interface a candidate, wet
    // interfaces held at saturation); every other interface and month is dry.
    struct Bagnata {
        int mese, interfaccia;
        double Ma;
    };
    const Bagnata bagnate[] = {
        {12, 16, 0.008867}, {1, 14, 0.000314}, {1, 16, 0.036792}, {2, 15, 0.006776}, {2, 16, 0.024880},
    };
    for (int m = 1; m <= 12; ++m)
        for (int i = 0; i < itf->GetCount(); ++i) {
            double atteso = 0;
            for (const Bagnata &b : bagnate)
                if (b.mese == m && b.interfaccia == i) atteso = b.Ma;
            EXPECT_NEAR(itf->GetItem(i)->GetMa()->GetValue(m), atteso, 1e-12) << "month " << m << " interface " << i;
        }
    EXPECT_NEAR(glaser->GetTotalAccumulatedMoisture(2), 0.031656, 1e-12);
    int mese;
    EXPECT_NEAR(glaser->GetMaxAccumulatedMoisture(mese), 0.037106, 1e-12);
    EXPECT_EQ(mese, 1);
    // Where it condenses in February the line touches saturation.
    EXPECT_EQ(itf->GetItem(15)->GetP()->GetValue(2), itf->GetItem(15)->GetPs()->GetValue(2));
    EXPECT_TRUE(glaser->IsFullyEvaporated());
    EXPECT_TRUE(glaser->GetGlaserVerificato());
}

TEST_F(GlaserTest, ProfilesThatStayBelowSaturationAreDrawnInOnePass)
{
    // Sub-layers that the tangents never cross: the diagram, to the last bit,
    // is the one a single pass of the construction gives.
    SplitGuard on(true);
    ParetedaCondensa();
    Condizioni(TeNord(), 0.8, 20, 0.65);
    ASSERT_TRUE(glaser->CalculateGlaser());
    IUNIInterfaccePtr itf = glaser->GetInterfacce();
    ASSERT_EQ(itf->GetCount(), 13);
    const double totali[12] = {4.0266029999999997, 5.2748439999999999, 5.9376850000000001, 5.7001179999999998,
                               4.1684239999999999, 2.1773229999999999, 0, 0, 0, 0, 0.84190200000000004,
                               2.356093};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(glaser->GetTotalAccumulatedMoisture(m), totali[m - 1]) << m;
    // January condenses at the insulation's outer face; May dries out from it
    // towards both sides.
    const std::pair<int, std::array<double, 13>> profili[] = {
        {1, {1519.0182434715223, 1049.859143863664, 1018.5818705564735, 987.30459724928289, 956.02732394209238,
             924.75005063490175, 893.47277732771124, 862.19550402052062, 830.91823071332999, 799.64095740613948,
             768.36368409894885, 737.08641079175834, 552.23221294888026}},
        {5, {1340.8395064719771, 1766.6616209188348, 1795.0497618819588, 1823.4379028450826, 1851.8260438082066,
             1880.2141847713306, 1908.6023257344543, 1936.9904666975781, 1965.3786076607021, 1993.7667486238261,
             2022.1548895869498, 2050.5430305500736, 1639.9168331972296}},
    };
    for (const auto &[m, p] : profili)
        for (int i = 0; i < 13; ++i) EXPECT_EQ(itf->GetItem(i)->GetP()->GetValue(m), p[i]) << m << " " << i;
}

} // namespace
