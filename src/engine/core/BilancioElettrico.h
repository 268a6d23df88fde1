#pragma once
// The electricity produced on site for a result set (a zone or a
// certificate), month by month in kWh, split the way the calculation counts
// it: the photovoltaic production used in the building, the surplus given
// back in other months where the rules count it as used (redelivered), and
// what leaves the building: the rest of the photovoltaic surplus and all of
// the cogenerated electricity, which the calculation credits as exported.
// Every print and export of the production, the use on site and the export
// reads them from here, so that produced = used on site + exported holds in
// all of them.

#include "engine/core/Main.h"
#include "engine/core/Results.h"

namespace kelvo::engine {

struct TBilancioElettrico {
    // Photovoltaic production used by the services and by the appliances.
    TUNIMonthValues Utilizzata{}, UtilizzataApp{};
    // Surplus counted as used in other months (0 where the rules do not net it over the year).
    TUNIMonthValues Riconsegnata{};
    // Photovoltaic surplus that leaves the building, and the cogenerated electricity.
    TUNIMonthValues EsportataFV{}, Cogenerata{};

    double Autoconsumata(int m) const { return Utilizzata[m] + UtilizzataApp[m] + Riconsegnata[m]; }
    double Esportata(int m) const { return EsportataFV[m] + Cogenerata[m]; }
    double ProdottaFV(int m) const { return Utilizzata[m] + UtilizzataApp[m] + Riconsegnata[m] + EsportataFV[m]; }
    double Prodotta(int m) const { return ProdottaFV(m) + Cogenerata[m]; }

    // The year's sum of one of the figures above, e.g. Anno(&TBilancioElettrico::Esportata).
    double Anno(double (TBilancioElettrico::*Figura)(int) const) const;
    static double Anno(const TUNIMonthValues &Serie);
};

// Regola: the engine's rule for the exported electricity. Under the rules
// that net the surplus over the year (redelivered or all exported counted)
// the surplus given back is used on site; otherwise the whole monthly
// surplus leaves the building.
TBilancioElettrico BilancioElettrico(const IUNIResults &Risultati, TUNIEnergiaElettricaEsportata Regola);
// The same with the engine's rule.
TBilancioElettrico BilancioElettrico(const IUNIResults &Risultati, const IUNIEngine &Engine);

} // namespace kelvo::engine
