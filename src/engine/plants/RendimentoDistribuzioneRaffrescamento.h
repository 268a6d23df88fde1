#pragma once
// The distribution efficiency of a cooling network from the standard's table,
// by the kind of network and the storeys it serves: what the plant page's
// calculator offers and what the survey import stores.

#include "engine/core/Utils.h"

#include <algorithm>

namespace kelvo::engine {

// Network kind 0..1 and storeys (both taken to the nearest end of the
// table: 0..1 and 1..4), in %.
inline double LookupRendDisRaff(int Tipo, int Piani)
{
    constexpr double kRaff[2][4] = {{0.975, 0.98, 0.985, 0.99}, {0.98, 0.98, 0.98, 0.99}};
    return RoundDecimals(6, kRaff[std::clamp(Tipo, 0, 1)][std::clamp(Piani, 1, 4) - 1] * 100);
}

} // namespace kelvo::engine
