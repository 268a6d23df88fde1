#include "engine/plants/UTA.h"

namespace kelvo::engine {

TUNIUTA::TUNIUTA(IXMLPersistent *AOwner)
    : TXMLPersistent(AOwner),
      FQauxext(std::make_shared<TUNIDoubleCollection>(this)),
      FQauxsup(std::make_shared<TUNIDoubleCollection>(this))
{
}

KELVO_PROPERTIES(TUNIUTA)
{
    P.Add("BatteriaRiscaldamento", &TUNIUTA::FBatteriaRiscaldamento);
    P.Add("Qauxext", &TUNIUTA::FQauxext);
    P.Add("Qauxsup", &TUNIUTA::FQauxsup);
}

} // namespace kelvo::engine
