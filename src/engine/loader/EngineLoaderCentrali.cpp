// Steps 7 and 8: electric plants, heating plants with their tanks, generators and distributions.

#include "engine/loader/EngineLoader.h"

#include "engine/core/Utils.h"

namespace kelvo::engine {

void TEngineLoader::LoadCentraliElettriche() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadCentraliElettriche"); }

void TEngineLoader::LoadCentraliTermiche() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadCentraliTermiche"); }

} // namespace kelvo::engine
