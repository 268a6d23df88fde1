#include "engine/plants/PompaDiCalore.h"

namespace kelvo::engine {

KELVO_PROPERTIES(TUNIPompaDiCalore)
{
    using T = TUNIPompaDiCalore;
    P.Add("Tipo", &T::FTipo);
    P.Add("TipoMacchina", &T::FTipoMacchina);
}

TUNIPompaDiCalore::TUNIPompaDiCalore(IXMLPersistent *ACollection) : TUNIGeneratore(ACollection) {}

} // namespace kelvo::engine
