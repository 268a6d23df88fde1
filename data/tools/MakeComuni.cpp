// Build-time tool: the municipalities of the climatic-data archive from the
// ISTAT list with the degree days and climatic zones of DPR 412/93
// (data/municipalities/comuni_italiani.csv), the ISTAT cadastral codes
// (codici_catastali.csv) and the altitudes of DPR 412/93 (altitudine.csv);
// the files and their sources are described in data/municipalities/README.md.
//
//   MakeComuni <comuni_italiani.csv> <codici_catastali.csv> <altitudine.csv>
//              <Comuni.sql> <ComuniEmiliaRomagna.sql>
//
// The first SQL fills table Comuni as a tree: the root "Comuni", a folder for
// each region, one for each of its provinces, and the municipalities (kind 25)
// with their region (the ISTAT region code, the key of table Regioni),
// cadastral code and altitude. A municipality that the law's table does not
// list (merged after it) gets no degree days and no zone: the zone the list
// infers from a neighbour is not the law's. A code or an altitude the files
// do not give stays NULL.
// The second SQL fills table ComuniEmiliaRomagna of the technical archive:
// the municipalities of Emilia-Romagna, named as in Comuni, with their
// cadastral code.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTipoRadice = 1, kTipoCartella = 2, kTipoComune = 25;
constexpr const char *kHeader =
    "nome,codice_istat,sigla_provincia,regione,lat,lon,zona_climatica,gradi_giorno,zona_fonte";
constexpr const char *kHeaderCatastali = "pro_com_t,codice_catastale,comune";
constexpr const char *kHeaderAltitudine = "codice_istat,altitudine,provincia_tabella,comune_tabella";
// The regions as the ISTAT list names them, in the order of their ISTAT code.
constexpr const char *kRegioni[] = {"Piemonte",
                                    "Valle d'Aosta/Vallée d'Aoste",
                                    "Lombardia",
                                    "Trentino-Alto Adige/Südtirol",
                                    "Veneto",
                                    "Friuli-Venezia Giulia",
                                    "Liguria",
                                    "Emilia-Romagna",
                                    "Toscana",
                                    "Umbria",
                                    "Marche",
                                    "Lazio",
                                    "Abruzzo",
                                    "Molise",
                                    "Campania",
                                    "Puglia",
                                    "Basilicata",
                                    "Calabria",
                                    "Sicilia",
                                    "Sardegna"};
constexpr int kEmiliaRomagna = 8;

struct Comune {
    std::string Nome, Istat, Sigla, Regione, Lat, Lon, Zona, GradiGiorno, Fonte;
};

std::vector<std::string> Split(const std::string &line)
{
    std::vector<std::string> r;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) r.push_back(cell);
    if (!line.empty() && line.back() == ',') r.emplace_back();
    return r;
}

std::string Text(const std::string &s)
{
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
}

bool IsNumber(const std::string &s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return false;
    return true;
}

bool IsDigits(const std::string &s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int CodiceRegione(const std::string &nome)
{
    int codice = 0;
    for (const char *r : kRegioni) {
        ++codice;
        if (nome == r) return codice;
    }
    return 0;
}

// Reads a CSV with the given header and `campi` fields a row into a map from
// the first field (a 6-digit ISTAT code) to the field `colonna`; `valido`
// checks that value. False, with a message, on any error.
template <class Valido>
bool LeggiCodici(const char *file, const char *header, std::size_t campi, std::size_t colonna, Valido valido,
                 std::map<std::string, std::string> &out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "Impossibile leggere \"" << file << "\"\n";
        return false;
    }
    std::string line;
    std::getline(in, line);
    if (line != header) {
        std::cerr << file << ": intestazione inattesa\n";
        return false;
    }
    for (int n = 2; std::getline(in, line); ++n) {
        if (line.empty()) continue;
        const std::vector<std::string> f = Split(line);
        if (f.size() != campi || f[0].size() != 6 || !IsDigits(f[0]) || !valido(f[colonna]) ||
            !out.emplace(f[0], f[colonna]).second) {
            std::cerr << file << ": riga " << n << " non valida\n";
            return false;
        }
    }
    return true;
}

bool Scrivi(const std::string &output, const std::string &testo)
{
    const std::string temp = output + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << testo;
        if (!out) {
            std::cerr << "Impossibile scrivere \"" << temp << "\"\n";
            return false;
        }
    }
    if (std::rename(temp.c_str(), output.c_str()) != 0) {
        std::cerr << "Impossibile scrivere \"" << output << "\"\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::cerr << "uso: MakeComuni <comuni.csv> <codici_catastali.csv> <altitudine.csv> <Comuni.sql> "
                     "<ComuniEmiliaRomagna.sql>\n";
        return 2;
    }
    std::map<std::string, std::string> catastali, altitudini;
    if (!LeggiCodici(
            argv[2], kHeaderCatastali, 3, 1,
            [](const std::string &c) { // a letter and three digits
                return c.size() == 4 && c[0] >= 'A' && c[0] <= 'Z' && IsDigits(c.substr(1));
            },
            catastali) ||
        !LeggiCodici(
            argv[3], kHeaderAltitudine, 4, 1, [](const std::string &a) { return IsDigits(a) && a.size() <= 4; },
            altitudini))
        return 1;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "Impossibile leggere \"" << argv[1] << "\"\n";
        return 1;
    }
    std::string line;
    std::getline(in, line);
    if (line != kHeader) {
        std::cerr << argv[1] << ": intestazione inattesa\n";
        return 1;
    }
    std::vector<Comune> comuni;
    for (int n = 2; std::getline(in, line); ++n) {
        if (line.empty()) continue;
        std::vector<std::string> f = Split(line);
        if (f.size() != 9) {
            std::cerr << argv[1] << ": riga " << n << " con " << f.size() << " campi\n";
            return 1;
        }
        Comune c{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
        if (c.Istat.size() != 6 || c.Sigla.size() != 2 || !IsNumber(c.Lat) || !IsNumber(c.Lon) ||
            (c.Fonte != "enea_dpr412" && c.Fonte != "nearest_neighbor") ||
            (c.Fonte == "enea_dpr412" && (!IsNumber(c.GradiGiorno) || c.Zona.size() != 1)) ||
            CodiceRegione(c.Regione) == 0) {
            std::cerr << argv[1] << ": riga " << n << " non valida\n";
            return 1;
        }
        comuni.push_back(std::move(c));
    }
    // Every altitude must belong to a municipality of the list.
    {
        std::map<std::string, int> codici;
        for (const Comune &c : comuni) ++codici[c.Istat];
        for (const auto &a : altitudini)
            if (codici[a.first] != 1) {
                std::cerr << argv[3] << ": codice " << a.first << " non nell'elenco dei comuni\n";
                return 1;
            }
    }
    auto valore = [](const std::map<std::string, std::string> &m, const std::string &codice, bool testo) {
        auto it = m.find(codice);
        if (it == m.end()) return std::string("NULL");
        return testo ? Text(it->second) : std::to_string(std::stoi(it->second));
    };

    std::ostringstream sql;
    sql << "-- Generated at build time from data/municipalities (comuni_italiani.csv, codici_catastali.csv, "
           "altitudine.csv).\n";
    std::ostringstream er;
    er << "-- Generated at build time from data/municipalities (comuni_italiani.csv, codici_catastali.csv).\n";
    int idER = 0;
    int id = 1;
    sql << "INSERT INTO Comuni (ID, ParentID, Posizione, Tipo, Nome) VALUES (1, NULL, 1, " << kTipoRadice
        << ", 'Comuni');\n";
    // Folders in the order the list first names them (ISTAT order).
    std::map<std::string, int> regioni, province;
    std::map<int, int> figli;
    auto cartella = [&](std::map<std::string, int> &cartelle, const std::string &nome, int parent) {
        auto it = cartelle.find(nome);
        if (it != cartelle.end()) return it->second;
        const int nuovo = ++id;
        sql << "INSERT INTO Comuni (ID, ParentID, Posizione, Tipo, Nome) VALUES (" << nuovo << ", " << parent
            << ", " << ++figli[parent] << ", " << kTipoCartella << ", " << Text(nome) << ");\n";
        cartelle.emplace(nome, nuovo);
        return nuovo;
    };
    for (const Comune &c : comuni) {
        const int regione = cartella(regioni, c.Regione, 1);
        const int provincia = cartella(province, c.Sigla, regione);
        const bool legge = c.Fonte == "enea_dpr412";
        sql << "INSERT INTO Comuni (ID, ParentID, Posizione, Tipo, Nome, Provincia, Latitudine, Longitudine, "
               "CodiceISTAT, Zona, GradiGiorno, Regione, CodiceCatastale, Altitudine) VALUES ("
            << ++id << ", " << provincia << ", " << ++figli[provincia] << ", " << kTipoComune << ", " << Text(c.Nome)
            << ", " << Text(c.Sigla) << ", " << c.Lat << ", " << c.Lon << ", " << Text(c.Istat) << ", "
            << (legge ? Text(c.Zona) : "NULL") << ", " << (legge ? c.GradiGiorno : "NULL") << ", "
            << CodiceRegione(c.Regione) << ", " << valore(catastali, c.Istat, true) << ", "
            << valore(altitudini, c.Istat, false) << ");\n";
        if (CodiceRegione(c.Regione) == kEmiliaRomagna)
            er << "INSERT INTO ComuniEmiliaRomagna (ID, Comune, Provincia, CodiceCatastaleSACE) VALUES (" << ++idER
               << ", " << Text(c.Nome) << ", " << Text(c.Sigla) << ", " << valore(catastali, c.Istat, true)
               << ");\n";
    }
    return Scrivi(argv[4], sql.str()) && Scrivi(argv[5], er.str()) ? 0 : 1;
}
