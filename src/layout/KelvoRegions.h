#pragma once
// The plan grid and the region kit of the layout model.
//
// Plan points lie on a grid of 0.1 mm (10000 units a metre). A region is a
// list of areas; an area is a counterclockwise outer contour with clockwise
// holes. Every vertex carries the attribution of the edge that starts at it:
// the wall whose face the edge lies on (or none) and a tag (1 a long face of
// the wall, 0 an end face, -1 cleared). The boolean operations run on
// Clipper in 64-bit integers; the attribution is carried by our own exact
// tests, since Clipper keeps no data on its vertices.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::layout::model {

// The unit named by the model's assertions.
constexpr const char *KelvoUnit = "Projects\\Kelvo\\KelvoManager";
// An internal error of the model: raises the assertion exception.
void KelvoAssert(bool condition, const char *what);
// A bad list index: raises the list index error; nothing is changed.
[[noreturn]] void ListIndexError(int index);
inline void CheckIndex(int index, size_t count)
{
    if (index < 0 || size_t(index) >= count)
        ListIndexError(index);
}

// Exact products of grid coordinates beyond 64 bits.
__extension__ typedef __int128 TInt128;

constexpr int32_t GridMin = -(1 << 29);
constexpr int32_t GridMax = (1 << 29) - 1;

struct TGridPoint {
    int32_t X = 0, Y = 0;
    friend bool operator==(const TGridPoint &a, const TGridPoint &b) { return a.X == b.X && a.Y == b.Y; }
};

// Metres to grid units, to the nearest unit, halves to even.
int32_t MetersToGrid(double metres);
double GridToMeters(int64_t units);

class TKelvoWall;
class TKelvoWallItem;

enum : int { TagEnd = 0, TagFace = 1, TagCleared = -1 };

struct TRegionVertex {
    TGridPoint P;
    TKelvoWall *Wall = nullptr;
    int Tag = TagCleared;
    // The window or door whose cut-out the edge bounds (the 3D model's
    // openings); none for the plan's own regions.
    TKelvoWallItem *Item = nullptr;
};

struct TGridBox {
    int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

class TContour {
public:
    TContour() = default;
    explicit TContour(std::vector<TRegionVertex> vertices);
    std::vector<TRegionVertex> V;
    // Counterclockwise (an outer contour); set by Update.
    bool Outer = true;
    TGridBox Box;
    int Count() const { return int(V.size()); }
    const TRegionVertex &At(int i) const { return V[size_t(((i % Count()) + Count()) % Count())]; }
    // Recomputes orientation and bounding box after a change of the vertices.
    void Update();
};

struct TArea {
    TContour Outer;
    std::vector<TContour> Holes;
};

struct TRegion {
    std::vector<TArea> Areas;
};

// None (an empty region) is a null pointer.
using PRegion = std::unique_ptr<TRegion>;

// --- contour and region measures
int64_t ContourDoubleArea(const TContour &c);  // signed, counterclockwise positive
double ContourArea(const TContour &c);          // m², absolute
double AreaEntryArea(const TArea *area);        // m², outer minus holes
int64_t RegionDoubleArea(const TRegion *region);
double RegionArea(const TRegion *region);
bool SamePoint(const TGridPoint &a, const TGridPoint &b);
bool SameContour(const TContour *a, const TContour *b);
bool RegionHasEdge(const TRegion *region, const TGridPoint &a, const TGridPoint &b);
void ClearAttribution(TRegion *region);
// Area-weighted centroid, rounded to the grid; false when the signed area is 0.
bool RegionCentroid(const TRegion *region, TGridPoint &centroid, double &area);

// --- contours
// Reverses the ring; every attribution moves to the vertex that now starts its edge.
void InvertContour(TContour &c);
// Makes the vertex at index i the first one.
void RotateContour(TContour &c, int i);
// Half-open point test: a point on a non-horizontal edge (within its
// half-open Y range) counts as inside, otherwise the crossing count decides.
bool PointInContour(const TContour &c, const TGridPoint &p);
// The inner contour's bounding box lies within the outer's and its first vertex is in it.
bool ContourInContour(const TContour &inner, const TContour &outer);
bool BoxInBox(const TGridBox &inner, const TGridBox &outer);
// A point of an outer contour and of none of its holes.
bool PointInArea(const TArea &area, const TGridPoint &p);
bool PointInRegion(const TRegion *region, const TGridPoint &p);
// Grid units from p to the nearest edge of the area (outer contour and holes), positive when p
// lies inside the area, negative outside, 0 on an edge.
double SignedDistanceToArea(const TArea &area, const TGridPoint &p);
// The grid point of the area farthest from its edges (its pole of inaccessibility, to 1 mm): the
// place for a label. False when the area holds no grid point off its edges.
bool AreaInnerPoint(const TArea &area, TGridPoint &point);

PRegion CopyRegion(const TRegion *region);
PRegion MakeRegion(TContour outer);
// Adds a hole to the area whose outer contour contains it; false when none does.
bool AttachHole(TRegion &region, TContour hole);

// --- boolean operations; every result vertex gets the attribution of the
// input edge its edge lies on. None is empty.
PRegion RegionUnion(const TRegion *a, const TRegion *b);
PRegion RegionIntersection(const TRegion *a, const TRegion *b);
PRegion RegionSubtract(const TRegion *a, const TRegion *b);
// The parts covered by exactly one of the two.
PRegion RegionXor(const TRegion *a, const TRegion *b);

// A point where the boundary of the other region crosses or touches an edge
// of one region strictly inside that edge (rounded as the union rounds its
// crossings): the edge's start vertex, its end point and the point.
struct TJunction {
    TRegionVertex Start;
    TGridPoint End;
    TGridPoint R;
};
void FindJunctions(const TRegion *a, const TRegion *b, const std::function<void(const TJunction &)> &visit);

// True when two edges of the contour cross or touch other than at the
// shared vertex of neighbouring edges.
bool ContourSelfIntersects(const TContour &c);

} // namespace kelvo::layout::model
