// The building's data dialogs: the obstructions survive their XML field,
// the height only while its column is shown; the profile mask is hour by hour.

#include "EdificioProva.h"

#include "editor/DatiEdificioDialoghi.h"

namespace kelvo::editor {
namespace {

class Ostruzioni : public testing::EdificioProva {};

TEST_F(Ostruzioni, TheValuesOfEachExposureSurviveTheField)
{
    db::TDataSet &g = doc->DatiGenerali;
    const TOstruzioni vuote = LeggiOstruzioni(g);
    for (const auto &riga : vuote)
        for (const Variant &v : riga) EXPECT_TRUE(v.IsNull());
    TOstruzioni o = vuote;
    o[2][0] = Variant(3.0);      // Sud, Altezza
    o[2][2] = Variant(12.5);     // Sud, Distanza_adiacente
    o[7][6] = Variant(30.125);   // SudOvest, Inclinazione_falda
    ScriviOstruzioni(g, o, false);
    EXPECT_EQ(g.State(), db::dsEdit);
    g.Post();
    const TOstruzioni lette = LeggiOstruzioni(g);
    EXPECT_TRUE(lette[2][0].IsNull()) << "the height is written only while its column is shown";
    EXPECT_DOUBLE_EQ(lette[2][2].AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(lette[7][6].AsFloat(), 30.125);
    EXPECT_TRUE(lette[0][2].IsNull());
    const std::string testo = g.FieldByName("Ostruzioni").AsString();
    EXPECT_NE(testo.find("<SudOvest>"), std::string::npos) << testo;
    EXPECT_NE(testo.find("<Distanza_adiacente>12.5</Distanza_adiacente>"), std::string::npos) << testo;
}

TEST(ProfiloEstivo, BitHIsHourH)
{
    std::array<bool, 24> ore{};
    ore[0] = ore[8] = ore[23] = true;
    const int64_t p = ProfiloDaOre(ore);
    EXPECT_EQ(p, (1 << 0) | (1 << 8) | (1 << 23));
    EXPECT_EQ(OreProfilo(p), ore);
}

} // namespace
} // namespace kelvo::editor
