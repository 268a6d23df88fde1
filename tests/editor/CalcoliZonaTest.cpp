// The calculators of the thermal zone page.

#include "editor/CalcoliZona.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::editor;

namespace {

TEST(CalcoliZona, VolumeAcquaCaldaPerAttivita)
{
    // Residential and the classes without activities: the dialog does not open.
    for (int c : {0, 1, 2, 4, 6, 7, 9, 10, 14}) EXPECT_TRUE(AttivitaACS(Variant(c)).empty()) << c;
    EXPECT_TRUE(AttivitaACS(Variant::Null()).empty());
    const auto hotel = AttivitaACS(Variant(3));
    ASSERT_EQ(hotel.size(), 4u);
    EXPECT_EQ(hotel[0].Fabbisogno, 40);
    EXPECT_EQ(hotel[2].Fabbisogno, 80);
    EXPECT_EQ(hotel[3].Nome, "Altro");
    // "Altro" gives 0 whatever the count.
    EXPECT_EQ(VolumeACS(hotel[3].Fabbisogno, 120), 0);
    EXPECT_EQ(VolumeACS(hotel[1].Fabbisogno, 10), 600);
    const auto scuole = AttivitaACS(Variant(13));
    ASSERT_EQ(scuole.size(), 3u);
    EXPECT_DOUBLE_EQ(scuole[0].Fabbisogno, 0.2);
    EXPECT_EQ(DidascaliaUnitaACS(Variant(8)), "Numero coperti:");
    EXPECT_EQ(DidascaliaUnitaACS(Variant(11)), "Numero di docce installate:");
    EXPECT_EQ(DidascaliaUnitaACS(Variant(13)), "Numero di bambini:");
    EXPECT_EQ(DidascaliaUnitaACS(Variant(3)), "Numero di letti:");
    EXPECT_TRUE(SuggerimentoCoperti(Variant(8)));
    EXPECT_FALSE(SuggerimentoCoperti(Variant(3)));
}

TEST(CalcoliZona, PotenzaUnitariaEVapore)
{
    EXPECT_EQ(PotenzaUnitaria(3000, 0), 0);
    EXPECT_EQ(PotenzaUnitaria(3000, -2), 0);
    EXPECT_EQ(PotenzaUnitaria(3000, 4), 750);
    const auto musei = DestinazioniGwv(Variant(7));
    ASSERT_EQ(musei.size(), 3u);
    EXPECT_EQ(musei[1].Portata, 12);
    ASSERT_EQ(DestinazioniGwv(Variant(8)).size(), 3u);
    EXPECT_EQ(DestinazioniGwv(Variant(8))[0].Portata, 31);
    EXPECT_TRUE(DestinazioniGwv(Variant(14)).empty());
}

TEST(CalcoliZona, SetPointOrarioEFattori)
{
    double lo = 0, hi = 0;
    ASSERT_TRUE(LimitiSetPoint(Variant(20.7), lo, hi));
    EXPECT_EQ(lo, 17);
    EXPECT_EQ(hi, 23);
    EXPECT_FALSE(LimitiSetPoint(Variant(0.6), lo, hi));
    EXPECT_FALSE(LimitiSetPoint(Variant::Null(), lo, hi));

    std::vector<Variant> ore(24, Variant(20.0));
    ore[3] = Variant::Null();
    ore[5] = Variant(16.5);
    const std::string testo = TestoDaOre(ore);
    const auto letti = OreDaTesto(testo);
    ASSERT_EQ(letti.size(), 24u);
    EXPECT_EQ(letti[3].AsFloat(), 0);
    EXPECT_EQ(letti[5].AsFloat(), 16.5);
    EXPECT_DOUBLE_EQ(MediaOre(ore), (22 * 20.0 + 16.5) / 24);

    EXPECT_EQ(FattoreRiduzione(24, 24), 1);
    EXPECT_EQ(FattoreRiduzione(12, 0), 0.25);
    EXPECT_DOUBLE_EQ(FrazioneOre(5, 8), 40.0 / 168);
    EXPECT_DOUBLE_EQ(FattoreSchermature(0.456), 0.46);
    EXPECT_EQ(OreIlluminazione(7.4), 7);
    EXPECT_EQ(OreIlluminazione(2.5), 2);  // halves to even
    EXPECT_EQ(OreIlluminazione(3.5), 4);
}

} // namespace
