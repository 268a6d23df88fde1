#pragma once
// The small calculators of the calculation-method page: the primary-energy
// factor of grid electricity from the national system's efficiency or from
// the TEP factor, and the reheat factor fRH of intermittent heating.

namespace kelvo::editor {

// 41.86 GJ per TEP over 3.6 GJ per MWh.
inline constexpr double kTEPSuMWh = 41.86 / 3.6;

double FpelDaRendimento(double RendimentoPercento);  // 100 / η
double FpelDaTEP(double TEPsuMWh);                   // f × 11.6277…
double RendimentoDaFpel(double Fpel);                // 100 / fpel [%]
double TEPDaFpel(double Fpel);                       // fpel / 11.6277…
// fpel as stored: three decimals.
double ArrotondaFpel(double Fpel);

enum class TMassaEdificio { Bassa = 0, Media = 1, Alta = 2 };
// fRH [W/m²] by setback [K] and heat-up time [h]. A residential building has
// setbacks 1 to 3 K and only the heavy mass; any other 2 to 4 K and the three
// masses. A combination outside the tables answers NaN, never a neighbour's value.
double FattoreRipresa(bool Residenziale, int CadutaK, int OreRipresa, TMassaEdificio Massa);

} // namespace kelvo::editor
