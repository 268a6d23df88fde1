// The legal checks of a certificate in an engine: the verdict lines, the
// driver of both rule sets, the nearly-zero-energy re-check, the envelope,
// plant, renewable and retrofit checks, the reference efficiencies and the
// audit consumptions. Expected numbers come from the rules' own formulas.

#include "RootTestLocali.h"

#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/root/Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;

constexpr TDateTime k20161231 = 42735;
constexpr TDateTime k20170101 = 42736;

size_t Conta(const std::string &Testo, const std::string &Parte)
{
    size_t n = 0;
    for (size_t p = Testo.find(Parte); p != std::string::npos; p = Testo.find(Parte, p + 1)) ++n;
    return n;
}

// A certificate whose checks and results the tests reach directly.
class TCertificazioneProva : public TUNICertificazione {
    KELVO_PERSISTENT(TCertificazioneProva, TUNICertificazione)
public:
    explicit TCertificazioneProva(IXMLPersistent *ACollection = nullptr) : TUNICertificazione(ACollection) {}

    using TUNICertificazione::AggiungiVerifica;
    using TUNICertificazione::CalcolaNZEB;
    using TUNICertificazione::GetCoefficienteKFV;
    using TUNICertificazione::GetRendimentoGeneratoreLimite2015;
    using TUNICertificazione::Richiesta;
    using TUNICertificazione::VerificaArticolo4Comma2;
    using TUNICertificazione::VerificaDivisori;
    using TUNICertificazione::VerificaEfficienzaServizio;
    using TUNICertificazione::VerificaRendimentoGlobale;
    using TUNICertificazione::VerificaFERACS;
    using TUNICertificazione::VerificaGeneratoriDetrazioni;
    using TUNICertificazione::VerificaHT;
    using TUNICertificazione::VerificaMassaSuperficiale2015;
    using TUNICertificazione::VerificaPES;
    using TUNICertificazione::VerificaPotenzaFV;
    using TUNICertificazione::VerificaQuotaFER;
    using TUNICertificazione::VerificaTrasmittanze2015;
    using TUNICertificazione::VerificaTrasmittanzeLimite;

    void Imposta(TUNIClasse Classe, double Su, double Sd, double V)
    {
        FClasse = Classe;
        FSuperficieUtile = Su;
        FSuperficieDisperdente = Sd;
        FVolumeLordo = V;
    }
    void SetVerifiche(const std::string &Testo) { FVerifiche = Testo; }
    void SetHT(double HT, double HTlim)
    {
        FHT = HT;
        FHTlim = HTlim;
    }
    void SetModoVolume(bool Value) { FModoVolume = Value; }

    // Only the renewable obligations and what follows them.
    bool SoloFER = false;
    bool IsVerificaEPiRichiesta() const override { return !SoloFER && TUNICertificazione::IsVerificaEPiRichiesta(); }
    bool IsVerificaDivisoriRichiesta() const override
    {
        return !SoloFER && TUNICertificazione::IsVerificaDivisoriRichiesta();
    }
    bool IsVerificaCondensaRichiesta() const override
    {
        return !SoloFER && TUNICertificazione::IsVerificaCondensaRichiesta();
    }
    bool IsVerificaMasseRichiesta() const override { return !SoloFER && TUNICertificazione::IsVerificaMasseRichiesta(); }

    // Runs inside the nearly-zero-energy re-check, at its second step.
    std::function<void()> DuranteNZEB;
    bool VerificaAsolest() override
    {
        if (FModoNZEB && DuranteNZEB) DuranteNZEB();
        return TUNICertificazione::VerificaAsolest();
    }
};
KELVO_PROPERTIES_INLINE(TCertificazioneProva) {}

class TEngineProva : public TUNIEngine {
public:
    TEngineProva() : TUNIEngine(nullptr, ClassOf<TCertificazioneProva>()) {}
};

class Verifiche : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterZonaTermica();
        RegisterGeneratori();
        engine = std::make_shared<TEngineProva>();
        engine->SetDataApplicazione(k20151001);
        engine->SetZonaClimatica('E');
        engine->SetGG(2400);
        edificio = engine->GetEdifici()->Add();
        edificio->SetID(1);
        subalterno = edificio->GetSubalterni()->Add();
        subalterno->SetID(11);
        c = std::dynamic_pointer_cast<TCertificazioneProva>(engine->GetCertificazioni()->Add());
        c->SetID(30);
        c->GetSubalterni()->Add()->SetIDSubalterno(11);
        c->Imposta(TUNIClasse::uecE11, 100, 200, 1000);
        zona = std::dynamic_pointer_cast<TUNIZonaTermica>(subalterno->GetZoneTermiche()->Add());
        zona->SetID(5);
        zona->SetCalcolata(true);
    }

    // A plant linked to the zone for the services, with one generator of that kind.
    IUNIGeneratorePtr Generatore(const char *Classe, TUNIServizi Servizi, double Pnh = 10)
    {
        IUNICentraleTermicaPtr centrale = engine->GetCentraliTermiche()->Add();
        centrale->SetID(++ultimaCentrale);
        auto g = AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName(Classe));
        g->SetServizi(Servizi);
        g->SetPnh(Pnh);
        collegamento = zona->GetCentraliTermiche()->Add(centrale, Servizi);
        return g;
    }

    std::shared_ptr<IUNIPompaDiCalore> PompaDiCalore(TUNIPompaDiCaloreTipo Tipo, bool Elettrica, bool Modulante,
                                                     double Pn, double COP, TUNIServizi Servizi)
    {
        auto p = std::dynamic_pointer_cast<IUNIPompaDiCalore>(Generatore("PompaDiCalore", Servizi, Pn));
        p->SetTipo(Tipo);
        p->SetTipoMacchina(Elettrica ? TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico
                                     : TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreAssorbimento);
        p->SetModulazione(Modulante ? TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante
                                    : TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneOnOff);
        if (!Elettrica) {
            IUNICombustibilePtr gas = engine->GetCombustibili()->Add();
            gas->SetID(70 + ultimaCentrale);
            p->SetCombustibile(gas);
        }
        // One cell at the nominal point of the kind.
        constexpr double freddo[6] = {7, 7, 0, 0, 15, 10}, caldo[6] = {20, 35, 20, 35, 20, 35};
        p->GetData()->GetTf()->Add(freddo[int(Tipo)]);
        p->GetData()->GetTc()->Add(caldo[int(Tipo)]);
        p->GetData()->GetCella(0, 0)->SetPn(Pn);
        p->GetData()->GetCella(0, 0)->SetCOP(COP);
        return p;
    }

    IUNIStrutturaPtr Struttura(int32_t ID, TUNITipoStruttura Tipo)
    {
        IUNIStrutturaPtr s = engine->GetStrutture()->Add();
        s->SetID(ID);
        s->SetTipo(Tipo);
        return s;
    }

    IUNICertificazioneStrutturaPtr ElementoStruttura(const IUNIStrutturaPtr &S, TUNIDivisorio Divisorio, double Uc)
    {
        IUNICertificazioneStrutturaPtr item = c->GetStrutture()->Add();
        item->SetID(S->GetID());
        item->SetStruttura(S);
        item->SetDivisorio(Divisorio);
        item->SetU(Uc);
        item->SetUc(Uc);
        return item;
    }

    std::shared_ptr<TEngineProva> engine;
    IUNIEdificioPtr edificio;
    IUNISubalternoPtr subalterno;
    std::shared_ptr<TCertificazioneProva> c;
    std::shared_ptr<TUNIZonaTermica> zona;
    std::shared_ptr<IUNICentraleTermicaItem> collegamento;
    int32_t ultimaCentrale = 0;
};

// ---------------------------------------------------------------------------
// Verdict lines

TEST_F(Verifiche, AVerdictLineIsColouredByOutcomeAndRequirement)
{
    struct Caso {
        bool Esito, Richiesta, ContaGrigio;
        const char *Riga;
        bool Risultato;
    };
    const Caso casi[] = {
        {true, true, false, "<FONT color=#008000><LI>ok 1,50</FONT>\r\n", true},
        {true, false, true, "<FONT color=#008000><LI>ok 1,50</FONT>\r\n", true},
        {false, true, false, "<FONT color=#FF0000><LI>ko 1,50 kWh</FONT>\r\n", false},
        {false, false, false, "<FONT color=#808080><LI>ko 1,50 kWh</FONT>\r\n", true},
        {false, false, true, "<FONT color=#808080><LI>ko 1,50 kWh</FONT>\r\n", false},
    };
    for (const Caso &caso : casi) {
        c->SetVerifiche("");
        bool risultato = true;
        EXPECT_EQ(c->AggiungiVerifica(caso.Esito, "ok %.2f", caso.ContaGrigio, caso.Richiesta, risultato,
                                      {1.5, std::string("kWh")}, "ko %0:.2f %1:s"),
                  caso.Esito);
        EXPECT_EQ(c->GetVerifiche(), caso.Riga);
        EXPECT_EQ(risultato, caso.Risultato) << caso.Riga;
    }
}

// ---------------------------------------------------------------------------
// The driver

TEST_F(Verifiche, NoWorkUnderThe2015RulesRunsOnlyTheNearlyZeroEnergyCheck)
{
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNessuno);
    c->CalcolaVerifiche();
    EXPECT_TRUE(c->GetVerificata());
    EXPECT_TRUE(c->GetVerificataRiq());
    EXPECT_FALSE(c->GetVerificataVol());
    EXPECT_EQ(c->GetVerifiche(), "");
    EXPECT_EQ(c->GetVerificheRiqualificazione(), "");
    // The re-check writes its own list and stores no limit.
    const std::string nzeb = c->GetVerificheNZEB();
    EXPECT_NE(nzeb.find("H'T"), std::string::npos) << nzeb;
    EXPECT_TRUE(nzeb.ends_with("<FONT color=#808080>L'edificio non è ad energia quasi zero.</FONT>\r\n")) << nzeb;
    EXPECT_EQ(nzeb.find("#FF0000"), std::string::npos) << "no line of the re-check is required";
    EXPECT_FALSE(c->GetIsNZEB());
    EXPECT_TRUE(std::isnan(c->GetHTlim()));
    EXPECT_TRUE(std::isnan(c->GetEPHndLim()));
}

TEST_F(Verifiche, FailedRenewablesWithAPassedAlternativeLeaveTheBuildingVerified)
{
    engine->SetDataApplicazione(k20150930);
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    engine->SetTipoRiqualificazione(1 | 8);
    c->SoloFER = true;
    edificio->SetSuperficiePianta(60);
    // Hot water wholly from non-renewable sources, a small heating index.
    Mensile(c->GetQPnren()->GetServizio(ueServizioAcquaCalda), 100);
    Mensile(c->GetQPnren()->GetServizio(ueServizioRiscaldamento), 1);
    auto caldaia = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(
        Generatore("GeneratoreCombustione", {ueServizioRiscaldamento}, 500));
    caldaia->SetTipo(TUNIGeneratoreCombustioneTipo::ueGeneratoreCombustioneCondensazione);
    caldaia->Seteta100(97);
    c->CalcolaVerifiche();

    EXPECT_TRUE(c->GetVerificata());
    EXPECT_FALSE(c->GetVerificaFER());
    const std::string v = c->GetVerifiche();
    EXPECT_NE(v.find("<FONT color=#FF0000><LI>L'utilizzo di fonti rinnovabili per la produzione di energia termica non "
                     "è in grado di coprire almeno il 50% del fabbisogno annuo di energia primaria per la produzione "
                     "di acqua calda sanitaria (copertura del 0,0%)</FONT>\r\n"),
              std::string::npos)
        << v;
    EXPECT_NE(v.find("<FONT color=#FF0000>Copertura fonti rinnovabili NON VERIFICATA.</FONT> Segue verifica "
                     "alternativa fonti rinnovabili\r\n"),
              std::string::npos)
        << v;
    EXPECT_NE(v.find("<FONT color=#008000>Criterio alternativo fonti rinnovabili VERIFICATO.</FONT> "),
              std::string::npos)
        << v;
    // With the obligations failed the bonus has only its grey verdict.
    EXPECT_FALSE(c->GetVerificataVol());
    EXPECT_EQ(v.find("Verifica bonus volumetrico\r\n"), std::string::npos) << v;
    EXPECT_TRUE(v.ends_with("<FONT color=#808080><LI>Verifica bonus volumetrico NEGATIVA</FONT>\r\n")) << v;
    // The retrofit lines go to their own list only.
    EXPECT_EQ(v.find("L'EPi"), std::string::npos) << v;
    const std::string riq = c->GetVerificheRiqualificazione();
    EXPECT_EQ(Conta(riq, "<LI>"), 2u) << riq;
    EXPECT_TRUE(riq.starts_with("<FONT color=#008000><LI>L'EPi (0,120 kWh/m²) è inferiore  al valore limite ("))
        << riq;
    EXPECT_TRUE(riq.ends_with("<FONT color=#FF0000><LI>Il rendimento termico utile (97,0%) è inferiore al valore "
                              "limite (98,2%)</FONT>\r\n"))
        << riq;
    EXPECT_FALSE(c->GetVerificataRiq());
}

TEST_F(Verifiche, TheNearlyZeroEnergyCheckPutsEverythingBackAlsoWhenAStepFails)
{
    auto riferimento = std::make_shared<TUNIEngine>();
    auto nzeb = std::make_shared<TUNIEngine>();
    nzeb->SetDataApplicazione(k20210101);
    engine->SetEdificioRiferimento(riferimento);
    engine->SetEdificioRiferimentoNZEB(nzeb);
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);

    for (bool guasto : {false, true}) {
        c->SetVerifiche("prima\r\n");
        c->SetHT(0.4, 0.5);
        IUNIEnginePtr durante;
        TDateTime dataDurante = 0;
        c->DuranteNZEB = [&] {
            durante = engine->GetEdificioRiferimento();
            dataDurante = engine->GetDataApplicazione();
            if (guasto) throw EUNIException("guasto");
        };
        if (guasto)
            EXPECT_THROW(c->CalcolaNZEB(), EUNIException);
        else
            c->CalcolaNZEB();
        EXPECT_TRUE(SameObject(durante, nzeb)) << guasto;
        EXPECT_EQ(dataDurante, k20210101);
        EXPECT_TRUE(SameObject(engine->GetEdificioRiferimento(), riferimento)) << guasto;
        EXPECT_EQ(engine->GetDataApplicazione(), k20151001);
        EXPECT_EQ(c->GetVerifiche(), "prima\r\n");
        EXPECT_EQ(c->GetHT(), 0.4);
        EXPECT_EQ(c->GetHTlim(), 0.5);
        EXPECT_TRUE(c->Richiesta()) << "the mode is off again";
    }
}

// ---------------------------------------------------------------------------
// Envelope

TEST_F(Verifiche, AnIndexAboveTheLimitWithTheAlternativeMetIsSetToTheLimit)
{
    engine->SetDataApplicazione(k20150930);
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    c->SetAw(10);  // 10 % of the floor area
    Mensile(c->GetQPnren()->GetServizio(ueServizioRiscaldamento), 10000);
    const double limite = engine->GetEPHLimite(c, true);
    ASSERT_TRUE(std::isfinite(limite));
    ASSERT_GT(1200.0, limite);

    EXPECT_TRUE(c->VerificaArticolo4Comma2());
    EXPECT_TRUE(c->GetEPHFissato());
    EXPECT_DOUBLE_EQ(c->GetEPHLim(), limite);
    char ep[32];
    std::snprintf(ep, sizeof ep, "%.3f", limite);
    *std::strchr(ep, '.') = ',';
    EXPECT_EQ(c->GetVerifiche(),
              std::string("<FONT color=#FF0000><LI>L'EPi (1200,000 kWh/m²) è superiore al valore limite (") + ep +
                  " kWh/m²)</FONT>\r\n"
                  "<FONT color=#FF0000>Articolo 4 comma 2 NON VERIFICATO.</FONT> Segue verifica alternativa "
                  "articolo 4 comma 8\r\n"
                  "<FONT color=#008000><LI>Il rapporto tra superficie trasparente complessiva e superficie utile è "
                  "inferiore al 18%</FONT>\r\n"
                  "<FONT color=#008000><LI>Le trasmittanze delle strutture dell'edificio sono inferiori ai "
                  "limiti</FONT>\r\n"
                  "<FONT color=#008000>Articolo 4 comma 8 VERIFICATO.</FONT> L'EP viene posto pari al valore limite (" +
                  ep + " kWh/m²)\r\n");

    // Too much glazing: the alternative fails with its red header.
    c->SetAw(19);
    c->SetVerifiche("");
    EXPECT_FALSE(c->VerificaArticolo4Comma2());
    EXPECT_FALSE(c->GetEPHFissato());
    EXPECT_TRUE(c->GetVerifiche().ends_with("<FONT color=#FF0000>Articolo 4 comma 8 NON VERIFICATO</FONT>\r\n"))
        << c->GetVerifiche();

    // Without heating plants the global efficiency has no limit and no line.
    c->SetVerifiche("");
    EXPECT_TRUE(c->VerificaRendimentoGlobale(false));
    EXPECT_EQ(c->GetetagHLim(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(c->GetVerifiche(), "");
}

TEST_F(Verifiche, TheHTLimitRowFollowsShapeAndWork)
{
    using enum TUNITipoIntervento;
    struct Caso {
        TUNITipoIntervento Tipo;
        double Sd;
        char Zona;
        double Limite;
    };
    const Caso casi[] = {
        {ueInterventoNuovaCostruzione, 700, 'E', 0.50},        // S/V exactly 0.7
        {ueInterventoNuovaCostruzione, 700 - 5e-6, 'E', 0.50}, // within the tolerance
        {ueInterventoNuovaCostruzione, 699, 'E', 0.55},
        {ueInterventoNuovaCostruzione, 400, 'E', 0.55},
        {ueInterventoNuovaCostruzione, 399, 'E', 0.75},
        {ueInterventoDemolizioneInf1000, 300, 'F', 0.70},
        {ueInterventoRistrutturazione1000, 700, 'E', 0.65},
        {ueInterventoRistrutturazione1000, 300, 'A', 0.73},
        {ueInterventoAmpliamento, 800, 'C', 0.70},
    };
    for (const Caso &caso : casi) {
        engine->SetTipoIntervento(caso.Tipo);
        engine->SetZonaClimatica(caso.Zona);
        c->Imposta(TUNIClasse::uecE11, 100, caso.Sd, 1000);
        c->VerificaHT();
        EXPECT_DOUBLE_EQ(c->GetHTlim(), caso.Limite) << int(caso.Tipo) << " " << caso.Sd << " " << caso.Zona;
    }
    engine->SetZonaClimatica(0);
    EXPECT_THROW(c->VerificaHT(), EUNIException) << "no column without a climatic zone";
}

TEST_F(Verifiche, TheNearlyZeroEnergyStatusOfARenovationTakesTheNewBuildingHTLimit)
{
    auto nzeb = std::make_shared<TUNIEngine>();
    nzeb->SetDataApplicazione(engine->GetDataApplicazione());
    engine->SetEdificioRiferimentoNZEB(nzeb);
    for (auto [zona, limite] : {std::pair{'E', "0,50"}, std::pair{'B', "0,58"}}) {
        engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoRistrutturazione1000);
        engine->SetZonaClimatica(zona);
        c->Imposta(TUNIClasse::uecE11, 100, 700, 1000);
        c->SetVerifiche("");
        c->VerificaHT();
        const double riqualificazione = zona == 'E' ? 0.65 : 0.73;
        EXPECT_DOUBLE_EQ(c->GetHTlim(), riqualificazione) << zona;
        c->CalcolaNZEB();
        const std::string nzeb = c->GetVerificheNZEB();
        EXPECT_NE(nzeb.find(std::string("H'T (0,00) è inferiore al valore limite (") + limite + ")"),
                  std::string::npos)
            << nzeb;
        EXPECT_DOUBLE_EQ(c->GetHTlim(), riqualificazione) << "the renovation's own limit stays";
    }
}

TEST_F(Verifiche, RenovationWithInternalInsulationRaisesTheWallLimitByThirtyPercent)
{
    using enum TUNITipoIntervento;
    IUNIStrutturaPtr parete = Struttura(3, TUNITipoStruttura::uetsPareteEsterna);
    IUNICertificazioneStrutturaPtr item = ElementoStruttura(parete, TUNIDivisorio::ueNonDivisorio, 0.35);
    struct Caso {
        TUNITipoIntervento Tipo;
        bool Isolamento;
        double Uc, Ulim2;
        bool Passa;
    };
    const Caso casi[] = {
        {ueInterventoRistrutturazione, true, 0.35, 0.39, true},
        {ueInterventoRistrutturazione, true, 0.40, 0.39, false},
        {ueInterventoRistrutturazione, false, 0.35, 0.30, false},
        {ueInterventoRistrutturazione1000, true, 0.35, 0.30, false},
        {ueInterventoRistrutturazione1000, false, 0.30, 0.30, true},
    };
    for (const Caso &caso : casi) {
        engine->SetTipoIntervento(caso.Tipo);
        engine->SetIsolamentoInterno(caso.Isolamento);
        item->SetUc(caso.Uc);
        c->SetVerifiche("");
        EXPECT_EQ(c->VerificaTrasmittanze2015(), caso.Passa) << caso.Uc << " " << caso.Isolamento;
        EXPECT_DOUBLE_EQ(item->GetUlim(), 0.30);
        EXPECT_DOUBLE_EQ(item->GetUlim2(), caso.Ulim2);
        EXPECT_EQ(c->GetVerifiche(), caso.Passa ? "<FONT color=#008000><LI>Le trasmittanze delle strutture "
                                                  "dell'edificio sono inferiori ai limiti</FONT>\r\n"
                                                : "<FONT color=#FF0000><LI>Alcune strutture dell'edificio hanno "
                                                  "trasmittanza superiore al limite</FONT>\r\n");
    }
}

TEST_F(Verifiche, AnElementWithoutALimitIsLeftOutNotFailed)
{
    // The 2015 rules give no limit for glazing.
    IUNIVetrataPtr vetro = engine->GetVetrate()->Add();
    vetro->SetID(8);
    IUNICertificazioneVetrataPtr item = c->GetVetrate()->Add();
    item->SetID(8);
    item->SetVetrata(vetro);
    item->SetDivisorio(TUNIDivisorio::ueNonDivisorio);
    item->SetU(9);
    EXPECT_TRUE(c->VerificaTrasmittanzeLimite(false, false));
    EXPECT_EQ(item->GetUlim(), 0);
    // Before them glazing has a limit in zone E (1.7) and the same item fails.
    engine->SetDataApplicazione(k20150930);
    EXPECT_FALSE(c->VerificaTrasmittanzeLimite(false, false));
    EXPECT_DOUBLE_EQ(item->GetUlim(), 1.7);
}

TEST_F(Verifiche, DividersAreCheckedInZonesCToFOnly)
{
    engine->SetDataApplicazione(k20150930);
    IUNIStrutturaPtr divisorio = Struttura(4, TUNITipoStruttura::uetsPareteInterna);
    IUNICertificazioneStrutturaPtr item = ElementoStruttura(divisorio, TUNIDivisorio::ueDivisorio, 0.9);
    engine->SetZonaClimatica('B');
    EXPECT_TRUE(c->VerificaDivisori());
    EXPECT_EQ(c->GetVerifiche(), "");
    EXPECT_EQ(item->GetUlim(), 0);
    engine->SetZonaClimatica('E');
    EXPECT_FALSE(c->VerificaDivisori());
    EXPECT_DOUBLE_EQ(item->GetUlim(), 0.8);
    EXPECT_EQ(c->GetVerifiche(), "<FONT color=#FF0000><LI>L'edificio è realizzato in zona C, D, E o F. Alcune "
                                 "trasmittanze dei divisori tra alloggi o unità immobiliari confinanti o delle "
                                 "strutture esterne dei locali non riscaldati sono superiori al limite di 0,8 "
                                 "W/m²K</FONT>\r\n");
}

TEST_F(Verifiche, AStructureFacingOnlyNorthIsExemptFromTheMassCheck)
{
    IUNIStrutturaPtr parete = Struttura(3, TUNITipoStruttura::uetsPareteEsterna);
    IUNICertificazioneStrutturaPtr item = ElementoStruttura(parete, TUNIDivisorio::ueNonDivisorio, 0.3);
    item->SetVerificaMassa(true);
    ASSERT_TRUE(item->GetEspostaSoloNord());
    EXPECT_TRUE(c->VerificaMassaSuperficiale2015());
    EXPECT_FALSE(item->GetVerificaMassa());
    EXPECT_TRUE(item->GetMassaVerificata());
    EXPECT_TRUE(c->GetVerificaMasse());
    // With no structure left to check, no line says that one passed.
    EXPECT_EQ(c->GetVerifiche(), "");

    // A roof in the check and a wall left out of the works: the roof's line alone.
    IUNIStrutturaPtr tetto = Struttura(4, TUNITipoStruttura::uetsSoffittoEsterno);
    IUNICertificazioneStrutturaPtr copertura = ElementoStruttura(tetto, TUNIDivisorio::ueNonDivisorio, 0.3);
    copertura->SetVerificaMassa(true);
    copertura->SetEspostaSoloNord(false);
    IUNIStrutturaPtr esclusa = Struttura(5, TUNITipoStruttura::uetsPareteEsterna);
    esclusa->SetEscludi(true);
    IUNICertificazioneStrutturaPtr muro = ElementoStruttura(esclusa, TUNIDivisorio::ueNonDivisorio, 0.3);
    muro->SetVerificaMassa(true);
    muro->SetEspostaSoloNord(false);
    c->SetVerifiche("");
    EXPECT_TRUE(c->VerificaMassaSuperficiale2015());
    EXPECT_EQ(c->GetVerifiche(), "<FONT color=#008000><LI>La trasmittanza termica periodica delle strutture "
                                 "orizzontali o inclinate è inferiore a (0,18 W/m²K)</FONT>\r\n");
}

// ---------------------------------------------------------------------------
// Renewables and plants

TEST_F(Verifiche, RenewableLimitsByDatePlaceAndBonus)
{
    struct Caso {
        TDateTime Data;
        bool CentroStorico, Pubblico, Bonus;
        double Quota, QuotaACS, K;
    };
    // Around each boundary of the permit date: the first band reaches up to
    // 31 Dec 2013; in 2017 the power already takes K = 50, the share stays 35 %.
    constexpr TDateTime k20120531 = 41060, k20131231 = 41639, k20140101 = 41640;
    constexpr TDateTime k20171231 = 43100, k20180101 = 43101;
    const Caso casi[] = {
        {k20120531, false, false, false, 20, 50, 80},
        {k20131231, false, false, false, 20, 50, 80},
        {k20131231 + 0.5, false, false, false, 20, 50, 80},
        {k20140101, false, false, false, 35, 50, 65},
        {k20161231, false, false, false, 35, 50, 65},
        {k20170101, false, false, false, 35, 50, 50},
        {k20171231 + 0.99, false, false, false, 35, 50, 50},
        {k20180101, false, false, false, 50, 50, 50},
        {k20131231, true, true, true, 14.3, 35.75, 80},
        {k20161231, true, true, false, 19.25, 27.5, 65},
        {k20161231, true, true, true, 25.025, 35.75, 65},
        {k20180101, false, true, true, 71.5, 71.5, 50},
    };
    for (const Caso &caso : casi) {
        engine->SetDataApplicazione(caso.Data);
        engine->SetCentroStorico(caso.CentroStorico);
        engine->SetEdificioPubblico(caso.Pubblico);
        c->SetModoVolume(caso.Bonus);
        EXPECT_NEAR(c->GetQuotaFERLimite(), caso.Quota, 1e-9) << caso.Data << caso.CentroStorico << caso.Bonus;
        EXPECT_NEAR(c->GetQuotaFERACSLimite(), caso.QuotaACS, 1e-9);
        EXPECT_EQ(c->GetCoefficienteKFV(), caso.K);
    }
}

TEST_F(Verifiche, DistrictHeatingAloneHasNoShareLinesButThePowerCheckRuns)
{
    Generatore("Teleriscaldamento", {ueServizioRiscaldamento});
    EXPECT_EQ(c->GetQuotaFERLimite(), 0);
    EXPECT_EQ(c->GetQuotaFERACSLimite(), 0);
    EXPECT_TRUE(c->VerificaFERACS());
    EXPECT_TRUE(c->VerificaQuotaFER());
    EXPECT_EQ(c->GetVerifiche(), "");
    edificio->SetSuperficiePianta(65);
    EXPECT_FALSE(c->VerificaPotenzaFV());
    EXPECT_EQ(c->GetVerifiche(), "<FONT color=#FF0000><LI>La potenza elettrica degli impianti alimentati da fonti "
                                 "rinnovabili (0,0 kWp) è inferiore al valore limite (1,0 kWp)</FONT>\r\n");
    // A second heating generator of another kind brings the shares back.
    Generatore("GeneratoreElettrico", {ueServizioRiscaldamento});
    EXPECT_EQ(c->GetQuotaFERLimite(), 35);
}

// The required power is the footprint over K: without a footprint neither the
// power check nor the alternative that weighs it can be made, and neither passes.
TEST_F(Verifiche, WithoutTheFootprintTheRenewablePowerCannotBeCheckedAndNeverPasses)
{
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    c->SoloFER = true;
    Mensile(c->GetQPnren()->GetServizio(ueServizioAcquaCalda), 100);
    Mensile(c->GetQPnren()->GetServizio(ueServizioRiscaldamento), 1);
    Generatore("GeneratoreCombustione", {ueServizioRiscaldamento});
    ASSERT_FALSE(c->IsSuperficiePiantaNota());
    c->CalcolaVerifiche();
    const std::string v = c->GetVerifiche();
    EXPECT_FALSE(c->GetVerificaFER());
    EXPECT_FALSE(c->GetVerificata());
    EXPECT_NE(v.find(std::string("<FONT color=#FF0000><LI>") + kPotenzaFVNonVerificabile + "</FONT>\r\n"),
              std::string::npos)
        << v;
    EXPECT_NE(v.find("<FONT color=#FF0000><LI>Criterio alternativo fonti rinnovabili non verificabile: manca la "
                     "superficie in pianta dell'edificio al livello del terreno</FONT>\r\n"),
              std::string::npos)
        << v;
    EXPECT_EQ(v.find("potenza elettrica degli impianti alimentati da fonti rinnovabili (0,0 kWp) è superiore"),
              std::string::npos)
        << v;
    // Typed, the power is checked against it.
    edificio->SetSuperficiePianta(130);
    c->CalcolaVerifiche();
    EXPECT_NE(c->GetVerifiche().find("(0,0 kWp) è inferiore al valore limite (2,0 kWp)"), std::string::npos)
        << c->GetVerifiche();
}

TEST_F(Verifiche, TheCogenerationUnitMustSaveEnergy)
{
    EXPECT_TRUE(c->VerificaPES());
    EXPECT_EQ(c->GetVerifiche(), "") << "no unit, no line";
    Generatore("Cogeneratore", {ueServizioRiscaldamento});
    const std::string xml = engine->GetXML();
    const std::string zero = "<PES>0</PES>";
    ASSERT_NE(xml.find(zero), std::string::npos);
    struct Caso {
        const char *PES;
        bool Passa;
        const char *Riga;
    };
    const Caso casi[] = {
        {"0.05", true, "<FONT color=#008000><LI>L'indice PES del cogeneratore (0,050) è maggiore di zero.</FONT>\r\n"},
        {"0", false, "<FONT color=#FF0000><LI>L'indice PES del cogeneratore (0,000) è minore di zero.</FONT>\r\n"},
        {"-0.1", false, "<FONT color=#FF0000><LI>L'indice PES del cogeneratore (-0,100) è minore di zero.</FONT>\r\n"},
    };
    for (const Caso &caso : casi) {
        std::string testo = xml;
        testo.replace(testo.find(zero), zero.size(), std::string("<PES>") + caso.PES + "</PES>");
        auto altro = std::make_shared<TEngineProva>();
        altro->LoadXML(testo);
        auto certificato = std::dynamic_pointer_cast<TCertificazioneProva>(altro->GetCertificazioni()->FindByID(30));
        ASSERT_NE(certificato, nullptr);
        EXPECT_EQ(certificato->VerificaPES(), caso.Passa) << caso.PES;
        EXPECT_EQ(certificato->GetVerifiche(), caso.Riga);
    }
}

TEST_F(Verifiche, AReplacedGeneratorBelowTheReferenceEfficiencyFallsBackOnTheGeneratorLimits)
{
    engine->SetTipoInterventoImpianto(TUNITipoInterventoImpianto::ueInterventoSostituzione);
    auto riferimento = std::make_shared<TUNIEngine>();
    riferimento->SetDataApplicazione(k20151001);
    IUNICertificazionePtr rc = riferimento->GetCertificazioni()->Add();
    rc->SetID(30);
    Mensile(rc->GetQHnd(), 100);
    Mensile(rc->GetQPnren()->GetServizio(ueServizioRiscaldamento), 125);
    engine->SetEdificioRiferimento(riferimento);
    // Efficiency 0.5 against the reference building's 0.8.
    Mensile(c->GetQHnd(), 10);
    Mensile(c->GetQPnren()->GetServizio(ueServizioRiscaldamento), 20);
    const std::string efficienza = "<FONT color=#FF0000><LI>L'efficienza dell'impianto di riscaldamento (0,5000) è "
                                   "inferiore al limite (0,8000) calcolato per l'edificio di riferimento</FONT>\r\n"
                                   "<FONT color=#FF0000>Verifica efficienza media stagionale dell'impianto termico di "
                                   "riscaldamento NEGATIVA.</FONT> Segue verifica alternativa\r\n";

    // A boiler must meet its nominal limit and its 30 % load limit together:
    // both lines are printed, and either failing fails the service.
    auto caldaia = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(
        Generatore("GeneratoreCombustione", {ueServizioRiscaldamento}, 24));
    const double limite100 = 90 + 2 * std::log10(24.0), limite30 = 85 + 3 * std::log10(24.0);
    struct Caso {
        double eta100, eta30;
        bool Rispettate;
    };
    for (const Caso &caso : {Caso{90, 92, false}, Caso{95, 88, false}, Caso{95, 92, true}, Caso{90, 88, false}}) {
        SCOPED_TRACE(std::to_string(caso.eta100) + " / " + std::to_string(caso.eta30));
        caldaia->Seteta100(caso.eta100);
        caldaia->Seteta30(caso.eta30);
        c->SetVerifiche("");
        EXPECT_EQ(c->VerificaEfficienzaServizio(ueServizioRiscaldamento), caso.Rispettate);
        EXPECT_DOUBLE_EQ(c->GetetaHlim(), 0.8);
        EXPECT_DOUBLE_EQ(caldaia->Geteta100Lim(), limite100);
        EXPECT_DOUBLE_EQ(caldaia->Geteta30Lim(), limite30);
        const bool ok100 = caso.eta100 >= limite100, ok30 = caso.eta30 >= limite30;
        char righe[1024];
        std::snprintf(righe, sizeof righe,
                      "<FONT color=#%s><LI>Il rendimento termico utile (%.1f%%) è %s al valore limite "
                      "(%.1f%%)</FONT>\r\n"
                      "Requisito richiesto inoltre, insieme al rendimento termico utile nominale: rendimento "
                      "termico utile al 30%% della potenza nominale\r\n"
                      "<FONT color=#%s><LI>Il rendimento termico utile al 30%% della potenza nominale (%.1f%%) è "
                      "%s al valore limite (%.1f%%)</FONT>\r\n"
                      "<FONT color=#%s>Le disposizioni vigenti in tema di uso razionale dell'energia per il "
                      "servizio di riscaldamento si intendono %s</FONT>\r\n",
                      ok100 ? "008000" : "FF0000", caso.eta100, ok100 ? "superiore" : "inferiore", limite100,
                      ok30 ? "008000" : "FF0000", caso.eta30, ok30 ? "superiore" : "inferiore", limite30,
                      caso.Rispettate ? "008000" : "FF0000", caso.Rispettate ? "RISPETTATE" : "NON RISPETTATE");
        // The figures as the verdicts write them, with a decimal comma.
        for (char *q = righe + 1; *q; ++q)
            if (*q == '.' && std::isdigit(static_cast<unsigned char>(q[-1])) &&
                std::isdigit(static_cast<unsigned char>(q[1])))
                *q = ',';
        EXPECT_EQ(c->GetVerifiche(), efficienza + righe);
    }

    // A generator the alternative does not know fails it by name.
    caldaia->SetEscludi(true);
    Generatore("GeneratoreElettrico", {ueServizioRiscaldamento});
    c->SetVerifiche("");
    EXPECT_FALSE(c->VerificaEfficienzaServizio(ueServizioRiscaldamento));
    EXPECT_EQ(c->GetVerifiche(), efficienza +
                                     "<FONT color=#FF0000><LI>Sono presenti generatori per il servizio di "
                                     "riscaldamento non contemplati nella verifica alternativa</FONT>\r\n"
                                     "<FONT color=#FF0000>Le disposizioni vigenti in tema di uso razionale "
                                     "dell'energia per il servizio di riscaldamento si intendono NON "
                                     "RISPETTATE</FONT>\r\n");

    // At the reference efficiency the service passes; what the alternative
    // finds is still reported, as lines that decide nothing.
    Mensile(c->GetQHnd(), 16);
    c->SetVerifiche("");
    EXPECT_TRUE(c->VerificaEfficienzaServizio(ueServizioRiscaldamento));
    const std::string v = c->GetVerifiche();
    EXPECT_TRUE(v.starts_with("<FONT color=#008000><LI>L'efficienza dell'impianto di riscaldamento (0,8000)")) << v;
    EXPECT_EQ(Conta(v, "#FF0000"), 0u) << v;
    EXPECT_EQ(Conta(v, "<FONT color=#808080><LI>Sono presenti generatori"), 1u) << v;
    EXPECT_EQ(Conta(v, "si intendono"), 0u) << v;
}

TEST_F(Verifiche, AReplacedBoilerHasItsLimitsAndVerdictsWhateverTheSeasonalEfficiency)
{
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoRistrutturazione);
    engine->SetTipoInterventoImpianto(TUNITipoInterventoImpianto::ueInterventoSostituzione);
    auto riferimento = std::make_shared<TUNIEngine>();
    riferimento->SetDataApplicazione(k20151001);
    IUNICertificazionePtr rc = riferimento->GetCertificazioni()->Add();
    rc->SetID(30);
    Mensile(rc->GetQHnd(), 100);
    Mensile(rc->GetQPnren()->GetServizio(ueServizioRiscaldamento), 125);
    engine->SetEdificioRiferimento(riferimento);
    // Efficiency 0.9 against the reference building's 0.8: the service passes on it.
    Mensile(c->GetQHnd(), 18);
    Mensile(c->GetQPnren()->GetServizio(ueServizioRiscaldamento), 20);
    auto caldaia = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(
        Generatore("GeneratoreCombustione", {ueServizioRiscaldamento}, 24));
    // 92.76 % at full load and 89.14 % at 30 % for 24 kW.
    const double limite100 = 90 + 2 * std::log10(24.0), limite30 = 85 + 3 * std::log10(24.0);
    struct Caso {
        double eta100, eta30;
        const char *Colore100, *Colore30;
    };
    for (const Caso &caso : {Caso{97, 106, "008000", "008000"}, Caso{91, 106, "808080", "008000"},
                             Caso{97, 88, "008000", "808080"}}) {
        SCOPED_TRACE(std::to_string(caso.eta100) + " / " + std::to_string(caso.eta30));
        caldaia->Seteta100(caso.eta100);
        caldaia->Seteta30(caso.eta30);
        caldaia->Seteta100Lim(0);
        caldaia->Seteta30Lim(0);
        c->SetVerifiche("");
        EXPECT_TRUE(c->VerificaEfficienzaServizio(ueServizioRiscaldamento));
        EXPECT_DOUBLE_EQ(caldaia->Geteta100Lim(), limite100);
        EXPECT_DOUBLE_EQ(caldaia->Geteta30Lim(), limite30);
        const std::string v = c->GetVerifiche();
        EXPECT_NE(v.find(std::string("<FONT color=#") + caso.Colore100 + "><LI>Il rendimento termico utile ("),
                  std::string::npos)
            << v;
        EXPECT_NE(v.find(std::string("<FONT color=#") + caso.Colore30 +
                         "><LI>Il rendimento termico utile al 30% della potenza nominale ("),
                  std::string::npos)
            << v;
        EXPECT_EQ(Conta(v, "#FF0000"), 0u) << v;
        EXPECT_EQ(Conta(v, "si intendono"), 0u) << v;
    }
    // Works that replace nothing set no generator limit.
    engine->SetTipoInterventoImpianto(TUNITipoInterventoImpianto::ueInterventoNuovaInstallazione);
    caldaia->Seteta100Lim(0);
    c->SetVerifiche("");
    EXPECT_TRUE(c->VerificaEfficienzaServizio(ueServizioRiscaldamento));
    EXPECT_EQ(caldaia->Geteta100Lim(), 0);
    EXPECT_EQ(Conta(c->GetVerifiche(), "<FONT"), 1u) << c->GetVerifiche();
}

TEST_F(Verifiche, GeneratorLimitsOfThe2015Rules)
{
    using enum TUNIPompaDiCaloreTipo;
    struct Caso {
        TUNIPompaDiCaloreTipo Tipo;
        bool Elettrica, Modulante;
        double Pn;
        TUNIServizio Servizio;
        double Limite;
    };
    const Caso casi[] = {
        {uePompaDiCaloreAriaAcqua, true, true, 40, ueServizioRiscaldamento, 3.5 * 0.95},
        {uePompaDiCaloreAriaAcqua, true, false, 40, ueServizioRiscaldamento, 3.5},
        {uePompaDiCaloreAriaAcqua, true, true, 40, ueServizioAcquaCalda, 3.0 * 0.95},
        {uePompaDiCaloreAriaAcqua, true, false, 20, ueServizioRiscaldamento, 3.8},
        {uePompaDiCaloreAriaAria, true, false, 10, ueServizioAcquaCalda, 3.0},
        {uePompaDiCaloreTerrenoAcqua, true, true, 10, ueServizioRiscaldamento, 4.0 * 0.95},
        {uePompaDiCaloreAcquaAria, false, true, 10, ueServizioRiscaldamento, 1.5},
        {uePompaDiCaloreAcquaAria, false, false, 10, ueServizioAcquaCalda, 0.6},
    };
    for (const Caso &caso : casi) {
        auto p = PompaDiCalore(caso.Tipo, caso.Elettrica, caso.Modulante, caso.Pn, 3, {caso.Servizio});
        EXPECT_NEAR(c->GetRendimentoGeneratoreLimite2015(p, caso.Servizio), caso.Limite, 1e-12)
            << int(caso.Tipo) << " " << caso.Pn;
    }
    IUNIGeneratorePtr caldaia = Generatore("GeneratoreCombustione", {ueServizioRiscaldamento}, 500);
    EXPECT_NEAR(c->GetRendimentoGeneratoreLimite2015(caldaia, ueServizioRiscaldamento), 90 + 2 * std::log10(400.0),
                1e-12);
    IUNIGeneratorePtr elettrico = Generatore("GeneratoreElettrico", {ueServizioRiscaldamento});
    EXPECT_EQ(c->GetRendimentoGeneratoreLimite2015(elettrico, ueServizioRiscaldamento),
              -std::numeric_limits<double>::infinity());
}

// ---------------------------------------------------------------------------
// Retrofit

TEST_F(Verifiche, RetrofitLimitsOfBoilersAndHeatPumps)
{
    using enum TUNIPompaDiCaloreTipo;
    auto condensazione = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(
        Generatore("GeneratoreCombustione", {ueServizioRiscaldamento}, 500));
    condensazione->SetTipo(TUNIGeneratoreCombustioneTipo::ueGeneratoreCombustioneCondensazione);
    condensazione->Seteta100(99);
    // A standard boiler has no retrofit requirement.
    auto standard = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(
        Generatore("GeneratoreCombustione", {ueServizioRiscaldamento}, 24));
    auto ariaAcqua = PompaDiCalore(uePompaDiCaloreAriaAcqua, true, true, 40, 3.7, {ueServizioRiscaldamento});
    auto acquaAcqua = PompaDiCalore(uePompaDiCaloreAcquaAcqua, true, true, 12, 4.0,
                                    {ueServizioRiscaldamento, ueServizioRaffrescamento});
    acquaAcqua->SetEER1(4.5);
    auto gas = PompaDiCalore(uePompaDiCaloreAriaAcqua, false, false, 10, 1.2, {ueServizioAcquaCalda});

    EXPECT_FALSE(c->VerificaGeneratoriDetrazioni());

    EXPECT_NEAR(condensazione->Geteta100LimRiq(), 93 + 2 * std::log10(400.0), 1e-12);
    EXPECT_EQ(standard->Geteta100LimRiq(), 0);
    EXPECT_NEAR(ariaAcqua->GetCOPLim(), 3.8 * 0.95, 1e-12);
    EXPECT_NEAR(acquaAcqua->GetCOPLim(), 4.085, 1e-12);
    EXPECT_NEAR(acquaAcqua->GetEERLim(), 4.18, 1e-12);
    EXPECT_NEAR(gas->GetCOPLim(), 1.38, 1e-12);
    const std::string riq = c->GetVerificheRiqualificazione();
    EXPECT_EQ(riq, "<FONT color=#008000><LI>Il rendimento termico utile (99,0%) è superiore al valore limite "
                   "(98,2%)</FONT>\r\n"
                   "<FONT color=#008000><LI>Il coefficiente di prestazione (COP = 3,70) è superiore al limite "
                   "(3,61)</FONT>\r\n"
                   "<FONT color=#FF0000><LI>Il coefficiente di prestazione (COP = 4,00) è inferiore al limite "
                   "(4,08)</FONT>\r\n"
                   "<FONT color=#008000><LI>L'indice di efficienza energetica (EER = 4,50) è superiore al limite "
                   "(4,18)</FONT>\r\n"
                   "<FONT color=#008000><LI>Il coefficiente di prestazione della pompa di calore per la produzione "
                   "di acs (COP elettrico = 3,00) è superiore al limite (2,60)</FONT>\r\n");
    EXPECT_EQ(c->GetVerifiche(), "");
}

// ---------------------------------------------------------------------------
// Reference efficiencies

TEST_F(Verifiche, HotWaterAndCoolingLimitsAreTheReferenceBuildingsEfficiencies)
{
    auto riferimento = std::make_shared<TUNIEngine>();
    riferimento->SetDataApplicazione(k20151001);
    IUNISubalternoPtr s = riferimento->GetEdifici()->Add()->GetSubalterni()->Add();
    s->SetID(11);
    IUNICertificazionePtr rc = riferimento->GetCertificazioni()->Add();
    rc->SetID(30);
    rc->GetSubalterni()->Add()->SetIDSubalterno(11);
    auto servita = std::dynamic_pointer_cast<TUNIZonaTermica>(s->GetZoneTermiche()->Add());
    auto nonServita = std::dynamic_pointer_cast<TUNIZonaTermica>(s->GetZoneTermiche()->Add());
    IUNICentraleTermicaPtr centrale = riferimento->GetCentraliTermiche()->Add();
    centrale->SetID(1);
    AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName("GeneratoreElettrico"))
        ->SetServizi({ueServizioAcquaCalda, ueServizioRaffrescamento});
    servita->GetCentraliTermiche()->Add(centrale, {ueServizioAcquaCalda, ueServizioRaffrescamento});
    Mensile(servita->GetQWnd(), 30);
    Mensile(servita->GetQCnd(), 10);
    Mensile(nonServita->GetQWnd(), 1000);
    Mensile(nonServita->GetQCnd(), 1000);
    Mensile(rc->GetQPnren()->GetServizio(ueServizioAcquaCalda), 40);
    Mensile(rc->GetQPren()->GetServizio(ueServizioAcquaCalda), 20);
    Mensile(rc->GetQPnren()->GetServizio(ueServizioRaffrescamento), 8);

    EXPECT_TRUE(std::isnan(engine->GetEtaWLimite(c)));
    engine->SetEdificioRiferimento(riferimento);
    EXPECT_DOUBLE_EQ(engine->GetEtaWLimite(c), 360.0 / (480 + 240));
    EXPECT_DOUBLE_EQ(engine->GetEtaCLimite(c), 120.0 / 96);
    engine->SetDataApplicazione(k20150930);
    EXPECT_TRUE(std::isnan(engine->GetEtaWLimite(c)));
    EXPECT_TRUE(std::isnan(engine->GetEtaCLimite(c)));
}

// ---------------------------------------------------------------------------
// Check items from the rooms

class ElementiVerifica : public Verifiche {
protected:
    IUNILocalePtr Locale(const std::shared_ptr<TUNIZonaTermica> &Z)
    {
        IUNILocalePtr l = Z->GetLocali()->Add();
        l->SetID(++ultimoLocale);
        l->SetTi(20);
        return l;
    }
    IUNILocaleStrutturaPtr Superficie(const IUNILocalePtr &L, const IUNIStrutturaPtr &S, double Area,
                                      TUNIEsposizione Esposizione, const std::string &Facciata,
                                      const IUNILocalePtr &Adiacente = nullptr)
    {
        IUNILocaleStrutturaPtr e = L->GetStrutture()->Add();
        e->SetStruttura(S);
        e->SetU(S->GetU());
        e->SetAreaLorda(Area);
        e->SetEsposizione(Esposizione);
        e->SetFacciata(Facciata);
        if (Adiacente) e->SetLocaleAdiacente(Adiacente);
        std::dynamic_pointer_cast<TUNILocaleStruttura>(e)->Calcola();
        return e;
    }
    IUNIStrutturaPtr Struttura(int32_t ID, TUNITipoStruttura Tipo, double U)
    {
        IUNIStrutturaPtr s = Verifiche::Struttura(ID, Tipo);
        s->SetU(U);
        return s;
    }
    void SetUp() override
    {
        Verifiche::SetUp();
        for (int m = 1; m <= 12; ++m) {
            engine->GetTe()->SetValue(m, m);
            engine->GetPve()->SetValue(m, 800);
        }
        engine->SetURi(0.5);
    }
    int32_t ultimoLocale = 0;
};

TEST_F(ElementiVerifica, OneItemPerStructureAndPartitionWithTheWorstFacade)
{
    using enum TUNITipoStruttura;
    using enum TUNIEsposizione;
    auto fredda = std::dynamic_pointer_cast<TUNIZonaTermica>(subalterno->GetZoneTermiche()->Add());
    fredda->SetID(6);
    fredda->SetRiscaldata(false);
    fredda->Setbtrdes(0.5);
    IUNILocalePtr soggiorno = Locale(zona), cucina = Locale(zona), garage = Locale(fredda);

    IUNIStrutturaPtr parete = Struttura(101, uetsPareteEsterna, 0.3);
    IUNIStrutturaPtr nord = Struttura(102, uetsPareteEsterna, 0.4);
    IUNIStrutturaPtr interna = Struttura(104, uetsPareteInterna, 0.5);
    IUNIStrutturaPtr versoGarage = Struttura(105, uetsPareteInterna, 0.6);
    IUNIStrutturaPtr esternaGarage = Struttura(106, uetsPareteEsterna, 0.7);
    IUNILocaleStrutturaPtr sud = Superficie(soggiorno, parete, 10, ueSud, "Sud");
    Superficie(cucina, parete, 10, ueNord, "Nord");
    IUNILocaleStrutturaPtr soloNord = Superficie(soggiorno, nord, 5, ueNordOvest, "Nord");
    Superficie(soggiorno, interna, 8, ueOrizzontale, "", cucina);
    IUNILocaleStrutturaPtr garageLato = Superficie(soggiorno, versoGarage, 12, ueOrizzontale, "Interna", garage);
    IUNILocaleStrutturaPtr garageEsterno = Superficie(garage, esternaGarage, 20, ueEst, "Est");

    // A window on the north-east and north-west fronts only.
    IUNIFinestraPtr finestra = engine->GetFinestre()->Add();
    finestra->SetID(201);
    finestra->SetTipo(uetsPareteEsterna);
    for (TUNIEsposizione e : {ueNordEst, ueNordOvest}) {
        IUNILocaleStrutturaPtr muro = Superficie(cucina, parete, 6, e, "Retro");
        IUNIStrutturaFinestraPtr w = muro->GetFinestre()->Add();
        w->SetFinestra(finestra);
        w->SetFronteStrada(true);
        for (int m = 1; m <= 12; ++m) w->Getggl()->SetValue(m, 0.6);
    }

    for (TDateTime data : {k20151001, k20150930}) {
        engine->SetDataApplicazione(data);
        engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNessuno);
        c->CalcolaVerifiche();
        IUNICertificazioneStrutturePtr strutture = c->GetStrutture();
        // The wall between rooms of the same unit makes no item.
        EXPECT_EQ(strutture->Trova(104, TUNIDivisorio::ueNonDivisorio), nullptr);
        EXPECT_EQ(strutture->Trova(104, TUNIDivisorio::ueDivisorio), nullptr);
        ASSERT_EQ(strutture->GetCount(), 4) << data;

        IUNICertificazioneStrutturaPtr p = strutture->Trova(101, TUNIDivisorio::ueNonDivisorio);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->GetEspostaSoloNord());
        EXPECT_EQ(p->GetFacciate()->GetCount(), 3);  // Sud, Nord, Retro
        EXPECT_NEAR(p->GetUc(), sud->GetUc(), 1e-12);
        EXPECT_TRUE(p->GetVerificaGlaser());
        EXPECT_TRUE(p->GetVerificaMassa());
        IUNICertificazioneStrutturaPtr n = strutture->Trova(102, TUNIDivisorio::ueNonDivisorio);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->GetEspostaSoloNord());
        EXPECT_NEAR(n->GetU(), soloNord->GetUm(), 1e-12);

        // Toward the unheated zone: halved by its design factor under the 2015 rules only.
        IUNICertificazioneStrutturaPtr g = strutture->Trova(105, TUNIDivisorio::ueNonDivisorio);
        ASSERT_NE(g, nullptr);
        const double f = data == k20151001 ? 0.5 : 1;
        EXPECT_NEAR(g->GetFacciate()->GetItem(0)->GetHm(), garageLato->GetUm() * garageLato->GetAm() * f, 1e-12);
        EXPECT_NEAR(g->GetU(), garageLato->GetUm() * f, 1e-12);
        // Before 2015 a structure toward an unheated room is checked for condensation too.
        EXPECT_EQ(g->GetVerificaGlaser(), data != k20151001);

        // The unheated zone is scanned once, after the certificate's zones.
        IUNICertificazioneStrutturaPtr e = strutture->Trova(106, TUNIDivisorio::ueDivisorio);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->GetFacciate()->GetItem(0)->GetAm(), garageEsterno->GetAm(), 1e-12);
        EXPECT_EQ(strutture->GetItem(3)->GetID(), 106);

        ASSERT_EQ(c->GetFinestre()->GetCount(), 1);
        IUNICertificazioneFinestraPtr w = c->GetFinestre()->GetItem(0);
        EXPECT_TRUE(w->GetEspostaSoloNord());
        EXPECT_EQ(w->Getgglsh(), 0);
        EXPECT_TRUE(w->GetFronteStrada());
    }
}

TEST_F(ElementiVerifica, TheSolarFactorCheckTakesTheWindowsInTheWorksAtNormalIncidence)
{
    using enum TUNITipoStruttura;
    using enum TUNITipoIntervento;
    IUNILocalePtr soggiorno = Locale(zona);
    IUNILocaleStrutturaPtr sud = Superficie(soggiorno, Struttura(101, uetsPareteEsterna, 0.3), 10,
                                            TUNIEsposizione::ueSud, "Sud");
    IUNIFinestraPtr finestra = engine->GetFinestre()->Add();
    finestra->SetID(201);
    finestra->SetTipo(uetsPareteEsterna);
    finestra->Setggln(0.6);
    IUNIStrutturaFinestraPtr w = sud->GetFinestre()->Add();
    w->SetFinestra(finestra);
    // The glazing's factor of the monthly gains, its angular correction applied.
    for (int m = 1; m <= 12; ++m) w->Getggl()->SetValue(m, 0.54);
    struct Caso {
        const char *Nome;
        TUNITipoIntervento Lavori;
        bool Esclusa, Assoluto;
        double Schermo;
        const char *Riga;  // nullptr: no line of the check
    };
    const Caso casi[] = {
        {"no screen", ueInterventoRistrutturazione, false, false, 1,
         "<FONT color=#FF0000><LI>Il fattore di trasmissione solare massimo (0,60) è superiore al limite (0,35)"},
        {"a screen halving it", ueInterventoRistrutturazione1000, false, false, 0.5,
         "<FONT color=#008000><LI>Il fattore di trasmissione solare massimo (0,30) è inferiore al limite (0,35)"},
        {"a screen's own transmittance", ueInterventoRistrutturazione, false, true, 0.34,
         "<FONT color=#008000><LI>Il fattore di trasmissione solare massimo (0,34) è inferiore al limite (0,35)"},
        {"the window not in the works", ueInterventoRistrutturazione, true, false, 1, nullptr},
        {"a new building", ueInterventoNuovaCostruzione, false, false, 1, nullptr},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.Nome);
        engine->SetTipoIntervento(caso.Lavori);
        finestra->SetEscludi(caso.Esclusa);
        w->SetFattoreRiduzioneAssoluto(caso.Assoluto);
        w->SetFattoreRiduzione(caso.Schermo);
        c->CalcolaVerifiche();
        const std::string v = c->GetVerifiche();
        EXPECT_EQ(c->IsVerificaGglshRichiesta(), caso.Riga != nullptr);
        if (caso.Riga)
            EXPECT_NE(v.find(caso.Riga), std::string::npos) << v;
        else
            EXPECT_EQ(v.find("fattore di trasmissione solare"), std::string::npos) << v;
    }
}

TEST_F(ElementiVerifica, AStructureItemKeepsTheConditionsOfItsMostSevereSurface)
{
    using enum TUNITipoStruttura;
    using enum TUNIEsposizione;
    IUNIStrutturaPtr parete = Struttura(101, uetsPareteEsterna, 0.3);
    IUNIStrutturaPtr tetto = Struttura(102, uetsSoffittoEsterno, 0.25);
    IUNIStrutturaPtr pavimento = Struttura(103, uetsPavimentoEsterno, 0.3);
    IUNILocalePtr locale = Locale(zona);
    IUNILocaleStrutturaPtr nord = Superficie(locale, parete, 10, ueNord, "Nord");
    IUNILocaleStrutturaPtr sud = Superficie(locale, parete, 10, ueSud, "Sud");
    auto item = [&](const IUNIStrutturaPtr &S) {
        IUNICertificazioneStrutturaPtr i = c->GetStrutture()->Add();
        i->SetID(S->GetID());
        i->SetStruttura(S);
        return i;
    };
    auto ti = [](double T) {
        TUNIMonthValues v;
        for (int m = 1; m <= 12; ++m) v[m] = T;
        return v;
    };
    IUNICertificazioneStrutturaPtr p = item(parete);
    struct Passo {
        IUNILocaleStrutturaPtr Superficie;
        double Ti, TiAttesa;
        bool SoloNord;
    };
    const Passo passi[] = {
        {nord, 20, 20, true},
        {nord, 22, 22, true},  // more severe: taken
        {sud, 18, 22, false},  // milder: the conditions stay, the exposure does not
        {sud, 22, 22, false},
    };
    for (const Passo &passo : passi) {
        p->PreparaGlaser(passo.Superficie, ti(passo.Ti), 10, 4);
        EXPECT_DOUBLE_EQ(p->GetTi()->GetValue(1), passo.TiAttesa) << passo.Ti;
        EXPECT_DOUBLE_EQ(p->GetTe()->GetValue(1), 1);
        // Outside the heating months the inside is at least 18 degrees.
        EXPECT_DOUBLE_EQ(p->GetTi()->GetValue(7), 18);
        EXPECT_EQ(p->GetEspostaSoloNord(), passo.SoloNord);
    }
    EXPECT_NEAR(p->GetURe()->GetValue(3), 800 / PressioneSaturazione(3), 1e-12);
    EXPECT_TRUE(p->GetVerificaGlaser());
    EXPECT_TRUE(p->GetVerificaMassa());

    // A roof sees the outside 2 degrees colder; an external floor has no mass check.
    IUNICertificazioneStrutturaPtr r = item(tetto);
    r->PreparaGlaser(Superficie(locale, tetto, 100, ueOrizzontale, "Tetto"), ti(20), 10, 4);
    EXPECT_DOUBLE_EQ(r->GetTe()->GetValue(5), 3);
    EXPECT_TRUE(r->GetVerificaMassa());
    IUNICertificazioneStrutturaPtr f = item(pavimento);
    f->PreparaGlaser(Superficie(locale, pavimento, 100, ueOrizzontale, "Pavimento"), ti(20), 10, 4);
    EXPECT_FALSE(f->GetVerificaMassa());
    EXPECT_TRUE(f->GetVerificaGlaser());
}

TEST_F(ElementiVerifica, AnUnheatedZoneOfAnotherUnitIsScannedAfterTheCertificatesZones)
{
    using enum TUNITipoStruttura;
    using enum TUNIEsposizione;
    IUNISubalternoPtr cantine = engine->GetEdifici()->GetItem(0)->GetSubalterni()->Add();
    cantine->SetID(12);  // not in the certificate
    auto fredda = std::dynamic_pointer_cast<TUNIZonaTermica>(cantine->GetZoneTermiche()->Add());
    fredda->SetID(7);
    fredda->SetRiscaldata(false);
    IUNILocalePtr soggiorno = Locale(zona), cantina = Locale(fredda), altraCantina = Locale(fredda);
    IUNIStrutturaPtr solaio = Struttura(301, uetsPavimentoInterno, 0.8);
    IUNIStrutturaPtr muro = Struttura(302, uetsPareteEsterna, 1.2);
    IUNIStrutturaPtr altro = Struttura(303, uetsPareteEsterna, 1.5);
    // Two surfaces toward two rooms of the same unheated zone: it is listed once.
    Superficie(soggiorno, solaio, 30, ueOrizzontale, "Pavimento", cantina);
    Superficie(soggiorno, solaio, 20, ueOrizzontale, "Pavimento", altraCantina);
    IUNILocaleStrutturaPtr esterno = Superficie(cantina, muro, 15, ueSud, "Sud");
    // A zone with no surface toward the certificate's rooms stays out.
    auto lontana = std::dynamic_pointer_cast<TUNIZonaTermica>(cantine->GetZoneTermiche()->Add());
    lontana->SetRiscaldata(false);
    Superficie(Locale(lontana), altro, 15, ueSud, "Sud");

    c->CalcolaVerifiche();
    IUNICertificazioneStrutturePtr strutture = c->GetStrutture();
    ASSERT_EQ(strutture->GetCount(), 2);
    EXPECT_EQ(strutture->GetItem(0)->GetID(), 301);
    EXPECT_EQ(strutture->GetItem(0)->GetDivisorio(), TUNIDivisorio::ueNonDivisorio);
    IUNICertificazioneStrutturaPtr e = strutture->GetItem(1);
    EXPECT_EQ(e->GetID(), 302);
    EXPECT_EQ(e->GetDivisorio(), TUNIDivisorio::ueDivisorio);
    EXPECT_NEAR(e->GetFacciate()->GetItem(0)->GetAm(), esterno->GetAm(), 1e-12);
    // Not a room of a calculated zone: no condensation check.
    EXPECT_FALSE(e->GetVerificaGlaser());
}

// ---------------------------------------------------------------------------
// Audit consumptions

TEST_F(Verifiche, AuditConsumptionsOneRowPerBilledCarrier)
{
    IUNICombustibiliPtr combustibili = engine->GetCombustibili();
    IUNICombustibilePtr metano = combustibili->Add();
    metano->SetID(1);
    metano->SetPCI(10);
    // The same fuel listed twice, and a fuel never billed.
    combustibili->Add()->SetID(1);
    IUNICombustibilePtr gasolio = combustibili->Add();
    gasolio->SetID(2);
    gasolio->SetPCI(12);

    IUNIGeneratorePtr caldaia = Generatore("GeneratoreCombustione", {ueServizioRiscaldamento, ueServizioAcquaCalda});
    caldaia->SetCombustibile(metano);
    Mensile(caldaia->GetQgnin()->GetServizio(ueServizioRiscaldamento), 100);
    Mensile(caldaia->GetQgnin()->GetServizio(ueServizioAcquaCalda), 20);
    for (int m = 1; m <= 12; ++m) {
        collegamento->SetFattore(ueServizioRiscaldamento, m, 0.5);
        collegamento->SetFattore(ueServizioAcquaCalda, m, 0.25);
    }
    // Additional loads count for their own fuel only.
    auto carico = zona->GetCarichiTermici()->Add();
    carico->SetCombustibile(metano);
    carico->SetEnergiaAnnuale(340);
    auto altro = zona->GetCarichiTermici()->Add();
    altro->SetCombustibile(gasolio);
    altro->SetEnergiaAnnuale(999);

    auto fattura = [&](int32_t Combustibile, bool Elettrico, double Consumo, double Costo, double Prezzo) {
        IUNIFatturaItemPtr f = subalterno->GetFatture()->Add();
        f->SetIDCombustibile(Combustibile);
        f->SetElettrico(Elettrico);
        f->SetConsumo(Consumo);
        f->SetCosto(Costo);
        f->SetPrezzo(Prezzo);
    };
    fattura(1, false, 1000, 800, 0.8);
    fattura(1, false, 1200, 1080, 0.9);
    fattura(0, true, 3000, 600, 0.2);
    Mensile(zona->GetQelin()->GetServizio(ueServizioRaffrescamento), 10);
    Mensile(zona->GetQelused()->GetServizio(ueServizioRaffrescamento), 1);
    Mensile(zona->GetQaux()->GetServizio(ueServizioRiscaldamento), 2);
    Mensile(zona->GetQauxApp(), 3);
    Mensile(zona->GetQelusedApp(), 0.5);

    c->CalcolaDiagnosi();
    IUNIConsumiDiagnosiItemsPtr righe = c->GetConsumiDiagnosi();
    ASSERT_EQ(righe->GetCount(), 2);
    IUNIConsumoDiagnosiItemPtr gas = righe->GetItem(0);
    EXPECT_EQ(gas->GetIDCombustibile(), 1);
    EXPECT_DOUBLE_EQ(gas->GetConsumoEffettivo(), 1100);
    EXPECT_DOUBLE_EQ(gas->GetCostoEffettivo(), 940);
    EXPECT_DOUBLE_EQ(gas->GetPrezzo(), 0.85);
    // (1200 x 0.5 + 240 x 0.25 + 340) / PCI 10
    EXPECT_DOUBLE_EQ(gas->GetConsumoTeorico(), 100);
    EXPECT_DOUBLE_EQ(gas->GetCostoTeorico(), 85);
    IUNIConsumoDiagnosiItemPtr luce = righe->GetItem(1);
    EXPECT_EQ(luce->GetIDCombustibile(), 0);
    EXPECT_DOUBLE_EQ(luce->GetConsumoEffettivo(), 3000);
    // 120 - 12 + 24 + 36 - 6 kWh
    EXPECT_DOUBLE_EQ(luce->GetConsumoTeorico(), 162);
    EXPECT_DOUBLE_EQ(luce->GetCostoTeorico(), 0.2 * 162);

    // A second run starts again.
    c->CalcolaDiagnosi();
    EXPECT_EQ(righe->GetCount(), 2);
}

// Bills for parts of one year add up to that year; whole-year bills give
// their mean: two half-year electricity bills of 600 and 560 kWh are 1160 kWh
// a year, not 580.
TEST_F(Verifiche, AuditActualConsumptionIsAYearlyFigure)
{
    struct Bolletta {
        int da[3], a[3];
        double consumo, costo, prezzo;
    };
    const struct {
        const char *caso;
        std::vector<Bolletta> bollette;
        double consumo, costo, prezzo;
    } casi[] = {
        {"two whole years: their mean",
         {{{2022, 1, 1}, {2022, 12, 31}, 1000, 200, 0.20}, {{2023, 1, 1}, {2023, 12, 31}, 1200, 300, 0.25}},
         1100, 250, 0.225},
        {"two halves of one year: their sum",
         {{{2023, 1, 1}, {2023, 6, 30}, 600, 120, 0.20}, {{2023, 7, 1}, {2023, 12, 31}, 560, 140, 0.25}},
         1160, 260, 0.225},
        {"a whole year and two halves of the next",
         {{{2022, 1, 1}, {2022, 12, 31}, 1000, 200, 0.20},
          {{2023, 1, 1}, {2023, 6, 30}, 600, 120, 0.20},
          {{2023, 7, 1}, {2023, 12, 31}, 560, 140, 0.25}},
         1080, 230, 0.65 / 3},
        {"a heating season across the new year is one year",
         {{{2022, 10, 15}, {2023, 4, 15}, 900, 90, 0.10}}, 900, 90, 0.10},
    };
    for (const auto &k : casi) {
        SCOPED_TRACE(k.caso);
        subalterno->GetFatture()->Clear();
        for (const Bolletta &b : k.bollette) {
            IUNIFatturaItemPtr f = subalterno->GetFatture()->Add();
            f->SetElettrico(true);
            f->SetDataInizio(EncodeDate(b.da[0], b.da[1], b.da[2]));
            f->SetDataFine(EncodeDate(b.a[0], b.a[1], b.a[2]));
            f->SetConsumo(b.consumo);
            f->SetCosto(b.costo);
            f->SetPrezzo(b.prezzo);
        }
        c->CalcolaDiagnosi();
        IUNIConsumiDiagnosiItemsPtr righe = c->GetConsumiDiagnosi();
        ASSERT_EQ(righe->GetCount(), 1);
        EXPECT_DOUBLE_EQ(righe->GetItem(0)->GetConsumoEffettivo(), k.consumo);
        EXPECT_DOUBLE_EQ(righe->GetItem(0)->GetCostoEffettivo(), k.costo);
        EXPECT_DOUBLE_EQ(righe->GetItem(0)->GetPrezzo(), k.prezzo);
    }
}

} // namespace
