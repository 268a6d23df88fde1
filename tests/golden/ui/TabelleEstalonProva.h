#pragma once
// Estalon's method tables for the golden copies of the summer loads. The
// method's own tables are licensed and do not ship (data/estalon/Data.sql
// holds their structure only), so the test fills the database with values of
// the same kind and shape, made up here and no more than plausible: the sun's
// azimuth and altitude from the usual solar geometry; the irradiation through
// a clear single glass from the clear-sky beam and diffuse irradiance, scaled
// so that a west window at 40° N in July gets 517 W/m² (the reference the
// method divides by); storage factors that follow each exposure's daily gain,
// damped and delayed by the room's weight; equivalent temperature differences
// as daily waves whose size and delay go with the exposure and the weight; the
// corrections by month, by design difference and by daily range as straight
// lines. A report made with them reads as a report of the building, but its
// figures are no design figures.

#include "Golden.h"
#include "lib/db/SqliteDatabase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kelvo::golden::estalon {

namespace tabelle {

constexpr double kGradi = std::numbers::pi / 180;
constexpr const char *kMesi[12] = {"GENNAIO", "FEBBRAIO", "MARZO",     "APRILE",  "MAGGIO",   "GIUGNO",
                                   "LUGLIO",  "AGOSTO",   "SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE"};
// The exposures of the tables and the azimuth each faces, degrees from north clockwise.
struct TEsposizione {
    const char *Nome;
    double Azimut;
};
constexpr TEsposizione kEsposizioni[8] = {{"NORD", 0},   {"NORDEST", 45},  {"EST", 90},    {"SUDEST", 135},
                                          {"SUD", 180},  {"SUDOVEST", 225}, {"OVEST", 270}, {"NORDOVEST", 315}};

// The sun on the 21st of the month (0 January) at a solar hour: azimuth from
// north clockwise and altitude, degrees (0 below the horizon).
inline std::array<double, 2> Sole(double latitudine, int mese, double ora)
{
    static const int giorni[12] = {21, 52, 80, 111, 141, 172, 202, 233, 264, 294, 325, 355};
    const double d = 23.45 * kGradi * std::sin(2 * std::numbers::pi * (284 + giorni[mese]) / 365.0);
    const double f = latitudine * kGradi, w = 15 * (ora - 12) * kGradi;
    const double s = std::sin(f) * std::sin(d) + std::cos(f) * std::cos(d) * std::cos(w);
    const double a = std::asin(std::clamp(s, -1.0, 1.0));
    const double c = std::cos(a) * std::cos(f);
    double z = c > 1e-9 ? std::acos(std::clamp((std::sin(d) - std::sin(a) * std::sin(f)) / c, -1.0, 1.0)) : 0;
    if (w > 0) z = 2 * std::numbers::pi - z;
    return {z / kGradi, std::max(a, 0.0) / kGradi};
}

// The solar gain through a clear single glass, W/m², facing the azimuth
// (vertical) or the sky (orizzontale), before the scaling: the clear-sky beam
// A·exp(−B/sin α), a diffuse sky C times it, a ground of albedo 0.2.
inline double Guadagno(double latitudine, int mese, double ora, double azimut, bool orizzontale)
{
    static const double A[12] = {1230, 1215, 1186, 1136, 1104, 1088, 1085, 1107, 1151, 1192, 1221, 1233};
    static const double B[12] = {0.142, 0.144, 0.156, 0.180, 0.196, 0.205, 0.207, 0.201, 0.177, 0.160, 0.149, 0.142};
    static const double C[12] = {0.058, 0.060, 0.071, 0.097, 0.121, 0.134, 0.136, 0.122, 0.092, 0.073, 0.063, 0.057};
    const auto [z, a] = Sole(latitudine, mese, ora);
    if (a <= 0.5) return 0;
    const double sa = std::sin(a * kGradi), ca = std::cos(a * kGradi);
    const double diretta = A[mese] * std::exp(-B[mese] / sa);
    double cosi, cielo, suolo;
    if (orizzontale) {
        cosi = sa;
        cielo = C[mese] * diretta;
        suolo = 0;
    } else {
        cosi = ca * std::cos((z - azimut) * kGradi);
        cielo = C[mese] * diretta / 2;
        suolo = 0.2 * diretta * (sa + C[mese]) / 2;
    }
    double beam = 0;
    if (cosi > 0) {
        const double incidenza = std::acos(std::min(cosi, 1.0)) / kGradi / 90;
        beam = 0.87 * (1 - std::pow(incidenza, 4)) * diretta * cosi;
    }
    return beam + 0.79 * (cielo + suolo);
}

inline double MassimoGuadagno(double latitudine, int mese, double azimut, bool orizzontale)
{
    double massimo = 0;
    for (double ora = 4; ora <= 20; ora += 0.25)
        massimo = std::max(massimo, Guadagno(latitudine, mese, ora, azimut, orizzontale));
    return massimo;
}

// The scale that gives 517 W/m² to a west glass at 40° N in July.
inline double Scala() { return 517.0 / MassimoGuadagno(40, 6, 270, false); }

// Storage factors of a gain through glass at each clock hour 1..24: the
// exposure's July gain at 40° N filtered by a room that gives back what it
// stores within tau hours, between a floor and a peak.
inline std::array<double, 25> Accumulo(double azimut, double tau, double fondo, double picco)
{
    std::array<double, 24> g{}, y{};
    for (int h = 0; h < 24; ++h) g[size_t(h)] = Guadagno(40, 6, h, azimut, false);
    double massimo = 0;
    for (int h = 0; h < 24; ++h) {
        for (int k = 0; k < 24; ++k) y[size_t(h)] += std::exp(-k / tau) * g[size_t((h - k + 24) % 24)];
        massimo = std::max(massimo, y[size_t(h)]);
    }
    std::array<double, 25> f{};
    for (int ora = 1; ora <= 24; ++ora)
        f[size_t(ora)] = std::round(100 * (fondo + (picco - fondo) * y[size_t(ora % 24)] / massimo)) / 100;
    return f;
}

inline double Onda(double media, double ampiezza, double picco, int ora)
{
    return std::round(10 * (media + ampiezza * std::cos(2 * std::numbers::pi * (ora - picco) / 24))) / 10;
}

} // namespace tabelle

// Writes the method-table database at path: the shipped structure, then the
// rows above for every key the calculation steps through.
inline void CreaTabelleMetodo(const std::string &path)
{
    using namespace tabelle;
    db::SqliteDatabase d;
    d.Open(path);
    d.ExecuteNative(LeggiFile(std::string(KELVO_SOURCE_DIR) + "/data/estalon/Data.sql"));
    d.ExecuteNative("BEGIN");
    const double scala = Scala();
    for (int lat = 0; lat <= 50; lat += 10)
        for (int m = 0; m < 12; ++m) {
            for (int ora = 6; ora <= 18; ++ora) {
                const auto s = Sole(lat, m, ora);
                d.Execute("INSERT INTO AzimutAltezzaTav18 VALUES (?, ?, ?, ?, ?)",
                          {double(lat), ora, std::string(kMesi[m]), std::round(10 * s[0]) / 10, std::round(10 * s[1]) / 10});
            }
            for (const TEsposizione &e : kEsposizioni)
                d.Execute("INSERT INTO IrrMaxTav6 VALUES (?, ?, ?, ?)",
                          {double(lat), std::string(kMesi[m]), std::string(e.Nome),
                           std::round(scala * MassimoGuadagno(lat, m, e.Azimut, false))});
            d.Execute("INSERT INTO IrrMaxTav6 VALUES (?, ?, 'ORIZZ', ?)",
                      {double(lat), std::string(kMesi[m]), std::round(scala * MassimoGuadagno(lat, m, 0, true))});
        }
    // Months away from July are cooler, the more so the wider the year's range.
    static const double quotaMese[12] = {0.75, 0.68, 0.55, 0.40, 0.22, 0.08, 0, 0.03, 0.15, 0.32, 0.52, 0.68};
    for (int escursione = 25; escursione <= 65; escursione += 5)
        for (int m = 0; m < 12; ++m)
            d.Execute("INSERT INTO CorrEscTermAnnTav3 VALUES (?, ?, 'SECCA', ?)",
                      {double(escursione), std::string(kMesi[m]), -std::round(10 * escursione * quotaMese[m] / 4) / 10});

    // Glass: a light room gives back at once, a heavy one over hours; an
    // inner shade keeps the gain in the room's air.
    struct TVetro {
        const char *Tabella;
        int Prima, Ultima;
        bool Interno;
        double Maggiorazione;  // shorter plant hours leave more of the stored gain to the hours on
    };
    const TVetro vetri[] = {{"CoeffAcc24oreTav8", 1, 24, false, 1.0},
                            {"CoeffAcc24oreTav7", 1, 24, true, 1.0},
                            {"CoeffAcc16oreTav10", 6, 21, false, 1.05},
                            {"CoeffAcc16oreTav9", 6, 21, true, 1.05}};
    struct TPeso {
        double Peso, Tau, Fondo, Picco;
    };
    const TPeso esterni[] = {{150, 1, 0.10, 0.80}, {500, 3, 0.18, 0.62}, {750, 5, 0.22, 0.55}};
    const TPeso interni[] = {{150, 0.5, 0.05, 0.85}, {500, 1, 0.08, 0.80}};
    for (const TEsposizione &e : kEsposizioni) {
        for (const TVetro &v : vetri)
            for (const TPeso &p : v.Interno ? std::vector<TPeso>(std::begin(interni), std::end(interni))
                                            : std::vector<TPeso>(std::begin(esterni), std::end(esterni))) {
                const auto f = Accumulo(e.Azimut, p.Tau, p.Fondo, p.Picco);
                for (int ora = v.Prima; ora <= v.Ultima; ++ora)
                    d.Execute(std::string("INSERT INTO ") + v.Tabella + " VALUES (?, ?, ?, ?)",
                              {ora, std::string(e.Nome), p.Peso, std::min(1.0, f[size_t(ora)] * v.Maggiorazione)});
            }
        for (const char *schermo : {"ESTERNO", "INTERNO"})
            for (const TPeso &p : esterni) {
                const TPeso q = std::string(schermo) == "INTERNO" ? TPeso{p.Peso, p.Tau / 3, p.Fondo / 2, p.Picco + 0.2} : p;
                const auto f = Accumulo(e.Azimut, q.Tau, q.Fondo, q.Picco);
                for (int ora = 6; ora <= 17; ++ora)
                    d.Execute("INSERT INTO CoeffAcc12OreTav11 VALUES (?, ?, ?, ?, ?)",
                              {ora, std::string(e.Nome), p.Peso, std::string(schermo), std::min(1.0, f[size_t(ora)] * 1.1)});
            }
    }

    // Walls: the hour a thin wall of each exposure peaks, its mean and swing;
    // weight delays the peak and damps the swing.
    struct TParete {
        double Picco, Media, Ampiezza;
    };
    const TParete pareti[8] = {{15, 2, 4}, {9, 5, 8}, {10, 7, 10}, {12, 7, 9},
                               {14, 6, 8}, {16, 8, 10}, {17, 8, 11}, {18, 5, 8}};
    const double pesiParete[4][3] = {{100, 1, 1.0}, {300, 4, 0.6}, {500, 7, 0.35}, {700, 10, 0.2}};
    for (size_t e = 0; e < 8; ++e)
        for (const auto &p : pesiParete)
            for (int ora = 1; ora <= 24; ++ora)
                d.Execute("INSERT INTO CorrDTeTav19 VALUES (?, ?, ?, ?)",
                          {std::string(kEsposizioni[e].Nome), p[0], ora,
                           Onda(pareti[e].Media, pareti[e].Ampiezza * p[2], pareti[e].Picco + p[1], ora)});
    // Roofs: in the sun, shaded, wet or under water.
    const double irradiato[5][3] = {{50, 1, 14}, {100, 2, 12}, {200, 4, 9}, {300, 6, 6}, {400, 8, 4}};
    for (const auto &p : irradiato)
        for (int ora = 1; ora <= 24; ++ora)
            d.Execute("INSERT INTO CorrDTeTettoTav20 VALUES ('IRRADIATO', ?, ?, ?)", {p[0], ora, Onda(12, p[2], 14 + p[1], ora)});
    struct TTetto {
        const char *Tipo;
        double Media, Ampiezza;
    };
    for (const TTetto &t : {TTetto{"OMBRA", 2, 3}, TTetto{"BAGNATO", 4, 5}, TTetto{"ACQUA", 3, 4}})
        for (double peso : {100.0, 200.0, 300.0})
            for (int ora = 1; ora <= 24; ++ora)
                d.Execute("INSERT INTO CorrDTeTettoTav20 VALUES (?, ?, ?, ?)",
                          {std::string(t.Tipo), peso, ora, Onda(t.Media, t.Ampiezza * 300 / (peso + 200), 15 + peso / 50, ora)});
    // The equivalent differences hold for a design difference of 8 K and a daily range of 11 K.
    for (double dt : {-16.0, -12.0, -8.0, -4.0})
        for (int r = 4; r <= 20; ++r) d.Execute("INSERT INTO Tav20A VALUES (?, ?, ?)", {dt, double(r), dt - 8 + 0.5 * (11 - r)});
    for (int dt = 0; dt <= 20; dt += 2)
        for (int r = 4; r <= 20; ++r)
            d.Execute("INSERT INTO Tav20A VALUES (?, ?, ?)", {double(dt), double(r), dt - 8 + 0.5 * (11 - r)});

    // Rooms: what the structure gives back per kelvin of indoor swing, W/m² K.
    for (const char *variazione : {"REGOLARI", "BRUSCHE", "CONTINUE"})
        for (double peso : {150.0, 500.0, 750.0})
            for (double perc : {25.0, 50.0, 75.0})
                for (int ore : {12, 16, 24})
                    for (int t = 0; t <= 4; ++t)
                        d.Execute("INSERT INTO Tav13 VALUES (?, ?, ?, ?, ?, ?)",
                                  {std::string(variazione), peso, perc, ore, t, std::round(10 * (1 + peso / 250) * (24.0 / ore)) / 10});
    // Lamps lit for ten hours: the share of their power that reaches the load
    // climbs while they are on and fades once they are off, the slower the heavier the room.
    for (int descrizione = 1; descrizione <= 3; ++descrizione)
        for (int ore : {12, 16, 24})
            for (double peso : {150.0, 500.0, 750.0})
                for (int q = 0; q <= 47; ++q) {
                    // The stored share of the power comes out after switch-off.
                    const double tau = peso / 100, quota = 0.55 + 0.05 * descrizione;
                    const double f = q < 10 ? 1 - quota * std::exp(-q / tau)
                                            : quota * (1 - std::exp(-10 / tau)) * std::exp(-(q - 10) / tau);
                    // A plant on for fewer hours meets what was stored at its start.
                    const double k = ore == 24 ? 1.0 : ore == 16 ? 1.1 : 1.2;
                    d.Execute("INSERT INTO Tav12 VALUES (?, ?, ?, ?, ?)",
                              {descrizione, ore, peso, q, std::round(100 * std::min(1.0, f * k)) / 100});
                }
    d.ExecuteNative("COMMIT");
}

} // namespace kelvo::golden::estalon
