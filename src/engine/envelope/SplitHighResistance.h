#pragma once
// The condensation check's split switch on its own, so that the program's
// settings can set it without taking in the structures unit.

#include <atomic>

namespace kelvo::engine {

// Shared by every condensation (Glaser) check: when true, a layer whose thermal
// resistance exceeds 0.25 m²K/W is cut into ceil(R / 0.25) sub-layers before
// the interfaces are built. Off until the program's settings set it from
// "SplitHighResistance"; the settings write it on the main thread while
// calculations may read it in a worker, hence atomic.
inline std::atomic<bool> SplitHighResistanceLayers{false};

} // namespace kelvo::engine
