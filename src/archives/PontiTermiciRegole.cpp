/*
 * Supplies the fixed bridge types and menu rules, finds and detaches the windows that use a
 * bridge, and computes psi in two independent ways. For the atlas, Layout tells which inputs a
 * code uses and their limits; Calcola takes that layout with the typed values, clamps them and
 * interpolates between table rows. For the abacus, SetCode must load a code's formulas before
 * Calcola can evaluate them, and PsiInt, PsiExt and Avviso are read after that. The technical
 * tables are only read here; the one write goes to Finestre, in a transaction.
 */
#include "archives/PontiTermiciRegole.h"

#include "archives/ArchiviLocali.h"
#include "engine/core/Clima.h"
#include "engine/core/Utils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/formula/QXEval.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <strings.h>

namespace kelvo::archives {

namespace {

constexpr const char *kUnitPontiTermiciRegole = "PontiTermiciRegole";
// Keys are numbers stored as REAL: they are compared within this distance.
constexpr double kTolleranza = 1e-6;

// Linear interpolation between (x0, v0) and (x1, v1). With x = 12, x0 = 10, x1 = 15, v0 = 0.20 and
// v1 = 0.30 the result is 0.20 + 0.10 / 5 * 2 = 0.24.
double Interpola(double x, double x0, double x1, double v0, double v1)
{
    // Equal abscissas would divide by zero, and equal values need no arithmetic, so that v1 comes
    // back exactly, without rounding noise.
    if (v0 == v1 || x1 == x0) return v1;
    return v0 + (v1 - v0) / (x1 - x0) * (x - x0);
}

// Clamps to the closed interval, so a typed value beyond the tabulated range is computed at the
// nearest end instead of being extrapolated.
double Limita(double v, const TIntervallo &l) { return v <= l.Min ? l.Min : v >= l.Max ? l.Max : v; }

// A missing limit becomes empty text, which leaves its side of a validity range blank in the
// warning.
std::string TestoNumero(const Variant &v) { return v.IsNullOrEmpty() ? "" : formula::FloatToLocaleStr(v.AsFloat()); }

} // namespace

const std::vector<TTipoPonte> &TipiPonte()
{
    // Built and sorted once, on the first call; the pointers that TrovaTipoPonte hands out into
    // this vector therefore stay valid as long as it is not modified.
    static const std::vector<TTipoPonte> k = [] {
        std::vector<TTipoPonte> t = {
            {1, "Angoli", "C", "A", nullptr, nullptr, "par"},
            {2, "Balconi, poggioli", "B", "BAL", "", "b", "par"},
            {3, "Coperture", "R", "COP", "btr", "cop", "cop"},
            {4, "Pareti interne", "IW", "PIN", nullptr, "mur int", "par"},
            {5, "Solai interni", "IF", "SOL", nullptr, "sol", "par"},
            {6, "Pilastri", "P", "PIL", nullptr, "pil", "par"},
            {7, "Serramenti di porte e finestre", "W", "SER", nullptr, nullptr, "par"},
            {8, "Pavimenti su terreno", "GF", nullptr, "B", "sol", "sol"},
            {9, "Compluvio", nullptr, "COM", nullptr, nullptr, nullptr},
            {10, "Displuvio", nullptr, "DIS", nullptr, nullptr, nullptr},
        };
        // Sorting separates position from ID: "Compluvio", ID 9, ends up third. Look types up by
        // ID, not by index. One side is made a std::string so that the texts are compared and not
        // their addresses.
        std::sort(t.begin(), t.end(),
                  [](const TTipoPonte &a, const TTipoPonte &b) { return std::string(a.Descrizione) < b.Descrizione; });
        return t;
    }();
    return k;
}

// Returns nullptr for an empty ID as well as for one outside the list, so callers have to test the
// result.
const TTipoPonte *TrovaTipoPonte(const Variant &id)
{
    if (id.IsNullOrEmpty()) return nullptr;
    for (const TTipoPonte &t : TipiPonte())
        if (t.ID == id.AsInteger()) return &t;
    return nullptr;
}

TMenuCalcolo MenuCalcolo(const Variant &tipoPonte, bool psiVisibile, bool psieVisibile)
{
    TMenuCalcolo m;
    const int t = tipoPonte.AsInteger();
    // These numeric tests mirror the nullptr codes in TipiPonte: types 9 and 10 have no atlas code
    // and type 8 has no abacus code. A new type needs both places changed together.
    m.Atlante = t < 9 && psieVisibile;
    m.Abaco = t != 8;
    // Only the abacus yields an internal psi, so the button stands beside that row only when the
    // abacus applies and the row is shown. Type 8 with both rows shown falls to the other branch
    // and sits beside the external psi, 24 high.
    if (m.Abaco && psiVisibile) {
        m.Visibile = true;
        m.AccantoPsi = true;
        m.Altezza = psieVisibile ? 51 : 24;
    } else {
        m.Visibile = psieVisibile;
        m.Altezza = 24;
    }
    return m;
}

// Bit n selects type n: mask 6 (bits 1 and 2) gives "(TipoPonte = 1) OR (TipoPonte = 2)". The
// whole is not enclosed in parentheses, so a caller joining it to other conditions with AND must
// add them.
std::string TerminiTipoPonte(uint16_t mask)
{
    std::string s;
    for (int n = 0; n < 16; ++n)
        if (mask & (1u << n)) s += (s.empty() ? "" : " OR ") + std::string("(TipoPonte = ") + std::to_string(n) + ")";
    return s;
}

std::string FiltroTipoPonte(uint16_t mask)
{
    const std::string t = TerminiTipoPonte(mask);
    // An empty mask has to give an empty text; otherwise the NULL term alone would remain as a
    // filter.
    return t.empty() ? t : "(TipoPonte = NULL) OR " + t;
}

std::vector<int> FinestreConPonte(db::TADOConnection &a, int tipo, int id)
{
    std::string sql;
    Variant p;
    if (tipo == kTipoPonte) {
        sql = "SELECT ID FROM Finestre WHERE ID_Ponte = ?";
        // The parameter is set only in the branches whose SQL has a placeholder; for other values
        // of tipo the id is ignored.
        p = id;
    } else if (tipo == 2) {
        // Matches bridges whose ParentID is the folder itself; the query does not descend into
        // folders nested below it.
        sql = "SELECT Finestre.ID FROM PontiTermici INNER JOIN Finestre ON Finestre.ID_Ponte = PontiTermici.ID "
              "WHERE PontiTermici.ParentID = ?";
        p = id;
    } else {
        sql = "SELECT Finestre.ID FROM PontiTermici INNER JOIN Finestre ON Finestre.ID_Ponte = PontiTermici.ID";
    }
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(a, sql + " ORDER BY Finestre.ID", p);
    std::vector<int> r;
    for (q->Open(); !q->Eof(); q->Next()) r.push_back(q->FieldByName("ID").AsInteger());
    return r;
}

void SganciaPonte(db::TADOConnection &a, const std::vector<int> &finestre)
{
    // An empty list would produce "IN ()", which is not valid SQL, and there is nothing to detach
    // anyway.
    if (finestre.empty()) return;
    a.BeginTrans();
    try {
        db::ExecSQLParams(a, "UPDATE Finestre SET ID_Ponte = NULL WHERE ID IN (" + Lista(finestre) + ")");
        a.CommitTrans();
    } catch (...) {
        // The rollback comes before the rethrow, so the caller sees the original error with no
        // transaction left open and no window half processed.
        a.RollbackTrans();
        throw;
    }
}

std::string TabellaAtlanteMancante(db::TADOConnection &d)
{
    // The order matters when several tables are empty, because the first one found is the one
    // named in the message.
    for (const char *t : {"LambdaAtlantePontiTermici", "AtlantePontiTermici"})
        if (!db::SQLHasRecords(std::string("SELECT TOP 1 Codice FROM ") + t, d)) return t;
    return {};
}

std::string TabellaAbacoMancante(db::TADOConnection &d)
{
    for (const char *t : {"AbacoPontiTermici", "AbacoPontiTermiciFormule", "AbacoPontiTermiciVariabili"})
        if (!db::SQLHasRecords(std::string("SELECT TOP 1 * FROM ") + t, d)) return t;
    return {};
}

std::string MessaggioTabellaMancante(const std::string &t)
{
    // Where the licensed tables go, so that the user knows whom to ask for what.
    const std::string cartella = engine::GetDataFolder();
    return "La tabella \"" + t +
           "\" dell'archivio dei dati tecnici è vuota: i suoi dati non sono forniti con il programma. Un "
           "amministratore li fornisce nel file Data.mdb della cartella dei dati (" +
           (cartella.empty() ? std::string("la cartella del programma, o quella indicata dalla variabile d'ambiente "
                                           "KELVO_DATA_DIR")
                             : cartella) +
           ") con lo strumento kelvo-dati.";
}

std::vector<std::string> CodiciPonti(db::TADOConnection &d, const std::string &table, const std::string &prefix)
{
    // The table name is joined into the text because SQL parameters can stand only for values; the
    // prefix is bound. The match is on leading characters alone, so "B" also returns codes that
    // begin with "BAL".
    std::unique_ptr<db::TQXQuery> q =
        db::NewSQLQuery(d, "SELECT Codice FROM " + table + " WHERE Codice LIKE ? ORDER BY Codice", prefix + "%");
    std::vector<std::string> r;
    for (q->Open(); !q->Eof(); q->Next()) r.push_back(q->FieldByName("Codice").AsString());
    return r;
}

// --- atlas

TLayoutAtlante TAtlantePonti::Layout(const std::string &codice)
{
    std::unique_ptr<db::TQXQuery> q =
        db::NewSQLQuery(data_, "SELECT * FROM LambdaAtlantePontiTermici WHERE Codice = ?", codice);
    q->Open();
    Assert(!q->Eof(), kUnitPontiTermiciRegole, "atlas code not in its list");
    TLayoutAtlante l;
    l.Layout = q->FieldByName("Layout").AsInteger();
    l.CaptionSm1 = q->FieldByName("CaptSm1").AsString();
    l.LmA = q->FieldByName("LmA").AsFloat();
    l.LmB = q->FieldByName("LmB").AsFloat();
    l.LmC = q->FieldByName("LmC").AsFloat();
    // Taken over all three conductivities, so the limits hold whatever their order in the row.
    l.LimLambda = {std::min({l.LmA, l.LmB, l.LmC}), std::max({l.LmA, l.LmB, l.LmC})};
    const bool btr = q->FieldByName("B-Btr").AsInteger() > 0;
    // The row is fully read by this point; limiti runs further queries on the same connection.
    q->Close();
    // Reads the smallest and largest tabulated value of a column for this code, in one query that
    // returns both as an array.
    auto limiti = [&](const char *colonna) {
        const Variant v = db::LookupValue(data_,
                                          std::string("SELECT Min(") + colonna + "), Max(" + colonna +
                                              ") FROM AtlantePontiTermici WHERE Codice = ?",
                                          codice);
        return TIntervallo{v[0].AsFloat(), v[1].AsFloat()};
    };
    // One interval serves both layers: Calcola clamps Sm2 to these S1 limits too.
    l.LimSm = limiti("S1");
    // Layout 0 uses just the conductivity and the first layer, so the flags stay false, Btr
    // included, even when the row has B-Btr above 0.
    if (l.Layout == 0) return l;
    const int k = l.Layout;
    // The layout number decides the inputs. For example, 4 uses U only, 5 adds the second layer, 7
    // uses thickness with U and U2, and 8 uses all four; Btr is switched on separately by the row.
    l.Spessore = k == 1 || k == 2 || k == 3 || k == 7 || k == 8;
    l.Sm2 = HaCoppiaStrati(k);
    l.U = k == 1 || k == 2 || k == 4 || k == 5 || k == 7 || k == 8;
    l.U2 = k == 7 || k == 8;
    l.Btr = btr;
    if (l.Spessore) l.LimSpessore = limiti("S");
    if (l.U || l.U2) l.LimU = limiti("Up");
    if (l.Btr) l.LimBtr = limiti("Btr");
    return l;
}

// An equality test on a REAL key would miss values that differ in their last bits, so any row
// within kTolleranza counts as tabulated.
bool TAtlantePonti::Tabulato(const std::string &codice, const char *colonna, double v)
{
    return db::SQLHasRecords(std::string("SELECT TOP 1 Codice FROM AtlantePontiTermici WHERE Codice = ? AND Abs(") +
                                 colonna + " - ?) < ?",
                             data_, Variant::Array({codice, v, kTolleranza}));
}

// Finds the nearest tabulated keys on either side of a value that is not itself tabulated. A side
// without a neighbour gets v itself; no row carries that key, so Calcola then ends with no result.
TIntervallo TAtlantePonti::Bracket(const std::string &codice, const char *colonna, double v)
{
    const Variant lo = db::LookupValue(data_,
                                       std::string("SELECT Max(") + colonna +
                                           ") FROM AtlantePontiTermici WHERE Codice = ? AND " + colonna + " < ?",
                                       Variant::Array({codice, v}));
    const Variant hi = db::LookupValue(data_,
                                       std::string("SELECT Min(") + colonna +
                                           ") FROM AtlantePontiTermici WHERE Codice = ? AND " + colonna + " > ?",
                                       Variant::Array({codice, v}));
    return {lo.IsNullOrEmpty() ? v : lo.AsFloat(), hi.IsNullOrEmpty() ? v : hi.AsFloat()};
}

std::optional<double> TAtlantePonti::Calcola(const std::string &codice, const TLayoutAtlante &l,
                                             const TIngressiAtlante &in)
{
    // Only the inputs that the layout uses are required; an empty field that belongs to another
    // layout does not block the calculation.
    if (in.Lambda.IsNullOrEmpty() || in.Sm1.IsNullOrEmpty() || (l.Spessore && in.Spessore.IsNullOrEmpty()) ||
        (l.Sm2 && in.Sm2.IsNullOrEmpty()) || (l.U && in.U.IsNullOrEmpty()) || (l.U2 && in.U2.IsNullOrEmpty()) ||
        (l.Btr && in.Btr.IsNullOrEmpty()))
        return std::nullopt;
    const double L = Limita(in.Lambda.AsFloat(), l.LimLambda);
    double U = l.U ? Limita(in.U.AsFloat(), l.LimU) : 0;
    // The table has a single U column, so two transmittances enter as their mean, each clamped
    // first and the mean rounded to 3 decimals: 0.40 and 0.60 look up 0.5.
    if (l.U2) U = engine::RoundToDigits(3, (U + Limita(in.U2.AsFloat(), l.LimU)) / 2);
    const double M1 = Limita(in.Sm1.AsFloat(), l.LimSm);
    const double M2 = l.Sm2 ? Limita(in.Sm2.AsFloat(), l.LimSm) : 0;
    const double Btr = l.Btr ? Limita(in.Btr.AsFloat(), l.LimBtr) : 0;
    const double S = l.Spessore ? Limita(in.Spessore.AsFloat(), l.LimSpessore) : 0;

    // The levels, outermost first; each fixes its key at the bracket's ends.
    struct TLivello {
        const char *Colonna;
        double Valore;
        TIntervallo Br;
        const char *Fissa = nullptr;  // the other layer's key at 10 cm
    };
    std::vector<TLivello> livelli;
    auto aggiungi = [&](const char *colonna, double v, const char *fissa = nullptr) {
        // A tabulated value becomes a bracket of zero width, which valuta evaluates once instead
        // of twice.
        const TIntervallo br = Tabulato(codice, colonna, v) ? TIntervallo{v, v} : Bracket(codice, colonna, v);
        livelli.push_back({colonna, v, br, fissa});
    };
    if (l.Btr) aggiungi("Btr", Btr);
    // With paired layers one varies while the other is held at 10. If M1 is 10, the search runs
    // along S2 with S1 = 10; otherwise it runs along S1 with S2 = 10, and M2 does not enter the
    // result.
    if (l.Sm2 && std::abs(M1 - kStratoFisso) < kTolleranza)
        aggiungi("S2", M2, "S1");
    else if (l.Sm2)
        aggiungi("S1", M1, "S2");
    else
        aggiungi("S1", M1);
    if (l.Spessore) aggiungi("S", S);
    if (l.U) aggiungi("Up", U);

    // The conductivity columns: exact, or the bracket of tabulated conductivities.
    struct TColonnaL {
        const char *Colonna;
        double Lm;
    };
    std::vector<TColonnaL> colonneL;
    const TColonnaL tutte[] = {{"LmA", l.LmA}, {"LmB", l.LmB}, {"LmC", l.LmC}};
    // A conductivity that matches a column needs that column alone. The first match wins, so equal
    // conductivities in two columns do no harm.
    for (const TColonnaL &c : tutte)
        if (std::abs(c.Lm - L) < kTolleranza) {
            colonneL = {c};
            break;
        }
    if (colonneL.empty()) {
        // L is already clamped and equals none of the three, so it lies between two of them.
        // Choosing the pair this way relies on LmA, LmB and LmC being in ascending order.
        if (l.LmA < L && L < l.LmB)
            colonneL = {tutte[0], tutte[1]};
        else
            colonneL = {tutte[1], tutte[2]};
    }

    // The keys fixed by the levels entered so far. All depths of the recursion share this list, so
    // each must leave it as it was found.
    std::vector<std::pair<std::string, double>> chiavi;
    // Evaluates level i and those inside it. It is a std::function because it calls itself. Each
    // level with an open bracket doubles the row look-ups: four levels, all between tabulated
    // values, read up to 16 rows.
    std::function<std::optional<double>(size_t)> valuta = [&](size_t i) -> std::optional<double> {
        if (i == livelli.size()) {
            std::string sql = "SELECT TOP 1 LmA, LmB, LmC FROM AtlantePontiTermici WHERE Codice = ?";
            // Filled with the tolerance first, so only the code and the key values remain to be
            // set. Two keys give: code, key 1, tolerance, key 2, tolerance, in the order of the
            // placeholders.
            std::vector<Variant> p(1 + 2 * chiavi.size(), Variant(kTolleranza));
            p[0] = Variant(codice);
            for (size_t k = 0; k < chiavi.size(); ++k) {
                sql += " AND Abs(" + chiavi[k].first + " - ?) < ?";
                p[1 + 2 * k] = Variant(chiavi[k].second);
            }
            std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(data_, sql, Variant::Array(p));
            q->Open();
            // A missing row or an empty cell voids the whole result, since interpolating from the
            // remaining corners would give a plausible but unfounded psi.
            if (q->Eof()) return std::nullopt;
            const db::TField &a = q->FieldByName(colonneL.front().Colonna);
            if (a.IsNull()) return std::nullopt;
            if (colonneL.size() == 1) return a.AsFloat();
            const db::TField &b = q->FieldByName(colonneL.back().Colonna);
            if (b.IsNull()) return std::nullopt;
            return Interpola(L, colonneL.front().Lm, colonneL.back().Lm, a.AsFloat(), b.AsFloat());
        }
        const TLivello &lv = livelli[i];
        auto conChiave = [&](double v) {
            const size_t n = chiavi.size();
            chiavi.emplace_back(lv.Colonna, v);
            // The paired layer's fixed key goes in together with the varying one, so that the row
            // comes from the series where that layer is 10.
            if (lv.Fissa) chiavi.emplace_back(lv.Fissa, kStratoFisso);
            std::optional<double> r = valuta(i + 1);
            // Drops the one or two keys added here; without this the evaluation at the other end
            // would search for two values of the same column and find no row.
            chiavi.resize(n);
            return r;
        };
        const std::optional<double> alto = conChiave(lv.Br.Max);
        // Covers both a failed upper end and an exact key, where the lower end would only repeat
        // the same query.
        if (!alto || lv.Br.Min == lv.Br.Max) return alto;
        const std::optional<double> basso = conChiave(lv.Br.Min);
        if (!basso) return std::nullopt;
        return Interpola(lv.Valore, lv.Br.Min, lv.Br.Max, *basso, *alto);
    };
    return valuta(0);
}

// --- abacus

void TAbacoPonti::SetCode(const std::string &codice)
{
    // The comparison ignores case, and choosing the current code again reloads nothing.
    if (strcasecmp(codice.c_str(), codice_.c_str()) == 0) return;
    const size_t punto = codice.find('.');
    // Exactly one dot is accepted: "COP.12" splits into family "COP" and index 12, while "COP" or
    // "COP.1.2" stops here.
    Assert(punto != std::string::npos && codice.find('.', punto + 1) == std::string::npos, kUnitPontiTermiciRegole,
           "abacus code without a family and an index");
    const std::string famiglia = codice.substr(0, punto);
    int indice = 0;
    try {
        indice = std::stoi(codice.substr(punto + 1));
    } catch (const std::exception &) {
        // Text that is not a number, or one too large for an int, becomes 0 and is rejected by the
        // assertion that follows.
        indice = 0;
    }
    Assert(indice != 0, kUnitPontiTermiciRegole, "abacus code without an index");

    std::unique_ptr<db::TQXQuery> riga = db::NewSQLQuery(data_, "SELECT * FROM AbacoPontiTermici WHERE Codice = ?", codice);
    riga->Open();
    Assert(!riga->Eof(), kUnitPontiTermiciRegole, "abacus code not in its table");

    // The batch keeps what was typed in inputs that the new code shares.
    BeginUpdate();
    try {
        Numbers().Clear();
        // The two results are added first, so a row of the same name in the formulas table is
        // skipped later by the Find test. They come from the code's own row and do not pass
        // through imposta.
        AddFormula("PsiInt", riga->FieldByName("PsiInt").AsString(), false);
        AddFormula("PsiExt", riga->FieldByName("PsiExt").AsString(), false);
        char suffisso[16];
        // Indici is searched as text. The zero padding and the semicolon keep index 2, written
        // "002;", from matching inside "012;"; a bare "2;" would.
        std::snprintf(suffisso, sizeof suffisso, "%03d;", indice);
        std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(
            data_,
            "SELECT AbacoPontiTermiciFormule.Nome AS Nome, Formula, Modificabile, AbacoPontiTermiciFormule.LimInf AS "
            "LimInf, AbacoPontiTermiciFormule.LimSup AS LimSup, AbacoPontiTermiciFormule.Posizione AS Posizione, "
            "AbacoPontiTermiciVariabili.Descrizione AS Descrizione, UM, Decimali FROM AbacoPontiTermiciFormule INNER "
            "JOIN AbacoPontiTermiciVariabili ON AbacoPontiTermiciFormule.Nome = AbacoPontiTermiciVariabili.Nome WHERE "
            "((Codice = ?) AND (InStr(1, [Indici], ?) > 0)) ORDER BY AbacoPontiTermiciFormule.Posizione",
            Variant::Array({famiglia, std::string(suffisso)}));
        // Reads its columns by name from either query, so both must supply all six. For formula
        // rows the limits and position are those of the formulas table, while the description
        // comes from the variables table.
        auto imposta = [](formula::TNumber *n, db::TDataSet &d) {
            n->SetCaption(d.FieldByName("Descrizione").AsString());
            n->SetUnit(d.FieldByName("UM").AsString());
            n->SetDecimals(d.FieldByName("Decimali").AsInteger());
            n->SetMinimum(d.FieldByName("LimInf").Value());
            n->SetMaximum(d.FieldByName("LimSup").Value());
            n->SetPosition(d.FieldByName("Posizione").AsInteger());
        };
        for (q->Open(); !q->Eof(); q->Next()) {
            const std::string nome = q->FieldByName("Nome").AsString();
            // The first row of a name, in Posizione order, wins; later duplicates are ignored.
            if (Find(nome)) continue;
            const std::string testo = q->FieldByName("Formula").AsString();
            formula::TNumber *n = nullptr;
            // A row without a formula is an input to be typed. One with a formula is computed, and
            // if it is modifiable it also takes over the manager's manual setting.
            if (testo.empty()) {
                n = AddVariable(nome);
            } else {
                const bool modificabile = q->FieldByName("Modificabile").AsBoolean();
                formula::TFormula *f = AddFormula(nome, testo, modificabile);
                if (modificabile)
                    if (auto *e = dynamic_cast<formula::TEditableFormula *>(f)) e->SetManual(Manual());
                n = f;
            }
            imposta(n, *q);
        }
        q->Close();
        // Every name the formulas refer to and that is not a number yet.
        std::set<std::string> riferimenti;
        // This has to follow the loading of all formulas, because any of them may name a further
        // variable. One pass is enough: the variables added below have no formula and so refer to
        // nothing.
        for (int i = 0; i < Numbers().Count(); ++i)
            if (auto *f = dynamic_cast<formula::TFormula *>(Numbers().Items(i))) {
                std::vector<std::string> refs;
                f->GetReferences(refs);
                riferimenti.insert(refs.begin(), refs.end());
            }
        q = db::NewSQLQuery(data_, "SELECT * FROM AbacoPontiTermiciVariabili ORDER BY Posizione");
        for (q->Open(); !q->Eof(); q->Next()) {
            const std::string nome = q->FieldByName("Nome").AsString();
            std::string maiuscolo = nome;
            // Names are looked up in capitals, which relies on GetReferences returning them in
            // that form. Find receives the name as stored.
            std::transform(maiuscolo.begin(), maiuscolo.end(), maiuscolo.begin(), ::toupper);
            if (!riferimenti.count(maiuscolo) || Find(nome)) continue;
            imposta(AddVariable(nome), *q);
        }
    } catch (...) {
        // BeginUpdate needs its EndUpdate on the failing path too, or the manager would stay in
        // its batch.
        EndUpdate();
        throw;
    }
    EndUpdate();
    codice_ = codice;
}

// The stable sort keeps numbers of equal position in the order they were loaded. The pointers lead
// into Numbers(), which SetCode clears, so fetch the list again after a change of code.
std::vector<formula::TNumber *> TAbacoPonti::NumeriVisibili() const
{
    std::vector<formula::TNumber *> r;
    for (int i = 0; i < Numbers().Count(); ++i)
        if (Numbers().Items(i)->Position() > 0) r.push_back(Numbers().Items(i));
    std::stable_sort(r.begin(), r.end(), [](auto *a, auto *b) { return a->Position() < b->Position(); });
    return r;
}

// The bounds are inclusive: 9 gives 1, 10 gives 2, 199 gives 3 and 200 gives 4. Positions of 0 or
// less would also give 1, but NumeriVisibili leaves them out.
int TAbacoPonti::Gruppo(int p) { return p <= 9 ? 1 : p <= 99 ? 2 : p <= 199 ? 3 : 4; }

bool TAbacoPonti::Calcola(bool mostraInterna)
{
    // Both results are invalidated before validity is asked for, so that the answer does not rest
    // on values from an earlier evaluation.
    Invalidate("PsiInt");
    Invalidate("PsiExt");
    const bool valido = IsValid();
    // Cleared on every run, so Avviso describes the latest evaluation and is empty after a valid
    // one.
    avviso_.clear();
    if (!valido) {
        std::vector<formula::TFormula *> falliti = GetInvalidFormulas();
        std::stable_sort(falliti.begin(), falliti.end(), [](auto *a, auto *b) { return a->Position() < b->Position(); });
        for (formula::TFormula *f : falliti) {
            // A formula without a caption has nothing to be called by in the warning. The call can
            // therefore return False with an empty Avviso.
            if (f->Caption().empty()) continue;
            // Statuses 1 and 2 are reported with the permitted range, any other as not computable.
            // With a minimum of 1 and no maximum the range reads "[1 - ]".
            const std::string riga = f->Status() == 1 || f->Status() == 2
                ? f->Caption() + ": campo di validità [" + TestoNumero(f->Minimum()) + " - " + TestoNumero(f->Maximum()) + "]"
                : f->Caption() + ": non calcolabile";
            avviso_ += (avviso_.empty() ? "" : "<br>") + riga;
        }
    }
    // The external psi is always required, the internal one only when it is shown; an empty
    // internal psi on a hidden row does not block the result.
    return valido && !PsiExt().IsNullOrEmpty() && (!mostraInterna || !PsiInt().IsNullOrEmpty());
}

Variant TAbacoPonti::PsiInt() const
{
    // Before a code is loaded the number does not exist, and the answer is Null, the same as for a
    // psi without a value.
    formula::TNumber *n = Find("PsiInt");
    return n ? n->GetValue() : Variant::Null();
}

Variant TAbacoPonti::PsiExt() const
{
    formula::TNumber *n = Find("PsiExt");
    return n ? n->GetValue() : Variant::Null();
}

} // namespace kelvo::archives
