#include "engine/plants/Accumuli.h"

#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"

#include <algorithm>

namespace kelvo::engine {

// ---------------------------------------------------------------------------
// TUNIAccumulo

namespace {

// Temperature of a plant room, degrees C; also the fallback of a tank whose zone is missing.
constexpr double kTemperaturaCentraleTermica = 15;

} // namespace

TUNIAccumulo::TUNIAccumulo(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection),
      FQl(std::make_shared<TUNIDoubleCollection>(this)),
      FQlr(std::make_shared<TUNIDoubleCollection>(this))
{
}

KELVO_PROPERTIES(TUNIAccumulo)
{
    using T = TUNIAccumulo;
    P.Add("Servizi", &T::FServizi);
    P.Add("Tipo", &T::FTipo);
    P.Add("Ubicazione", &T::FUbicazione);
    P.Add("IDZonaTermica", &T::FIDZonaTermica).Stored(&T::IsInZona);
    // Through the setter, so that a file's Vbu (read later) overrides the copy.
    P.Add("Vnom", &T::GetVnom, &T::SetVnom);
    P.Add("kboll", &T::Fkboll);
    P.Add("Ts", &T::FTs);
    P.Add("Vbu", &T::FVbu);
    P.Add("faux", &T::Ffaux).Stored(&T::IsSolare);
    P.Add("x", &T::Fx).Stored(&T::IsSolare);
    P.Add("Vsol", &T::FVsol).Stored(&T::IsSolare);
    P.Add("Ql", &T::FQl);
    P.Add("Qlr", &T::FQlr);
}

void TUNIAccumulo::Assign(const IInterfacePtr &Source)
{
    TXMLPersistent::Assign(Source);
    if (auto *src = dynamic_cast<const TUNIAccumulo *>(AsPersistentObject(Source.get())))
        FIntegrazione = src->FIntegrazione;
}

void TUNIAccumulo::SetVnom(double Value)
{
    FVnom = Value;
    FVbu = Value;
}

IUNIEnginePtr TUNIAccumulo::Engine() const
{
    IUNIEnginePtr engine;
    FindEngine(const_cast<TUNIAccumulo *>(this)->SharedSelf<IInterface>(), engine);
    return engine;
}

IUNIZonaTermicaPtr TUNIAccumulo::GetZonaTermica() const
{
    if (FIDZonaTermica == 0) return nullptr;
    IUNIEnginePtr engine = Engine();
    return engine ? engine->FindZonaTermica(FIDZonaTermica) : nullptr;
}

void TUNIAccumulo::SetZonaTermica(const IUNIZonaTermicaPtr &Value) { FIDZonaTermica = Value ? Value->GetID() : 0; }

IUNIPeriodoPtr TUNIAccumulo::GetPeriodo() const
{
    auto centrale =
        FindOwnerSupporting<IUNICentraleTermica>(const_cast<TUNIAccumulo *>(this)->SharedSelf<IInterface>());
    if (!centrale) return nullptr;
    return FServizi.Contains(TUNIServizio::ueServizioRaffrescamento) ? centrale->GetPeriodoRaffrescaldamento()
                                                                      : centrale->GetPeriodoRiscaldamento();
}

TUNIMonthValues TUNIAccumulo::GetTemperaturaAmbiente() const
{
    TUNIMonthValues t;
    t.Fill(kTemperaturaCentraleTermica);
    switch (FUbicazione) {
    case TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona:
        // A zone that cannot be found counts as a plant room.
        if (auto zona = Supports<TUNIZonaTermica>(GetZonaTermica())) t = zona->GetTi()->GetValues();
        break;
    case TUNIAccumuloUbicazione::ueAccumuloUbicazioneCentraleTermica: break;
    case TUNIAccumuloUbicazione::ueAccumuloUbicazioneEsterno:
        if (IUNIEnginePtr engine = Engine()) t = engine->GetTe()->GetValues();
        break;
    }
    return t;
}

void TUNIAccumulo::CalcolaPerdite()
{
    FQl->Clear();
    FQlr->Clear();
    const bool acquaCalda = FServizi.Contains(TUNIServizio::ueServizioAcquaCalda);
    IUNIPeriodoPtr periodo = acquaCalda ? nullptr : GetPeriodo();
    const TUNIMonthValues ta = GetTemperaturaAmbiente();
    for (int m = 1; m <= 12; ++m) {
        // Hot water is stored all year; heating and cooling only on the days of the plant's period.
        const int giorni = acquaCalda ? GiorniMese[m] : (periodo ? periodo->GetGiorniMese(m) : 0);
        FQl->SetValue(m, std::max(0.0, (FTs - ta[m]) * Fkboll * giorni * 24 / 1000));
    }
    if (!IsSolare()) return;
    if (FVnom - 0 <= kUNITolerance) {
        FVsol = 0;
        return;
    }
    switch (FIntegrazione) {
    case 1: Fx = 0.7; break;
    case 2: Fx = 0.3; break;
    default: Fx = 1.0; break;
    }
    Ffaux = Fx * FVbu / FVnom;
    FVsol = FVnom - Fx * FVbu;
}

KELVO_PROPERTIES(TUNIAccumuli) {}

} // namespace kelvo::engine
