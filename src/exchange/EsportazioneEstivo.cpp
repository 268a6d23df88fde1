// The interchange file for Estalon, its room keys and the room powers read
// back from Estalon's result file.

#include "exchange/EsportazioneEstivo.h"

#include "document/ControlMetodoCalcolo.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "framework/KelvoUtilsXML.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "lib/xml/XMLDocument.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

namespace kelvo::exchange {

namespace {

// Writes the building as a text file of one value per line and reads room powers back from a
// result file of "key: value" lines. WriteInterchangeFile first gathers dwellings, rooms, walls
// and openings into memory, because the counts and totals at the head of the file depend on all of
// them, and only then writes. While gathering it enters each room in the TLocaliIDList, whose keys
// link both directions: LeggiRisultatiEstivi needs that same list to turn a key into a room ID.
// MemorizzaRisultatiEstivi then stores the powers it is given.
constexpr int kGiorni[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Folds only A to Z and leaves every other byte alone, so accented letters in ANSI text must match
// exactly and the result does not depend on the locale.
char Minuscola(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Equal length, the ASCII letters folded.
bool ChiaviUguali(const std::string &a, const std::string &b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Minuscola(a[i]) != Minuscola(b[i])) return false;
    return true;
}

} // namespace

// --- formats

constexpr int kMeridianoOraItaliana = 15;

// Three decimals with a point, whatever the locale. Adding 0.0 turns a negative zero into a plain
// one, so it prints as "0.000" and not "-0.000". A number too long for the buffer also gives
// "0.000".
std::string FormatoF3(double Valore)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, Valore + 0.0, std::chars_format::fixed, 3);
    if (r.ec != std::errc()) return "0.000";
    return std::string(buf, r.ptr);
}

// Fixed-width scientific notation: a sign place that is blank for positive numbers, 14 decimals
// and a signed four-digit exponent. 1234.5 becomes " 1.23450000000000E+0003". Infinite and NaN
// values are written as zero.
std::string FormatoE(double Valore)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(Valore), std::chars_format::scientific, 14);
    if (r.ec != std::errc() || !std::isfinite(Valore)) return " 0.00000000000000E+0000";
    const std::string s(buf, r.ptr);
    const size_t e = s.find('e');
    // to_chars gives an exponent of at least two digits, such as e+03; it is read as a number here
    // and printed again with four digits.
    const int esponente = std::atoi(s.c_str() + e + 1);
    char esp[16];
    std::snprintf(esp, sizeof esp, "E%c%04d", esponente < 0 ? '-' : '+', std::abs(esponente));
    return std::string(Valore < 0 ? "-" : " ") + s.substr(0, e) + esp;
}

// The character at index h stands for hour h, from 0 to 23, and is '1' when OraAccesa finds that
// hour on in the mask.
std::string ExpandHourProfile(int64_t Mask)
{
    std::string r(24, '0');
    for (int h = 0; h < 24; ++h)
        if (OraAccesa(Mask, h)) r[size_t(h)] = '1';
    return r;
}

// Turns UTF-8 into the file's ANSI text one code point at a time, so each character gives exactly
// one byte. That lets AddRoom cut keys by byte count without splitting a character. What has no
// single-byte form becomes "?".
std::string TestoAnsi(const std::string &Testo)
{
    std::string r;
    for (size_t i = 0; i < Testo.size();) {
        std::string carattere, byte;
        const char32_t c = Utf8Next(Testo, i);
        // A line break inside a value would shift every line after it.
        if (c == U'\r' || c == U'\n') {
            r += ' ';
            continue;
        }
        Utf8Append(carattere, c);
        r += framework::TryTextToAnsiBytes(carattere, byte) && byte.size() == 1 ? byte : std::string("?");
    }
    return r;
}

// Averages the monthly humidity, weighted by the days of each month, and turns fractions into
// percent. June at 0.5 and July at 0.6 give (50 × 30 + 60 × 31) / 61, about 55.08. Months outside
// 1 to 12 are cut off; a first month after the last leaves no days and gives 0.
double UmiditaMediaEstiva(const double (&UR)[12], int PrimoMese, int UltimoMese)
{
    double somma = 0, giorni = 0;
    for (int m = std::max(PrimoMese, 1); m <= std::min(UltimoMese, 12); ++m) {
        somma += 100 * UR[m - 1] * kGiorni[m - 1];
        giorni += kGiorni[m - 1];
    }
    return giorni > 0 ? somma / giorni : 0;
}

// The same weighting for a season with exact days, both ends included, which may run across the
// new year. From 15 October to 15 April, October counts 31 - 15 + 1 = 17 days and April 15, for
// 183 days in all. A month number outside 1 to 12 gives 0.
double UmiditaMediaStagione(const double (&UR)[12], int MeseInizio, int GiornoInizio, int MeseFine, int GiornoFine)
{
    if (MeseInizio < 1 || MeseInizio > 12 || MeseFine < 1 || MeseFine > 12) return 0;
    double somma = 0, giorni = 0;
    for (int m = 1; m <= 12; ++m) {
        // The months from the first to the last, across the new year when
        // the season ends in an earlier month than it starts.
        const bool dentro = MeseInizio <= MeseFine ? m >= MeseInizio && m <= MeseFine : m >= MeseInizio || m <= MeseFine;
        if (!dentro) continue;
        int d = kGiorni[m - 1];
        // The case of a season within one month must come first, or only one of its two ends would
        // be cut.
        if (m == MeseInizio && m == MeseFine) d = GiornoFine - GiornoInizio + 1;
        else if (m == MeseInizio) d = kGiorni[m - 1] - GiornoInizio + 1;
        else if (m == MeseFine) d = GiornoFine;
        // A month that contributes no days is skipped, so that it cannot take anything away from
        // the sum.
        if (d <= 0) continue;
        somma += 100 * UR[m - 1] * d;
        giorni += d;
    }
    return giorni > 0 ? somma / giorni : 0;
}

// --- room keys

void SplitKeySuffix(const std::string &Key, int &BaseLength, std::string &Base)
{
    BaseLength = 0;
    Base = Key;
    if (Key.empty() || Key.back() != ']') return;
    const size_t aperta = Key.rfind('[');
    // A "]" without its "[" after at least one character and a blank is
    // part of the name: the whole key is its base, so that two such rooms
    // still get different keys.
    if (aperta == std::string::npos || aperta < 2) return;
    BaseLength = int(aperta) - 1;
    Base = Key.substr(0, size_t(BaseLength));
}

// Counts the listed keys that the name would clash with and makes that count the suffix. The first
// "Sala" gets none, the second " [1]"; the third matches both "Sala" and the base of "Sala [1]"
// and gets " [2]". Case is ignored, as in FindID.
std::string TLocaliIDList::GetKeySuffix(const std::string &Name) const
{
    int c = 0;
    for (const TLocaleIDMap &e : items_) {
        int p = 0;
        std::string base;
        SplitKeySuffix(e.Key, p, base);
        // A key with a counter may have had its base cut short to make room for it, so only as
        // many characters of the name are compared. Against a key without one, the name is cut to
        // the full key length.
        const std::string confronto = Name.substr(0, size_t(p > 0 ? p : kLunghezzaChiaveLocale));
        if (ChiaviUguali(base, confronto)) ++c;
    }
    return c > 0 ? " [" + std::to_string(c) + "]" : std::string();
}

// Appends the room and returns its key. The suffix is worked out from the rooms already listed, so
// the order of the calls decides which room gets which counter.
std::string TLocaliIDList::AddRoom(int32_t ID, const std::string &Name)
{
    // Converted before measuring and cutting, so that the length limit counts the bytes that go
    // into the file and matches the keys already stored.
    const std::string nome = TestoAnsi(Name);
    const std::string suffisso = GetKeySuffix(nome);
    // The name gives way to the suffix, not the other way round, so the key keeps its counter and
    // still fits the maximum length.
    std::string chiave = nome.substr(0, kLunghezzaChiaveLocale - suffisso.size()) + suffisso;
    items_.push_back({ID, chiave});
    return chiave;
}

// Searches from the end, so the latest entry counts if a room was added more than once. An unknown
// room gives an empty key.
std::string TLocaliIDList::FindKey(int32_t ID) const
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->ID == ID) return it->Key;
    return {};
}

// Also searches from the end. It returns -1 for an unknown key, which LeggiRisultatiEstivi uses to
// pass over the line.
int32_t TLocaliIDList::FindID(const std::string &Key) const
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (ChiaviUguali(it->Key, Key)) return it->ID;
    return -1;
}

// --- the writer

namespace {

using document::TDocument;

// The look-up tables of the file's texts.
const char *const kEsposizioni[] = {"Orizzontale", "Sud", "SudOvest", "Ovest", "NordOvest",
                                    "Nord",        "NordEst", "Est", "SudEst"};
// The first two entries are the same on purpose of the index: codes 0 and 1 both read "Chiaro".
const char *const kColori[] = {"Chiaro", "Chiaro", "Medio", "Scuro"};
const char *const kTetti[] = {"Irradiato", "Bagnato", "Acqua", "Ombra"};
const char *const kSchermi[] = {"Nessuno", "Interno", "Esterno"};
const char *const kVariazioni[] = {"Regolari", "Brusche", "Continue"};
const char *const kLampade[] = {"Fluorescente", "Incandescente"};
// These serve both as the element names looked up in the obstruction document and as the text
// written to the file, and their order is the order of the neighbour records.
const char *const kDirezioniVicini[] = {"Nord", "Est", "Sud", "Ovest", "NordEst", "NordOvest", "SudEst", "SudOvest"};
const char *const kInterventi[] = {
    "Nessun intervento sull'involucro dell'edificio",
    "Edificio di nuova costruzione",
    "Demolizione e ricostruzione edificio con superficie utile superiore a 1000 m²",
    "Demolizione e ricostruzione edificio con superficie utile inferiore a 1000 m²",
    "Ristrutturazione integrale edificio con superficie utile superiore a 1000 m²",
    "Ampliamento edificio volumetricamente superiore al 20% dell'edificio esistente",
    "Ristrutturazione edificio con superficie utile inferiore a 1000 m²",
};

// Looks a code up in a table whose first entry stands for code Primo. With Primo 1, code 1 of
// kTetti gives "Irradiato" and code 5 is past the end. Any code outside the table gives an empty
// text, so the line is still written and those after it keep their place.
template <size_t N>
std::string Voce(const char *const (&Tabella)[N], int Codice, int Primo = 0)
{
    return Codice >= Primo && Codice - Primo < int(N) ? Tabella[Codice - Primo] : "";
}

double F(db::TDataSet &d, const char *campo) { return d.FieldByName(campo).AsFloat(); }
int I(db::TDataSet &d, const char *campo) { return d.FieldByName(campo).AsInteger(); }
int64_t L(db::TDataSet &d, const char *campo) { return d.FieldByName(campo).AsLargeInt(); }
// The stored factor, or 1 when Null.
double FieldOrOne(db::TDataSet &d, const char *campo)
{
    const db::TField &f = d.FieldByName(campo);
    return f.IsNull() ? 1.0 : f.AsFloat();
}

// The query of one level, prepared once and re-run for each parent.
class TLivello {
public:
    // The 0 only creates the parameter; nothing is opened until Apri sets the real parent.
    TLivello(db::TADOConnection &conn, const std::string &sql) : q_(db::NewSQLQuery(conn, sql, Variant(0))) {}
    db::TDataSet &Apri(int Parent)
    {
        q_->Close();
        q_->Parameters()[0].SetValue(Variant(Parent));
        q_->Open();
        return *q_;
    }

private:
    std::unique_ptr<db::TQXQuery> q_;
};

struct TApertura {
    int ID = 0;
    bool Finestra = false;
    double Area = 0, U = 0, Larghezza = 0, Altezza = 0, Fc = 1;
    bool DoppioVetro = false, TelaioMetallico = false;
    double ProfonditaFo = 0, DistanzaFo = 0, ProfonditaFf = 0, DistanzaFf = 0;
    int Schermo = 0, Colore = 0;
    double Infiltrazioni = 0;
};

// Keeps the areas after the choice between drawn and table rooms, and beside them
// AreaLordaColonna, the AreaLorda column as stored, which weights the room's mass.
struct TParete {
    double U = 0, Massa = 0, AreaNetta = 0, AreaLorda = 0, Lunghezza = 0;
    int Colore = 0, Esposizione = 0, Tipologia = 0, TipoTetto = 0;
    double ProfonditaFo = 0, ProfonditaFf = 0, DistanzaFo = 0, DistanzaFf = 0;
    int Elemento = 0, StructID = 0;
    double AreaLordaColonna = 0;
    std::vector<TApertura> Aperture;
};

struct TLocale {
    int ID = 0;
    int Porte = 0, Finestre = 0, Occupanti = 0, Motori = 0, Piano = 0;
    double Area = 0, Volume = 0, Massa = 0, Ricambi = 0;
    int64_t ProfiloPersone = 0, ProfiloIll = 0, ProfiloApp = 0;
    int DescrIll = 0, TipoIll = 0, NumLampade = 0;
    double PotenzaLampada = 0;
    double SensPersone = 0, LatPersone = 0, SensApp = 0, LatApp = 0, CaricoMotori = 0;
    double QuotaPiano = 0, AltezzaPiano = 0, SimPersone = 1, SimIll = 1, SimApp = 1, PortataZona = 0;
    std::vector<TParete> Pareti;
};

struct TAlloggio {
    std::string Nome;
    int Locali = 0, Occupanti = 0;
    double AriaNonTrattata = 0, Area = 0, Volume = 0;
    std::vector<TLocale> Ambienti;
    // The storeys: the floors its rooms are on.
    int Piani() const
    {
        std::set<int> piani;
        for (const TLocale &l : Ambienti) piani.insert(l.Piano);
        return int(piani.size());
    }
};

struct TVicino {
    double Altezza = 0, Larghezza = 0, Distanza = 0, A = 0, B = 0, Falda = 0;
    const char *Direzione = "";
};

// Maps the stored lighting code to the one in the file: 1 stays 1, 2 and 3 become 2, 4 becomes 3.
// Codes below 1 are treated as 1, those above 4 give 0.
int DescrizioneIll(int codice)
{
    if (codice < 1) codice = 1;
    switch (codice) {
    case 1: return 1;
    case 2:
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

double Valore0(const Variant &v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }
std::string Testo0(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

// The neighbours of the obstruction document whose height is above 0.
std::vector<TVicino> Vicini(const Variant &Ostruzioni)
{
    std::vector<TVicino> r;
    if (Ostruzioni.IsNullOrEmpty()) return r;
    TXMLDocument doc;
    doc.LoadFromBytes(Ostruzioni.AsString(), "");
    const IXMLNodePtr radice = doc.EnsureRoot();
    for (const char *direzione : kDirezioniVicini) {
        const IXMLNodePtr e = radice->FindChild(direzione);
        if (!e) continue;
        auto valore = [&](const char *nome) {
            const IXMLNodePtr n = e->FindChild(nome);
            return n ? n->GetAsFloat() : 0.0;
        };
        TVicino v;
        v.Altezza = valore("Altezza_adiacente");
        // Written as a negated test so that a height that is not a number is dropped too.
        if (!(v.Altezza > 0)) continue;
        v.Larghezza = valore("Larghezza_adiacente");
        v.Distanza = valore("Distanza_adiacente");
        v.A = valore("Parametro_a");
        v.B = valore("Parametro_b");
        v.Falda = valore("Inclinazione_falda");
        v.Direzione = direzione;
        r.push_back(v);
    }
    return r;
}

class TScrittore {
public:
    // Binary mode keeps the line ends exactly as Ansi writes them; in text mode Windows would turn
    // "\r\n" into "\r\r\n". An existing file is emptied at this point.
    explicit TScrittore(const std::string &FileName) : FileName_(FileName), out_(FileName, std::ios::binary | std::ios::trunc)
    {
        if (!out_) throw EInOutError("Impossibile creare il file \"" + FileName + "\"");
    }
    // Riga is for UTF-8 text and Ansi for bytes already in the file's encoding. Text that has been
    // converted once, such as a room key, must go through Ansi.
    void Riga(const std::string &Utf8) { Ansi(TestoAnsi(Utf8)); }
    void Ansi(const std::string &Bytes) { out_ << Bytes << "\r\n"; }
    void F3(double v) { Ansi(FormatoF3(v)); }
    void Int(int64_t v) { Ansi(std::to_string(v)); }
    // Closing flushes what is still buffered, and the stream remembers earlier write errors, so
    // one check here covers the whole file. Leaving it to the destructor would lose the error.
    void Chiudi()
    {
        out_.close();
        if (out_.fail()) throw EInOutError("Errore di scrittura del file \"" + FileName_ + "\"");
    }

private:
    std::string FileName_;
    std::ofstream out_;
};

} // namespace

void WriteInterchangeFile(TDocument &Document, TLocaliIDList &Keys, const std::string &FileName,
                          const std::function<void()> &KeepAlive)
{
    // The export reads the rooms from the tables, so a drawn document without calculation results
    // first has them brought in line with the drawing.
    if (Document.IsCAD() && !Document.HasCalcResults(0)) Document.SyncRoomsFromLayout({}, true);

    db::TADOConnection &conn = Document.Connection;
    document::TControlMetodoCalcolo &metodo = Document.ControlMetodoCalcolo();
    db::TADOConnection *archivio = nullptr;
    try {
        archivio = &Document.TechnicalArchive();
    } catch (const EWarning &) {
        // Without the archive its lines stay empty or 0.
    }
    // Gives Null both without an archive and for an empty key, so callers need only handle a
    // missing value. Valore0 and Testo0 then make it 0 or an empty line.
    auto archivioValore = [&](const std::string &sql, const Variant &chiave) {
        return archivio && !chiave.IsNullOrEmpty() ? db::LookupValue(*archivio, sql, chiave) : Variant::Null();
    };
    const bool cad = Document.IsCAD();
    db::TDataSet &dg = Document.DatiGenerali;

    // Only heated zones are exported. The ID after the position settles ties, so the order of the
    // rooms, and with it their key counters, is the same on each run.
    TLivello zone(conn, "SELECT Zone.* FROM Zone INNER JOIN Tree ON Zone.ID = Tree.ID "
                        "WHERE Zone.ParentID = ? AND Zone.Riscaldata = True ORDER BY Tree.Posizione, Tree.ID");
    TLivello stanze(conn, "SELECT Stanze.*, Tree.Nome AS NomeNodo FROM Stanze INNER JOIN Tree ON Stanze.ID = Tree.ID "
                          "WHERE Stanze.ParentID = ? ORDER BY Tree.Posizione, Tree.ID");
    TLivello strutture(conn,
                       "SELECT Stanze_Strutture.Area, Stanze_Strutture.AreaLorda, Stanze_Strutture.AreaNetta, "
                       "Stanze_Strutture.Colore, Stanze_Strutture.Esposizione, Stanze_Strutture.TipoTetto, "
                       "Stanze_Strutture.ProfonditaFo, Stanze_Strutture.ProfonditaFf, Stanze_Strutture.DistanzaFo, "
                       "Stanze_Strutture.DistanzaFf, Stanze_Strutture.ID AS IDElemento, Stanze_Strutture.StructID, "
                       "Strutture.U, Strutture.Tipologia FROM (Stanze_Strutture INNER JOIN Tree ON "
                       "Stanze_Strutture.ID = Tree.ID) INNER JOIN Strutture ON Stanze_Strutture.StructID = Strutture.ID "
                       "WHERE Stanze_Strutture.ParentID = ? ORDER BY Tree.Posizione, Tree.ID");
    TLivello strati(conn, "SELECT Strutture_Strati.Spessore, Materiali.Densita FROM Strutture_Strati INNER JOIN "
                          "Materiali ON Strutture_Strati.ID_Materiale = Materiali.ID "
                          "WHERE Strutture_Strati.ID_Struttura = ? ORDER BY Strutture_Strati.Posizione");
    TLivello aperture(conn,
                      "SELECT Stanze_Strutture_Serramenti.ID AS IDApertura, Stanze_Strutture_Serramenti.StructID, "
                      "Stanze_Strutture_Serramenti.Area, Stanze_Strutture_Serramenti.Fc, "
                      "Stanze_Strutture_Serramenti.ProfonditaFo, Stanze_Strutture_Serramenti.DistanzaFo, "
                      "Stanze_Strutture_Serramenti.ProfonditaFf, Stanze_Strutture_Serramenti.DistanzaFf, "
                      "Stanze_Strutture_Serramenti.CollocazioneSchermo, Stanze_Strutture_Serramenti.Colore, "
                      "Stanze_Strutture_Serramenti.Larghezza, Tree.Tipo FROM Stanze_Strutture_Serramenti INNER JOIN "
                      "Tree ON Stanze_Strutture_Serramenti.ID = Tree.ID WHERE Stanze_Strutture_Serramenti.ParentID = ? "
                      "ORDER BY Tree.Posizione, Tree.ID");

    // Surface masses by structure, each computed once.
    std::map<int, double> masse;
    // Adds thickness times density over 100 for each layer: a layer 30 thick with density 800 adds
    // 240. Results are kept by structure ID, as many walls share a structure; one without layers
    // gets 0, which is kept as well.
    auto massa = [&](int struttura) {
        if (auto it = masse.find(struttura); it != masse.end()) return it->second;
        double m = 0;
        db::TDataSet &s = strati.Apri(struttura);
        for (s.First(); !s.Eof(); s.Next()) m += F(s, "Spessore") * F(s, "Densita") / 100;
        masse[struttura] = m;
        return m;
    };

    // --- gathering
    std::vector<TAlloggio> alloggi;
    int numeroAperture = 0;
    double volumeTotale = 0, areaStruttureTotale = 0;
    auto subalterni = db::NewSQLQuery(conn, "SELECT Subalterni.ID, Tree.Nome FROM Subalterni INNER JOIN Tree ON "
                                            "Subalterni.ID = Tree.ID ORDER BY Tree.Posizione, Tree.ID");
    for (subalterni->Open(); !subalterni->Eof(); subalterni->Next()) {
        TAlloggio a;
        a.Nome = subalterni->FieldByName("Nome").AsString();
        // Filled by position in the braces below. Neighbouring members share a type, so a changed
        // order in one place only would swap values without a compile error.
        struct TZonaLetta {
            int ID, Classificazione;
            Variant Densita;
            double PortataMinima;
            int64_t PP, PA, PI;
            double SimP, SimA, SimI;
            int TipoIll, DescrIll;
            double Carichi[8];
        };
        // The zones of one dwelling are read into memory first; the loop after it then works
        // through them one at a time.
        std::vector<TZonaLetta> elencoZone;
        db::TDataSet &z = zone.Apri(subalterni->FieldByName("ID").AsInteger());
        for (z.First(); !z.Eof(); z.Next())
            elencoZone.push_back({I(z, "ID"), I(z, "Classificazione"), z.FieldByName("DensitaPersone").Value(),
                                  F(z, "PortataMinVentNaturale"), L(z, "ProfiloPersone"), L(z, "ProfiloApparecchiature"),
                                  L(z, "ProfiloIlluminazione"), FieldOrOne(z, "SimultaneitaPersone"),
                                  FieldOrOne(z, "SimultaneitaApparecchiature"), FieldOrOne(z, "SimultaneitaIll"),
                                  I(z, "TipoApparecchiatureIll"), I(z, "DescrApparecchiatureIll"),
                                  {F(z, "CaricoSensibilePersone"), F(z, "CaricoLatentePersone"),
                                   F(z, "CaricoSensibileApparecchiature"), F(z, "CaricoLatenteApparecchiature"),
                                   double(I(z, "NumApparecchiature")), F(z, "CaricoMotori"), double(I(z, "NumLampade")),
                                   F(z, "PotenzaLampada")}});
        for (const TZonaLetta &zl : elencoZone) {
            // Marks where this zone's rooms begin in the dwelling's list. The later passes over
            // walls and airflow start here, so they leave the rooms of earlier zones alone.
            const size_t primo = a.Ambienti.size();
            double volumeZona = 0;
            db::TDataSet &s = stanze.Apri(zl.ID);
            for (s.First(); !s.Eof(); s.Next()) {
                // Called once per room, so that the caller can stay responsive during a long
                // export; an empty function is allowed.
                if (KeepAlive) KeepAlive();
                TLocale l;
                l.ID = I(s, "ID");
                // Keys are given out here, in reading order, and looked up again by room ID when
                // the room is written.
                Keys.AddRoom(l.ID, s.FieldByName("NomeNodo").AsString());
                l.Area = F(s, "Area");
                l.Volume = F(s, "Volume");
                l.Piano = I(s, "Piano");
                l.Ricambi = F(s, "Ricambi");
                l.QuotaPiano = F(s, "QuotaPiano");
                l.AltezzaPiano = F(s, "AltezzaPiano");
                l.ProfiloPersone = zl.PP;
                l.ProfiloApp = zl.PA;
                l.ProfiloIll = zl.PI;
                l.SimPersone = zl.SimP;
                l.SimApp = zl.SimA;
                l.SimIll = zl.SimI;
                l.TipoIll = zl.TipoIll;
                l.DescrIll = zl.DescrIll;
                // A room either takes its loads and occupancy from its zone or has its own. The
                // profiles and simultaneity factors above come from the zone in both cases.
                const bool datiZona = s.FieldByName("UsaDatiZona").AsBoolean();
                double c[8];
                if (datiZona) {
                    std::copy(std::begin(zl.Carichi), std::end(zl.Carichi), c);
                    // The zone's own crowding comes first, then the archive's value for its class,
                    // then 0. The product with the area is rounded up to whole persons: 30 at 0.05
                    // is 1.5 and gives 2, while an area or density of 0 gives 0.
                    const double densita =
                        zl.Densita.IsNullOrEmpty()
                            ? Valore0(archivioValore("SELECT [is] FROM Classificazioni WHERE ID = ?", zl.Classificazione))
                            : zl.Densita.AsFloat();
                    // A hair's tolerance, so that 100 m2 at 0.05 persons/m2 are 5.
                    l.Occupanti = int(std::ceil(l.Area * densita - 1e-9));
                } else {
                    // The order must match Carichi and the unpacking from c[0] to c[7] below; all
                    // three are tied only by position.
                    const char *campi[8] = {"CaricoSensibilePersone", "CaricoLatentePersone",
                                            "CaricoSensibileApparecchiature", "CaricoLatenteApparecchiature",
                                            "NumApparecchiature", "CaricoMotori", "NumLampade", "PotenzaLampada"};
                    for (int k = 0; k < 8; ++k) c[k] = F(s, campi[k]);
                    l.Occupanti = I(s, "NumPersone");
                }
                l.SensPersone = c[0];
                l.LatPersone = c[1];
                l.SensApp = c[2];
                l.LatApp = c[3];
                l.Motori = int(c[4]);
                l.CaricoMotori = c[5];
                l.NumLampade = int(c[6]);
                l.PotenzaLampada = c[7];
                // The totals are added before the room is moved into the list, after which l must
                // not be read.
                a.Area += l.Area;
                a.Volume += l.Volume;
                a.Occupanti += l.Occupanti;
                volumeZona += l.Volume;
                a.Ambienti.push_back(std::move(l));
            }
            for (size_t k = primo; k < a.Ambienti.size(); ++k) {
                TLocale &l = a.Ambienti[k];
                double massaArea = 0, areaMassa = 0;
                db::TDataSet &st = strutture.Apri(l.ID);
                for (st.First(); !st.Eof(); st.Next()) {
                    TParete p;
                    p.Elemento = I(st, "IDElemento");
                    p.StructID = I(st, "StructID");
                    p.U = F(st, "U");
                    p.Tipologia = I(st, "Tipologia");
                    // A drawn room keeps the gross area in Area and the net one in
                    // AreaNetta; a room of the tables keeps the gross area in
                    // AreaLorda and in Area what its openings leave of it.
                    const double area = F(st, "Area"), lorda = F(st, "AreaLorda");
                    // A table room without a gross area falls back to Area, so the wall is not
                    // written with a gross area of 0.
                    p.AreaLorda = cad || !(lorda > 0) ? area : lorda;
                    p.AreaNetta = cad ? F(st, "AreaNetta") : area;
                    p.AreaLordaColonna = F(st, "AreaLorda");
                    // The length follows from the gross area and the storey height: 30 over 3
                    // gives 10. A height of 0 gives 0.
                    p.Lunghezza = l.AltezzaPiano > 0 ? p.AreaLorda / l.AltezzaPiano : 0;
                    p.Colore = I(st, "Colore");
                    p.Esposizione = I(st, "Esposizione");
                    // Raised to at least 1 because Voce reads the roof table from code 1; an unset
                    // roof type thus becomes the first entry.
                    p.TipoTetto = std::max(I(st, "TipoTetto"), 1);
                    p.ProfonditaFo = F(st, "ProfonditaFo");
                    p.ProfonditaFf = F(st, "ProfonditaFf");
                    p.DistanzaFo = F(st, "DistanzaFo");
                    p.DistanzaFf = F(st, "DistanzaFf");
                    l.Pareti.push_back(std::move(p));
                }
                // The walls are complete before their masses and openings are added. Iterating by
                // reference matters, as the results are stored in the walls themselves.
                for (TParete &p : l.Pareti) {
                    p.Massa = massa(p.StructID);
                    areaStruttureTotale += p.AreaNetta;
                    // The room's mass: its floors and slabs weighted by their area.
                    if (p.Tipologia >= 2 && p.Tipologia <= 4) {
                        massaArea += p.AreaLordaColonna * p.Massa;
                        areaMassa += p.AreaLordaColonna;
                    }
                    db::TDataSet &ap = aperture.Apri(p.Elemento);
                    for (ap.First(); !ap.Eof(); ap.Next()) {
                        TApertura o;
                        o.ID = I(ap, "IDApertura");
                        o.Finestra = I(ap, "Tipo") == document::tree::kFinestra;
                        o.Area = F(ap, "Area");
                        // A factor of 0 is taken as not set and replaced by 1, which leaves the
                        // multiplication neutral.
                        o.Fc = F(ap, "Fc") == 0 ? 1.0 : F(ap, "Fc");
                        o.ProfonditaFo = F(ap, "ProfonditaFo");
                        o.DistanzaFo = F(ap, "DistanzaFo");
                        o.ProfonditaFf = F(ap, "ProfonditaFf");
                        o.DistanzaFf = F(ap, "DistanzaFf");
                        o.Schermo = I(ap, "CollocazioneSchermo");
                        o.Colore = I(ap, "Colore");
                        const int structOpening = I(ap, "StructID");
                        if (o.Finestra) {
                            // Several columns come back as an array. If the window's structure is
                            // not found there is none, and the opening keeps its zeros. The left
                            // join still finds a window that has no glazing.
                            const Variant w = db::LookupValue(
                                conn,
                                "SELECT Finestre.U, Finestre.Larghezza, Finestre.Infiltrazioni, Finestre.Materiale_telaio1, "
                                "Vetrate.TipoVetrata FROM Finestre LEFT JOIN Vetrate ON Finestre.ID_Vetrata = Vetrate.ID "
                                "WHERE Finestre.ID = ?",
                                structOpening);
                            if (w.IsArray()) {
                                o.U = Valore0(w[0]);
                                o.Larghezza = Valore0(w[1]);
                                o.Infiltrazioni = Valore0(w[2]) * 3.6;
                                o.TelaioMetallico = db::VarToIntZero(w[3]) == 2;
                                o.DoppioVetro = db::VarToIntZero(w[4]) > 0;
                            }
                            ++l.Finestre;
                            // Each window's infiltration goes into the dwelling's untreated air,
                            // on top of the ventilation added per zone further down.
                            a.AriaNonTrattata += o.Infiltrazioni;
                        } else {
                            // A door's structure has no width of its own: the
                            // opening in the wall gives it.
                            o.U = Valore0(db::LookupValue(conn, "SELECT U FROM Strutture WHERE ID = ?", structOpening));
                            o.Larghezza = F(ap, "Larghezza");
                            ++l.Porte;
                        }
                        // Derived, as neither kind of opening is read with a height: 1.8 over 1.2
                        // gives 1.5. Without a width it stays 0.
                        o.Altezza = o.Larghezza > 0 ? o.Area / o.Larghezza : 0;
                        ++numeroAperture;
                        p.Aperture.push_back(o);
                    }
                }
                // The mean mass weighted by area: 20 at 400 and 10 at 250 give 10500 / 30 = 350. A
                // room without such structures gets 0.
                l.Massa = areaMassa > 0 ? massaArea / areaMassa : 0;
            }
            // Where the class calls for a minimum flow the zone's stored value is used; otherwise
            // it is air changes times volume, so 0.5 for 200 gives 100. This has to wait until the
            // room loop has summed the zone's volume.
            const double portata = metodo.IsPortataMinimaRichiesta(engine::TUNIClasse(zl.Classificazione))
                                       ? zl.PortataMinima
                                       : Valore0(metodo.GetRicambiAria()) * volumeZona;
            a.AriaNonTrattata += portata;
            a.Locali += int(a.Ambienti.size() - primo);
            // Each room gets the flow of the whole zone, not a share of it.
            for (size_t k = primo; k < a.Ambienti.size(); ++k) a.Ambienti[k].PortataZona = portata;
        }
        volumeTotale += a.Volume;
        alloggi.push_back(std::move(a));
    }
    // Read before the file is opened, like everything gathered above, so an error up to this point
    // leaves an existing file untouched.
    const std::vector<TVicino> vicini = Vicini(dg.FieldByName("Ostruzioni").Value());

    // --- writing
    TScrittore w(FileName);
    // From here on a value is known by its line. Empty texts and fixed zeros hold their places,
    // and adding, dropping or moving a line shifts those after it.
    w.Riga("IEDIFICIO");
    w.Riga("");
    const Variant intervento = dg.FieldByName("TipoIntervento").Value();
    // A missing choice is tested on its own and leaves the line empty; read as code 0 it would
    // claim the first entry, "Nessun intervento".
    w.Riga(intervento.IsNullOrEmpty() ? std::string() : Voce(kInterventi, intervento.AsInteger()));
    w.Riga(Testo0(archivioValore("SELECT Descrizione FROM Classificazioni WHERE ID = ?",
                                 dg.FieldByName("Classificazione").Value())));
    w.Riga(Testo0(archivioValore("SELECT Nome FROM Regioni WHERE ID = ?", dg.FieldByName("Regione").Value())));
    w.Riga(dg.FieldByName("Comune").AsString());
    w.Riga(dg.FieldByName("Provincia").AsString());
    w.Riga(dg.FieldByName("Zona").AsString());
    w.F3(F(dg, "Longitudine"));
    // The reference meridian of the site's clock time: every Italian site
    // keeps Central European Time, whose meridian is 15° E.
    w.Int(kMeridianoOraItaliana);
    w.Riga(dg.FieldByName("Prov1").AsString());
    w.Int(0);
    const double teEstiva = F(dg, "TempEsternaEstiva"), teInvernale = F(dg, "TempEsterna");
    w.F3(teEstiva);
    w.F3(Valore0(Document.GetClassTempEstiva()));
    w.F3(Valore0(Document.GetClassTemp()));
    w.F3(teInvernale);
    w.Int(0);
    w.Int(0);
    // Counted while gathering: the openings of all rooms, doors and windows together.
    w.Int(numeroAperture);
    w.Int(int64_t(vicini.size()));
    // The dwellings written below, each with its record.
    w.Int(int64_t(alloggi.size()));
    const engine::TUNIMonthValues &umidita = Document.UmiditaRelativeMensili();
    // Document months run from 1 to 12, the averaging functions index from 0, so January moves to
    // ur[0].
    double ur[12];
    for (int m = 1; m <= 12; ++m) ur[m - 1] = umidita[m];
    w.F3(F(dg, "UREstivaInterna"));
    w.F3(UmiditaMediaEstiva(ur, I(dg, "PrimoMeseEstivo"), I(dg, "UltimoMeseEstivo")));
    w.F3(F(dg, "URInterna"));
    const Variant periodo = archivioValore(
        "SELECT MeseInizio, GiornoInizio, MeseFine, GiornoFine FROM Periodi WHERE Zona = ?",
        dg.FieldByName("Zona").Value());
    // The four columns arrive as an array. If the archive is absent or has no period for the
    // climate zone there is no array, and 0 is written.
    w.F3(periodo.IsArray() ? UmiditaMediaStagione(ur, db::VarToIntZero(periodo[0]), db::VarToIntZero(periodo[1]),
                                                  db::VarToIntZero(periodo[2]), db::VarToIntZero(periodo[3]))
                           : 0.0);
    for (int k = 0; k < 4; ++k) w.Int(0);
    w.Riga("True");
    w.F3(teEstiva);
    for (int k = 0; k < 3; ++k) w.Int(0);
    // The difference between the summer and winter outdoor temperatures: 32 and -5 give 37.
    w.F3(teEstiva - teInvernale);
    w.F3(Valore0(archivioValore("SELECT EscursioneTempEstivaGiorn FROM Province WHERE ID = ?",
                                dg.FieldByName("Prov1").Value())));
    w.F3(F(dg, "Latitudine"));
    w.Int(0);
    w.Riga("0.000");
    w.Int(std::lround(F(dg, "EscursioneTempInterna")));
    w.F3(F(dg, "Altitudine"));
    w.Int(I(dg, "PrimoMeseEstivo"));
    w.Int(I(dg, "UltimoMeseEstivo"));
    for (int k = 0; k < 3; ++k) w.Int(0);
    w.Riga(Voce(kVariazioni, I(dg, "TipoVariazCalore")));
    w.F3(F(dg, "VelVento"));
    const int direzione = I(dg, "DirezVento");
    // Code 0 is kept apart because the table's entry 0 is "Orizzontale", which is no wind
    // direction; it leaves the line empty.
    w.Riga(direzione > 0 ? Voce(kEsposizioni, direzione) : std::string());
    w.Ansi(FormatoE(volumeTotale));
    w.Ansi(FormatoE(areaStruttureTotale));
    // One line per hour, so this profile takes 24 lines.
    for (char h : ExpandHourProfile(L(dg, "ProfiloImpiantoRaff"))) w.Ansi(std::string(1, h));

    // Written in the same nesting and order as gathered: dwelling, rooms, walls, openings. Each
    // record starts with its own marker line.
    for (const TAlloggio &a : alloggi) {
        w.Riga("IALLOGGIO");
        w.Riga(a.Nome);
        w.Int(a.Piani());
        w.Int(a.Locali);
        w.F3(a.AriaNonTrattata);
        w.Riga("0.000");
        w.F3(a.Area);
        w.Int(a.Occupanti);
        w.F3(a.Volume);
        for (const TLocale &l : a.Ambienti) {
            w.Riga("IAMBIENTE");
            // The key is already ANSI, so it goes out unconverted; passing it through Riga would
            // read its bytes as UTF-8 and spoil accented letters.
            w.Ansi(Keys.FindKey(l.ID));
            w.Int(l.Porte);
            w.Int(l.Finestre);
            w.Int(l.Occupanti);
            w.Int(l.Motori);
            w.Int(l.Piano);
            w.F3(l.Area);
            w.F3(l.Volume);
            // Three profiles of 24 lines each, in the order persons, lighting, equipment. The
            // loads further down follow another order.
            for (int64_t profilo : {l.ProfiloPersone, l.ProfiloIll, l.ProfiloApp})
                for (char h : ExpandHourProfile(profilo)) w.Ansi(std::string(1, h));
            w.F3(l.Massa);
            w.Riga("0.000");
            // Air changes times volume give the flow: 0.5 for 60 gives 30.
            w.F3(l.Ricambi * l.Volume);
            w.Int(DescrizioneIll(l.DescrIll));
            // An unset lamp type counts as the first entry; a code past the second gives an empty
            // line.
            w.Riga(Voce(kLampade, std::max(l.TipoIll, 1), 1));
            w.Int(l.NumLampade);
            w.F3(l.PotenzaLampada);
            // Each load is paired with the profile that switches it. Personal loads are multiplied
            // by the occupants, equipment loads by the floor area, motors and lamps by their
            // number.
            const struct {
                int64_t Profilo;
                double Valore;
            } orari[] = {
                {l.ProfiloPersone, l.SensPersone * l.Occupanti}, {l.ProfiloPersone, l.LatPersone * l.Occupanti},
                {l.ProfiloApp, l.SensApp * l.Area},              {l.ProfiloApp, l.LatApp * l.Area},
                {l.ProfiloApp, l.CaricoMotori * l.Motori},       {l.ProfiloIll, l.PotenzaLampada * l.NumLampade},
            };
            // Writes 6 × 24 = 144 lines. With 4 occupants at 65 each, an hour that is on reads
            // 260.000 and one that is off 0.000.
            for (const auto &o : orari)
                for (int h = 0; h < 24; ++h) w.F3(OraAccesa(o.Profilo, h) ? o.Valore : 0.0);
            w.F3(l.QuotaPiano);
            w.F3(l.AltezzaPiano);
            w.F3(l.SimPersone);
            w.F3(l.SimIll);
            w.F3(l.SimApp);
            w.F3(l.PortataZona);
            for (const TParete &p : l.Pareti) {
                w.Riga("IPARETE");
                w.F3(p.U);
                w.F3(p.Massa);
                w.F3(p.AreaNetta);
                w.F3(p.AreaLorda);
                w.F3(p.Lunghezza);
                w.Riga(Voce(kColori, p.Colore));
                w.Riga(Voce(kEsposizioni, p.Esposizione));
                // Types 0 and 1 are walls, 2 to 5 floors, 6 a roof; any other leaves the line
                // empty. The odd types 1, 3 and 5 are the internal ones.
                const char *tipo = p.Tipologia == 0 || p.Tipologia == 1   ? "Parete"
                                   : p.Tipologia >= 2 && p.Tipologia <= 5 ? "Pavimento"
                                   : p.Tipologia == 6                     ? "Tetto"
                                                                          : "";
                // Compares the text, not the pointers. Walls stand at 90 degrees; everything else
                // is written as 0.
                const double inclinazione = std::strcmp(tipo, "Parete") == 0 ? 90.0 : 0.0;
                w.Riga(tipo);
                w.F3(inclinazione);
                w.Riga(p.Tipologia == 1 || p.Tipologia == 3 || p.Tipologia == 5 ? "Interna" : "Esterna");
                w.Riga(p.Tipologia == 6 ? Voce(kTetti, p.TipoTetto, 1) : std::string());
                w.F3(inclinazione);
                w.F3(p.ProfonditaFo);
                w.F3(p.ProfonditaFf);
                w.F3(p.DistanzaFo);
                w.F3(p.DistanzaFf);
                w.F3(2.649);
                // An opening is announced by its ID under one marker and repeats that ID inside
                // the data record that follows.
                for (const TApertura &o : p.Aperture) {
                    const std::string codice = std::to_string(o.ID);
                    w.Riga("IPORTEFINESTRE");
                    w.Riga(codice);
                    w.Riga("IDATIPORTEFINESTRE");
                    w.F3(o.Area);
                    w.F3(o.U);
                    w.F3(o.Larghezza);
                    w.F3(o.Altezza);
                    w.F3(o.Fc);
                    w.Riga(o.Finestra ? "Finestra" : "Porta");
                    w.Riga(codice);
                    w.Riga(FormatoB(o.Finestra && o.DoppioVetro));
                    w.Riga(FormatoB(o.Finestra && o.TelaioMetallico));
                    w.F3(o.ProfonditaFo);
                    w.F3(o.DistanzaFo);
                    w.F3(o.ProfonditaFf);
                    w.F3(o.DistanzaFf);
                    w.Riga(Voce(kSchermi, o.Schermo));
                    // A screen colour is written only for a window that has a screen. Otherwise
                    // the line stays empty, as colour code 0 would read "Chiaro".
                    w.Riga(o.Finestra && o.Schermo > 0 ? Voce(kColori, o.Colore) : std::string());
                    w.F3(o.Finestra ? o.Infiltrazioni : 0.0);
                }
            }
        }
    }
    // Exactly as many records as the count written at the head of the file.
    for (const TVicino &v : vicini) {
        w.Riga("IDATIEDIFICIOVICINO");
        w.F3(v.Altezza);
        w.F3(v.Larghezza);
        w.F3(v.Distanza);
        w.F3(v.A);
        w.F3(v.B);
        w.Riga(v.Direzione);
        w.F3(v.Falda);
    }
    // Must be the last step: only here does a write that failed along the way become an exception.
    w.Chiudi();
}

// --- the result file

TRisultatiEstivi LeggiRisultatiEstivi(const std::string &Bytes, const TLocaliIDList &Keys)
{
    TRisultatiEstivi r;
    size_t inizio = 0;
    while (inizio < Bytes.size()) {
        size_t fine = Bytes.find('\n', inizio);
        // A last line without a line feed is still read, and inizio then moves past the end and
        // stops the loop.
        if (fine == std::string::npos) fine = Bytes.size();
        std::string riga = Bytes.substr(inizio, fine - inizio);
        inizio = fine + 1;
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        // Splits at the last colon because a room name may hold one itself: "Sala: est:  1250.5"
        // gives the key "Sala: est".
        const size_t due = riga.rfind(':');
        if (due == std::string::npos) continue;
        const std::string chiave = riga.substr(0, due);
        // Estalon puts two blanks after the colon; the value is read whole
        // whatever the blanks, so that no digit is lost.
        std::string testo = riga.substr(due + 1);
        while (!testo.empty() && (testo.front() == ' ' || testo.front() == '\t')) testo.erase(0, 1);
        while (!testo.empty() && (testo.back() == ' ' || testo.back() == '\t')) testo.pop_back();
        double valore = 0;
        const char *p = testo.data(), *e = testo.data() + testo.size();
        // from_chars does not accept a leading plus sign, so it is stepped over.
        if (!testo.empty() && *p == '+') ++p;
        const auto esito = std::from_chars(p, e, valore);
        // The number must use up the whole text. "1250,5" stops at the comma and makes the line
        // faulty instead of passing as 1250.
        if (testo.empty() || esito.ec != std::errc() || esito.ptr != e || !std::isfinite(valore)) {
            r.RigaErrata = riga;
            r.Valori.clear();
            return r;
        }
        // The value has been checked by now, so a bad number is reported even for a room that is
        // not in the list; a good one for an unknown room is ignored.
        const int32_t id = Keys.FindID(chiave);
        if (id != -1) r.Valori.push_back({id, valore});
    }
    return r;
}

// Stores all powers in one transaction, so that an error part way leaves none of them behind and
// reaches the caller.
void MemorizzaRisultatiEstivi(document::TDocument &Document, const std::vector<TPotenzaLocale> &Valori)
{
    db::TADOConnection &conn = Document.Connection;
    conn.BeginTrans();
    try {
        for (const TPotenzaLocale &v : Valori)
            db::ExecSQLParams(conn, "UPDATE Stanze SET PotenzaEstiva = ? WHERE ID = ?",
                              Variant::Array({Variant(v.Potenza), Variant(v.ID)}));
        conn.CommitTrans();
    } catch (...) {
        conn.RollbackTrans();
        throw;
    }
    // Written past the datasets: the document is marked here, or the loads
    // would be lost on closing.
    if (!Valori.empty()) Document.Connection.SetModified(true);
    // The updates went straight to the database, so an open room dataset would still show the old
    // values.
    if (Document.Stanze.Active()) db::RefreshDataSet(Document.Stanze, "ID");
}

} // namespace kelvo::exchange
