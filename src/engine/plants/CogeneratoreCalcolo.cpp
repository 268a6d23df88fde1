// The monthly calculation of the cogeneration unit (UNI/TS 11300-4): the
// storage the unit can use, the fractional method, the typical day with its
// hourly dispatch without storage and its dispatch through the storage, and
// the indicators of the year.

#include "engine/plants/Cogeneratore.h"

#include "engine/core/Clima.h"
#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/core/Types.h"
#include "engine/core/Utils.h"
#include "engine/plants/PlantsLocali.h"
#include "engine/plants/TabelleGeneratori.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;


// Fractional method, covered fraction for 0.6 <= Beta <= 1 with a small
// storage: upper bounds of the Beta classes (the last class open) and the
// values for one and two units.
constexpr double kClassiA[7] = {0.625, 0.65, 0.7, 0.75, 0.8, 0.9, 0.95};
// One row more than kClassiA has bounds, the last for Beta above 0.95; the column is the number of
// units less one. Beta 0.72 falls in class 3 (up to 0.75): 0.615 for one unit, 0.62 for two.
constexpr double kTabellaA[8][2] = {
    {0.6, 0.6},     {0.605, 0.609}, {0.61, 0.615},  {0.615, 0.62},
    {0.62, 0.625},  {0.609, 0.63},  {0.597, 0.64},  {0.48, 0.65},
};
// ... and for 1 < Beta <= 9, for one, two and three units.
constexpr double kClassiB[11] = {1.25, 1.5, 1.75, 2, 2.5, 3, 4, 5, 6, 7, 8};
// A zero means the table gives no coverage, and CalcolaFrazionale then simulates the month by the
// hour. This happens above Beta 2.5 with one unit and above 7 with two.
constexpr double kTabellaB[12][3] = {
    {0.285, 0.7, 0.744}, {0.242, 0.71, 0.751}, {0.198, 0.72, 0.757}, {0.165, 0.6, 0.764},
    {0.09, 0.5, 0.77},   {0, 0.4, 0.731},      {0, 0.3, 0.693},      {0, 0.263, 0.654},
    {0, 0.227, 0.616},   {0, 0.19, 0.577},     {0, 0, 0.539},        {0, 0, 0.5},
};

// Index of the first class whose upper bound is not below Beta. The bounds must ascend, because
// the first match wins; a Beta beyond them all gives N, the open last row of the tables.
template <size_t N>
int ClasseBeta(const double (&Limiti)[N], double Beta)
{
    for (size_t i = 0; i < N; ++i)
        if (IsLessOrEqual(Beta, Limiti[i])) return int(i);
    return int(N);
}

// Hourly profile of the outdoor temperature: fraction of the daily range
// at hours 1..24 (rows), January to December (columns).
constexpr double kProfiloOrario[24][12] = {
    {-0.23, -0.23, -0.27, -0.29, -0.34, -0.34, -0.34, -0.32, -0.28, -0.25, -0.25, -0.23},
    {-0.26, -0.27, -0.32, -0.34, -0.39, -0.4, -0.38, -0.36, -0.31, -0.28, -0.27, -0.25},
    {-0.28, -0.31, -0.35, -0.38, -0.43, -0.44, -0.43, -0.41, -0.34, -0.32, -0.3, -0.38},
    {-0.31, -0.34, -0.37, -0.42, -0.47, -0.49, -0.47, -0.44, -0.38, -0.35, -0.33, -0.31},
    {-0.33, -0.37, -0.4, -0.45, -0.49, -0.5, -0.49, -0.46, -0.41, -0.38, -0.35, -0.33},
    {-0.35, -0.39, -0.41, -0.46, -0.46, -0.46, -0.47, -0.46, -0.43, -0.4, -0.38, -0.35},
    {-0.37, -0.41, -0.43, -0.45, -0.41, -0.38, -0.41, -0.45, -0.44, -0.42, -0.39, -0.35},
    {-0.35, -0.38, -0.38, -0.37, -0.29, -0.25, -0.29, -0.37, -0.38, -0.38, -0.36, -0.34},
    {-0.28, -0.28, -0.24, -0.19, -0.11, -0.08, -0.11, -0.19, -0.21, -0.24, -0.24, -0.26},
    {-0.17, -0.13, -0.04, 0.06, 0.12, 0.13, 0.11, 0.06, 0.03, -0.02, -0.07, -0.14},
    {0.01, 0.05, 0.16, 0.27, 0.31, 0.3, 0.29, 0.28, 0.26, 0.2, 0.13, 0.02},
    {0.19, 0.22, 0.31, 0.39, 0.41, 0.39, 0.39, 0.4, 0.39, 0.35, 0.3, 0.21},
    {0.43, 0.41, 0.44, 0.47, 0.47, 0.45, 0.45, 0.47, 0.49, 0.48, 0.48, 0.44},
    {0.57, 0.53, 0.53, 0.52, 0.49, 0.48, 0.48, 0.5, 0.54, 0.55, 0.58, 0.58},
    {0.61, 0.58, 0.55, 0.53, 0.5, 0.49, 0.49, 0.51, 0.54, 0.56, 0.6, 0.61},
    {0.59, 0.57, 0.54, 0.5, 0.48, 0.47, 0.48, 0.5, 0.5, 0.53, 0.56, 0.57},
    {0.5, 0.5, 0.47, 0.44, 0.43, 0.42, 0.43, 0.46, 0.42, 0.44, 0.47, 0.47},
    {0.37, 0.38, 0.37, 0.35, 0.36, 0.35, 0.36, 0.38, 0.32, 0.32, 0.33, 0.34},
    {0.18, 0.21, 0.23, 0.23, 0.26, 0.26, 0.27, 0.27, 0.19, 0.16, 0.14, 0.15},
    {0.02, 0.07, 0.09, 0.11, 0.14, 0.15, 0.16, 0.16, 0.07, 0.03, -0.01, 0},
    {-0.06, -0.02, 0, 0.01, 0.02, 0.04, 0.05, 0.04, -0.02, -0.06, -0.09, -0.08},
    {-0.12, -0.08, -0.09, -0.1, -0.11, -0.1, -0.09, -0.09, -0.11, -0.12, -0.14, -0.12},
    {-0.16, -0.13, -0.16, -0.18, -0.21, -0.21, -0.2, -0.19, -0.19, -0.18, -0.18, -0.16},
    {-0.2, -0.18, -0.22, -0.25, -0.27, -0.28, -0.28, -0.27, -0.24, -0.23, -0.23, -0.2},
};

// Stirling units: corrections of thermal output, electric output and fuel
// input after a load change, by current load factor (rows 0.0..1.0) and the
// previous hour's (columns 0.0..1.0).
using TTabellaStirling = double[11][11];
// The diagonal and everything above it are 1: a steady or falling load is not corrected. Only a
// rise changes the output, as from off to full load, where the factor is 0.98.
constexpr TTabellaStirling kStirlingTermico = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.039, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.078, 1.039, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.118, 1.078, 1.049, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.157, 1.118, 1.079, 1.039, 1, 1, 1, 1, 1, 1, 1},
    {1.196, 1.157, 1.109, 1.078, 1.039, 1, 1, 1, 1, 1, 1},
    {1.158, 1.132, 1.104, 1.079, 1.053, 1.026, 1, 1, 1, 1, 1},
    {1.148, 1.127, 1.089, 1.084, 1.063, 1.042, 1.021, 1, 1, 1, 1},
    {1.137, 1.12, 1.073, 1.086, 1.069, 1.052, 1.034, 1.017, 1, 1, 1},
    {1.127, 1.113, 1.056, 1.085, 1.07, 1.056, 1.042, 1.028, 1.014, 1, 1},
    {0.98, 0.982, 0.984, 0.986, 0.988, 0.99, 0.992, 0.994, 0.996, 0.998, 1},
};
constexpr TTabellaStirling kStirlingElettrico = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.007, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.014, 1.007, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.021, 1.014, 1.018, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.028, 1.021, 1.027, 1.007, 1, 1, 1, 1, 1, 1, 1},
    {1.035, 1.028, 1.035, 1.014, 1.007, 1, 1, 1, 1, 1, 1},
    {1.019, 1.016, 1.03, 1.009, 1.006, 1.003, 1, 1, 1, 1, 1},
    {1.015, 1.013, 1.019, 1.009, 1.006, 1.004, 1.002, 1, 1, 1, 1},
    {1.012, 1.01, 1.008, 1.007, 1.006, 1.004, 1.003, 1.001, 1, 1, 1},
    {1.008, 1.007, 0.997, 1.005, 1.004, 1.004, 1.003, 1.002, 1.001, 1, 1},
    {0.958, 0.963, 0.967, 0.971, 0.975, 0.979, 0.983, 0.988, 0.992, 0.996, 1},
};
// The last row is all 1, so a unit reaching full load burns its nominal fuel whatever it did the
// hour before; a rise to a partial load costs more.
constexpr TTabellaStirling kStirlingCombustibile = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.078, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.156, 1.078, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.233, 1.156, 1.097, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.311, 1.233, 1.156, 1.078, 1, 1, 1, 1, 1, 1, 1},
    {1.389, 1.311, 1.214, 1.156, 1.078, 1, 1, 1, 1, 1, 1},
    {1.324, 1.27, 1.209, 1.162, 1.108, 1.054, 1, 1, 1, 1, 1},
    {1.305, 1.262, 1.185, 1.174, 1.131, 1.087, 1.044, 1, 1, 1, 1},
    {1.286, 1.25, 1.158, 1.179, 1.143, 1.107, 1.072, 1.036, 1, 1, 1},
    {1.267, 1.237, 1.129, 1.178, 1.148, 1.119, 1.089, 1.059, 1.03, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

// The factor of a Stirling table at the current and previous load factors,
// between the grid values around them.
double FattoreStirling(const TTabellaStirling &Tabella, double Corrente, double Precedente)
{
    // Truncation picks the grid line at or below the factor, and the clamp keeps the index inside
    // the table.
    const int r = std::clamp(int(std::trunc(10 * Corrente)), 0, 10);
    const int c = std::clamp(int(std::trunc(10 * Precedente)), 0, 10);
    // At a factor of 1 the upper index stays at 10 and coincides with the lower one, so no row or
    // column past the table is read.
    const int r2 = std::min(r + 1, 10), c2 = std::min(c + 1, 10);
    // The previous hour runs along the columns and the current one along the rows, and corners and
    // coordinates must keep this order. Current 0.55 and previous 0.32 use rows 5 and 6 and
    // columns 3 and 4, in the thermal table 1.078, 1.039, 1.079 and 1.053.
    return BilinearInterpolation(Precedente, Corrente, Tabella[r2][c2], Tabella[r2][c], Tabella[r][c2],
                                 Tabella[r][c], c2 / 10.0, c / 10.0, r2 / 10.0, r / 10.0);
}

// Auxiliaries netted against the electricity produced: what is left of
// either; the two are never both positive.
void CompensaAusiliari(double &Elettricita, double &Ausiliari)
{
    // With 5 kWh produced and 0.2 of auxiliaries, 4.8 and 0 remain; with 0.1 produced, 0 and 0.1.
    // Each branch subtracts before it zeroes, since the zeroed value is the one subtracted.
    if (IsLessOrEqual(Ausiliari, Elettricita)) {
        Elettricita -= Ausiliari;
        Ausiliari = 0;
    } else {
        Ausiliari -= Elettricita;
        Elettricita = 0;
    }
}

std::string NomeUnita(int32_t ID) { return "Cogeneratore " + std::to_string(ID); }

} // namespace

int TUNICogeneratore::GiorniMese(int Mese) const
{
    // The engine:: prefix is needed to reach the calendar table, because the method's own name
    // hides it here.
    if (IsAcquaCalda()) return engine::GiorniMese[Mese];
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    // A heating-only unit without a plant has no running days, so the result is 0.
    return centrale ? centrale->GetPeriodoRiscaldamento()->GetGiorniMese(Mese) : 0;
}

// Works for power and energy alike: CalcolaGeneratore passes the nominal output, CalcolaFrazionale
// the month's heat. The efficiency is a percentage, so 50 of heat at 50 % needs 100 of fuel.
double TUNICogeneratore::PotenzaCombustibile(double Q) const
{
    if (std::abs(Fetater) <= kEps)
        throw EUNIException(NomeUnita(GetID()) + ": rendimento termico nullo, la potenza del combustibile non può "
                                                 "essere calcolata");
    return Q / Fetater * 100;
}

// On entry Qgnout holds the load asked of the unit; the dispatch replaces it with the heat
// delivered. The storage comes first because both methods read FAlfa, and the indicators come last
// because they add up the results of the months.
void TUNICogeneratore::CalcolaGeneratore()
{
    // The nominal output divides the load in every dispatch, so a zero is stopped before any
    // result is touched.
    if (std::abs(GetPnh()) <= kEps)
        throw EUNIException(NomeUnita(GetID()) + ": potenza termica nominale nulla, il carico non può essere "
                                                 "ripartito");
    // Months without load are skipped later, so the old results have to be cleared here. Ft0 and
    // Ft1 need it for another reason: the dispatches add to their previous value.
    GetQgnin()->Clear();
    GetQgnaux()->Clear();
    GetQelout()->Clear();
    CalcolaAccumulo();
    FBeta->Clear();
    FXcg->Clear();
    for (const auto &m : {FFCterm, FPcgterout, FPcgelout, FPcgpin, FPgnouth, FPgnoutw}) m->Clear();
    Ft0->Clear();
    Ft1->Clear();
    Getta()->Clear();

    // Only the typical day with a variable load curve keeps the points entered by the user. In the
    // other cases the curve is generated again, also for the fractional method, which may fall
    // back on the hourly simulation for single months.
    if (FMetodo == TUNICogeneratoreMetodo::ueCogeneratoreMetodoGiornoTipo &&
        FCurvaPrestazionaleMetodo == TUNICogeneratoreCurvaPrestazionale::ueCogeneratoreCurvaPrestazionaleCaricoVariabile)
        FCurvaPrestazionale->Ordina();
    else {
        FCurvaPrestazionale->GeneraCurvaNormalizzata(FTipo, FPel, GetPnh(), PotenzaCombustibile(GetPnh()));
        const int n = FCurvaPrestazionale->GetCount();
        // The lowest electrical load factor follows the generated curve, taken from its last
        // point, and replaces a value entered before.
        FFCelmin = FCurvaPrestazionale->IUNICurvaPrestazionale::GetItem(n - 1)->GetFCel();
    }

    // A Stirling unit takes the typical day even when the fractional method is chosen.
    if (FMetodo == TUNICogeneratoreMetodo::ueCogeneratoreMetodoGiornoTipo ||
        FTipo == TUNICogeneratoreTipo::ueCogeneratoreStirling)
        CalcolaGiornoTipo();
    else
        CalcolaFrazionale();
    CalcolaIndicatori();
}

// Finds the heat the storage can hold, FQcgs, and for each month the capacity the load would want.
// Their ratio FAlfa then decides how the dispatches are mixed: 0 is no usable storage, 1 or more
// is enough.
void TUNICogeneratore::CalcolaAccumulo()
{
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    double volume = 0;
    if (centrale) {
        IUNIAccumuliPtr accumuli = centrale->GetAccumuli();
        for (int i = 0; i < accumuli->GetCount(); ++i) {
            const IUNIAccumuloPtr a = accumuli->GetItem(i);
            const TUNIServizi s = a->GetServizi();
            // A storage that serves both services of the unit meets the condition once and its
            // volume is counted once.
            if ((IsRiscaldamento() && s.Contains(ueServizioRiscaldamento)) ||
                (IsAcquaCalda() && s.Contains(ueServizioAcquaCalda)))
                volume += a->GetVbu();
        }
    }
    // Litres become cubic metres, then kilograms of water, then kJ through the specific heat 4186
    // J/(kg K), and kWh by 3600. 1000 litres over 30 K hold about 34.9 kWh.
    FQcgs = volume / 1000 * 1000 * 4186 / 1000 * (FTcgoutmax - FTdoutavg) / 3600;

    const double Pmax = GetPnh() * FNcg;
    for (int m = 1; m <= 12; ++m) {
        const double c = centrale ? centrale->GetPeriodoRiscaldamento()->GetGiorniMese(m) : 0;
        const double D = engine::GiorniMese[m];
        // The heating demand is spread over the heating days only; the test on c avoids dividing
        // by zero in months without heating.
        const double qh = centrale && c > 0 ? centrale->GetQdinh()->GetValue(m) / c : 0;
        const double qw = centrale ? centrale->GetQdinw()->GetValue(m) / D : 0;
        // A heating day wants a quarter of its heating demand and 0.29 of its hot water, but no
        // more than three hours of all the units at full output. A day without heating wants only
        // the hot water part, up to four hours.
        const double o = std::min(0.25 * qh + 0.29 * qw, 3 * Pmax);
        const double u = std::min(0.29 * qw, 4 * Pmax);
        // The two kinds of day are weighted by their number: with 15 heating days out of 30, the
        // result is half of o and half of u.
        const double desiderato = c * o / D + u * (1 - c / D);
        FQcgsdes->SetValue(m, desiderato);
        // A month that wants no storage carries no load: its ratio is never read.
        FAlfa->SetValue(m, std::abs(desiderato) > kEps ? FQcgs / desiderato : 0);
    }
}

// Beta is the installed output over the mean load. Below 0.6 the units cover just that fraction.
// Up to 1 they still do if the storage suffices, otherwise a table reduces it. Above 1 full
// coverage needs enough storage.
double TUNICogeneratore::CoperturaFrazionale(int Mese, double Beta) const
{
    const double alfa = FAlfa->GetValue(Mese);
    // The storage is enough when it holds at least the wanted capacity, that is from FAlfa 1
    // upwards.
    const bool accumuloSufficiente = !IsLess(alfa, 1);
    if (IsLess(Beta, 0.6)) return Beta;
    if (IsLessOrEqual(Beta, 1)) {
        // Three units without any storage also cover Beta in full; with a storage that is present
        // but too small they go through the table below.
        if (accumuloSufficiente || (std::abs(alfa) <= kEps && FNcg == 3)) return Beta;
        const int classe = ClasseBeta(kClassiA, Beta);
        if (FNcg < 3) return kTabellaA[classe][FNcg - 1];
        const std::vector<double> tabella = TabellaGeneratori(TUNITabellaGeneratori::uetgCogenerazioneANcg3);
        // The table may have fewer rows than the class asks for, so its size is checked before
        // reading. If the row is absent, a critical error is recorded and the calculation goes on
        // with Beta.
        if (tabella.size() > size_t(classe)) return tabella[size_t(classe)];
        AddUNIError(GetEngine(), TUNIErrorLevel::ueErrorLevelCritical,
                    CodiceErroreTabellaGeneratori(TUNITabellaGeneratori::uetgCogenerazioneANcg3), GetID(), Beta, 0);
        return Beta;
    }
    if (IsLessOrEqual(Beta, 9)) {
        if (accumuloSufficiente) return 1;
        return kTabellaB[ClasseBeta(kClassiB, Beta)][FNcg - 1];
    }
    // Beyond Beta 9 there is no tabulated coverage; the 0 sends the month to the hourly
    // simulation.
    return 0;
}

// Works on the mean load of each month. The covered fraction gives the heat delivered, and fuel,
// auxiliaries and electricity follow from it through the nominal efficiencies, not through the
// curve.
void TUNICogeneratore::CalcolaFrazionale()
{
    // The loads are copied before Qgnout is cleared, because the same collection receives the heat
    // delivered.
    const TUNIMonthValues Lh = GetQgnout()->GetServizio(ueServizioRiscaldamento)->GetValues();
    const TUNIMonthValues Lw = GetQgnout()->GetServizio(ueServizioAcquaCalda)->GetValues();
    GetQgnout()->Clear();
    const double Pnh = GetPnh();
    for (int m = 1; m <= 12; ++m) {
        const double Q = Lh[m] + Lw[m];
        if (!(Q > kEps)) continue;
        const double sh = Lh[m] / Q, sw = 1 - sh;
        const double H = GiorniMese(m) * 24.0;
        const double P = Q / H;
        // The installed power against the mean load: n units running flat out
        // deliver n times one, and the coverage tables are read per number of units.
        const double beta = FNcg * Pnh / P;
        // Two units of 10 kW against a mean load of 25 kW give 0.8, which with too small a storage
        // covers 0.625 of the load.
        FBeta->SetValue(m, beta);
        const double xcg = CoperturaFrazionale(m, beta);
        FXcg->SetValue(m, xcg);
        if (xcg <= kEps) {
            // The table gives no coverage: the month is simulated hour by hour.
            CalcolaMese(m, Lh[m], Lw[m]);
            // CalcolaMese has already written this month's results for both services; going on
            // would overwrite them with zeros.
            continue;
        }
        const double Qc = xcg * Q;
        // Share of full output that one unit needs for the mean load, at most 1. A 10 kW unit
        // facing 5 kW over 720 hours counts 360 equivalent hours, divided between the services by
        // their heat.
        const double f = std::min(P / Pnh, 1.0);
        const double tah = H * f * sh, taw = H * f * sw;
        Getta()->GetServizio(ueServizioRiscaldamento)->SetValue(m, tah);
        Getta()->GetServizio(ueServizioAcquaCalda)->SetValue(m, taw);
        const double F = PotenzaCombustibile(Qc);
        double A = (tah + taw) * FWPn / 1000;
        double E = F * Fetael / 100;
        // Must come before the split by service, so that both services receive the net values in
        // the same proportion.
        CompensaAusiliari(E, A);
        for (const auto &[s, quota] : {std::pair{ueServizioRiscaldamento, sh}, std::pair{ueServizioAcquaCalda, sw}}) {
            GetQgnout()->GetServizio(s)->SetValue(m, Qc * quota);
            GetQgnin()->GetServizio(s)->SetValue(m, F * quota);
            GetQgnaux()->GetServizio(s)->SetValue(m, A * quota);
            GetQelout()->GetServizio(s)->SetValue(m, E * quota);
        }
    }
}

void TUNICogeneratore::CalcolaGiornoTipo()
{
    // Copied first, since CalcolaMese overwrites Qgnout month by month.
    const TUNIMonthValues Lh = GetQgnout()->GetServizio(ueServizioRiscaldamento)->GetValues();
    const TUNIMonthValues Lw = GetQgnout()->GetServizio(ueServizioAcquaCalda)->GetValues();
    for (int m = 1; m <= 12; ++m)
        if (Lh[m] + Lw[m] > kEps) CalcolaMese(m, Lh[m], Lw[m]);
}

// Runs the month without and with storage and mixes the two by FAlfa. At 0.25, three quarters come
// from the hourly dispatch and one quarter from the storage dispatch. Both callers pass a total
// load above kEps, which the division by Lh + Lw relies on.
void TUNICogeneratore::CalcolaMese(int Mese, double Lh, double Lw)
{
    const double alfa = FAlfa->GetValue(Mese);
    const double w = std::min(alfa, 1.0);
    TRisultatoMese r0, r1;
    // A dispatch that would weigh nothing is not run; its result stays at zero and drops out of
    // the mean.
    if (IsLess(alfa, 1)) r0 = CalcolaSenzaAccumulo(Mese, Lh, Lw);
    if (alfa > kEps) r1 = CalcolaConAccumulo(Mese, Lh, Lw);
    const double v = Lh / (Lh + Lw);
    const auto media = [w](double X0, double X1) { return X0 * (1 - w) + X1 * w; };
    const double Qm = media(r0.Q, r1.Q), Fm = media(r0.F, r1.F), Am = media(r0.A, r1.A), Em = media(r0.E, r1.E);
    // t0 adds up the first unit's hourly factors of one day and t1 is its
    // factor while storing: both turn into hours of the month, the measure
    // of the fractional method's ta, which the plant's pump energy takes.
    const double d = GiorniMese(Mese);
    const double tm = media(Ft0->GetValue(Mese) * d, Ft1->GetValue(Mese) * 24 * d);
    for (const auto &[s, quota] : {std::pair{ueServizioRiscaldamento, v}, std::pair{ueServizioAcquaCalda, 1 - v}}) {
        GetQgnout()->GetServizio(s)->SetValue(Mese, quota * Qm);
        GetQgnin()->GetServizio(s)->SetValue(Mese, quota * Fm);
        GetQgnaux()->GetServizio(s)->SetValue(Mese, quota * Am);
        GetQelout()->GetServizio(s)->SetValue(Mese, quota * Em);
        Getta()->GetServizio(s)->SetValue(Mese, quota * tm);
    }
}

void TUNICogeneratore::CalcolaTemperatureOrarie(int Mese)
{
    IUNIEnginePtr engine = GetEngine();
    // The site's climate comes from the engine. The check also covers
    // CalcolaCaricoOrarioRiscaldamento, which runs after this method and uses the engine without
    // testing it.
    if (!engine)
        throw EUNIException(NomeUnita(GetID()) + ": l'unità non appartiene a un motore di calcolo, mancano i dati "
                                                 "climatici del sito");
    const double Te = engine->GetTe()->GetValue(Mese), DT = engine->GetDT()->GetValue(Mese);
    // Outside zone A the profile of the following month is used: January reads the February
    // column, and December wraps round to January.
    const int colonna = engine->GetZonaA() ? Mese : Mese % 12 + 1;
    IUNIHourCollectionPtr th = FTh->GetMonth(Mese);
    // With a mean of 5 degC and a range of 8 K, hour 15 of the January column (0.61) gives 9.88
    // degC.
    for (int h = 1; h <= 24; ++h) th->SetValue(h, Te + DT * kProfiloOrario[h - 1][colonna - 1]);
}

void TUNICogeneratore::CalcolaCaricoOrarioRiscaldamento(int Mese, double Lh)
{
    IUNIHourCollectionPtr carico = FPgnouth->GetMonth(Mese);
    // Cleared before the early return, so a unit that does no heating leaves a month of zeros for
    // the dispatch to add.
    carico->Clear();
    const int d = GiorniMese(Mese);
    if (!IsRiscaldamento() || d <= 0) return;
    const double Te = GetEngine()->GetTe()->GetValue(Mese);
    // The hours share the day's load by their degree-hours below 17 degC.
    // The common divisor 17 - Te only scales them before they are
    // normalised; with a mean of 17 degC or more it would make the shares
    // undefined or negative, so they are taken unscaled.
    const double scala = 17 - Te > kEps ? (17 - Te) * 24 : 1;
    IUNIHourCollectionPtr th = FTh->GetMonth(Mese);
    TUNIHourValues g;
    double G = 0;
    for (int h = 1; h <= 24; ++h) {
        // Hours at 17 degC or warmer get no share. An hour at 7 degC gets twice the load of one at
        // 12 degC, 10 degree-hours against 5.
        g[h] = std::max(17 - th->GetValue(h), 0.0) / scala;
        G += g[h];
    }
    for (int h = 1; h <= 24; ++h) {
        if (G > kEps) g[h] /= G;
        carico->SetValue(h, Lh / d * g[h]);
    }
}

void TUNICogeneratore::CalcolaCaricoOrarioAcquaCalda(int Mese, double Lw)
{
    IUNIHourCollectionPtr carico = FPgnoutw->GetMonth(Mese);
    carico->Clear();
    if (!IsAcquaCalda()) return;
    const double giornaliero = Lw / engine::GiorniMese[Mese];
    // The profile is in percent of the day: an hour at 10 with 8 kWh a day takes 0.8 kWh. The
    // hours add up to the day's load only if the profile adds up to 100.
    for (int h = 1; h <= 24; ++h) carico->SetValue(h, Fpwh->GetValue(h) * giornaliero / 100);
}

// Dispatches one typical day hour by hour with the units in cascade: each takes what it can of the
// remaining load and passes the rest on. The day's totals are then multiplied by the running days.
TUNICogeneratore::TRisultatoMese TUNICogeneratore::CalcolaSenzaAccumulo(int Mese, double Lh, double Lw)
{
    // The temperatures must come first, because the heating load is shared by them.
    CalcolaTemperatureOrarie(Mese);
    CalcolaCaricoOrarioRiscaldamento(Mese, Lh);
    CalcolaCaricoOrarioAcquaCalda(Mese, Lw);
    const double Pnh = GetPnh();
    const IUNIHourCollectionPtr caricoH = FPgnouth->GetMonth(Mese), caricoW = FPgnoutw->GetMonth(Mese);
    const IUNIHourCollectionPtr fcTerm = FFCterm->GetMonth(Mese), terOut = FPcgterout->GetMonth(Mese),
                                elOut = FPcgelout->GetMonth(Mese), pIn = FPcgpin->GetMonth(Mese);
    const bool stirling = FTipo == TUNICogeneratoreTipo::ueCogeneratoreStirling;

    // The load factors of the hour before the first: those of the day's last hour.
    std::vector<double> precedente(size_t(FNcg), 0.0);
    double P = caricoH->GetValue(24) + caricoW->GetValue(24);
    // Filled in the same cascade as the dispatch: 25 kW on three units of 10 kW gives 1, 1 and
    // 0.5. The minimum load factors are not applied here.
    for (double &f : precedente) {
        f = std::min(P / Pnh, 1.0);
        P -= Pnh * f;
    }

    TRisultatoMese giorno;
    for (int h = 1; h <= 24; ++h) {
        P = caricoH->GetValue(h) + caricoW->GetValue(h);
        for (int k = 0; k < FNcg; ++k) {
            double t = P / Pnh, o = P;
            const double FC = FCurvaPrestazionale->GetFCel(P);
            // Above full output the unit is held at nominal and the remainder goes to the next
            // one. Below either minimum, thermal or electrical, it does not start. FFCtermin is a
            // percentage, hence t * 100.
            if (IsLess(1, t)) {
                t = 1;
                o = Pnh;
            } else if (IsLess(t * 100, FFCtermin) || IsLess(FC, FFCelmin)) {
                t = 0;
                o = 0;
            }
            if (std::abs(t) <= kEps) {
                // This unit stays off, and so do the ones after it.
                std::fill(precedente.begin() + k, precedente.end(), 0.0);
                break;
            }
            fcTerm->SetValue(h, t * 100);
            double e = 0, p = 0;
            FCurvaPrestazionale->GetValori(o, e, p);
            double termica = o;
            if (stirling) {
                const double prima = precedente[size_t(k)];
                termica = o * FattoreStirling(kStirlingTermico, t, prima);
                e *= FattoreStirling(kStirlingElettrico, t, prima);
                p *= FattoreStirling(kStirlingCombustibile, t, prima);
            }
            // Updated only after the Stirling factors have read the previous hour's value, and
            // kept per unit because each one has its own history.
            precedente[size_t(k)] = t;
            terOut->SetValue(h, termica);
            pIn->SetValue(h, p);
            // The step is one hour, so the auxiliary power in kW is also the energy in kWh.
            double a = FWPn / 1000;
            CompensaAusiliari(e, a);
            elOut->SetValue(h, e);
            giorno.Q += o;
            giorno.F += p;
            giorno.A += a;
            giorno.E += e;
            P -= o;
            // Adds up the load factors of the first unit over the day, as equivalent full-load
            // hours; CalcolaMese turns them into hours of the month.
            if (k == 0) Ft0->SetValue(Mese, Ft0->GetValue(Mese) + t);
        }
    }
    const double d = GiorniMese(Mese);
    return {giorno.Q * d, giorno.F * d, giorno.A * d, giorno.E * d};
}

// With storage the load is levelled, so a single mean hour stands for the whole month and is
// multiplied by the running hours at the end.
TUNICogeneratore::TRisultatoMese TUNICogeneratore::CalcolaConAccumulo(int Mese, double Lh, double Lw)
{
    const double Pnh = GetPnh();
    const double ore = GiorniMese(Mese) * 24.0;
    double P = (Lh + Lw) / ore;
    TRisultatoMese ora;
    for (int k = 0; k < FNcg && std::abs(P) > kEps; ++k) {
        // D is the heat charged to the load, R the output at which the unit actually runs, e its
        // load factor. They differ only when the unit is held at its minimum, and then R is above
        // D.
        double D = P, R = P, e = D / Pnh;
        if (IsLess(1, e)) {
            e = 1;
            D = R = Pnh;
        } else if (IsLess(e * 100, FFCtermin)) {
            // The unit runs at its minimum and the storage takes the surplus.
            e = FFCtermin / 100;
            R = e * Pnh;
        }
        ora.Q += D;
        double El = 0, Pf = 0;
        FCurvaPrestazionale->GetValori(R, El, Pf);
        // Half a percent more fuel for each time the running output exceeds the load once over: D
        // 2 and R 5 give 1.5 times 0.005, or 0.0075.
        const double penalita = (R / D - 1) * 0.005;
        // The curve is read at R, the efficient working point, and its electricity and fuel are
        // scaled by D / R, the part of the hour that the load accounts for.
        double elettricita = D * El / R;
        double a = FWPn / 1000;
        CompensaAusiliari(elettricita, a);
        ora.E += elettricita;
        ora.F += (1 + penalita) * D * Pf / R;
        ora.A += a;
        P -= D;
        if (k == 0) Ft1->SetValue(Mese, Ft1->GetValue(Mese) + e);
    }
    return {ora.Q * ore, ora.F * ore, ora.A * ore, ora.E * ore};
}

// Uses the results of all twelve months, so it must follow the dispatch. It derives the primary
// energy saving and the allocation factors, and from these the primary energy of the electricity.
void TUNICogeneratore::CalcolaIndicatori()
{
    const auto somma = [](const IUNIServiziDoubleCollectionPtr &S) {
        return S->GetServizio(ueServizioRiscaldamento)->Sum() + S->GetServizio(ueServizioAcquaCalda)->Sum();
    };
    const double combustibile = somma(GetQgnin());
    const IUNICombustibilePtr fuel = GetCombustibile();

    // Without fuel burnt, or without a fuel to compare with, there is no saving to measure.
    FPES = 0;
    if (fuel && combustibile > kEps && fuel->GetRefH() > kEps && fuel->GetRefE() > kEps) {
        const double etat = somma(GetQgnout()) / combustibile;
        const double etae = somma(GetQelout()) / combustibile;
        // Fuel that separate production would need per unit of fuel burnt here. Yields of 0.6 heat
        // and 0.3 electricity against references of 90 % and 50 % give 1.267, a saving of about
        // 0.21.
        const double riferimento = etat / (fuel->GetRefH() / 100) + etae / (fuel->GetRefE() / 100);
        if (riferimento > kEps) FPES = 1 - 1 / riferimento;
    }

    const double e = Fetael / 100, q = Fetater / 100;
    // Each nominal efficiency is weighed against a fixed reference, and the two factors add up to
    // 1. With 30 % electrical and 60 % thermal, Faw is about 0.52 and Faq about 0.48.
    const double pesi = e / 0.413 + q / 0.9;
    Faw = pesi > kEps ? (e / 0.413) / pesi : 0;
    Faq = pesi > kEps ? (q / 0.9) / pesi : 0;

    const double Ftot = GetQgnin()->GetTotale()->Sum();
    const double Etot = GetQelout()->GetTotale()->Sum();
    // Without net electricity the factors per kWh would divide by zero; they are set to 0 and so
    // replace any values set earlier.
    if (Etot <= kEps || !fuel) {
        Ffpexp = 0;
        Ffprenexp = 0;
    } else {
        // The part of the fuel's primary energy allotted to electricity, per kWh left after the
        // auxiliaries are netted. Multiplied back by each month's net electricity below, it
        // distributes the yearly amount over services and months.
        Ffpexp = fuel->Getfpnren() * Ftot * Faw / Etot;
        Ffprenexp = fuel->Getfpren() * Ftot * Faw / Etot;
    }

    FQPexp->Clear();
    FQPrenexp->Clear();
    for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda})
        for (int m = 1; m <= 12; ++m) {
            const double E = GetQelout()->GetServizio(s)->GetValue(m);
            FQPexp->GetServizio(s)->SetValue(m, E * Ffpexp);
            FQPrenexp->GetServizio(s)->SetValue(m, E * Ffprenexp);
        }
}

} // namespace kelvo::engine
