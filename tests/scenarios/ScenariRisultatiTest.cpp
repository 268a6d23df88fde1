// What the results page reads of the results file and how it colours the
// payback: the plan's 31 years, the rate of return that is not a number,
// the legend blended over the cell.
#include "scenarios/ScenariRisultati.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo::scenarios {
namespace {

TEST(ScenariRisultati, ThePaybackColoursBlendTheLegendOverTheCell)
{
    const TRGB bianco {255, 255, 255};
    const struct {
        std::optional<int> anni;
        TRGB legenda, suBianco;
    } casi[] = {{0, {255, 255, 0}, {255, 255, 76}},
                {5, {0, 128, 0}, {76, 166, 76}},
                {9, {0, 128, 0}, {76, 166, 76}},
                {10, {0, 128, 0}, {76, 166, 76}},  // the legend's red is "oltre 10 anni"
                {11, {255, 0, 0}, {255, 76, 76}},
                {12, {255, 0, 0}, {255, 76, 76}},
                {std::nullopt, {255, 0, 0}, {255, 76, 76}}};
    for (const auto &c : casi) {
        EXPECT_EQ(ColoreTempoRitorno(c.anni), c.legenda) << c.anni.value_or(-1);
        EXPECT_EQ(BlendColor(ColoreTempoRitorno(c.anni), bianco), c.suBianco) << c.anni.value_or(-1);
    }
    // Halves go to even: 0.7 × 1 + 0.3 × 0 = 0.7 → 1; 0.7 × 5 + 0.3 × 0 = 3.5 → 4; 0.3 × 5 = 1.5 → 2.
    EXPECT_EQ(BlendColor({1, 5, 0}, {0, 0, 5}), (TRGB {1, 4, 2}));
}

TEST(ScenariRisultati, PaybackTexts)
{
    EXPECT_FALSE(TempoRitornoDa(""));
    EXPECT_EQ(TempoRitornoDa("7"), 7);
    EXPECT_EQ(TempoRitornoDa("sette"), 0);
}

TEST(ScenariRisultati, ThePlanHasThirtyOneYearsAndYearZeroNoSavingNorDeduction)
{
    TXMLDocument xml;
    xml.RootName = "pianoEconomico";
    IXMLNodePtr piano = xml.EnsureRoot();
    for (int q = 0; q < 33; ++q) {
        IXMLNodePtr a = piano->AddChild("anno");
        a->AddChild("risparmio")->SetAsFloat(100 + q);
        a->AddChild("detrazione")->SetAsFloat(50);
        a->AddChild("flusso")->SetAsFloat(q == 0 ? -1000 : 150);
        a->AddChild("flussoCumulativo")->SetAsFloat(-1000 + 150 * q);
        a->AddChild("flussoAttualizzato")->SetAsFloat(140);
        a->AddChild("VAN")->SetAsFloat(-900 + 140 * q);
        a->AddChild("TIR")->SetAsString(q < 4 ? "NAN" : "2.5");
    }
    const std::vector<TAnnoPiano> anni = LeggiPiano(piano);
    ASSERT_EQ(anni.size(), 31u);
    EXPECT_FALSE(anni[0].Risparmio);
    EXPECT_FALSE(anni[0].Detrazione);
    EXPECT_DOUBLE_EQ(anni[0].Flusso, -1000);
    EXPECT_DOUBLE_EQ(*anni[1].Risparmio, 101);
    EXPECT_DOUBLE_EQ(*anni[30].Detrazione, 50);
    EXPECT_FALSE(anni[3].TIR);
    EXPECT_DOUBLE_EQ(*anni[4].TIR, 2.5);
    EXPECT_EQ(anni[30].Anno, 30);
    // No plan: every year empty.
    const std::vector<TAnnoPiano> vuoto = LeggiPiano(nullptr);
    ASSERT_EQ(vuoto.size(), 31u);
    EXPECT_FALSE(vuoto[5].Risparmio);
    EXPECT_FALSE(vuoto[5].TIR);
}

} // namespace
} // namespace kelvo::scenarios
