// The zone and plant bands of the Legge 10 report: the thermal zones of the
// certification, the heating and electric plants that serve the listed
// certifications with their generators, the zones a heating plant serves
// with their emission systems, and the yearly fuel quantities.

#include "reports/dmStampaLegge10.h"

#include "reports/APEUtils.h"
#include "document/dmDocument.h"
#include "engine/core/MathUtils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportFormat.h"

#include <algorithm>

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {

using enum TUNIServizio;

// The certified zones: each unit item in order, each zone of its unit.
template <class F>
void PerZona(const IUNICertificazionePtr &C, F &&Visita)
{
    // Empty unit items are skipped. Visita receives the zone as an interface pointer, so a caller
    // that needs members of TUNIZonaTermica has to cast it itself.
    const IUNISubalterniItemsPtr items = C->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno();
        if (!s) continue;
        const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int j = 0; j < zone->GetCount(); ++j) Visita(zone->GetItem(j));
    }
}

// Calls Visita for each link between a zone and a heating plant. The links are reached through
// TUNIZonaTermica, so a zone of another class yields none. The link may have no plant behind it;
// both callers test for that.
template <class F>
void PerCollegamento(const IUNIZonaTermicaPtr &Z, F &&Visita)
{
    const auto *zona = dynamic_cast<const TUNIZonaTermica *>(Z.get());
    if (!zona) return;
    const IUNICentraliTermicheItemsPtr links = zona->GetCentraliTermiche();
    for (int i = 0; i < links->GetCount(); ++i) Visita(links->GetItem(i));
}

// Treats a missing column like a null value, so callers need only one test, and a table without
// the column still fills the rest of the row.
Variant Campo(db::TDataSet &ds, const char *Nome)
{
    db::TField *f = ds.FindField(Nome);
    return f ? f->Value() : Variant::Null();
}
// The text form of Campo: null, empty and missing all become an empty string.
std::string CampoTesto(db::TDataSet &ds, const char *Nome)
{
    const Variant v = Campo(ds, Nome);
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Tells whether the generator row describes an air system. For Tipologia 2 only TipoPompa counts:
// 1, 3 and 5 mean water, and any other value, null included, means air. For every other Tipologia,
// null included, a non-zero BioFluido means air. So Tipologia 2 with TipoPompa 3 is water even if
// BioFluido is 1.
bool IsFluidoAria(db::TDataSet &R)
{
    if (Campo(R, "Tipologia").IsNullOrEmpty() ? false : Campo(R, "Tipologia").AsInteger() == 2) {
        const Variant tp = Campo(R, "TipoPompa");
        const int t = tp.IsNullOrEmpty() ? 0 : tp.AsInteger();
        return !(t == 1 || t == 3 || t == 5);
    }
    const Variant bio = Campo(R, "BioFluido");
    return !bio.IsNullOrEmpty() && bio.AsInteger() != 0;
}

// A null network counts as one without water, so after a true result the caller can use the
// pointer without testing it again.
bool TrasportaAcqua(const IUNIDistribuzionePtr &D)
{
    return D && D->GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
}

} // namespace

// Searches the plants of the whole engine, not just those in the band. Without an engine the
// result is null, which callers must handle.
std::shared_ptr<IUNICentraleTermica> TStampaLegge10::FindCentraleTermica(int ID) const
{
    const IUNIEnginePtr e = documento_.GetEngine();
    return e ? e->GetCentraliTermiche()->FindByID(ID) : nullptr;
}

// The electric counterpart of the search above, with the same null result when there is no engine.
std::shared_ptr<IUNICentraleElettrica> TStampaLegge10::FindCentraleElettrica(int ID) const
{
    const IUNIEnginePtr e = documento_.GetEngine();
    return e ? e->GetCentraliElettriche()->FindByID(ID) : nullptr;
}

// Must run for the current certification before FillZoneDellaCentrale and FillZoneSistemi, since
// both look their zones up in this band and produce no rows for a zone that is not in it.
void TStampaLegge10::FillZone()
{
    Zone.Close();
    Zone.Open();
    PerZona(Certificazione, [&](const IUNIZonaTermicaPtr &Z) {
        const auto *zona = dynamic_cast<const TUNIZonaTermica *>(Z.get());
        AppendRow(Zone, [&] {
            auto set = [&](const char *f, const Variant &v) { Zone.FieldByName(f).SetValue(v); };
            set("ID", Z->GetID());
            set("Name", TreeName(Z->GetID()));
            set("TiHeating", Z->GetTiH());
            set("TiCooling", Z->GetTiC());
            // Air changes are the flow divided by the net volume: 150 over 300 gives 0.5. Volume
            // and ventilation type exist only on the concrete class, so for other zones both
            // fields stay unset.
            if (zona) {
                set("Ricambi", RoundToDecimals(2, Z->Getqve0() / zona->GetVolumeNetto()));
                set("TipoVentilazione", int(zona->GetTipoVentilazione()));
            }
            set("G", RoundToDecimals(3, Z->Getqve0()));
            // The two flags come from the document table, not from the engine. If the zone has no
            // row there they stay unset, and FillZoneSistemi reads an unset flag as "service
            // present".
            if (dsZone && dsZone->Locate("ID", Variant(Z->GetID()))) {
                set("RiscaldamentoAssente", dsZone->FieldByName("RiscaldamentoAssente").Value());
                set("RaffrescamentoAssente", dsZone->FieldByName("RaffrescamentoAssente").Value());
            }
        });
    });
}

// Scans the whole Certificazioni band and overwrites the member Certificazione on the way. At the
// end the band is at Eof and the member holds the last lookup, which may be null, so the band has
// to be rewound before anything is filled per certification.
void TStampaLegge10::FillCentraliTermiche()
{
    CentraliTermiche.Close();
    CentraliTermiche.Open();
    // Plants are collected first and written afterwards, so one that serves several zones or
    // certifications gets a single row, in the order in which it was first met.
    std::vector<IUNICentraleTermicaPtr> elenco;
    const IUNIEnginePtr engine = Engine();
    for (Certificazioni.First(); !Certificazioni.Eof(); Certificazioni.Next()) {
        Certificazione = engine->GetCertificazioni()->FindByID(Certificazioni.FieldByName("ID").AsInteger());
        if (!Certificazione) continue;
        PerZona(Certificazione, [&](const IUNIZonaTermicaPtr &Z) {
            PerCollegamento(Z, [&](const std::shared_ptr<IUNICentraleTermicaItem> &L) {
                const IUNICentraleTermicaPtr p = L->GetCentraleTermica();
                // SameObject decides whether two pointers mean the same plant; comparing here is
                // what keeps shared plants from being listed twice.
                if (p && std::none_of(elenco.begin(), elenco.end(),
                                      [&](const IUNICentraleTermicaPtr &c) { return SameObject(c, p); }))
                    elenco.push_back(p);
            });
        });
    }
    for (const IUNICentraleTermicaPtr &p : elenco) {
        // Locate also makes the plant's row current, and the Campo and CampoTesto calls below read
        // from that row. A plant without a row in the table is left out.
        if (!dsCentraliTer->Locate("ID", Variant(p->GetID()))) continue;
        db::TDataSet &r = *dsCentraliTer;
        AppendRow(CentraliTermiche, [&] {
            auto set = [&](const char *f, const Variant &v) { CentraliTermiche.FieldByName(f).SetValue(v); };
            set("ID", p->GetID());
            set("Descrizione", TreeName(p->GetID()));
            // Only the value 1 gives a centralised plant; null counts as not centralised.
            const Variant tipo = Campo(r, "TipoImpianto");
            set("Centralizzato", !tipo.IsNullOrEmpty() && tipo.AsInteger() == 1);
            set("TipoSistema", Campo(r, "TipoSistema"));
            // The same name is used for the table column and for the band field. A column missing
            // from the table gives an empty text, but the band must define a field for every name
            // added here.
            for (const char *f : {"Generazione", "Termoregolazione", "Contabilizzazione", "Distribuzione", "Ventilazione",
                                  "Accumulo", "Durezza", "MotivazioneIncrementoPn", "Telegestione",
                                  "RegolazioneClimatica", "Regolatori", "RegolazioneAutomatica", "Terminali",
                                  "Evacuazione", "TrattamentoAcqua", "IsolamentoReteDistribuzione", "PompaCircolazione",
                                  "Contabilizzazione2", "ProduzioneAcqua"})
                set(f, CampoTesto(r, f));
            set("Riscaldamento", p->GetServizi().Contains(ueServizioRiscaldamento));
        });
    }
}

// Finds electric plants only through the heating plants linked to the zones; one that no such
// heating plant refers to is not listed. Like FillCentraliTermiche, it leaves Certificazioni at
// Eof and changes the member Certificazione.
void TStampaLegge10::FillCentraliElettriche()
{
    CentraliElettriche.Close();
    CentraliElettriche.Open();
    std::vector<IUNICentraleElettricaPtr> elenco;
    const IUNIEnginePtr engine = Engine();
    for (Certificazioni.First(); !Certificazioni.Eof(); Certificazioni.Next()) {
        Certificazione = engine->GetCertificazioni()->FindByID(Certificazioni.FieldByName("ID").AsInteger());
        if (!Certificazione) continue;
        PerZona(Certificazione, [&](const IUNIZonaTermicaPtr &Z) {
            PerCollegamento(Z, [&](const std::shared_ptr<IUNICentraleTermicaItem> &L) {
                const IUNICentraleTermicaPtr p = L->GetCentraleTermica();
                // Each step of the chain can be missing: the plant, its link to an electric plant,
                // or the plant behind that link. A null is passed along to the test of e.
                const IUNICentraleElettricaItemPtr item = p ? p->GetCentraleElettrica() : nullptr;
                const IUNICentraleElettricaPtr e = item ? item->GetCentraleElettrica() : nullptr;
                if (e && std::none_of(elenco.begin(), elenco.end(),
                                      [&](const IUNICentraleElettricaPtr &c) { return SameObject(c, e); }))
                    elenco.push_back(e);
            });
        });
    }
    for (const IUNICentraleElettricaPtr &e : elenco)
        CentraliElettriche.AppendRecord({e->GetID(), TreeName(e->GetID())});
}

// The band is reopened before the plant is looked up, so an unknown PlantID leaves it empty
// instead of showing the generators of the previous plant.
void TStampaLegge10::FillGeneratori(int PlantID)
{
    Generatori.Close();
    Generatori.Open();
    const IUNICentraleTermicaPtr p = FindCentraleTermica(PlantID);
    if (!p) return;
    // Design temperatures: the plant's network when it carries water, else the
    // largest over the water networks of the heating systems of its zones.
    double tf = 0, tr = 0;
    // The plant's own network wins as soon as it carries water; the systems of the zones are then
    // not consulted, even if their temperatures are higher.
    if (TrasportaAcqua(p->GetDistribuzioneRiscaldamento())) {
        tf = p->GetDistribuzioneRiscaldamento()->GetTfdes();
        tr = p->GetDistribuzioneRiscaldamento()->GetTrdes();
    } else {
        // These are all the zones the plant serves, not only those of the current certification.
        const IUNIZoneTermicheListPtr zone = p->GetZoneTermiche();
        for (int i = 0; i < zone->GetCount(); ++i) {
            const auto *z = dynamic_cast<const TUNIZonaTermica *>(zone->GetItem(i).get());
            if (!z) continue;
            const IUNISistemiRiscaldamentoPtr sistemi = z->GetSistemiRiscaldamento();
            for (int j = 0; j < sistemi->GetCount(); ++j) {
                const IUNIDistribuzionePtr d = sistemi->GetItem(j)->GetDistribuzione();
                if (!TrasportaAcqua(d)) continue;
                // The two maxima are taken independently: networks at 70/55 and 65/60 give 70 and
                // 60. If no network carries water both stay 0, and every generator row gets 0.
                tf = std::max(tf, d->GetTfdes());
                tr = std::max(tr, d->GetTrdes());
            }
        }
    }
    const IUNIEnginePtr engine = documento_.GetEngine();
    const IUNIGeneratoriPtr generatori = p->GetGeneratori();
    for (int i = 0; i < generatori->GetCount(); ++i) {
        const IUNIGeneratorePtr g = generatori->GetItem(i);
        // Makes the generator's row current for the Campo and IsFluidoAria calls below; a
        // generator without a row is skipped.
        if (!dsGeneratoriTer->Locate("ID", Variant(g->GetID()))) continue;
        db::TDataSet &r = *dsGeneratoriTer;
        AppendRow(Generatori, [&] {
            auto set = [&](const char *f, const Variant &v) { Generatori.FieldByName(f).SetValue(v); };
            set("ID", g->GetID());
            set("Descrizione", TreeName(g->GetID()));
            set("note", Campo(r, "note"));
            set("Fluido", IsFluidoAria(r) ? "Aria" : "Acqua");
            // Heating or hot water takes precedence: a generator that also cools shows Pnh, and
            // Pnc appears only when it provides neither of the two.
            const TUNIServizi servizi = g->GetServizi();
            set("Potenza", servizi.Contains(ueServizioRiscaldamento) || servizi.Contains(ueServizioAcquaCalda)
                               ? g->GetPnh()
                               : g->GetPnc());
            set("RTU100", Campo(r, "RTU100"));
            set("RTU30", Campo(r, "RTU30"));
            set("tfDes", tf);
            set("trDes", tr);
            // Null for a generator that does not burn fuel. The two limits then stay unset, and
            // the condensing flag below is false because comb is tested before its type is read.
            const auto comb = Supports<IUNIGeneratoreCombustione>(g);
            if (comb) {
                set("RTU100Lim", comb->Geteta100Lim());
                set("RTU30Lim", comb->Geteta30Lim());
            }
            // Electricity is recognised by comparing with the engine's own carrier object, not by
            // name or ID. Without a fuel or an engine, the name is looked up in the fuel table
            // through the generator's fuel ID.
            const IUNICombustibilePtr fuel = g->GetCombustibile();
            if (fuel && engine && SameObject(fuel, engine->GetEnergiaElettrica()))
                set("Combustibile", "Energia elettrica");
            else
                set("Combustibile", framework::EnergyCarrierName(Variant(g->GetIDCombustibile()), *dsCombustibili));
            set("ACondensazione", comb && int(comb->GetTipo()) == 1);
            set("ACombustibile", comb != nullptr);
            set("ABiomassa", Supports<IUNIGeneratoreBiomasse>(g) != nullptr);
            set("NoSolareTermico", Supports<IUNIGeneratoreST>(g) == nullptr);
        });
    }
}

// Lists the served zones only for plants that provide heating; for the others the band stays open
// and empty.
void TStampaLegge10::FillZoneDellaCentrale(int PlantID)
{
    ZoneDellaCentrale.Close();
    ZoneDellaCentrale.Open();
    const IUNICentraleTermicaPtr p = FindCentraleTermica(PlantID);
    if (!p || !p->GetServizi().Contains(ueServizioRiscaldamento)) return;
    const IUNIZoneTermicheListPtr zone = p->GetZoneTermiche();
    for (int i = 0; i < zone->GetCount(); ++i) {
        const IUNIZonaTermicaPtr z = zone->GetItem(i);
        // Zone holds the zones of the current certification, so this lookup drops those of other
        // certifications. CentraliTermiche covers all listed certifications, so a plant there may
        // have no zone left here. Locate also moves the current row of Zone.
        if (!Zone.Active() || !Zone.Locate("ID", Variant(z->GetID()))) continue;
        ZoneDellaCentrale.AppendRecord({z->GetID(), Zone.FieldByName("Name").Value()});
    }
}

// Prints the heating and cooling systems of one zone, combining the document table, the flags in
// the Zone band and the room powers of the engine. Zone must already be filled.
void TStampaLegge10::FillZoneSistemi(int ZoneID)
{
    ZoneSistemi.Close();
    ZoneSistemi.Open();
    const IUNIEnginePtr engine = documento_.GetEngine();
    const IUNIZonaTermicaPtr z = engine ? engine->FindZonaTermica(ZoneID) : nullptr;
    // Total power of all rooms in the zone. It is used further down only for a calculated heating
    // system; without an engine zone it stays 0.
    double somma = 0;
    if (z) {
        const IUNILocaliPtr locali = z->GetLocali();
        for (int i = 0; i < locali->GetCount(); ++i) somma += locali->GetItem(i)->GetPn();
    }
    // Hot-water systems are never printed.
    auto q = db::NewSQLQuery(documento_.Connection, "Select * from Zone_Sistemi WHERE ParentID = ? AND Servizio <> ?",
                             Variant::Array({Variant(ZoneID), Variant(1)}));
    q->Open();
    // Besides checking that the zone is listed, this makes its row current, because assente reads
    // the flags from the current row of Zone.
    if (!Zone.Active() || !Zone.Locate("ID", Variant(ZoneID))) return;
    const auto *zona = dynamic_cast<const TUNIZonaTermica *>(z.get());
    const int sistemiRiscaldamento = zona ? zona->GetSistemiRiscaldamento()->GetCount() : 0;
    // A null flag means the service is present, so a zone without stored flags still shows its
    // systems.
    auto assente = [&](const char *f) {
        const Variant v = Zone.FieldByName(f).Value();
        return !v.IsNullOrEmpty() && v.AsBoolean();
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant sv = q->FieldByName("Servizio").Value();
        // A null service becomes -1, which matches neither case of the next test, so the row is
        // dropped.
        const int servizio = sv.IsNullOrEmpty() ? -1 : sv.AsInteger();
        if (!((servizio == 0 && !assente("RiscaldamentoAssente")) || (servizio == 2 && !assente("RaffrescamentoAssente"))))
            continue;
        AppendRow(ZoneSistemi, [&] {
            ZoneSistemi.FieldByName("ID").SetValue(q->FieldByName("ID").Value());
            const Variant indice = q->FieldByName("TerminaliIndex").Value();
            // The index is looked up in a different list for each service, so the same number can
            // stand for different emitters in heating and cooling. An index that is null or not
            // found leaves the type empty.
            framework::TMemData &tipi = servizio == 2 ? TipoTerminaliRaff : TipoTerminale;
            std::string tipo;
            if (!indice.IsNullOrEmpty() && tipi.Locate("ID", indice))
                tipo = tipi.FieldByName("Descrizione").AsString();
            ZoneSistemi.FieldByName("Tipo").SetAsString(tipo);
            const Variant calcolata = q->FieldByName("PCalcolata").Value();
            std::string potenza;
            // A calculated heating power is the sum over the rooms, so rooms of 800 and 1200 print
            // "2000 W". That sum belongs to the zone as a whole, so it is shown only when there is
            // exactly one heating system; with several it becomes dashes.
            if (servizio == 0 && !calcolata.IsNullOrEmpty() && calcolata.AsBoolean()) {
                potenza = z && sistemiRiscaldamento == 1 ? FormatFloatPattern("0", somma) + " W" : std::string("---");
            } else {
                // Number of emitters times unit power: 5 times 150 prints "750 W". A null in
                // either field counts as 0 and gives "0 W". Cooling rows always come here, even if
                // marked as calculated.
                const Variant n = q->FieldByName("NumTerm").Value(), pot = q->FieldByName("P").Value();
                potenza = FormatFloatPattern("0", (n.IsNullOrEmpty() ? 0 : n.AsFloat()) *
                                                      (pot.IsNullOrEmpty() ? 0 : pot.AsFloat())) +
                          " W";
            }
            ZoneSistemi.FieldByName("Potenza").SetAsString(potenza);
        });
    }
}

// An unknown plant leaves the band open and empty, so no generators of the plant shown before
// remain.
void TStampaLegge10::FillGeneratoriElettrici(int PlantID)
{
    GeneratoriElettrici.Close();
    GeneratoriElettrici.Open();
    const IUNICentraleElettricaPtr e = FindCentraleElettrica(PlantID);
    if (!e) return;
    const IUNIGeneratoriFVPtr generatori = e->GetGeneratori();
    for (int i = 0; i < generatori->GetCount(); ++i) {
        const auto g = generatori->GetItem(i);
        // Needed for the note, which is read from the row made current here; generators missing
        // from the table are skipped. The values are passed by position, so they must follow the
        // field order of the band.
        if (!dsGeneratoriElettrici->Locate("ID", Variant(g->GetID()))) continue;
        GeneratoriElettrici.AppendRecord(
            {g->GetID(), TreeName(g->GetID()), Campo(*dsGeneratoriElettrici, "note")});
    }
}

// Any value other than 0 selects the hot-water band, while Servizio itself is passed on unchanged
// to the energy calculation. Certificazione must be set, as the quantities are those of the
// current certification.
void TStampaLegge10::FillCombustibili(int Servizio)
{
    framework::TMemData &band = Servizio == 0 ? CombustibiliH : CombustibiliW;
    band.Close();
    band.Open();
    const TEnergyByFuel d = GetEnergyByFuel(Certificazione, Servizio);
    // One row per fuel entry, with the quantity rounded to two decimals: 1234.567 becomes 1234.57.
    // Fuels in the gas state are given in Nm³, and every other state falls back to kg.
    for (const auto &[fuel, quantita] : d.Entries())
        band.AppendRecord({framework::EnergyCarrierName(Variant(fuel->GetID()), *dsCombustibili),
                           RoundToDecimals(2, quantita),
                           fuel->GetStato() == TUNICombustibileStato::uecsGas ? "Nm³" : "kg"});
}

} // namespace kelvo::reports
