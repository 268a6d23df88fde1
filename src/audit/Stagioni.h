#pragma once
// The season rows of the audit results: the standard evaluation and the audit
// one, each summed over the zones of every dwelling unit of a certification.

#include "audit/Diagnosi.h"

#include <optional>

namespace kelvo::engine {
class IUNICertificazione;
}

namespace kelvo::audit {

enum class TStagione { Riscaldamento, ACS, Raffrescamento };

struct TRigaStagione {
    std::optional<int> Giorni;  // heating and cooling only
    double QW = 0;              // hot water only: the ideal need (kWh)
    double Qp = 0, Qpren = 0, Qptot = 0;  // non-renewable, renewable, total primary energy (kWh)
    std::optional<double> Etag;           // %, empty when not finite or ~0
};

// Deduzione: take off the plants' unoccupied days of the zones' audit data
// (the audit row), the smallest over the zones month by month.
TRigaStagione RigaStagione(const engine::IUNICertificazione &Certificazione, TStagione Stagione, bool Deduzione);

} // namespace kelvo::audit
