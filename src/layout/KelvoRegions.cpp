/*
 * Models floor-plan outlines as closed polygons on an integer grid of 0.1 mm and does geometry on
 * them: areas, containment, inner points, boolean operations and junctions. Each vertex carries
 * the wall, tag and item of the edge that starts at it. Outer contours have a positive signed area
 * and holes a negative one, and the area sums and the non-zero filling rely on this. Boolean
 * operations hand bare points to Clipper, then look up each result edge among the input edges to
 * recover its attribution. Contours cache their box and direction, so Update must follow any
 * change to the vertices.
 */
#include "layout/KelvoRegions.h"

#include "lib/util/Exceptions.h"
#include "lib/util/Rounding.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>

namespace kelvo::layout::model {

void KelvoAssert(bool condition, const char *what) { kelvo::Assert(condition, KelvoUnit, what); }

void ListIndexError(int index)
{
    throw kelvo::EConvertError("List index out of bounds (" + std::to_string(index) + ")");
}

// One metre is 10000 units: 1.23456 m gives 12345.6 and so 12346. The result must fit 32 bits,
// which limits coordinates to about 214 km either side of the origin.
int32_t MetersToGrid(double metres) { return int32_t(kelvo::RoundHalfEven(metres * 10000.0)); }
double GridToMeters(int64_t units) { return double(units) / 10000.0; }

namespace {

using i128 = TInt128;

// Positive when b lies left of the line o-a (Y up), zero when the three are collinear. The
// operands are widened before subtracting and multiplying: two differences of 5 m, 50000 units
// each, already give 2.5e9, beyond 32 bits.
int64_t Cross(const TGridPoint &o, const TGridPoint &a, const TGridPoint &b)
{
    return (int64_t(a.X) - o.X) * (int64_t(b.Y) - o.Y) - (int64_t(a.Y) - o.Y) * (int64_t(b.X) - o.X);
}

bool InBox(const TGridPoint &p, const TGridPoint &a, const TGridPoint &b)
{
    return p.X >= std::min(a.X, b.X) && p.X <= std::max(a.X, b.X) && p.Y >= std::min(a.Y, b.Y) &&
           p.Y <= std::max(a.Y, b.Y);
}

// p lies on the closed segment a-b.
bool OnSegment(const TGridPoint &p, const TGridPoint &a, const TGridPoint &b)
{
    // The box test is needed as well as the zero cross product, which holds along the whole
    // infinite line.
    return InBox(p, a, b) && Cross(a, b, p) == 0;
}

} // namespace

// --- contours

TContour::TContour(std::vector<TRegionVertex> vertices) : V(std::move(vertices)) { Update(); }

// Recomputes the cached direction and box from the vertices. PointInContour rejects points by this
// box, so a stale one gives wrong answers. A contour of zero area counts as outer.
void TContour::Update()
{
    Outer = ContourDoubleArea(*this) >= 0;
    if (V.empty()) {
        Box = {};
        return;
    }
    Box = {V[0].P.X, V[0].P.Y, V[0].P.X, V[0].P.Y};
    for (const TRegionVertex &v : V) {
        Box.MinX = std::min(Box.MinX, v.P.X);
        Box.MinY = std::min(Box.MinY, v.P.Y);
        Box.MaxX = std::max(Box.MaxX, v.P.X);
        Box.MaxY = std::max(Box.MaxY, v.P.Y);
    }
}

// Shoelace sum, kept doubled so that it stays an exact integer. Counter-clockwise contours (Y up)
// come out positive; the closing edge is included through the modulo.
int64_t ContourDoubleArea(const TContour &c)
{
    int64_t s = 0;
    size_t n = c.V.size();
    for (size_t i = 0; i < n; ++i) {
        const TGridPoint &a = c.V[i].P, &b = c.V[(i + 1) % n].P;
        s += int64_t(a.X) * b.Y - int64_t(b.X) * a.Y;
    }
    return s;
}

// The divisor is 2 x 10000 x 10000: a 1 m square has a doubled area of 2e8 and yields 1.
double ContourArea(const TContour &c) { return double(std::llabs(ContourDoubleArea(c))) / 2e8; }

double AreaEntryArea(const TArea *area)
{
    if (!area)
        return 0;
    // Holes run the other way round, so adding them subtracts. A 4 x 4 m outline with a 1 x 1 m
    // hole gives 32e8 - 2e8 = 30e8, hence 15 square metres.
    int64_t s = ContourDoubleArea(area->Outer);
    for (const TContour &h : area->Holes)
        s += ContourDoubleArea(h);
    return double(std::llabs(s)) / 2e8;
}

int64_t RegionDoubleArea(const TRegion *region)
{
    if (!region)
        return 0;
    int64_t s = 0;
    for (const TArea &a : region->Areas) {
        s += ContourDoubleArea(a.Outer);
        for (const TContour &h : a.Holes)
            s += ContourDoubleArea(h);
    }
    return std::llabs(s);
}

double RegionArea(const TRegion *region) { return double(RegionDoubleArea(region)) / 1e8 / 2; }

bool SamePoint(const TGridPoint &a, const TGridPoint &b) { return a == b; }

// Compares the points as closed rings, whatever the starting vertex or direction; attribution is
// ignored. Two empty contours are not the same.
bool SameContour(const TContour *a, const TContour *b)
{
    KelvoAssert(a && b, "SameContour: contour");
    int n = a->Count();
    if (n != b->Count() || n == 0)
        return false;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (b->V[size_t(i)].P == a->V[0].P) {
            start = i;
            break;
        }
    if (start < 0)
        return false;
    // Opposite directions mean walking b backwards. With four vertices and start 1 the indices are
    // 1, 0, -1, -2, so this relies on At wrapping negative indices.
    int step = (a->Outer == b->Outer) ? 1 : -1;
    for (int i = 0; i < n; ++i)
        if (!(a->V[size_t(i)].P == b->At(start + step * i).P))
            return false;
    return true;
}

// The direction matters: an edge b-a does not match a-b. Both ends must be consecutive vertices,
// so a longer edge that merely covers a-b does not count.
bool RegionHasEdge(const TRegion *region, const TGridPoint &a, const TGridPoint &b)
{
    if (!region)
        return false;
    auto has = [&](const TContour &c) {
        for (int i = 0; i < c.Count(); ++i)
            if (c.V[size_t(i)].P == a && c.At(i + 1).P == b)
                return true;
        return false;
    };
    for (const TArea &ar : region->Areas) {
        if (has(ar.Outer))
            return true;
        for (const TContour &h : ar.Holes)
            if (has(h))
                return true;
    }
    return false;
}

void ClearAttribution(TRegion *region)
{
    if (!region)
        return;
    auto clear = [](TContour &c) {
        for (TRegionVertex &v : c.V)
            v.Wall = nullptr, v.Tag = TagCleared;
    };
    for (TArea &a : region->Areas) {
        clear(a.Outer);
        for (TContour &h : a.Holes)
            clear(h);
    }
}

// Area-weighted centre, in which holes pull with negative weight. For an L-shaped or ring-shaped
// region it can lie outside. On failure area is 0 and centroid is left untouched.
bool RegionCentroid(const TRegion *region, TGridPoint &centroid, double &area)
{
    area = 0;
    if (!region)
        return false;
    double a2 = 0, cx = 0, cy = 0;
    auto add = [&](const TContour &c) {
        size_t n = c.V.size();
        for (size_t i = 0; i < n; ++i) {
            double x0 = GridToMeters(c.V[i].P.X), y0 = GridToMeters(c.V[i].P.Y);
            double x1 = GridToMeters(c.V[(i + 1) % n].P.X), y1 = GridToMeters(c.V[(i + 1) % n].P.Y);
            double f = x0 * y1 - x1 * y0;
            a2 += f;
            cx += (x0 + x1) * f;
            cy += (y0 + y1) * f;
        }
    };
    for (const TArea &ar : region->Areas) {
        add(ar.Outer);
        for (const TContour &h : ar.Holes)
            add(h);
    }
    if (a2 == 0)
        return false;
    area = std::fabs(a2 / 2);
    // The sums are divided by six times the signed area, and a2 is already twice that area. For a
    // unit square at the origin a2 is 2 and cx is 3, giving 3 / 6 = 0.5. The sign cancels, so a
    // clockwise contour gives the same point.
    centroid = {MetersToGrid(cx / (3 * a2)), MetersToGrid(cy / (3 * a2))};
    return true;
}

// A plain reversal of the vertices would shift each wall to the neighbouring edge, so points and
// edge data are picked from different old vertices.
void InvertContour(TContour &c)
{
    size_t n = c.V.size();
    if (n == 0)
        return;
    // Edge i runs V[i] -> V[i+1]; reversed, it starts at V[i+1].
    std::vector<TRegionVertex> r(n);
    for (size_t j = 0; j < n; ++j) {
        size_t old = n - 1 - j;                 // point of the new vertex j
        // With four vertices, j = 0 takes point 3 and the data of edge 2, which ran from 2 to 3
        // and now starts at 3.
        size_t edge = (old + n - 1) % n;        // the old edge ending there
        r[j].P = c.V[old].P;
        r[j].Wall = c.V[edge].Wall;
        r[j].Tag = c.V[edge].Tag;
        r[j].Item = c.V[edge].Item;
    }
    c.V = std::move(r);
    c.Update();
}

void RotateContour(TContour &c, int i)
{
    if (c.V.empty())
        return;
    int n = c.Count();
    // Brings any index into range, negative ones included: -1 of four vertices becomes 3. Rotation
    // changes neither box nor direction, so no Update is needed.
    i = ((i % n) + n) % n;
    std::rotate(c.V.begin(), c.V.begin() + i, c.V.end());
}

bool BoxInBox(const TGridBox &inner, const TGridBox &outer)
{
    return inner.MinX >= outer.MinX && inner.MinY >= outer.MinY && inner.MaxX <= outer.MaxX &&
           inner.MaxY <= outer.MaxY;
}

// Counts the edges crossed by a ray running right from p; an odd count means inside. A point found
// exactly on a tested sloping or vertical edge is accepted at once.
bool PointInContour(const TContour &c, const TGridPoint &p)
{
    if (p.X < c.Box.MinX || p.X > c.Box.MaxX || p.Y < c.Box.MinY || p.Y > c.Box.MaxY)
        return false;
    bool inside = false;
    size_t n = c.V.size();
    for (size_t i = 0; i < n; ++i) {
        TGridPoint lo = c.V[i].P, hi = c.V[(i + 1) % n].P;
        if (lo.Y == hi.Y)
            continue;
        if (lo.Y > hi.Y)
            std::swap(lo, hi);
        // The upper end is excluded so that a vertex joining two rising edges is counted once, by
        // the edge above it, and not twice.
        if (p.Y < lo.Y || p.Y >= hi.Y)
            continue;
        int64_t cr = Cross(lo, hi, p);
        if (cr == 0)
            return true;
        // After the swap the edge runs upwards, so a positive value means p is to its left and the
        // ray to the right crosses it.
        if (cr > 0)
            inside = !inside;
    }
    return inside;
}

// Tests only the first vertex of inner, which is enough as long as the two contours do not cross
// each other.
bool ContourInContour(const TContour &inner, const TContour &outer)
{
    return !inner.V.empty() && BoxInBox(inner.Box, outer.Box) && PointInContour(outer, inner.V[0].P);
}

bool PointInArea(const TArea &area, const TGridPoint &p)
{
    if (!PointInContour(area.Outer, p))
        return false;
    for (const TContour &h : area.Holes)
        if (PointInContour(h, p))
            return false;
    return true;
}

bool PointInRegion(const TRegion *region, const TGridPoint &p)
{
    if (!region)
        return false;
    for (const TArea &a : region->Areas)
        if (PointInArea(a, p))
            return true;
    return false;
}

namespace {

// Shortest distance in grid units to any edge, infinity for a contour without vertices. An edge of
// zero length is measured as a point.
double DistanceToContour(const TContour &c, double x, double y)
{
    double best = std::numeric_limits<double>::infinity();
    const size_t n = c.V.size();
    for (size_t i = 0; i < n; ++i) {
        const double ax = c.V[i].P.X, ay = c.V[i].P.Y;
        const double dx = c.V[(i + 1) % n].P.X - ax, dy = c.V[(i + 1) % n].P.Y - ay;
        const double l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0;
        // Clamping keeps the foot of the perpendicular on the segment; beyond an end the distance
        // is to that end.
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
    }
    return best;
}

// Inside by the crossing count alone, for points that are not on the grid.
bool InsideContour(const TContour &c, double x, double y)
{
    bool inside = false;
    const size_t n = c.V.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = c.V[i].P.X, yi = c.V[i].P.Y, xj = c.V[j].P.X, yj = c.V[j].P.Y;
        // The first test passes only when the edge's ends lie on different sides of y, so
        // horizontal edges drop out and the division is never by zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Positive inside the area, negative outside it or within a hole. The size is the distance to the
// nearest edge, hole edges included.
double SignedDistance(const TArea &area, double x, double y)
{
    double d = DistanceToContour(area.Outer, x, y);
    bool inside = InsideContour(area.Outer, x, y);
    for (const TContour &h : area.Holes) {
        d = std::min(d, DistanceToContour(h, x, y));
        if (InsideContour(h, x, y))
            inside = false;
    }
    return inside ? d : -d;
}

} // namespace

double SignedDistanceToArea(const TArea &area, const TGridPoint &p)
{
    if (area.Outer.V.empty())
        return -std::numeric_limits<double>::infinity();
    return SignedDistance(area, p.X, p.Y);
}

// Looks for the grid point farthest from all edges, to within the precision below, which also
// suits areas whose centroid falls outside. It fails for fewer than three vertices, a box without
// width or height, or when no grid point beside the pole is strictly inside; point is then
// unchanged.
bool AreaInnerPoint(const TArea &area, TGridPoint &point)
{
    const TContour &outer = area.Outer;
    if (outer.V.size() < 3)
        return false;
    // Squares over the bounding box, the most promising first (the distance at the centre plus
    // the half diagonal bounds what the square can hold), split until none can do better.
    struct TCell {
        double X, Y, H, D, Max;
        // The priority queue hands out its largest element, so ordering by Max brings up the
        // square with the best prospects.
        bool operator<(const TCell &o) const { return Max < o.Max; }
    };
    auto cell = [&](double x, double y, double h) {
        const double d = SignedDistance(area, x, y);
        // Moving a point by some length changes its distance by no more than that length, and the
        // corners are h times root 2 away. With d = 100 and h = 500 no point of the square can
        // exceed about 807.
        return TCell{x, y, h, d, d + h * std::sqrt(2.0)};
    };
    const double minX = outer.Box.MinX, minY = outer.Box.MinY;
    const double w = double(outer.Box.MaxX) - minX, hgt = double(outer.Box.MaxY) - minY;
    const double size = std::min(w, hgt);
    if (size <= 0)
        return false;
    const double precision = 10;  // grid units: 1 mm
    std::priority_queue<TCell> queue;
    // Squares as wide as the shorter side cover the box: 10 x 4 m takes three across and one down,
    // the last one sticking out.
    for (double x = minX; x < minX + w; x += size)
        for (double y = minY; y < minY + hgt; y += size)
            queue.push(cell(x + size / 2, y + size / 2, size / 2));
    TGridPoint c;
    double a = 0;
    TRegion one;
    one.Areas.push_back(area);
    // The centroid is often close to the answer, and a good first value lets many squares be
    // dropped unsplit. A half side of 0 makes it a single point.
    TCell best = RegionCentroid(&one, c, a) ? cell(c.X, c.Y, 0) : cell(minX + w / 2, minY + hgt / 2, 0);
    while (!queue.empty()) {
        const TCell q = queue.top();
        queue.pop();
        if (q.D > best.D)
            best = q;
        // With a best of 2000, a square that could reach 2008 is dropped: the gain is below 1 mm.
        // This is also what ends the loop.
        if (q.Max - best.D <= precision)
            continue;
        const double h = q.H / 2;
        for (double dx : {-h, h})
            for (double dy : {-h, h})
                queue.push(cell(q.X + dx, q.Y + dy, h));
    }
    // The best grid point near the pole: the four around it.
    bool found = false;
    // Starting from 0 with a strict comparison rejects points on an edge, whose distance is 0.
    double bestD = 0;
    for (double fx : {std::floor(best.X), std::ceil(best.X)})
        for (double fy : {std::floor(best.Y), std::ceil(best.Y)}) {
            const TGridPoint g{int32_t(fx), int32_t(fy)};
            const double d = SignedDistanceToArea(area, g);
            if (d > bestD)
                bestD = d, point = g, found = true;
        }
    return found;
}

// Copies the contours, while the vertices of the copy still point to the same walls and items.
PRegion CopyRegion(const TRegion *region)
{
    if (!region)
        return nullptr;
    return std::make_unique<TRegion>(*region);
}

PRegion MakeRegion(TContour outer)
{
    auto r = std::make_unique<TRegion>();
    r->Areas.push_back({std::move(outer), {}});
    return r;
}

// The hole is taken by value and turned to run against the outer contours. When no area contains
// it the result is false and the region is unchanged.
bool AttachHole(TRegion &region, TContour hole)
{
    // Both the direction test and the containment test read cached values, so these are refreshed
    // first.
    hole.Update();
    if (hole.Outer)
        InvertContour(hole);
    // The innermost outer contour containing the hole.
    TArea *best = nullptr;
    // Areas can nest, as with a building standing in another's courtyard. A candidate replaces the
    // current best only when it lies inside it.
    for (TArea &a : region.Areas)
        if (ContourInContour(hole, a.Outer) && (!best || ContourInContour(a.Outer, best->Outer)))
            best = &a;
    if (!best)
        return false;
    best->Holes.push_back(std::move(hole));
    return true;
}

// --- boolean operations

namespace {

struct TInputEdge {
    TGridPoint A, B;
    TKelvoWall *Wall;
    int Tag;
    TGridBox Box;
    TKelvoWallItem *Item;
};

// Appends to the list without clearing it, so the edges of two regions can be gathered into one.
void CollectEdges(const TRegion *r, std::vector<TInputEdge> &edges)
{
    if (!r)
        return;
    auto add = [&](const TContour &c) {
        int n = c.Count();
        for (int i = 0; i < n; ++i) {
            const TRegionVertex &v = c.V[size_t(i)];
            TGridPoint b = c.At(i + 1).P;
            edges.push_back({v.P, b, v.Wall, v.Tag,
                             {std::min(v.P.X, b.X), std::min(v.P.Y, b.Y), std::max(v.P.X, b.X), std::max(v.P.Y, b.Y)},
                             v.Item});
        }
    };
    for (const TArea &a : r->Areas) {
        add(a.Outer);
        for (const TContour &h : a.Holes)
            add(h);
    }
}

// Passes on the points in their stored direction, so with non-zero filling a hole cancels its
// outline to 0. Walls, tags and items are not passed; TEdgeIndex recovers them.
void ToPaths(const TRegion *r, ClipperLib::Paths &paths)
{
    if (!r)
        return;
    auto add = [&](const TContour &c) {
        ClipperLib::Path p;
        p.reserve(c.V.size());
        for (const TRegionVertex &v : c.V)
            p.emplace_back(v.P.X, v.P.Y);
        paths.push_back(std::move(p));
    };
    for (const TArea &a : r->Areas) {
        add(a.Outer);
        for (const TContour &h : a.Holes)
            add(h);
    }
}

// Edges sorted by the left end of their box, for the attribution search.
struct TEdgeIndex {
    std::vector<TInputEdge> Edges;
    int32_t MaxWidth = 0;
    void Build()
    {
        // Must run once the edges are complete and before Find, whose binary search needs this
        // order. Find returns pointers into Edges, so the list must stay as it is while they are
        // in use.
        std::sort(Edges.begin(), Edges.end(), [](const TInputEdge &a, const TInputEdge &b) { return a.Box.MinX < b.Box.MinX; });
        for (const TInputEdge &e : Edges)
            MaxWidth = std::max(MaxWidth, e.Box.MaxX - e.Box.MinX);
    }
    // The input edge the result edge v -> w lies on: exactly when there is
    // one, else (a crossing rounded to the grid) the nearest parallel edge.
    const TInputEdge *Find(const TGridPoint &v, const TGridPoint &w) const
    {
        int32_t lo = std::min(v.X, w.X), hi = std::max(v.X, w.X);
        const int32_t slack = 4;
        // An edge reaching lo can start at most MaxWidth to its left. With lo = 1000 and MaxWidth
        // = 300 the scan starts at 696, slack included.
        auto first = std::lower_bound(Edges.begin(), Edges.end(), int64_t(lo) - MaxWidth - slack,
                                      [](const TInputEdge &e, int64_t x) { return e.Box.MinX < x; });
        const TInputEdge *best = nullptr, *exact = nullptr, *end = nullptr;
        // A nearly matching edge must be closer than 3 grid units, 0.3 mm.
        double bestDist = 3.0;
        double mx = (double(v.X) + w.X) / 2, my = (double(v.Y) + w.Y) / 2;
        double rx = double(w.X) - v.X, ry = double(w.Y) - v.Y, rl = std::hypot(rx, ry);
        for (auto it = first; it != Edges.end() && it->Box.MinX <= int64_t(hi) + slack; ++it) {
            const TInputEdge &e = *it;
            if (e.Box.MaxX < lo - slack || e.Box.MaxY < std::min(v.Y, w.Y) - slack ||
                e.Box.MinY > std::max(v.Y, w.Y) + slack)
                continue;
            if (OnSegment(v, e.A, e.B) && OnSegment(w, e.A, e.B)) {
                // Of edges lying on one another, the one that names a wall, a wall's face before
                // another wall's end: where two bodies both reach an inner corner, the room runs
                // along the face of each up to the corner.
                if (e.Wall && e.Tag == TagFace)
                    return &e;
                if (e.Wall && !end)
                    end = &e;
                if (!exact)
                    exact = &e;
                continue;
            }
            if (exact)
                continue;
            double ex = double(e.B.X) - e.A.X, ey = double(e.B.Y) - e.A.Y, el = std::hypot(ex, ey);
            if (el == 0 || rl == 0)
                continue;
            // The cross product over both lengths is the sine of the angle, so edges may diverge
            // by about 1 mm per metre.
            if (std::fabs(ex * ry - ey * rx) > 1e-3 * el * rl)  // not parallel
                continue;
            // The middle of the result edge must project onto the input edge; otherwise a distant
            // edge on the same line would match.
            double t = ((mx - e.A.X) * ex + (my - e.A.Y) * ey) / (el * el);
            if (t < 0 || t > 1)
                continue;
            double d = std::fabs((mx - e.A.X) * ey - (my - e.A.Y) * ex) / el;
            if (d < bestDist)
                bestDist = d, best = &e;
        }
        return end ? end : exact ? exact : best;
    }
};

// The input vertices, sorted by X, to put back on the result's edges.
struct TVertexIndex {
    std::vector<TGridPoint> Points;
    void Build(const std::vector<TInputEdge> &edges)
    {
        Points.reserve(edges.size());
        // Start points suffice: contours are closed, so the end of each edge is the start of the
        // next.
        for (const TInputEdge &e : edges)
            Points.push_back(e.A);
        std::sort(Points.begin(), Points.end(),
                  [](const TGridPoint &a, const TGridPoint &b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
        Points.erase(std::unique(Points.begin(), Points.end()), Points.end());
    }
    // The input vertices strictly inside the segment a-b, in order from a.
    void Inside(const TGridPoint &a, const TGridPoint &b, std::vector<TGridPoint> &out) const
    {
        out.clear();
        int32_t lo = std::min(a.X, b.X), hi = std::max(a.X, b.X);
        auto it = std::lower_bound(Points.begin(), Points.end(), lo,
                                   [](const TGridPoint &p, int32_t x) { return p.X < x; });
        for (; it != Points.end() && it->X <= hi; ++it)
            if (!(*it == a) && !(*it == b) && OnSegment(*it, a, b))
                out.push_back(*it);
        // Position along a-b as a dot product. Points arrive sorted by X, which is wrong for an
        // edge running left: from 900 to 100, the vertices 300 and 700 must come out as 700, 300.
        auto key = [&](const TGridPoint &p) {
            return (int64_t(p.X) - a.X) * (int64_t(b.X) - a.X) + (int64_t(p.Y) - a.Y) * (int64_t(b.Y) - a.Y);
        };
        std::sort(out.begin(), out.end(), [&](const TGridPoint &p, const TGridPoint &q) { return key(p) < key(q); });
    }
};

TContour MakeResultContour(const ClipperLib::Path &path, bool outer, const TEdgeIndex &index,
                           const TVertexIndex &vertices)
{
    TContour c;
    // Clipper drops vertices that lie on a straight run; the input vertices
    // there are put back, so that every edge lies on one input edge.
    std::vector<TGridPoint> extra;
    for (size_t i = 0; i < path.size(); ++i) {
        TGridPoint a{int32_t(path[i].X), int32_t(path[i].Y)};
        TGridPoint b{int32_t(path[(i + 1) % path.size()].X), int32_t(path[(i + 1) % path.size()].Y)};
        c.V.push_back({a});
        vertices.Inside(a, b, extra);
        for (const TGridPoint &p : extra)
            c.V.push_back({p});
    }
    c.Update();
    // Reversing the bare points is enough here only because walls are attached afterwards. Done
    // later, it would leave them on the wrong edges.
    if (c.Outer != outer)
        std::reverse(c.V.begin(), c.V.end());
    size_t n = c.V.size();
    for (size_t i = 0; i < n; ++i) {
        // The lookup goes by the edge leaving the vertex. With no match the vertex keeps its
        // default attribution.
        const TInputEdge *e = index.Find(c.V[i].P, c.V[(i + 1) % n].P);
        if (e)
            c.V[i].Wall = e->Wall, c.V[i].Tag = e->Tag, c.V[i].Item = e->Item;
    }
    c.Update();
    return c;
}

// The tree alternates between outlines and holes, so the children of a hole are islands, and each
// becomes an area of its own. Because of the recursion, islands are stored ahead of the area that
// surrounds them.
void AddNodes(const ClipperLib::PolyNode *node, TRegion &r, const TEdgeIndex &index, const TVertexIndex &vertices)
{
    for (const ClipperLib::PolyNode *outer : node->Childs) {
        if (outer->Contour.size() < 3)
            continue;
        TArea area;
        area.Outer = MakeResultContour(outer->Contour, true, index, vertices);
        for (const ClipperLib::PolyNode *hole : outer->Childs) {
            if (hole->Contour.size() >= 3)
                area.Holes.push_back(MakeResultContour(hole->Contour, false, index, vertices));
            AddNodes(hole, r, index, vertices);
        }
        r.Areas.push_back(std::move(area));
    }
}

// Common path of the boolean operations. An empty result is returned as null, the form in which
// the callers also accept an empty region.
PRegion Execute(ClipperLib::ClipType op, const TRegion *a, const TRegion *b)
{
    ClipperLib::Paths pa, pb;
    ToPaths(a, pa);
    ToPaths(b, pb);
    // Not PreserveCollinear: with it, unions of bodies that only touch come
    // out split into pieces; the straight runs get their vertices back below.
    // Bodies touching along a face can leave a ring that runs into the seam
    // between them (two rooms as one hole); a second strictly simple pass
    // over the result separates such rings.
    ClipperLib::Paths first;
    {
        ClipperLib::Clipper clipper;
        clipper.StrictlySimple(true);
        clipper.AddPaths(pa, ClipperLib::ptSubject, true);
        clipper.AddPaths(pb, ClipperLib::ptClip, true);
        clipper.Execute(op, first, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    clipper.AddPaths(first, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    TEdgeIndex index;
    // Attribution is searched in the original regions, since the intermediate paths hold nothing
    // but points.
    CollectEdges(a, index.Edges);
    CollectEdges(b, index.Edges);
    index.Build();
    TVertexIndex vertices;
    vertices.Build(index.Edges);
    auto r = std::make_unique<TRegion>();
    AddNodes(&tree, *r, index, vertices);
    if (r->Areas.empty())
        return nullptr;
    return r;
}

} // namespace

// Null stands for the empty region, so the union with it is a copy of the other one, made without
// going through Clipper.
PRegion RegionUnion(const TRegion *a, const TRegion *b)
{
    if (!a)
        return CopyRegion(b);
    if (!b)
        return CopyRegion(a);
    return Execute(ClipperLib::ctUnion, a, b);
}

PRegion RegionIntersection(const TRegion *a, const TRegion *b)
{
    if (!a || !b)
        return nullptr;
    return Execute(ClipperLib::ctIntersection, a, b);
}

PRegion RegionSubtract(const TRegion *a, const TRegion *b)
{
    if (!a)
        return nullptr;
    if (!b)
        return CopyRegion(a);
    return Execute(ClipperLib::ctDifference, a, b);
}

PRegion RegionXor(const TRegion *a, const TRegion *b)
{
    if (!a)
        return CopyRegion(b);
    if (!b)
        return CopyRegion(a);
    return Execute(ClipperLib::ctXor, a, b);
}

// --- junctions

namespace {

// a / b rounded to the nearest integer, halves away from zero (as the union
// rounds its crossings).
int64_t RoundDiv(i128 a, i128 b)
{
    // Makes the divisor positive so that only the sign of a matters. 5 / 2 gives 12 / 4 = 3 and -5
    // / 2 gives -3. b must not be 0.
    if (b < 0)
        a = -a, b = -b;
    i128 q = (a >= 0) ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
    return int64_t(q);
}

// Reports where the other edge meets this one, leaving out this edge's own ends, since a vertex
// already exists there.
void EdgeAgainstEdge(const TRegionVertex &start, const TGridPoint &end, const TGridPoint &q0, const TGridPoint &q1,
                     const std::function<void(const TJunction &)> &visit)
{
    const TGridPoint &p0 = start.P;
    int64_t rx = int64_t(end.X) - p0.X, ry = int64_t(end.Y) - p0.Y;
    int64_t sx = int64_t(q1.X) - q0.X, sy = int64_t(q1.Y) - q0.Y;
    int64_t denom = rx * sy - ry * sx;
    auto emit = [&](const TGridPoint &r) {
        if (!(r == p0) && !(r == end))
            visit({start, end, r});
    };
    int64_t qpx = int64_t(q0.X) - p0.X, qpy = int64_t(q0.Y) - p0.Y;
    if (denom == 0) {
        if (qpx * ry - qpy * rx != 0)
            return;  // parallel, apart
        // Collinear: the other edge's ends inside this one.
        if (OnSegment(q0, p0, end))
            emit(q0);
        if (OnSegment(q1, p0, end))
            emit(q1);
        return;
    }
    // For (0,0)-(10,0) against (4,-5)-(4,5), denom is 100, tn 40 and un 50: the edges meet at 0.4
    // of the first, at X = 4.
    int64_t tn = qpx * sy - qpy * sx;  // t = tn / denom along this edge
    int64_t un = qpx * ry - qpy * rx;  // u = un / denom along the other
    // With a positive denominator the range check compares whole numbers and needs no division.
    if (denom < 0)
        denom = -denom, tn = -tn, un = -un;
    if (tn < 0 || tn > denom || un < 0 || un > denom)
        return;
    // The numerator multiplies three coordinate differences, which can exceed 64 bits.
    TGridPoint r{int32_t(p0.X + RoundDiv(i128(rx) * tn, denom)), int32_t(p0.Y + RoundDiv(i128(ry) * tn, denom))};
    emit(r);
}

void EdgesAgainst(const TRegion *x, const std::vector<TInputEdge> &other,
                  const std::function<void(const TJunction &)> &visit)
{
    auto run = [&](const TContour &c) {
        int n = c.Count();
        for (int i = 0; i < n; ++i) {
            const TRegionVertex &v = c.V[size_t(i)];
            TGridPoint e = c.At(i + 1).P;
            int32_t minX = std::min(v.P.X, e.X), maxX = std::max(v.P.X, e.X);
            int32_t minY = std::min(v.P.Y, e.Y), maxY = std::max(v.P.Y, e.Y);
            for (const TInputEdge &f : other) {
                // Boxes that merely touch are kept, because an edge ending on another one is a
                // junction too.
                if (f.Box.MaxX < minX || f.Box.MinX > maxX || f.Box.MaxY < minY || f.Box.MinY > maxY)
                    continue;
                EdgeAgainstEdge(v, e, f.A, f.B, visit);
            }
        }
    };
    for (const TArea &a : x->Areas) {
        run(a.Outer);
        for (const TContour &h : a.Holes)
            run(h);
    }
}

} // namespace

// Two passes, because each reports only points inside its own edges. A plain crossing is visited
// twice, once per edge; where an edge ends on another, only the edge running through is reported.
// The callback runs while the contours are being walked, so it must not change either region.
void FindJunctions(const TRegion *a, const TRegion *b, const std::function<void(const TJunction &)> &visit)
{
    if (!a || !b)
        return;
    std::vector<TInputEdge> ea, eb;
    CollectEdges(a, ea);
    CollectEdges(b, eb);
    EdgesAgainst(a, eb, visit);
    EdgesAgainst(b, ea, visit);
}

// Touching counts as intersecting, so a contour that meets itself at one point fails too.
bool ContourSelfIntersects(const TContour &c)
{
    int n = c.Count();
    auto segs = [](const TGridPoint &a, const TGridPoint &b, const TGridPoint &p, const TGridPoint &q) {
        int64_t d1 = Cross(p, q, a), d2 = Cross(p, q, b), d3 = Cross(a, b, p), d4 = Cross(a, b, q);
        // Each segment's ends lie strictly on opposite sides of the other: a true crossing. The
        // zero cases after it catch an end lying on the other segment.
        if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
            return true;
        return (d1 == 0 && OnSegment(a, p, q)) || (d2 == 0 && OnSegment(b, p, q)) ||
               (d3 == 0 && OnSegment(p, a, b)) || (d4 == 0 && OnSegment(q, a, b));
    };
    for (int i = 0; i < n; ++i) {
        TGridPoint a = c.At(i).P, b = c.At(i + 1).P;
        // Neighbouring edges share a vertex; they only fail when they fold back.
        TGridPoint nx = c.At(i + 2).P;
        // Collinear and heading back: from (0,0) to (10,0) and on to (4,0) the dot product is -60.
        // A straight continuation is positive and passes.
        if (Cross(a, b, nx) == 0 && (int64_t(b.X - a.X) * (nx.X - b.X) + int64_t(b.Y - a.Y) * (nx.Y - b.Y)) < 0)
            return true;
        for (int j = i + 2; j < n; ++j) {
            // The first and last edges are neighbours through the closing vertex, so their shared
            // point must not count as a hit.
            if (i == 0 && j == n - 1)
                continue;
            if (segs(a, b, c.At(j).P, c.At(j + 1).P))
                return true;
        }
    }
    return false;
}

} // namespace kelvo::layout::model
