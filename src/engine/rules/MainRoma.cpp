#include "engine/rules/MainRoma.h"

#include "engine/plants/Generatori.h"
#include "engine/rules/MainRegionali.h"

#include <algorithm>

namespace kelvo::engine {

using namespace regionali;
using enum TUNITipoIntervento;

namespace {

bool NuovoORistrutturazioneTotale(const IUNIEngine &Engine)
{
    const TUNITipoIntervento t = Engine.GetTipoIntervento();
    return t == ueInterventoNuovaCostruzione || t == ueInterventoDemolizioneSup1000 ||
           t == ueInterventoRistrutturazione1000 ||
           (t == ueInterventoRistrutturazione && Engine.GetRistrutturazioneTotale());
}

bool TraUnoEQuattro(TUNITipoIntervento T) { return int(T) >= 1 && int(T) <= 4; }

const char *const kProduzioneOk =
    "La produzione di energia elettrica tramite fonti rinnovabili (%.0f kWh) è superiore al valore limite (%.0f kWh) ";
const char *const kProduzioneKo =
    "La produzione di energia elettrica tramite fonti rinnovabili (%.0f kWh) è inferiore al valore limite (%.0f kWh) ";

} // namespace

KELVO_PROPERTIES(TUNICertificazioneRoma) {}

void TUNICertificazioneRoma::CalcolaLimitiLocali()
{
    TUNICertificazione::CalcolaLimitiLocali();
    IUNIEnginePtr engine = Engine();
    if (std::isnan(FEPHLim) || !NuovoORistrutturazioneTotale(*engine)) return;
    const double r = std::clamp(FSuperficieDisperdente / FVolumeLordo, 0.2, 0.9);
    const double k = FClasse == TUNIClasse::uecE42 ? 0.2 : 0.4;
    FEPHLim *= 1 - (r - 0.2) / 0.7 * k;
}

bool TUNICertificazioneRoma::IsVerificaFERACSRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    return TUNICertificazione::IsVerificaFERACSRichiesta() || TraUnoEQuattro(engine->GetTipoIntervento()) ||
           engine->GetTipoInterventoImpianto() == TUNITipoInterventoImpianto::ueInterventoNuovaInstallazione ||
           (engine->GetTipoIntervento() == ueInterventoRistrutturazione && engine->GetRistrutturazioneTotale());
}

bool TUNICertificazioneRoma::IsVerificaFERRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    return TraUnoEQuattro(engine->GetTipoIntervento()) ||
           (engine->GetTipoIntervento() == ueInterventoRistrutturazione && engine->GetRistrutturazioneTotale());
}

double TUNICertificazioneRoma::GetQuotaFERACSLimite() const { return Engine()->GetCentroStorico() ? 20 : 50; }

bool TUNICertificazioneRoma::VerificaQuotaFER()
{
    bool r = TUNICertificazione::VerificaQuotaFER();
    if (FModoVolume) return r;
    IUNIEnginePtr engine = Engine();

    int abitazioni = 0;
    double posti = 0;
    PerOgniZona(*this, [&](const std::shared_ptr<TUNIZonaTermica> &zona) {
        const TUNIClasse classe = zona->GetClasse();
        if (classe == TUNIClasse::uecE11 || classe == TUNIClasse::uecE12) ++abitazioni;
        if (classe == TUNIClasse::uecE13) posti += zona->GetLimiteACSNum();
    });
    const double prodotta = Annuale(FQprenele);
    if (abitazioni > 0) {
        const double limite = abitazioni * 1000.0;
        AggiungiVerifica(limite - prodotta <= kTol, std::string(kProduzioneOk) + "[abitazioni]", false, Richiesta(), r,
                         {prodotta, limite}, std::string(kProduzioneKo) + "[abitazioni]");
    }
    if (posti > 0) {
        const double limite = posti * 1000 / 60;
        AggiungiVerifica(limite - prodotta <= kTol, std::string(kProduzioneOk) + "[strutture ricettive]", false,
                         Richiesta(), r, {prodotta, limite}, std::string(kProduzioneKo) + "[strutture ricettive]");
    }

    bool elettrici = false;
    PerOgniCentrale(*this, {TUNIServizio::ueServizioAcquaCalda},
                    [&](const IUNICentraleTermicaPtr &centrale, TUNIServizi) {
                        IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
                        for (int g = 0; g < generatori->GetCount(); ++g) {
                            IUNIGeneratorePtr gen = generatori->GetItem(g);
                            if (!gen->GetServizi().Contains(TUNIServizio::ueServizioAcquaCalda)) continue;
                            if (std::dynamic_pointer_cast<IUNIGeneratoreElettrico>(gen))
                                elettrici = true;
                            else if (std::dynamic_pointer_cast<IUNIScaldaAcqua>(gen) && engine->GetEnergiaElettrica() &&
                                     ObjectIdentity(gen->GetCombustibile()) ==
                                         ObjectIdentity(engine->GetEnergiaElettrica()))
                                elettrici = true;
                        }
                    });
    AggiungiVerifica(
        !elettrici, "Non sono presenti riscaldatori elettrici per la preparazione dell'acqua calda sanitaria", false,
        Richiesta(), r, {}, "Sono presenti riscaldatori elettrici per la preparazione dell'acqua calda sanitaria");
    return r;
}

std::shared_ptr<TUNIEngine> TUNIEngineRomaClass::Create() const { return std::make_shared<TUNIEngineRoma>(); }

TUNIEngineRoma::TUNIEngineRoma(IXMLPersistent *AOwner) : TUNIEngine(AOwner, ClassOf<TUNICertificazioneRoma>()) {}

const TUNIEngineClass &TUNIEngineRoma::Class()
{
    static const TUNIEngineRomaClass cls;
    return cls;
}

KELVO_PROPERTIES(TUNIEngineRoma) {}

} // namespace kelvo::engine
