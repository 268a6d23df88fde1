#include "engine/plants/GeneratoriCombustione.h"

namespace kelvo::engine {

KELVO_PROPERTIES(TUNIGeneratoreCombustione)
{
    using T = TUNIGeneratoreCombustione;
    P.Add("RipartizioneCarico", &T::FRipartizioneCarico);
    P.Add("MetodoCalcolo", &T::FMetodoCalcolo);
    P.Add("etagn", &T::Fetagn);
    P.Add("FluidoTermovettore", &T::FFluidoTermovettore);
}

void TUNIGeneratoreCombustione::CalcolaGeneratore()
{
    throw EUNIException("Operazione non ancora disponibile: TUNIGeneratoreCombustione.CalcolaGeneratore");
}

} // namespace kelvo::engine
