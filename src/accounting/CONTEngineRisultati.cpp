/*
 * Turns the figures of the document's calculated accounting engine into plain rows and totals that
 * a page can show. The public functions first ask the document whether it has an engine or stored
 * results, then fetch the engine and answer nothing when that fails. Otherwise they walk the
 * engine's collections in their own order and copy values out, so the result stays usable after
 * the engine changes. Figures come from the engine, while names come from the document's tree and
 * from two database tables. The only arithmetic here is the merging of paired charges and the two
 * service totals.
 */
#include "accounting/CONTEngineRisultati.h"

#include "accounting/Main.h"
#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::accounting {

namespace risultati_contabilizzazione {

// The answer can be null, so callers must test it before use. They also ask the document whether
// it has an engine or results before calling this.
ICONTEnginePtr EngineCalcolato(document::TDocument &D)
{
    return engine::Supports<ICONTEngine>(D.GetContEngine());
}

// A null or empty column becomes an empty text, so callers can join and store the answer without
// testing the variant.
std::string Testo(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

// The names and the unit's own columns, from the tree and its table row.
TUnitaRisultati Unita(document::TDocument &D, const ICONTSubalterno &s)
{
    TUnitaRisultati u;
    u.IDSubalterno = s.GetID();
    // A unit outside a building leaves IDEdificio at 0, and the name lookup below then runs with
    // 0.
    if (const ICONTEdificioPtr e = s.GetEdificio()) u.IDEdificio = e->GetID();
    u.Edificio = D.GetContTreeNodeName(Variant(u.IDEdificio));
    u.Subalterno = D.GetContTreeNodeName(Variant(u.IDSubalterno));
    // Occupant, floor, staircase and door are read from the unit's table row by its ID. When no
    // row matches, these texts stay empty and the IDs and tree names are still returned.
    auto q = db::NewSQLQuery(D.Connection,
                             "SELECT CognomeOccupante, NomeOccupante, Piano, Scala, Interno "
                             "FROM Contabilizzazione_Subalterni WHERE ID = ?",
                             u.IDSubalterno);
    q->Open();
    if (!q->Eof()) {
        // The blank is added whatever the two columns hold, so a row with neither name gives a
        // single blank and not an empty text.
        u.Occupante = Testo(q->FieldByName("CognomeOccupante").Value()) + " " +
                      Testo(q->FieldByName("NomeOccupante").Value());
        u.Piano = Testo(q->FieldByName("Piano").Value());
        u.Scala = Testo(q->FieldByName("Scala").Value());
        u.Interno = Testo(q->FieldByName("Interno").Value());
    }
    return u;
}

// Visits buildings in collection order and, within each, its units, so rows of one building stay
// together. The callback gets a reference for the duration of the call and has to copy what it
// keeps.
template <class F>
void PerOgniSubalterno(const ICONTEngine &e, F &&f)
{
    const ICONTEdificiPtr edifici = e.GetEdifici();
    for (int i = 0; i < edifici->GetCount(); ++i) {
        const ICONTSubalterniPtr unita = edifici->GetItem(i)->GetSubalterni();
        for (int j = 0; j < unita->GetCount(); ++j) f(*unita->GetItem(j));
    }
}

std::string NomeVettore(document::TDocument &D, int ID)
{
    return Testo(db::LookupValue(D.Connection, "SELECT Nome FROM Contabilizzazione_Combustibili WHERE ID = ?", ID));
}

// Servizi holds two groups of four, heating then hot water, with the total last in each. This must
// run after the other slots are filled, since it overwrites slots 3 and 7: costs of 100, 20 and 30
// in slots 0 to 2 put 150 in slot 3.
void Totali(TRisultatiRipartizione &r)
{
    // Each service's total is the page's own sum, not the engine's.
    r.Servizi[3] = r.Servizi[0] + r.Servizi[1] + r.Servizi[2];
    r.Servizi[7] = r.Servizi[4] + r.Servizi[5] + r.Servizi[6];
}

} // namespace risultati_contabilizzazione

namespace rc = risultati_contabilizzazione;

// An engine without units still gives a value, with no rows; only a missing engine gives nullopt.
std::optional<TMillesimi> MillesimiContabilizzazione(document::TDocument &D)
{
    const ICONTEnginePtr e = D.HasContEngine() || D.HasContabilizzazioneResults() ? rc::EngineCalcolato(D) : nullptr;
    if (!e) return std::nullopt;
    TMillesimi m;
    m.MostraPotenza = !e->GetTermoregolazione();
    rc::PerOgniSubalterno(*e, [&](const ICONTSubalterno &s) {
        // The row is filled by position, so this order must match the fields of TRigaMillesimi:
        // heating, hot water, then mphi as Totale.
        m.Righe.push_back({rc::Unita(D, s), s.Getmqcli(), s.Getmqacs(), s.Getmphi()});
    });
    return m;
}

std::optional<TRisultatiRipartizione> RisultatiPrevisionali(document::TDocument &D)
{
    const ICONTEnginePtr e = D.HasContEngine() || D.HasContabilizzazioneResults() ? rc::EngineCalcolato(D) : nullptr;
    if (!e) return std::nullopt;
    TRisultatiRipartizione r;
    rc::PerOgniSubalterno(*e, [&](const ICONTSubalterno &s) {
        TRigaRipartizione riga;
        riga.Unita = rc::Unita(D, s);
        // Own and collective consumption charges share one slot, so the St slots agree with the
        // two before them once the unit's CalcolaPrevisionale has run. With 300 own, 20 collective
        // and 80 for Ssingpcliprev, the first three slots are 320, 80 and 400.
        riga.Spese = {s.GetSsinguicliprev() + s.GetSsinguccliprev(), s.GetSsingpcliprev(), s.GetStsinguicliprev(),
                      s.GetSsinguiacsprev() + s.GetSsingucacsprev(), s.GetSsingpacsprev(), s.GetStsinguiacsprev(),
                      s.GetStsinguiprev()};
        riga.Energia = {s.GetQuicliprev(), s.GetQuiacsprev()};
        r.Righe.push_back(std::move(riga));
    });
    // The zeros hold the places of the two totals until Totali writes them.
    r.Servizi = {e->GetSecliprev(), e->GetScmcliprev(), e->GetScrcliprev(), 0,
                 e->GetSeacsprev(), e->GetScmacsprev(), e->GetScracsprev(), 0};
    rc::Totali(r);
    // The order here is both consumption charges first, then both Sp charges, unlike the rows
    // above, which are grouped by service.
    r.Spesa = {e->GetSuicliprev() + e->GetSuccliprev(), e->GetSuiacsprev() + e->GetSucacsprev(), e->GetSpcliprev(),
               e->GetSpacsprev()};
    const ICONTVettoriPtr vettori = e->GetVettori();
    for (int i = 0; i < vettori->GetCount(); ++i) {
        const ICONTVettorePtr v = vettori->GetItem(i);
        r.Vettori.push_back({rc::NomeVettore(D, v->GetID()), v->GetQvecliprev(), v->GetQveacsprev()});
    }
    const ICONTGeneratoriPtr generatori = e->GetGeneratori();
    for (int i = 0; i < generatori->GetCount(); ++i) {
        const ICONTGeneratorePtr g = generatori->GetItem(i);
        r.Generatori.push_back({D.GetContTreeNodeName(Variant(g->GetID())), g->GetQgncliprev(), g->GetQgnacsprev()});
    }
    r.Qinvcli = e->GetQinvcliprev();
    r.Qinvacs = e->GetQinvacsprev();
    return r;
}

std::optional<std::vector<std::pair<int, std::string>>> StagioniCalcolate(document::TDocument &D)
{
    const ICONTEnginePtr e = D.HasContEngine() || D.HasContabilizzazioneResults() ? rc::EngineCalcolato(D) : nullptr;
    if (!e) return std::nullopt;
    std::vector<std::pair<int, std::string>> out;
    const ICONTStagioniPtr stagioni = e->GetStagioni();
    for (int i = 0; i < stagioni->GetCount(); ++i) {
        const int id = stagioni->GetItem(i)->GetID();
        out.emplace_back(id, D.GetContTreeNodeName(Variant(id)));
    }
    return out;
}

// Nullopt means that there is no engine. A season ID the engine lacks gives a value with empty
// lists and zero figures, so callers can tell the two cases apart.
std::optional<TRisultatiRipartizione> RisultatiConsuntivi(document::TDocument &D, int IDStagione)
{
    const ICONTEnginePtr e = D.HasContEngine() || D.HasContabilizzazioneResults() ? rc::EngineCalcolato(D) : nullptr;
    if (!e) return std::nullopt;
    TRisultatiRipartizione r;
    ICONTStagionePtr st;
    const ICONTStagioniPtr stagioni = e->GetStagioni();
    // The search ends at the first season with the wanted ID.
    for (int i = 0; i < stagioni->GetCount() && !st; ++i)
        if (stagioni->GetItem(i)->GetID() == IDStagione) st = stagioni->GetItem(i);
    if (!st) return r;
    const ICONTSubalterniStagionePtr righe = st->GetSubalterni();
    for (int i = 0; i < righe->GetCount(); ++i) {
        const ICONTSubalternoStagionePtr s = righe->GetItem(i);
        TRigaRipartizione riga;
        // A season row whose unit cannot be resolved is kept with its ID and charges but without
        // names, so the listed charges still include it.
        if (const ICONTSubalternoPtr u = s->GetSubalterno())
            riga.Unita = rc::Unita(D, *u);
        else
            riga.Unita.IDSubalterno = s->GetIDSubalterno();
        // Same slot layout as in RisultatiPrevisionali, so one table can show either result.
        riga.Spese = {s->GetSsinguiclicons() + s->GetSsingucclicons(), s->GetSsingpclicons(), s->GetStsinguiclicons(),
                      s->GetSsinguiacscons() + s->GetSsingucacscons(), s->GetSsingpacscons(), s->GetStsinguiacscons(),
                      s->GetStsinguicons()};
        riga.Energia = {s->GetQuiclicons(), s->GetQuiacscons()};
        r.Righe.push_back(std::move(riga));
    }
    // From here on the totals are read from the season and not from the engine, whose own totals
    // are the forecast ones.
    r.Servizi = {st->GetSeclicons(), st->GetScmclicons(), st->GetScrclicons(), 0,
                 st->GetSeacscons(), st->GetScmacscons(), st->GetScracscons(), 0};
    rc::Totali(r);
    r.Spesa = {st->GetSuiclicons() + st->GetSucclicons(), st->GetSuiacscons() + st->GetSucacscons(),
               st->GetSpclicons(), st->GetSpacscons()};
    const ICONTVettoriStagionePtr vettori = st->GetVettori();
    for (int i = 0; i < vettori->GetCount(); ++i) {
        const ICONTVettoreStagionePtr v = vettori->GetItem(i);
        // A season's carrier row is named through IDCombustibile, where the forecast uses the
        // carrier's own ID; both are looked up in the same table.
        r.Vettori.push_back({rc::NomeVettore(D, v->GetIDCombustibile()), v->GetQclicons(), v->GetQacscons()});
    }
    const ICONTGeneratoriStagionePtr generatori = st->GetGeneratori();
    for (int i = 0; i < generatori->GetCount(); ++i) {
        const ICONTGeneratoreStagionePtr g = generatori->GetItem(i);
        r.Generatori.push_back(
            {D.GetContTreeNodeName(Variant(g->GetIDGeneratore())), g->GetQgnclicons(), g->GetQgnacscons()});
    }
    r.Qinvcli = st->GetQinvclicons();
    r.Qinvacs = st->GetQinvacscons();
    return r;
}

} // namespace kelvo::accounting
