// Monthly shading factors of a window under the Lombardy method: none, a
// curtain of tabulated factor, or a solar screen whose total transmittance
// with the glazing (simplified method of UNI EN 13363-1) is weighted by the
// share of each month during which the screen is in use for the exposure.

#include "document/loader/EngineLoader.h"

#include "engine/core/Types.h"

#include <string>

namespace kelvo::engine {

namespace {

constexpr int kNessunoSchermo = 1;
constexpr int kTendaggio = 2;
constexpr int kSchermoIntegrato = 3; // its properties are those of the fabric alone

EUNIException CodiceNonValido(int Valore, const char *Colonna)
{
    return EUNIException("Schermatura solare: Valore " + std::to_string(Valore) + " non valido per " + Colonna);
}

// Factor of each TipoTendaggio code.
constexpr double kFattoriTendaggio[8] = {0.4, 0.65, 0.8, 0.95, 0.55, 0.75, 0.95, 0.42};

// Share of the month in use by month, for the south, east or west, north and
// horizontal exposures.
constexpr double kFrazioneUso[12][4] = {
    {0.75, 0.5, 0, 0.4},    {0.7, 0.5, 0, 0.5},    {0.65, 0.55, 0, 0.55},   {0.55, 0.55, 0.1, 0.6},
    {0.4, 0.55, 0.25, 0.6}, {0.35, 0.55, 0.3, 0.65}, {0.45, 0.6, 0.35, 0.7}, {0.5, 0.6, 0.15, 0.65},
    {0.65, 0.6, 0, 0.6},    {0.75, 0.55, 0, 0.55}, {0.75, 0.5, 0, 0.45},    {0.75, 0.5, 0, 0.4},
};
enum { cSud, cEstOvest, cNord, cOrizzontale };

double FrazioneUso(int Mese, int Esposizione)
{
    const double *f = kFrazioneUso[Mese];
    using enum TUNIEsposizione;
    switch (Esposizione) {
    case int(ueSud): return f[cSud];
    case int(ueEst):
    case int(ueOvest): return f[cEstOvest];
    case int(ueNord): return f[cNord];
    case int(ueSudEst):
    case int(ueSudOvest): return (f[cSud] + f[cEstOvest]) / 2;
    case int(ueNordEst):
    case int(ueNordOvest): return (f[cEstOvest] + f[cNord]) / 2;
    default: return f[cOrizzontale]; // horizontal, and any code without an orientation
    }
}

// Solar transmittance of the fabric by transparency code; a screen without
// the code reads as half transparent.
double Trasmittanza(int Trasparenza)
{
    switch (Trasparenza) {
    case 0: return 0.5;
    case 1: return 0.0;
    case 2: return 0.2;
    case 3: return 0.4;
    default: throw CodiceNonValido(Trasparenza, "TrasparenzaSchermoSolare");
    }
}

// Solar reflectance of the fabric by transparency and colour (light to dark).
double Riflettanza(int Trasparenza, int Colore)
{
    static constexpr double r[3][4] = {{0.7, 0.5, 0.3, 0.1}, {0.6, 0.4, 0.2, 0.1}, {0.4, 0.3, 0.2, 0.1}};
    if (Trasparenza < 1 || Trasparenza > 3) throw CodiceNonValido(Trasparenza, "TrasparenzaSchermoSolare");
    if (Colore < 1 || Colore > 4) throw CodiceNonValido(Colore, "ColoreSchermoSolare");
    return r[Trasparenza - 1][Colore - 1];
}

struct TSchermo {
    double tau, rho;
    double alfa() const { return 1 - tau - rho; }
};

// Total solar energy transmittance of glazing (g, Ug) and screen by the
// screen's position: 1 and 4 outside, 2 and 5 inside, 3 between the panes.
double gTotale(int Posizione, const TSchermo &s, double g, double Ug)
{
    constexpr double G1 = 5, G3 = 3;
    switch (Posizione) {
    case 1:
    case 4: {
        constexpr double G2 = 10;
        const double G = 1 / (1 / Ug + 1 / G1 + 1 / G2);
        return s.tau * g + s.alfa() * G / G2 + s.tau * (1 - g) * G / G1;
    }
    case 2:
    case 5: {
        constexpr double G2 = 30;
        const double G = 1 / (1 / Ug + 1 / G2);
        return g * (1 - g * s.rho - s.alfa() * G / G2);
    }
    case 3: {
        const double G = 1 / (1 / Ug + 1 / G3);
        return s.tau * g + g * (s.alfa() + (1 - g) * s.rho) * G / G3;
    }
    default: return g;
    }
}

} // namespace

TEngineLoader::TFattoriSchermatura TEngineLoader::CalcolaFattoriSchermatura(int TipoSchermo, int Posizione,
                                                                            int Trasparenza, int Colore,
                                                                            int TipoTendaggio, int Esposizione,
                                                                            double g, double Ug)
{
    TFattoriSchermatura r;
    if (TipoSchermo == kNessunoSchermo) {
        r.FattoreRiduzione.fill(1);
        return r;
    }
    if (TipoSchermo == kTendaggio) {
        if (TipoTendaggio < 0 || TipoTendaggio > 7) throw CodiceNonValido(TipoTendaggio, "TipoTendaggio");
        r.FattoreRiduzione.fill(kFattoriTendaggio[TipoTendaggio]);
        return r;
    }
    // The factors of a screen are the window's whole transmittance, not a reduction of it.
    r.Assoluto = true;
    double gChiuso = g, gAperto = g;
    if (Posizione >= 1 && Posizione <= 5) {
        TSchermo chiuso, aperto;
        const double tau0 = Trasmittanza(Trasparenza);
        if (TipoSchermo == kSchermoIntegrato) {
            // The screen's own reflectance, as for the other kinds; a fabric
            // without a transparency code has no reflectance in the table and
            // reads as half transmitting, half reflecting.
            const double rho0 = Trasparenza == 0 ? tau0 : Riflettanza(Trasparenza, Colore);
            chiuso = aperto = {tau0, rho0};
        } else {
            const double rho0 = Riflettanza(Trasparenza, Colore);
            chiuso = {0.65 * tau0 + 0.15 * rho0, (0.7 * tau0 + 0.75) * rho0};
            aperto = {0.7 * chiuso.tau + 0.3, 0.7 * chiuso.rho};
        }
        gChiuso = gTotale(Posizione, chiuso, g, Ug);
        gAperto = gTotale(Posizione, aperto, g, Ug);
    }
    for (int m = 0; m < 12; ++m) {
        const double f = FrazioneUso(m, Esposizione);
        r.FattoreRiduzione[size_t(m)] = gChiuso * f + gAperto * (1 - f);
    }
    return r;
}

} // namespace kelvo::engine
