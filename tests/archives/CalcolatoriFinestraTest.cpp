// The window page's small calculators: frame Uf, shutter ΔR, the air gap
// from the reference table and the width x height area.

#include "archives/CalcolatoriFinestra.h"

#include "framework/DocsTestSupport.h"
#include "lib/db/GenUtilsData.h"
#include "lib/formula/QXEval.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

TEST(CalcolatoriFinestra, TelaioInLegno)
{
    EXPECT_DOUBLE_EQ(UfLegno(tlDuro, 0, 70, 70, 0, 0).AsFloat(), 2.1);
    EXPECT_DOUBLE_EQ(UfLegno(tlTenero, 0, 60, 60, 0, 0).AsFloat(), 1.9);
    // d3 counts only for shapes 3..5, d4 only for shape 4.
    EXPECT_DOUBLE_EQ(UfLegno(tlDuro, 0, 70, 70, 500, 500).AsFloat(), 2.1);
    EXPECT_DOUBLE_EQ(UfLegno(tlDuro, 3, 50, 50, 40, 500).AsFloat(), 2.1);
    EXPECT_DOUBLE_EQ(UfLegno(tlDuro, 4, 40, 40, 30, 30).AsFloat(), 2.1);
    // Outside the table, or without a wood type: no value.
    EXPECT_TRUE(UfLegno(tlDuro, 0, 20, 30, 0, 0).IsNull());
    EXPECT_TRUE(UfLegno(tlDuro, 0, 200, 200, 0, 0).IsNull());
    EXPECT_TRUE(UfLegno(Variant::Null(), 0, 70, 70, 0, 0).IsNull());
    EXPECT_DOUBLE_EQ(SpessoreMinimoLegno(0, 2), 30);
    EXPECT_DOUBLE_EQ(SpessoreMinimoLegno(4, 3), 10);
    EXPECT_DOUBLE_EQ(SpessoreMinimoLegno(5, 4), 15);
    EXPECT_DOUBLE_EQ(SpessoreMinimoLegno(4, 1), 30);
}

TEST(CalcolatoriFinestra, TelaioMetallico)
{
    EXPECT_NEAR(RfTaglioTermico(10), 0.1595, 1e-12);
    EXPECT_DOUBLE_EQ(RfTaglioTermico(40), 0);
    const TAreeTelaio nessuna;
    EXPECT_NEAR(UfMetallo(true, 10, false, nessuna, false).AsFloat(), 3.035, 5e-4);
    EXPECT_NEAR(UfMetallo(false, 10, false, nessuna, false).AsFloat(), 5.882, 5e-4);
    // The inner casement has the resistances of an internal wall.
    EXPECT_NEAR(UfMetallo(false, 0, false, nessuna, true).AsFloat(), 1 / 0.26, 1e-12);
    // With areas: the ratios weigh the surface resistances.
    const TAreeTelaio aree{0.1, 0.1, 0.2, 0.1};
    EXPECT_NEAR(UfMetallo(false, 0, true, aree, false).AsFloat(), 1 / (0.13 * 0.5 + 0.04), 1e-12);
    // A zero developed area gives no value, and OK stays disabled.
    const Variant zero = UfMetallo(false, 0, true, TAreeTelaio{0.1, 0.1, 0, 0.1}, false);
    EXPECT_FALSE(IsUfConfermabile(zero));
    EXPECT_TRUE(IsUfConfermabile(2.1));
    EXPECT_FALSE(IsUfConfermabile(0.0004));
    double afi = 0.3, afdi = 0.2;
    AllineaAree(afi, afdi, true);
    EXPECT_DOUBLE_EQ(afi, 0.2);
    afi = 0.5;
    AllineaAree(afi, afdi, false);
    EXPECT_DOUBLE_EQ(afdi, 0.5);
}

TEST(CalcolatoriFinestra, ResistenzaAddizionaleDellaChiusura)
{
    EXPECT_NEAR(ResistenzaAddizionale(4, 0.2), 0.36, 1e-12);
    EXPECT_EQ(std::string(PermeabilitaChiusure()[kPermeabilitaPredefinita].Descrizione),
              "Chiusure con media permeabilità");
    EXPECT_NEAR(ResistenzaAddizionale(0, 5), 0.08, 1e-12);
}

TEST(CalcolatoriFinestra, AreaDaLarghezzaEAltezza)
{
    formula::SetLocaleDecimalSeparator(',');
    const TAreaFormula a = AreaDaDimensioni(1.2, 0.25);
    EXPECT_DOUBLE_EQ(a.Area, 0.3);
    EXPECT_EQ(a.Formula, "1,2*0,25");
    EXPECT_DOUBLE_EQ(AreaDaDimensioni(1.2, Variant::Null()).Area, 0);
    EXPECT_DOUBLE_EQ(AltezzaDaArea(0.3, 1.2).AsFloat(), 0.25);
    EXPECT_TRUE(AltezzaDaArea(0.3, 0).IsNull());
}

struct IntercapediniTabella : framework::testing::DocsFolder {
    db::TQXConnection data;
    void SetUp() override
    {
        DocsFolder::SetUp();
        const std::string file = dir + "/Data.mdb";
        framework::testing::MakeDatabase(
            file, "CREATE TABLE Intercapedini (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), Spessore DOUBLE,"
                  " Emissivita DOUBLE, Valore DOUBLE);"
                  "INSERT INTO Intercapedini VALUES (1, '', 10, NULL, 0.15), (2, '', 10, 0.1, 0.29),"
                  " (3, '', 20, NULL, 0.17), (4, '', 20, 0.4, 0.3);"
                  "CREATE TABLE Materiali_Telaio (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), Uf DOUBLE);"
                  "INSERT INTO Materiali_Telaio VALUES (1, 'PVC', 2.2), (2, 'PVC 3', 2.0), (3, 'PVC 5', NULL),"
                  " (4, 'altro', 9);");
        data.SetConnectionString(db::JetConnectionString(file, ""));
        data.Open();
    }
    void TearDown() override
    {
        data.Close();
        DocsFolder::TearDown();
    }
};

TEST_F(IntercapediniTabella, LaFacciaNonTrattataSiCercaConIsNull)
{
    EXPECT_DOUBLE_EQ(ResistenzaIntercapedineTabella(data, 10.0, Variant::Null()).AsFloat(), 0.15);
    EXPECT_DOUBLE_EQ(ResistenzaIntercapedineTabella(data, 10.0, 0.1).AsFloat(), 0.29);
    EXPECT_TRUE(ResistenzaIntercapedineTabella(data, 10.0, 0.4).IsNull());
    EXPECT_TRUE(ResistenzaIntercapedineTabella(data, Variant::Null(), 0.4).IsNull());
    // Untreated first (as 1.0), then descending.
    const std::vector<Variant> e = EmissivitaIntercapedini(data);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_TRUE(e[0].IsNull());
    EXPECT_DOUBLE_EQ(e[1].AsFloat(), 0.4);
    EXPECT_EQ(TestoEmissivita(e[0]), "Non trattata");
}

TEST_F(IntercapediniTabella, TelaioInPlastica)
{
    EXPECT_DOUBLE_EQ(UfPlastica(data, 1).AsFloat(), 2.0);
    EXPECT_TRUE(UfPlastica(data, 2).IsNull());
    // Only the first three rows are plastic types.
    EXPECT_TRUE(UfPlastica(data, 3).IsNull());
    EXPECT_TRUE(UfPlastica(data, Variant::Null()).IsNull());
}

} // namespace
