/*
 * Computes each dwelling unit's forecast charges and sizes the thermostatic side of its radiators.
 * Items hold no direct pointer to their engine: they find it by climbing the chain of owners,
 * which is why child collections are built with their item as owner. For a unit,
 * PreparaPrevisionale seeds the consumptions, and CalcolaPrevisionale then applies the engine's
 * unit costs and splits its shared charges by thousandths. For a radiator, CalcolaTermoregolazione
 * derives the required coefficient and ScegliPosizione picks the valve position. Without an engine
 * the calculations return and leave earlier values as they were.
 */
#include "accounting/Main.h"

#include <cmath>

namespace kelvo::accounting {

using engine::AsIntf;
using engine::Supports;
using engine::TXMLPersistent;

// Climbs from Object itself through its owners to the first TCONTEngine. The answer is null for a
// null Object or for one that stands outside an engine.
ICONTEnginePtr GetCONTEngine(const TXMLPersistent *Object)
{
    for (const TXMLPersistent *o = Object; o; o = o->OwnerObject())
        if (auto *e = dynamic_cast<const TCONTEngine *>(o)) {
            auto *engine = const_cast<TCONTEngine *>(e);
            // The fallback after this line is a non-null pointer with a use count of 0, so it does
            // not keep the engine alive and must not be stored beyond the engine's life.
            if (auto self = engine->SharedSelf<ICONTEngine>()) return self;
            // Not held by a counted reference (yet): one that does not count.
            return ICONTEnginePtr(ICONTEnginePtr(), static_cast<ICONTEngine *>(engine));
        }
    return nullptr;
}

namespace {

// The item that owns the collection that owns Item, as interface I.
template <class I>
std::shared_ptr<I> Contenitore(const TXMLPersistent &Item)
{
    // Two steps up are needed: the item's owner is the collection, and the collection's owner is
    // the containing item. An item without a collection gives null.
    const TXMLPersistent *collection = Item.OwnerObject();
    if (!collection) return nullptr;
    engine::IXMLPersistentPtr owner = collection->GetOwner();
    return Supports<I>(owner);
}

// Share of a total in thousandths: 250 of 2000 gives 125. A zero total gives 0 instead of a
// division by zero.
double Millesimi(double Totale, double Valore)
{
    return IsZero(Totale) ? 0 : Valore / Totale * 1000;
}

} // namespace

// --- building --------------------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTEdificio)
{
    P.Add("Subalterni", &TCONTEdificio::FSubalterni);
}

TCONTEdificio::TCONTEdificio(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    // Passing this as owner is what lets a unit find its building and, further up, the engine.
    FSubalterni = std::make_shared<TCONTSubalterni>(this);
}

ICONTSubalterniPtr TCONTEdificio::GetSubalterni() const { return FSubalterni; }

// --- dwelling unit ---------------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTSubalterno)
{
    P.Add("RadiatoriSubalterno", &TCONTSubalterno::FRadiatoriSubalterno);
    KELVO_CONT_SUBALTERNO(KELVO_CONT_PROP)
}

TCONTSubalterno::TCONTSubalterno(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    FRadiatoriSubalterno = std::make_shared<TCONTRadiatoriSubalterno>(this);
}

ICONTEdificioPtr TCONTSubalterno::GetEdificio() const { return Contenitore<ICONTEdificio>(*this); }

ICONTRadiatoriSubalternoPtr TCONTSubalterno::GetRadiatoriSubalterno() const { return FRadiatoriSubalterno; }

ICONTEnginePtr TCONTSubalterno::GetEngine() const { return GetCONTEngine(OwnerObject()); }

// Has to run before CalcolaPrevisionale, which multiplies these two consumptions by the engine's
// unit costs. The thousandths are taken from the Q1 values instead.
void TCONTSubalterno::PreparaPrevisionale()
{
    FQuicliprev = FQ1uicli;
    FQuiacsprev = FQ1uiacs;
}

// The engine's totals must be up to date first, since each share is the unit's value over the
// matching total. The field mp is not computed here.
void TCONTSubalterno::CalcolaMillesimi()
{
    const ICONTEnginePtr e = GetEngine();
    if (!e) return;
    Fmqcli = Millesimi(e->GetQtuicliprev(), FQ1uicli);
    Fmqacs = Millesimi(e->GetQtuiacsprev(), FQ1uiacs);
    Fmphi = Millesimi(e->GetPtprev(), FPprev);
}

// Worked for heating: a unit cost of 0.1 on 3000 gives 300, a collective charge of 200 at mp 100
// gives 20, and 800 of Spcliprev at 100 thousandths gives 80, so Stsinguicliprev is 400.
void TCONTSubalterno::CalcolaPrevisionale()
{
    const ICONTEnginePtr e = GetEngine();
    if (!e) return;
    FSsinguicliprev = e->GetCcliprev() * FQuicliprev;
    FSsinguiacsprev = e->GetCacsprev() * FQuiacsprev;
    FSsinguccliprev = e->GetSuccliprev() * Fmp / 1000;
    FSsingucacsprev = e->GetSucacsprev() * Fmp / 1000;
    // Must come before the two Ssingp lines, which read the thousandths it refreshes.
    CalcolaMillesimi();
    // With thermoregulation this heating charge is split by consumption (mqcli), otherwise by
    // mphi. Hot water uses mqacs in both cases.
    FSsingpcliprev = e->GetSpcliprev() * (e->GetTermoregolazione() ? Fmqcli : Fmphi) / 1000;
    FSsingpacsprev = e->GetSpacsprev() * Fmqacs / 1000;
    FStsinguicliprev = FSsinguicliprev + FSsinguccliprev + FSsingpcliprev;
    FStsinguiacsprev = FSsinguiacsprev + FSsingucacsprev + FSsingpacsprev;
    FStsinguiprev = FStsinguicliprev + FStsinguiacsprev;
}

// --- room of collective use ------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTLocale) { KELVO_CONT_LOCALE(KELVO_CONT_PROP) }

void TCONTLocale::PreparaPrevisionale()
{
    FQuccliprev = FQ1uccli;
    FQucacsprev = FQ1ucacs;
}

// --- radiator and valve types ----------------------------------------------------------------------

KELVO_PROPERTIES(TCONTRadiatore) {}

KELVO_PROPERTIES(TCONTValvola)
{
    P.Add("Posizioni", &TCONTValvola::FPosizioni);
}

TCONTValvola::TCONTValvola(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    FPosizioni = std::make_shared<TCONTPosizioni>(this);
}

ICONTPosizioniPtr TCONTValvola::GetPosizioni() const { return FPosizioni; }

KELVO_PROPERTIES(TCONTPosizione) { KELVO_CONT_POSIZIONE(KELVO_CONT_PROP) }

ICONTValvolaPtr TCONTPosizione::GetValvola() const { return Contenitore<ICONTValvola>(*this); }

// --- radiator of a dwelling unit -------------------------------------------------------------------

KELVO_PROPERTIES(TCONTRadiatoreSubalterno)
{
    using T = TCONTRadiatoreSubalterno;
    P.Add("IDRadiatore", &T::FIDRadiatore);
    P.Add("PotenzaRadiatore", &T::FPotenzaRadiatore);
    P.Add("Portata", &T::FPortata);
    P.Add("IDValvola", &T::FIDValvola);
    KELVO_CONT_RADIATORE_SUBALTERNO_RISULTATI(KELVO_CONT_PROP)
}

ICONTEnginePtr TCONTRadiatoreSubalterno::GetEngine() const { return GetCONTEngine(OwnerObject()); }

ICONTSubalternoPtr TCONTRadiatoreSubalterno::GetSubalterno() const { return Contenitore<ICONTSubalterno>(*this); }

// Resolved through the engine on every call, so a radiator outside an engine gives null even with
// an ID set.
ICONTRadiatorePtr TCONTRadiatoreSubalterno::GetRadiatore() const
{
    if (FIDRadiatore == 0) return nullptr;
    const ICONTEnginePtr e = GetEngine();
    return e ? e->GetRadiatori()->FindByID(FIDRadiatore) : nullptr;
}

void TCONTRadiatoreSubalterno::SetRadiatore(const ICONTRadiatorePtr &Radiatore)
{
    FIDRadiatore = Radiatore ? Radiatore->GetID() : 0;
}

ICONTValvolaPtr TCONTRadiatoreSubalterno::GetValvola() const
{
    if (FIDValvola == 0) return nullptr;
    const ICONTEnginePtr e = GetEngine();
    return e ? e->GetValvole()->FindByID(FIDValvola) : nullptr;
}

void TCONTRadiatoreSubalterno::SetValvola(const ICONTValvolaPtr &Valvola)
{
    FIDValvola = Valvola ? Valvola->GetID() : 0;
}

// The order is fixed: available pressure, then the flow from the radiator's power, then
// KvRichiesto from both, then the position, and last the flow through the chosen position.
void TCONTRadiatoreSubalterno::CalcolaTermoregolazione()
{
    const ICONTEnginePtr e = GetEngine();
    if (!e) return;
    const ICONTValvolaPtr valvola = GetValvola();
    if (!valvola || valvola->GetPosizioni()->GetCount() == 0) {
        // Nothing to choose from: the data checks ask for both before a run.
        FDPDispositivo = FKvRichiesto = FKvScelto = FQeff = 0;
        FPosizione.clear();
        return;
    }
    // The distance class selects the percentage passed to PressioneDisponibile: 0, 1 and 2 give
    // 50, 75 and 100, and other values pass 0.
    int32_t percentuale = 0;
    switch (FDistanzaGruppoPompaggio) {
    case 0: percentuale = 50; break;
    case 1: percentuale = 75; break;
    case 2: percentuale = 100; break;
    default: break;
    }
    FDPDispositivo = e->PressioneDisponibile(percentuale);
    const double q = e->CalcolaPortata(e->GetSaltoNuovaInstallazione(), FPotenzaRadiatore);
    FKvRichiesto = e->CalcolaKv(q, FDPDispositivo * 10);
    std::string nota;
    // Reads FKvRichiesto, set just above. The note can be dropped because FPosizione already
    // contains it.
    FKvScelto = ScegliPosizione(nota);
    // A pressure of 0.04 and a coefficient of 1500 give 0.2 * 1500 = 300.
    FQeff = std::sqrt(FDPDispositivo) * FKvScelto;
}

// Takes the first position that is large enough, moved on by FMaggiorazione. With Kv 0.1, 0.3 and
// 0.6 and 250 required, the scan stops at the second: an increase of 0 keeps it, 1 takes the
// third, and 2 runs past the end and takes the third marked "*F.S.".
double TCONTRadiatoreSubalterno::ScegliPosizione(std::string &Nota)
{
    const ICONTValvolaPtr valvola = GetValvola();
    const ICONTPosizioniPtr posizioni = valvola ? valvola->GetPosizioni() : nullptr;
    const int n = posizioni ? posizioni->GetCount() : 0;
    if (n == 0) {
        FPosizione.clear();
        return 0;
    }
    // The first match wins, so positions must be in order of rising Kv. The negated comparison
    // also lets a NaN requirement run to the end instead of matching the first position.
    int i = 0;
    while (i < n && !(posizioni->GetItem(i)->GetKv() * 1000 >= FKvRichiesto)) ++i;
    ICONTPosizionePtr scelta;
    // Covers both a scan without a match and an increase that passes the end. The sum is widened
    // to 64 bits so that a large increase cannot overflow.
    if (int64_t(i) + FMaggiorazione >= n) {
        scelta = posizioni->GetItem(n - 1);
        Nota = "*F.S.";
        FPosizione = scelta->GetPosizione() + " (" + Nota + ")";
    } else if (i == 0 && FMaggiorazione == 0) {
        scelta = posizioni->GetItem(0);
        Nota = "*1";
        FPosizione = scelta->GetPosizione() + " (" + Nota + ")";
    } else {
        scelta = posizioni->GetItem(i + FMaggiorazione);
        FPosizione = scelta->GetPosizione();
    }
    return scelta->GetKv() * 1000;
}

// --- collections -----------------------------------------------------------------------------------

KELVO_PROPERTIES(TCONTEdifici) {}
// The collections register nothing of their own; their content is their items.
KELVO_PROPERTIES(TCONTSubalterni) {}
KELVO_PROPERTIES(TCONTRadiatoriSubalterno) {}
KELVO_PROPERTIES(TCONTLocali) {}
KELVO_PROPERTIES(TCONTRadiatori) {}
KELVO_PROPERTIES(TCONTValvole) {}
KELVO_PROPERTIES(TCONTPosizioni) {}

} // namespace kelvo::accounting
