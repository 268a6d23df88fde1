/*
 * Fills the shared monthly and hourly weather arrays from DatiEdificio and the method's tables.
 * The table lookups are keyed by the upper-cased month name, so CostruisciNomiMesi has to run
 * before them. The temperatures form a chain: CalcolaCorrezioneEscursione feeds
 * CalcolaTempMaxMese, which feeds CalcolaTempOrarie, which feeds CalcolaDeltaT. In the same way
 * CalcolaFattoreIrraggiamento must precede CalcolaIrrMaxPareti. Values that fall between two table
 * rows come from InterpolaLineare.
 */
#include "apps/estalon/GeometriaSolare.h"

#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/dmArchivi.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <numbers>

namespace kelvo::estalon {

namespace {

// Both end months count: 6 to 9 gives 4. A range whose last month precedes the first gives 0 or
// less, which must not reach a conversion to size_t.
int NumeroMesi() { return DatiEdificio.UltimoMese - DatiEdificio.PrimoMese + 1; }

std::string ChiaveMese(int i) { return Utf8Upper(NomiMesi[size_t(i)]); }

// The multiple of ten at or below a latitude, as the tables step.
double DecinaInferiore(double x)
{
    // 47.5 becomes 47, then 47 - 7 = 40.
    const int64_t n = int64_t(std::trunc(x));
    return double(n - n % 10);
}

// Exact comparison: a value slightly off a row, such as 40.01, is no match and goes to
// interpolation.
bool Tra(double x, std::initializer_list<double> valori)
{
    for (double v : valori)
        if (x == v) return true;
    return false;
}

double IrrMax(TTabelleMetodo &tabelle, double latitudine, const std::string &mese, const std::string &orientamento)
{
    return tabelle.Valore(TTabella::IrrMaxTav6, "IrrMax",
                         {{"Latitudine", latitudine}, {"Mese", mese}, {"Orientamento", orientamento}});
}

// The values follow the order of the columns asked for: azimuth at 0, altitude at 1.
std::vector<double> Sole(TTabelleMetodo &tabelle, double latitudine, int ora, const std::string &mese)
{
    return tabelle.Cerca(TTabella::AzimutAltezzaTAV18, std::vector<std::string>{"AZIMUT", "ALTEZZA"},
                         {{"LATITUDINE", latitudine}, {"ORA", ora}, {"MESE", mese}});
}

} // namespace

// Starts from y1 and moves towards y2 in proportion to the distance from x1; the sign carries the
// direction because the differences are absolute. Callers pass the lower row as x1 and keep x
// between the two; x1 and x2 must differ. With x 42 between 40 and 50, y1 100 and y2 80: 100 - 2 ×
// 20 / 10 = 96.
double InterpolaLineare(double x, double x2, double x1, double y2, double y1)
{
    const double segno = y1 > y2 ? -1.0 : 1.0;
    return y1 + segno * std::fabs(x - x1) * std::fabs(y2 - y1) / std::fabs(x1 - x2);
}

void CostruisciNomiMesi(int primo, int ultimo)
{
    static const char *const kMesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                        "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    // A reversed range gives an empty list instead of a negative count turned into a huge size.
    NomiMesi.assign(size_t(std::max(ultimo - primo + 1, 0)), std::string());
    for (size_t i = 0; i < NomiMesi.size(); ++i) {
        const int mese = primo + int(i);
        // A number outside 1 to 12 leaves its name empty, so the index still matches the month's
        // offset from the first.
        if (mese >= 1 && mese <= 12) NomiMesi[i] = kMesi[mese - 1];
    }
}

void CalcolaCorrezioneEscursione(TTabelleMetodo &tabelle, double escursione)
{
    const int mesi = NumeroMesi();
    if (mesi <= 0) return;
    CorrezioneEscursioneMese.assign(size_t(mesi), 0.0);
    auto correzione = [&](double riga, int i) {
        return tabelle.Valore(TTabella::CorrEscTermAnnTav3, "CORREZIONE",
                             {{"ESCURSIONEANNUALE", riga}, {"MESE", ChiaveMese(i)}, {"TEMP_BS_BU", "SECCA"}});
    };
    for (int i = 0; i < mesi; ++i) {
        if (Tra(escursione, {25, 30, 35, 40, 45, 50, 55, 60, 65})) {
            CorrezioneEscursioneMese[size_t(i)] = correzione(escursione, i);
            continue;
        }
        // Integer division finds the row of five below: 37.5 becomes 37, then 35, and is read
        // between 35 and 40.
        const double inferiore = double(int64_t(std::trunc(escursione)) / 5 * 5), superiore = inferiore + 5;
        CorrezioneEscursioneMese[size_t(i)] =
            InterpolaLineare(escursione, superiore, inferiore, correzione(superiore, i), correzione(inferiore, i));
    }
}

// Reads CorrezioneEscursioneMese by month, so the correction must have been computed for the same
// range of months.
void CalcolaTempMaxMese()
{
    const int mesi = NumeroMesi();
    if (mesi <= 0) return;
    TempEsternaMaxMese.assign(size_t(mesi), 0.0);
    for (size_t i = 0; i < size_t(mesi); ++i)
        TempEsternaMaxMese[i] = DatiEdificio.TempEsternaEstiva + CorrezioneEscursioneMese[i];
}

void CalcolaTempOrarie()
{
    const int mesi = NumeroMesi();
    if (mesi <= 0) return;
    const double d = DatiEdificio.EscursioneGiornaliera, ampiezza = d / 2;
    TempEsternaOraria.assign(size_t(mesi), TMatrice1D(24, 0.0));
    for (size_t i = 0; i < size_t(mesi); ++i) {
        // The month's maximum less half the daily range, so that the wave tops out at the maximum:
        // 32 with a range of 10 gives a mean of 27 and an amplitude of 5, reaching almost 32 at
        // hour 14.
        const double media = TempEsternaMaxMese[i] - d + d / 2;
        for (int k = 0; k < 24; ++k) {
            // The daily wave starts at hour 8, over 23 steps.
            const int n = k >= 8 ? k - 8 : k + 16;
            TempEsternaOraria[i][size_t(k)] = media + ampiezza * std::sin(2 * std::numbers::pi * n / 23);
        }
    }
}

void CalcolaDeltaT()
{
    const int mesi = NumeroMesi();
    if (mesi <= 0) return;
    // Hours with the plant off keep this 0. With the plant on, the difference is negative when it
    // is cooler outside than inside.
    DeltaTOrario.assign(size_t(mesi), TMatrice1D(24, 0.0));
    for (size_t i = 0; i < size_t(mesi); ++i)
        for (size_t k = 0; k < 24; ++k)
            if (DatiEdificio.ProfiloImpianto[k] != 0)
                DeltaTOrario[i][k] = TempEsternaOraria[i][k] - DatiEdificio.TempInternaEstiva;
}

void CalcolaFattoreIrraggiamento()
{
    const Edificio &e = DatiEdificio;
    // 0.7 % more for each full 300 m: 700 m counts as two steps and gives 1.014.
    const double fa = e.Altitudine >= 300 ? 1 + 0.007 * std::trunc(e.Altitudine / 300) : 1.0;
    // A FattoreF of 0 counts as 1; used as it is, it would bring the irradiation of the external
    // walls to 0.
    const double ff = e.FattoreF == 0 ? 1.0 : e.FattoreF;
    // A dew point of 0 is one not given (Kelvo writes no other value): no
    // correction, as for the irradiation factor.
    double fr = 1.0;
    if (e.TempRugiada != 0 && e.TempRugiada != 19.5) {
        const double d = e.TempRugiada - 19.5;
        fr = d < 0 ? 1 + 0.13 * d / 10 : 1 - 0.13 * d / 10;
    }
    FattoreCorrezioneIrr = fa * ff * fr;
}

// Writes by index into IrrMaxParete, which must already have a place for each month, dwelling,
// room and wall. Walls that are not external are skipped and keep the value they had.
void CalcolaIrrMaxPareti(TTabelleMetodo &tabelle)
{
    const int mesi = NumeroMesi();
    const double lat = DatiEdificio.Latitudine;
    const bool esatta = Tra(lat, {0, 10, 20, 30, 40, 50});
    // Used only when the latitude is not on a row: 42 reads the rows 40 and 50.
    const double inferiore = DecinaInferiore(lat), superiore = inferiore + 10;
    for (int m = 0; m < mesi; ++m) {
        const std::string mese = ChiaveMese(m);
        for (size_t a = 0; a < DatiEdificio.Alloggi.size(); ++a) {
            const auto &ambienti = DatiEdificio.Alloggi[a].Ambienti;
            for (size_t r = 0; r < ambienti.size(); ++r) {
                const auto &pareti = ambienti[r].Pareti;
                for (size_t w = 0; w < pareti.size(); ++w) {
                    if (Utf8Upper(pareti[w].EsternaInterna) != "ESTERNA") continue;
                    std::string orientamento = Utf8Upper(pareti[w].Orientamento);
                    if (orientamento == "ORIZZONTALE") orientamento = "ORIZZ";
                    const double valore =
                        esatta ? IrrMax(tabelle, lat, mese, orientamento)
                               : InterpolaLineare(lat, superiore, inferiore,
                                                  IrrMax(tabelle, superiore, mese, orientamento),
                                                  IrrMax(tabelle, inferiore, mese, orientamento));
                    IrrMaxParete[size_t(m)][a][r][w] = valore * FattoreCorrezioneIrr;
                }
            }
        }
    }
}

void CalcolaPosizioneSole(TTabelleMetodo &tabelle, double latitudine)
{
    const int mesi = NumeroMesi();
    if (mesi <= 0) return;
    AzimutSolare.assign(size_t(mesi), TMatrice1D(24, 0.0));
    AltezzaSolare.assign(size_t(mesi), TMatrice1D(24, 0.0));
    // A latitude on a row, or outside 0 to 50, is looked up as it is.
    const bool interpola = latitudine > 0 && latitudine < 50 && std::fmod(latitudine, 10) != 0;
    const double inferiore = DecinaInferiore(latitudine), superiore = inferiore + 10;
    for (int i = 0; i < mesi; ++i) {
        const std::string mese = ChiaveMese(i);
        // Hours outside 6 to 18, and those with the plant off, stay at 0 in both arrays.
        for (int k = 6; k <= 18; ++k) {
            if (DatiEdificio.ProfiloImpianto[size_t(k)] == 0) continue;
            double azimut, altezza;
            if (interpola) {
                const std::vector<double> basso = Sole(tabelle, inferiore, k, mese);
                const std::vector<double> alto = Sole(tabelle, superiore, k, mese);
                azimut = InterpolaLineare(latitudine, superiore, inferiore, alto[0], basso[0]);
                altezza = InterpolaLineare(latitudine, superiore, inferiore, alto[1], basso[1]);
            } else {
                const std::vector<double> v = Sole(tabelle, latitudine, k, mese);
                azimut = v[0];
                altezza = v[1];
            }
            AzimutSolare[size_t(i)][size_t(k)] = azimut;
            AltezzaSolare[size_t(i)][size_t(k)] = altezza;
        }
    }
}

} // namespace kelvo::estalon
