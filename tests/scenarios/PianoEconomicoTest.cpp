#include "lib/xml/XMLDocument.h"
#include "scenarios/PianoEconomico.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

using namespace kelvo;

namespace {

Currency C(const char *text) { return Currency::FromString(text); }

struct Piano {
    double inflazione = 0, interesse = 0;
    const char *costo = "0";
    const char *risparmio = "0";
    std::vector<std::pair<int, const char *>> detrazioni = {};
};

TPianoEconomico Calcola(const Piano &p)
{
    TPianoEconomico plan;
    plan.SetTassi(p.inflazione, p.interesse);
    plan.Clear();
    plan.AddCosto(C(p.costo));
    for (auto [anni, d] : p.detrazioni)
        plan.AddDetrazione(anni, C(d));
    plan.AddRisparmio(C(p.risparmio));
    plan.Calcola();
    return plan;
}

constexpr std::optional<int64_t> Mai = std::nullopt;

TEST(PianoEconomico, GoldenPlans)
{
    const double nan = std::nan("");
    struct Case {
        const char *what;
        Piano piano;
        std::optional<int64_t> tempo;
        std::map<int, double> tir;  // year → % (NaN: no rate)
        std::map<int, double> van;
    } cases[] = {
        {"paid back in year 10", {0, 3, "10000", "1000"}, 10, {{0, nan}, {9, -2.0570}, {10, 0}, {30, 9.3073}},
         {{30, 9600.44}}},
        {"Laguerre's rate, then the bisected one", {0, 3, "10000", "1500"}, 7, {{10, 8.1442}, {30, 14.7587}}, {}},
        {"an exact closed form is not one year more", {0, 3, "100000", "1000"}, 100, {}, {}},
        {"closed form with inflation", {2, 3, "50000", "1000"}, 36, {}, {}},
        {"a shrinking saving never pays back", {-5, 3, "50000", "1000"}, Mai, {}, {}},
        {"no saving", {0, 3, "10000", "0"}, Mai, {}, {}},
        {"a negative saving", {0, 3, "10000", "-10"}, Mai, {{1, nan}, {15, nan}, {30, nan}}, {}},
        {"no cost", {0, 3, "0", "500"}, 0, {{1, nan}, {30, nan}}, {}},
        {"no cost, a small growing saving", {2, 3, "0", "101.33"}, 0, {{1, nan}, {2, nan}, {30, nan}}, {}},
        {"deduction left for the closed form", {0, 0, "100000", "1000", {{0, "50000"}}}, 50, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TPianoEconomico plan = Calcola(c.piano);
        EXPECT_EQ(plan.TempoRitorno(), c.tempo);
        for (auto [year, rate] : c.tir) {
            if (std::isnan(rate)) {
                EXPECT_TRUE(std::isnan(plan.Anno(year).TIR)) << year << ": " << plan.Anno(year).TIR;
            } else {
                EXPECT_NEAR(plan.Anno(year).TIR, rate, 5e-5) << year;
            }
        }
        for (auto [year, value] : c.van)
            EXPECT_NEAR(plan.Anno(year).VAN, value, 5e-3) << year;
        EXPECT_TRUE(std::isnan(plan.Anno(0).TIR));
    }
}

TEST(PianoEconomico, EveryYearWithOneChangeOfSignHasItsRate)
{
    // Cost 10000 and 1500 a year: a root from year 1 on (negative until year 6), rising every year.
    const TPianoEconomico plan = Calcola({0, 3, "10000", "1500"});
    for (int year = 1; year <= 30; ++year) {
        const double r = plan.Anno(year).TIR;
        ASSERT_FALSE(std::isnan(r)) << year;
        std::vector<double> flows;
        for (int b = 0; b <= year; ++b)
            flows.push_back(plan.Anno(b).flusso.ToDouble());
        EXPECT_NEAR(ValoreAttualeFlussi(flows, 1 / (1 + r / 100)), 0, 1e-6 * 10000) << year;
        if (year > 1) {
            EXPECT_GT(r, plan.Anno(year - 1).TIR) << year;
        }
    }
}

TEST(PianoEconomico, DeductionSpread)
{
    struct Case {
        int anni;
        const char *importo;
        std::vector<const char *> quote;  // years 1.. in order; the rest 0
    } cases[] = {
        {3, "1200", {"400", "400", "400"}},
        {2, "666.67", {"333.34", "333.33"}},
        {2, "6564698250.03", {"3282349125.02", "3282349125.01"}},
        {3, "1000.0005", {"333.33", "333.34", "333.3305"}},  // share-weighted: the last keeps four decimals
        {1, "12.3456", {"12.3456"}},
        {0, "500", {}},
        {2, "-666.67", {"-333.34", "-333.33"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.importo);
        TPianoEconomico plan;
        plan.AddDetrazione(c.anni, C(c.importo));
        Currency sum;
        for (int year = 1; year <= 30; ++year) {
            const Currency expected = size_t(year) <= c.quote.size() ? C(c.quote[size_t(year - 1)]) : Currency();
            EXPECT_EQ(plan.Anno(year).detrazione, expected) << year;
            EXPECT_EQ(plan.Anno(year).flusso, expected) << year;
            sum += plan.Anno(year).detrazione;
        }
        EXPECT_EQ(plan.DetrazioniTotali(), C(c.importo));
        if (c.anni > 0) {
            EXPECT_EQ(sum, C(c.importo));
        }
        EXPECT_EQ(plan.Anno(0).detrazione, Currency());
    }
}

TEST(PianoEconomico, DeductionPastTheThirtiethYear)
{
    TPianoEconomico plan;
    plan.AddDetrazione(40, C("10000"));
    for (int year = 1; year <= 30; ++year)
        EXPECT_EQ(plan.Anno(year).detrazione, C("250")) << year;
    EXPECT_EQ(plan.DetrazioniTotali(), C("10000"));

    // The part past year 30 still counts whole in the closed form of the payback.
    struct Case {
        const char *detrazione, *risparmio;
        int64_t tempo;
        const char *cumulato30;
    } cases[] = {
        {"10000", "10", 0, "-2200"},
        {"6500", "150", 24, "-625"},
        {"12000", "10", -200, "-700"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.detrazione);
        const TPianoEconomico p = Calcola({0, 3, "10000", c.risparmio, {{40, c.detrazione}}});
        EXPECT_EQ(p.TempoRitorno(), c.tempo);
        EXPECT_DOUBLE_EQ(p.Anno(30).flussoCumulativo, C(c.cumulato30).ToDouble());
    }
}

TEST(PianoEconomico, SavingGrowsByThePowerOfTheRateRoundedToTheTenThousandth)
{
    TPianoEconomico plan;
    plan.SetTassi(2, 0);
    plan.AddRisparmio(C("101.33"));
    for (int year = 1; year <= 30; ++year) {
        const double exact = 101.33 * std::pow(1.02, year - 1);
        EXPECT_NEAR(plan.Anno(year).risparmio.ToDouble(), exact, 0.00005 + 1e-9) << year;
    }
    EXPECT_EQ(plan.Anno(1).risparmio, C("101.33"));
    EXPECT_EQ(plan.Anno(2).risparmio, C("103.3566"));
    EXPECT_EQ(plan.Anno(0).risparmio, Currency());
    // A second saving adds on, each rounded by itself.
    plan.AddRisparmio(C("1"));
    EXPECT_EQ(plan.Anno(2).risparmio, C("104.3766"));
}

TEST(PianoEconomico, ClearKeepsRatesAndCalcolaDerivesTheColumns)
{
    TPianoEconomico plan;
    plan.SetTassi(0, 10);
    plan.AddCosto(C("1000"));
    plan.AddCosto(C("100"));
    plan.AddRisparmio(C("550"));
    plan.Calcola();
    EXPECT_EQ(plan.Anno(0).flusso, C("-1100"));
    EXPECT_DOUBLE_EQ(plan.Anno(1).flussoAttualizzato, 500);
    EXPECT_DOUBLE_EQ(plan.Anno(2).flussoAttualizzato, 550 / 1.21);
    EXPECT_DOUBLE_EQ(plan.Anno(2).VAN, -1100 + 500 + 550 / 1.21);
    EXPECT_DOUBLE_EQ(plan.Anno(2).flussoCumulativo, 0);
    EXPECT_EQ(plan.TempoRitorno(), 2);
    EXPECT_NEAR(plan.Anno(2).TIR, 0, 1e-6);

    plan.Clear();
    EXPECT_EQ(plan.Anno(0).flusso, Currency());
    EXPECT_EQ(plan.Anno(5).risparmio, Currency());
    EXPECT_EQ(plan.DetrazioniTotali(), Currency());
    EXPECT_DOUBLE_EQ(plan.TassoInteresse(), 10);
    EXPECT_EQ(plan.TempoRitorno(), 2);  // until the next Calcola
}

TEST(PianoEconomico, XmlReplacesThePlanWithThirtyOneYears)
{
    TXMLDocument doc;
    doc.RootName = "intervento";
    IXMLNodePtr root = doc.EnsureRoot();
    root->AddChild("id")->SetAsInteger(7);
    const TPianoEconomico first = Calcola({0, 3, "10", "1"});
    first.SaveToXML(*root);
    const TPianoEconomico plan = Calcola({0, 3, "10000", "1000"});
    plan.SaveToXML(*root);

    ASSERT_EQ(root->SelectNodes("pianoEconomico")->GetCount(), 1);
    IXMLNodePtr p = root->FindChild("pianoEconomico");
    ASSERT_EQ(p->SelectNodes("anno")->GetCount(), 31);
    ASSERT_EQ(p->GetAttributeCount(), 0);
    IXMLNodePtr year0 = p->GetChild(0);
    const char *names[] = {"risparmio", "detrazione", "flusso", "flussoCumulativo", "flussoAttualizzato", "VAN", "TIR"};
    ASSERT_EQ(year0->GetChildCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(year0->GetChild(i)->GetName(), names[i]);
    EXPECT_EQ(year0->FindChild("TIR")->GetText(), "NAN");
    EXPECT_EQ(year0->FindChild("flusso")->GetText(), "-10000");
    IXMLNodePtr year10 = p->GetChild(10);
    EXPECT_EQ(year10->FindChild("risparmio")->GetText(), "1000");
    EXPECT_EQ(year10->FindChild("flussoCumulativo")->GetText(), "0");
    EXPECT_EQ(year10->FindChild("TIR")->GetText(), "0");
}

TEST(CombustibiliTable, EveryFuelKeepsItsOwnEntry)
{
    TCombustibiliTable table;
    table.Add(3, 1, 2, 3, 0, 0, 0);
    table.Add(-2, 10, 0, 0, 0, 0, 0);
    table.Add(-3, 20, 0, 0, 0, 0, 0);
    table.Add(3, 1, 1, 1, 0, 0, 0);
    table.Add(0, 1, 2, 3, 4, 5, 0);
    ASSERT_EQ(table.Count(), 4);
    EXPECT_EQ(table.Items(0).ID, 3);
    EXPECT_DOUBLE_EQ(table.Items(0).h, 2);
    EXPECT_DOUBLE_EQ(table.Items(0).c, 4);
    EXPECT_EQ(table.Items(1).ID, -2);
    EXPECT_EQ(table.Items(2).ID, -3);
    ASSERT_NE(table.Find(-3), nullptr);
    EXPECT_DOUBLE_EQ(table.Find(-3)->h, 20);
    EXPECT_EQ(table.Find(-1), nullptr);
    EXPECT_DOUBLE_EQ(table.Find(0)->l, 5);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
}

TEST(CombustibiliTable, EnergyCost)
{
    const std::map<int, TPrezzoCombustibile> prices = {
        {5, {C("0.80"), 10}},   // per unit of 10 kWh
        {6, {C("0.25"), 0}},    // PCI 0 priced as 1
        {-2, {C("0.09"), 1}},   // built-in fuels, priced each from its own row
        {-3, {C("1.10"), 11}},
    };
    auto prezzo = [&](int id) -> std::optional<TPrezzoCombustibile> {
        auto it = prices.find(id);
        if (it == prices.end())
            return std::nullopt;
        return it->second;
    };
    TCombustibiliTable table;
    table.Add(5, 1000, 500, 100, 0, 0, 0);
    table.Add(6, 100, 0, 40, 0, 0, 0);
    table.Add(-2, 1000, 0, 0, 0, 0, 0);
    table.Add(-3, 110, 0, 0, 0, 0, 0);
    table.Add(99, 1e6, 0, 0, 0, 0, 0);  // unknown: costs nothing
    table.Add(0, 100, 50, 20, 10, 30, 0);
    const Currency elettrica = C("0.2");

    struct Case {
        const char *what;
        TCostoCombustibiliRegole regole;
        const char *costo;
    } cases[] = {
        // 0.8×150 + 0.25×100 + 0.09×1000 + 1.1×10 + 0.2×150
        {"before the 2015 rules", {false, false}, "276"},
        // + 0.8×10 + 0.25×40 + cooling 0.2×20 + ventilation and lighting 0.2×40
        {"2015 rules", {true, false}, "306"},
        // cooling, but no ventilation and lighting
        {"audit before the 2015 rules", {false, true}, "298"},
        {"audit under the 2015 rules", {true, true}, "306"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CostoCombustibili(table, prezzo, elettrica, c.regole), C(c.costo)) << c.what;

    TCombustibiliTable odd;
    odd.Add(5, 1.0 / 3.0, 0, 0, 0, 0, 0);
    odd.Add(5, 0, 0, 0, 0, 0, 0);
    odd.Add(0, 1.0 / 3.0, 0, 0, 0, 0, 0);
    // 0.8 × 0.0333… → 0.0267 and 0.2 × 0.333… → 0.0667, each rounded by itself
    EXPECT_EQ(CostoCombustibili(odd, prezzo, elettrica, {}), C("0.0934"));
    EXPECT_EQ(CostoCombustibili(TCombustibiliTable(), prezzo, elettrica, {}), Currency());
}

} // namespace
