#pragma once
// Numeric helpers shared by the engine and the program around it:
// comparisons with a fixed tolerance, rounding half away from zero, linear
// interpolation in one, two and three dimensions, the look-up of the engine
// that owns an object, surface resistances, moist-air relations, small
// monthly-series transforms, the climatic zone from degree-days and the
// default primary-energy factors of electricity. All are pure functions.

#include "engine/core/Main.h"
#include "engine/core/Series.h"
#include "engine/core/Types.h"

#include <span>
#include <string>

namespace kelvo::engine {

inline constexpr double kUNITolerance = 1e-8;

// B - A > 1e-8.
inline bool IsLess(double A, double B) { return B - A > kUNITolerance; }
// A - B <= 1e-8.
inline bool IsLessOrEqual(double A, double B) { return A - B <= kUNITolerance; }

// Value rounded to Decimals (0..6) decimals, half away from zero, with a
// nudge of 1e-8 so that 1.005 gives 1.01. NaN and infinities stay as they are.
double RoundDecimals(int Decimals, double Value);
// RoundDecimals(0, Value) as a 64-bit integer (INT64_MIN for NaN and values
// beyond the 64-bit range).
int64_t RoundToInt(double Value);
// Value rounded half away from zero to Digits decimals (through RoundToInt);
// Digits below 0 or from 128 on leave the value unchanged, and so do values
// too large to carry that many decimals.
double RoundToDigits(int Digits, double Value);

// Two decimals with the locale's decimal point, as the engine's messages and
// texts show a value; infinities and not-a-number as the engine writes them.
std::string DueDecimali(double X);

// The value at X of the line through (X1, Y1) and (X2, Y2), X clamped into
// the interval; the mean of Y1 and Y2 when X1 and X2 coincide.
double LinearInterpolation(double X, double Y2, double Y1, double X2, double X1);
// Inside the rectangle X1..X2 by Y1..Y2 with F11 at (X1, Y1), F21 at (X2, Y1),
// F12 at (X1, Y2) and F22 at (X2, Y2).
double BilinearInterpolation(double Y, double X, double F22, double F21, double F12, double F11, double Y2,
                             double Y1, double X2, double X1);
// Ys at the ascending abscissas Xs; the end values outside them. NaN for empty tables.
double InterpolateTable1D(std::span<const double> Ys, std::span<const double> Xs, double X);
// Values holds RowAxis x ColAxis numbers row after row.
double InterpolateTable2D(std::span<const double> Values, std::span<const double> RowAxis,
                          std::span<const double> ColAxis, double RowValue, double ColValue);
// Values holds Axis1 x Axis2 x Axis3 numbers, the last axis running fastest.
double InterpolateTable3D(std::span<const double> Values, std::span<const double> Axis1,
                          std::span<const double> Axis2, std::span<const double> Axis3, double V1, double V2,
                          double V3);

// The first object supporting I among Obj and its owners, or nullptr.
template <class I>
std::shared_ptr<I> FindOwnerSupporting(const IInterfacePtr &Obj)
{
    for (IXMLPersistentPtr cur = AsIntf<IXMLPersistent>(Obj); cur; cur = cur->GetOwner())
        if (auto r = Supports<I>(cur)) return r;
    return nullptr;
}
// The engine that owns Obj (an engine object) directly or through owners.
bool FindEngine(const IInterfacePtr &Obj, IUNIEnginePtr &Engine);
IUNIEnginePtr GetEngine(const IInterfacePtr &Obj);

// Internal surface resistance and the other surface's resistance, m2K/W.
double FattoreRsi(TUNITipoStruttura Tipo);
double FattoreRs(TUNITipoStruttura Tipo);

// Saturation vapour pressure in Pa at T in degrees Celsius, and its inverse (dew point).
double PressioneSaturazione(double T);
double TemperaturaSaturazione(double P);
// Saturation vapour pressure in hPa.
double PressioneSaturazioneHPa(double T);
// Wet-bulb temperature for dry-bulb T (degrees Celsius), air pressure P (hPa)
// and relative humidity RH (a fraction), by a search with decreasing steps.
double TemperaturaBulboUmido(double T, double P, double RH);
// Humidity ratio in kg/kg for a vapour pressure Pv in Pa.
double UmiditaSpecifica(double Pv);
// UmiditaSpecifica(A x B): a relative humidity and a saturation pressure, in either order.
double UmiditaSpecificaDaRelativa(double A, double B);

// A new monthly series: S minus 2 in every month.
IUNIDoubleCollectionPtr SeriesMinus2(const IUNIDoubleCollectionPtr &S);
// A new monthly series: each month the mean of the previous month of S and
// S's day-weighted yearly mean.
IUNIDoubleCollectionPtr SeriesLagMean(const IUNIDoubleCollectionPtr &S);

// Generator shell-loss location factor.
double FattorePerditeMantello(TUNIGeneratoreUbicazione Ubicazione);

// The climatic zone letter for heating degree-days.
std::string ZonaClimaticaDaGG(int GG);

// Default primary-energy factors of electricity (non-renewable, renewable).
double FattoreEnergiaPrimariaElettrica(const IUNIEnginePtr &Engine);
double FattoreEnergiaPrimariaRinnovabileElettrica(const IUNIEnginePtr &Engine);

// S with its first character in upper case when it is a letter a..z.
std::string CapitalizeFirst(const std::string &S);

// The plant works as the window and the reports caption them: the engine's
// description, except that a building made anew (new, or demolished and
// rebuilt) has its new installation captioned as such, not as the rules'
// "... in edifici esistenti".
inline constexpr const char *kNuovaInstallazioneNuovoEdificio =
    "Nuova installazione di impianti termici in edifici di nuova costruzione";
std::string DescrizioneInterventoImpianto(const IUNIEngine &Engine, TUNITipoIntervento Edificio,
                                          TUNITipoInterventoImpianto Impianto);

} // namespace kelvo::engine
