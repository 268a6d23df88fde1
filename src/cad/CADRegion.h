#pragma once
// Screen regions of integer pixel polygons (nonzero winding): union,
// difference, point test, rectangle tests. Used for hit testing shapes and grips.

#include "cad/CADTypes.h"

#include <vector>

namespace kelvo::cad {

class TCADRegion {
public:
    using Polygon = std::vector<TPoint>;
    TCADRegion() = default;
    explicit TCADRegion(const Polygon &polygon);

    bool IsEmpty() const;
    void Union(const TCADRegion &other);
    void Difference(const TCADRegion &other);
    // Pixel (x, y) lies inside when its area point lies in the filled area.
    bool Contains(const TPoint &p) const;
    bool MeetsRect(const TRect &r) const;
    // Whether nothing of the region lies outside the rectangle.
    bool InsideRect(const TRect &r) const;
    TRect Bounds() const;
    const std::vector<Polygon> &Polygons() const { return FPolygons; }
    // Scaled about the centre of the bounds so that it grows by amount pixels on each side.
    TCADRegion Inflated(int amount) const;

private:
    std::vector<Polygon> FPolygons;  // nonzero winding
};

TCADRegion RectRegion(const TRect &r);

} // namespace kelvo::cad
