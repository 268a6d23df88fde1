// Steps 2 to 6: fuels, structures with their layers, glazing, thermal bridges, windows.

#include "engine/loader/EngineLoader.h"

#include "engine/core/Utils.h"

namespace kelvo::engine {

void TEngineLoader::LoadCombustibili() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadCombustibili"); }

void TEngineLoader::LoadStrutture() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadStrutture"); }

void TEngineLoader::LoadVetrate() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadVetrate"); }

void TEngineLoader::LoadPontiTermici() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadPontiTermici"); }

void TEngineLoader::LoadFinestre() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadFinestre"); }

} // namespace kelvo::engine
