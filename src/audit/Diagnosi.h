#pragma once
// Rules of the audit results: deviations between the standard and the audit
// evaluation, the traffic-light colours of the consumption and payback cells,
// the season day counts with the plants' unoccupied days.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::audit {

using TMesi = std::array<int, 12>;

// "--" when the standard value is exactly 0, else Diagnosi / Standard x 100 - 100
// with two decimals and the given decimal separator.
std::string TestoScostamento(double Standard, double Diagnosi, char Separatore = ',');

// Theoretical consumption relative to the billed one, in %; empty when nothing
// was billed (the ratio has no meaning there).
std::optional<double> ScostamentoConsumo(double Teorico, double Effettivo);

enum class TSegnale { Verde, Giallo, Rosso };

// The deviation rounded to the nearest integer (halves to even): |R| <= 5
// green, below 10 yellow, else red; an empty deviation is red.
TSegnale SegnaleScostamento(std::optional<double> Scostamento);
// An empty payback or one rounding to 10 years or more is red, exactly 0
// yellow, any other value green.
TSegnale SegnaleTempoRitorno(std::optional<double> Anni);

struct TRGB {
    int R = 0, G = 0, B = 0;
    bool operator==(const TRGB &) const = default;
};
TRGB ColoreSegnale(TSegnale Segnale);
// 70 % of the marker and 30 % of the cell's own background, per channel,
// halves away from zero.
TRGB Miscela(TRGB Marcatore, TRGB Sfondo);

// The days of each month left to a season once the plants' unoccupied days
// are taken off, never below 0.
TMesi DeduciInoccupazione(const TMesi &Giorni, const TMesi &Inoccupati);
// Month by month, the smallest count over the zones (0 when there are none).
TMesi InoccupazioneMinima(const std::vector<TMesi> &Zone);
int SommaMesi(const TMesi &Mesi);

// Days of each month of a non-leap year.
inline constexpr TMesi kGiorniMese{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// An efficiency kept only when finite and farther than 1e-8 from 0.
std::optional<double> Rendimento(double Valore);

// The average price of a bill: cost over quantity; empty when either is empty
// or the quantity is 0.
std::optional<double> PrezzoFattura(std::optional<double> Costo, std::optional<double> Consumo);

// The largest quantity, cost or price a bill cell takes ("12.345,67" Nm3 must
// fit: the value is limited, not its characters).
inline constexpr double kMassimoValoreFattura = 999999999.99;
bool ValoreFatturaAmmesso(double Valore);

// "kg" for a liquid or solid fuel (Stato not 0), "Nm³" for a gaseous one.
std::string UnitaCombustibile(int Stato);

} // namespace kelvo::audit
