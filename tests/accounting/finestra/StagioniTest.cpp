// A season's final-accounting rules: a carrier's consumption, unit cost and
// expense, the meters each row offers, the cost total and the first date.

#include "accounting/ContabilizzazioneStagioni.h"

#include <gtest/gtest.h>

using namespace kelvo::accounting;

namespace {

struct CasoVettore {
    const char *Nome;
    TVettoreStagione Prima;
    double Consumo;
    TValoreStagione Spesa, Costo;
};

TEST(VettoreStagione, ConsumptionGivesTheCostOrTheExpense)
{
    const CasoVettore Casi[] = {
        // The expense typed gives the unit cost.
        {"spesa", {100.0, 350.0, 500.0, std::nullopt, false}, 250, 500.0, 2.0},
        // The unit cost typed gives the expense.
        {"manuale", {100.0, 350.0, 500.0, 2.1, true}, 250, 525.0, 2.1},
        // Four decimals for the cost, half away from zero: 1 / 3 and 2 / 3.
        {"terzi", {0.0, 3.0, 1.0, std::nullopt, false}, 3, 1.0, 0.3333},
        {"duetterzi", {0.0, 3.0, 2.0, std::nullopt, false}, 3, 2.0, 0.6667},
        // Two decimals for the expense: 0.125 × 10.1 = 1.2625 → 1.26; 0.25 × 10.1 = 2.525 → 2.53.
        {"spesaarrotondata", {0.0, 10.1, std::nullopt, 0.125, true}, 10.1, 1.26, 0.125},
        {"spesamezzo", {0.0, 10.1, std::nullopt, 0.25, true}, 10.1, 2.53, 0.25},
        // Empty readings count as 0; nothing is derived without a consumption.
        {"nessunconsumo", {std::nullopt, std::nullopt, 500.0, 3.0, false}, 0, 500.0, 3.0},
        {"nessunconsumomanuale", {40.0, 40.0, 500.0, 3.0, true}, 0, 500.0, 3.0},
        {"soloL2", {std::nullopt, 50.0, 100.0, std::nullopt, false}, 50, 100.0, 2.0},
        // A final reading below the first: negative, as read.
        {"negativo", {350.0, 100.0, 500.0, std::nullopt, false}, -250, 500.0, -2.0},
        // No expense typed yet: a cost of 0, not left empty.
        {"senzaspesa", {0.0, 100.0, std::nullopt, std::nullopt, false}, 100, std::nullopt, 0.0},
    };
    for (const CasoVettore &K : Casi) {
        TVettoreStagione V = K.Prima;
        RicalcolaVettoreStagione(V);
        EXPECT_NEAR(V.Consumo, K.Consumo, 1e-9) << K.Nome;
        EXPECT_EQ(V.Spesa.has_value(), K.Spesa.has_value()) << K.Nome;
        if (V.Spesa && K.Spesa) {
            EXPECT_NEAR(*V.Spesa, *K.Spesa, 1e-9) << K.Nome;
        }
        EXPECT_EQ(V.Costo.has_value(), K.Costo.has_value()) << K.Nome;
        if (V.Costo && K.Costo) {
            EXPECT_NEAR(*V.Costo, *K.Costo, 1e-9) << K.Nome;
        }
    }
}

TEST(VettoreStagione, ExpenseOrCostTypedDirectly)
{
    EXPECT_DOUBLE_EQ(*CostoUnitarioDaSpesa(500, 250), 2.0);
    EXPECT_FALSE(CostoUnitarioDaSpesa(500, 0));
    EXPECT_FALSE(CostoUnitarioDaSpesa(500, 1e-9));
    EXPECT_DOUBLE_EQ(SpesaDaCostoUnitario(250, 2.1), 525.0);
    EXPECT_DOUBLE_EQ(SpesaDaCostoUnitario(0, 2.1), 0.0);
}

TEST(ContatoriStagione, GeneratorMetersByAccountingKind)
{
    const struct {
        int I, T;
        TContatoriGeneratore Contatori;
    } Casi[] = {
        {0, 0, {true, false, false}}, {1, 3, {true, false, false}}, {2, 1, {true, false, false}},
        {2, 2, {false, true, false}}, {2, 3, {false, false, true}}, {2, 0, {false, false, false}},
    };
    for (const auto &K : Casi)
        EXPECT_EQ(ContatoriGeneratore(K.I, K.T), K.Contatori) << K.I << "/" << K.T;
}

TEST(ContatoriStagione, ACombinedMeterOffersOnlyItsGroup)
{
    const struct {
        bool Combinato;
        int Riscaldamento, ACS;
        TContatoriUnita Contatori;
    } Casi[] = {
        {true, 1, 1, {true, false, false, false}},  {true, 2, 0, {true, false, false, false}},
        {false, 1, 1, {false, true, false, true}},  {false, 2, 0, {false, false, true, false}},
        {false, 0, 0, {false, false, false, false}}, {false, 3, 1, {false, false, false, true}},
    };
    for (const auto &K : Casi)
        EXPECT_EQ(ContatoriUnita(K.Combinato, K.Riscaldamento, K.ACS), K.Contatori)
            << K.Combinato << "/" << K.Riscaldamento << "/" << K.ACS;
}

TEST(ConduzioneStagione, TotalCountsAnEmptyValueAsNought)
{
    EXPECT_DOUBLE_EQ(TotaleConduzione(1200.0, 300.0), 1500.0);
    EXPECT_DOUBLE_EQ(TotaleConduzione(std::nullopt, 300.0), 300.0);
    EXPECT_DOUBLE_EQ(TotaleConduzione(std::nullopt, std::nullopt), 0.0);
}

TEST(PeriodoStagione, NoDateBeforeTheSecondOfOctober2014)
{
    // Julian day numbers: 1 and 2 October 2014, 1 January 2030.
    EXPECT_FALSE(DataPeriodoAmmessa(2456932));
    EXPECT_TRUE(DataPeriodoAmmessa(2456933));
    EXPECT_TRUE(DataPeriodoAmmessa(2462503));
}

} // namespace
