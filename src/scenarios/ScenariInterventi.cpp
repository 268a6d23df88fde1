// The measure kinds applied to the working model and the shares of a
// measure's cost among the dwelling units.

#include "scenarios/ScenariCalcoli.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "document/loader/EngineLoader.h"
#include "engine/core/PontiTermici.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "lib/db/GenUtilsData.h"
#include "scenarios/ScenariLocali.h"

#include <algorithm>

namespace kelvo::scenarios {

using namespace kelvo::engine;
using locali::Annuale;
using locali::TFloatList;

namespace {

using enum TUNIServizio;

// The query comes back already open and owned by the caller. Lookups that expect one row test
// Eof() straight away; the loops call First() or Last() themselves before reading.
std::unique_ptr<db::TQXQuery> Apri(document::TDocument &Document, const std::string &Sql, const Variant &Parametri)
{
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(Document.Connection, Sql, Parametri);
    q->Open();
    return q;
}

Variant Params(std::vector<Variant> values) { return Variant::Array(std::move(values)); }

// The zones of a dwelling unit of the model, none when it is absent.
void AddZone(const IUNISubalternoPtr &Subalterno, std::vector<IUNIZonaTermicaPtr> &Zone)
{
    // A null unit adds nothing, so callers can pass the result of FindSubalterno directly. Zones
    // are appended to whatever the vector already holds.
    if (!Subalterno) return;
    IUNIZoneTermichePtr zone = Subalterno->GetZoneTermiche();
    for (int z = 0; z < zone->GetCount(); ++z) Zone.push_back(zone->GetItem(z));
}

// Two null rooms do not count as the same. A surface with no adjacent room therefore cannot match
// another one that also has none.
bool Stessa(const IUNILocalePtr &A, const IUNILocalePtr &B) { return A && B && SameObject(A, B); }

// Gives 0 for a surface without a structure, so IDs can be compared without a null test at each
// call.
int IDStruttura(const IUNILocaleStrutturaPtr &Superficie)
{
    std::shared_ptr<IUNIStruttura> s = Superficie->GetStruttura();
    return s ? s->GetID() : 0;
}

// The element is the project's RifID, or a replacement of it made in this working model.
bool Sostituisce(const std::map<int, int> &Origine, int ID, int RifID)
{
    // Origine maps the ID of a replacement to the project element it stands for. If wall 12 was
    // replaced by 80, Origine[80] is 12, and a later measure whose RifID is 12 still recognises
    // the surface now carrying 80. One lookup is enough because the project ID is stored, not the
    // previous replacement.
    if (ID == RifID) return true;
    auto it = Origine.find(ID);
    return it != Origine.end() && it->second == RifID;
}

// The links of a zone to its plants and its electric plant (the envelope's zone).
std::shared_ptr<TUNIZonaTermica> ZonaImpianti(const IUNIZonaTermicaPtr &Zona)
{
    // The result is null both for a null zone and for one that is not a TUNIZonaTermica, so
    // callers test it once, here rather than before the cast.
    return std::dynamic_pointer_cast<TUNIZonaTermica>(Zona);
}

// The first link of the zone to the plant that carries the service.
std::shared_ptr<IUNICentraleTermicaItem> FindZonePlantLink(const IUNIZonaTermicaPtr &Zona,
                                                           const IUNICentraleTermicaPtr &Centrale,
                                                           TUNIServizio Servizio)
{
    auto zona = ZonaImpianti(Zona);
    if (!zona) return nullptr;
    IUNICentraliTermicheItemsPtr links = zona->GetCentraliTermiche();
    for (int l = 0; l < links->GetCount(); ++l) {
        std::shared_ptr<IUNICentraleTermicaItem> link = links->GetItem(l);
        // Both conditions must hold on the same link. A zone may be tied to one plant by separate
        // links for heating and hot water, each with its own factors.
        if (SameObject(link->GetCentraleTermica(), Centrale) && link->GetServiziLink().Contains(Servizio)) return link;
    }
    return nullptr;
}

// The ID of the dwelling unit that holds the zone (0 outside any unit).
int SubalternoDellaZona(const IUNIEnginePtr &Engine, const IUNIZonaTermicaPtr &Zona)
{
    IUNIEdificiPtr edifici = Engine->GetEdifici();
    for (int e = 0; e < edifici->GetCount(); ++e) {
        IUNISubalterniPtr subalterni = edifici->GetItem(e)->GetSubalterni();
        for (int s = 0; s < subalterni->GetCount(); ++s) {
            IUNISubalternoPtr subalterno = subalterni->GetItem(s);
            IUNIZoneTermichePtr zone = subalterno->GetZoneTermiche();
            // Zones are compared by object identity, not by ID, so the zone must come from this
            // same engine.
            for (int z = 0; z < zone->GetCount(); ++z)
                if (SameObject(zone->GetItem(z), Zona)) return subalterno->GetID();
        }
    }
    return 0;
}

} // namespace

// Reads the units linked to a measure. An empty selection means the whole project, and by default
// it is expanded to the unit nodes of the tree in their order. With ExplicitOnly the empty list is
// returned as it is, and the caller has to treat it as "no restriction", as SharesByArea does.
std::vector<int> TScenariCalcoli::OpenInterventoSubalterni(int InterventoID, bool ExplicitOnly)
{
    std::vector<int> units;
    auto q = Apri(FDocument, "SELECT LinkID AS ID FROM ScenariSubalterni WHERE ParentID = ?", Variant(InterventoID));
    for (q->First(); !q->Eof(); q->Next()) units.push_back(q->FieldByName("ID").AsInteger());
    if (units.empty() && !ExplicitOnly) {
        q = Apri(FDocument, "SELECT ID FROM Tree WHERE Tipo = ? ORDER BY Posizione", Variant(document::tree::kSubalterno));
        for (q->First(); !q->Eof(); q->Next()) units.push_back(q->FieldByName("ID").AsInteger());
    }
    return units;
}

// Finds the envelope measures whose effect is entirely hidden by measures earlier in the list. The
// list must run in the same order that ApplyScenario walks backwards, with the prevailing measure
// in front. Other kinds of measure neither hide nor are hidden here.
std::set<int> TScenariCalcoli::InterventiSuperati(const std::vector<Intervento> &Interventi)
{
    struct TSostituzioni {
        std::set<int> Elementi, Unita;
    };
    std::vector<TSostituzioni> sopra;
    std::set<int> superati;
    for (const Intervento &r : Interventi) {
        if (r.Tipo < 1 || r.Tipo > 6) continue;
        TSostituzioni s;
        auto q = Apri(FDocument, "SELECT RifID FROM Tree WHERE ParentID = ? AND RifID IS NOT NULL", Variant(r.ID));
        for (q->First(); !q->Eof(); q->Next()) s.Elementi.insert(q->FieldByName("RifID").AsInteger());
        for (int u : OpenInterventoSubalterni(r.ID, false)) s.Unita.insert(u);
        // An element is covered when a single earlier measure replaces it on all the units of this
        // one. Two earlier measures on units {1} and {2} do not together cover {1, 2}. Different
        // elements may be covered by different measures. std::includes needs sorted ranges, which
        // std::set provides.
        const auto coperto = [&](int elemento) {
            return std::any_of(sopra.begin(), sopra.end(), [&](const TSostituzioni &a) {
                return a.Elementi.count(elemento) &&
                       std::includes(a.Unita.begin(), a.Unita.end(), s.Unita.begin(), s.Unita.end());
            });
        };
        // With {12, 15} replaced above on units {1, 2, 3}, a measure replacing {12} on {2} is
        // superseded, while one replacing {12, 20} is not. The empty test matters because all_of
        // is true on an empty set and would mark a measure that has no elements.
        if (!s.Elementi.empty() && std::all_of(s.Elementi.begin(), s.Elementi.end(), coperto)) superati.insert(r.ID);
        // This must come last in the pass: s is moved away here, and coperto reads it by
        // reference. Adding it earlier would also let the measure cover itself.
        sopra.push_back(std::move(s));
    }
    return superati;
}

std::vector<IUNIZonaTermicaPtr> TScenariCalcoli::AffectedZones(int InterventoID)
{
    std::vector<IUNIZonaTermicaPtr> zone;
    for (int id : OpenInterventoSubalterni(InterventoID, false)) AddZone(FEngine->FindSubalterno(id), zone);
    // The unit with ID 0, when the model has one, is included whatever units the measure lists, so
    // its zones are changed even by a measure restricted to other units.
    AddZone(FEngine->FindSubalterno(0), zone);
    return zone;
}

// Sends a measure to the routine for its kind. Kinds 1 to 5 share one routine because the elements
// to replace are read from the measure's child nodes. Kind 8 empties the plant before loading
// generators, while 12 adds to those present. An unknown kind leaves the model as it is.
void TScenariCalcoli::ApplyIntervento(const Intervento &Row)
{
    switch (Row.Tipo) {
    case 1: case 2: case 3: case 4: case 5: ApplyStrutture(Row.ID); break;
    case 6: ApplyFinestre(Row.ID); break;
    case 7: ApplyVentilazione(Row.ID); break;
    case 8: ReplaceGeneratori(Row.ID); break;
    case 9: ApplyDistribuzioneCentrale(Row.ID); break;
    case 10: ApplyDistribuzioneZona(Row.ID); break;
    case 11: ApplyEmissione(Row.ID); break;
    case 12: AddGeneratori(Row.ID); break;
    case 13: ApplyGeneratoriElettrici(Row.ID, Row.ApplicaImpianti); break;
    default: break;
    }
}

void TScenariCalcoli::ApplyScenario(int ScenarioID)
{
    // From the last to the first: the measure higher in the tree prevails.
    const std::vector<Intervento> interventi = Interventi(ScenarioID);
    // If measures A and B, in tree order, both replace wall 12, B is applied first and A then
    // replaces B's structure, found through FOrigineStrutture. The order also matters for plants:
    // a generator replacement applied after an addition clears what the addition put in, apart
    // from solar thermal generators.
    for (auto it = interventi.rbegin(); it != interventi.rend(); ++it) ApplyIntervento(*it);
}

// Loads each replacement structure with its layers, then points the surfaces of the affected zones
// to it. The surfaces are changed in the working model only; the database is just read.
void TScenariCalcoli::ApplyStrutture(int InterventoID)
{
    auto q = Apri(FDocument,
                  "SELECT Strutture.*, Tree.RifID, Tree.Tipo FROM Strutture INNER JOIN Tree ON Strutture.ID = Tree.ID "
                  "WHERE Tree.ParentID = ? ORDER BY Tree.Posizione",
                  Variant(InterventoID));
    const std::vector<IUNIZonaTermicaPtr> zone = AffectedZones(InterventoID);
    for (q->First(); !q->Eof(); q->Next()) {
        const int rifID = q->FieldByName("RifID").AsInteger();
        std::shared_ptr<IUNIStruttura> nuova = TEngineLoader::LoadStruttura(FEngine, *q);
        // The layers are read by Posizione because LoadStrato receives them one at a time, and
        // that sequence is the build-up of the structure.
        auto strati = Apri(FDocument,
                           "SELECT Strutture_Strati.ID AS IDStrato, Strutture_Strati.Spessore AS SpessoreStrato, "
                           "Strutture_Strati.ID_Struttura, Materiali.* FROM Materiali INNER JOIN Strutture_Strati ON "
                           "Materiali.ID = Strutture_Strati.ID_Materiale WHERE Strutture_Strati.ID_Struttura = ? ORDER "
                           "BY Strutture_Strati.Posizione",
                           Variant(nuova->GetID()));
        for (strati->First(); !strati->Eof(); strati->Next()) TEngineLoader::LoadStrato(*nuova, *strati);
        // Recording the origin is what lets a measure applied later find these surfaces. Without
        // it they would carry only the new ID and no longer match rifID.
        FOrigineStrutture[nuova->GetID()] = rifID;
        for (const IUNIZonaTermicaPtr &zona : zone) {
            IUNILocaliPtr locali = zona->GetLocali();
            for (int l = 0; l < locali->GetCount(); ++l) {
                IUNILocalePtr locale = locali->GetItem(l);
                IUNILocaleStrutturePtr superfici = locale->GetStrutture();
                for (int s = 0; s < superfici->GetCount(); ++s) {
                    IUNILocaleStrutturaPtr superficie = superfici->GetItem(s);
                    if (!Sostituisce(FOrigineStrutture, IDStruttura(superficie), rifID)) continue;
                    superficie->SetStruttura(nuova);
                    // A partition between two rooms is held as two surfaces, one in each room. The
                    // far side is changed too, even when the neighbour belongs to a zone outside
                    // the measure, so both sides keep the same structure.
                    IUNILocalePtr adiacente = superficie->GetLocaleAdiacente();
                    if (!adiacente) continue;
                    IUNILocaleStrutturePtr altre = adiacente->GetStrutture();
                    for (int a = 0; a < altre->GetCount(); ++a) {
                        IUNILocaleStrutturaPtr altra = altre->GetItem(a);
                        // Only surfaces facing back to this room and made of the replaced element
                        // are changed. The neighbour's surfaces towards other rooms, or of another
                        // structure, stay as they are.
                        if (Stessa(altra->GetLocaleAdiacente(), locale) &&
                            Sostituisce(FOrigineStrutture, IDStruttura(altra), rifID))
                            altra->SetStruttura(nuova);
                    }
                }
            }
        }
    }
    // When thermal capacity is not calculated analytically, the engine's single value is written
    // to all structures. It has to follow the loading loop so that the new structures receive it
    // as well. With a capacity of 165, SetC gets 165000.
    if (!FDocument.ControlMetodoCalcolo().IsCalcoloAnaliticoCapacitaTermica()) {
        std::shared_ptr<IUNIStrutture> strutture = FEngine->GetStrutture();
        for (int i = 0; i < strutture->GetCount(); ++i) strutture->GetItem(i)->SetC(FEngine->GetCapacitaTermica() * 1000);
    }
}

// Replaces window types in the affected zones, in the same way ApplyStrutture replaces structures,
// but inside the surfaces: the surface keeps its structure and only matching windows change type.
void TScenariCalcoli::ApplyFinestre(int InterventoID)
{
    auto q = Apri(FDocument,
                  "SELECT Finestre.*, Tree.RifID FROM Finestre INNER JOIN Tree ON Finestre.ID = Tree.ID WHERE "
                  "Tree.ParentID = ? ORDER BY Tree.Posizione",
                  Variant(InterventoID));
    const std::vector<IUNIZonaTermicaPtr> zone = AffectedZones(InterventoID);
    // Brings a glazing into the engine only if it is not there yet, so several windows sharing one
    // do not load it twice. A null ID or an ID without a row is passed over.
    const auto vetrata = [&](const Variant &id) {
        if (id.IsNullOrEmpty() || FEngine->GetVetrate()->FindByID(id.AsInteger())) return;
        auto v = Apri(FDocument, "SELECT * FROM Vetrate WHERE ID = ?", Variant(id.AsInteger()));
        if (!v->Eof()) TEngineLoader::LoadVetrata(FEngine, *v);
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const int rifID = q->FieldByName("RifID").AsInteger();
        vetrata(q->FieldByName("ID_Vetrata").Value());
        // The second glazing is loaded only for a double frame; otherwise the ID in ID_Vetrata1 is
        // ignored. Glazings and thermal bridge are put in the engine before LoadFinestra builds
        // the window that refers to them.
        if (q->FieldByName("Doppio_Serramento").AsBoolean()) vetrata(q->FieldByName("ID_Vetrata1").Value());
        const Variant ponte = q->FieldByName("ID_Ponte").Value();
        if (!ponte.IsNullOrEmpty() && !FEngine->GetPontiTermici()->FindByID(ponte.AsInteger())) {
            auto p = Apri(FDocument, "SELECT * FROM PontiTermici WHERE ID = ?", Variant(ponte.AsInteger()));
            if (!p->Eof()) TEngineLoader::LoadPonteTermico(FEngine, *p, FDocument.IsMisureLorde());
        }
        std::shared_ptr<IUNIFinestra> nuova = TEngineLoader::LoadFinestra(FEngine, *q);
        FOrigineFinestre[nuova->GetID()] = rifID;
        // One surface can hold windows of several types, so each is tested by its own origin.
        // Windows with no type or of another type are left alone.
        const auto sostituisci = [&](const IUNILocaleStrutturaPtr &superficie) {
            std::shared_ptr<IUNIStrutturaFinestre> finestre = superficie->GetFinestre();
            for (int f = 0; f < finestre->GetCount(); ++f) {
                IUNIStrutturaFinestraPtr finestra = finestre->GetItem(f);
                IUNIFinestraPtr tipo = finestra->GetFinestra();
                if (tipo && Sostituisce(FOrigineFinestre, tipo->GetID(), rifID)) finestra->SetFinestra(nuova);
            }
        };
        for (const IUNIZonaTermicaPtr &zona : zone) {
            IUNILocaliPtr locali = zona->GetLocali();
            for (int l = 0; l < locali->GetCount(); ++l) {
                IUNILocalePtr locale = locali->GetItem(l);
                IUNILocaleStrutturePtr superfici = locale->GetStrutture();
                for (int s = 0; s < superfici->GetCount(); ++s) {
                    IUNILocaleStrutturaPtr superficie = superfici->GetItem(s);
                    // Unlike ApplyStrutture, the far side is recognised by the current structure
                    // ID, since a window replacement says nothing about the wall. This relies on
                    // both sides of a partition carrying the same structure, which ApplyStrutture
                    // maintains.
                    const int struttura = IDStruttura(superficie);
                    sostituisci(superficie);
                    IUNILocalePtr adiacente = superficie->GetLocaleAdiacente();
                    if (!adiacente) continue;
                    IUNILocaleStrutturePtr altre = adiacente->GetStrutture();
                    for (int a = 0; a < altre->GetCount(); ++a) {
                        IUNILocaleStrutturaPtr altra = altre->GetItem(a);
                        if (Stessa(altra->GetLocaleAdiacente(), locale) && IDStruttura(altra) == struttura)
                            sostituisci(altra);
                    }
                }
            }
        }
    }
}

// The measure's nodes name the zones directly, so the list of units is not consulted. A zone
// absent from the model is skipped, and the others have their ventilation data loaded over the
// existing zone.
void TScenariCalcoli::ApplyVentilazione(int InterventoID)
{
    auto q = Apri(FDocument,
                  "SELECT Tree.RifID, ScenariVentilazione.* FROM Tree INNER JOIN ScenariVentilazione ON Tree.ID = "
                  "ScenariVentilazione.ID WHERE Tree.ParentID = ? ORDER BY Tree.Posizione",
                  Variant(InterventoID));
    for (q->First(); !q->Eof(); q->Next())
        if (IUNIZonaTermicaPtr zona = FEngine->FindZonaTermica(q->FieldByName("RifID").AsInteger()))
            TEngineLoader::LoadVentilazione(*zona, *q);
}

namespace {

// Two tree levels are joined: the plant node under the measure, whose RifID is the project's
// plant, and the generator nodes under it. A plant node without generators yields no row, so
// ReplaceGeneratori does not empty that plant.
const char *kGeneratoriIntervento =
    "SELECT Tree.RifID, GeneratoriTermici.* FROM (Tree AS Tree_1 INNER JOIN Tree ON Tree_1.ParentID = Tree.ID) INNER "
    "JOIN GeneratoriTermici ON Tree_1.ID = GeneratoriTermici.ID WHERE Tree.ParentID = ? ORDER BY Tree.Posizione, "
    "Tree_1.Posizione";

} // namespace

void TScenariCalcoli::ReplaceGeneratori(int InterventoID)
{
    auto q = Apri(FDocument, kGeneratoriIntervento, Variant(InterventoID));
    // Plants already emptied in this call. With two generators for one plant, the first row clears
    // it and the second only adds; clearing on both rows would delete the generator just loaded.
    std::vector<IUNICentraleTermicaPtr> svuotate;
    for (q->First(); !q->Eof(); q->Next()) {
        IUNICentraleTermicaPtr centrale = FEngine->GetCentraliTermiche()->FindByID(q->FieldByName("RifID").AsInteger());
        if (!centrale) continue;
        if (std::none_of(svuotate.begin(), svuotate.end(), [&](const auto &c) { return SameObject(c, centrale); })) {
            // Once per plant: every generator goes but the solar thermal ones.
            IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
            // Counting down keeps the indexes valid during deletion. Going up, deleting item 1
            // would move item 2 into its place and the loop would step over it.
            for (int g = generatori->GetCount() - 1; g >= 0; --g)
                if (!Supports<IUNIGeneratoreST>(generatori->GetItem(g))) generatori->Delete(g);
            svuotate.push_back(centrale);
        }
        const Variant combustibile = q->FieldByName("Combustibile").Value();
        // The fuel of a new generator may not be used elsewhere in the model, so it is loaded on
        // demand, before the generator that names it.
        if (!combustibile.IsNullOrEmpty() && !FEngine->GetCombustibili()->FindByID(combustibile.AsInteger())) {
            auto c = Apri(FDocument, "SELECT * FROM Combustibili WHERE ID = ?", Variant(combustibile.AsInteger()));
            if (!c->Eof()) TEngineLoader::LoadCombustibile(FEngine, *c);
        }
        TEngineLoader::LoadGeneratore(FEngine, centrale, false, *q);
    }
}

// Adds generators without removing any. The rows run from last to first, and LoadGeneratore
// receives true where ReplaceGeneratori passes false, so the two loops are not interchangeable.
void TScenariCalcoli::AddGeneratori(int InterventoID)
{
    auto q = Apri(FDocument, kGeneratoriIntervento, Variant(InterventoID));
    for (q->Last(); !q->Bof(); q->Prior()) {
        IUNICentraleTermicaPtr centrale = FEngine->GetCentraliTermiche()->FindByID(q->FieldByName("RifID").AsInteger());
        if (centrale) TEngineLoader::LoadGeneratore(FEngine, centrale, true, *q);
    }
}

// The distribution rows of a plant or zone are the measure's own: another
// measure on the same plant or zone keeps its rows under its own node.
void TScenariCalcoli::ApplyDistribuzioneCentrale(int InterventoID)
{
    auto q = Apri(FDocument,
                  "SELECT Tree.RifID, ScenariDistribuzione.* FROM Tree INNER JOIN ScenariDistribuzione ON Tree.RifID = "
                  "ScenariDistribuzione.IDCentrale WHERE Tree.ParentID = ? AND ScenariDistribuzione.ParentID = "
                  "Tree.ParentID ORDER BY Tree.Posizione",
                  Variant(InterventoID));
    for (q->First(); !q->Eof(); q->Next()) {
        IUNICentraleTermicaPtr centrale = FEngine->GetCentraliTermiche()->FindByID(q->FieldByName("RifID").AsInteger());
        if (!centrale) continue;
        // The measure renews the plant's primary heating network: its row is
        // a copy of that network's, whatever service the copy may name.
        if (IUNIDistribuzionePtr distribuzione = centrale->GetDistribuzioneRiscaldamento())
            TEngineLoader::LoadDistribuzione(FDocument.Connection, *distribuzione, *q, true);
    }
}

// Loads the measure's distribution rows into the heating systems of the zones it names. Systems
// are matched by their project ID, so a system without a row keeps its own distribution.
void TScenariCalcoli::ApplyDistribuzioneZona(int InterventoID)
{
    auto q = Apri(FDocument,
                  "SELECT Tree.RifID, ScenariDistribuzione.* FROM Tree INNER JOIN (Zone_Sistemi INNER JOIN "
                  "ScenariDistribuzione ON Zone_Sistemi.ID = ScenariDistribuzione.IDSistema) ON Tree.RifID = "
                  "Zone_Sistemi.ParentID WHERE Tree.ParentID = ? AND ScenariDistribuzione.ParentID = Tree.ParentID "
                  "ORDER BY Tree.Posizione",
                  Variant(InterventoID));
    int rif = 0;
    bool first = true;
    std::shared_ptr<TUNIZonaTermica> zona;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName("RifID").AsInteger();
        // The zone is looked up when RifID changes, not on each row. The first flag is needed
        // because rif starts at 0, which would otherwise pass as the zone already found. A null
        // result is kept too, so the remaining rows of an absent zone are skipped.
        if (first || id != rif) {
            zona = ZonaImpianti(FEngine->FindZonaTermica(id));
            rif = id;
            first = false;
        }
        if (!zona) continue;
        auto sistema = zona->GetSistemiRiscaldamento()->FindByID(q->FieldByName("IDSistema").AsInteger());
        if (sistema && sistema->GetDistribuzione())
            TEngineLoader::LoadDistribuzione(FDocument.Connection, *sistema->GetDistribuzione(), *q, true);
    }
}

// Matches the measure's heating rows to the zone's systems by position, not by ID: the rows belong
// to the scenario and have IDs of their own. The sort on Zone_Sistemi.ID therefore decides which
// system each row lands on.
void TScenariCalcoli::ApplyEmissione(int InterventoID)
{
    auto q = Apri(FDocument,
                  "SELECT Tree.RifID, Zone_Sistemi.* FROM Tree INNER JOIN Zone_Sistemi ON Tree.ID = "
                  "Zone_Sistemi.ParentIDScenario WHERE Tree.ParentID = ? AND Servizio = ? ORDER BY Tree.Posizione, "
                  "Zone_Sistemi.ID",
                  Params({Variant(InterventoID), Variant(int32_t(ueServizioRiscaldamento))}));
    int rif = 0, k = 0;
    bool first = true;
    std::shared_ptr<TUNIZonaTermica> zona;
    for (q->First(); !q->Eof(); q->Next(), ++k) {
        const int id = q->FieldByName("RifID").AsInteger();
        if (first || id != rif) {
            zona = ZonaImpianti(FEngine->FindZonaTermica(id));
            rif = id;
            // The count restarts with each zone, after the loop's increment, so its first row has
            // index 0. For a zone with two systems and three rows, rows 0 and 1 are loaded and row
            // 2 is dropped; with one row, the second system stays unchanged.
            k = 0;
            first = false;
        }
        if (!zona) continue;
        IUNISistemiRiscaldamentoPtr sistemi = zona->GetSistemiRiscaldamento();
        // Rows beyond the zone's heating systems are left out.
        if (sistemi->GetCount() > k) TEngineLoader::LoadSistemaRiscaldamento(*sistemi->GetItem(k), *q);
    }
}

// Creates an electric plant for each plant node that has generators and links the zones of the
// chosen units to it. Unlike AffectedZones, the unit with ID 0 is not added here.
void TScenariCalcoli::ApplyGeneratoriElettrici(int InterventoID, bool ApplicaImpianti)
{
    const std::vector<int> units = OpenInterventoSubalterni(InterventoID, false);
    auto q = Apri(FDocument,
                  "SELECT Tree.ID AS IDCentrale, GeneratoriElettrici.* FROM (Tree AS Tree_1 INNER JOIN Tree ON "
                  "Tree_1.ParentID = Tree.ID) INNER JOIN GeneratoriElettrici ON Tree_1.ID = GeneratoriElettrici.ID "
                  "WHERE Tree.ParentID = ? ORDER BY Tree.Posizione, Tree_1.Posizione",
                  Variant(InterventoID));
    IUNICentraleElettricaPtr centrale;
    int corrente = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName("IDCentrale").AsInteger();
        if (!centrale || id != corrente) {
            centrale = FEngine->GetCentraliElettriche()->Add();
            // The plant takes the ID of its tree node. SharesByElectricPlant later uses that ID to
            // recognise the zones linked to this measure.
            centrale->SetID(id);
            corrente = id;
            for (int unit : units) {
                std::vector<IUNIZonaTermicaPtr> zone;
                AddZone(FEngine->FindSubalterno(unit), zone);
                for (const IUNIZonaTermicaPtr &z : zone) {
                    auto zona = ZonaImpianti(z);
                    if (!zona) continue;
                    // A zone holds one electric plant, so a new link replaces the earlier one. If
                    // a measure has plants 50 and 51, in that order, the zones end up linked to
                    // 51.
                    zona->GetCentraleElettrica()->SetCentraleElettrica(centrale);
                    // With ApplicaImpianti the thermal plants serving the zone are switched too.
                    // The link is set on the plant itself, so a plant shared with units outside
                    // the measure changes for them as well.
                    if (!ApplicaImpianti) continue;
                    IUNICentraliTermicheItemsPtr links = zona->GetCentraliTermiche();
                    for (int l = 0; l < links->GetCount(); ++l)
                        if (IUNICentraleTermicaPtr termica = links->GetItem(l)->GetCentraleTermica())
                            termica->GetCentraleElettrica()->SetCentraleElettrica(centrale);
                }
            }
        }
        TEngineLoader::LoadGeneratoreFV(*centrale, *q);
    }
}

// Chooses the quantity by which a measure's cost is divided. Envelope measures use areas from the
// database. The others use energy figures read from the engine's zones, so the working model must
// have been calculated first.
void TScenariCalcoli::ComputeShares(const Intervento &Row)
{
    switch (Row.Tipo) {
    case 1: case 2: case 3: case 4: case 5: case 6: SharesByArea(Row.ID, Row.Tipo); break;
    case 8: case 12: SharesByPlant(Row.ID, kNodoCentraleGeneratori); break;
    case 9: SharesByPlant(Row.ID, kNodoCentraleDistribuzione); break;
    case 7: case 10: case 11: SharesByZone(Row.ID); break;
    case 13: SharesByElectricPlant(Row.ID); break;
    default: break;
    }
}

void TScenariCalcoli::StoreShares(const std::vector<std::pair<int, double>> &L, double Total)
{
    // Weights 30 and 10 with a total of 40 give 0.75 and 0.25. A total that is not positive gives
    // 0 and avoids the division. Shares are assigned, not summed, so a unit must appear once in L
    // with its whole weight. FShares is not cleared, and units missing from L keep their entry.
    for (const auto &[unit, weight] : L) FShares[unit] = Total > 0 ? weight / Total : 0;
}

// Weighs the units by the area of the replaced elements. The areas come from the project's tables
// through RifID, not from the working model, so replacements already applied do not affect them.
void TScenariCalcoli::SharesByArea(int InterventoID, int Tipo)
{
    const std::vector<int> units = OpenInterventoSubalterni(InterventoID, true);
    const auto conta = [&](int unit) {
        return units.empty() || std::find(units.begin(), units.end(), unit) != units.end();
    };
    const char *sql =
        Tipo == 6
            ? "SELECT Sum(Stanze_Strutture_Serramenti.Area) AS Area, [Zone].ParentID AS ID FROM ([Zone] LEFT JOIN Tree "
              "AS Tree_1 ON [Zone].ParentID = Tree_1.ID) INNER JOIN (Stanze INNER JOIN (Stanze_Strutture INNER JOIN "
              "(Tree INNER JOIN Stanze_Strutture_Serramenti ON Tree.RifID = Stanze_Strutture_Serramenti.StructID) ON "
              "Stanze_Strutture.ID = Stanze_Strutture_Serramenti.ParentID) ON Stanze.ID = Stanze_Strutture.ParentID) ON "
              "[Zone].ID = Stanze.ParentID WHERE Tree.ParentID = ? GROUP BY [Zone].ParentID, Tree_1.Posizione ORDER BY "
              "Tree_1.Posizione"
            : "SELECT Sum(Stanze_Strutture.Area) AS Area, [Zone].ParentID AS ID FROM ([Zone] LEFT JOIN Tree AS Tree_1 ON "
              "[Zone].ParentID = Tree_1.ID) INNER JOIN (Stanze INNER JOIN (Tree INNER JOIN Stanze_Strutture ON "
              "Tree.RifID = Stanze_Strutture.StructID) ON Stanze.ID = Stanze_Strutture.ParentID) ON [Zone].ID = "
              "Stanze.ParentID WHERE Tree.ParentID = ? GROUP BY [Zone].ParentID, Tree_1.Posizione ORDER BY "
              "Tree_1.Posizione";
    TFloatList L;
    double total = 0;
    auto q = Apri(FDocument, sql, Variant(InterventoID));
    for (q->First(); !q->Eof(); q->Next()) {
        db::TField &id = q->FieldByName("ID");
        // The filter applies only to rows that have a unit. Area in zones without one passes even
        // when the measure lists its units, and is collected under 0 to be divided below.
        if (!id.IsNull() && !conta(id.AsInteger())) continue;
        const double area = q->FieldByName("Area").AsFloat();
        total += area;
        L.Add(id.IsNull() ? 0 : id.AsInteger(), area);
    }
    auto &items = L.Items();
    // Only the first entry is examined, so the area without a unit must stand at the head of the
    // list.
    if (!items.empty() && items.front().first == 0) {
        // Area in zones outside any unit goes to the units by their floor area.
        const double esterna = items.front().second;
        std::vector<std::pair<int, double>> pavimenti;
        double A = 0;
        auto f = Apri(FDocument,
                      "SELECT [Zone].ParentID AS ID, Sum(Stanze.Area) AS Area FROM [Zone] INNER JOIN Stanze ON [Zone].ID = "
                      "Stanze.ParentID GROUP BY [Zone].ParentID HAVING [Zone].ParentID IS NOT NULL",
                      Variant());
        for (f->First(); !f->Eof(); f->Next()) {
            const int unit = f->FieldByName("ID").AsInteger();
            if (!conta(unit)) continue;
            pavimenti.emplace_back(unit, f->FieldByName("Area").AsFloat());
            A += pavimenti.back().second;
        }
        // With 20 of outside area and floors of 60 and 40, the units receive 12 and 8. The total
        // already contains the 20, so it is not increased again. Only the units accepted by conta
        // take part. If there is no floor area, the outside part is assigned to nobody and the
        // shares add up to less than 1.
        if (A > 0)
            for (const auto &[unit, area] : pavimenti) L.Add(unit, esterna * area / A);
        items.erase(items.begin());
    }
    StoreShares(items, total);
}

// Divides the cost by what each zone draws from the plants under the measure. NodeKind selects the
// plant nodes, since generator and distribution measures use different ones.
void TScenariCalcoli::SharesByPlant(int InterventoID, int NodeKind)
{
    TFloatList L;
    double total = 0;
    auto q = Apri(FDocument, "SELECT RifID AS ID FROM Tree WHERE ParentID = ? AND Tipo = ?",
                  Params({Variant(InterventoID), Variant(NodeKind)}));
    for (q->First(); !q->Eof(); q->Next()) {
        IUNICentraleTermicaPtr centrale = FEngine->GetCentraliTermiche()->FindByID(q->FieldByName("ID").AsInteger());
        if (!centrale) continue;
        IUNIZoneTermicheListPtr zone = centrale->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z) {
            IUNIZonaTermicaPtr zona = zone->GetItem(z);
            double weight = 0;
            const auto somma = [&](const IUNIDoubleCollectionPtr &serie, const IUNIDoubleCollectionPtr &f) {
                // Each month's value is multiplied by the factor on the link, and both services go
                // into one weight. A month with 1000 and a factor of 0.6 adds 600. The collections
                // are indexed from 1 to 12.
                for (int m = 1; m <= 12; ++m) weight += serie->GetValue(m) * f->GetValue(m);
            };
            if (auto link = FindZonePlantLink(zona, centrale, ueServizioRiscaldamento)) somma(zona->GetQgnouth(), link->Getfh());
            if (auto link = FindZonePlantLink(zona, centrale, ueServizioAcquaCalda)) somma(zona->GetQgnoutw(), link->Getfw());
            // A zone without a link for either service still enters with weight 0, so its unit is
            // listed among those reached, with nothing added to its share.
            L.Add(SubalternoDellaZona(FEngine, zona), weight);
            total += weight;
        }
    }
    // The units reached stay with the run; the project's own unit list is left as the user made it.
    StoreShares(L.Items(), total);
    // Starts a new empty list, discarding that of an earlier run. It stays present but empty when
    // no zone was reached, which is different from not being set.
    FUnitaCalcolate.emplace();
    for (const auto &item : L.Items()) FUnitaCalcolate->push_back(item.first);
}

// Weighs the zones named by the measure by their annual QHnd. The unit is the parent of the zone's
// node in the tree, whereas SharesByPlant has to search the model for it.
void TScenariCalcoli::SharesByZone(int InterventoID)
{
    TFloatList L;
    double total = 0;
    auto q = Apri(FDocument,
                  "SELECT Tree.RifID AS ID, Tree_1.ParentID AS Sub_ID FROM Tree INNER JOIN Tree AS Tree_1 ON Tree.RifID = "
                  "Tree_1.ID WHERE Tree.ParentID = ?",
                  Variant(InterventoID));
    for (q->First(); !q->Eof(); q->Next()) {
        IUNIZonaTermicaPtr zona = FEngine->FindZonaTermica(q->FieldByName("ID").AsInteger());
        if (!zona) continue;
        const double weight = Annuale(zona->GetQHnd());
        L.Add(q->FieldByName("Sub_ID").AsInteger(), weight);
        total += weight;
    }
    StoreShares(L.Items(), total);
    FUnitaCalcolate.emplace();
    for (const auto &item : L.Items()) FUnitaCalcolate->push_back(item.first);
}

void TScenariCalcoli::SharesByElectricPlant(int InterventoID)
{
    const Variant plant = db::LookupValue(FDocument.Connection, "SELECT TOP 1 ID FROM Tree WHERE ParentID = ?",
                                          Variant(InterventoID));
    // Without a plant node there is nothing to divide, and FShares is left untouched.
    if (plant.IsNullOrEmpty()) return;
    const int plantID = plant.AsInteger();
    TFloatList L;
    double total = 0;
    for (int unit : OpenInterventoSubalterni(InterventoID, false)) {
        std::vector<IUNIZonaTermicaPtr> zone;
        AddZone(FEngine->FindSubalterno(unit), zone);
        for (const IUNIZonaTermicaPtr &z : zone) {
            auto zona = ZonaImpianti(z);
            // Counts only the zones still linked to this measure's plant. ApplyGeneratoriElettrici
            // must have run before, and zones that a measure applied later linked to another plant
            // drop out of the division.
            if (!zona || zona->GetCentraleElettrica()->GetIDCentraleElettrica() != plantID) continue;
            double weight = 0;
            for (TUNIServizio u : {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento,
                                   ueServizioVentilazione, ueServizioIlluminazione})
                weight += Annuale(zona->GetQelused()->GetServizio(u));
            L.Add(unit, weight);
            total += weight;
        }
    }
    StoreShares(L.Items(), total);
}

} // namespace kelvo::scenarios
