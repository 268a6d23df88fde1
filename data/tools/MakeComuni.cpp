// Build-time tool: the municipalities of the climatic-data archive from the
// ISTAT list with the degree days and climatic zones of DPR 412/93
// (data/municipalities/comuni_italiani.csv, see its README).
//
//   MakeComuni <comuni_italiani.csv> <output.sql>
//
// The SQL fills table Comuni as a tree: the root "Comuni", a folder for each
// region, one for each of its provinces, and the municipalities (kind 25).
// A municipality that the law's table does not list (merged after it) gets
// no degree days and no zone: the zone the list infers from a neighbour is
// not the law's.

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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "uso: MakeComuni <comuni.csv> <output.sql>\n";
        return 2;
    }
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
            (c.Fonte == "enea_dpr412" && (!IsNumber(c.GradiGiorno) || c.Zona.size() != 1))) {
            std::cerr << argv[1] << ": riga " << n << " non valida\n";
            return 1;
        }
        comuni.push_back(std::move(c));
    }

    std::ostringstream sql;
    sql << "-- Generated at build time from data/municipalities/comuni_italiani.csv.\n";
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
               "CodiceISTAT, Zona, GradiGiorno) VALUES ("
            << ++id << ", " << provincia << ", " << ++figli[provincia] << ", " << kTipoComune << ", " << Text(c.Nome)
            << ", " << Text(c.Sigla) << ", " << c.Lat << ", " << c.Lon << ", " << Text(c.Istat) << ", "
            << (legge ? Text(c.Zona) : "NULL") << ", " << (legge ? c.GradiGiorno : "NULL") << ");\n";
    }
    const std::string output = argv[2], temp = output + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << sql.str();
        if (!out) {
            std::cerr << "Impossibile scrivere \"" << temp << "\"\n";
            return 1;
        }
    }
    if (std::rename(temp.c_str(), output.c_str()) != 0) {
        std::cerr << "Impossibile scrivere \"" << output << "\"\n";
        return 1;
    }
    return 0;
}
