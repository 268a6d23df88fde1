// The texts of a map position: the query, the label, and a search text
// that is a coordinate pair.

#include "certificates/MapCoordinates.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace kelvo::certificates;

TEST(MapCoordinates, TheQueryUsesAPointWhateverTheLocale)
{
    // A program running under Italian settings writes "," for printf's %f.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const bool italian = std::setlocale(LC_NUMERIC, "it_IT.UTF-8") != nullptr;
    EXPECT_EQ(FormatGeocodeQuery({43.6171, 13.5123}), "43.61710;13.51230");
    EXPECT_EQ(FormatGeocodeQuery({-0.000004, -179.999996}), "-0.00000;-180.00000");
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!italian) GTEST_LOG_(INFO) << "it_IT.UTF-8 is not installed; checked under " << previous;
}

TEST(MapCoordinates, TheLabelUsesTheUsersSeparator)
{
    EXPECT_EQ(FormatLocationLabel({43.6171, 13.5123}, ","), "43,61710 13,51230");
    EXPECT_EQ(FormatLocationLabel({-33.86882, 151.20929}, "."), "-33.86882 151.20929");
}

TEST(MapCoordinates, SearchTextsThatAreCoordinatePairs)
{
    const struct {
        const char *text;
        double lat, lon;
    } pairs[] = {
        {"43.6171;13.5123", 43.6171, 13.5123}, {"43,6171 13,5123", 43.6171, 13.5123},
        {"43,5;13,4", 43.5, 13.4},             {" 43.5 ; 13.4 ", 43.5, 13.4},
        {"43.6, 13.5", 43.6, 13.5},            {"43.6 , 13.5", 43.6, 13.5},
        {"43.6,13.5", 43.6, 13.5},             {"-33.9;151", -33.9, 151},
        {"+45\t9", 45, 9},                     {"90;-180", 90, -180},
    };
    for (const auto &p : pairs) {
        TGeoLocation location;
        ASSERT_TRUE(TryParseCoordinatePair(p.text, location)) << p.text;
        EXPECT_DOUBLE_EQ(location.Latitude, p.lat) << p.text;
        EXPECT_DOUBLE_EQ(location.Longitude, p.lon) << p.text;
    }
}

TEST(MapCoordinates, OtherTextsGoToTheLocationService)
{
    for (const char *text : {"Ancona", "Via Roma 12, Ancona", "", "43.5", "43,5", "43,5,13,4", "91;13", "43;181",
                             "43.5;13.4;2", "1e3;2", "43.5;", "12 Via Roma", "43..5;13", "0x10;2", "nan;nan"}) {
        TGeoLocation location {1, 2};
        EXPECT_FALSE(TryParseCoordinatePair(text, location)) << text;
        EXPECT_EQ(location.Latitude, 1) << text;
    }
}

TEST(MapCoordinates, TheInformationLineSaysWhyTheMapIsBare)
{
    const TGeoLocation pin {43.6171, 13.5123};
    EXPECT_EQ(MapInfoText(nullptr, ",", TMapServiceState::Available), "Doppio click per selezionare la posizione");
    EXPECT_EQ(MapInfoText(&pin, ",", TMapServiceState::Available), "43,61710 13,51230");
    EXPECT_EQ(MapInfoText(&pin, ",", TMapServiceState::Unreachable),
              "43,61710 13,51230 (servizio cartografico non raggiungibile)");
    EXPECT_EQ(MapInfoText(nullptr, ",", TMapServiceState::NotConfigured),
              "Doppio click per selezionare la posizione (servizio cartografico non configurato)");
}
