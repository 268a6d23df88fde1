/*
 * Computes and checks the U of a glazing row, decides which tabs and transmittance tables suit it,
 * and detaches windows from glazings being deleted. AggiornaUVetrata reacts to a field change and
 * stores what CalcolaUVetrata gets from the engine, whereas VetrataIncompleta checks the U typed
 * with producer data. Deletion takes two steps: FinestreConVetrate collects the glazings and the
 * windows using them, then SganciaVetrate works from those lists. The first step has to run while
 * the glazing rows still exist, because it finds them by querying their table.
 */
#include "archives/VetrateRegole.h"

#include "archives/ArchiviLocali.h"
#include "archives/LimitiCampi.h"
#include "archives/StruttureRegole.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/Vetrate.h"
#include "lib/db/GenUtilsData.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace kelvo::archives {

namespace {


double Num(db::TDataSet &d, const char *n) { return d.FieldByName(n).AsFloat(); }

engine::TUNIGas Gas(db::TDataSet &d, const char *n)
{
    // Clamped before the cast, so a stored code outside 0..4 becomes the nearest gas instead of an
    // enum value without meaning: 7 is read as 4, -1 as 0.
    return engine::TUNIGas(uint8_t(std::clamp(d.FieldByName(n).AsInteger(), 0, 4)));
}

} // namespace

std::string CaptionTipologiaVetrata(int t) { return engine::DescrizioneElemento(2, t); }

std::string CaptionTipoVetro(int t)
{
    static const char *const k[] = {"Vetro singolo", "Vetro doppio", "Vetro triplo"};
    return t >= 0 && t <= 2 ? k[t] : "";
}

std::string CaptionGas(int g)
{
    static const char *const k[] = {"Aria", "Argon", "SF6", "Kripton", "Xeno"};
    return g >= 0 && g <= 4 ? k[g] : "";
}

// Builds a temporary engine model from the row and asks it for U. The row itself is not changed;
// storing the result is up to AggiornaUVetrata.
Variant CalcolaUVetrata(db::TDataSet &d)
{
    const int tipologia = d.FieldByName("Tipologia").AsInteger();
    if (tipologia < 0 || tipologia > 6) return Variant::Null();
    const int tipoVetro = d.FieldByName("TipoVetrata").AsInteger();
    auto v = std::make_shared<engine::TUNIVetrata>();
    v->SetTipo(engine::TUNITipoStruttura(uint8_t(tipologia)));
    v->SetTipoVetrata(engine::TUNITipoVetrata(uint8_t(std::clamp(tipoVetro, 0, 2))));
    engine::IUNIVetrataStratiPtr strati = v->GetStrati();
    auto lastra = [&](const char *spessore, const char *emissivita, const char *conduttivita) {
        engine::IUNIVetrataStratoTrasparentePtr t = strati->AddTrasparente();
        // The row holds millimetres and the model takes metres: a 4 mm pane is passed as 0.004.
        t->SetSpessore(Num(d, spessore) * 0.001);
        t->SetEmissivita(Num(d, emissivita));
        t->SetConduttivita(Num(d, conduttivita));
    };
    auto intercapedine = [&](const char *spessore, const char *gas, const char *concentrazione) {
        engine::IUNIVetrataStratoIntercapedinePtr g = strati->AddIntercapedine();
        g->SetSpessore(Num(d, spessore) * 0.001);
        g->SetGas(Gas(d, gas));
        // The percentage becomes a fraction, so 90 is passed as 0.9.
        g->SetMixture(Num(d, concentrazione) * 0.01);
    };
    // The layers go in from pane 1, captioned as the outer one, with each gap between its two
    // panes. Their order of insertion is the order of the glazing, so these calls cannot be
    // rearranged.
    lastra("SpessoreVetro", "Emissivita", "ConduttivitaVetro");
    if (tipoVetro >= 1) {
        intercapedine("SpessoreIntercapedini", "Gas", "Concentrazione");
        lastra("SpessoreVetro1", "Emissivita1", "ConduttivitaVetro1");
    }
    if (tipoVetro == 2) {
        intercapedine("SpessoreIntercapedini1", "Gas1", "Concentrazione1");
        lastra("SpessoreVetro2", "Emissivita2", "ConduttivitaVetro2");
    }
    try {
        // A result that is infinite or not a number is treated like a failed calculation, so that
        // it never reaches the U field.
        if (!v->CalculateU() || !std::isfinite(v->GetU())) return Variant::Null();
    } catch (const std::exception &) {
        // Layers the model refuses (a zero-conductivity pane, say) leave the glazing without U.
        return Variant::Null();
    }
    return v->GetU();
}

bool AggiornaUVetrata(db::TDataSet &d, const db::TField *changed)
{
    // With producer data U is typed by the user, and recomputing would overwrite it.
    if (d.State() != db::dsEdit || d.FieldByName("Dati_Produttore").AsBoolean()) return false;
    // U follows what the model computes it from; starting an edit, a name or
    // a note leave the stored U (the catalogue's, maybe) as it is, and with
    // it the windows that copy it.
    static const char *const ingressi[] = {
        "Dati_Produttore", "Tipologia", "TipoVetrata", "SpessoreVetro", "Emissivita", "ConduttivitaVetro",
        "SpessoreIntercapedini", "Gas", "Concentrazione", "SpessoreVetro1", "Emissivita1", "ConduttivitaVetro1",
        "SpessoreIntercapedini1", "Gas1", "Concentrazione1", "SpessoreVetro2", "Emissivita2", "ConduttivitaVetro2"};
    // Names are compared without regard to case. U is not among the inputs, so writing it below
    // cannot start another calculation if the change handler calls this function again.
    // Dati_Produttore is among them: clearing the flag replaces the typed U at once.
    if (!changed || std::none_of(std::begin(ingressi), std::end(ingressi), [&](const char *campo) {
            return strcasecmp(changed->FieldName().c_str(), campo) == 0;
        }))
        return false;
    // When the model gives no result this writes Null, so an old U does not survive beside layers
    // it no longer matches.
    d.FieldByName("U").SetValue(CalcolaUVetrata(d));
    return true;
}

std::string VetrataIncompleta(db::TDataSet &d)
{
    // An archive's folders have a Tipo of their own; a document's rows are all glazings.
    const db::TField *tipo = d.FindField("Tipo");
    // Outside edit state, on a folder, or with a computed U there is nothing to refuse, and the
    // empty text lets the row through.
    if (d.State() != db::dsEdit || (tipo && tipo->AsInteger() != kTipoVetrata) ||
        !d.FieldByName("Dati_Produttore").AsBoolean())
        return {};
    const Variant u = d.FieldByName("U").Value();
    // A missing U is answered here with the field's own message, since the range check below needs
    // a number. The limits table must therefore hold an entry for Vetrate and U.
    if (u.IsNullOrEmpty()) return std::string(LimiteCampo("Vetrate", "U")->Messaggio);
    return ValoreNonAmmesso("Vetrate", "U", u.AsFloat());
}

TSchedeVetrata SchedeVetrata(const Variant &tipoVetrata)
{
    TSchedeVetrata s;
    const int t = tipoVetrata.AsInteger();
    // For type 0 only the pane captioned "Vetro" remains; type 1 adds the second pane and one gap,
    // captioned without a number; type 2 shows all three panes and both gaps, so the first gap
    // becomes "Intercapedine 1".
    s.Vetro2 = s.Intercapedine1 = t >= 1;
    s.Vetro3 = s.Intercapedine2 = t == 2;
    s.CaptionVetro1 = t == 0 ? "Vetro" : "Vetro 1 (esterno)";
    s.CaptionIntercapedine1 = t == 2 ? "Intercapedine 1" : "Intercapedine";
    return s;
}

bool IsTauD65Disponibile(const Variant &tipologia, bool editable)
{
    // A missing kind needs its own test because 0 is a valid kind and must not be confused with no
    // value.
    if (!editable || tipologia.IsNullOrEmpty()) return false;
    const int t = tipologia.AsInteger();
    // These are the kinds for which TabellaTauD65 has a table; the two must change together.
    return t == 0 || t == 6;
}

bool TabellaTauD65(int tipologia, bool plastica, TTabellaTauD65 &t)
{
    if (tipologia == 0) {
        // Captions and field names pair up by position, so both lists need the same length and
        // order. When the function returns false, t is left as it was.
        t = {"TauD65Finestre", {"U", "g", "Tau,e", "Tau,D65"}, {"U", "g", "Taue", "TauD65"}};
        return true;
    }
    if (tipologia == 6) {
        t = {plastica ? "TauD65Lucernari_Plastica" : "TauD65Lucernari_Vetro", {"U", "g", "Tau,D65"},
             {"U", "g", "TauD65"}};
        return true;
    }
    return false;
}

TFinestreVetrate FinestreConVetrate(db::TADOConnection &a, int tipo, int id)
{
    TFinestreVetrate r;
    // For a folder only its direct children are taken, not glazings in folders further down.
    const std::string where = tipo == 52 ? " WHERE ID = ?" : tipo == 2 ? " WHERE ParentID = ? AND Tipo = 52"
                                                                       : " WHERE Tipo = 52";
    // The parameter is passed only when the text has a placeholder; the query over all glazings
    // has none.
    std::unique_ptr<db::TQXQuery> q =
        db::NewSQLQuery(a, "SELECT ID FROM Vetrate" + where, tipo == 52 || tipo == 2 ? Variant(id) : Variant());
    for (q->Open(); !q->Eof(); q->Next()) r.Vetrate.push_back(q->FieldByName("ID").AsInteger());
    q->Close();
    // Leaves before the window query, whose IN list would otherwise be empty.
    if (r.Vetrate.empty()) return r;
    const std::string in = "(" + Lista(r.Vetrate) + ")";
    // A window that uses deleted glazings in both links still comes out once, as the OR selects
    // rows and not links.
    q = db::NewSQLQuery(a, "SELECT ID FROM Finestre WHERE ID_Vetrata IN " + in + " OR ID_Vetrata1 IN " + in +
                               " ORDER BY ID");
    for (q->Open(); !q->Eof(); q->Next()) r.Finestre.push_back(q->FieldByName("ID").AsInteger());
    return r;
}

void SganciaVetrate(db::TADOConnection &a, const TFinestreVetrate &uso)
{
    if (uso.Finestre.empty()) return;
    auto cancellata = [&](const db::TField &f) {
        return !f.IsNull() && std::find(uso.Vetrate.begin(), uso.Vetrate.end(), f.AsInteger()) != uso.Vetrate.end();
    };
    std::unique_ptr<db::TQXQuery> q =
        db::NewSQLQuery(a, "SELECT * FROM Finestre WHERE ID IN (" + Lista(uso.Finestre) + ")");
    a.BeginTrans();
    try {
        for (q->Open(); !q->Eof(); q->Next()) {
            q->Edit();
            try {
                // Each link is judged separately: if ID_Vetrata is 7 and deleted while ID_Vetrata1
                // is 9 and kept, only ID_Vetrata and Ug are cleared.
                if (cancellata(q->FieldByName("ID_Vetrata"))) {
                    q->FieldByName("ID_Vetrata").Clear();
                    q->FieldByName("Ug").Clear();
                }
                if (cancellata(q->FieldByName("ID_Vetrata1"))) {
                    q->FieldByName("ID_Vetrata1").Clear();
                    q->FieldByName("Ug1").Clear();
                }
                // Must follow the clearing and precede Post, so that the new transmittances come
                // from the remaining glazing data and are stored in the same edit.
                engine::RicalcolaTrasmittanzaFinestra(*q);
                q->Post();
            } catch (...) {
                // Leaves edit state before the error reaches the outer handler, which then rolls
                // back the windows already posted.
                q->Cancel();
                throw;
            }
        }
        a.CommitTrans();
    } catch (...) {
        a.RollbackTrans();
        throw;
    }
}

} // namespace kelvo::archives
