// kelvo-dati: supplies the licensed tables that the program does not ship,
// from CSV files, into a data folder (the folder KELVO_DATA_DIR names).
//
//   kelvo-dati importa <cartella CSV> <cartella dati>
//   kelvo-dati sql <database> <istruzione SQL>
//
// "importa" reads every file of the CSV folder that it knows (layouts in the
// README, "What is not included"):
//   Province.csv              the climate of provinces: the records of
//                             DatiClimatici.xml and the climate columns of the
//                             Province rows of Data.mdb, both from one row
//   TabelleCoefficienti.csv   TabelleCoefficienti.xml
//   TabelleGeneratori.csv     TabelleGeneratori.xml
//   <table>.csv               any other table of Data.mdb: its rows replaced
// The data folder must hold the Data.mdb to complete (the program's copy to
// start with). Every file is written under a temporary name and renamed at
// the end, and nothing is written when any file has an error.
//
// "sql" runs one statement on a database with the program's text collation
// and functions, printing the rows with "|" between the columns: the stock
// sqlite3 client opens the program's databases and lists their tables and
// rows, but cannot compare or sort their text columns (JETNOCASE).
//
// CSV: UTF-8, ";" between fields, "." as decimal separator, no quoting; the
// first line names the columns; an empty field is Null.

#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kelvo::EInOutError;
using kelvo::Variant;

namespace {

// One file read into memory. Rows hold the raw text of their fields; numbers are parsed on demand
// by the callers. righe and linee run in parallel, so code that moves a row to another Csv must
// move its line number too, or errors would name the wrong line. LeggiCsv only stores rows with as
// many fields as colonne, and Campo relies on that when it indexes a row.
struct Csv {
    std::vector<std::string> colonne;
    std::vector<std::vector<std::string>> righe;
    std::vector<int> linee;  // the line of the file of each row, from 1
    std::string file;
    // An error of a field: file, line and column named.
    [[noreturn]] void Errore(size_t riga, const std::string &colonna, const std::string &testo) const
    {
        throw EInOutError(file + ", riga " + std::to_string(linee.at(riga)) + ", colonna " + colonna + ": " + testo);
    }
    [[noreturn]] void ErroreRiga(size_t riga, const std::string &testo) const
    {
        throw EInOutError(file + ", riga " + std::to_string(linee.at(riga)) + ": " + testo);
    }
    // The match is exact, upper and lower case included, and the first of two equal names wins. -1
    // means the column is absent.
    int Indice(const std::string &nome) const
    {
        for (size_t i = 0; i < colonne.size(); ++i)
            if (colonne[i] == nome) return int(i);
        return -1;
    }
    // A column missing from the header is reported for the file as a whole, since no single row is
    // to blame. The reference points into this Csv and lives only as long as it does.
    const std::string &Campo(size_t riga, const std::string &nome) const
    {
        const int i = Indice(nome);
        if (i < 0) throw EInOutError(file + ": manca la colonna \"" + nome + "\"");
        return righe[riga][size_t(i)];
    }
};

std::vector<std::string> Dividi(const std::string &riga)
{
    std::vector<std::string> r;
    std::string campo;
    std::istringstream in(riga);
    while (std::getline(in, campo, ';')) r.push_back(campo);
    // getline yields no field after a final separator, so "a;b;" would give two fields instead of
    // three and a row ending in an empty field would fail the count in LeggiCsv. An empty line
    // gives no fields at all.
    if (!riga.empty() && riga.back() == ';') r.emplace_back();
    return r;
}

// Reads the whole file; the first line that is not empty becomes the header. Throws when the file
// can't be opened, when a row has a different number of fields from the header, or when there is
// no header. A header without rows is accepted.
Csv LeggiCsv(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EInOutError("Impossibile leggere \"" + file.string() + "\"");
    Csv c;
    c.file = file.string();
    std::string riga;
    int numero = 0;
    while (std::getline(in, riga)) {
        // Counted before blank lines are skipped, so that the numbers in error messages are the
        // ones a text editor shows.
        ++numero;
        // The file is opened in binary, so a CRLF ending leaves its CR here. Kept, it would become
        // part of the last field, and of the last column name in the header.
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        // A UTF-8 byte order mark would otherwise stick to the first column name, and Indice would
        // not find that column.
        if (numero == 1 && riga.rfind("\xEF\xBB\xBF", 0) == 0) riga.erase(0, 3);
        if (riga.empty()) continue;
        std::vector<std::string> campi = Dividi(riga);
        if (c.colonne.empty()) {
            c.colonne = campi;
            continue;
        }
        if (campi.size() != c.colonne.size())
            throw EInOutError(c.file + ", riga " + std::to_string(numero) + ": " + std::to_string(campi.size()) +
                              " campi invece di " + std::to_string(c.colonne.size()));
        c.righe.push_back(std::move(campi));
        c.linee.push_back(numero);
    }
    if (c.colonne.empty()) throw EInOutError(c.file + ": il file è vuoto");
    return c;
}

// A finite number written in full ("." as decimal separator), or none.
bool LeggiNumero(const std::string &t, double &v)
{
    // std::stod skips leading blanks by itself, so they are refused here. Trailing text is caught
    // below by comparing the end of the parse with the length: "1,5" stops after 1 character of 3
    // and is refused.
    if (t.empty() || std::isspace(static_cast<unsigned char>(t.front()))) return false;
    try {
        size_t fine = 0;
        v = std::stod(t, &fine);
        // stod also reads "inf" and "nan", hence the isfinite test. v may already be set when the
        // answer is false, so callers use it only on true.
        return fine == t.size() && std::isfinite(v);
    } catch (const std::exception &) {
        // stod throws both for text with no number in it and for a value too large for a double,
        // such as "1e999"; either one counts as not a number.
        return false;
    }
}

// An empty field is an error here, unlike in ImportaTabella, where it becomes Null.
double Numero(const Csv &c, size_t riga, const std::string &nome)
{
    const std::string &t = c.Campo(riga, nome);
    double v = 0;
    if (!LeggiNumero(t, v)) c.Errore(riga, nome, "\"" + t + "\" non è un numero");
    return v;
}

std::string TestoNumero(double v)
{
    // The stream's default format drops trailing zeros, so a limit shows as "9999", where
    // std::to_string would give "9999.000000".
    std::ostringstream s;
    s << v;
    return s.str();
}

// A number of the column within [minimo, massimo]; intero: a whole one.
double NumeroTra(const Csv &c, size_t riga, const std::string &nome, double minimo, double massimo,
                 bool intero = false)
{
    // Both limits are included. Wholeness is judged on the value and not on the spelling, so
    // "95.0" passes as a whole number while "95.5" does not.
    const double v = Numero(c, riga, nome);
    if (intero && v != std::floor(v))
        c.Errore(riga, nome, "\"" + c.Campo(riga, nome) + "\" non è un numero intero");
    if (v < minimo || v > massimo)
        c.Errore(riga, nome, "\"" + c.Campo(riga, nome) + "\" fuori dall'intervallo " + TestoNumero(minimo) + ".." +
                                 TestoNumero(massimo));
    return v;
}

// The directions of the climate file, as the program names them.
const char *const kDirezioni[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// Every column of a Province.csv row within the range the README gives.
void ControllaProvincia(const Csv &c, size_t i)
{
    // ImportaProvince runs this on each row before it uses any of them. Later steps lean on these
    // checks: Intero drops decimals without looking, and the irradiation text needs fields of
    // limited length.
    const std::string &sigla = c.Campo(i, "Sigla");
    if (sigla.size() != 2 || !std::isupper(static_cast<unsigned char>(sigla[0])) ||
        !std::isupper(static_cast<unsigned char>(sigla[1])))
        c.Errore(i, "Sigla", "\"" + sigla + "\" non è una sigla di due lettere maiuscole");
    if (c.Campo(i, "Nome").empty()) c.Errore(i, "Nome", "manca il nome del capoluogo");
    NumeroTra(c, i, "Altitudine", 0, 9999, true);
    NumeroTra(c, i, "LatG", 0, 90, true);
    NumeroTra(c, i, "LatM", 0, 59, true);
    NumeroTra(c, i, "LonG", 0, 180, true);
    NumeroTra(c, i, "LonM", 0, 59, true);
    NumeroTra(c, i, "ZonaGeografica", 1, 5, true);
    NumeroTra(c, i, "ZonaA", 0, 1, true);
    for (int m = 1; m <= 12; ++m) {
        const std::string n = std::to_string(m);
        NumeroTra(c, i, "Te" + n, -50, 50);
        NumeroTra(c, i, "DeltaT" + n, 0, 50);
        for (const char *serie : {"Hb", "Hd"}) {
            NumeroTra(c, i, serie + n, 0, 99999);
            // The range alone is not enough: "12.345" lies within it but has 6 characters.
            // ImportaProvince pads these values to 5 with 5 - v.size(), an unsigned subtraction
            // that would wrap around for a longer text.
            if (c.Campo(i, serie + n).size() > 5)
                c.Errore(i, serie + n, "\"" + c.Campo(i, serie + n) + "\" oltre 5 caratteri");
        }
        NumeroTra(c, i, "Pve" + n, 0, 9999, true);
    }
    NumeroTra(c, i, "Tmin", -50, 50);
    NumeroTra(c, i, "Tmax", -50, 50);
    NumeroTra(c, i, "DeltaTmax", 0, 50);
    NumeroTra(c, i, "ZonaVento", 1, 4, true);
    NumeroTra(c, i, "VelVento", 0, 99);
    const std::string &direzione = c.Campo(i, "DirezioneVento");
    if (std::find(std::begin(kDirezioni), std::end(kDirezioni), direzione) == std::end(kDirezioni))
        c.Errore(i, "DirezioneVento", "\"" + direzione + "\" non è una direzione (N, NE, E, SE, S, SW, W, NW)");
}

// Month names as element names of the climate file. kMesiColonne holds the same months in the same
// order as endings of the Province columns (TempGen, DTGen), so one index from 0 to 11 serves both
// arrays, while the CSV columns count from 1.
const char *const kMesi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
const char *const kMesiColonne[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                    "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

// Escapes text placed between tags. Quotes are left alone, so the result does not suit an
// attribute value. Working character by character keeps the "&" of an inserted entity from being
// escaped again.
std::string Xml(const std::string &t)
{
    std::string r;
    for (char ch : t) {
        if (ch == '&') r += "&amp;";
        else if (ch == '<') r += "&lt;";
        else if (ch == '>') r += "&gt;";
        else r += ch;
    }
    return r;
}

// The text of a CSV number as the climate file keeps it.
std::string Testo(const Csv &c, size_t riga, const std::string &nome)
{
    // Called only for its check, which throws on a bad field. The original spelling is what gets
    // returned, so "7.50" stays "7.50" instead of being reformatted.
    Numero(c, riga, nome);
    return c.Campo(riga, nome);
}

// A whole number of the CSV ("95.0" too) as the climate file's integers are written.
std::string Intero(const Csv &c, size_t riga, const std::string &nome)
{
    // The cast cuts off decimals. The fields that come through here have already been proved whole
    // by ControllaProvincia; a new field needs the same check there.
    return std::to_string(static_cast<long long>(Numero(c, riga, nome)));
}

// Twelve month elements from the columns prefisso1 to prefisso12: with prefix "Te" and 3.5 in Te1
// the text starts with <gen>3.5</gen>. With interi the values go through Intero, otherwise they
// keep the spelling of the CSV.
std::string Mensili(const Csv &c, size_t riga, const std::string &prefisso, bool interi = false)
{
    std::string r;
    for (int m = 0; m < 12; ++m) {
        const std::string n = prefisso + std::to_string(m + 1);
        r += std::string("<") + kMesi[m] + ">" + (interi ? Intero(c, riga, n) : Testo(c, riga, n)) + "</" + kMesi[m] +
             ">";
    }
    return r;
}

// One climate record, in the layout of DatiClimatici.xml.
std::string Record(const Csv &c, size_t i, int id)
{
    // t keeps the spelling of the CSV, n writes a whole number. Which one a field uses must agree
    // with the whole-number checks in ControllaProvincia.
    auto t = [&](const std::string &n) { return Testo(c, i, n); };
    auto n = [&](const std::string &campo) { return Intero(c, i, campo); };
    return "<item id=\"" + std::to_string(id) + "\"><Sigla>" + Xml(c.Campo(i, "Sigla")) + "</Sigla><Nome>" +
           Xml(c.Campo(i, "Nome")) + "</Nome><Altitudine>" + n("Altitudine") + "</Altitudine><Latitudine><G>" +
           n("LatG") + "</G><M>" + n("LatM") + "</M><S>0</S></Latitudine><Longitudine><G>" + n("LonG") + "</G><M>" +
           n("LonM") + "</M><S>0</S></Longitudine><ZonaGeografica>" + n("ZonaGeografica") +
           "</ZonaGeografica><ZonaA>" + n("ZonaA") + "</ZonaA><Te>" + Mensili(c, i, "Te") + "</Te><Tmin>" +
           t("Tmin") + "</Tmin><Tmax>" + t("Tmax") + "</Tmax><DeltaTmax>" + t("DeltaTmax") +
           "</DeltaTmax><DeltaT>" + Mensili(c, i, "DeltaT") + "</DeltaT><Irradiazioni><Hb>" + Mensili(c, i, "Hb") +
           "</Hb><Hd>" + Mensili(c, i, "Hd") + "</Hd></Irradiazioni><Vento><Zona>" + n("ZonaVento") +
           "</Zona><Velocita>" + t("VelVento") + "</Velocita><Direzione>" + Xml(c.Campo(i, "DirezioneVento")) +
           "</Direzione></Vento><Pressioni>" + Mensili(c, i, "Pve", true) + "</Pressioni></item>";
}

// The records of an existing climate file, each with its code.
std::vector<std::pair<std::string, std::string>> RecordEsistenti(const fs::path &file)
{
    std::vector<std::pair<std::string, std::string>> r;
    std::ifstream in(file, std::ios::binary);
    // A missing climate file is not an error: the list starts empty and the import creates the
    // file.
    if (!in) return r;
    std::ostringstream s;
    s << in.rdbuf();
    const std::string t = s.str();
    // A plain text search, not an XML parse. The end tag "</item>" does not contain "<item", so
    // continuing from the end of one record finds the start of the next.
    for (size_t p = t.find("<item"); p != std::string::npos; p = t.find("<item", p)) {
        const size_t fine = t.find("</item>", p);
        if (fine == std::string::npos) throw EInOutError(file.string() + ": record incompleto");
        // 7 is the length of "</item>", so the end tag stays in the record. Below, the same number
        // is the length of "<Sigla>".
        const std::string intero = t.substr(p, fine + 7 - p);
        const size_t a = intero.find("<Sigla>"), b = intero.find("</Sigla>");
        if (a == std::string::npos || b == std::string::npos)
            throw EInOutError(file.string() + ": record senza Sigla");
        // The id is given anew on writing.
        r.emplace_back(intero.substr(a + 7, b - a - 7), intero.substr(intero.find('>') + 1));
        p = fine;
    }
    return r;
}

// Output files waiting to be put in place. Testo writes the temporary file, then either Conferma
// renames the collected files over the final ones or Annulla deletes them. The temporary file sits
// beside its target, which keeps the rename within one file system.
struct Scrittura {
    std::vector<std::pair<fs::path, fs::path>> file;  // temporary, final
    void Testo(const fs::path &finale, const std::string &testo)
    {
        const fs::path temp = finale.string() + ".part";
        std::ofstream out(temp, std::ios::binary);
        out << testo;
        // Flushing here makes a failed open or a full disk show up as an error while the import
        // can still be abandoned; the stream's destructor would close without reporting it.
        if (!out.flush()) throw EInOutError("Impossibile scrivere \"" + temp.string() + "\"");
        file.emplace_back(temp, finale);
    }
    void Annulla()
    {
        // The error code overload keeps the clean-up from throwing, which matters because Importa
        // calls it while handling another exception. A file that is already gone is no problem.
        std::error_code ec;
        for (auto &[temp, finale] : file) fs::remove(temp, ec);
    }
    void Conferma()
    {
        for (auto &[temp, finale] : file) fs::rename(temp, finale);
    }
};

// Merges the rows into the climate file and into the Province table. Provinces the CSV doesn't
// name keep their climate record and their row. The database is changed straight away, within the
// transaction opened by Importa, while the XML is only handed to scrivi.
void ImportaProvince(const Csv &c, kelvo::db::SqliteDatabase &db, const fs::path &cartellaDati, Scrittura &scrivi)
{
    std::vector<std::pair<std::string, std::string>> record = RecordEsistenti(cartellaDati / "DatiClimatici.xml");
    // A pass of its own over the rows, so that a bad last row is reported before the first one has
    // changed anything.
    for (size_t i = 0; i < c.righe.size(); ++i) ControllaProvincia(c, i);
    for (size_t i = 0; i < c.righe.size(); ++i) {
        const std::string sigla = c.Campo(i, "Sigla");
        std::string nuovo = Record(c, i, 0);
        // Removes the start tag with its placeholder id 0, giving the form RecordEsistenti
        // returns. Final ids are assigned when the file is put together.
        nuovo.erase(0, nuovo.find('>') + 1);
        bool trovato = false;
        // A known code has its record replaced in place, so the order of the file is kept; a new
        // one goes to the end.
        for (auto &[s, r] : record)
            if (s == sigla) r = nuovo, trovato = true;
        if (!trovato) record.emplace_back(sigla, nuovo);

        // The Province row: the same values, irradiation 5 characters a value.
        if (db.Query("SELECT ID FROM Province WHERE ID = ?", {Variant(sigla)}).rows.empty())
            db.Execute("INSERT INTO Province (ID, Provincia, Descrizione) VALUES (?, ?, ?)",
                       {Variant(sigla), Variant(c.Campo(i, "Nome")), Variant(c.Campo(i, "Nome"))});
        // The text and valori grow together: each "?" needs its value pushed in the same order,
        // two a month, then the seven single columns, then the code for WHERE. The row is sure to
        // exist, because a missing one was inserted just above. The name columns are set only by
        // that insert.
        std::string sql = "UPDATE Province SET ";
        std::vector<Variant> valori;
        for (int m = 0; m < 12; ++m) {
            sql += std::string("Temp") + kMesiColonne[m] + " = ?, DT" + kMesiColonne[m] + " = ?, ";
            valori.emplace_back(Numero(c, i, "Te" + std::to_string(m + 1)));
            valori.emplace_back(Numero(c, i, "DeltaT" + std::to_string(m + 1)));
        }
        // One string of fixed-width fields, right aligned: Hb and Hd of month 1, then of month 2
        // and so on, 12 x 2 x 5 = 120 characters. "7.5" becomes two spaces and "7.5". A field of
        // another width would shift all those after it.
        std::string irr;
        for (int m = 1; m <= 12; ++m)
            for (const char *serie : {"Hb", "Hd"}) {
                std::string v = Testo(c, i, serie + std::to_string(m));
                irr += std::string(5 - v.size(), ' ') + v;
            }
        sql += "Altitudine = ?, ZonaA = ?, Irradiazione = ?, Latitudine = ?, ZonaVento = ?, VelVento = ?, "
               "EscursioneTempEstivaGiorn = ? WHERE ID = ?";
        valori.emplace_back(int(Numero(c, i, "Altitudine")));
        valori.emplace_back(int(Numero(c, i, "ZonaA")));
        valori.emplace_back(irr);
        // Degrees and minutes become decimal degrees: 45 and 30 give 45.5.
        valori.emplace_back(Numero(c, i, "LatG") + Numero(c, i, "LatM") / 60);
        valori.emplace_back(int(Numero(c, i, "ZonaVento")));
        valori.emplace_back(Numero(c, i, "VelVento"));
        valori.emplace_back(Numero(c, i, "DeltaTmax"));
        valori.emplace_back(sigla);
        db.Execute(sql, valori);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<datiClimatici>";
    int id = 0;
    // Ids run from 1 in list order, so they can change from one import to the next. The end tag is
    // already part of r.
    for (auto &[s, r] : record) xml += "<item id=\"" + std::to_string(++id) + "\">" + r;
    xml += "</datiClimatici>\r\n";
    scrivi.Testo(cartellaDati / "DatiClimatici.xml", xml);
}

// Tabella;Chiave;Valori: one element per table, one child per key.
// What a table of the file takes: its keys and how many values a key has (0: any).
struct TFormaTabella {
    // Valori at 0 lifts the limit on the count, but ImportaTabelleXml still wants at least one
    // value.
    std::set<int> Chiavi;
    size_t Valori = 0;
};

// The tables by month: keys 1..12.
TFormaTabella Mesi() { return {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0}; }

// For comparing column names, which SQLite matches without regard to ASCII case. The cast matters
// because tolower is undefined for negative char values, such as the bytes of accented letters.
std::string Minuscolo(std::string t)
{
    for (char &ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return t;
}

void ImportaTabelleXml(const Csv &c, const std::string &radice, const std::map<std::string, TFormaTabella> &tabelle,
                       const std::string &figlio, const std::string &attributo, const fs::path &file,
                       Scrittura &scrivi)
{
    // Two layouts, chosen by figlio. With a child name, rows are gathered by table even when they
    // are not adjacent: <Ostruzione><Mese n="1">...</Mese>...</Ostruzione>. Then ordine lists
    // table names by first appearance and elementi their contents. With an empty figlio a row
    // becomes an element of its own, <Eta1AcquaAria Carico="100">...</Eta1AcquaAria>, and ordine
    // holds finished elements.
    std::map<std::string, std::string> elementi;
    std::vector<std::string> ordine;
    for (size_t i = 0; i < c.righe.size(); ++i) {
        const std::string &tabella = c.Campo(i, "Tabella");
        const auto forma = tabelle.find(tabella);
        if (forma == tabelle.end()) c.Errore(i, "Tabella", "tabella sconosciuta \"" + tabella + "\"");
        // The wide limits do not select keys, which the set below does; they keep the conversion
        // to int within range.
        const double k = NumeroTra(c, i, "Chiave", -1e9, 1e9, true);
        if (!forma->second.Chiavi.count(int(k))) {
            std::string ammesse;
            for (int a : forma->second.Chiavi) ammesse += (ammesse.empty() ? "" : ", ") + std::to_string(a);
            c.Errore(i, "Chiave", "\"" + c.Campo(i, "Chiave") + "\" non è una chiave di " + tabella + " (" + ammesse +
                                      ")");
        }
        // Written from the number, not from the field, so "3.0" becomes "3".
        const std::string chiave = std::to_string(int(k));
        std::string valori;
        size_t quanti = 0;
        // Values are separated by blanks inside one CSV field. They are joined again with single
        // spaces, each in its own spelling.
        std::istringstream parole(c.Campo(i, "Valori"));
        for (std::string p; parole >> p;) {
            double v = 0;
            if (!LeggiNumero(p, v)) c.Errore(i, "Valori", "\"" + p + "\" non è un numero");
            valori += (valori.empty() ? "" : " ") + p;
            ++quanti;
        }
        if (quanti == 0 || (forma->second.Valori != 0 && quanti != forma->second.Valori)) {
            const std::string attesi =
                forma->second.Valori ? std::to_string(forma->second.Valori) : std::string("almeno 1");
            c.Errore(i, "Valori", std::to_string(quanti) + " valori invece di " + attesi);
        }
        if (figlio.empty()) {
            ordine.push_back("<" + tabella + " " + attributo + "=\"" + chiave + "\">" + valori + "</" + tabella + ">");
        } else {
            // Tested before the append below creates the entry; in the other order the table would
            // never get into ordine.
            if (!elementi.count(tabella)) ordine.push_back(tabella);
            elementi[tabella] += "<" + figlio + " " + attributo + "=\"" + chiave + "\">" + valori + "</" + figlio + ">";
        }
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + radice + ">";
    for (const std::string &e : ordine) xml += figlio.empty() ? e : "<" + e + ">" + elementi[e] + "</" + e + ">";
    xml += "</" + radice + ">\r\n";
    scrivi.Testo(file, xml);
}

// Replaces the whole content of a table. Columns the CSV leaves out are not carried over from the
// old rows; the new rows get the default of the schema, or Null.
void ImportaTabella(const Csv &c, const std::string &tabella, kelvo::db::SqliteDatabase &db)
{
    // The schema is read with the database's own calls: the program's SQL
    // dialect has no table-valued functions.
    if (!db.TableExists(tabella))
        throw EInOutError(c.file + ": il database non ha la tabella \"" + tabella + "\"");
    {
        // Column names are checked before the delete, so an unknown one is reported by name with
        // the header line instead of surfacing as an SQL error on the first row.
        std::set<std::string> esistenti;
        for (const kelvo::db::TableColumn &colonna : db.TableColumns(tabella))
            esistenti.insert(Minuscolo(colonna.name));
        for (const std::string &n : c.colonne)
            if (!esistenti.count(Minuscolo(n)))
                throw EInOutError(c.file + ", riga 1, colonna " + n + ": la tabella \"" + tabella +
                                  "\" non ha questa colonna");
    }
    db.Execute("DELETE FROM [" + tabella + "]");
    std::string colonne, segnaposti;
    for (const std::string &n : c.colonne) {
        colonne += (colonne.empty() ? "[" : ", [") + n + "]";
        segnaposti += segnaposti.empty() ? "?" : ", ?";
    }
    for (size_t i = 0; i < c.righe.size(); ++i) {
        std::vector<Variant> valori;
        for (const std::string &v : c.righe[i]) {
            // The type follows the text of the field, not the column: empty is Null, a text that
            // reads fully as a number is bound as a double, anything else as text.
            double d = 0;
            if (v.empty()) valori.push_back(Variant::Null());
            else if (LeggiNumero(v, d)) valori.emplace_back(d);
            else valori.emplace_back(v);
        }
        try {
            db.Execute("INSERT INTO [" + tabella + "] (" + colonne + ") VALUES (" + segnaposti + ")", valori);
        } catch (const std::exception &e) {
            // Database errors, such as a broken constraint, know nothing of the CSV; this adds the
            // file and the line.
            c.ErroreRiga(i, e.what());
        }
    }
}

// Works on a copy of the database and on temporary XML files; the real ones are replaced by
// renames after the last CSV has been imported. An exception on the way removes the copy and the
// collected temporary files and goes on to main.
int Importa(const fs::path &cartellaCsv, const fs::path &cartellaDati)
{
    const fs::path dati = cartellaDati / "Data.mdb";
    if (!fs::is_regular_file(dati))
        throw EInOutError("La cartella dei dati \"" + cartellaDati.string() +
                          "\" non ha il file Data.mdb da completare (copiare quello del programma)");
    Scrittura scrivi;
    const fs::path temp = dati.string() + ".part";
    // Told only once everything is written: a later file's error writes
    // nothing, and a count printed before it would read as a table written.
    std::string scritte;
    try {
        fs::copy_file(dati, temp, fs::copy_options::overwrite_existing);
        {
            // This block must end before the renames: leaving it closes the database, also when an
            // exception passes through, so the copy is no longer open when it is moved or deleted.
            kelvo::db::SqliteDatabase db;
            db.Open(temp.string(), false, false);
            db.ExecuteNative("BEGIN");
            std::vector<fs::path> files;
            for (const auto &e : fs::directory_iterator(cartellaCsv))
                if (e.path().extension() == ".csv") files.push_back(e.path());
            // A directory is listed in no particular order; sorting makes the order of import, and
            // so the first error reported, the same on each run.
            std::sort(files.begin(), files.end());
            for (const fs::path &f : files) {
                const std::string nome = f.stem().string();
                const Csv c = LeggiCsv(f);
                if (nome == "Province")
                    ImportaProvince(c, db, cartellaDati, scrivi);
                else if (nome == "TabelleCoefficienti")
                    ImportaTabelleXml(c, "TabelleCoefficienti",
                                      {{"Ostruzione", Mesi()}, {"Aggetto", Mesi()}, {"Alette", Mesi()},
                                       {"Orientamento", Mesi()}, {"Schermature", Mesi()}},
                                      "Mese", "n", cartellaDati / "TabelleCoefficienti.xml", scrivi);
                else if (nome == "TabelleGeneratori") {
                    // Needed before the split, which sends whatever is not Eta1AcquaAria to cog.
                    for (size_t i = 0; i < c.righe.size(); ++i)
                        if (c.Campo(i, "Tabella") != "Eta1AcquaAria" && c.Campo(i, "Tabella") != "CogenerazioneTabellaA")
                            c.Errore(i, "Tabella", "tabella sconosciuta \"" + c.Campo(i, "Tabella") + "\"");
                    // Each table's key attribute: load for eta1, units for cogeneration.
                    Csv eta = c, cog = c;
                    // The copies keep the header and the file name; only the rows are dealt out
                    // again. Line numbers travel with them, so errors still point at the lines of
                    // the CSV.
                    eta.righe.clear(), cog.righe.clear();
                    eta.linee.clear(), cog.linee.clear();
                    for (size_t i = 0; i < c.righe.size(); ++i) {
                        Csv &parte = c.Campo(i, "Tabella") == "Eta1AcquaAria" ? eta : cog;
                        parte.righe.push_back(c.righe[i]);
                        parte.linee.push_back(c.linee[i]);
                    }
                    std::string xml;
                    // ImportaTabelleXml writes one file with one attribute name, and the two
                    // tables need different ones. Each is therefore written to a working file
                    // under a dummy root "x", and the contents are joined below. This local
                    // Scrittura is never confirmed, so "a" and "b" exist only as .part files until
                    // Annulla deletes them.
                    Scrittura parte;
                    // Rows of this table take one of four keys and exactly 25 values; the one
                    // below takes key 3 and exactly 8.
                    ImportaTabelleXml(eta, "x", {{"Eta1AcquaAria", {{100, 75, 50, 25}, 25}}}, "", "Carico",
                                      cartellaDati / "a", parte);
                    ImportaTabelleXml(cog, "x", {{"CogenerazioneTabellaA", {{3}, 8}}}, "", "Ncg", cartellaDati / "b",
                                      parte);
                    for (auto &[t, f2] : parte.file) {
                        std::ifstream in(t, std::ios::binary);
                        std::ostringstream s;
                        s << in.rdbuf();
                        std::string testo = s.str();
                        // Keeps what lies between the dummy root tags; 3 is the length of "<x>". A
                        // table without rows gives <x></x> and adds nothing.
                        const size_t a = testo.find("<x>") + 3, b = testo.rfind("</x>");
                        xml += testo.substr(a, b - a);
                    }
                    parte.Annulla();
                    scrivi.Testo(cartellaDati / "TabelleGeneratori.xml",
                                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TabelleGeneratori>" + xml +
                                     "</TabelleGeneratori>\r\n");
                } else
                    ImportaTabella(c, nome, db);
                scritte += f.filename().string() + ": " + std::to_string(c.righe.size()) +
                           (c.righe.size() == 1 ? " riga\n" : " righe\n");
            }
            // Ends the single transaction that covers the changes from the CSV files, before the
            // connection closes.
            db.ExecuteNative("COMMIT");
        }
        scrivi.Conferma();
        fs::rename(temp, dati);
        std::cout << scritte;
    } catch (...) {
        // The clean-up calls do not throw on a file error, so the rethrow passes on the original
        // exception with its message.
        scrivi.Annulla();
        std::error_code ec;
        fs::remove(temp, ec);
        throw;
    }
    return 0;
}

int Sql(const std::string &database, const std::string &istruzione)
{
    kelvo::db::SqliteDatabase db;
    db.Open(database, true, false);
    const kelvo::db::ResultSet r = db.Query(istruzione, {});
    for (const auto &riga : r.rows) {
        std::string linea;
        // Null prints as nothing, so in the output it looks the same as an empty text.
        for (size_t i = 0; i < riga.size(); ++i)
            linea += (i ? "|" : "") + (riga[i].IsNull() ? std::string() : riga[i].AsString());
        std::cout << linea << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        // Exit codes: 0 when done, 1 for an error during the work, 2 for wrong usage. An unknown
        // command or a wrong number of arguments matches neither test and falls through to the
        // usage text.
        const std::string comando = argc > 1 ? argv[1] : "";
        if (comando == "importa" && argc == 4) return Importa(argv[2], argv[3]);
        if (comando == "sql" && argc == 4) return Sql(argv[2], argv[3]);
    } catch (const std::exception &e) {
        std::cerr << "kelvo-dati: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "uso: kelvo-dati importa <cartella CSV> <cartella dati>\n"
                 "     kelvo-dati sql <database> <istruzione SQL>\n";
    return 2;
}
