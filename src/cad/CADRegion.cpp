#include "cad/CADRegion.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kelvo::cad {

namespace {
// Pixel coordinates are doubled so that a pixel's centre is an integer point.
ClipperLib::Paths ToPaths(const std::vector<TCADRegion::Polygon> &polys)
{
    ClipperLib::Paths out;
    for (const auto &p : polys) {
        ClipperLib::Path path;
        for (const auto &pt : p)
            path.emplace_back(static_cast<ClipperLib::cInt>(pt.X) * 2, static_cast<ClipperLib::cInt>(pt.Y) * 2);
        out.push_back(std::move(path));
    }
    return out;
}
std::vector<TCADRegion::Polygon> FromPaths(const ClipperLib::Paths &paths)
{
    std::vector<TCADRegion::Polygon> out;
    for (const auto &path : paths) {
        TCADRegion::Polygon p;
        for (const auto &ip : path)
            p.push_back(TPoint{static_cast<int>(ip.X / 2), static_cast<int>(ip.Y / 2)});
        out.push_back(std::move(p));
    }
    return out;
}
ClipperLib::Paths Clip(const ClipperLib::Paths &a, const ClipperLib::Paths &b, ClipperLib::ClipType type)
{
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    if (!b.empty())
        c.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}
double AbsArea(const ClipperLib::Paths &paths)
{
    double a = 0;
    for (const auto &p : paths)
        a += ClipperLib::Area(p);
    return std::fabs(a);
}
} // namespace

TCADRegion::TCADRegion(const Polygon &polygon)
{
    if (polygon.size() < 3)
        return;
    // A filled polygon covers the same pixels whichever way it runs; keep one
    // orientation so that unions never cancel overlapping areas.
    ClipperLib::Paths in = ToPaths({polygon});
    ClipperLib::Paths out;
    ClipperLib::SimplifyPolygons(in, out, ClipperLib::pftNonZero);
    for (auto &path : out)
        if (!ClipperLib::Orientation(path))
            ClipperLib::ReversePath(path);
    FPolygons = FromPaths(out);
}

bool TCADRegion::IsEmpty() const { return FPolygons.empty() || AbsArea(ToPaths(FPolygons)) == 0; }

void TCADRegion::Union(const TCADRegion &other)
{
    auto all = ToPaths(FPolygons);
    auto more = ToPaths(other.FPolygons);
    all.insert(all.end(), more.begin(), more.end());
    ClipperLib::Paths out;
    ClipperLib::SimplifyPolygons(all, out, ClipperLib::pftNonZero);
    // Doubled coordinates are even, so halving is exact.
    FPolygons = FromPaths(out);
}

void TCADRegion::Difference(const TCADRegion &other)
{
    FPolygons = FromPaths(Clip(ToPaths(FPolygons), ToPaths(other.FPolygons), ClipperLib::ctDifference));
}

bool TCADRegion::Contains(const TPoint &p) const
{
    // The area of a GDI pixel (x, y) is the unit square at its top-left corner; its centre decides.
    ClipperLib::IntPoint ip(static_cast<ClipperLib::cInt>(p.X) * 2 + 1, static_cast<ClipperLib::cInt>(p.Y) * 2 + 1);
    int winding = 0;
    for (const auto &path : ToPaths(FPolygons)) {
        int r = ClipperLib::PointInPolygon(ip, path);
        if (r != 0)
            winding += ClipperLib::Orientation(path) ? 1 : -1;
    }
    return winding != 0;
}

bool TCADRegion::MeetsRect(const TRect &r) const
{
    auto inter = Clip(ToPaths(FPolygons), ToPaths(RectRegion(r).FPolygons), ClipperLib::ctIntersection);
    return AbsArea(inter) > 0;
}

bool TCADRegion::InsideRect(const TRect &r) const
{
    auto rest = Clip(ToPaths(FPolygons), ToPaths(RectRegion(r).FPolygons), ClipperLib::ctDifference);
    return AbsArea(rest) == 0;
}

TRect TCADRegion::Bounds() const
{
    TRect b;
    bool first = true;
    for (const auto &p : FPolygons)
        for (const auto &pt : p) {
            if (first) {
                b = TRect{pt.X, pt.Y, pt.X, pt.Y};
                first = false;
            }
            b.Left = std::min(b.Left, pt.X);
            b.Top = std::min(b.Top, pt.Y);
            b.Right = std::max(b.Right, pt.X);
            b.Bottom = std::max(b.Bottom, pt.Y);
        }
    return b;
}

TCADRegion TCADRegion::Inflated(int amount) const
{
    TCADRegion out;
    if (amount == 0 || FPolygons.empty())
        return out;
    TRect b = Bounds();
    int w = std::max(1, b.Right - b.Left), h = std::max(1, b.Bottom - b.Top);
    int cx = b.Left + w / 2, cy = b.Top + h / 2;
    double sx = 1.0 + 2.0 * amount / w, sy = 1.0 + 2.0 * amount / h;
    for (const auto &p : FPolygons) {
        Polygon q;
        for (const auto &pt : p)
            q.push_back(TPoint{cx + static_cast<int>(std::lround((pt.X - cx) * sx)),
                               cy + static_cast<int>(std::lround((pt.Y - cy) * sy))});
        out.FPolygons.push_back(std::move(q));
    }
    return out;
}

TCADRegion RectRegion(const TRect &r)
{
    return TCADRegion(TCADRegion::Polygon{{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}});
}

} // namespace kelvo::cad
