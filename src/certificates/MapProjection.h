#pragma once
// The arithmetic of the map: the spherical (Web) Mercator projection onto a
// square world of 256-pixel tiles that doubles its side at each zoom level,
// tile numbers and their quadkeys, fitting a box into a view, and the
// spacing of the latitude and longitude lines drawn where no tile came.

#include <cstdint>
#include <string>

namespace kelvo::certificates {

inline constexpr int kTileSize = 256;
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 19;
// The projection reaches no further north or south (the square world's edges).
inline constexpr double kMaxMercatorLatitude = 85.05112878;

// A position in degrees, latitude then longitude.
struct TGeoLocation {
    double Latitude = 0;
    double Longitude = 0;
};

// A point of the world in pixels at one zoom level, from its top-left corner.
struct TWorldPixel {
    double X = 0;
    double Y = 0;
};

// South, west, north and east edges in degrees.
struct TGeoBox {
    double South = 0, West = 0, North = 0, East = 0;
};

// The side of the world in pixels: 256 times 2 to the zoom.
double WorldSize(int zoom);
// Latitudes beyond the projection's reach land on its north or south edge.
TWorldPixel LocationToPixel(const TGeoLocation &location, int zoom);
// The longitude of a point outside the world's width comes back to -180..180.
TGeoLocation PixelToLocation(const TWorldPixel &pixel, int zoom);

// The tile that holds a pixel coordinate.
int64_t TileIndex(double pixel);
// The quadkey of a tile: one digit 0..3 per zoom level, most significant first.
std::string QuadKey(int64_t tileX, int64_t tileY, int zoom);

// Latitudes -90..90, longitudes -180..180, north above south, east beyond west.
bool IsValidBox(const TGeoBox &box);
// The highest zoom from kMinZoom to kMaxZoom at which the box fits a view of
// that size in pixels (kMinZoom when it fits at none).
int ZoomForBox(const TGeoBox &box, double viewWidth, double viewHeight);

// The step in degrees between two graticule lines at a zoom: the smallest of
// 1, 2 and 5 times a power of ten that keeps the lines at least minPixels
// apart at the equator.
double GraticuleStep(int zoom, double minPixels);

} // namespace kelvo::certificates
