// The number text and the code tables of the complete national certificate XML.
#include "certificates/nazionale/EsportazioneXMLCompleto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelvo::certificates {
namespace {

// The second argument is the number of decimals, with -1 for text without that limit. Trailing
// zeros are dropped, halves round away from zero in both signs, and a small negative that rounds
// to nothing reads 0 without a sign. A NaN reads 0 in both modes.
TEST(XMLCompletoNumeri, RoundedShortestTextAndNoSpecialValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        int decimals;
        const char *text;
    } cases[] = {
        {0, 4, "0"},          {12.5, 4, "12.5"},        {0.0001, 4, "0.0001"},  {0.00005, 4, "0.0001"},
        {-0.00004, 4, "0"},   {2.345, 2, "2.35"},       {-2.345, 2, "-2.35"},   {1234567.891, 2, "1234567.89"},
        {nan, 4, "0"},        {inf, 2, "0"},            {-inf, 4, "0"},         {0.1 + 0.2, -1, "0.3"},
        {45.4641, -1, "45.4641"}, {1e-7, -1, "0.0000001"}, {1e20, -1, "100000000000000000000"}, {nan, -1, "0"},
    };
    for (const auto &c : cases) EXPECT_EQ(NumeroXMLCompleto(c.x, c.decimals), c.text) << c.x << " " << c.decimals;
}

TEST(XMLCompletoCodici, InclinationGlassFrameAirTightnessBridges)
{
    // The sign is dropped and the angle is folded at 90: 120 gives 180 - 120 = 60, and -135 gives
    // 45.
    const struct {
        double x, folded;
    } inclinazioni[] = {{120, 60}, {-30, 30}, {90, 90}, {0, 0}, {180, 0}, {-135, 45}};
    for (const auto &c : inclinazioni) EXPECT_EQ(InclinazioneRipiegata(c.x), c.folded) << c.x;

    // Emissivity splits kinds 1 and 2. The rows place the limit between 0.836, still low, and
    // 0.837; kind 3 has no code and gives -1.
    const struct {
        int tipo;
        double emissivita;
        int codice;
    } vetri[] = {{0, 0.1, 0}, {1, 0.837, 1}, {1, 0.1, 2}, {2, 0.9, 3}, {2, 0.836, 4}, {3, 0.9, -1}};
    for (const auto &c : vetri) EXPECT_EQ(CodiceTipoVetro(c.tipo, c.emissivita), c.codice) << c.tipo;

    // The flag decides between codes 2 and 3 for material 2, while 5 and -1 both fall to code 4.
    const struct {
        int materiale;
        bool taglio;
        int codice;
    } telai[] = {{0, false, 0}, {1, true, 1}, {2, false, 2}, {2, true, 3}, {5, false, 4}, {-1, false, 4}};
    for (const auto &c : telai) EXPECT_EQ(CodiceTipoTelaio(c.materiale, c.taglio), c.codice) << c.materiale;

    // The upper bounds belong to the lower class: exactly 2 is still 0 and exactly 7 is still 1.
    const struct {
        double n50;
        int codice;
    } permeabilita[] = {{2, 0}, {0, 0}, {2.01, 1}, {7, 1}, {7.5, 2}};
    for (const auto &c : permeabilita) EXPECT_EQ(CodicePermeabilita(c.n50), c.codice) << c.n50;

    // The position in the array is the bridge kind. A null kind is read as 8, a number past the
    // table as -1.
    const int categorie[] = {8, 2, 1, 0, 4, 3, 6, 7, 5, 8, 8};
    for (int t = 0; t <= 10; ++t) EXPECT_EQ(CodiceCategoriaPonte(t), categorie[t]) << t;
    EXPECT_EQ(CodiceCategoriaPonte(Variant::Null()), 8);
    EXPECT_EQ(CodiceCategoriaPonte(11), -1);
}

TEST(XMLCompletoCodici, DaylightFactorStaysInsideTheOpenInterval)
{
    // The input is a percentage, so 2.5 becomes 0.025; results are held between 0.0001 and 0.9999.
    const struct {
        double fd, fattore;
    } cases[] = {{150, 0.9999}, {100, 0.9999}, {0, 0.0001}, {5e-7, 0.0001}, {2.5, 0.025}};
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(FattoreLuceDiurna(c.fd), c.fattore) << c.fd;
}

}  // namespace
}  // namespace kelvo::certificates
