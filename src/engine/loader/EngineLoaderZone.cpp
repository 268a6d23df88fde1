// Steps 9 and 10: buildings, dwelling units, zones with rooms and room elements; certificates.

#include "engine/loader/EngineLoader.h"

#include "engine/core/Utils.h"

namespace kelvo::engine {

void TEngineLoader::LoadZone() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadZone"); }

void TEngineLoader::LoadCertificazioni() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadCertificazioni"); }

} // namespace kelvo::engine
