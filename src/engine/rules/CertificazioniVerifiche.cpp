/*
 * Gathers the check data of a certificate's structures, doors, windows and glazing, and lists what
 * of it is persisted. PreparaGlaser takes one surface of a structure at a time: it works out the
 * outside conditions, updates flags that it moves in one direction only, and recalculates
 * condensation when the surface's conditions replace those held. Door, window and glazing items
 * hold a pointer to an engine element but persist its ID, so an ID can be resolved only once the
 * item reaches an engine.
 */
#include "engine/rules/CertificazioniVerifiche.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/ZoneTermiche.h"

#include <algorithm>
#include <cmath>

namespace kelvo::engine {

namespace {

// Indexed by month number 1 to 12, so entry 0 is a filler. February has 28 days.
constexpr int kGiorniMeseGlaser[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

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
    // 0 is what the ID getters return without an element, so it reads back as no reference.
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
    // Um and Uc are left out because they follow from these sums: Hm 12 over Am 20 gives Um 0.6.
    P.Add("Facciata", &T::FFacciata);
    P.Add("Am", &T::FAm);
    P.Add("Hm", &T::FHm);
    P.Add("Hc", &T::FHc);
}

KELVO_PROPERTIES(TUNICertificazioneFacciate) {}

IUNICertificazioneFacciataPtr TUNICertificazioneFacciate::Add(const std::string &Nome)
{
    // Names are not checked for duplicates; after adding one twice, FindByName returns the earlier
    // facade.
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
    // The applied temperatures and the vapour class are not listed, so a reloaded item starts with
    // them at zero and its next PreparaGlaser call applies its conditions afresh.
    P.Add("VerificaGlaser", &T::FVerificaGlaser);
    P.Add("VerificaMassa", &T::FVerificaMassa);
    P.Add("MassaVerificata", &T::FMassaVerificata);
    P.Add("EspostaSoloNord", &T::FEspostaSoloNord);
    P.Add("Facciate", &T::FFacciate);
}

TUNICertificazioneStruttura::TUNICertificazioneStruttura(IXMLPersistent *ACollection)
    : TUNIStrutturaGlaser(ACollection), FFacciate(std::make_shared<TUNICertificazioneFacciate>(this))
{
    // With no engine in reach the inherited evaporation setting stays as it is.
    if (IUNIEnginePtr engine = EngineDellaCollezione(ACollection)) SetCanEvaporate(!engine->IsDM2015());
}

void TUNICertificazioneStruttura::PreparaGlaser(const IUNILocaleStrutturaPtr &Superficie, const TUNIMonthValues &Ti,
                                                int MeseInizio, int MeseFine)
{
    using enum TUNITipoStruttura;
    IUNIEnginePtr engine;
    // These checks come before the first write to a field, so a call refused here leaves the item
    // unchanged.
    if (!Superficie || !FindEngine(SharedSelf<IXMLPersistent>(), engine))
        throw EUNIException("La struttura " + std::to_string(GetID()) + " non appartiene a un motore di calcolo");
    IUNIStrutturaPtr struttura = Superficie->GetStruttura();
    if (!struttura) throw EUNIException("La superficie non ha una struttura");
    const TUNIEsposizione esposizione = Superficie->GetEsposizione();
    if (esposizione != TUNIEsposizione::ueNordOvest && esposizione != TUNIEsposizione::ueNord &&
        esposizione != TUNIEsposizione::ueNordEst)
        FEspostaSoloNord = false;

    const TUNITipoStruttura tipo = struttura->GetTipo();
    const bool esterna = tipo == uetsPareteEsterna || tipo == uetsPavimentoEsterno || tipo == uetsSoffittoEsterno;
    IUNILocalePtr adiacente = Superficie->GetLocaleAdiacente();
    TUNIMonthValues te{}, ure{};
    bool terreno = false;
    if (esterna) {
        IUNIDoubleCollectionPtr temperature = engine->GetTe();
        if (tipo == uetsSoffittoEsterno) temperature = SeriesMinus2(temperature);
        IUNIDoubleCollectionPtr pve = engine->GetPve();
        for (int m = 1; m <= 12; ++m) {
            te[m] = temperature->GetValue(m);
            // A fraction, 0.5 when the vapour pressure is half of saturation. It uses the te just
            // stored, so for a ceiling it follows the adjusted series.
            ure[m] = pve->GetValue(m) / PressioneSaturazione(te[m]);
        }
        IUNILocaleStrutturaTerrenoPtr contatto = Superficie->GetTerreno();
        terreno = tipo != uetsSoffittoEsterno && contatto &&
                  contatto->GetTipoTerreno() != TUNITipoScambioTerreno::ueTerrenoNessuno;
        // Leaves walls without ground contact and external ceilings, for which terreno is always
        // false.
        if (!terreno && tipo != uetsPavimentoEsterno) FVerificaMassa = true;
    } else {
        // Toward an unheated room: the monthly temperature of its zone.
        std::shared_ptr<TUNIZonaTermica> fredda;
        if (adiacente && !adiacente->GetRiscaldata())
            fredda = std::dynamic_pointer_cast<TUNIZonaTermica>(adiacente->GetZona());
        for (int m = 1; m <= 12; ++m) {
            // Without an unheated zone both sides have the same temperature, so this surface's
            // severity sum is zero.
            te[m] = fredda ? fredda->GetTi()->GetValue(m) : Ti[m];
            ure[m] = engine->GetURi();
        }
    }

    IUNILocalePtr locale = Superficie->GetLocale();
    const bool calcolata = locale && locale->GetCalcolata();
    // External surfaces of a calculated room qualify under both sets of rules, partitions toward
    // an unheated room only when the engine is not on DM2015.
    if (calcolata && (esterna || (!engine->IsDM2015() && adiacente && !adiacente->GetRiscaldata())))
        FVerificaGlaser = true;

    if (locale) FClasseVapore = std::max<int>(FClasseVapore, locale->GetClasseVapore());
    double dVecchio = 0, dNuovo = 0;
    for (int m = 1; m <= 12; ++m) {
        // Severity is the inside-outside difference weighted by days over all twelve months, not
        // just the heating ones: 20 inside and 5 outside in January add 15 x 31 = 465.
        dVecchio += (FTiApplicata[m] - FTeApplicata[m]) * kGiorniMeseGlaser[m];
        dNuovo += (Ti[m] - te[m]) * kGiorniMeseGlaser[m];
    }
    // A zero old sum covers the first surface. Magnitudes are compared, so heat flow in either
    // direction counts. On an exact tie a surface without ground contact wins: if a ground wall
    // and an open-air wall both sum to 3000, the open-air one ends up applied whichever comes
    // first.
    const bool applica = dVecchio == 0 || std::fabs(dNuovo) > std::fabs(dVecchio) + kUNITolerance ||
                         (dNuovo == dVecchio && !terreno);
    if (!applica) return;
    // Kept for the comparison in the next call.
    FTiApplicata = Ti;
    FTeApplicata = te;
    SetExternalConditions(te, ure, terreno ? engine->GetLambdaTerreno() : 0);
    if (engine->IsDM2015()) {
        // The clamp turns class 0, the value held when no room has given a higher one, into class
        // 1.
        CalculateFromHumidityClass(FTiApplicata, std::clamp(FClasseVapore, 1, 5), MeseInizio, MeseFine);
    } else {
        TUNIMonthValues uri;
        for (int m = 1; m <= 12; ++m) uri[m] = engine->GetURi();
        CalculateFromHumidity(FTiApplicata, uri, MeseInizio, MeseFine);
    }
}

// --- doors, windows, glazing

KELVO_PROPERTIES(TUNICertificazionePorta)
{
    P.Add("IDPorta", &TUNICertificazionePorta::GetIDPorta, &TUNICertificazionePorta::SetIDPorta);
}

void TUNICertificazionePorta::SetIDPorta(int32_t Value)
{
    // An ID that is not found clears any earlier reference, and GetIDPorta then returns 0.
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
