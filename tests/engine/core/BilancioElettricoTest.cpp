// The electricity produced on site split as the calculation counts it, for
// each rule of the exported electricity: produced = used on site + exported,
// month by month and over the year, the cogenerated electricity included.

#include "engine/core/BilancioElettrico.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo::engine {
namespace {

using enum TUNIServizio;
using enum TUNIEnergiaElettricaEsportata;

// A year of a photovoltaic field and a cogenerator: 30 kWh used by heating
// and 10 by hot water each month, 5 by the appliances; a surplus of 50, of
// which the plant's yearly balance gives 20 back and exports 30; 8 kWh
// cogenerated.
class Bilancio : public ::testing::Test {
protected:
    TUNIResults r;
    void SetUp() override
    {
        for (int m = 1; m <= 12; ++m) {
            r.GetQelused()->GetServizio(ueServizioRiscaldamento)->SetValue(m, 30);
            r.GetQelused()->GetServizio(ueServizioAcquaCalda)->SetValue(m, 10);
            r.GetQelusedApp()->SetValue(m, 5);
            r.GetQelsurplus()->GetServizio(ueServizioRiscaldamento)->SetValue(m, 50);
            r.GetQelrdel()->GetServizio(ueServizioRiscaldamento)->SetValue(m, 20);
            r.GetQelexp()->GetServizio(ueServizioRiscaldamento)->SetValue(m, 30);
            r.GetQcgelexp()->GetServizio(ueServizioAcquaCalda)->SetValue(m, 8);
        }
    }
};

TEST_F(Bilancio, ProducedIsUsedOnSitePlusExportedUnderEachRule)
{
    const struct {
        TUNIEnergiaElettricaEsportata Regola;
        double Autoconsumata, Esportata;
    } casi[] = {
        // No netting (the 2015 rules): the whole surplus leaves the building.
        {ueEnergiaElettricaEsportataNulla, 45, 58},
        // Netted over the year: what was given back counts as used.
        {ueEnergiaElettricaEsportataRiconsegnata, 65, 38},
        {ueEnergiaElettricaEsportataTutta, 65, 38},
    };
    for (const auto &c : casi) {
        const TBilancioElettrico b = BilancioElettrico(r, c.Regola);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_DOUBLE_EQ(b.Autoconsumata(m), c.Autoconsumata) << int(c.Regola);
            EXPECT_DOUBLE_EQ(b.Esportata(m), c.Esportata) << int(c.Regola);
            // The month's production: what the field made and the cogenerator's.
            EXPECT_DOUBLE_EQ(b.Prodotta(m), 45 + 50 + 8) << int(c.Regola);
            EXPECT_DOUBLE_EQ(b.ProdottaFV(m), 45 + 50) << int(c.Regola);
        }
        EXPECT_DOUBLE_EQ(b.Anno(&TBilancioElettrico::Prodotta), 12 * 103.0);
        EXPECT_DOUBLE_EQ(b.Anno(&TBilancioElettrico::Esportata), 12 * c.Esportata);
    }
}

// A month the calculation could not give (NaN) adds nothing.
TEST_F(Bilancio, AMonthWithoutAFigureAddsNothing)
{
    r.GetQelsurplus()->GetServizio(ueServizioRiscaldamento)->SetValue(3, std::nan(""));
    const TBilancioElettrico b = BilancioElettrico(r, ueEnergiaElettricaEsportataNulla);
    EXPECT_DOUBLE_EQ(b.EsportataFV[3], 0);
    EXPECT_DOUBLE_EQ(b.Anno(&TBilancioElettrico::Prodotta), 12 * 103.0 - 50);
}

} // namespace
} // namespace kelvo::engine
