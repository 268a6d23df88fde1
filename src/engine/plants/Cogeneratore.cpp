#include "engine/plants/Cogeneratore.h"

namespace kelvo::engine {

KELVO_PROPERTIES(TUNICogeneratore)
{
    using T = TUNICogeneratore;
    P.Add("fpexp", &T::Ffpexp);
    P.Add("fprenexp", &T::Ffprenexp);
}

TUNICogeneratore::TUNICogeneratore(IXMLPersistent *ACollection) : TUNIGeneratore(ACollection) {}

} // namespace kelvo::engine
