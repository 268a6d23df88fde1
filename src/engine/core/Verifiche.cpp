#include "engine/core/Verifiche.h"

namespace kelvo::engine {

KELVO_PROPERTIES(TUNIVerificaItem)
{
    using T = TUNIVerificaItem;
    P.Add("U", &T::FU);
    P.Add("Uc", &T::FUc);
    P.Add("Ulim", &T::FUlim);
    P.Add("Ulim2", &T::FUlim2);
    P.Add("UlimRiq", &T::FUlimRiq);
    P.Add("Divisorio", &T::FDivisorio);
}

} // namespace kelvo::engine
