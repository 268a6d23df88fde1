// The zone's ventilation: the reference coefficient from the design flow and
// the effective monthly flows of mechanical and hybrid systems.

#include "../core/TestXml.h"

#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/root/Main.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using V = TUNITipoVentilazione;
using TipoFlusso = TUNITipoFlusso;

class TGeneratoreVentilazione : public TUNIGeneratore {
    KELVO_PERSISTENT(TGeneratoreVentilazione, TUNIGeneratore)
public:
    static std::string ItemName() { return "GeneratoreVentilazione"; }
    explicit TGeneratoreVentilazione(IXMLPersistent *ACollection = nullptr) : TUNIGeneratore(ACollection) {}
};

KELVO_PROPERTIES(TGeneratoreVentilazione) {}

class Ventilazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterZonaTermica();
        engine = std::make_shared<TUNIEngine>();
        for (int m = 1; m <= 12; ++m) engine->GetTe()->SetValue(m, m);  // Te = month number
        auto z = engine->GetEdifici()->Add()->GetSubalterni()->Add()->GetZoneTermiche()->Add();
        zona = std::dynamic_pointer_cast<TUNIZonaTermica>(z);
        ASSERT_TRUE(zona);
        zona->SetCalcolata(true);
        // The net volume is the rooms' (computed by the preparation step); here it is read in.
        auto doc = ParseDoc("<ZonaTermica><VolumeNetto>300</VolumeNetto></ZonaTermica>");
        zona->LoadFromXML(doc->EnsureRoot());
        ASSERT_EQ(zona->GetVolumeNetto(), 300);
    }

    // A mechanical system with a design flow of 150 m3/h.
    void Meccanica(TipoFlusso Flusso)
    {
        zona->SetTipoVentilazione(V::ueVentilazioneMeccanica);
        zona->SetTipoFlusso(Flusso);
        zona->Setqve0(150);
        zona->Setfvet(1);
        zona->Setn50(2);
        zona->Sete(0.07);
        zona->Setf(15);
        zona->SetFCve(1);
    }

    // A plant with an air-handling unit serving the zone for Servizi;
    // Batteria: its heating coil; Generati: what its generator provides.
    IUNICentraleTermicaPtr ConUTA(bool Batteria = true, TUNIServizi Servizi = {TUNIServizio::ueServizioAcquaCalda},
                                  TUNIServizi Generati = {TUNIServizio::ueServizioRiscaldamento})
    {
        static std::once_flag once;
        std::call_once(once, [] { ItemClassRegistry().RegisterClass(ClassOf<TGeneratoreVentilazione>()); });
        IUNICentraleTermicaPtr c = engine->GetCentraliTermiche()->Add();
        c->SetID(3);
        AsIntf<IUNIGeneratore>(c->GetGeneratori()->AddByName("GeneratoreVentilazione"))->SetServizi(Generati);
        c->SetHasUTA(true);
        c->GetUTA()->SetBatteriaRiscaldamento(Batteria);
        zona->GetCentraliTermiche()->Add(c, Servizi);
        return c;
    }

    void Calcola()
    {
        zona->CalcolaHve();
        zona->CalcolaVentilazione();
    }

    std::shared_ptr<TUNIEngine> engine;
    std::shared_ptr<TUNIZonaTermica> zona;
};

TEST_F(Ventilazione, ReferenceCoefficientFromTheDesignFlow)
{
    zona->SetRicambi(0.5);
    zona->Setfvet(1);
    zona->CalcolaHve();
    EXPECT_EQ(zona->Getqve0(), 150);
    EXPECT_EQ(zona->Getqvemn(), 150);
    EXPECT_DOUBLE_EQ(zona->GetHve(), 50);

    zona->Setfvet(0.8);
    zona->SetEscludiVentilazione(true);
    zona->CalcolaHve();
    EXPECT_EQ(zona->Getqvemn(), 120);
    EXPECT_EQ(zona->GetHve(), 0) << "ventilation left out";

    zona->Setqve0(90);  // a given flow no longer follows the air changes
    zona->SetEscludiVentilazione(false);
    zona->CalcolaHve();
    EXPECT_EQ(zona->Getqve0(), 90);
    EXPECT_DOUBLE_EQ(zona->GetHve(), 24);
}

TEST_F(Ventilazione, NaturalVentilationUsesTheReferenceValuesEveryMonth)
{
    zona->SetRicambi(0.5);
    zona->Setfvet(1);
    Calcola();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(zona->GetqvemnH()->GetValue(m), 150);
        EXPECT_EQ(zona->GetqvemnC()->GetValue(m), 150);
        EXPECT_DOUBLE_EQ(zona->GetHveRiscaldamento()->GetValue(m), 50);
        EXPECT_DOUBLE_EQ(zona->GetHveRaffrescamento()->GetValue(m), 50);
    }
}

TEST_F(Ventilazione, SupplyOnlyFlowsWithInfiltration)
{
    Meccanica(TipoFlusso::ueVentilazioneImmissione);
    Calcola();
    EXPECT_EQ(zona->GetBeta(), 1) << "a dwelling's system runs all day";
    EXPECT_DOUBLE_EQ(zona->Getqvex1(), 42);
    EXPECT_EQ(zona->Getqvesup(), 150);
    EXPECT_EQ(zona->Getqveext(), 0);
    EXPECT_EQ(zona->Getqvedes(), 150);
    EXPECT_EQ(zona->Getqvef(), 150);
    EXPECT_NEAR(zona->Getqvex(), 2.918114143920596, 1e-12);
    EXPECT_NEAR(zona->GetqvemnH()->GetValue(1), 152.9181141439206, 1e-9);
    // The heating-side coefficient from the heating-side flow.
    EXPECT_NEAR(zona->GetHveRiscaldamento()->GetValue(1), 50.9727047146402, 1e-9);
    EXPECT_NEAR(zona->GetHveRaffrescamento()->GetValue(7), 50.9727047146402, 1e-9);
}

TEST_F(Ventilazione, PartTimeSystemWithNightFreeCooling)
{
    zona->SetClasse(TUNIClasse::uecE2);
    Meccanica(TipoFlusso::ueVentilazioneImmissione);
    zona->SetFreeCooling(true);
    zona->Setqvenight(200);
    Calcola();
    EXPECT_DOUBLE_EQ(zona->GetBeta(), 1.0 / 3);
    EXPECT_NEAR(zona->GetqvemnH()->GetValue(3), 78.9727047146402, 1e-9);
    EXPECT_NEAR(zona->GetqvemnC()->GetValue(3), 165.075682382134, 1e-9);
    EXPECT_NEAR(zona->GetHveRaffrescamento()->GetValue(3), 165.075682382134 / 3, 1e-9);
}

struct CasoBve {
    const char *nome;
    TipoFlusso flusso;
    bool recuperatore, trattamento;
    double etaV, bveH, bveC;  // in March (Te 3)
};

TEST_F(Ventilazione, SupplyAirFactors)
{
    const CasoBve casi[] = {
        {"balanced, small recovery", TipoFlusso::ueVentilazioneBilanciata, true, false, 0.05, 1, 1},
        {"balanced, recovery", TipoFlusso::ueVentilazioneBilanciata, true, true, 0.7, 0.4, 1},
        {"extract only", TipoFlusso::ueVentilazioneEstrazione, false, true, 0, 1, 1},
        {"untreated supply", TipoFlusso::ueVentilazioneImmissione, false, false, 0, 1, 1},
        // (20 - 18) / (20 - 3) and (26 - 16) / (26 - 3)
        {"treated supply", TipoFlusso::ueVentilazioneImmissione, false, true, 0, 2.0 / 17, 10.0 / 23},
    };
    zona->SetTiH(20);
    zona->SetTiC(26);
    zona->SetTsupH(18);
    zona->SetTsupC(16);
    for (const CasoBve &c : casi) {
        SCOPED_TRACE(c.nome);
        Meccanica(c.flusso);
        zona->SetRecuperatore(c.recuperatore);
        zona->SetTrattamentoAria(c.trattamento);
        zona->SetetaV(c.etaV);
        Calcola();
        EXPECT_DOUBLE_EQ(zona->GetbveH()->GetValue(3), c.bveH);
        EXPECT_DOUBLE_EQ(zona->GetbveC()->GetValue(3), c.bveC);
    }
}

// A unit without a heating coil leaves the load to the zone, whose balanced
// flow enters preheated by the unit's recovery.
TEST_F(Ventilazione, AUnitWithoutACoilLowersTheHeatingFlowByItsRecovery)
{
    const struct {
        const char *nome;
        TipoFlusso flusso;
        bool batteria, riscaldamento, recuperatoreZona;
        double etaRec, bveH;
    } casi[] = {
        {"balanced, unit's recovery", TipoFlusso::ueVentilazioneBilanciata, false, true, false, 0.8, 0.3},
        {"balanced, recovery below the offset", TipoFlusso::ueVentilazioneBilanciata, false, true, false, 0.05, 1},
        {"the zone's own recovery first", TipoFlusso::ueVentilazioneBilanciata, false, true, true, 0.8, 0.6},
        {"supply only: nothing to recover from", TipoFlusso::ueVentilazioneImmissione, false, true, false, 0.8, 1},
        {"the unit does not serve the zone's heating", TipoFlusso::ueVentilazioneBilanciata, false, false, false, 0.8,
         1},
        {"with a coil the unit carries its air's load", TipoFlusso::ueVentilazioneBilanciata, true, true, false, 0.8,
         1},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        Meccanica(c.flusso);
        zona->SetRecuperatore(c.recuperatoreZona);
        zona->SetetaV(0.5);
        IUNICentraleTermicaPtr centrale =
            ConUTA(c.batteria, c.riscaldamento ? TUNIServizi{TUNIServizio::ueServizioRiscaldamento}
                                               : TUNIServizi{TUNIServizio::ueServizioAcquaCalda});
        centrale->GetUTA()->SetetaRec(c.etaRec);
        Calcola();
        EXPECT_NEAR(zona->GetbveH()->GetValue(1), c.bveH, 1e-12);
        EXPECT_EQ(zona->GetbveC()->GetValue(1), 1);
        if (c.batteria) {
            EXPECT_NEAR(zona->GetHveRiscaldamento()->GetValue(1), zona->Getqvex() / 3, 1e-9);
            continue;
        }
        // The heating coefficient follows the lowered flow; infiltration stays whole.
        const double q = c.bveH * 150 + zona->Getqvex();
        EXPECT_NEAR(zona->GetqvemnH()->GetValue(1), q, 1e-9);
        EXPECT_NEAR(zona->GetHveRiscaldamento()->GetValue(1), q / 3, 1e-9);
    }
}

TEST_F(Ventilazione, BalancedFlowLeavesInfiltrationAsWithTheSystemOff)
{
    Meccanica(TipoFlusso::ueVentilazioneBilanciata);
    Calcola();
    EXPECT_EQ(zona->Getqvesup(), zona->Getqveext());
    EXPECT_DOUBLE_EQ(zona->Getqvex(), zona->Getqvex1());
}

// The air a unit's coil treats reaches the zone at the supply temperature
// (the room's when untreated); the infiltration stays the zone's; in summer
// the air comes in as it is unless a cooling coil of a plant that cools the
// zone treats it.
TEST_F(Ventilazione, AnAirHandlingUnitCarriesItsAirsLoadAndTheZoneKeepsItsInfiltration)
{
    using S = TUNIServizio;
    const struct {
        const char *nome;
        bool trattamento, batteriaFredda, raffresca;
        double bH, bC;  // the share of the unit's air the zone sees, March (Te 3)
    } casi[] = {
        {"untreated air, heating coil only", false, false, true, 0, 1},
        {"treated air, heating coil only", true, false, true, 2.0 / 17, 1},
        {"untreated air, both coils", false, true, true, 0, 0},
        // (20 - 18) / (20 - 3) and (26 - 16) / (26 - 3)
        {"treated air, both coils", true, true, true, 2.0 / 17, 10.0 / 23},
        {"a cooling coil on a plant that does not cool", false, true, false, 0, 1},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        zona->SetClasse(TUNIClasse::uecE2);
        Meccanica(TipoFlusso::ueVentilazioneImmissione);
        zona->SetTiH(20);
        zona->SetTiC(26);
        zona->SetTsupH(18);
        zona->SetTsupC(16);
        zona->SetTrattamentoAria(c.trattamento);
        const TUNIServizi servizi = c.raffresca ? TUNIServizi{S::ueServizioRiscaldamento, S::ueServizioRaffrescamento}
                                                : TUNIServizi{S::ueServizioRiscaldamento};
        ConUTA(true, {S::ueServizioRiscaldamento, S::ueServizioRaffrescamento}, servizi)
            ->GetUTA()
            ->SetBatteriaRaffreddamento(c.batteriaFredda);
        ASSERT_TRUE(zona->HasUTAAttiva());
        Calcola();
        EXPECT_EQ(zona->GetBeta(), 1);
        EXPECT_EQ(zona->GetbveH()->GetValue(3), 1);
        const double qvex = zona->Getqvex();
        ASSERT_GT(qvex, 0);
        // All the outdoor air passes the zone; the coefficients count what reaches it untreated.
        EXPECT_NEAR(zona->GetqvemnH()->GetValue(3), 150 + qvex, 1e-9);
        EXPECT_NEAR(zona->GetHveRiscaldamento()->GetValue(3), (qvex + c.bH * 150) / 3, 1e-9);
        EXPECT_NEAR(zona->GetHveRaffrescamento()->GetValue(3), (qvex + c.bC * 150) / 3, 1e-9);
        EXPECT_EQ(zona->GetqveUTAH()->GetValue(3), 150);
        EXPECT_EQ(zona->GetqveUTAC()->GetValue(3), c.batteriaFredda && c.raffresca ? 150 : 0);
    }
}

TEST_F(Ventilazione, NoDesignFlowLeavesTheMechanicalFlowsAtZero)
{
    Meccanica(TipoFlusso::ueVentilazioneEstrazione);
    zona->Setqve0(0);
    zona->GetqvemnH()->SetValue(2, 99);  // a previous run's value is cleared
    Calcola();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(zona->GetqvemnH()->GetValue(m), 0);
        EXPECT_EQ(zona->GetqvemnC()->GetValue(m), 0);
        EXPECT_EQ(zona->GetHveRiscaldamento()->GetValue(m), 0);
    }
}

TEST_F(Ventilazione, HybridSystemsAddTheNaturalPart)
{
    Meccanica(TipoFlusso::ueVentilazioneImmissione);
    zona->SetTipoVentilazione(V::ueVentilazioneIbrida);
    zona->Setnavg(0.2);
    Calcola();
    EXPECT_DOUBLE_EQ(zona->Getqve0avg(), 60);
    zona->SetTipoVentilazione(V::ueVentilazioneMeccanica);
    Calcola();
    EXPECT_EQ(zona->Getqve0avg(), 0);
}

} // namespace
