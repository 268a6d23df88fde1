/*
 * Turns the description of a photovoltaic field into a peak power and an efficiency factor, then
 * multiplies these by the irradiation of each month to get its electricity. The setters store the
 * derived numbers together with a tag for the input they came from, so Calcola works from stored
 * values and looks nothing up in the tables. No setter reruns the calculation: after a change the
 * monthly series keep their old values until Calcola is called.
 */
#include "engine/plants/GeneratoriFotovoltaico.h"

#include "engine/core/Clima.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"

#include <string>

namespace kelvo::engine {

namespace {

// Reference irradiance of the peak power, kW/m2.
constexpr double kIref = 1;
// MJ in a kWh.
constexpr double kMJkWh = 3.6;

} // namespace

double FattoreEfficienzaVentilazione(TUNIGeneratoreFotovoltaicoVentilazione Ventilazione)
{
    using enum TUNIGeneratoreFotovoltaicoVentilazione;
    // The 0 of the default branch doubles as the invalid mark that SetVentilazioneModuli tests, so
    // a class added here needs a positive factor.
    switch (Ventilazione) {
    case ueGeneratoreModuliNonVentilati: return 0.70;
    case ueGeneratoreModuliModeratamenteVentilati: return 0.75;
    case ueGeneratoreModuliMoltoVentilati: return 0.80;
    default: return 0;
    }
}

double FattorePotenzaPiccoModulo(TUNIGeneratoreFotovoltaicoTipoModulo TipoModulo)
{
    using enum TUNIGeneratoreFotovoltaicoTipoModulo;
    switch (TipoModulo) {
    case ueGeneratoreModuloMonocristallino: return 0.15;
    case ueGeneratoreModuloSilicioMulticristallino: return 0.13;
    case ueGeneratoreModuloFilmSottileSilicioAmorfo: return 0.06;
    case ueGeneratoreModuloFilmSottileCIGS: return 0.105;
    case ueGeneratoreModuloFilmSottileCdTe: return 0.095;
    case ueGeneratoreModuloFilmSottileAltro: return 0.06;
    }
    // Reached only by a number outside the enumeration, for example one cast from an integer.
    throw EUNIException("Valore " + std::to_string(int(TipoModulo)) + " non valido");
}

// ---------------------------------------------------------------------------

TUNIGeneratoreFV::TUNIGeneratoreFV(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection),
      FAlbedo(std::make_shared<TUNIDoubleCollection>(this)),
      FEsol(std::make_shared<TUNIDoubleCollection>(this)),
      FQsolin(std::make_shared<TUNIDoubleCollection>(this)),
      FQelout(std::make_shared<TUNIDoubleCollection>(this))
{
}

// Read from XML the fields are set as stored, without the setters' derivations.
KELVO_PROPERTIES(TUNIGeneratoreFV)
{
    using T = TUNIGeneratoreFV;
    P.Add("Azimuth", &T::FAzimuth);
    P.Add("Tilt", &T::FTilt);
    P.Add("Albedo", &T::FAlbedo);
    P.Add("VentilazioneModuli", &T::FVentilazioneModuli);
    P.Add("FattoreEfficienzaSistema", &T::FFattoreEfficienzaSistema);
    P.Add("TipoCalcolo", &T::FTipoCalcolo);
    P.Add("TipoModulo", &T::FTipoModulo).Stored(&T::IsTipoModuloStored);
    P.Add("SuperficieCaptazione", &T::FSuperficieCaptazione);
    P.Add("FattorePotenzaPicco", &T::FFattorePotenzaPicco).Stored(&T::IsFattorePotenzaPiccoStored);
    // Carries no storage condition: reading does not multiply area by factor again, so the product
    // itself has to be kept.
    P.Add("PotenzaPicco", &T::FPotenzaPicco);
    P.Add("Esol", &T::FEsol);
    P.Add("Qsolin", &T::FQsolin);
    P.Add("Qelout", &T::FQelout);
    P.Add("CalcoloEsterno", &T::FCalcoloEsterno);
}

bool TUNIGeneratoreFV::IsTipoModuloStored() const
{
    return FTipoCalcolo == TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaTipoModulo;
}

bool TUNIGeneratoreFV::IsFattorePotenzaPiccoStored() const
{
    using enum TUNIGeneratoreFotovoltaicoTipoCalcolo;
    // In the module type mode the factor is the table's value, kept because reading does not
    // repeat the lookup.
    return FTipoCalcolo == ueGeneratoreUsaTipoModulo || FTipoCalcolo == ueGeneratoreUsaFattorePotenzaPicco;
}

void TUNIGeneratoreFV::SetVentilazioneModuli(TUNIGeneratoreFotovoltaicoVentilazione Value)
{
    const double fpv = FattoreEfficienzaVentilazione(Value);
    // Tested before either field is written, so the class and its factor cannot drift apart.
    if (fpv <= 0) throw EUNIException("Valore " + std::to_string(int(Value)) + " non valido");
    FVentilazioneModuli = Value;
    FFattoreEfficienzaSistema = fpv;
}

void TUNIGeneratoreFV::SetFattoreEfficienzaSistema(double Value)
{
    FVentilazioneModuli = TUNIGeneratoreFotovoltaicoVentilazione::ueGeneratoreModuliIndefiniti;
    FFattoreEfficienzaSistema = Value;
}

void TUNIGeneratoreFV::SetTipoModulo(TUNIGeneratoreFotovoltaicoTipoModulo TipoModulo, double Superficie)
{
    // Looked up first, so an unknown type changes nothing.
    const double Kpk = FattorePotenzaPiccoModulo(TipoModulo);
    FTipoCalcolo = TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaTipoModulo;
    FTipoModulo = TipoModulo;
    FSuperficieCaptazione = Superficie;
    FFattorePotenzaPicco = Kpk;
    // 20 m2 of monocrystalline modules give 20 * 0.15 = 3 kW.
    FPotenzaPicco = FSuperficieCaptazione * FFattorePotenzaPicco;
}

void TUNIGeneratoreFV::SetFattorePotenzaPicco(double Superficie, double Fattore)
{
    FTipoCalcolo = TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaFattorePotenzaPicco;
    FSuperficieCaptazione = Superficie;
    FFattorePotenzaPicco = Fattore;
    FPotenzaPicco = Superficie * Fattore;
}

void TUNIGeneratoreFV::SetPotenzaPicco(double Superficie, double PotenzaPicco)
{
    // From here on the module type and the factor are leftovers of earlier calls and need not
    // agree with the power over the area.
    FTipoCalcolo = TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaPotenza;
    FSuperficieCaptazione = Superficie;
    FPotenzaPicco = PotenzaPicco;
}

void TUNIGeneratoreFV::Calcola()
{
    // Comes before the engine lookup, so a generator with given production needs no engine.
    if (FCalcoloEsterno) return;
    // The irradiation comes from the engine's site; without one the series stay as they are.
    IUNIEnginePtr engine = GetEngine(SharedSelf<IInterface>());
    if (!engine)
        throw EUNIException("Il generatore fotovoltaico " + std::to_string(GetID()) +
                            " non appartiene a un motore di calcolo: la produzione non si può calcolare");
    // Cleared only after the engine is found, so the exception above leaves the earlier results in
    // place.
    FQsolin->Clear();
    FQelout->Clear();
    // MJ/m2 on a mean day of each month.
    IUNIDoubleCollectionPtr irradiazione = engine->CalcolaIrradiazione(FAlbedo->GetValues(), FTilt, FAzimuth);
    // FEsol holds daily MJ/m2 only until the loop overwrites it month by month; each run must
    // reload it, or the conversion would be applied twice.
    FEsol->AssignValues(irradiazione);
    for (int m = 1; m <= 12; ++m) {
        // 18 MJ/m2 a day over 30 days gives 18 * 30 / 3.6 = 150 kWh/m2.
        const double Esol = FEsol->GetValue(m) * GiorniMese[m] / kMJkWh;
        FEsol->SetValue(m, Esol);
        FQsolin->SetValue(m, Esol * FSuperficieCaptazione);
        // The area counts here only through the peak power: 150 kWh/m2 with 3 kW and a factor of
        // 0.75 yields 337.5 kWh.
        FQelout->SetValue(m, Esol * FPotenzaPicco * FFattoreEfficienzaSistema / kIref);
    }
}

KELVO_PROPERTIES(TUNIGeneratoriFV) {}

} // namespace kelvo::engine
