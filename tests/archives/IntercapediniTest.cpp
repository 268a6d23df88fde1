// The resistances of unventilated air layers: EN ISO 6946's formulas, the
// standard's own table of them, and the rows the technical archive ships.

#include "ShippedFiles.h"

#include "archives/Intercapedini.h"

#include <cmath>
#include <stdexcept>

using namespace kelvo;
using namespace kelvo::archives;
using namespace kelvo::archives::testing;
using framework::testing::QueryDb;

namespace {

double A2Decimali(double v) { return std::round(v * 100) / 100; }

TEST(Intercapedini, TheStandardsPrintedTableFollowsFromTheFormulas)
{
    // EN ISO 6946, table of the thermal resistance of unventilated air layers
    // with high-emissivity faces, m2K/W, by thickness (mm) and direction of
    // the heat flow: upward, horizontal, downward.
    const struct {
        double Mm, Su, Orizzontale, Giu;
    } tabella[] = {{5, 0.11, 0.11, 0.11},   {7, 0.13, 0.13, 0.13},   {10, 0.15, 0.15, 0.15},
                   {15, 0.16, 0.17, 0.17},  {25, 0.16, 0.18, 0.19},  {50, 0.16, 0.18, 0.21},
                   {100, 0.16, 0.18, 0.22}, {300, 0.16, 0.18, 0.23}};
    for (const auto &r : tabella) {
        SCOPED_TRACE(r.Mm);
        EXPECT_DOUBLE_EQ(A2Decimali(ResistenzaIntercapedine(r.Mm / 1000, TFlussoTermico::Ascendente)), r.Su);
        EXPECT_DOUBLE_EQ(A2Decimali(ResistenzaIntercapedine(r.Mm / 1000, TFlussoTermico::Orizzontale)),
                         r.Orizzontale);
        EXPECT_DOUBLE_EQ(A2Decimali(ResistenzaIntercapedine(r.Mm / 1000, TFlussoTermico::Discendente)), r.Giu);
    }
    EXPECT_EQ(ResistenzaIntercapedine(0, TFlussoTermico::Orizzontale), 0) << "no layer";
}

TEST(Intercapedini, TheFormulasTermByTerm)
{
    // hr0 = 4 sigma T^3 at 10 C: 5.1 in the standard's table.
    EXPECT_NEAR(CoefficienteRadiativo(1, 1), 5.15, 0.01);
    // E of two faces at 0.9 and of a treated face at 0.05.
    EXPECT_NEAR(CoefficienteRadiativo(0.9, 0.9) / CoefficienteRadiativo(1, 1), 1 / (2 / 0.9 - 1), 1e-12);
    EXPECT_NEAR(CoefficienteRadiativo(0.05, 0.9) / CoefficienteRadiativo(1, 1), 1 / (1 / 0.05 + 1 / 0.9 - 1), 1e-12);
    // ha: conduction across thin layers, the convective floor beyond.
    const struct {
        double Spessore;
        TFlussoTermico Flusso;
        double Ha;
    } casi[] = {{0.005, TFlussoTermico::Orizzontale, 5},    {0.05, TFlussoTermico::Orizzontale, 1.25},
                {0.01, TFlussoTermico::Ascendente, 2.5},    {0.05, TFlussoTermico::Ascendente, 1.95},
                {0.025, TFlussoTermico::Discendente, 1},    {0.1, TFlussoTermico::Discendente, 0.12 * std::pow(0.1, -0.44)}};
    for (const auto &c : casi) EXPECT_NEAR(CoefficienteConvettivo(c.Spessore, c.Flusso), c.Ha, 1e-12) << c.Spessore;
    // A treated face lowers radiation: the layer resists more.
    EXPECT_GT(ResistenzaIntercapedine(0.02, TFlussoTermico::Orizzontale, 0.05),
              2 * ResistenzaIntercapedine(0.02, TFlussoTermico::Orizzontale));
    for (const auto &errato : {std::pair{-0.01, 0.9}, std::pair{0.01, 0.0}, std::pair{0.01, 1.2}})
        EXPECT_THROW(ResistenzaIntercapedine(errato.first, TFlussoTermico::Orizzontale, errato.second),
                     std::invalid_argument)
            << errato.first << " " << errato.second;
}

class IntercapediniArchivio : public ShippedFiles {};

TEST_F(IntercapediniArchivio, TheShippedRowsAreTheFormulasValues)
{
    const db::ResultSet righe =
        QueryDb(DataFile(), "SELECT Spessore, Emissivita, Valore, Descrizione FROM Intercapedini ORDER BY ID");
    ASSERT_FALSE(righe.rows.empty());
    size_t nonTrattate = 0;
    for (const auto &r : righe.rows) {
        const double mm = r[0].AsFloat();
        const bool trattata = !r[1].IsNull();
        const double e = trattata ? r[1].AsFloat() : kEmissivitaNonTrattata;
        SCOPED_TRACE(r[3].AsString());
        EXPECT_NEAR(r[2].AsFloat(), ResistenzaIntercapedine(mm / 1000, TFlussoTermico::Orizzontale, e), 0.0005);
        EXPECT_FALSE(r[3].AsString().empty());
        nonTrattate += !trattata;
    }
    EXPECT_GT(nonTrattate, 0u) << "untreated faces are stored with no emissivity";
    // The standard's printed horizontal column, read back from the archive.
    for (const auto &[mm, valore] : {std::pair{5, 0.11}, std::pair{10, 0.15}, std::pair{15, 0.17}, std::pair{25, 0.18},
                                     std::pair{50, 0.18}, std::pair{300, 0.18}}) {
        const db::ResultSet v = QueryDb(DataFile(), "SELECT Valore FROM Intercapedini WHERE Emissivita IS NULL AND "
                                                    "Spessore = " + std::to_string(mm));
        ASSERT_EQ(v.rows.size(), 1u) << mm;
        EXPECT_DOUBLE_EQ(A2Decimali(v.rows[0][0].AsFloat()), valore) << mm;
    }
}

} // namespace
