/*
 * Computes the engine's small numeric and look-up results. Table look-ups find their bracketing
 * indices with Bracket and hand the neighbours to LinearInterpolation, one axis at a time, while
 * RoundToDigits goes through RoundToInt and that through RoundDecimals. GetEngine climbs an
 * object's owners until it meets an engine. The only state kept between calls is a per-thread
 * cache of which types are engines, so the functions can be called in any order.
 */
#include "engine/core/Utils.h"

#include "engine/core/CoreLocali.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <typeinfo>
#include <vector>

namespace kelvo::engine {

namespace {

// Indexed by month minus one. The days add up to 365, the divisor SeriesLagMean uses, so both must
// change together.
const int kGiorniMese[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Steps enough for any reachable wet-bulb temperature (each sign change
// divides the step by ten); the search stops there at the latest.
constexpr int kBulboUmidoMaxSteps = 10000;

// The bracketing indices of X on an ascending axis.
void Bracket(std::span<const double> axis, double X, size_t &lo, size_t &hi)
{
    // Finds the first entry not below X. On {0, 10, 20}, X = 10 gives lo 0 and hi 1, X = -5 gives
    // 0 and 0, and X = 25 gives 2 and 2. The axis must not be empty, because n - 1 would wrap; the
    // callers return NaN before that.
    size_t n = axis.size(), i = 0;
    while (i < n && !(X <= axis[i])) ++i;
    lo = i > 0 ? i - 1 : 0;
    hi = std::min(i, n - 1);
}

} // namespace

std::string DueDecimali(double X)
{
    if (std::isnan(X)) return "NAN";
    if (std::isinf(X)) return X > 0 ? "INF" : "-INF";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", X);
    std::string testo = buffer;
    // The separator comes from the C++ global locale, whereas snprintf follows the C locale. If
    // the latter already wrote another separator, the replacement finds no point and changes
    // nothing.
    const char separatore = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    std::replace(testo.begin(), testo.end(), '.', separatore);
    return testo;
}

double RoundDecimals(int Decimals, double Value)
{
    Assert(Decimals >= 0 && Decimals <= 6, "UNIEngine.Utils", "RoundDecimals with 0..6 decimals");
    static const int32_t powers[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    long double p = powers[Decimals];
    long double v = p * (long double)Value;
    long double t = Value >= 0 ? std::trunc(v + 0.5L + 1e-8L) : std::trunc(v - 0.5L - 1e-8L);
    return double(t / p);
}

int64_t RoundToInt(double Value)
{
    double r = RoundDecimals(0, Value);
    // The limits are 2^63 and -2^63. The upper one is excluded because int64_t ends one below it,
    // and converting an out-of-range double is undefined, so the check must precede the cast.
    if (std::isnan(r) || r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return int64_t(r);
}

double RoundToDigits(int Digits, double Value)
{
    if (Digits < 0 || Digits >= 128 || !std::isfinite(Value)) return Value;
    long double p = std::pow(10.0L, Digits);
    long double scaled = p * (long double)Value;
    // The scaled value is rounded in 64 bits; beyond them the value has no
    // digits left to round at that place.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18L) return Value;
    return double((long double)RoundToInt(double(scaled)) / p);
}

// Mind the argument order: the second point's ordinate and abscissa come before the first's.
// Through (0, 10) and (20, 30), X = 25 is clamped to 20 and gives 30.
double LinearInterpolation(double X, double Y2, double Y1, double X2, double X1)
{
    if (X2 - X1 > kUNITolerance) {
        X = std::min(X, X2);
        X = std::max(X, X1);
    } else {
        // Here X1 is the larger end, or the two nearly coincide, so the clamping bounds swap roles
        // and descending intervals work too.
        X = std::min(X, X1);
        X = std::max(X, X2);
    }
    // Prevents a division by almost zero. Beyond a table's ends Bracket returns the same index
    // twice, so both ordinates are equal and their mean is the end value.
    if (std::fabs(X1 - X2) <= kUNITolerance) return (Y1 + Y2) / 2;
    return Y1 + (Y2 - Y1) / (X2 - X1) * (X - X1);
}

double BilinearInterpolation(double Y, double X, double F22, double F21, double F12, double F11, double Y2,
                             double Y1, double X2, double X1)
{
    // Interpolates along X on the Y1 edge and then on the Y2 edge; the last step joins the two
    // results along Y.
    double r1 = LinearInterpolation(X, F21, F11, X2, X1);
    double r2 = LinearInterpolation(X, F22, F12, X2, X1);
    return LinearInterpolation(Y, r2, r1, Y2, Y1);
}

double InterpolateTable1D(std::span<const double> Ys, std::span<const double> Xs, double X)
{
    // With lists of different lengths only the common leading part counts.
    size_t n = std::min(Ys.size(), Xs.size());
    if (n == 0) return kNaN;
    size_t lo, hi;
    Bracket(Xs.first(n), X, lo, hi);
    return LinearInterpolation(X, Ys[hi], Ys[lo], Xs[hi], Xs[lo]);
}

double InterpolateTable2D(std::span<const double> Values, std::span<const double> RowAxis,
                          std::span<const double> ColAxis, double RowValue, double ColValue)
{
    size_t nr = RowAxis.size(), nc = ColAxis.size();
    if (nr == 0 || nc == 0) return kNaN;
    Assert(Values.size() >= nr * nc, "UNIEngine.Utils", "InterpolateTable2D table size");
    size_t rlo, rhi, clo, chi;
    Bracket(RowAxis, RowValue, rlo, rhi);
    Bracket(ColAxis, ColValue, clo, chi);
    // Row-major access: with three columns, row 1 and column 2 read Values[5].
    auto at = [&](size_t r, size_t c) { return Values[r * nc + c]; };
    double a = LinearInterpolation(ColValue, at(rlo, chi), at(rlo, clo), ColAxis[chi], ColAxis[clo]);
    double b = LinearInterpolation(ColValue, at(rhi, chi), at(rhi, clo), ColAxis[chi], ColAxis[clo]);
    return LinearInterpolation(RowValue, b, a, RowAxis[rhi], RowAxis[rlo]);
}

double InterpolateTable3D(std::span<const double> Values, std::span<const double> Axis1,
                          std::span<const double> Axis2, std::span<const double> Axis3, double V1, double V2,
                          double V3)
{
    size_t n1 = Axis1.size(), n2 = Axis2.size(), n3 = Axis3.size();
    if (n1 == 0 || n2 == 0 || n3 == 0) return kNaN;
    Assert(Values.size() >= n1 * n2 * n3, "UNIEngine.Utils", "InterpolateTable3D table size");
    size_t lo[3], hi[3];
    Bracket(Axis1, V1, lo[0], hi[0]);
    Bracket(Axis2, V2, lo[1], hi[1]);
    Bracket(Axis3, V3, lo[2], hi[2]);
    auto at = [&](size_t i1, size_t i2, size_t i3) { return Values[i1 * n2 * n3 + i2 * n3 + i3]; };
    // Nested from the fastest axis outwards: four interpolations along Axis3, two along Axis2 and
    // a final one along Axis1.
    auto along3 = [&](size_t i1, size_t i2) {
        return LinearInterpolation(V3, at(i1, i2, hi[2]), at(i1, i2, lo[2]), Axis3[hi[2]], Axis3[lo[2]]);
    };
    auto along2 = [&](size_t i1) {
        return LinearInterpolation(V2, along3(i1, hi[1]), along3(i1, lo[1]), Axis2[hi[1]], Axis2[lo[1]]);
    };
    return LinearInterpolation(V1, along2(hi[0]), along2(lo[0]), Axis1[hi[0]], Axis1[lo[0]]);
}

namespace {

// Whether objects of Obj's type are engines. Every surface of every room walks
// up its owners to its engine many times in a calculation; the cast is done
// once for each type and its answer kept (it depends on the type alone).
bool IsEngineType(const IXMLPersistent &Obj)
{
    struct Known {
        const std::type_info *Type;
        bool Engine;
    };
    // One list per thread needs no locking. typeid on the reference gives the object's dynamic
    // type, so derived classes get their own entries.
    thread_local std::vector<Known> known;
    const std::type_info &type = typeid(Obj);
    for (const Known &k : known)
        if (k.Type == &type) return k.Engine;
    const bool engine = dynamic_cast<const IUNIEngine *>(&Obj) != nullptr;
    known.push_back({&type, engine});
    return engine;
}

} // namespace

// Engine is overwritten in any case and is null when the result is false.
bool FindEngine(const IInterfacePtr &Obj, IUNIEnginePtr &Engine)
{
    Engine = GetEngine(Obj);
    return Engine != nullptr;
}

IUNIEnginePtr GetEngine(const IInterfacePtr &Obj)
{
    // As FindOwnerSupporting<IUNIEngine>, walking the owners without counted
    // references and casting only the engine.
    if (!Obj) return nullptr;
    const TXMLPersistent *object = AsPersistentObject(Obj.get());
    // Without a TXMLPersistent behind the interface, the walk falls back to GetOwner and its
    // counted references.
    if (!object) {
        for (IXMLPersistentPtr cur = AsIntf<IXMLPersistent>(Obj); cur; cur = cur->GetOwner())
            if (IsEngineType(*cur))
                if (IUNIEnginePtr engine = Supports<IUNIEngine>(cur)) return engine;
        return nullptr;
    }
    // Obj itself is tried before its owners, so an engine yields itself.
    if (IsEngineType(*object))
        if (IUNIEnginePtr engine = Supports<IUNIEngine>(Obj)) return engine;
    for (const TXMLPersistent *cur = object->OwnerObject(); cur; cur = cur->OwnerObject()) {
        if (!IsEngineType(*cur)) continue;
        auto *engine = CastTo<IUNIEngine>(const_cast<TXMLPersistent *>(cur));
        if (!engine) continue;
        // Counted where the owner is held by a shared_ptr, as GetOwner gives it.
        if (std::shared_ptr<TInterfacedObject> held = const_cast<TXMLPersistent *>(cur)->weak_from_this().lock())
            return IUNIEnginePtr(held, engine);
        // The aliasing constructor with an empty owner gives a non-null pointer that counts
        // nothing. It compares unequal to nullptr as usual, but does not keep the engine alive:
        // the caller must not hold it longer than the engine exists.
        return IUNIEnginePtr(IUNIEnginePtr(), engine);
    }
    return nullptr;
}

double FattoreRsi(TUNITipoStruttura Tipo)
{
    using enum TUNITipoStruttura;
    switch (Tipo) {
    case uetsPareteEsterna:
    case uetsPareteInterna:
    case uetsSolaio: return 0.13;
    case uetsPavimentoEsterno:
    case uetsPavimentoInterno: return 0.17;
    case uetsSoffittoInterno:
    case uetsSoffittoEsterno: return 0.10;
    }
    // Reached only by a value outside the enumeration.
    return 0.13;
}

// Internal kinds and uetsSolaio repeat their FattoreRsi value, while the external ones take 0.04.
// An external wall thus totals 0.13 + 0.04 = 0.17, an internal one 0.13 + 0.13 = 0.26.
double FattoreRs(TUNITipoStruttura Tipo)
{
    using enum TUNITipoStruttura;
    switch (Tipo) {
    case uetsPareteEsterna:
    case uetsPavimentoEsterno:
    case uetsSoffittoEsterno: return 0.04;
    case uetsPareteInterna:
    case uetsSolaio: return 0.13;
    case uetsPavimentoInterno: return 0.17;
    case uetsSoffittoInterno: return 0.10;
    }
    return 0.04;
}

// Both branches give 610.5 at T = 0, so the curve has no jump there. At 20 degrees the result is
// about 2337 Pa.
double PressioneSaturazione(double T)
{
    if (T >= 0) return 610.5 * std::exp(17.269 * T / (237.3 + T));
    return 610.5 * std::exp(21.875 * T / (265.5 + T));
}

double TemperaturaSaturazione(double P)
{
    // Solves L = a T / (b + T) for T, with the same constants as PressioneSaturazione; change them
    // in both. 610.5 is the pressure at zero degrees, hence the branch. P must be positive for the
    // logarithm to be finite.
    double L = std::log(P / 610.5);
    if (P >= 610.5) return 237.3 * L / (17.269 - L);
    return 265.5 * L / (21.875 - L);
}

// Uses other constants than PressioneSaturazione, so the two differ slightly beyond the unit:
// 6.112 hPa against 610.5 Pa at zero degrees.
double PressioneSaturazioneHPa(double T)
{
    return 6.112 * std::exp(17.67 * T / (T + 243.5));
}

double TemperaturaBulboUmido(double T, double P, double RH)
{
    double Ea = PressioneSaturazioneHPa(T) * RH;
    double Tw = 0, Step = 10, Direction = 1;
    for (int steps = 0; steps < kBulboUmidoMaxSteps; ++steps) {
        // Compares the actual vapour pressure with the one candidate Tw implies; a positive
        // residual means Tw is too low. For T = 20, P = 1013.25 and RH = 0.5 the candidates go 0,
        // 10, 20, then down by 1 to 13, then up by 0.1 to 13.9, where the residual is about -0.04.
        const double Residual = Ea - (PressioneSaturazioneHPa(Tw) - (T - Tw) * P * 0.00066 * (1 + 0.00115 * Tw));
        // The answer is the candidate that met the tolerance, not the one a step beyond it.
        if (std::fabs(Residual) <= 0.05) return Tw;
        double dir = Residual < 0 ? -1 : 1;
        if (dir != Direction) {
            Direction = dir;
            Step /= 10;
        }
        Tw += Direction * Step;
    }
    return Tw;
}

double UmiditaSpecifica(double Pv)
{
    // 101325 Pa is standard atmospheric pressure, fixed here whatever the site, and Pv must stay
    // below it. A Pv of 1168 gives about 0.00725.
    return 0.622 * Pv / (101325 - Pv);
}

double UmiditaSpecificaDaRelativa(double A, double B)
{
    return UmiditaSpecifica(A * B);
}

IUNIDoubleCollectionPtr SeriesMinus2(const IUNIDoubleCollectionPtr &S)
{
    Assert(S != nullptr, "UNIEngine.Utils", "SeriesMinus2 of a nil series");
    auto r = std::make_shared<TUNIDoubleCollection>();
    for (int m = 1; m <= 12; ++m) r->SetValue(m, S->GetValue(m) - 2);
    return r;
}

IUNIDoubleCollectionPtr SeriesLagMean(const IUNIDoubleCollectionPtr &S)
{
    Assert(S != nullptr, "UNIEngine.Utils", "SeriesLagMean of a nil series");
    double weighted = 0;
    for (int m = 1; m <= 12; ++m) weighted += S->GetValue(m) * kGiorniMese[m - 1];
    double M = weighted / 365;
    auto r = std::make_shared<TUNIDoubleCollection>();
    // January takes December of the same series. Writing to a new series keeps each previous
    // month's original value readable. With a December of 4 and a yearly mean of 12, January
    // becomes 8.
    for (int m = 1; m <= 12; ++m) r->SetValue(m, (S->GetValue(m == 1 ? 12 : m - 1) + M) / 2);
    return r;
}

double FattorePerditeMantello(TUNIGeneratoreUbicazione Ubicazione)
{
    using enum TUNIGeneratoreUbicazione;
    switch (Ubicazione) {
    case ueGeneratoreUbicazioneSpazioRiscaldato: return 0.1;
    case ueGeneratoreUbicazioneTipoBSpazioRiscaldato: return 0.2;
    case ueGeneratoreUbicazioneCentraleTermica: return 0.7;
    case ueGeneratoreUbicazioneEsterno: return 1.0;
    }
    return 1.0;
}

std::string ZonaClimaticaDaGG(int GG)
{
    // Upper bounds are inclusive and tested in ascending order: 600 gives A, 601 gives B.
    if (GG <= 600) return "A";
    if (GG <= 900) return "B";
    if (GG <= 1400) return "C";
    if (GG <= 2100) return "D";
    if (GG <= 3000) return "E";
    return "F";
}

double FattoreEnergiaPrimariaElettrica(const IUNIEnginePtr &Engine)
{
    Assert(Engine != nullptr, "UNIEngine.Utils", "FattoreEnergiaPrimariaElettrica without an engine");
    // This factor and the renewable one switch on the same flag, so they form pairs: 1.95 with
    // 0.47, or 2.174 with 0.
    return Engine->IsDM2015() ? 1.95 : 2.174;
}

double FattoreEnergiaPrimariaRinnovabileElettrica(const IUNIEnginePtr &Engine)
{
    Assert(Engine != nullptr, "UNIEngine.Utils", "FattoreEnergiaPrimariaRinnovabileElettrica without an engine");
    return Engine->IsDM2015() ? 0.47 : 0;
}

std::string CapitalizeFirst(const std::string &S)
{
    std::string r = S;
    // Tests plain a to z without the locale, so an accented first letter stays as it is.
    if (!r.empty() && r[0] >= 'a' && r[0] <= 'z') r[0] = char(r[0] - 'a' + 'A');
    return r;
}

std::string DescrizioneInterventoImpianto(const IUNIEngine &Engine, TUNITipoIntervento Edificio,
                                          TUNITipoInterventoImpianto Impianto)
{
    // The range test relies on the declaration order of TUNITipoIntervento: a member inserted
    // between these two would count as a new building.
    const bool nuovoEdificio = Edificio >= TUNITipoIntervento::ueInterventoNuovaCostruzione &&
                               Edificio <= TUNITipoIntervento::ueInterventoDemolizioneInf1000;
    if (nuovoEdificio && Impianto == TUNITipoInterventoImpianto::ueInterventoNuovaInstallazione)
        return kNuovaInstallazioneNuovoEdificio;
    return Engine.GetDescrizioneTipoInterventoImpianto(Impianto);
}

} // namespace kelvo::engine
