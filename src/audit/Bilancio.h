#pragma once
// The energy balance of a certification broken down term by term, the
// standard evaluation beside the audit one: what the detail window lists
// under heating, hot water and cooling.

#include "audit/Stagioni.h"

#include <string>
#include <vector>

namespace kelvo::engine {
class IUNICertificazione;
}

namespace kelvo::audit {

struct TRigaBilancio {
    std::string Descrizione;  // "QHtr", ...
    double Standard = 0, Diagnosi = 0;  // kWh, annual sums over the zones
    double Scostamento = 0;             // %
};

// Diagnosi / Standard x 100 - 100; 0 when the standard value is 0 (the ratio
// has no meaning there and the row must still read).
double ScostamentoBilancio(double Standard, double Diagnosi);

// One row per balance term of the season, in display order, summed over the
// zones of every dwelling unit; a missing certification counts 0.
std::vector<TRigaBilancio> RigheBilancio(const engine::IUNICertificazione *Standard,
                                         const engine::IUNICertificazione *Diagnosi, TStagione Stagione);

} // namespace kelvo::audit
