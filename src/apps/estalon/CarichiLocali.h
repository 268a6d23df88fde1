#pragma once
// Helpers shared by the load engine's files.

#include "apps/estalon/StrutturaDati.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <string>

namespace kelvo::estalon::carichi {

inline size_t Mesi()
{
    const int n = DatiEdificio.UltimoMese - DatiEdificio.PrimoMese + 1;
    return n > 0 ? size_t(n) : 0;
}

inline bool ImpiantoAcceso(size_t ora) { return DatiEdificio.ProfiloImpianto[ora] != 0; }

inline bool Esterna(const Parete &p) { return SameText(p.EsternaInterna, "Esterna"); }

// The method tables count the clock hours 1 to 24: midnight is 24.
inline int OraTabella(int ora) { return ora == 0 ? 24 : ora; }

// The straight line through (x1, y1) and (x2, y2), at x.
inline double Retta(double x, double x1, double y1, double x2, double y2)
{
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

} // namespace kelvo::estalon::carichi
