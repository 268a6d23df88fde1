// The zone's ventilation: the constant coefficient of the reference balance
// and the monthly flows and coefficients of the effective balance.

#include "engine/core/Utils.h"
#include "engine/core/Verifiche.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/UTA.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo::engine {

namespace {

// A flow in m3/h as a heat-transfer coefficient in W/K: rho c of air,
// 1200 J/(m3 K), over 3600 s/h.
double Coefficiente(double Portata) { return Portata / 3; }

} // namespace

void TUNIZonaTermica::CalcolaHve()
{
    if (FCalcoloqve0) Fqve0 = FRicambi * FVolumeNetto;
    Fqvemn = Fqve0 * Ffvet;
    FHve = FEscludiVentilazione ? 0 : Coefficiente(Fqvemn);
}

bool TUNIZonaTermica::HasUTAAttiva() const
{
    for (int i = 0; i < FCentraliTermiche->GetCount(); ++i) {
        IUNICentraleTermicaPtr centrale = FCentraliTermiche->GetItem(i)->GetCentraleTermica();
        if (centrale && centrale->IsUTAAttiva()) return true;
    }
    return false;
}

bool TUNIZonaTermica::HasUTARaffreddamentoAttiva() const
{
    for (int i = 0; i < FCentraliTermiche->GetCount(); ++i) {
        std::shared_ptr<IUNICentraleTermicaItem> link = FCentraliTermiche->GetItem(i);
        IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
        if (centrale && link->GetServizi().Contains(TUNIServizio::ueServizioRaffrescamento) &&
            centrale->IsUTARaffreddamentoAttiva())
            return true;
    }
    return false;
}

double TUNIZonaTermica::EfficienzaRecuperoUTA() const
{
    for (int i = 0; i < FCentraliTermiche->GetCount(); ++i) {
        std::shared_ptr<IUNICentraleTermicaItem> link = FCentraliTermiche->GetItem(i);
        IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
        if (!centrale || !centrale->GetHasUTA() || centrale->IsUTAAttiva() ||
            !link->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento))
            continue;
        if (auto unita = Supports<TUNIUTA>(centrale->GetUTA())) return unita->EfficienzaRecupero();
    }
    return 0;
}

void TUNIZonaTermica::CalcolaVentilazione()
{
    for (const Series &s : {FHveRiscaldamento, FHveRaffrescamento, FqvemnH, FqvemnC, FqveUTAH, FqveUTAC}) s->Clear();
    Fqvesup = 0;
    Fqveext = 0;

    if (FTipoVentilazione == TUNITipoVentilazione::ueVentilazioneNaturale) {
        for (int m = 1; m <= 12; ++m) {
            FqvemnH->SetValue(m, Fqvemn);
            FqvemnC->SetValue(m, Fqvemn);
            FHveRiscaldamento->SetValue(m, FHve);
            FHveRaffrescamento->SetValue(m, FHve);
        }
        return;
    }

    const bool uta = HasUTAAttiva();
    const bool utaFredda = HasUTARaffreddamentoAttiva();
    // A unit without a heating coil only moves the air: the balanced flow it
    // passes through its recovery unit enters the zone preheated.
    const double recuperoUTA =
        FTipoFlusso == TUNITipoFlusso::ueVentilazioneBilanciata && !FRecuperatore && !uta ? EfficienzaRecuperoUTA() : 0;
    FBeta = uta ? 1 : GetDailyUseFraction(FClasse);
    const double d = FFreeCooling && FBeta - 0.67 > 1e-8 ? 0.67 : FBeta;
    Fqvex1 = FVolumeNetto * Fn50 * Fe;
    if (FTipoFlusso == TUNITipoFlusso::ueVentilazioneImmissione ||
        FTipoFlusso == TUNITipoFlusso::ueVentilazioneBilanciata)
        Fqvesup = Fqve0;
    if (FTipoFlusso == TUNITipoFlusso::ueVentilazioneEstrazione ||
        FTipoFlusso == TUNITipoFlusso::ueVentilazioneBilanciata)
        Fqveext = Fqve0;
    Fqvedes = Fqvesup > Fqveext ? Fqvesup : Fqveext;
    Fqvef = Fqvedes > Fqve0 ? Fqvedes : Fqve0;
    const double squilibrio = (Fqvesup - Fqveext) / (FVolumeNetto * Fn50);
    Fqvex = Fqvex1 / (1 + (Ff / Fe) * squilibrio * squilibrio);
    Fqve0avg = FTipoVentilazione == TUNITipoVentilazione::ueVentilazioneIbrida ? FVolumeNetto * Fnavg : 0;

    // Without an engine there is no outdoor temperature: a treated supply
    // air then gives not-a-number factors.
    IUNIEnginePtr engine = GetEngine();
    IUNIDoubleCollectionPtr te = engine ? engine->GetTe() : nullptr;
    const double spento = Fqve0avg + Fqvex1;
    // The mechanical air of the day, whose share b of the outdoor
    // temperature difference reaches the zone.
    const double meccanicaH = Fqvef * FFCve * FBeta;
    const double meccanicaC = Fqvef * FFCve * (FFreeCooling ? d : FBeta);
    for (int m = 1; m <= 12; ++m) {
        const double Te = te ? te->GetValue(m) : std::numeric_limits<double>::quiet_NaN();
        double bH, bC;
        if (FTipoFlusso == TUNITipoFlusso::ueVentilazioneBilanciata && FRecuperatore) {
            bH = 1 - std::max(0.0, FetaV - 0.1);
            bC = 1;
        } else if (recuperoUTA > 0) {
            bH = 1 - recuperoUTA;
            bC = 1;
        } else if (uta || FTipoFlusso == TUNITipoFlusso::ueVentilazioneEstrazione || !FTrattamentoAria) {
            bH = bC = 1;
        } else {
            bH = (FTiH - FTsupH) / (FTiH - Te);
            bC = (FTiC - FTsupC) / (FTiC - Te);
        }
        FbveH->SetValue(m, bH);
        FbveC->SetValue(m, bC);
        if (std::fabs(Fqvef) <= 1e-8) continue;
        FqvemnH->SetValue(m, (bH * Fqvef * FFCve + Fqvex) * FBeta + spento * (1 - FBeta));
        if (FFreeCooling)
            FqvemnC->SetValue(m, (bC * Fqvenight * 1.5 + Fqvex) * 0.33 + spento * (0.67 - d) +
                                     d * (bC * Fqvef * FFCve + Fqvex));
        else
            FqvemnC->SetValue(m, (Fqvex + bC * Fqvef * FFCve) * FBeta + spento * (1 - FBeta));

        // The air a unit's coil brings to the supply temperature reaches the
        // zone at that temperature (no load when it is the room's); the
        // infiltration stays the zone's.
        double qH = FqvemnH->GetValue(m), qC = FqvemnC->GetValue(m);
        if (uta) {
            const double bz = FTrattamentoAria ? (FTiH - FTsupH) / (FTiH - Te) : 0;
            FqveUTAH->SetValue(m, meccanicaH);
            qH -= (bH - bz) * meccanicaH;
        }
        if (utaFredda) {
            const double bz = FTrattamentoAria ? (FTiC - FTsupC) / (FTiC - Te) : 0;
            FqveUTAC->SetValue(m, meccanicaC);
            qC -= (bC - bz) * meccanicaC;
        }
        FHveRiscaldamento->SetValue(m, Coefficiente(qH));
        FHveRaffrescamento->SetValue(m, Coefficiente(qC));
    }
}

} // namespace kelvo::engine
