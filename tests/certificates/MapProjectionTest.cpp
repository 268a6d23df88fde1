// The map's projection and tile arithmetic.

#include "certificates/MapProjection.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo::certificates;

TEST(MapProjection, AnconaLiesInItsTileAtZoomEighteen)
{
    const TWorldPixel p = LocationToPixel({43.6171, 13.5123}, 18);
    EXPECT_EQ(TileIndex(p.X), 140911);
    EXPECT_EQ(TileIndex(p.Y), 95707);
    EXPECT_EQ(QuadKey(140911, 95707, 18), "120232031223123133");
}

TEST(MapProjection, QuadKeysOfTheFirstLevels)
{
    EXPECT_EQ(QuadKey(0, 0, 1), "0");
    EXPECT_EQ(QuadKey(1, 0, 1), "1");
    EXPECT_EQ(QuadKey(0, 1, 1), "2");
    EXPECT_EQ(QuadKey(1, 1, 1), "3");
    EXPECT_EQ(QuadKey(3, 5, 3), "213");
    EXPECT_EQ(QuadKey(0, 0, 0), "");
}

TEST(MapProjection, PixelToLocationToPixelRoundTripsWithinHalfAPixel)
{
    const TGeoLocation places[] = {{43.6171, 13.5123}, {0, 0},          {-33.8688, 151.2093}, {64.1466, -21.9426},
                                   {84.9, 179.9},      {-84.9, -179.9} , {37.5, 15.09}};
    for (int zoom = 3; zoom <= 19; ++zoom) {
        for (const TGeoLocation &place : places) {
            const TWorldPixel p = LocationToPixel(place, zoom);
            // Every pixel offset within the tile, not only the place's own.
            for (double dx : {-0.4, 0.0, 0.25, 0.4}) {
                const TWorldPixel q {p.X + dx, p.Y + dx};
                const TWorldPixel back = LocationToPixel(PixelToLocation(q, zoom), zoom);
                EXPECT_NEAR(back.X, q.X, 0.5) << zoom << " " << place.Latitude;
                EXPECT_NEAR(back.Y, q.Y, 0.5) << zoom << " " << place.Latitude;
            }
        }
    }
}

TEST(MapProjection, TheWorldsEdgesAndWrapping)
{
    EXPECT_DOUBLE_EQ(WorldSize(1), 512);
    EXPECT_DOUBLE_EQ(WorldSize(19), 256.0 * (1 << 19));
    const TWorldPixel centre = LocationToPixel({0, 0}, 2);
    EXPECT_DOUBLE_EQ(centre.X, 512);
    EXPECT_NEAR(centre.Y, 512, 1e-9);
    // Beyond the projection's reach: the world's top edge.
    EXPECT_NEAR(LocationToPixel({89.9, 0}, 2).Y, 0, 1e-6);
    EXPECT_NEAR(LocationToPixel({-89.9, 0}, 2).Y, 1024, 1e-6);
    // A point right of the world's edge is the same longitude one turn back.
    EXPECT_NEAR(PixelToLocation({1024 + 512 + 256, 512}, 2).Longitude, 90, 1e-9);
    EXPECT_NEAR(PixelToLocation({-256, 512}, 2).Longitude, 90, 1e-9);
}

TEST(MapProjection, BoxesAreValidOnlyInsideTheGlobeAndTheRightWayRound)
{
    EXPECT_TRUE(IsValidBox({36.6, 6.6, 47.1, 18.5}));
    EXPECT_TRUE(IsValidBox({-90, -180, 90, 180}));
    EXPECT_FALSE(IsValidBox({47.1, 6.6, 36.6, 18.5}));   // south above north
    EXPECT_FALSE(IsValidBox({36.6, 18.5, 47.1, 6.6}));   // west beyond east
    EXPECT_FALSE(IsValidBox({36.6, 6.6, 36.6, 18.5}));   // no height
    EXPECT_FALSE(IsValidBox({-91, 6.6, 47.1, 18.5}));
    EXPECT_FALSE(IsValidBox({36.6, 6.6, 47.1, 181}));
    EXPECT_FALSE(IsValidBox({36.6, NAN, 47.1, 18.5}));
}

TEST(MapProjection, ABoxIsShownAtTheHighestZoomItFits)
{
    const TGeoBox italy {36.6, 6.6, 47.1, 18.5};
    const int zoom = ZoomForBox(italy, 807, 574);
    EXPECT_EQ(zoom, 5);
    const auto size = [&](int z) {
        const TWorldPixel nw = LocationToPixel({italy.North, italy.West}, z);
        const TWorldPixel se = LocationToPixel({italy.South, italy.East}, z);
        return std::make_pair(se.X - nw.X, se.Y - nw.Y);
    };
    EXPECT_LE(size(zoom).first, 807);
    EXPECT_LE(size(zoom).second, 574);
    EXPECT_TRUE(size(zoom + 1).first > 807 || size(zoom + 1).second > 574);
    // A building fits at the closest zoom; a box larger than the world at none.
    EXPECT_EQ(ZoomForBox({43.6170, 13.5122, 43.6172, 13.5124}, 807, 574), kMaxZoom);
    EXPECT_EQ(ZoomForBox({-85, -180, 85, 180}, 100, 100), kMinZoom);
}

TEST(MapProjection, GraticuleLinesStayApartAtEveryZoom)
{
    double previous = 1e9;
    for (int zoom = kMinZoom; zoom <= kMaxZoom; ++zoom) {
        const double step = GraticuleStep(zoom, 80);
        EXPECT_LE(step, previous);
        if (step < 30) {
            EXPECT_GE(step * WorldSize(zoom) / 360, 80) << zoom;
        }
        previous = step;
    }
    EXPECT_DOUBLE_EQ(GraticuleStep(18, 80), 0.0005);
    EXPECT_DOUBLE_EQ(GraticuleStep(5, 80), 5);
}
