#pragma once
// The legal thresholds that change with the date the rules apply from (the
// date of the building permit's request): one dated table, each row with
// its law, its first and last day and its value. A new decree is new rows.

#include "lib/util/DateTime.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace kelvo::engine {

enum class TSoglia : uint8_t {
    RegoleDM2015,             // 1 while the 2015 minimum requirements apply
    ObbligoNZEB,              // 1 while new buildings must be nearly zero-energy; case: public building
    ULimiteParete,            // W/(m2K) of a renovated element; case: the climatic zone 'A'..'F'
    ULimiteCopertura,
    ULimitePavimento,
    ULimiteFinestra,
    QuotaFERACS,              // % of hot water from renewables; case: public building
    QuotaFER,                 // % of heating, hot water and cooling from renewables; case: public building
    CoefficienteKFV,          // m2 of footprint per kW of renewable power; case: renovation
    FattorePubbliciFV,        // factor of the renewable power of a public building
    FattoreCentroStorico,     // factor of the renewable obligations in a historic centre
    FattoreBonusVolumetrico,  // factor of the renewable obligations the volume bonus asks
    ValiditaAPE,              // years an energy performance certificate is valid
    GglshMassimo,             // largest ggl+sh of a window facing east to west through south
    HTMassimo,                // W/(m2K), largest H'T; case: CasoHT(row, climatic zone)
    AsolestMassimo,           // largest Asol,est / Asup,utile; case: kSogliaResidenziale
    RiflettanzaCopertura,     // solar reflectance a roof is evaluated at; case: flat roof
    IrradianzaVerificaEstiva, // W/m2 of the sunniest month's horizontal irradiance from which the summer mass check applies
};

// The cases a row may be for (0 when the value has no cases).
inline constexpr int kSogliaPubblico = 1;
inline constexpr int kSogliaRistrutturazione = 1;
inline constexpr int kSogliaResidenziale = 1;  // E.1(1) and E.1(2)
// The H'T rows: 0 for S/V >= 0,7, 1 for 0,4 <= S/V < 0,7, 2 for S/V < 0,4
// (new buildings), 3 for the works that renovate the envelope.
constexpr int CasoHT(int Riga, char Zona) { return Riga * 256 + Zona; }
inline constexpr int kSogliaCoperturaPiana = 1;

struct TSogliaNormativa {
    TSoglia Soglia;
    int Caso;
    TDateTime Dal, Al;  // first and last day the value applies
    double Valore;
    const char *Legge;
    const char *Articolo;
};

// The last day of an open row.
inline constexpr TDateTime kSogliaSenzaTermine = 2958465;  // 9999-12-31

std::span<const TSogliaNormativa> SoglieNormative();

// The row of Soglia and Caso in force on the day Data; nullptr when none.
const TSogliaNormativa *SogliaNormativa(TSoglia Soglia, TDateTime Data, int Caso = 0);
// Its value; Altrimenti when no row is in force.
double ValoreSoglia(TSoglia Soglia, TDateTime Data, int Caso = 0,
                    double Altrimenti = std::numeric_limits<double>::quiet_NaN());
// Whether a row of Soglia and Caso with a nonzero value is in force on the day.
bool SogliaInVigore(TSoglia Soglia, TDateTime Data, int Caso = 0);
// The first day of the first row of Soglia and Caso with a nonzero value.
TDateTime InizioSoglia(TSoglia Soglia, int Caso = 0);
// "law, article" of a row.
std::string RiferimentoSoglia(const TSogliaNormativa &Riga);

// The law of the renewable obligations in force on the day ("D.Lgs. 28/2011,
// Allegato 3"); empty before any.
std::string RiferimentoObblighiFER(TDateTime Data);

// Two days fall in one legal period when every row is in force on both or on
// neither. Otherwise the row whose first or last day separates them first.
const TSogliaNormativa *SogliaTraDate(TDateTime Prima, TDateTime Seconda);

// The sunniest month's irradiance, W/m2, from which the summer mass check
// applies under the 2015 rules (from their first day) or the earlier ones
// (up to their last), from the dated table of thresholds.
double SogliaIrradianzaEstiva(bool DM2015);
// The solar reflectance a flat or pitched roof is evaluated at on the day;
// a day before the rule takes its first row.
double RiflettanzaMinimaCopertura(bool Piana, TDateTime Data = 0);

} // namespace kelvo::engine
