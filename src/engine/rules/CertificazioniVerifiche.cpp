#include "engine/rules/CertificazioniVerifiche.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"

namespace kelvo::engine {

namespace {

// The engine above an object that is being created in Collection (which
// already has its owners), nullptr when the chain reaches none.
IUNIEnginePtr EngineDellaCollezione(IXMLPersistent *Collection)
{
    if (!Collection) return nullptr;
    IUNIEnginePtr engine;
    IXMLPersistentPtr owner = Collection->GetOwner();
    if (!owner || !FindEngine(owner, engine)) return nullptr;
    return engine;
}

// The element of that ID in a collection of the engine reached from Item, nullptr when none.
template <class I, class L>
std::shared_ptr<I> CercaNelMotore(TXMLPersistent &Item, int32_t ID, std::shared_ptr<L> (IUNIEngine::*Lista)() const)
{
    if (ID == 0) return nullptr;
    IUNIEnginePtr engine;
    if (!FindEngine(Item.SharedSelf<IXMLPersistent>(), engine)) return nullptr;
    std::shared_ptr<L> lista = ((*engine).*Lista)();
    return lista ? lista->FindByID(ID) : nullptr;
}

} // namespace

// --- facades

KELVO_PROPERTIES(TUNICertificazioneFacciata)
{
    using T = TUNICertificazioneFacciata;
    P.Add("Facciata", &T::FFacciata);
    P.Add("Am", &T::FAm);
    P.Add("Hm", &T::FHm);
    P.Add("Hc", &T::FHc);
}

KELVO_PROPERTIES(TUNICertificazioneFacciate) {}

IUNICertificazioneFacciataPtr TUNICertificazioneFacciate::Add(const std::string &Nome)
{
    IUNICertificazioneFacciataPtr facciata = IUNICertificazioniFacciate::Add();
    facciata->SetFacciata(Nome);
    return facciata;
}

IUNICertificazioneFacciataPtr TUNICertificazioneFacciate::FindByName(const std::string &Nome) const
{
    const IUNICertificazioniFacciate &facciate = *this;
    for (int i = 0; i < GetCount(); ++i)
        if (IUNICertificazioneFacciataPtr f = facciate.GetItem(i); f->GetFacciata() == Nome) return f;
    return nullptr;
}

// --- structures

KELVO_PROPERTIES(TUNICertificazioneStruttura)
{
    using T = TUNICertificazioneStruttura;
    P.Add("VerificaGlaser", &T::FVerificaGlaser);
    P.Add("VerificaMassa", &T::FVerificaMassa);
    P.Add("MassaVerificata", &T::FMassaVerificata);
    P.Add("EspostaSoloNord", &T::FEspostaSoloNord);
    P.Add("Facciate", &T::FFacciate);
}

TUNICertificazioneStruttura::TUNICertificazioneStruttura(IXMLPersistent *ACollection)
    : TUNIStrutturaGlaser(ACollection), FFacciate(std::make_shared<TUNICertificazioneFacciate>(this))
{
    if (IUNIEnginePtr engine = EngineDellaCollezione(ACollection)) SetCanEvaporate(!engine->IsDM2015());
}

// Taking a surface's boundary conditions belongs to the building of the items before the checks.
void TUNICertificazioneStruttura::PreparaGlaser(const IUNILocaleStrutturaPtr &, const TUNIMonthValues &, int, int)
{
    throw EUNIException("Operazione non ancora disponibile: TUNICertificazioneStruttura.PreparaGlaser");
}

// --- doors, windows, glazing

KELVO_PROPERTIES(TUNICertificazionePorta)
{
    P.Add("IDPorta", &TUNICertificazionePorta::GetIDPorta, &TUNICertificazionePorta::SetIDPorta);
}

void TUNICertificazionePorta::SetIDPorta(int32_t Value)
{
    FPorta = CercaNelMotore<IUNIPorta>(*this, Value, &IUNIEngine::GetPorte);
}

KELVO_PROPERTIES(TUNICertificazioneFinestra)
{
    using T = TUNICertificazioneFinestra;
    P.Add("IDFinestra", &T::GetIDFinestra, &T::SetIDFinestra);
    P.Add("FronteStrada", &T::FFronteStrada);
    P.Add("StrutturaInterna", &T::FStrutturaInterna);
    P.Add("gglsh", &T::Fgglsh);
    P.Add("EspostaSoloNord", &T::FEspostaSoloNord);
}

void TUNICertificazioneFinestra::SetIDFinestra(int32_t Value)
{
    FFinestra = CercaNelMotore<IUNIFinestra>(*this, Value, &IUNIEngine::GetFinestre);
}

KELVO_PROPERTIES(TUNICertficazioneVetrata)
{
    P.Add("IDVetrata", &TUNICertficazioneVetrata::GetIDVetrata, &TUNICertficazioneVetrata::SetIDVetrata);
}

void TUNICertficazioneVetrata::SetIDVetrata(int32_t Value)
{
    FVetrata = CercaNelMotore<IUNIVetrata>(*this, Value, &IUNIEngine::GetVetrate);
}

// --- collections

KELVO_PROPERTIES(TUNICertificazioneStrutture) {}
KELVO_PROPERTIES(TUNICertificazionePorte) {}
KELVO_PROPERTIES(TUNICertificazioneFinestre) {}
KELVO_PROPERTIES(TUNICertificazioneVetrate) {}

} // namespace kelvo::engine
