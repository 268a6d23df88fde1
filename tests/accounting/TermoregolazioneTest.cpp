// Thermoregulation sizing: the hydraulic helpers, the choice of a valve's
// position for each radiator, and the plant's flow and heads.

#include "ContProva.h"

#include <cmath>

using namespace kelvo::accounting;
using namespace kelvo::accounting::prova;

namespace {

TEST(Idraulica, HelpersAndTheirZeroGuards)
{
    auto e = NuovoEngine();
    EXPECT_DOUBLE_EQ(e->CalcolaPortata(20, 11600), 500);
    EXPECT_EQ(e->CalcolaPortata(0, 11600), 0);
    EXPECT_DOUBLE_EQ(e->CalcolaKv(1, 10), 1);
    EXPECT_EQ(e->CalcolaKv(1, 0), 0);
    EXPECT_EQ(e->CalcolaKv(1, 5e-9), 0);
    EXPECT_DOUBLE_EQ(e->CalcolaPerditaCarico(1, 1), 10);
    EXPECT_EQ(e->CalcolaPerditaCarico(2, 0), 0);
    EXPECT_DOUBLE_EQ(e->CalcolaPerditaCarico(2, 2e-8), 10 * 4 / 4e-16);

    e->SetPrevalenzaRadiatori(2);
    e->SetPerditaNuovaRete(3);
    EXPECT_DOUBLE_EQ(e->PressioneDisponibile(100), 0.2);
    EXPECT_DOUBLE_EQ(e->PressioneDisponibile(50), (1.5 + 2) / 10);
    EXPECT_DOUBLE_EQ(e->PressioneDisponibile(0), 0.5);
}

TEST(Idraulica, TheFlowSearchStopsAtTheFirstDropAboveTheHeadAndAlwaysEnds)
{
    auto e = NuovoEngine();
    e->SetPrevalenzaRadiatori(10);
    // Already above the head at the start: the start.
    EXPECT_EQ(e->CercaPortata(2, 1), 2);
    // At 1 the drop is exactly 10, not above: one step of 1 %.
    EXPECT_DOUBLE_EQ(e->CercaPortata(1, 1), 1.01);
    // From 0.5 the drops grow by 1 % steps until they pass 10.
    const double q = e->CercaPortata(0.5, 1);
    EXPECT_GT(e->CalcolaPerditaCarico(q, 1), 10);
    EXPECT_LE(e->CalcolaPerditaCarico(q / 1.01, 1), 10);
    // No coefficient or no flow: the drop never grows, so the start at once.
    EXPECT_EQ(e->CercaPortata(0.5, 0), 0.5);
    EXPECT_EQ(e->CercaPortata(0, 1), 0);
    EXPECT_EQ(e->CercaPortata(0.5, 1e-9), 0.5);
    // A head no drop reaches in the steps allowed: the search still ends.
    e->SetPrevalenzaRadiatori(1e300);
    EXPECT_TRUE(std::isfinite(e->CercaPortata(1e-3, 1)));
}

// A radiator of one unit on a valve of positions 0.1, 0.2, 0.3 (m³/h)/bar½.
struct Posizioni : ::testing::Test {
    std::shared_ptr<TCONTEngine> e = NuovoEngine();
    ICONTRadiatoreSubalternoPtr r;
    void SetUp() override
    {
        Valvola(*e, 9, {0.1, 0.2, 0.3});
        r = Radiatore(*Subalterno(*e, 1), 2, 1000, 9);
    }
};

TEST_F(Posizioni, ThePositionIsTheFirstLargeEnoughPlusTheIncrease)
{
    struct Caso {
        double richiesto;
        int32_t maggiorazione;
        const char *posizione;
        const char *nota;
        double scelto;
    };
    const Caso casi[] = {
        {50, 0, "1 (*1)", "*1", 100},        // the first already suffices
        {100, 0, "1 (*1)", "*1", 100},       // reached exactly
        {50, 1, "2", "", 200},               // with one more, unmarked
        {150, 1, "3", "", 300},              // i 1 + 1
        {150, 0, "2", "", 200},
        {350, 0, "3 (*F.S.)", "*F.S.", 300}, // none large enough: the last, off scale
        {250, 1, "3 (*F.S.)", "*F.S.", 300}, // i 2 + 1 = n: off scale too
        {50, 2, "3", "", 300},
        {50, 3, "3 (*F.S.)", "*F.S.", 300},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::to_string(c.richiesto) + " +" + std::to_string(c.maggiorazione));
        r->SetKvRichiesto(c.richiesto);
        r->SetMaggiorazione(c.maggiorazione);
        std::string nota;
        EXPECT_DOUBLE_EQ(r->ScegliPosizione(nota), c.scelto);
        EXPECT_EQ(r->GetPosizione(), c.posizione);
        EXPECT_EQ(nota, c.nota);
    }
}

TEST_F(Posizioni, TheRadiatorStepFollowsItsDistanceFromThePump)
{
    e->SetSaltoNuovaInstallazione(10);
    e->SetPrevalenzaRadiatori(2);
    e->SetPerditaNuovaRete(4);
    struct Caso {
        int32_t distanza;
        int percentuale;
    };
    for (const Caso c : {Caso{0, 50}, Caso{1, 75}, Caso{2, 100}, Caso{5, 0}}) {
        SCOPED_TRACE(c.distanza);
        r->SetDistanzaGruppoPompaggio(c.distanza);
        r->CalcolaTermoregolazione();
        const double dp = ((100 - c.percentuale) * 4.0 / 100 + 2) / 10;
        EXPECT_DOUBLE_EQ(r->GetDPDispositivo(), dp);
        EXPECT_DOUBLE_EQ(r->GetKvRichiesto(), 1000 / 11.6 / std::sqrt(dp));
        EXPECT_DOUBLE_EQ(r->GetQeff(), std::sqrt(dp) * r->GetKvScelto());
    }
    // An off-scale radiator: the last position's Kv.
    r->SetPotenzaRadiatore(1e6);
    r->CalcolaTermoregolazione();
    EXPECT_EQ(r->GetPosizione(), "3 (*F.S.)");
    EXPECT_EQ(r->GetKvScelto(), 300);
    EXPECT_DOUBLE_EQ(r->GetQeff(), std::sqrt(r->GetDPDispositivo()) * 300);
}

TEST_F(Posizioni, NoPressureChoosesTheFirstPositionAndNoFlow)
{
    r->CalcolaTermoregolazione();  // no head, no network drop
    EXPECT_EQ(r->GetDPDispositivo(), 0);
    EXPECT_EQ(r->GetKvRichiesto(), 0);
    EXPECT_EQ(r->GetPosizione(), "1 (*1)");
    EXPECT_EQ(r->GetQeff(), 0);
}

TEST_F(Posizioni, ARadiatorWithoutAValveOrPositionsIsLeftAtZero)
{
    e->SetPrevalenzaRadiatori(2);
    Valvola(*e, 10, {});
    for (int32_t valvola : {0, 10, 77}) {
        SCOPED_TRACE(valvola);
        r->SetIDValvola(valvola);
        r->SetQeff(9);
        r->SetPosizione("vecchia");
        r->CalcolaTermoregolazione();
        EXPECT_EQ(r->GetQeff(), 0);
        EXPECT_EQ(r->GetDPDispositivo(), 0);
        EXPECT_EQ(r->GetPosizione(), "");
    }
}

// Two units of two radiators each, on one valve type.
struct Impianto : ::testing::Test {
    std::shared_ptr<TCONTEngine> e = NuovoEngine();
    void SetUp() override
    {
        Valvola(*e, 9, {0.05, 0.1, 0.2, 0.4});
        int id = 100;
        for (int32_t u : {1, 2}) {
            ICONTSubalternoPtr s = Subalterno(*e, u);
            for (double p : {800.0, 1500.0}) Radiatore(*s, ++id, p, 9)->SetDistanzaGruppoPompaggio(u);
        }
        e->SetPotenzaInstallata(4600);
        e->SetSaltoImpianto(20);
        e->SetSaltoNuovaInstallazione(15);
        e->SetPerditaCaricoTubazioni(1.5);
        e->SetPrevalenzaRadiatori(1);
        e->SetPortataMassimaPompa(3);
        e->SetKvGeneratore(4);
        e->SetKvContatore(2);
    }
    double SommaQeff() const
    {
        double s = 0;
        for (int u = 0; u < 2; ++u) {
            auto rs = e->GetEdifici()->GetItem(0)->GetSubalterni()->GetItem(u)->GetRadiatoriSubalterno();
            for (int i = 0; i < rs->GetCount(); ++i) s += rs->GetItem(i)->GetQeff();
        }
        return s;
    }
};

TEST_F(Impianto, ThePlantEndsOnTheSumOfTheRadiatorsFlows)
{
    EXPECT_TRUE(e->CalcolaTermoregolazione());
    const double s = SommaQeff();
    ASSERT_GT(s, 0);
    EXPECT_DOUBLE_EQ(e->GetPortata(), s);
    const double q = s / 1000;
    EXPECT_DOUBLE_EQ(e->GetKvOriginale(), 4600 / (1.16 * 20) / 1000 / std::sqrt(0.15));
    EXPECT_DOUBLE_EQ(e->GetPerditaNuovaRete(), e->CalcolaPerditaCarico(q, e->GetKvOriginale()));
    EXPECT_DOUBLE_EQ(e->GetPerditaGeneratore(), 10 * q * q / 16);
    EXPECT_DOUBLE_EQ(e->GetPerditaContatore(), 10 * q * q / 4);
    EXPECT_EQ(e->GetPerditaAggiuntiva(), 0);
    EXPECT_DOUBLE_EQ(e->GetPrevalenzaProgetto(),
                     e->GetPerditaNuovaRete() + e->GetPerditaGeneratore() + e->GetPerditaContatore() + 1);
    EXPECT_DOUBLE_EQ(e->GetPrevalenzaPortataNulla(), e->GetPrevalenzaProgetto() * 3 / (3 + q));
}

TEST_F(Impianto, AnAdditionalDropCountsEvenWhenTheOldNetworkHasNoCoefficient)
{
    e->SetPerditaKv(2);
    e->SetPerditaCaricoTubazioni(0);  // the old network's Kv comes out 0
    e->CalcolaTermoregolazione();
    ASSERT_EQ(e->GetKvOriginale(), 0);
    const double q = SommaQeff() / 1000;
    ASSERT_GT(q, 0);
    EXPECT_DOUBLE_EQ(e->GetPerditaAggiuntiva(), 10 * q * q / 4);
    EXPECT_EQ(e->GetPerditaNuovaRete(), 0);
}

TEST_F(Impianto, NoFlowThroughTheValvesLeavesOnlyTheRadiatorsHead)
{
    e->SetPerditaKv(2);
    // No head and no old network: no pressure at any valve, every Qeff 0.
    e->SetPrevalenzaRadiatori(0);
    e->SetPerditaCaricoTubazioni(0);
    e->CalcolaTermoregolazione();
    EXPECT_EQ(SommaQeff(), 0);
    EXPECT_EQ(e->GetPortata(), 0);
    EXPECT_EQ(e->GetPerditaNuovaRete(), 0);
    EXPECT_EQ(e->GetPerditaGeneratore(), 0);
    EXPECT_EQ(e->GetPerditaContatore(), 0);
    EXPECT_EQ(e->GetPerditaAggiuntiva(), 0);
    EXPECT_EQ(e->GetPrevalenzaProgetto(), e->GetPrevalenzaRadiatori());
    // No pump flow either: the head at zero flow has no divisor.
    e->SetPortataMassimaPompa(0);
    e->CalcolaTermoregolazione();
    EXPECT_EQ(e->GetPrevalenzaPortataNulla(), 0);
}

} // namespace
