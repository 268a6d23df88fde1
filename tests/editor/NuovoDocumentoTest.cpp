// The new-document gallery: twenty entries in their order, the technical
// report alone for Aosta Valley, and what each entry sets in a new project.

#include "EdificioProva.h"

#include "editor/NuovoDocumento.h"

#include <algorithm>

namespace kelvo::editor {
namespace {

TEST(NuovoDocumento, TwentyEntriesInTheOrderOfTheirGroups)
{
    const auto &voci = VociNuovoDocumento();
    // Stops here on a wrong size, because the checks below index the list directly up to 19.
    ASSERT_EQ(voci.size(), 20u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(voci[i].Gruppo, kGruppoAttestato) << i;
    for (size_t i = 9; i < 19; ++i) EXPECT_EQ(voci[i].Gruppo, kGruppoLegge10) << i;
    EXPECT_EQ(voci[19].Gruppo, kGruppoAltri);
    EXPECT_EQ(voci[0].Didascalia, "Nazionale");
    // The same caption appears in both groups, so a caption alone does not identify an entry;
    // TipoVerifica, 0 for the certificate and 1 for the Legge 10 report, tells them apart.
    EXPECT_EQ(voci[9].Didascalia, "Nazionale");
    EXPECT_EQ(voci[9].TipoVerifica, 1);
    EXPECT_EQ(voci[0].TipoVerifica, 0);
    // Counted over the whole list, so a second entry slipped into the certificate group would be
    // caught as well as a missing one.
    const auto aosta = std::count_if(voci.begin(), voci.end(), [](const TVoceNuovoDocumento &v) {
        return v.Didascalia == "Valle d'Aosta";
    });
    EXPECT_EQ(aosta, 1);
    EXPECT_EQ(voci[18].Didascalia, "Valle d'Aosta");
    EXPECT_EQ(voci[18].Gruppo, kGruppoLegge10);
    EXPECT_EQ(voci[18].MetodoCalcolo, 10);
    EXPECT_EQ(voci[18].TipoVerifica, 1);
    EXPECT_EQ(voci[19].Didascalia, "Contabilizzazione");
    EXPECT_EQ(voci[19].ID, 3);
    for (size_t i = 0; i < 19; ++i) EXPECT_EQ(voci[i].ID, 1) << i;
    // A new document has today's date: its Piemonte certificate is the national one, and the entry says so.
    for (size_t i = 0; i < voci.size(); ++i)
        EXPECT_EQ(voci[i].Suggerimento.find("apre l'APE nazionale") != std::string::npos,
                  i < 9 && voci[i].Didascalia == "Piemonte")
            << i;
}

class NuovoProgetto : public testing::EdificioProva {};

TEST_F(NuovoProgetto, EachEntrySetsTheGeneralDataAndTheFactorsOfItsRules)
{
    const struct {
        size_t Voce;
        double Data;
        double Fpel, Fpelren;
    } casi[] = {
        {0, testing::kData2016, 1.95, 0.47},
        {0, testing::kData2014, 2.174, 0},
        {18, testing::kData2016, 1.95, 0.47},
        {19, testing::kData2016, 1.95, 0.47},
    };
    for (const auto &c : casi) {
        const TVoceNuovoDocumento &v = VociNuovoDocumento()[c.Voce];
        SCOPED_TRACE(v.Gruppo + " / " + v.Didascalia);
        // The date is posted first because the factors depend on it: entry 0 gives 1.95 and 0.47
        // with the 2016 date, 2.174 and 0 with the 2014 one.
        Generali({{"DataApplicazione", Variant::FromDateTime(c.Data)}});
        InizializzaNuovoDocumento(*doc, v);
        db::TDataSet &g = doc->DatiGenerali;
        // Initialising must post its own changes, leaving no open edit behind for the next case's
        // Generali.
        EXPECT_EQ(g.State(), db::dsBrowse);
        EXPECT_EQ(g.FieldByName("ID").AsInteger(), v.ID);
        EXPECT_EQ(g.FieldByName("MetodoCalcolo").AsInteger(), v.MetodoCalcolo);
        EXPECT_EQ(g.FieldByName("TipoVerifica").AsInteger(), v.TipoVerifica);
        EXPECT_DOUBLE_EQ(g.FieldByName("FPEL").AsFloat(), c.Fpel);
        EXPECT_DOUBLE_EQ(g.FieldByName("FPELREN").AsFloat(), c.Fpelren);
    }
}

} // namespace
} // namespace kelvo::editor
