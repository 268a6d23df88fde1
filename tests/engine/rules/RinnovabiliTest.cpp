// The national renewable checks of a new building: which obligations bind
// by the date the permit was requested, and where the shares meet their
// limits.

#include "RegionaliProva.h"

#include "engine/rules/Certificazioni.h"

#include <cstdio>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;

constexpr TDateTime k20120530 = 41059, k20120531 = 41060, k20131231 = 41639, k20220612 = 44724,
                    k20220613 = 44725;

class Rinnovabili : public RegionaleProva<TUNIEngine, TUNICertificazione> {
protected:
    void SetUp() override
    {
        RegionaleProva::SetUp();
        engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
        Zona(TUNIClasse::uecE11, 100);
        // The footprint the required renewable power follows from.
        edificio->SetSuperficiePianta(100);
    }
    // The year's primary energy of a service: the renewable part spread over
    // twelve equal months, the rest in January.
    void Energia(TUNIServizio Servizio, double Rinnovabile, double NonRinnovabile)
    {
        for (int m = 1; m <= 12; ++m) c->GetQPren()->GetServizio(Servizio)->SetValue(m, Rinnovabile / 12);
        c->GetQPnren()->GetServizio(Servizio)->SetValue(1, NonRinnovabile);
    }
};

const std::string kRigaACS = "coprire almeno il 50% del fabbisogno annuo di energia primaria per la produzione di "
                             "acqua calda sanitaria";
const std::string kRigaQuota = "del fabbisogno annuo di energia richiesta dall'utenza per il riscaldamento";
const std::string kRigaPotenza = "La potenza elettrica degli impianti alimentati da fonti rinnovabili";

TEST_F(Rinnovabili, TheDecreesShareAndPowerBindPermitsFrom31May2012)
{
    // Hot water 60 % renewable, the whole year 20 %: the hot-water share of
    // the earlier rules holds, the decree's share of 20 % is met exactly.
    Energia(ueServizioAcquaCalda, 60, 40);
    Energia(ueServizioRiscaldamento, 0, 200);
    const struct {
        TDateTime Data;
        bool Obbligo;
        double Quota;
    } casi[] = {
        {k20120530, false, 0},
        {k20120531, true, 20},
        {k20131231, true, 20},
        {k20140101, true, 35},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.Data);
        engine->SetDataApplicazione(caso.Data);
        ASSERT_FALSE(engine->IsDM2015());
        EXPECT_EQ(c->IsObbligoFER(), caso.Obbligo);
        EXPECT_EQ(c->GetQuotaFERLimite(), caso.Quota);
        EXPECT_EQ(c->GetQuotaFERACSLimite(), 50);
        c->CalcolaVerifiche();
        // The checks themselves, without the volume bonus's repetition of them.
        const std::string tutte = c->GetVerifiche(), v = tutte.substr(0, tutte.find("Verifica bonus volumetrico"));
        EXPECT_EQ(Conta(tutte, "Verifica bonus volumetrico") > 0, caso.Obbligo) << tutte;
        EXPECT_EQ(Conta(v, kRigaACS), 1u) << v;
        EXPECT_EQ(Conta(v, kRigaQuota), caso.Obbligo ? 1u : 0u) << v;
        EXPECT_EQ(Conta(v, kRigaPotenza), caso.Obbligo ? 1u : 0u) << v;
        if (!caso.Obbligo) {
            EXPECT_TRUE(c->GetVerificaFER()) << v;
            EXPECT_EQ(Conta(v, "verifica alternativa fonti rinnovabili"), 0u) << v;
        }
    }
}

TEST_F(Rinnovabili, BeforeTheDecreeAMissedHotWaterShareFailsWithoutAnAlternative)
{
    engine->SetDataApplicazione(k20120530);
    Energia(ueServizioAcquaCalda, 40, 60);
    c->CalcolaVerifiche();
    const std::string v = c->GetVerifiche();
    EXPECT_FALSE(c->GetVerificaFER()) << v;
    EXPECT_FALSE(c->GetVerificata()) << v;
    EXPECT_EQ(Conta(v, "non è in grado di " + kRigaACS + " (copertura del 40,0%)"), 1u) << v;
    EXPECT_EQ(Conta(v, "verifica alternativa fonti rinnovabili"), 0u) << v;
}

TEST_F(Rinnovabili, ASharePrintedAsItsLimitMeetsIt)
{
    // Shares equal to their limits whose monthly sums fall a rounding short
    // of them (99.99999999999999 renewable against 100).
    engine->SetDataApplicazione(k20140101);
    const struct {
        const char *nome;
        double NonRinnovabileH;
        std::string Riga;
    } casi[] = {
        {"hot water at 50 %", 0, "è in grado di " + kRigaACS + " (copertura del 50,0%)"},
        {"the year at 35 %", 65.0 / 35 * 100 - 100,
         "è in grado di coprire almeno il 35,0% " + kRigaQuota + ", il raffrescamento e la produzione di acqua calda "
                                                                 "sanitaria (copertura del 35,0%)"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Energia(ueServizioAcquaCalda, 100, 100);
        Energia(ueServizioRiscaldamento, 0, caso.NonRinnovabileH);
        ASSERT_LT(c->GetQuotaFER(), caso.NonRinnovabileH > 0 ? 35 : 50);
        c->CalcolaVerifiche();
        const std::string v = c->GetVerifiche();
        EXPECT_EQ(Conta(v, caso.Riga), 1u) << v;
        EXPECT_EQ(Conta(v, "non " + caso.Riga), 0u) << v;
    }
}

TEST_F(Rinnovabili, PermitsFrom13June2022TakeTheSharesAndPowerOfTheLaterDecree)
{
    // Hot water and the year at 55 % renewable; a 100 m2 footprint, no PV.
    Energia(ueServizioAcquaCalda, 55, 45);
    using enum TUNITipoIntervento;
    const struct {
        const char *nome;
        TDateTime Data;
        TUNITipoIntervento Tipo;
        bool Pubblico;
        double Quota, Potenza;
        const char *Legge;
    } casi[] = {
        {"new, private, 12/06/2022", k20220612, ueInterventoNuovaCostruzione, false, 50, 2.0, "D.Lgs. 28/2011, Allegato 3"},
        {"new, private, 13/06/2022", k20220613, ueInterventoNuovaCostruzione, false, 60, 5.0, "D.Lgs. 199/2021, Allegato III"},
        {"new, public, 12/06/2022", k20220612, ueInterventoNuovaCostruzione, true, 55, 2.2, "D.Lgs. 28/2011, Allegato 3"},
        {"new, public, 13/06/2022", k20220613, ueInterventoNuovaCostruzione, true, 65, 5.5, "D.Lgs. 199/2021, Allegato III"},
        {"renovated, private, 12/06/2022", k20220612, ueInterventoRistrutturazione1000, false, 50, 2.0,
         "D.Lgs. 28/2011, Allegato 3"},
        {"renovated, private, 13/06/2022", k20220613, ueInterventoRistrutturazione1000, false, 60, 2.5,
         "D.Lgs. 199/2021, Allegato III"},
        {"renovated, public, 12/06/2022", k20220612, ueInterventoRistrutturazione1000, true, 55, 2.2,
         "D.Lgs. 28/2011, Allegato 3"},
        {"renovated, public, 13/06/2022", k20220613, ueInterventoRistrutturazione1000, true, 65, 2.75,
         "D.Lgs. 199/2021, Allegato III"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        engine->SetDataApplicazione(caso.Data);
        engine->SetTipoIntervento(caso.Tipo);
        engine->SetRistrutturazioneTotale(caso.Tipo == ueInterventoRistrutturazione1000);
        engine->SetEdificioPubblico(caso.Pubblico);
        ASSERT_TRUE(engine->IsDM2015());
        ASSERT_TRUE(c->IsObbligoFER());
        EXPECT_NEAR(c->GetQuotaFERACSLimite(), caso.Quota, 1e-9);
        EXPECT_NEAR(c->GetQuotaFERLimite(), caso.Quota, 1e-9);
        EXPECT_NEAR(c->GetPotenzaFVLimite(), caso.Potenza, 1e-9);
        EXPECT_EQ(c->GetRiferimentoFER(), caso.Legge);
        c->CalcolaVerifiche();
        const std::string tutte = c->GetVerifiche(), v = tutte.substr(0, tutte.find("Verifica bonus volumetrico"));
        EXPECT_EQ(Conta(v, std::string("Obblighi di integrazione delle fonti rinnovabili: ") + caso.Legge), 1u) << v;
        char riga[160];
        std::snprintf(riga, sizeof riga, "%s in grado di coprire almeno il %.0f%% del fabbisogno annuo di energia "
                                         "primaria per la produzione di acqua calda sanitaria (copertura del 55,0%%)",
                      caso.Quota <= 55 ? "è" : "non è", caso.Quota);
        EXPECT_EQ(Conta(v, riga), 1u) << v;
    }
}

TEST_F(Rinnovabili, OnlyNewBuildingsAndRelevantRenovationsAreObliged)
{
    // The engine's lines and the technical report's obligation follow one rule.
    engine->SetDataApplicazione(k20220613);
    using enum TUNITipoIntervento;
    const struct {
        const char *nome;
        TUNITipoIntervento Tipo;
        bool Totale, Demolizione, Obbligo;
    } casi[] = {
        {"new building", ueInterventoNuovaCostruzione, false, false, true},
        {"demolished and rebuilt", ueInterventoDemolizioneSup1000, false, false, true},
        {"first level", ueInterventoDemolizioneInf1000, false, false, false},
        {"first level, integral", ueInterventoDemolizioneInf1000, true, false, true},
        {"first level, demolished and rebuilt", ueInterventoDemolizioneInf1000, false, true, true},
        {"second level", ueInterventoRistrutturazione1000, false, false, false},
        {"second level, integral", ueInterventoRistrutturazione1000, true, false, true},
        {"extension", ueInterventoAmpliamento, false, false, false},
        {"requalification", ueInterventoRistrutturazione, true, false, false},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        engine->SetTipoIntervento(caso.Tipo);
        engine->SetRistrutturazioneTotale(caso.Totale);
        engine->SetDemolizioneRicostruzione(caso.Demolizione);
        EXPECT_EQ(c->IsObbligoFER(), caso.Obbligo);
        EXPECT_EQ(c->IsVerificaFERAcquaCalda(), caso.Obbligo);
        c->CalcolaVerifiche();
        EXPECT_EQ(Conta(c->GetVerifiche(), kRigaPotenza) > 0, caso.Obbligo) << c->GetVerifiche();
    }
}

} // namespace
