#include "archives/Intercapedini.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kelvo::archives {

namespace {

constexpr double kStefanBoltzmann = 5.67e-8;  // W/(m2 K4)

// Vertical layers (walls, windows and their shutters): heat flows horizontally.
constexpr double kSpessoriMm[] = {5, 7, 10, 15, 20, 25, 30, 40, 50, 100, 150, 200, 300};
// The treated face's emissivity; the other face is untreated.
constexpr double kEmissivitaTrattate[] = {0.05, 0.1, 0.2, 0.4};

std::string Numero(double v, int decimali)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimali, v);
    return buf;
}

} // namespace

double CoefficienteConvettivo(double spessore, TFlussoTermico flusso)
{
    if (!(spessore > 0)) throw std::invalid_argument("spessore dell'intercapedine non valido");
    const double conduzione = 0.025 / spessore;
    switch (flusso) {
    case TFlussoTermico::Orizzontale: return std::max(1.25, conduzione);
    case TFlussoTermico::Ascendente: return std::max(1.95, conduzione);
    case TFlussoTermico::Discendente: return std::max(0.12 * std::pow(spessore, -0.44), conduzione);
    }
    throw std::invalid_argument("direzione del flusso non valida");
}

double CoefficienteRadiativo(double e1, double e2, double tm)
{
    for (double e : {e1, e2})
        if (!(e > 0 && e <= 1)) throw std::invalid_argument("emissività non valida");
    const double emissivita = 1 / (1 / e1 + 1 / e2 - 1);
    return emissivita * 4 * kStefanBoltzmann * tm * tm * tm;
}

double ResistenzaIntercapedine(double spessore, TFlussoTermico flusso, double e1, double e2)
{
    if (spessore < 0 || !std::isfinite(spessore)) throw std::invalid_argument("spessore dell'intercapedine non valido");
    if (spessore == 0) return 0;
    return 1 / (CoefficienteConvettivo(spessore, flusso) + CoefficienteRadiativo(e1, e2));
}

std::vector<TRigaIntercapedine> RigheIntercapedini()
{
    std::vector<TRigaIntercapedine> righe;
    auto arrotonda = [](double r) { return std::round(r * 1000) / 1000; };
    for (double e : {0.0, kEmissivitaTrattate[0], kEmissivitaTrattate[1], kEmissivitaTrattate[2],
                     kEmissivitaTrattate[3]})
        for (double mm : kSpessoriMm) {
            const double e1 = e == 0 ? kEmissivitaNonTrattata : e;
            righe.push_back({mm, e, arrotonda(ResistenzaIntercapedine(mm / 1000, TFlussoTermico::Orizzontale, e1))});
        }
    return righe;
}

std::string IntercapediniSql()
{
    std::string sql = "-- Generated at build time from EN ISO 6946 Annex D (horizontal heat flow).\n";
    int id = 0;
    for (const TRigaIntercapedine &r : RigheIntercapedini()) {
        const std::string faccia = r.Emissivita == 0 ? "facce non trattate"
                                                     : "una faccia con emissività " + Numero(r.Emissivita, 2);
        sql += "INSERT INTO Intercapedini (ID, Descrizione, Spessore, Emissivita, Valore) VALUES (" +
               std::to_string(++id) + ", 'Intercapedine d''aria di " + Numero(r.SpessoreMm, 0) + " mm, " + faccia +
               "', " + Numero(r.SpessoreMm, 0) + ", " + (r.Emissivita == 0 ? "NULL" : Numero(r.Emissivita, 2)) +
               ", " + Numero(r.Valore, 3) + ");\n";
    }
    return sql;
}

} // namespace kelvo::archives
