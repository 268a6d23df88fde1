// Step 1: general data and climate; the document settings of an existing engine.

#include "engine/loader/EngineLoader.h"

#include "engine/core/Utils.h"

namespace kelvo::engine {

void TEngineLoader::LoadDatiGenerali() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadDatiGenerali"); }

void TEngineLoader::LoadCapacitaTermica() { throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadCapacitaTermica"); }

void TEngineLoader::EnsureFacciata(IUNILocaleStruttura &)
{
    throw EUNIException("Operazione non ancora disponibile: TEngineLoader.EnsureFacciata");
}

void ApplyDocumentSettings(document::TDocument &, const IUNIEnginePtr &)
{
    throw EUNIException("Operazione non ancora disponibile: ApplyDocumentSettings");
}

void ApplyDocumentSettingsToEngine(document::TDocument &)
{
    throw EUNIException("Operazione non ancora disponibile: ApplyDocumentSettingsToEngine");
}

void ApplyDocumentSettingsToEngineDiagnosi(document::TDocument &)
{
    throw EUNIException("Operazione non ancora disponibile: ApplyDocumentSettingsToEngineDiagnosi");
}

} // namespace kelvo::engine
