#include "engine/rules/Certificazioni.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"

namespace kelvo::engine {

KELVO_PROPERTIES(TUNISubalterniItem) { P.Add("IDSubalterno", &TUNISubalterniItem::FIDSubalterno); }

IUNISubalternoPtr TUNISubalterniItem::GetSubalterno() const
{
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNISubalterniItem *>(this)->SharedSelf<IInterface>(), engine)) return nullptr;
    return engine->FindSubalterno(FIDSubalterno);
}

KELVO_PROPERTIES(TUNISubalterniItems) {}

TUNICertificazione::TUNICertificazione(IXMLPersistent *ACollection)
    : TUNIResults(ACollection), FSubalterni(std::make_shared<TUNISubalterniItems>(this))
{
}

KELVO_PROPERTIES(TUNICertificazione) { P.Add("Subalterni", &TUNICertificazione::FSubalterni); }

// The gathering of results and the checks come with the calculation driver.
void TUNICertificazione::CalcolaRisultati()
{
    throw EUNIException("Operazione non ancora disponibile: TUNICertificazione.CalcolaRisultati");
}

void TUNICertificazione::CalcolaDiagnosi()
{
    throw EUNIException("Operazione non ancora disponibile: TUNICertificazione.CalcolaDiagnosi");
}

void TUNICertificazione::Verifica()
{
    throw EUNIException("Operazione non ancora disponibile: TUNICertificazione.Verifica");
}

KELVO_PROPERTIES(TUNICertificazioni) {}

} // namespace kelvo::engine
