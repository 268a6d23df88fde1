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

struct Csv {
    std::vector<std::string> colonne;
    std::vector<std::vector<std::string>> righe;
    std::string file;
    int Indice(const std::string &nome) const
    {
        for (size_t i = 0; i < colonne.size(); ++i)
            if (colonne[i] == nome) return int(i);
        return -1;
    }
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
    if (!riga.empty() && riga.back() == ';') r.emplace_back();
    return r;
}

Csv LeggiCsv(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EInOutError("Impossibile leggere \"" + file.string() + "\"");
    Csv c;
    c.file = file.string();
    std::string riga;
    int numero = 0;
    while (std::getline(in, riga)) {
        ++numero;
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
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
    }
    if (c.colonne.empty()) throw EInOutError(c.file + ": il file è vuoto");
    return c;
}

double Numero(const Csv &c, size_t riga, const std::string &nome)
{
    const std::string &t = c.Campo(riga, nome);
    try {
        size_t fine = 0;
        const double v = std::stod(t, &fine);
        if (fine == t.size()) return v;
    } catch (const std::exception &) {
    }
    throw EInOutError(c.file + ", riga " + std::to_string(riga + 2) + ", colonna " + nome + ": \"" + t +
                      "\" non è un numero");
}

const char *const kMesi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
const char *const kMesiColonne[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                    "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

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
    Numero(c, riga, nome);
    return c.Campo(riga, nome);
}

std::string Mensili(const Csv &c, size_t riga, const std::string &prefisso)
{
    std::string r;
    for (int m = 0; m < 12; ++m)
        r += std::string("<") + kMesi[m] + ">" + Testo(c, riga, prefisso + std::to_string(m + 1)) + "</" +
             kMesi[m] + ">";
    return r;
}

// One climate record, in the layout of DatiClimatici.xml.
std::string Record(const Csv &c, size_t i, int id)
{
    auto t = [&](const std::string &n) { return Testo(c, i, n); };
    return "<item id=\"" + std::to_string(id) + "\"><Sigla>" + Xml(c.Campo(i, "Sigla")) + "</Sigla><Nome>" +
           Xml(c.Campo(i, "Nome")) + "</Nome><Altitudine>" + t("Altitudine") + "</Altitudine><Latitudine><G>" +
           t("LatG") + "</G><M>" + t("LatM") + "</M><S>0</S></Latitudine><Longitudine><G>" + t("LonG") + "</G><M>" +
           t("LonM") + "</M><S>0</S></Longitudine><ZonaGeografica>" + t("ZonaGeografica") +
           "</ZonaGeografica><ZonaA>" + t("ZonaA") + "</ZonaA><Te>" + Mensili(c, i, "Te") + "</Te><Tmin>" +
           t("Tmin") + "</Tmin><Tmax>" + t("Tmax") + "</Tmax><DeltaTmax>" + t("DeltaTmax") +
           "</DeltaTmax><DeltaT>" + Mensili(c, i, "DeltaT") + "</DeltaT><Irradiazioni><Hb>" + Mensili(c, i, "Hb") +
           "</Hb><Hd>" + Mensili(c, i, "Hd") + "</Hd></Irradiazioni><Vento><Zona>" + t("ZonaVento") +
           "</Zona><Velocita>" + t("VelVento") + "</Velocita><Direzione>" + Xml(c.Campo(i, "DirezioneVento")) +
           "</Direzione></Vento><Pressioni>" + Mensili(c, i, "Pve") + "</Pressioni></item>";
}

// The records of an existing climate file, each with its code.
std::vector<std::pair<std::string, std::string>> RecordEsistenti(const fs::path &file)
{
    std::vector<std::pair<std::string, std::string>> r;
    std::ifstream in(file, std::ios::binary);
    if (!in) return r;
    std::ostringstream s;
    s << in.rdbuf();
    const std::string t = s.str();
    for (size_t p = t.find("<item"); p != std::string::npos; p = t.find("<item", p)) {
        const size_t fine = t.find("</item>", p);
        if (fine == std::string::npos) throw EInOutError(file.string() + ": record incompleto");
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

struct Scrittura {
    std::vector<std::pair<fs::path, fs::path>> file;  // temporary, final
    void Testo(const fs::path &finale, const std::string &testo)
    {
        const fs::path temp = finale.string() + ".part";
        std::ofstream out(temp, std::ios::binary);
        out << testo;
        if (!out.flush()) throw EInOutError("Impossibile scrivere \"" + temp.string() + "\"");
        file.emplace_back(temp, finale);
    }
    void Annulla()
    {
        std::error_code ec;
        for (auto &[temp, finale] : file) fs::remove(temp, ec);
    }
    void Conferma()
    {
        for (auto &[temp, finale] : file) fs::rename(temp, finale);
    }
};

void ImportaProvince(const Csv &c, kelvo::db::SqliteDatabase &db, const fs::path &cartellaDati, Scrittura &scrivi)
{
    std::vector<std::pair<std::string, std::string>> record = RecordEsistenti(cartellaDati / "DatiClimatici.xml");
    for (size_t i = 0; i < c.righe.size(); ++i) {
        const std::string sigla = c.Campo(i, "Sigla");
        if (sigla.size() != 2) throw EInOutError(c.file + ", riga " + std::to_string(i + 2) + ": Sigla di due lettere");
        std::string nuovo = Record(c, i, 0);
        nuovo.erase(0, nuovo.find('>') + 1);
        bool trovato = false;
        for (auto &[s, r] : record)
            if (s == sigla) r = nuovo, trovato = true;
        if (!trovato) record.emplace_back(sigla, nuovo);

        // The Province row: the same values, irradiation 5 characters a value.
        if (db.Query("SELECT ID FROM Province WHERE ID = ?", {Variant(sigla)}).rows.empty())
            db.Execute("INSERT INTO Province (ID, Provincia, Descrizione) VALUES (?, ?, ?)",
                       {Variant(sigla), Variant(c.Campo(i, "Nome")), Variant(c.Campo(i, "Nome"))});
        std::string sql = "UPDATE Province SET ";
        std::vector<Variant> valori;
        for (int m = 0; m < 12; ++m) {
            sql += std::string("Temp") + kMesiColonne[m] + " = ?, DT" + kMesiColonne[m] + " = ?, ";
            valori.emplace_back(Numero(c, i, "Te" + std::to_string(m + 1)));
            valori.emplace_back(Numero(c, i, "DeltaT" + std::to_string(m + 1)));
        }
        std::string irr;
        for (int m = 1; m <= 12; ++m)
            for (const char *serie : {"Hb", "Hd"}) {
                std::string v = Testo(c, i, serie + std::to_string(m));
                if (v.size() > 5) throw EInOutError(c.file + ": " + serie + std::to_string(m) + " oltre 5 caratteri");
                irr += std::string(5 - v.size(), ' ') + v;
            }
        sql += "Altitudine = ?, ZonaA = ?, Irradiazione = ?, Latitudine = ?, ZonaVento = ?, VelVento = ?, "
               "EscursioneTempEstivaGiorn = ? WHERE ID = ?";
        valori.emplace_back(int(Numero(c, i, "Altitudine")));
        valori.emplace_back(int(Numero(c, i, "ZonaA")));
        valori.emplace_back(irr);
        valori.emplace_back(Numero(c, i, "LatG") + Numero(c, i, "LatM") / 60);
        valori.emplace_back(int(Numero(c, i, "ZonaVento")));
        valori.emplace_back(Numero(c, i, "VelVento"));
        valori.emplace_back(Numero(c, i, "DeltaTmax"));
        valori.emplace_back(sigla);
        db.Execute(sql, valori);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<datiClimatici>";
    int id = 0;
    for (auto &[s, r] : record) xml += "<item id=\"" + std::to_string(++id) + "\">" + r;
    xml += "</datiClimatici>\r\n";
    scrivi.Testo(cartellaDati / "DatiClimatici.xml", xml);
}

// Tabella;Chiave;Valori: one element per table, one child per key.
void ImportaTabelleXml(const Csv &c, const std::string &radice, const std::set<std::string> &tabelle,
                       const std::string &figlio, const std::string &attributo, const fs::path &file,
                       Scrittura &scrivi)
{
    std::map<std::string, std::string> elementi;
    std::vector<std::string> ordine;
    for (size_t i = 0; i < c.righe.size(); ++i) {
        const std::string &tabella = c.Campo(i, "Tabella");
        if (!tabelle.count(tabella)) throw EInOutError(c.file + ": tabella sconosciuta \"" + tabella + "\"");
        const std::string chiave = std::to_string(int(Numero(c, i, "Chiave")));
        std::string valori;
        std::istringstream parole(c.Campo(i, "Valori"));
        for (std::string p; parole >> p;) {
            size_t fine = 0;
            try {
                std::stod(p, &fine);
            } catch (const std::exception &) {
                fine = 0;
            }
            if (fine != p.size()) throw EInOutError(c.file + ": \"" + p + "\" non è un numero");
            valori += (valori.empty() ? "" : " ") + p;
        }
        if (figlio.empty()) {
            ordine.push_back("<" + tabella + " " + attributo + "=\"" + chiave + "\">" + valori + "</" + tabella + ">");
        } else {
            if (!elementi.count(tabella)) ordine.push_back(tabella);
            elementi[tabella] += "<" + figlio + " " + attributo + "=\"" + chiave + "\">" + valori + "</" + figlio + ">";
        }
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + radice + ">";
    for (const std::string &e : ordine) xml += figlio.empty() ? e : "<" + e + ">" + elementi[e] + "</" + e + ">";
    xml += "</" + radice + ">\r\n";
    scrivi.Testo(file, xml);
}

void ImportaTabella(const Csv &c, const std::string &tabella, kelvo::db::SqliteDatabase &db)
{
    if (db.Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", {Variant(tabella)}).rows.empty())
        throw EInOutError(c.file + ": il database non ha la tabella \"" + tabella + "\"");
    db.Execute("DELETE FROM [" + tabella + "]");
    std::string colonne, segnaposti;
    for (const std::string &n : c.colonne) {
        colonne += (colonne.empty() ? "[" : ", [") + n + "]";
        segnaposti += segnaposti.empty() ? "?" : ", ?";
    }
    for (const auto &riga : c.righe) {
        std::vector<Variant> valori;
        for (const std::string &v : riga) {
            if (v.empty()) {
                valori.push_back(Variant::Null());
                continue;
            }
            size_t fine = 0;
            double d = 0;
            try {
                d = std::stod(v, &fine);
            } catch (const std::exception &) {
                fine = 0;
            }
            if (fine == v.size()) valori.emplace_back(d);
            else valori.emplace_back(v);
        }
        db.Execute("INSERT INTO [" + tabella + "] (" + colonne + ") VALUES (" + segnaposti + ")", valori);
    }
}

int Importa(const fs::path &cartellaCsv, const fs::path &cartellaDati)
{
    const fs::path dati = cartellaDati / "Data.mdb";
    if (!fs::is_regular_file(dati))
        throw EInOutError("La cartella dei dati \"" + cartellaDati.string() +
                          "\" non ha il file Data.mdb da completare (copiare quello del programma)");
    Scrittura scrivi;
    const fs::path temp = dati.string() + ".part";
    try {
        fs::copy_file(dati, temp, fs::copy_options::overwrite_existing);
        {
            kelvo::db::SqliteDatabase db;
            db.Open(temp.string(), false, false);
            db.ExecuteNative("BEGIN");
            std::vector<fs::path> files;
            for (const auto &e : fs::directory_iterator(cartellaCsv))
                if (e.path().extension() == ".csv") files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const fs::path &f : files) {
                const std::string nome = f.stem().string();
                const Csv c = LeggiCsv(f);
                if (nome == "Province")
                    ImportaProvince(c, db, cartellaDati, scrivi);
                else if (nome == "TabelleCoefficienti")
                    ImportaTabelleXml(c, "TabelleCoefficienti",
                                      {"Ostruzione", "Aggetto", "Alette", "Orientamento", "Schermature"}, "Mese", "n",
                                      cartellaDati / "TabelleCoefficienti.xml", scrivi);
                else if (nome == "TabelleGeneratori") {
                    for (size_t i = 0; i < c.righe.size(); ++i)
                        if (c.Campo(i, "Tabella") != "Eta1AcquaAria" && c.Campo(i, "Tabella") != "CogenerazioneTabellaA")
                            throw EInOutError(c.file + ": tabella sconosciuta \"" + c.Campo(i, "Tabella") + "\"");
                    // Each table's key attribute: load for eta1, units for cogeneration.
                    Csv eta = c, cog = c;
                    eta.righe.clear(), cog.righe.clear();
                    for (size_t i = 0; i < c.righe.size(); ++i)
                        (c.Campo(i, "Tabella") == "Eta1AcquaAria" ? eta : cog).righe.push_back(c.righe[i]);
                    std::string xml;
                    Scrittura parte;
                    ImportaTabelleXml(eta, "x", {"Eta1AcquaAria"}, "", "Carico", cartellaDati / "a", parte);
                    ImportaTabelleXml(cog, "x", {"CogenerazioneTabellaA"}, "", "Ncg", cartellaDati / "b", parte);
                    for (auto &[t, f2] : parte.file) {
                        std::ifstream in(t, std::ios::binary);
                        std::ostringstream s;
                        s << in.rdbuf();
                        std::string testo = s.str();
                        const size_t a = testo.find("<x>") + 3, b = testo.rfind("</x>");
                        xml += testo.substr(a, b - a);
                    }
                    parte.Annulla();
                    scrivi.Testo(cartellaDati / "TabelleGeneratori.xml",
                                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TabelleGeneratori>" + xml +
                                     "</TabelleGeneratori>\r\n");
                } else
                    ImportaTabella(c, nome, db);
                std::cout << f.filename().string() << ": " << c.righe.size() << " righe\n";
            }
            db.ExecuteNative("COMMIT");
        }
        scrivi.Conferma();
        fs::rename(temp, dati);
    } catch (...) {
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
