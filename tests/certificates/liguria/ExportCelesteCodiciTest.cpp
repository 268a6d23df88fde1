// The zone, plant and fuel code tables of the Liguria certificate file.
#include "certificates/liguria/ExportCeleste.h"

#include <gtest/gtest.h>

namespace kelvo::certificates {
namespace {

// Checks the functions that turn building, plant and fuel values into the codes and number lists
// of the Liguria file. Each test runs a table of inputs through one or two functions and compares
// the results exactly, mostly with some inputs outside the known range. What such an input gives
// differs: 0 for emitters, no element for flow temperatures, -1 for uses and fuels.
TEST(CelesteCodiciImpianti, EmitterCodesByKindAndRoomHeight)
{
    // Rooms up to and including 4.0 count as low and take codes from 100, while 4.01 already takes
    // the 200 series. A 0 means that the emitter has no code at that height, as with type 6 at 4.0
    // or type 13 at 8.0.
    const struct {
        int tipo;
        bool nonIsolata, riflettente;
        double altezza;
        int codice;
    } casi[] = {
        // Radiators on an outer wall: the uninsulated wall wins over the reflective one.
        {1, true, true, 4.0, 101},  {1, true, false, 4.01, 202}, {1, false, true, 3.0, 102},
        {1, false, true, 5.0, 201}, {1, false, false, 0.0, 100}, {1, false, false, 4.5, 200},
        {2, false, false, 4.0, 103}, {2, true, false, 9.0, 203},  {3, false, false, 2.7, 104},
        {4, false, false, 2.7, 105}, {4, false, false, 6.0, 0},   {5, false, false, 6.0, 205},
        // Warm-air generators and heaters only in tall rooms.
        {6, false, false, 4.0, 0},   {6, false, false, 4.01, 206}, {7, false, false, 8.0, 208},
        {8, false, false, 8.0, 207}, {9, false, false, 3.0, 0},    {9, false, false, 8.0, 209},
        {10, false, false, 3.0, 110}, {10, false, false, 8.0, 210}, {11, false, false, 3.0, 107},
        {11, false, false, 8.0, 211}, {12, false, false, 3.0, 0},   {12, false, false, 8.0, 212},
        {13, false, false, 3.0, 108}, {13, false, false, 8.0, 0},   {14, false, false, 3.0, 109},
        {0, false, false, 3.0, 0},    {0, false, false, 8.0, 0},    {15, false, false, 3.0, 0},
        {-1, false, false, 3.0, 0},
    };
    for (const auto &c : casi)
        EXPECT_EQ(CelesteTipoTerminali(c.tipo, c.nonIsolata, c.riflettente, c.altezza), c.codice)
            << c.tipo << " " << c.altezza;
}

TEST(CelesteCodiciImpianti, FlowTemperatureCodeByControl)
{
    // The first value picks the family and the control refines it in two of them: in the cases
    // listed, 1 gives 2 for controls 2 and 3 and otherwise 3, and 2 gives 5 for control 1 and
    // otherwise 4.
    const struct {
        int temperatura, tipo;
        const char *codice;  // empty: no element
    } casi[] = {
        {0, 0, "1"}, {0, 4, "1"}, {1, 4, "3"}, {1, 1, "3"}, {1, 5, "3"}, {1, 2, "2"}, {1, 3, "2"},
        {2, 2, "4"}, {2, 1, "5"}, {2, 0, "4"}, {3, 4, "6"}, {3, 0, "6"}, {9, 1, ""},  {-1, 1, ""},
    };
    for (const auto &c : casi) {
        TXMLDocument xml;
        const IXMLNodePtr n = xml.EnsureRoot();
        SetFlowTemperatureCode(n, c.temperatura, c.tipo);
        const IXMLNodePtr e = n->FindChild("temperatura_portata_rete");
        EXPECT_EQ(e ? e->GetText() : std::string(), c.codice) << c.temperatura << " " << c.tipo;
        // An unknown temperature must leave the node without any child, not with an empty element.
        EXPECT_EQ(n->GetChildCount(), *c.codice ? 1 : 0);
    }
}

TEST(CelesteCodiciImpianti, UseAndFuelCodes)
{
    const int uso[] = {0, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 11, 12};
    // The position in the array is the class number, so class 1 maps to 14 and class 14 to 12.
    for (int classe = 0; classe < 15; ++classe) EXPECT_EQ(CelesteDestinazioneUso(classe), uso[classe]) << classe;
    EXPECT_EQ(CelesteDestinazioneUso(15), -1);
    const int combustibili[] = {0, 9, 9, 12, 6, 8, 3};
    for (int t = 0; t < 7; ++t) EXPECT_EQ(CelesteTipoCombustibile(t), combustibili[t]) << t;
    EXPECT_EQ(CelesteTipoCombustibile(7), -1);
    EXPECT_EQ(CelesteTipoCombustibile(-1), -1);
}

TEST(CelesteCodiciImpianti, NumberListsRoundHalfAwayFromZero)
{
    EXPECT_EQ(CelesteNumeri({-7, 2, 7}, 1), "-7 2 7 ");
    // With one decimal 2.25 becomes 2.3 and -2.25 becomes -2.3, while -0.04 becomes 0 without a
    // minus sign. Each number is followed by a space, the last one too, and trailing zeros are
    // dropped.
    EXPECT_EQ(CelesteNumeri({2.25, 0.04, -0.04, -2.25, 5.5}, 1), "2.3 0 0 -2.3 5.5 ");
    EXPECT_EQ(CelesteNumeri({3.1234, 10, 0.0005}, 3), "3.123 10 0.001 ");
    EXPECT_EQ(CelesteNumeri({}, 2), "");
}

}  // namespace
}  // namespace kelvo::certificates
