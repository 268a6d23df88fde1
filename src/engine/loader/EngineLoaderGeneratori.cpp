// Generators of a heating plant, by kind, from a record shaped like a GeneratoriTermici row.

#include "engine/loader/EngineLoader.h"

namespace kelvo::engine {

} // namespace kelvo::engine
