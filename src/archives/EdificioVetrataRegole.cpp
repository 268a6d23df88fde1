#include "archives/EdificioVetrataRegole.h"

#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::archives {

Variant LimiteTrasmittanzaVetrata(document::TDocument &doc)
{
    Variant r = Variant::Null();
    doc.GetLimitTransmittance(4, 0, r);
    return r.IsEmpty() ? Variant::Null() : r;
}

bool IsLimiteVetrataVisibile(const Variant &tipoVerifica, const Variant &limite)
{
    return !limite.IsNullOrEmpty() && (tipoVerifica.AsInteger() & 1) != 0;
}

bool IsTipologiaVetrataBloccata(document::TDocument &doc, int glazingID)
{
    const Variant id = db::LookupValue(doc.Connection,
                                       "SELECT TOP 1 ID FROM Finestre WHERE ((ID_Vetrata = ?) OR (ID_Vetrata1 = ?))",
                                       Variant::Array({glazingID, glazingID}));
    return !id.IsNullOrEmpty();
}

} // namespace kelvo::archives
