/*
 * Converts between degrees and pixels of a square Web Mercator world map whose side doubles with
 * each zoom level, and derives tile numbers, quadkeys, the zoom for a box and the grid spacing
 * from it. Pixel Y grows southwards from the top edge.
 */
#include "certificates/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvo::certificates {

double WorldSize(int zoom) { return std::ldexp(double(kTileSize), zoom); }

TWorldPixel LocationToPixel(const TGeoLocation &location, int zoom)
{
    // At a pole 1 - sinLat would be 0 and the logarithm infinite, so the latitude is clamped
    // first. Latitude 0, longitude 0 falls in the middle of the map.
    const double latitude = std::clamp(location.Latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    const double size = WorldSize(zoom);
    const double sinLat = std::sin(latitude * std::numbers::pi / 180);
    const double x = (location.Longitude + 180) / 360;
    const double y = 0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi);
    return {x * size, y * size};
}

TGeoLocation PixelToLocation(const TWorldPixel &pixel, int zoom)
{
    const double size = WorldSize(zoom);
    const double x = pixel.X / size - 0.5;
    const double y = 0.5 - pixel.Y / size;
    double longitude = 360 * x;
    // Wraps a pixel beyond the map's side edges back into range: 190 degrees becomes -170, and
    // -190 becomes 170.
    longitude = std::fmod(longitude + 180, 360);
    if (longitude < 0) longitude += 360;
    longitude -= 180;
    const double latitude = 90 - 360 * std::atan(std::exp(-y * 2 * std::numbers::pi)) / std::numbers::pi;
    return {latitude, longitude};
}

// floor, not a plain cast, so pixel -1 falls in tile -1 and not in tile 0.
int64_t TileIndex(double pixel) { return int64_t(std::floor(pixel / kTileSize)); }

std::string QuadKey(int64_t tileX, int64_t tileY, int zoom)
{
    std::string key;
    // One digit per level, highest bit first: tile 3, 5 at zoom 3 gives "213". Zoom 0 gives an
    // empty key.
    for (int level = zoom; level > 0; --level) {
        const int64_t mask = int64_t(1) << (level - 1);
        char digit = '0';
        if (tileX & mask) digit += 1;
        if (tileY & mask) digit += 2;
        key += digit;
    }
    return key;
}

bool IsValidBox(const TGeoBox &box)
{
    const auto inside = [](double v, double limit) { return std::isfinite(v) && v >= -limit && v <= limit; };
    // NaN and infinite edges fail, and so does a box across the 180th meridian, whose West is
    // greater than its East.
    return inside(box.South, 90) && inside(box.North, 90) && inside(box.West, 180) && inside(box.East, 180) &&
           box.North > box.South && box.East > box.West;
}

int ZoomForBox(const TGeoBox &box, double viewWidth, double viewHeight)
{
    // Goes from the closest zoom outwards, so the first fit shows the most detail. kMinZoom is
    // returned even if the box does not fit there.
    for (int zoom = kMaxZoom; zoom > kMinZoom; --zoom) {
        const TWorldPixel nw = LocationToPixel({box.North, box.West}, zoom);
        const TWorldPixel se = LocationToPixel({box.South, box.East}, zoom);
        if (se.X - nw.X <= viewWidth && se.Y - nw.Y <= viewHeight) return zoom;
    }
    return kMinZoom;
}

double GraticuleStep(int zoom, double minPixels)
{
    const double pixelsPerDegree = WorldSize(zoom) / 360;
    // Tries 1, 2 and 5 times each power of ten, smallest first. With 100 pixels per degree and a
    // minimum of 60, 0.5 gives 50 and fails, so the step is 1. Steps above 30 degrees are cut to
    // 30.
    for (int exponent = -6; exponent <= 2; ++exponent)
        for (double factor : {1.0, 2.0, 5.0}) {
            const double decade = std::pow(10.0, exponent);
            if (decade * factor * pixelsPerDegree >= minPixels) return std::min(decade * factor, 30.0);
        }
    return 30;
}

} // namespace kelvo::certificates
