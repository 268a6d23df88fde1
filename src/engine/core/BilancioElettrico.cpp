#include "engine/core/BilancioElettrico.h"

#include <cmath>

namespace kelvo::engine {

namespace {

// The month's total over the services; a NaN month or a missing series reads 0.
double Mese(const IUNIServiziDoubleCollectionPtr &S, int m)
{
    const IUNIDoubleCollectionPtr t = S ? S->GetTotale() : nullptr;
    const double v = t ? t->GetValue(m) : 0.0;
    return std::isfinite(v) ? v : 0.0;
}
double Mese(const IUNIDoubleCollectionPtr &S, int m)
{
    const double v = S ? S->GetValue(m) : 0.0;
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

double TBilancioElettrico::Anno(double (TBilancioElettrico::*Figura)(int) const) const
{
    double r = 0;
    for (int m = 1; m <= 12; ++m) r += (this->*Figura)(m);
    return r;
}

double TBilancioElettrico::Anno(const TUNIMonthValues &Serie)
{
    double r = 0;
    for (int m = 1; m <= 12; ++m) r += Serie[m];
    return r;
}

TBilancioElettrico BilancioElettrico(const IUNIResults &R, TUNIEnergiaElettricaEsportata Regola)
{
    using enum TUNIEnergiaElettricaEsportata;
    const bool riconsegnata = Regola == ueEnergiaElettricaEsportataRiconsegnata || Regola == ueEnergiaElettricaEsportataTutta;
    TBilancioElettrico b;
    for (int m = 1; m <= 12; ++m) {
        b.Utilizzata[m] = Mese(R.GetQelused(), m);
        b.UtilizzataApp[m] = Mese(R.GetQelusedApp(), m);
        // Netted over the year the surplus splits into what was given back
        // and what was exported; without netting all of it is exported.
        b.Riconsegnata[m] = riconsegnata ? Mese(R.GetQelrdel(), m) : 0.0;
        b.EsportataFV[m] = riconsegnata ? Mese(R.GetQelexp(), m) : Mese(R.GetQelsurplus(), m);
        b.Cogenerata[m] = Mese(R.GetQcgelexp(), m);
    }
    return b;
}

TBilancioElettrico BilancioElettrico(const IUNIResults &R, const IUNIEngine &Engine)
{
    return BilancioElettrico(R, Engine.GetEnergiaElettricaEsportata());
}

} // namespace kelvo::engine
