/*
 * Calculates the monthly heat exchange of pipes and ducts, and declares which of their data are
 * saved. Each item climbs its owner chain for what it does not hold: its list gives the carrier,
 * the list's network the services and the period, the engine the zones and climate. Calcola clears
 * the old results, refreshes Ta through CalcolaTa and then fills Ueff and Qdl. Tw for water, or
 * Tsup for air, must therefore be set beforehand.
 */
#include "engine/plants/Tubazioni.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/Distribuzione.h"

#include <cmath>
#include <numbers>

namespace kelvo::engine {

namespace {

// These sets are compared for equality, so a network that serves cooling together with another
// service does not count as cooling.
constexpr TUNIServizi kSoloAcquaCalda{TUNIServizio::ueServizioAcquaCalda};
constexpr TUNIServizi kSoloRaffrescamento{TUNIServizio::ueServizioRaffrescamento};

// Heat capacity of water, kWh/(m3 K).
constexpr double kCapacitaAcqua = 1.162;
// The water left in a dwelling's hot-water pipe cools down this many times a day.
constexpr double kRaffreddamentiGiorno = 3;

} // namespace

// ---------------------------------------------------------------------------
// TUNITubazione

KELVO_PROPERTIES(TUNITubazione)
{
    using T = TUNITubazione;
    // The Stored conditions depend on the carrier and services found through the owner, so what is
    // saved changes with the list the pipe sits in.
    P.Add("Tipo", &T::FTipo).Stored(&T::IsAcqua);
    P.Add("Ubicazione", &T::FUbicazione);
    P.Add("IDZonaTermica", &T::FIDZonaTermica).Stored(&T::IsZonaSalvata);
    P.Add("IDZonaTermicaRec", &T::FIDZonaTermicaRec).Stored(&T::IsZonaRecSalvata);
    P.Add("Isolata", &T::FIsolata).Stored(&T::IsAcqua);
    P.Add("U", &T::FU);
    P.Add("L", &T::FL);
    P.Add("P", &T::FP).Stored(&T::IsAria);
    P.Add("D", &T::FD);
    P.Add("krh", &T::Fkrh);
    P.Add("Tw", &T::FTw).Stored(&T::IsAcqua);
    P.Add("Ta", &T::FTa);
    P.Add("TipoFlusso", &T::FTipoFlusso).Stored(&T::IsAria);
    P.Add("V", &T::FV).Stored(&T::IsAria);
    P.Add("Sezione", &T::FSezione).Stored(&T::IsAria);
    P.Add("Tsup", &T::FTsup).Stored(&T::IsAria);
    P.Add("Ueff", &T::FUeff);
    P.Add("Qdl", &T::FQdl);
}

// The four series are created once and the getters hand out these same objects; the calculations
// refill them rather than replace them.
TUNITubazione::TUNITubazione(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection),
      FTw(std::make_shared<TUNIDoubleCollection>(this)),
      FTa(std::make_shared<TUNIDoubleCollection>(this)),
      FUeff(std::make_shared<TUNIDoubleCollection>(this)),
      FQdl(std::make_shared<TUNIDoubleCollection>(this))
{
}

std::shared_ptr<IUNITubazioni> TUNITubazione::Lista() const { return Supports<IUNITubazioni>(GetOwner()); }

IUNIDistribuzionePtr TUNITubazione::Distribuzione() const
{
    std::shared_ptr<IUNITubazioni> lista = Lista();
    return lista ? lista->GetDistribuzione() : nullptr;
}

TUNIFluidoTermovettore TUNITubazione::GetFluido() const
{
    std::shared_ptr<IUNITubazioni> lista = Lista();
    return lista ? lista->GetFluido() : TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua;
}

TUNIServizi TUNITubazione::GetServizi() const
{
    std::shared_ptr<IUNITubazioni> lista = Lista();
    return lista ? lista->GetServizi() : TUNIServizi{};
}

// A pipe outside a list counts as water, since GetFluido falls back to it.
bool TUNITubazione::IsAcqua() const { return GetFluido() == TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua; }
bool TUNITubazione::IsAria() const { return GetFluido() == TUNIFluidoTermovettore::ueFluidoTermovettoreAria; }

bool TUNITubazione::IsZonaSalvata() const
{
    // A buried water pipe takes its ambient from the engine's mean temperature, so a zone would
    // mean nothing for it.
    return FUbicazione == TUNITubazioneUbicazione::ueTubazioneUbicazioneZona && !IsInterrata();
}

bool TUNITubazione::IsZonaRecSalvata() const
{
    return IsAcqua() && IsZonaSalvata() && GetServizi() == kSoloAcquaCalda;
}

IUNIZonaTermicaPtr TUNITubazione::Zona(int32_t ID) const
{
    if (ID == 0) return nullptr;
    IUNIEnginePtr engine = kelvo::engine::GetEngine(GetOwner());
    return engine ? engine->FindZonaTermica(ID) : nullptr;
}

IUNIZonaTermicaPtr TUNITubazione::GetZonaTermica() const { return Zona(FIDZonaTermica); }
void TUNITubazione::SetZonaTermica(const IUNIZonaTermicaPtr &Value) { FIDZonaTermica = Value ? Value->GetID() : 0; }
IUNIZonaTermicaPtr TUNITubazione::GetZonaTermicaRec() const { return Zona(FIDZonaTermicaRec); }
void TUNITubazione::SetZonaTermicaRec(const IUNIZonaTermicaPtr &Value)
{
    FIDZonaTermicaRec = Value ? Value->GetID() : 0;
}

void TUNITubazione::TaSenzaScambio()
{
    // Equal temperatures make dT zero in Calcola, whichever sign the service gives it.
    for (int m = 1; m <= 12; ++m) FTa->SetValue(m, IsAcqua() ? FTw->GetValue(m) : FTsup);
}

void TUNITubazione::CalcolaTa()
{
    IUNIEnginePtr engine = kelvo::engine::GetEngine(GetOwner());
    if (!engine) throw EUNIException("La tubazione non appartiene ad alcun motore di calcolo");
    // Burial is tested before the location and overrides it. It applies to water only: a duct of
    // the buried type still follows its location.
    if (IsInterrata()) {
        const double Tmedia = engine->GetTmedia();
        for (int m = 1; m <= 12; ++m) FTa->SetValue(m, Tmedia);
        return;
    }
    switch (FUbicazione) {
    case TUNITubazioneUbicazione::ueTubazioneUbicazioneZona: {
        // A zone that cannot be found gives no ambient to exchange heat with.
        IUNIZonaTermicaPtr zona = GetZonaTermica();
        if (!zona) {
            TaSenzaScambio();
            return;
        }
        // An unheated zone has its own temperature for each month, while a heated one gives a
        // single value for the whole year.
        if (!zona->GetRiscaldata()) {
            if (auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(zona))
                FTa->AssignValues(z->GetTi());
            else
                TaSenzaScambio();
            return;
        }
        const double Ti = GetServizi() == kSoloRaffrescamento ? zona->GetTiC() : zona->GetTiH();
        for (int m = 1; m <= 12; ++m) FTa->SetValue(m, Ti);
        return;
    }
    case TUNITubazioneUbicazione::ueTubazioneUbicazioneCentraleTermica: {
        IUNIDoubleCollectionPtr Te = engine->GetTe();
        // The plant room feels 30% of the gap between 20 degrees C and outside: Te = 0 gives 14,
        // Te = 30 gives 23.
        for (int m = 1; m <= 12; ++m) FTa->SetValue(m, 20 - (20 - Te->GetValue(m)) * 0.3);
        return;
    }
    case TUNITubazioneUbicazione::ueTubazioneUbicazioneEsterno: FTa->AssignValues(engine->GetTe()); return;
    }
}

void TUNITubazione::Calcola()
{
    FUeff->Clear();
    FQdl->Clear();
    CalcolaTa();
    IUNIDistribuzionePtr distribuzione = Distribuzione();
    IUNIPeriodoPtr periodo = distribuzione ? distribuzione->GetPeriodo() : nullptr;
    // Without a network or a period the results stay cleared, though Ta is already up to date.
    if (!periodo) return;
    const TUNIServizi servizi = GetServizi();
    const bool raffrescamento = servizi == kSoloRaffrescamento;

    // The network is known to exist here, because the period was read from it.
    if (IsAcqua() && servizi == kSoloAcquaCalda && distribuzione->GetZonaTermica()) {
        // A dwelling's own hot-water pipe loses the heat of the water it holds.
        const double contenuto =
            FD * FD * FL / 4 * std::numbers::pi * kRaffreddamentiGiorno * kCapacitaAcqua;
        // With D = 0.02 m, L = 10 m, 30 days and 30 K the loss is about 9.86 kWh. U plays no part,
        // and Ueff stays cleared on this path.
        for (int m = 1; m <= 12; ++m)
            FQdl->SetValue(m, periodo->GetGiorniMese(m) * contenuto *
                                  std::max(0.0, FTw->GetValue(m) - FTa->GetValue(m)));
        return;
    }

    for (int m = 1; m <= 12; ++m) {
        const int d = periodo->GetGiorniMese(m);
        // Months outside the network's period keep their cleared values.
        if (d == 0) continue;
        double dT = 0, Ueff = FU;
        if (IsAcqua()) {
            // In cooling the difference is reversed, so that a positive Qdl is heat entering the
            // colder water.
            dT = raffrescamento ? FTa->GetValue(m) - FTw->GetValue(m) : FTw->GetValue(m) - FTa->GetValue(m);
            const bool potenza = FTipo == TUNITubazioneTipo::ueTubazioneAria &&
                                 FUbicazione != TUNITubazioneUbicazione::ueTubazioneUbicazioneEsterno && !FIsolata;
            if (potenza) {
                // The power law of a bare pipe in air holds for a pipe warmer
                // than its ambient only: otherwise it exchanges nothing.
                if (dT < 0) dT = 0;
                // The loss thus grows with dT^1.3: at 30 K the factor on U is about 2.77. A
                // negative dT would make pow return NaN, hence the clamp above.
                Ueff = FU * std::pow(dT, 0.3);
            }
        } else {
            // Air has one temperature for all months, unlike the monthly Tw of water.
            dT = raffrescamento ? FTa->GetValue(m) - FTsup : FTsup - FTa->GetValue(m);
        }
        FUeff->SetValue(m, Ueff);
        // W/(m K) x m x K x hours / 1000 gives kWh: 0.2 x 10 x 30 over 31 days is 44.64 kWh.
        FQdl->SetValue(m, Ueff * FL * dT * d * 24 / 1000);
    }
}

// ---------------------------------------------------------------------------
// TUNITubazioni

KELVO_PROPERTIES(TUNITubazioni) {}

TUNITubazioni::TUNITubazioni(IXMLPersistent *AOwner, TUNIFluidoTermovettore AFluido)
    : TUNICollection(AOwner, &ClassOf<TUNITubazione>()), FFluido(AFluido)
{
}

IUNIEnginePtr TUNITubazioni::GetEngine() const { return kelvo::engine::GetEngine(GetOwner()); }

TUNIServizi TUNITubazioni::GetServizi() const
{
    IUNIDistribuzionePtr distribuzione = GetDistribuzione();
    // Without a network the set is empty and matches neither single-service constant, so the pipes
    // are reckoned with the heating sign.
    return distribuzione ? distribuzione->GetServizi() : TUNIServizi{};
}

IUNIDistribuzionePtr TUNITubazioni::GetDistribuzione() const { return Supports<IUNIDistribuzione>(GetOwner()); }

} // namespace kelvo::engine
