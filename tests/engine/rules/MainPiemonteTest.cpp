// The rules of Piemonte: the heating-need limit, the global efficiency
// limit, the regional checks of hot-water renewables, periodic transmittance
// and transmittances.

#include "RegionaliProva.h"

#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/rules/MainPiemonte.h"

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using PiemonteTest = RegionaleProva<TUNIEnginePiemonte, TUNICertificazionePiemonte>;

TEST_F(PiemonteTest, TheHeatingNeedLimitIsInterpolatedInVolumeAndDegreeDays)
{
    const struct {
        TUNIClasse Classe;
        double V;
        int32_t GG;
        double Atteso;
    } casi[] = {
        {TUNIClasse::uecE11, 750, 2617, 67.5},           // 65 + (70 - 65) x 250 / 500
        {TUNIClasse::uecE11, 400, 2617, 70},             // below the first column
        {TUNIClasse::uecE11, 12000, 2617, 35},           // above the last column
        {TUNIClasse::uecE11, 500, 4000, 100},            // the mean of 70 and 130
        {TUNIClasse::uecE11, 10000, 5000, 75},
        {TUNIClasse::uecE2, 3000, 2000, 18.25},          // per volume: 20 + (16.5 - 20) / 2
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.V);
        EXPECT_NEAR(engine->GetQhLimite(caso.Classe, caso.V, caso.GG), caso.Atteso, 1e-12);
    }
    engine->SetGG(2617);
    EXPECT_NEAR(engine->GetQhLimite(TUNIClasse::uecE11, 750, 0), 67.5, 1e-12);
}

TEST_F(PiemonteTest, TheGlobalEfficiencyLimitAddsThePlantsServingHeating)
{
    auto zona = Zona(TUNIClasse::uecE11, 100);
    for (double p : {30.0, 20.0}) {
        IUNIGeneratorePtr g = Generatore(zona, "GeneratoreCombustione", {TUNIServizio::ueServizioRiscaldamento});
        IUNICentraleTermicaPtr centrale =
            engine->GetCentraliTermiche()->GetItem(engine->GetCentraliTermiche()->GetCount() - 1);
        Leggi(*AsIntf<IXMLPersistent>(centrale), "CentraleTermica", Valore("Ptoth", p));
    }
    EXPECT_NEAR(engine->GetEtaLimite(*c), 77 + 3 * std::log10(50.0), 1e-12);
    EXPECT_NEAR(engine->GetEtaLimite(*c), 82.097, 5e-4);
}

TEST_F(PiemonteTest, BelowSixtyFiveLitresADayOnlyTheNotApplicableItemIsWritten)
{
    auto zona = Zona(TUNIClasse::uecE11, 100);
    zona->SetProduzioneACS(true);
    zona->SetVw(64.9);
    EXPECT_TRUE(c->VerificaFERACS());
    EXPECT_EQ(c->GetVerifiche(),
              "<FONT color=#008000><LI>L'obbligo di soddisfare il fabbisogno standard di acqua calda sanitaria "
              "mediante sistemi solari o altra fonte rinnovabile non sussiste in quanto il fabbisogno standard (64,9) "
              "risulta inferiore a 65 l/g</FONT>\r\n");
}

TEST_F(PiemonteTest, FromSixtyFiveLitresADayRenewablesCoverSixtyPercentOfTheHotWater)
{
    auto zona = Zona(TUNIClasse::uecE11, 100);
    zona->SetProduzioneACS(true);
    zona->SetVw(80);
    c->GetQPren()->GetServizio(TUNIServizio::ueServizioAcquaCalda)->SetValue(1, 600);
    c->GetQPnren()->GetServizio(TUNIServizio::ueServizioAcquaCalda)->SetValue(1, 900);
    EXPECT_FALSE(c->VerificaFERACS());
    EXPECT_EQ(Conta(c->GetVerifiche(), "<FONT color=#FF0000><LI>L'utilizzo di fonti rinnovabili per la produzione "
                                       "di energia termica non è in grado di coprire almeno il 60% del fabbisogno "
                                       "annuo di energia richiesta dall'utenza per la produzione di acqua calda "
                                       "sanitaria (copertura del 40,0%)"),
              1u)
        << c->GetVerifiche();
    // In a historic centre 30 % is enough.
    engine->SetCentroStorico(true);
    c->CalcolaVerifiche();
    EXPECT_TRUE(c->VerificaFERACS());
}

class PiemonteElementiTest : public PiemonteTest {
protected:
    IUNICertificazioneStrutturaPtr Elemento(TUNITipoStruttura Tipo, double Uc, const std::string &Valori = "")
    {
        IUNIStrutturaPtr s = engine->GetStrutture()->Add();
        s->SetID(++ultimoID);
        s->SetTipo(Tipo);
        if (!Valori.empty()) Leggi(*AsIntf<IXMLPersistent>(s), "Struttura", Valori);
        IUNICertificazioneStrutturaPtr item = c->GetStrutture()->Add();
        item->SetID(s->GetID());
        item->SetStruttura(s);
        item->SetDivisorio(TUNIDivisorio::ueNonDivisorio);
        item->SetU(Uc);
        item->SetUc(Uc);
        return item;
    }
};

TEST_F(PiemonteElementiTest, AStructureAboveThePeriodicLimitPassesWithEnoughTimeShiftAndDamping)
{
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    const struct {
        double Sfasamento, Smorzamento;
        bool Esito;
    } casi[] = {{9, 0.35, true}, {8, 0.35, false}, {9, 0.45, false}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.Sfasamento);
        c->GetStrutture()->Clear();
        IUNICertificazioneStrutturaPtr item =
            Elemento(TUNITipoStruttura::uetsPareteEsterna, 0.3,
                     "<Y>0.15</Y>" + Valore("Sfasamento", caso.Sfasamento) + Valore("Smorzamento", caso.Smorzamento));
        item->SetVerificaMassa(true);
        item->SetEspostaSoloNord(false);
        EXPECT_EQ(c->VerificaMassaSuperficiale(), caso.Esito);
        EXPECT_EQ(item->GetMassaVerificata(), caso.Esito);
    }
    EXPECT_TRUE(c->GetVerificaMasse());
}

TEST_F(PiemonteElementiTest, RenovationRaisesTheElementLimitsByThirtyPercent)
{
    IUNICertificazioneStrutturaPtr tetto = Elemento(TUNITipoStruttura::uetsSoffittoEsterno, 0.35);
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoRistrutturazione);
    EXPECT_TRUE(c->VerificaTrasmittanzeRistrutturazione());
    EXPECT_NEAR(tetto->GetUlim(), 0.39, 1e-12);

    tetto->SetUlim(0);
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    EXPECT_FALSE(c->VerificaTrasmittanzeRistrutturazione());
    EXPECT_NEAR(tetto->GetUlim(), 0.30, 1e-12);
}

TEST_F(PiemonteElementiTest, WithoutWorkOnlyRoofsAreHeldToTheirLimit)
{
    IUNICertificazioneStrutturaPtr parete = Elemento(TUNITipoStruttura::uetsPareteEsterna, 0.9);
    IUNICertificazioneStrutturaPtr tetto = Elemento(TUNITipoStruttura::uetsSoffittoEsterno, 0.2);
    EXPECT_TRUE(c->VerificaTrasmittanzeRistrutturazione());
    EXPECT_DOUBLE_EQ(parete->GetUlim(), 0);
    EXPECT_NEAR(tetto->GetUlim(), 0.30, 1e-12);
}

TEST_F(PiemonteElementiTest, InZoneBTheDividerCheckWritesNothingAndPasses)
{
    IUNICertificazioneStrutturaPtr divisorio = Elemento(TUNITipoStruttura::uetsPareteInterna, 0.81);
    divisorio->SetDivisorio(TUNIDivisorio::ueDivisorio);
    engine->SetZonaClimatica('B');
    EXPECT_TRUE(c->VerificaDivisori());
    EXPECT_EQ(c->GetVerifiche(), "");
    engine->SetZonaClimatica('E');
    EXPECT_FALSE(c->VerificaDivisori());
    divisorio->SetU(0.8);
    EXPECT_TRUE(c->VerificaDivisori());
}

TEST_F(PiemonteTest, ARoomOfAnUnheatedZoneConformsWhenItsRoofMeetsTheRegionalLimit)
{
    auto magazzino = Zona(TUNIClasse::uecE8, 50);
    magazzino->SetRiscaldata(false);
    IUNILocalePtr locale = magazzino->GetLocali()->Add();
    locale->SetID(7);
    IUNIStrutturaPtr s = engine->GetStrutture()->Add();
    s->SetID(70);
    s->SetTipo(TUNITipoStruttura::uetsSoffittoEsterno);
    IUNILocaleStrutturaPtr tetto = locale->GetStrutture()->Add();
    tetto->SetStruttura(s);
    tetto->SetAreaLorda(50);
    for (const auto &[u, conforme] : {std::pair{0.31, 0}, std::pair{0.30, 1}}) {
        SCOPED_TRACE(u);
        s->SetU(u);
        std::dynamic_pointer_cast<TUNILocaleStruttura>(tetto)->Calcola();
        ASSERT_NEAR(tetto->GetU(), u, 1e-12);
        engine->CalcolaCertificazioni();
        ASSERT_EQ(engine->GetLocaliConformiCount(), conforme);
        if (conforme) {
            EXPECT_EQ(engine->GetLocaleConforme(0), locale);
        }
    }
}

TEST_F(PiemonteTest, TheMassLimitFollowsTheSunniestMonth)
{
    for (int m = 1; m <= 12; ++m) engine->GetIsolH()->SetValue(m, 100);
    EXPECT_DOUBLE_EQ(engine->GetMassaSuperficialeLimite(), 170);
    engine->GetIsolH()->SetValue(7, 145);
    EXPECT_DOUBLE_EQ(engine->GetMassaSuperficialeLimite(), 230);
    // External walls may pass on their mass only under the 2015 rules.
    EXPECT_FALSE(engine->IsVerificaMassaRichiesta(false));
    engine->SetDataApplicazione(k20160101);
    EXPECT_TRUE(engine->IsVerificaMassaRichiesta(false));
    EXPECT_FALSE(engine->IsVerificaMassaRichiesta(true));
}

TEST_F(PiemonteTest, BeforeThe2015RulesTheRegionalScaleRatesTheBuilding)
{
    IUNIClassificazioniPtr scala = engine->GetClassificazione(c, 1);
    ASSERT_EQ(scala->GetCount(), 9);
    EXPECT_EQ(scala->GetItem(8)->GetClasse(), "NC");
    EXPECT_EQ(scala->Classifica(27)->GetClasse(), "A");
    engine->SetDataApplicazione(k20160101);
    EXPECT_EQ(engine->GetClassificazione(c, 1)->GetItem(0)->GetClasse(), "A4");
}

} // namespace
