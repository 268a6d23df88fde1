/*
 * Holds the rules behind the structure page, its condensation check and the structures archive
 * window, without any display code. The layer functions work on grid rows, where row 0 and the
 * last row are surfaces and the layers lie between, and turn them into changes of Posizione in the
 * layer table. The condensation check runs in steps: build the climate, replace the outside by the
 * inside for internal elements, load it with PreparaGlaser, then ValutaGlaser calculates and
 * DescriviGlaser words the figures. The archive functions derive captions, new records and SQL
 * from the archive kind. Database changes of several statements go through InTransazione.
 */
#include "archives/StruttureRegole.h"

#include "engine/core/Utils.h"

#include "engine/envelope/KelvoEngine.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <charconv>
#include <cmath>

namespace kelvo::archives {

namespace {


// Runs fn inside a transaction of the connection: rolled back and re-raised on failure.
template <class F>
void InTransazione(db::TADOConnection &c, F &&fn)
{
    c.BeginTrans();
    try {
        fn();
        // Inside the try, so that a commit that throws is rolled back as well.
        c.CommitTrans();
    } catch (...) {
        c.RollbackTrans();
        throw;
    }
}

} // namespace

std::string CaptionTipologia(int nodeType, int tipologia)
{
    // The glazing row of this list has only the two vertical kinds.
    if (nodeType == kTipoVetrata && tipologia > 1) return {};
    // Maps the node kind to the group number DescrizioneElemento expects; an unknown kind gives -1
    // and so an empty caption.
    const int gruppo = nodeType == kTipoStruttura ? 0 : nodeType == kTipoPorta ? 1 : nodeType == kTipoVetrata ? 2 : -1;
    return gruppo < 0 ? std::string() : engine::DescrizioneElemento(gruppo, tipologia);
}

uint8_t MaskTipologie(int nodeType, const Variant &tipologia)
{
    // Tested first, since a door is offered all seven kinds whatever its present Tipologia.
    if (nodeType == kTipoPorta) return 0x7F;
    return tipologia.AsInteger() < 2 ? 0x03 : 0x7C;
}

std::vector<TVoceTipologia> VociTipologia(int nodeType, uint8_t mask)
{
    std::vector<TVoceTipologia> r;
    // Bit i of the mask stands for Tipologia i: 0x7C has bits 2 to 6 set and gives five entries.
    for (int i = 0; i < 7; ++i)
        if (mask & (1u << i)) r.push_back({i, CaptionTipologia(nodeType, i)});
    return r;
}

bool IsExternalSideFirst(const Variant &tipologia)
{
    const int t = tipologia.AsInteger();
    return !tipologia.IsNullOrEmpty() && (t == 5 || t == 6);
}

std::string CaptionDescrizioneStrati(const Variant &tipologia)
{
    const int t = tipologia.AsInteger();
    return t >= 2 && t <= 6 ? "Descrizione (dall'alto verso il basso)" : "Descrizione (dall'interno verso l'esterno)";
}

// Three layers give five rows, and an inactive dataset just the two surfaces. The layer commands
// and InserisciStrato count on this framing when they compare a row with n - 1 or n - 2.
std::vector<TRigaStrato> RigheStrati(db::TDataSet &strati, const Variant &rsi, const Variant &rse,
                                     const Variant &tipologia)
{
    TRigaStrato interna{-1, kResistenzaInterna, rsi}, esterna{-2, kResistenzaEsterna, rse};
    const bool esternaPrima = IsExternalSideFirst(tipologia);
    std::vector<TRigaStrato> r;
    r.push_back(esternaPrima ? esterna : interna);
    if (strati.Active()) {
        // The loop moves the dataset's own cursor, so the current record is remembered and
        // restored, with the attached controls held still meanwhile.
        const db::TBookmark mark = strati.GetBookmark();
        strati.DisableControls();
        for (strati.First(); !strati.Eof(); strati.Next()) {
            TRigaStrato s;
            s.ID = strati.FieldByName("ID").AsInteger();
            s.Descrizione = strati.FieldByName("Nome").AsString();
            s.R = strati.FieldByName("R").Value();
            s.Spessore = strati.FieldByName("Spessore").Value();
            s.SpessoreMateriale = strati.FieldByName("SpessoreMateriale").Value();
            r.push_back(std::move(s));
        }
        if (!mark.IsNull() && strati.BookmarkValid(mark)) strati.GotoBookmark(mark);
        strati.EnableControls();
    }
    r.push_back(esternaPrima ? interna : esterna);
    return r;
}

// With n = 5 the layers are rows 1 to 3: Su is offered on 2 and 3, Giu on 1 and 2, Cancella on all
// three. While a cell is being edited the two moves are withheld but Cancella is not.
TComandiStrati ComandiStrati(int r, int n, bool editable, bool cellEditing)
{
    TComandiStrati c;
    if (!editable) return c;
    c.Su = r >= 2 && r < n - 1 && !cellEditing;
    c.Giu = r > 0 && r < n - 2 && !cellEditing;
    c.Cancella = r > 0 && r < n - 1;
    return c;
}

// With layers at positions 1, 2, 3 and the focus on row 1, the successor is at 2: 3 becomes 4, 2
// becomes 3, and the new layer takes 2 and grid row 2. With the focus on the last layer or the
// last surface, or without a successor, the layer goes to the end.
TPosizioneNuovoStrato InserisciStrato(db::TADOConnection &c, const std::string &table, int structureID,
                                      int focusedRow, int rowCount, int focusedLayerID, int materialID,
                                      const Variant &spessore)
{
    TPosizioneNuovoStrato p;
    Variant successivo = Variant::Null();
    // rowCount - 2 is the row of the last layer, so only a focus above it has a layer to push
    // down; rowCount 2 means there are no layers yet.
    if (rowCount > 2 && focusedRow >= 0 && focusedRow < rowCount - 2) {
        // The layer after the focused row: the next layer in position order,
        // or the first layer when the focus is on the first surface.
        if (focusedRow == 0)
            successivo = db::LookupValue(c, "SELECT TOP 1 Posizione FROM " + table +
                                                " WHERE ID_Struttura = ? ORDER BY Posizione",
                                         structureID);
        else
            successivo = db::LookupValue(c, "SELECT TOP 1 Posizione FROM " + table +
                                                " WHERE ID_Struttura = ? AND Posizione > (SELECT Posizione FROM " +
                                                table + " WHERE ID = ?) ORDER BY Posizione",
                                         Variant::Array({structureID, focusedLayerID}));
    }
    // The shift and the insert stand or fall together; a failed insert leaves no gap in the
    // positions.
    InTransazione(c, [&] {
        if (!successivo.IsNullOrEmpty()) {
            p.Posizione = successivo.AsInteger();
            p.RigaFocus = focusedRow + 1;
            // Highest first, so that no two layers ever share a position.
            std::unique_ptr<db::TQXQuery> q =
                db::NewSQLQuery(c, "SELECT ID FROM " + table + " WHERE ID_Struttura = ? AND Posizione >= ? ORDER BY "
                                "Posizione DESC", Variant::Array({structureID, p.Posizione}));
            q->Open();
            // The IDs are collected and the query closed before the updates, which change the very
            // column it filters and sorts on.
            std::vector<int> ids;
            for (; !q->Eof(); q->Next()) ids.push_back(q->FieldByName("ID").AsInteger());
            q->Close();
            for (int id : ids) db::ExecSQLParams(c, "UPDATE " + table + " SET Posizione = Posizione + 1 WHERE ID = ?", id);
        } else {
            p.Posizione = db::MaxFieldValue(table, c, "Posizione", "WHERE ID_Struttura = " + std::to_string(structureID)) + 1;
            // The grid will have rowCount + 1 rows once reloaded, so its last layer is at rowCount
            // - 1: with no layers before, rowCount is 2 and the new one is on row 1.
            p.RigaFocus = rowCount - 1;
        }
        db::ExecSQLParams(c, "INSERT INTO " + table + " (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES (?, ?, ?, ?)",
                          Variant::Array({structureID, p.Posizione, materialID,
                                          spessore.IsEmpty() ? Variant::Null() : spessore}));
    });
    return p;
}

// Works from the stored positions, not from grid rows, so gaps in the numbering do no harm. Any
// direction that is not negative counts as down.
bool SpostaStrato(db::TADOConnection &c, const std::string &table, int structureID, int layerID, int direction)
{
    const Variant a = db::LookupValue(c, "SELECT Posizione FROM " + table + " WHERE ID = ?", layerID);
    if (a.IsNullOrEmpty()) return false;
    // The sort order makes TOP 1 the nearest neighbour: the highest position below, or the lowest
    // above.
    const std::string sql = direction < 0
        ? "SELECT TOP 1 ID, Posizione FROM " + table + " WHERE ID_Struttura = ? AND Posizione < ? ORDER BY Posizione DESC"
        : "SELECT TOP 1 ID, Posizione FROM " + table + " WHERE ID_Struttura = ? AND Posizione > ? ORDER BY Posizione";
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(c, sql, Variant::Array({structureID, a}));
    q->Open();
    if (q->Eof()) return false;
    const int vicino = q->FieldByName("ID").AsInteger();
    const Variant cPos = q->FieldByName("Posizione").Value();
    q->Close();
    InTransazione(c, [&] {
        // The neighbour is parked at 0 so that the two layers never share a position during the
        // swap. For positions 3 and 2 the neighbour goes from 2 to 0, the layer from 3 to 2, then
        // the neighbour from 0 to 3. This relies on no layer of the structure being kept at
        // position 0.
        db::ExecSQLParams(c, "UPDATE " + table + " SET Posizione = 0 WHERE ID = ?", vicino);
        db::ExecSQLParams(c, "UPDATE " + table + " SET Posizione = ? WHERE ID = ?", Variant::Array({cPos, layerID}));
        db::ExecSQLParams(c, "UPDATE " + table + " SET Posizione = ? WHERE ID = ?", Variant::Array({a, vicino}));
    });
    return true;
}

bool IsVerificaMassaVisibile(bool massCheckFlag, const Variant &tipologia, bool opaque)
{
    if (!massCheckFlag || !opaque || tipologia.IsNullOrEmpty()) return false;
    const int t = tipologia.AsInteger();
    return t == 0 || t == 2 || t == 6;
}

void ScriviValoriCalcolati(db::TDataSet &s, const engine::TStruttura &calc, bool keepU)
{
    // Leaves a dataset that is only being browsed untouched; this function never starts an edit
    // itself.
    if (s.State() != db::dsEdit && s.State() != db::dsInsert) return;
    const double spessore = calc.GetSpessoreCm();
    db::TField &fs = s.FieldByName("Spessore");
    // Writes only a real difference, so that rounding noise in the calculation does not change the
    // field.
    if (fs.IsNull() || std::abs(fs.AsFloat() - spessore) > 1e-9) fs.SetAsFloat(spessore);
    // Holds back U alone; the thickness has already been brought up to date above.
    if (keepU || s.FieldByName("Dati_Produttore").AsBoolean()) return;
    const double u = calc.GetU();
    db::TField &fu = s.FieldByName("U");
    if (fu.IsNull() || std::abs(fu.AsFloat() - u) > 1e-12) fu.SetAsFloat(u);
}

TCondizioniGlaser CondizioniGlaserSenzaDocumento()
{
    TCondizioniGlaser c;
    // Index 0 is January; temperatures are in degrees Celsius and humidities are fractions of 1.
    c.Te = {6.3, 7.1, 9.9, 13.4, 17.0, 21.8, 24.4, 24.1, 21.3, 16.5, 12.1, 7.8};
    c.URe = {0.908, 0.870, 0.857, 0.832, 0.752, 0.750, 0.693, 0.723, 0.831, 0.861, 0.862, 0.847};
    return c;
}

bool IsStrutturaInterna(const Variant &tipologia)
{
    const int t = tipologia.AsInteger();
    return !tipologia.IsNullOrEmpty() && (t == 1 || t == 3 || t == 4 || t == 5);
}

// Copies Ti and URi as they are at the call, so set them first, and call this before
// PreparaGlaser, which passes the arrays on to the calculator.
void ApplicaStrutturaInterna(TCondizioniGlaser &c)
{
    c.Te.fill(c.Ti);
    c.URe.fill(c.URi);
}

void PreparaGlaser(engine::TStruttura &s, const TCondizioniGlaser &c)
{
    engine::TUNIMonthValues te, ure;
    // The calculator's month values are indexed from 1, the arrays here from 0.
    for (int m = 1; m <= 12; ++m) {
        te[m] = c.Te[size_t(m - 1)];
        ure[m] = c.URe[size_t(m - 1)];
    }
    s.SetExternalConditions(te, ure, 0);
    s.CalculateFromConstantHumidity(c.Ti, c.URi, c.MeseInizio, c.MeseFine);
}

TEsitoGlaser DescriviGlaser(const TDatiEsitoGlaser &d)
{
    TEsitoGlaser e;
    e.Calcolato = d.Calcolato;
    e.fRsi = "fRsi = " + FormattaDecimali(d.fRsi, 5);
    e.fRsiMax = "fRsi,max = " + FormattaDecimali(d.fRsiMax, 5) + " (" + framework::NameWithPreposition(d.MesefRsiMax) + ")";
    // Equality passes: the surface check fails only when fRsi is below the highest monthly
    // requirement.
    const bool superficialeOk = d.fRsi >= d.fRsiMax;
    e.Superficiale = superficialeOk ? "La struttura non genera fenomeni di condensa superficiale"
                                    : "La struttura genera fenomeni di condensa superficiale";
    e.ColoreSuperficiale = superficialeOk ? TColoreEsito::Normale : TColoreEsito::Rosso;
    e.Interfacce.push_back("Struttura complessiva");
    // Without an interstitial result the verdict is red even if the surface check passed; Condensa
    // stays empty and the list holds only the whole structure.
    if (!d.Calcolato) {
        e.Verificata = "Non è possibile effettuare il calcolo interstiziale";
        e.ColoreVerificata = TColoreEsito::Rosso;
        return e;
    }
    // The count includes the two outer faces, which are not listed: 5 gives Interfaccia 1 to 3.
    for (int i = 1; i <= d.Interfacce - 2; ++i) e.Interfacce.push_back("Interfaccia " + std::to_string(i));
    bool interstizialeOk = true;
    if (d.Condensa) {
        e.Condensa = "La struttura genera fenomeni di condensa interstiziale";
        // Red is assumed for any condensate and taken back only if it evaporates fully and stays
        // within the limit. A maximum of 0.3 that evaporates is shown in the normal colour and
        // passes; 0.6 stays red and fails, while exactly 0.5 still passes.
        e.ColoreCondensa = TColoreEsito::Rosso;
        if (d.PuoEvaporare && d.Evapora) {
            e.Condensa += ", la quantità di condensa massima (" + framework::NameWithPreposition(d.MeseCondensaMassima) +
                          ") è di " + FormattaDecimali(d.CondensaMassima, 5) + " kg/m²" +
                          " ed evapora completamente nei mesi successivi";
            if (d.CondensaMassima > kCondensaMassima) {
                // The limit is spelled out in this text, so a change of kCondensaMassima has to be
                // repeated here.
                e.Condensa += ", ma è superiore a 0,5 kg/m²";
                interstizialeOk = false;
            } else {
                e.ColoreCondensa = TColoreEsito::Normale;
            }
        } else {
            // If evaporation is not possible at all, the sentence is left without this addition,
            // but the check fails just the same.
            if (d.PuoEvaporare) e.Condensa += ". La condensa non evapora completamente nei mesi successivi";
            interstizialeOk = false;
        }
    } else {
        e.Condensa = "La struttura non genera fenomeni di condensa interstiziale";
    }
    const bool ok = superficialeOk && interstizialeOk;
    e.Verificata = ok ? "La struttura è verificata" : "La struttura non è verificata";
    e.ColoreVerificata = ok ? TColoreEsito::Verde : TColoreEsito::Rosso;
    return e;
}

TEsitoGlaser ValutaGlaser(engine::TStruttura &s)
{
    TDatiEsitoGlaser d;
    // Must come first, since the figures read below are results of this calculation. The fRsi
    // values are read even when it answers false; the condensate figures only when it succeeds.
    d.Calcolato = s.CalculateGlaser();
    d.fRsi = s.GetfRsi();
    d.fRsiMax = s.GetMaxfRsimin(d.MesefRsiMax);
    // The month goes on to be named in a text, so a value outside 1 to 12 is replaced by 1.
    if (d.MesefRsiMax < 1 || d.MesefRsiMax > 12) d.MesefRsiMax = 1;
    if (d.Calcolato) {
        d.Interfacce = s.GetInterfacceCount();
        d.Condensa = s.HasCondensate();
        d.PuoEvaporare = s.GetCanEvaporate();
        d.Evapora = s.IsFullyEvaporated();
        d.CondensaMassima = s.GetMaxAccumulatedMoisture(d.MeseCondensaMassima);
        if (d.MeseCondensaMassima < 1 || d.MeseCondensaMassima > 12) d.MeseCondensaMassima = 1;
    }
    return DescriviGlaser(d);
}

// A start of 10 gives 10, 11, 12, 1 and so on to 9; a start outside 1 to 12 counts as 1.
std::array<int, 12> MesiDaPartenza(int mesePartenza)
{
    std::array<int, 12> r{};
    int m = mesePartenza >= 1 && mesePartenza <= 12 ? mesePartenza : 1;
    for (int i = 0; i < 12; ++i) {
        r[size_t(i)] = m;
        m = m == 12 ? 1 : m + 1;
    }
    return r;
}

std::array<double, 12> LeggiColonna(const std::array<double, 12> &valori, double divisore, double minimo)
{
    std::array<double, 12> r{};
    // The floor is in the unit of the table and applies before the division: 0 with floor 1 and
    // divisor 100 gives 0.01.
    for (size_t i = 0; i < 12; ++i) r[i] = std::max(valori[i], minimo) / divisore;
    return r;
}

// 0.8567 becomes 85.7.
double UmiditaPercento(double ur) { return engine::RoundToDigits(1, ur * 100); }

// With a point for thousands and a comma for decimals, -1234.5 at 2 decimals gives -1.234,50.
// Values that are not finite are shown as dashes.
std::string FormattaDecimali(double valore, int decimali)
{
    if (!std::isfinite(valore)) return "---";
    char buf[64];
    // RoundToDigits decides the rounding; to_chars then prints a fixed number of decimals, with a
    // point whatever the locale, which is why the point can be searched for below.
    auto res = std::to_chars(buf, buf + sizeof buf, engine::RoundToDigits(decimali, valore), std::chars_format::fixed, decimali);
    std::string s(buf, res.ptr);
    const bool negativo = !s.empty() && s[0] == '-';
    if (negativo) s.erase(0, 1);
    const size_t punto = s.find('.');
    std::string intera = s.substr(0, punto), frazione = punto == std::string::npos ? "" : s.substr(punto + 1);
    const auto &fs = framework::KelvoFormatSettings();
    std::string gruppi;
    for (size_t i = 0; i < intera.size(); ++i) {
        // Counts the digits still to come: in 1234567 a separator goes before the 2 and before the
        // 5.
        if (i > 0 && (intera.size() - i) % 3 == 0) gruppi += fs.ThousandSeparator;
        gruppi += intera[i];
    }
    // The sign is dropped when all the digits shown are zero, so -0.000001 at 5 decimals does not
    // appear as a negative zero.
    std::string out = (negativo && (gruppi != "0" || frazione.find_first_not_of('0') != std::string::npos) ? "-" : "") + gruppi;
    if (!frazione.empty()) out += fs.DecimalSeparator + frazione;
    return out;
}

// --- the structures archive window

int NodeTypeArchivio(int kind) { return kind == 3 ? kTipoPorta : kTipoStruttura; }

std::string TitoloArchivioStrutture(int kind)
{
    return kind == 1 ? "pareti" : kind == 2 ? "solai" : kind == 3 ? "porte" : "strutture";
}

std::string NomeElementoStrutture(int kind)
{
    return kind == 1 ? "parete" : kind == 2 ? "solaio" : kind == 3 ? "porta" : "struttura";
}

std::string NomeNuovoElementoStrutture(int kind)
{
    return kind == 1 ? "Nuova parete" : kind == 2 ? "Nuovo solaio" : kind == 3 ? "Nuova porta" : "Nuova struttura";
}

// Any kind other than 1 and 2 gets the folder of the doors.
int CartellaDocumentoStrutture(int kind) { return kind == 1 ? 108 : kind == 2 ? 109 : 112; }

void InizializzaNuovaStruttura(db::TDataSet &r, int kind, int parentTipo)
{
    r.FieldByName("TipoArchivio").SetAsInteger(kind);
    // Directly under the root a folder (Tipo 2) is created; it gets neither a Tipologia nor
    // surface resistances.
    if (parentTipo == 1) {
        r.FieldByName("Tipo").SetAsInteger(2);
        return;
    }
    r.FieldByName("Tipo").SetAsInteger(NodeTypeArchivio(kind));
    r.FieldByName("Tipologia").SetAsInteger(kind == 2 ? 6 : 0);
    // Called last, when the record already has its Tipo and Tipologia.
    engine::ImpostaResistenzeSuperficiali(r);
}

// Walls and floors share Tipo 50, so the second term tells them apart: the folder in a document,
// TipoArchivio in an archive. Kind 3 in an archive gives (Tipo = 51) AND (TipoArchivio = 3),
// followed by the filter of the mask if there is one.
std::string CondizioneArchivioStrutture(int kind, bool document, int folderID, uint8_t mask)
{
    std::string w = "(Tipo = " + std::to_string(NodeTypeArchivio(kind)) + ")";
    w += document ? " AND (ParentID = " + std::to_string(folderID) + ")"
                  : " AND (TipoArchivio = " + std::to_string(kind) + ")";
    if (const std::string f = framework::BuildTipologiaFilter(mask, true); !f.empty()) w += " AND " + f;
    return w;
}

std::string SqlAlberoDocumentoStrutture(int folderID, bool scenario, const std::string &Titolo)
{
    std::string titolo;
    // Doubles each apostrophe, since the title is placed in the SQL as a quoted literal and a
    // single one would end it early.
    for (char c : Titolo) titolo += c == '\'' ? std::string("''") : std::string(1, c);
    // The structures are given ParentID 1 in place of their folder, so that they hang under the
    // made-up root, whose ID is 1. DatiGenerali only supplies one row to carry the root's
    // constants. StruttID names the ID from Strutture, as both sides of the join have an ID
    // column.
    return "SELECT *, Strutture.ID AS StruttID FROM (SELECT ID, 1 AS ParentID, Nome, Posizione, Tipo FROM Tree WHERE "
           "(ParentID = " + std::to_string(folderID) + ") AND (Scenario = " + (scenario ? "True" : "False") +
           ") UNION SELECT TOP 1 1 AS ID, Null AS ParentID, '" + titolo + "' AS Nome, 1 AS Posizione, 1 AS Tipo FROM DatiGenerali "
           "ORDER BY ParentID, Posizione) AS Tree LEFT JOIN Strutture ON Tree.ID = Strutture.ID";
}

std::string SqlFinestreSottofinestra(int tipo)
{
    if (tipo == kTipoStruttura || tipo == kTipoPorta)
        return "SELECT Finestre.ID FROM Finestre WHERE ID_StrutturaSottofinestra = ?";
    // Matches only structures directly in the folder, not those of folders nested in it.
    if (tipo == 2)
        return "SELECT Finestre.ID FROM Strutture INNER JOIN Finestre ON Finestre.ID_StrutturaSottofinestra = "
               "Strutture.ID WHERE Strutture.ParentID = ?";
    return "SELECT Finestre.ID FROM Strutture INNER JOIN Finestre ON Finestre.ID_StrutturaSottofinestra = Strutture.ID";
}

std::vector<int> FinestreConSottofinestra(db::TADOConnection &archive, int tipo, int id)
{
    // Has to agree with SqlFinestreSottofinestra: these are the kinds whose statement contains a
    // question mark. For the others id is ignored.
    const bool conParametro = tipo == kTipoStruttura || tipo == kTipoPorta || tipo == 2;
    std::unique_ptr<db::TQXQuery> q =
        db::NewSQLQuery(archive, SqlFinestreSottofinestra(tipo), conParametro ? Variant(id) : Variant());
    q->Open();
    std::vector<int> r;
    for (; !q->Eof(); q->Next()) r.push_back(q->FieldByName("ID").AsInteger());
    return r;
}

// Takes the IDs from FinestreConSottofinestra. Collect them before the structures are deleted,
// because the folder and root queries join Strutture and would no longer find the windows. An
// empty list opens no transaction.
void SganciaSottofinestra(db::TADOConnection &archive, const std::vector<int> &finestre)
{
    if (finestre.empty()) return;
    InTransazione(archive, [&] {
        for (int id : finestre)
            db::ExecSQLParams(archive, "UPDATE Finestre SET ID_StrutturaSottofinestra = NULL WHERE ID = ?", id);
    });
}

} // namespace kelvo::archives
