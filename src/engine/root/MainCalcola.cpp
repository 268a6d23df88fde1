// The calculation of a filled engine: the site's derived climate, the
// envelope elements and buildings, the soil and wind tables, then the steps
// of the zones, heating plants, electric plants and certificates in one
// fixed interleaved order, since every step consumes what the steps before
// it produced.

#include "engine/core/Verifiche.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "engine/root/Main.h"

#include <cmath>
#include <functional>

namespace kelvo::engine {

namespace {

// Daily irradiation in MJ/m2 over the seconds of a day, as W/m2.
constexpr double kMJGiornoInW = 0.0864;

// Ground reflectance of the vertical planes' irradiation.
constexpr double kAlbedo = 0.2;

// The azimuths of the vertical planes whose irradiance the engine keeps:
// south, south-east or -west, east or west, north-east or -west, north.
constexpr double kAzimutVerticali[5] = {0, 45, 90, 135, 180};

// Runs Passo on every item of a collection, in order. The count is read
// again at each turn: a step may add items (the zones' balance adds the
// virtual plants), and those take part in the passes after it.
template <class Item>
void PerOgni(const IUNICollectionOf<Item> &Collezione, const std::function<void(Item &)> &Passo)
{
    for (int i = 0; i < Collezione.GetCount(); ++i) Passo(*Collezione.GetItem(i));
}

} // namespace

void TUNIEngine::CalcolaTemperatureMedie()
{
    double somma = 0;
    for (int m = 1; m <= 12; ++m) somma += GiorniMese[m] * FTe->GetValue(m);
    FTmedia = somma / kGiorniAnno;
    for (int m = 1; m <= 12; ++m) {
        FTcielo->SetValue(m, 18 - 51.6 * std::exp(-FPve->GetValue(m) / 1000));
        FTcw->SetValue(m, FTmedia);
    }
}

void TUNIEngine::CalcolaIsolazioni()
{
    for (int m = 1; m <= 12; ++m) FIsolH->SetValue(m, (FHb->GetValue(m) + FHd->GetValue(m)) / kMJGiornoInW);

    TUNIMonthValues albedo;
    albedo.Fill(kAlbedo);
    const std::shared_ptr<TUNIDoubleCollection> verticali[5] = {FIsolS, FIsolSEO, FIsolEO, FIsolNEO, FIsolN};
    for (int k = 0; k < 5; ++k) {
        IUNIDoubleCollectionPtr irradiazione = CalcolaIrradiazione(albedo, 90, kAzimutVerticali[k]);
        for (int m = 1; m <= 12; ++m) verticali[k]->SetValue(m, irradiazione->GetValue(m) / kMJGiornoInW);
    }
}

void TUNIEngine::PreparaStrutture()
{
    const IUNIStrutture &strutture = *FStrutture;
    for (int i = 0; i < strutture.GetCount(); ++i) strutture.GetItem(i)->Calcola();
    // The imposed heat capacity is in kJ/(m2K); the structures keep J/(m2K).
    if (!FCalcoloAnaliticoCapacitaTermica)
        for (int i = 0; i < strutture.GetCount(); ++i) strutture.GetItem(i)->SetC(FCapacitaTermica * 1000);

    const IUNIVetrate &vetrate = *FVetrate;
    for (int i = 0; i < vetrate.GetCount(); ++i) vetrate.GetItem(i)->CalculateU();
    const IUNIFinestre &finestre = *FFinestre;
    for (int i = 0; i < finestre.GetCount(); ++i) finestre.GetItem(i)->Calcola();
    const IUNIPorte &porte = *FPorte;
    for (int i = 0; i < porte.GetCount(); ++i) porte.GetItem(i)->Calcola();
}

void TUNIEngine::CalcolaEdifici()
{
    const IUNIEdifici &edifici = *FEdifici;
    for (int i = 0; i < edifici.GetCount(); ++i) edifici.GetItem(i)->CalcolaB();
}

bool TUNIEngine::Calcola()
{
    FErrors->Clear();
    CalcolaTemperatureMedie();
    CalcolaIsolazioni();
    PreparaStrutture();
    CalcolaEdifici();
    // The tables win over a stored value unless the user chose a value of their own.
    if (FTipoTerreno != TUNITipoTerreno::ueTerrenoCustom) FLambdaTerreno = GetLambdaTerrenoTipo(FTipoTerreno);
    if (FEsposizioneVento != TUNIEsposizioneVento::uevCustom) Ffw = GetFwEsposizione(FEsposizioneVento);

    IUNIZoneTermicheListPtr zone = GetZoneTermiche();
    auto perOgniZona = [&zone](void (IUNIZonaTermica::*Passo)()) {
        for (int i = 0; i < zone->GetCount(); ++i) (*zone->GetItem(i).*Passo)();
    };
    const IUNICentraliTermiche &centrali = *FCentraliTermiche;
    auto perOgniCentrale = [&centrali](void (IUNICentraleTermica::*Passo)()) {
        PerOgni<IUNICentraleTermica>(centrali, [Passo](IUNICentraleTermica &c) { (c.*Passo)(); });
    };

    perOgniZona(&IUNIZonaTermica::Prepara);
    perOgniZona(&IUNIZonaTermica::CalcolaCoefficienti);
    perOgniZona(&IUNIZonaTermica::CalcolaApportiSolari);
    // The plants take the zones' ventilation flows before the balance,
    // which creates the virtual plants; those join from the next step on.
    perOgniCentrale(&IUNICentraleTermica::PreparaVentilazione);
    perOgniZona(&IUNIZonaTermica::CalcolaBilancio);
    perOgniCentrale(&IUNICentraleTermica::PreparaCalcolo);
    perOgniZona(&IUNIZonaTermica::CalcolaSistemaAcquaCalda);
    // Hot water first: its tank losses recovered in the zones lower their heating need.
    perOgniCentrale(&IUNICentraleTermica::CalcolaAcquaCalda);
    for (int i = 0; i < zone->GetCount(); ++i) {
        IUNIZonaTermicaPtr z = zone->GetItem(i);
        z->CalcolaSistemaRiscaldamento();
        z->CalcolaSistemaRaffrescamento();
    }
    perOgniCentrale(&IUNICentraleTermica::CalcolaDistribuzione);
    // Every plant's distribution before any plant's generators.
    perOgniCentrale(&IUNICentraleTermica::CalcolaGeneratori);
    perOgniZona(&IUNIZonaTermica::CalcolaEnergiaElettrica);
    PerOgni<IUNICentraleElettrica>(*FCentraliElettriche, [](IUNICentraleElettrica &c) { c.Calcola(); });
    perOgniZona(&IUNIZonaTermica::CalcolaEnergiaElettricaProdotta);
    perOgniZona(&IUNIZonaTermica::CalcolaEnergiaPrimaria);
    PerOgni<IUNICertificazione>(*FCertificazioni, [this](IUNICertificazione &c) {
        c.Calcola();
        if (FDiagnosi) c.CalcolaDiagnosi();
    });
    if (FDiagnosi)
        for (int i = 0; i < zone->GetCount(); ++i) {
            IUNIZonaTermicaPtr z = zone->GetItem(i);
            if (z->GetCalcolata()) z->CalcolaDiagnosi();
        }
    return FErrors->GetCount() == 0;
}

void TUNIEngine::CalcolaCertificazioni()
{
    PerOgni<IUNICertificazione>(*FCertificazioni, [](IUNICertificazione &c) { c.CalcolaVerifiche(); });
}

} // namespace kelvo::engine
