/*
 * Edits the small numeric tables of the generators and converts them to and from XML.
 * DocumentoDaCampo obtains a document from a dataset field, the reading functions turn its nodes
 * into a table, and the writing functions with DocumentoInCampo store it again. Edits check
 * limits, duplicates and indexes before changing anything, so a refusal leaves the table as it
 * was. An empty value cell is kept distinct from zero. Some readers go by the position of the
 * elements, so the order of writing is part of the stored format.
 */
#include "editor/GeneratoriTabelle.h"

#include "framework/KelvoUtilsXML.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>

namespace kelvo::editor::generatori {

namespace {

const char *const kMsgColonne = "Non è possibile inserire ulteriori colonne";
const char *const kMsgRighe = "Non è possibile inserire ulteriori righe";
const char *const kMsgTemperatura = "Temperatura già presente";
const char *const kMsgUnicaColonna = "Non è possibile eliminare l'unica colonna presente";
const char *const kMsgUnicaRiga = "Non è possibile eliminare l'unica riga presente";
const char *const kMsgFattore = "Fattore di carico già presente";

// The values are typed with one decimal: two values are the same when they
// show the same.
bool Uguali(double a, double b) { return std::llround(a * 10) == std::llround(b * 10); }

// Compares at one decimal through Uguali: 7.04 counts as a duplicate of 7.0, while 7.06 does not.
// Escluso skips one position, and the default -1 skips none.
template <class V, class F>
bool Presente(const V &Valori, double t, F Valore, int Escluso = -1)
{
    for (int i = 0; i < int(Valori.size()); ++i)
        if (i != Escluso && Uguali(Valore(Valori[size_t(i)]), t)) return true;
    return false;
}

// Called before iterator arithmetic on an index given by the caller, where a value outside the
// vector would be undefined behaviour.
void RichiediIndice(int i, size_t n)
{
    if (i < 0 || size_t(i) >= n) throw EConvertError("Indice fuori dai limiti");
}

// The position that keeps the values ascending: before the first greater.
template <class V, class F>
int PosizioneOrdinata(const V &Valori, double t, F Valore)
{
    // Expects values already ascending. For -7, 2, 12 a new 7 gets position 2; an equal value
    // would go after the existing one.
    int i = 0;
    while (i < int(Valori.size()) && !(Valore(Valori[size_t(i)]) > t)) ++i;
    return i;
}

// A is the position counted after element Da has been removed. Moving a from 0 to 2 in a, b, c, d
// gives b, c, a, d.
template <class T>
void Sposta(std::vector<T> &v, int Da, int A)
{
    if (Da == A) return;
    T x = std::move(v[size_t(Da)]);
    v.erase(v.begin() + Da);
    v.insert(v.begin() + A, std::move(x));
}

// Moves element Da of a vector to keep its values ascending and returns the
// new index.
template <class V, class F>
int Riordina(V &Valori, int Da, F Valore)
{
    // The key is read and the element copied before the erase. The new position is then counted
    // among the remaining elements, which is what the insert needs.
    const double t = Valore(Valori[size_t(Da)]);
    auto x = Valori[size_t(Da)];
    Valori.erase(Valori.begin() + Da);
    const int a = PosizioneOrdinata(Valori, t, Valore);
    Valori.insert(Valori.begin() + a, x);
    return a;
}

// An empty value still produces an element, so its siblings keep their positions for the readers
// that rely on them.
IXMLNodePtr Aggiungi(const IXMLNodePtr &Nodo, const char *Nome, const TCella &Valore)
{
    IXMLNodePtr c = Nodo->AddChild(Nome);
    ScriviCella(c, Valore);
    return c;
}

// A null node gives a null child, so lookups can be chained on a document that lacks a section.
IXMLNodePtr Figlio(const IXMLNodePtr &Nodo, const char *Nome) { return Nodo ? Nodo->FindChild(Nome) : nullptr; }

TCella CellaFiglio(const IXMLNodePtr &Nodo, const char *Nome)
{
    const IXMLNodePtr c = Figlio(Nodo, Nome);
    // A missing element and a blank one both read as an empty cell.
    return c ? LeggiCella(c) : std::nullopt;
}

// Turns an empty cell into 0 where a plain number is needed, as for column headers and duplicate
// checks.
double Numero(const TCella &c) { return c.value_or(0); }

double Due(double x) { return std::round(x * 100) / 100; }

} // namespace

void ScriviCella(const IXMLNodePtr &Nodo, const TCella &Valore)
{
    if (Valore)
        Nodo->SetAsFloat(*Valore);
    else
        Nodo->SetText("");
}

// Counterpart of ScriviCella: blank text comes back as no value, so an empty cell does not turn
// into 0 after saving and loading.
TCella LeggiCella(const IXMLNodePtr &Nodo)
{
    if (!Nodo || Trim(Nodo->GetText()).empty()) return std::nullopt;
    return Nodo->GetAsFloat();
}

std::vector<IXMLNodePtr> ElementiFigli(const IXMLNodePtr &Nodo)
{
    std::vector<IXMLNodePtr> r;
    if (!Nodo) return r;
    // Skips nodes whose name is empty or starts with '#', such as text and comments. Line breaks
    // between elements therefore do not shift the positions used by the readers.
    for (int i = 0; i < Nodo->GetChildCount(); ++i)
        if (IXMLNodePtr c = Nodo->GetChild(i); c && !c->GetName().empty() && c->GetName()[0] != '#') r.push_back(c);
    return r;
}

// --- TPrestazioniPDC

void TPrestazioniPDC::RichiediTcUnica(double t, int Esclusa) const
{
    if (Presente(Tc, t, [](double x) { return x; }, Esclusa)) throw EWarning(kMsgTemperatura);
}

void TPrestazioniPDC::RichiediTfUnica(double t) const
{
    if (Presente(Tf, t, [](double x) { return x; })) throw EWarning(kMsgTemperatura);
}

// Adds a column in ascending position and returns its index. With Tc 2 and 7, a new 5 becomes
// column 1, and an empty cell is inserted there in every row of P and COP. The three containers
// must have the same width, since one index serves them all.
int TPrestazioniPDC::NuovaTc(double t)
{
    if (int(Tc.size()) >= kMaxTemperature) throw EWarning(kMsgColonne);
    RichiediTcUnica(t, -1);
    const int c = PosizioneOrdinata(Tc, t, [](double x) { return x; });
    Tc.insert(Tc.begin() + c, t);
    for (auto &r : P) r.insert(r.begin() + c, std::nullopt);
    for (auto &r : COP) r.insert(r.begin() + c, std::nullopt);
    return c;
}

int TPrestazioniPDC::ModificaTc(int Colonna, double t)
{
    RichiediIndice(Colonna, Tc.size());
    // Its own value counts too: confirming the same header is refused.
    RichiediTcUnica(t, -1);
    Tc[size_t(Colonna)] = t;
    // The target is searched without the changed column, because Sposta counts positions after
    // removal. Changing -7 to 5 in -7, 2, 7 searches 2, 7 and gives 1, so Tc becomes 2, 5, 7. P
    // and COP make the same move to keep the values under their header.
    std::vector<double> resto = Tc;
    resto.erase(resto.begin() + Colonna);
    const int a = PosizioneOrdinata(resto, t, [](double x) { return x; });
    Sposta(Tc, Colonna, a);
    for (auto &r : P) Sposta(r, Colonna, a);
    for (auto &r : COP) Sposta(r, Colonna, a);
    return a;
}

void TPrestazioniPDC::EliminaTc(int Colonna)
{
    // The count is tested before the index, so a table with one column gives the warning whatever
    // index is passed.
    if (Tc.size() <= 1) throw EWarning(kMsgUnicaColonna);
    RichiediIndice(Colonna, Tc.size());
    Tc.erase(Tc.begin() + Colonna);
    for (auto &r : P) r.erase(r.begin() + Colonna);
    for (auto &r : COP) r.erase(r.begin() + Colonna);
}

int TPrestazioniPDC::NuovaTf(double t)
{
    if (int(Tf.size()) >= kMaxTemperature) throw EWarning(kMsgRighe);
    RichiediTfUnica(t);
    // Rows are appended, not sorted as columns are. P and COP each receive a row of empty cells as
    // wide as Tc, so the new row can be edited at once.
    Tf.push_back(t);
    P.emplace_back(Tc.size());
    COP.emplace_back(Tc.size());
    return int(Tf.size()) - 1;
}

// The row keeps its place, so P and COP need no change. As with ModificaTc, confirming the value
// already there is refused as a duplicate.
void TPrestazioniPDC::ModificaTf(int Riga, double t)
{
    RichiediIndice(Riga, Tf.size());
    RichiediTfUnica(t);
    Tf[size_t(Riga)] = t;
}

void TPrestazioniPDC::EliminaTf(int Riga)
{
    if (Tf.empty()) throw EWarning(kMsgUnicaRiga);
    RichiediIndice(Riga, Tf.size());
    Tf.erase(Tf.begin() + Riga);
    P.erase(P.begin() + Riga);
    COP.erase(COP.begin() + Riga);
}

void TPrestazioniPDC::Scrivi(TXMLDocument &Doc) const
{
    const IXMLNodePtr radice = Doc.EnsureRoot();
    const IXMLNodePtr data = radice->AddChild("data");
    for (size_t i = 0; i < Tf.size(); ++i) {
        const IXMLNodePtr riga = data->AddChild("row");
        for (size_t j = 0; j < Tc.size(); ++j) {
            const IXMLNodePtr col = riga->AddChild("col");
            // The size tests write an empty cell where P or COP is shorter than the headers, so
            // each row element has one col for every Tc.
            Aggiungi(col, "P", i < P.size() && j < P[i].size() ? P[i][j] : std::nullopt);
            Aggiungi(col, "COP", i < COP.size() && j < COP[i].size() ? COP[i][j] : std::nullopt);
        }
    }
    const IXMLNodePtr tc = radice->AddChild("tc");
    for (double t : Tc) Aggiungi(tc, "item", t);
    const IXMLNodePtr tf = radice->AddChild("tf");
    for (double t : Tf) Aggiungi(tf, "item", t);
}

// The headers are read first because they fix the size of the tables. Cells beyond that size are
// ignored and absent ones stay empty: with three tf and two tc the result is 3 x 2 whatever data
// contains. A blank header reads as 0.
TPrestazioniPDC TPrestazioniPDC::Leggi(const IXMLNodePtr &Radice)
{
    TPrestazioniPDC r;
    for (const IXMLNodePtr &t : ElementiFigli(Figlio(Radice, "tc"))) r.Tc.push_back(Numero(LeggiCella(t)));
    for (const IXMLNodePtr &t : ElementiFigli(Figlio(Radice, "tf"))) r.Tf.push_back(Numero(LeggiCella(t)));
    r.P.assign(r.Tf.size(), std::vector<TCella>(r.Tc.size()));
    r.COP = r.P;
    const std::vector<IXMLNodePtr> righe = ElementiFigli(Figlio(Radice, "data"));
    for (size_t i = 0; i < righe.size() && i < r.Tf.size(); ++i) {
        const std::vector<IXMLNodePtr> celle = ElementiFigli(righe[i]);
        for (size_t j = 0; j < celle.size() && j < r.Tc.size(); ++j) {
            r.P[i][j] = CellaFiglio(celle[j], "P");
            r.COP[i][j] = CellaFiglio(celle[j], "COP");
        }
    }
    return r;
}

// --- TDatiPLR

int TDatiPLR::Nuova(double tf)
{
    // The limit and the duplicate check precede the insert. A column is a single record, so its
    // values travel with its header and no parallel table needs updating.
    if (int(Colonne.size()) >= kMaxTemperature) throw EWarning(kMsgColonne);
    if (Presente(Colonne, tf, [](const TColonnaPLR &c) { return c.tf; })) throw EWarning(kMsgTemperatura);
    const int i = PosizioneOrdinata(Colonne, tf, [](const TColonnaPLR &c) { return c.tf; });
    TColonnaPLR c;
    c.tf = tf;
    Colonne.insert(Colonne.begin() + i, c);
    return i;
}

int TDatiPLR::Modifica(int Colonna, double tf)
{
    RichiediIndice(Colonna, Colonne.size());
    if (Presente(Colonne, tf, [](const TColonnaPLR &c) { return c.tf; })) throw EWarning(kMsgTemperatura);
    Colonne[size_t(Colonna)].tf = tf;
    // The header is changed first, then the whole record moves. Changing 2 to 10 in 2, 7, 12
    // returns index 1.
    return Riordina(Colonne, Colonna, [](const TColonnaPLR &c) { return c.tf; });
}

void TDatiPLR::Elimina(int Colonna)
{
    if (Colonne.size() <= 1) throw EWarning(kMsgUnicaColonna);
    RichiediIndice(Colonna, Colonne.size());
    Colonne.erase(Colonne.begin() + Colonna);
}

void TDatiPLR::Scrivi(TXMLDocument &Doc) const
{
    const IXMLNodePtr radice = Doc.EnsureRoot();
    const IXMLNodePtr tabella = radice->AddChild("PLRTable");
    for (const TColonnaPLR &c : Colonne) {
        const IXMLNodePtr item = tabella->AddChild("item");
        // Leggi finds tf by name but takes the other four by order, so PLR, DC, COP, COP1 must
        // stay in this sequence.
        Aggiungi(item, "tf", c.tf);
        Aggiungi(item, "PLR", c.PLR);
        Aggiungi(item, "DC", c.DC);
        Aggiungi(item, "COP", c.COP);
        Aggiungi(item, "COP1", c.COP1);
    }
    Aggiungi(radice, "Tprog", Tprog);
}

TDatiPLR TDatiPLR::Leggi(const IXMLNodePtr &Radice)
{
    TDatiPLR r;
    for (const IXMLNodePtr &item : ElementiFigli(Figlio(Radice, "PLRTable"))) {
        const std::vector<IXMLNodePtr> f = ElementiFigli(item);
        TColonnaPLR c;
        // The header from tf, then the further children by position.
        c.tf = Numero(CellaFiglio(item, "tf"));
        std::vector<TCella> valori;
        for (const IXMLNodePtr &x : f)
            if (x->GetName() != "tf") valori.push_back(LeggiCella(x));
        // Pads a short item with empty cells and drops extra ones, so the four positions read
        // below exist.
        valori.resize(4);
        c.PLR = valori[0], c.DC = valori[1], c.COP = valori[2], c.COP1 = valori[3];
        r.Colonne.push_back(c);
    }
    r.Tprog = CellaFiglio(Radice, "Tprog");
    return r;
}

// --- TFattoriCaricoEndo

int TFattoriCaricoEndo::Nuova(double CR)
{
    if (int(Colonne.size()) >= kMaxColonne) throw EWarning(kMsgColonne);
    if (Presente(Colonne, CR, [](const TColonnaCarico &c) { return c.CR; })) throw EWarning(kMsgFattore);
    // The full-load column stays last.
    const int ultimo = int(Colonne.size()) - 1;
    // With columns 25, 50, 100 a new 75 goes to position 2 by order. A new 120 would go to 3,
    // after the last column, and is brought back to 2. In an empty table ultimo is -1 and the
    // column is inserted at 0.
    int i = PosizioneOrdinata(Colonne, CR, [](const TColonnaCarico &c) { return c.CR; });
    if (ultimo >= 0 && i > ultimo) i = ultimo;
    TColonnaCarico c;
    c.CR = CR;
    Colonne.insert(Colonne.begin() + i, c);
    return i;
}

int TFattoriCaricoEndo::Modifica(int Colonna, double CR)
{
    RichiediIndice(Colonna, Colonne.size());
    // The last column is fixed: it can be neither changed here nor removed by Elimina.
    if (Colonna == int(Colonne.size()) - 1) throw EWarning("Non è possibile modificare questa colonna");
    if (Presente(Colonne, CR, [](const TColonnaCarico &c) { return c.CR; })) throw EWarning(kMsgFattore);
    TColonnaCarico c = Colonne[size_t(Colonna)];
    c.CR = CR;
    Colonne.erase(Colonne.begin() + Colonna);
    int i = PosizioneOrdinata(Colonne, CR, [](const TColonnaCarico &x) { return x.CR; });
    // After the erase this index is that of the last column, and inserting there puts the element
    // before it. Changing 25 to 120 in 25, 50, 100 gives 50, 120, 100. At least one column
    // remains, because the changed one was not the last.
    i = std::min(i, int(Colonne.size()) - 1);
    Colonne.insert(Colonne.begin() + i, c);
    return i;
}

void TFattoriCaricoEndo::Elimina(int Colonna)
{
    // A single column is also the last one; this test comes first and decides which message the
    // user reads.
    if (Colonne.size() <= 1) throw EWarning(kMsgUnicaColonna);
    RichiediIndice(Colonna, Colonne.size());
    if (Colonna == int(Colonne.size()) - 1) throw EWarning("Non è possibile eliminare questa colonna");
    Colonne.erase(Colonne.begin() + Colonna);
}

void TFattoriCaricoEndo::Scrivi(TXMLDocument &Doc) const
{
    const IXMLNodePtr radice = Doc.EnsureRoot();
    // The items stand directly under the root and Leggi finds their values by name, so here the
    // order inside an item does not matter.
    for (const TColonnaCarico &c : Colonne) {
        const IXMLNodePtr item = radice->AddChild("item");
        Aggiungi(item, "CR", c.CR);
        Aggiungi(item, "Cd", c.Cd);
        Aggiungi(item, "P", c.P);
    }
}

TFattoriCaricoEndo TFattoriCaricoEndo::Leggi(const IXMLNodePtr &Radice)
{
    TFattoriCaricoEndo r;
    for (const IXMLNodePtr &item : ElementiFigli(Radice)) {
        TColonnaCarico c;
        c.CR = Numero(CellaFiglio(item, "CR"));
        c.Cd = CellaFiglio(item, "Cd");
        c.P = CellaFiglio(item, "P");
        r.Colonne.push_back(c);
    }
    return r;
}

// --- GUE factors

TFattoriGUE FattoriGUEDefault(bool Modulante)
{
    static const double modulante[] = {0.72, 0.81, 0.88, 0.93, 0.97, 0.99, 1.00, 1.00, 1.00, 1.00};
    static const double onoff[] = {0.68, 0.77, 0.84, 0.89, 0.92, 0.95, 0.97, 0.99, 1.00, 1.00};
    TFattoriGUE r;
    // Each table has ten values, so the loop relies on TFattoriGUE having no more than ten
    // entries.
    for (size_t i = 0; i < r.size(); ++i) r[i] = Modulante ? modulante[i] : onoff[i];
    return r;
}

void ScriviFattoriGUE(TXMLDocument &Doc, const TFattoriGUE &Fattori)
{
    const IXMLNodePtr radice = Doc.EnsureRoot();
    for (const TCella &c : Fattori) Aggiungi(radice, "item", c);
}

TFattoriGUE LeggiFattoriGUE(const IXMLNodePtr &Radice)
{
    TFattoriGUE r;
    const std::vector<IXMLNodePtr> items = ElementiFigli(Radice);
    // Extra items are ignored and missing ones leave their factor empty.
    for (size_t i = 0; i < items.size() && i < r.size(); ++i) r[i] = LeggiCella(items[i]);
    return r;
}

bool FattoriGUEPersonalizzati(const TFattoriGUE &Fattori)
{
    // Factors that are all empty count as not entered, hence not customised.
    if (std::all_of(Fattori.begin(), Fattori.end(), [](const TCella &c) { return !c; })) return false;
    auto uguale = [&](const TFattoriGUE &d) {
        for (size_t i = 0; i < d.size(); ++i)
            if (bool(Fattori[i]) != bool(d[i]) || (Fattori[i] && std::fabs(*Fattori[i] - *d[i]) > 1e-9)) return false;
        return true;
    };
    return !uguale(FattoriGUEDefault(true)) && !uguale(FattoriGUEDefault(false));
}

// --- TCurvaCogeneratore

int TCurvaCogeneratore::Nuova(double FCel)
{
    if (int(Righe.size()) >= kMaxRighe) throw EWarning(kMsgRighe);
    // A row with no FCel is compared as 0, so it blocks a new row with factor 0.
    if (Presente(Righe, FCel, [](const TRigaCurva &r) { return Numero(r.FCel); })) throw EWarning(kMsgFattore);
    TRigaCurva r;
    r.FCel = FCel;
    // Appended without sorting, so the full-load row stays at index 0, where Elimina and the two
    // power updates expect it.
    Righe.push_back(r);
    return int(Righe.size()) - 1;
}

void TCurvaCogeneratore::Modifica(int Riga, double FCel)
{
    RichiediIndice(Riga, Righe.size());
    if (Presente(Righe, FCel, [](const TRigaCurva &r) { return Numero(r.FCel); })) throw EWarning(kMsgFattore);
    Righe[size_t(Riga)].FCel = FCel;
}

void TCurvaCogeneratore::Elimina(int Riga)
{
    if (Righe.size() <= 1) throw EWarning(kMsgUnicaRiga);
    RichiediIndice(Riga, Righe.size());
    // Row 0 must survive because AggiornaPotenzaElettrica and AggiornaPotenzaTermica write to it.
    if (Riga == 0) throw EWarning("Non è possibile eliminare la riga relativa al pieno carico");
    Righe.erase(Righe.begin() + Riga);
}

void TCurvaCogeneratore::AggiornaPotenzaElettrica(double PotenzaElettrica, double ReCog)
{
    if (Righe.empty()) return;
    TRigaCurva &r = Righe[0];
    r.Pel = Due(PotenzaElettrica);
    // Uses the rounded Pel, so the stored figures agree with each other: 50 with a ReCog of 25
    // percent gives Pp = 200. Without a positive ReCog the previous Pp is kept, which also avoids
    // dividing by zero.
    if (ReCog > 0) r.Pp = Due(*r.Pel / ReCog * 100);
}

void TCurvaCogeneratore::AggiornaPotenzaTermica(double Potenza, double RTU100)
{
    if (Righe.empty()) return;
    TRigaCurva &r = Righe[0];
    r.Pter = Due(Potenza);
    // Derives the same Pp from the thermal side: 90 with RTU100 at 90 gives 100. When both updates
    // are called, the later one determines Pp.
    if (RTU100 > 0) r.Pp = Due(*r.Pter / RTU100 * 100);
}

void TCurvaCogeneratore::Scrivi(TXMLDocument &Doc) const
{
    const IXMLNodePtr radice = Doc.EnsureRoot();
    for (const TRigaCurva &r : Righe) {
        const IXMLNodePtr item = radice->AddChild("item");
        // Leggi takes these four by position and ignores their names, so their order must not
        // change.
        Aggiungi(item, "FCel", r.FCel);
        Aggiungi(item, "Pel", r.Pel);
        Aggiungi(item, "Pter", r.Pter);
        Aggiungi(item, "Pp", r.Pp);
    }
}

TCurvaCogeneratore TCurvaCogeneratore::Leggi(const IXMLNodePtr &Radice)
{
    TCurvaCogeneratore c;
    for (const IXMLNodePtr &item : ElementiFigli(Radice)) {
        const std::vector<IXMLNodePtr> f = ElementiFigli(item);
        // Trailing elements that are missing become empty cells, so a short item still yields a
        // complete row.
        auto cella = [&](size_t i) { return i < f.size() ? LeggiCella(f[i]) : std::nullopt; };
        c.Righe.push_back({cella(0), cella(1), cella(2), cella(3)});
    }
    return c;
}

TProfiloOrario ProfiloResidenziale()
{
    // Index 0 is the first of 24 hourly values. They add up to 100: 2.5 + 9 x 2.8 + 5 x 13.9 + 4 x
    // 0.7, so changing one hour alters the total.
    static const double v[24] = {2.5, 2.8, 2.8, 0,   0,   0,   13.9, 13.9, 13.9, 2.8, 2.8, 2.8,
                                 2.8, 0.7, 0.7, 0.7, 0.7, 13.9, 13.9, 2.8, 2.8,  2.8, 0,   0};
    TProfiloOrario p;
    for (size_t h = 0; h < p.size(); ++h) p[h] = v[h];
    return p;
}

void ScriviProfilo(TXMLDocument &Doc, const TProfiloOrario &Profilo)
{
    const IXMLNodePtr radice = Doc.EnsureRoot();
    for (const TCella &c : Profilo) Aggiungi(radice, "item", c);
}

TProfiloOrario LeggiProfilo(const IXMLNodePtr &Radice)
{
    TProfiloOrario p;
    const std::vector<IXMLNodePtr> items = ElementiFigli(Radice);
    // The position of an item is its hour. Items past the end of the profile are ignored, and
    // hours without an item stay empty.
    for (size_t h = 0; h < items.size() && h < p.size(); ++h) p[h] = LeggiCella(items[h]);
    return p;
}

// --- fields

std::unique_ptr<TXMLDocument> DocumentoDaCampo(db::TDataSet &DataSet, const std::string &Campo)
{
    db::TField &f = DataSet.FieldByName(Campo);
    // A null or blank field yields a new document instead of being parsed, so the caller can read
    // an empty table from it or write to it directly.
    if (f.IsNull() || Trim(f.AsString()).empty()) return NuovoDocumento();
    return framework::LoadXMLFromField(DataSet, Campo);
}

std::unique_ptr<TXMLDocument> NuovoDocumento(const std::string &Radice)
{
    auto d = std::make_unique<TXMLDocument>();
    // Sets the root name only; the writing functions obtain the root element through EnsureRoot.
    d->RootName = Radice;
    return d;
}

void DocumentoInCampo(TXMLDocument &Doc, db::TDataSet &DataSet, const std::string &Campo)
{
    framework::SaveXMLToField(&Doc, DataSet, Campo);
}

} // namespace kelvo::editor::generatori
