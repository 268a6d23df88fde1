// The rules of the Emilia-Romagna qualification print that stand without
// the report: number texts, the class of the global index, the permit line.
#include "certificates/emiliaromagna/AttestatoQualificazioneEmiliaRomagna.h"

#include "lib/util/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelvo::certificates::emiliaromagna {
namespace {

TEST(StampaAQEER, FFloat)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        double v;
        int d;
        const char *testo;
    };
    // Rounding happens before the sign is settled, so -0.001 at two decimals prints "0,00" with no
    // minus. The decimal mark is a comma and thousands are not grouped, as in 1234,50. Infinity of
    // either sign and NaN give "---" whatever the number of decimals.
    for (const Caso c : {Caso{3.14159, 2, "3,14"}, Caso{3.14159, 0, "3"}, Caso{2.5, 1, "2,5"}, Caso{-0.001, 2, "0,00"},
                         Caso{1234.5, 2, "1234,50"}, Caso{inf, 2, "---"}, Caso{-inf, 0, "---"}, Caso{nan, 2, "---"}})
        EXPECT_EQ(FFloatER(c.v, c.d), c.testo) << c.v << " " << c.d;
    // Leaving out the second argument gives the same text as asking for two decimals.
    EXPECT_EQ(FFloatER(3.14159), "3,14");
}

TEST(StampaAQEER, ClasseDellIndice)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Each pair holds the upper limit of a class and its name, in ascending order; the infinite
    // last limit catches any larger index.
    const std::vector<std::pair<double, std::string>> scala = {{20, "A4"}, {40, "A1"}, {60, "B"}, {80, "C"}, {inf, "G"}};
    struct Caso {
        double v;
        const char *classe;
    };
    // A limit belongs to its own class: 60 is still B, while 60.0001 moves on to C. NaN fits no
    // class and gives "---".
    for (const Caso c : {Caso{60, "B"}, Caso{60.0001, "C"}, Caso{10, "A4"}, Caso{20, "A4"}, Caso{1e9, "G"},
                         Caso{std::numeric_limits<double>::quiet_NaN(), "---"}})
        EXPECT_EQ(ClasseCertificazioneER(scala, c.v), c.classe) << c.v;
    // With no scale there is nothing to choose from, so the text is "---" again.
    EXPECT_EQ(ClasseCertificazioneER({}, 5), "---");
}

TEST(StampaAQEER, RiferimentoTitoloAbilitativo)
{
    const double data = EncodeDate(2016, 3, 5);
    // With 3 as the first argument the number and date are dropped, although both are passed.
    EXPECT_EQ(RiferimentoTitoloAbilitativoER(3, "SCIA", "12", data, false), "SCIA");
    EXPECT_EQ(RiferimentoTitoloAbilitativoER(1, "Permesso di costruire", "12/A", data, false),
              "Permesso di costruire n. 12/A del 05/03/2016");
    // With the last argument true, the text ends after "del ", trailing space included. Date 0 is
    // 30 December 1899 in this day count, so formatting it would print a false date.
    const std::string vuota = RiferimentoTitoloAbilitativoER(1, "Permesso", "7", 0, true);
    EXPECT_EQ(vuota, "Permesso n. 7 del ");
    EXPECT_EQ(vuota.find("1899"), std::string::npos);
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna
