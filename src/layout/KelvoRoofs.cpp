/*
 * Holds each roof as a plane over one plan outline and keeps the two in step. Both SetPoints and
 * Refresh run through DoSetPoints, which turns the given nodes into a contour, clips it against
 * the floor above and the other roofs, and then rewrites nodes, fixed indices, heights, origin and
 * normal together. The later queries (height at a point, the part below a level, window
 * footprints, the warmest room underneath) read that stored state, so they hold only after nodes
 * have been accepted. Changes are reported to the floor through RoofsChanged when the caller asks
 * for it.
 */
#include "layout/KelvoRoofs.h"

#include "layout/KelvoManager.h"
#include "lib/util/Rounding.h"

#include <algorithm>
#include <cmath>

namespace kelvo::layout::model {

using cad::TVector3;

// --- node set

void TKelvoRoofPoints::SetCount(int n)
{
    // Nodes added by growing start at grid point (0, 0) with height 0, and a negative count
    // empties the set. A fixed index that falls off the end is released to -1 rather than moved to
    // another node.
    Points.resize(size_t(std::max(n, 0)));
    Heights.resize(size_t(std::max(n, 0)));
    for (int &f : Fixed)
        if (f >= n)
            f = -1;
}

TGridPoint TKelvoRoofPoints::GetPoint(int i) const
{
    CheckIndex(i, Points.size());
    return Points[size_t(i)];
}
void TKelvoRoofPoints::SetPoint(int i, const TGridPoint &p)
{
    CheckIndex(i, Points.size());
    Points[size_t(i)] = p;
}
double TKelvoRoofPoints::GetHeight(int i) const
{
    CheckIndex(i, Heights.size());
    return Heights[size_t(i)];
}
void TKelvoRoofPoints::SetHeight(int i, double z)
{
    CheckIndex(i, Heights.size());
    Heights[size_t(i)] = z;
}

// Sets slot k to node i, or releases it when i is negative. A choice that could not span a plane
// is ignored without an error, and the slot keeps its old node.
void TKelvoRoofPoints::SetFixed(int k, int i)
{
    KelvoAssert(i < Count(), "SetFixed: index below Count");
    if (i < 0) {
        Fixed[size_t(k)] = -1;
        return;
    }
    int o1 = Fixed[size_t((k + 1) % 3)], o2 = Fixed[size_t((k + 2) % 3)];
    if (o1 >= 0 && o2 >= 0) {
        // This also refuses i equal to o1 or o2, because a repeated point is collinear with any
        // other.
        if (!Collinear(Points[size_t(o1)], Points[size_t(o2)], Points[size_t(i)]))
            Fixed[size_t(k)] = i;
    } else if (i != o1 && i != o2)
        Fixed[size_t(k)] = i;
}

bool TKelvoRoofPoints::IsValid() const
{
    if (Count() < 3)
        return false;
    // Three set indices must span a plane. A set with a released slot passes on its node count
    // alone, because RebuildPlane fills the missing places itself.
    if (Fixed[0] >= 0 && Fixed[1] >= 0 && Fixed[2] >= 0 && Fixed[0] < Count() && Fixed[1] < Count() &&
        Fixed[2] < Count())
        return !Collinear(Points[size_t(Fixed[0])], Points[size_t(Fixed[1])], Points[size_t(Fixed[2])]);
    return true;
}

void TKelvoRoofPoints::Clear()
{
    Points.clear();
    Heights.clear();
    Fixed = {-1, -1, -1};
}

bool Collinear(const TGridPoint &a, const TGridPoint &b, const TGridPoint &c)
{
    // Cross product of a-c and b-c, compared exactly. Coordinates are widened before subtracting:
    // within the grid range a difference stays below 2^30 and a product below 2^60. There is no
    // tolerance, so (0,0), (10000,0), (20000,1) are not collinear.
    return (int64_t(a.X) - c.X) * (int64_t(b.Y) - c.Y) == (int64_t(a.Y) - c.Y) * (int64_t(b.X) - c.X);
}

TVector3 PlaneNormal(const TVector3 &a, const TVector3 &b, const TVector3 &c)
{
    // The normal is turned upwards, so the order of the three points does not matter. They must
    // not be collinear in plan: otherwise Z would be 0, and PlaneHeight divides by it.
    TVector3 n = cad::VectorNormalize(cad::VectorCross(cad::VectorSub(b, a), cad::VectorSub(c, a)));
    if (n.Z < 0)
        n = cad::VectorScale(n, -1);
    return n;
}

double PlaneHeight(const TVector3 &o, const TVector3 &n, const TGridPoint &p)
{
    // Solves n·(q - o) = 0 for the height of q. With o at the origin and n along (-1, 0, 1), the
    // point X = 20000 (2 m) gets height 2.
    return o.Z - (n.X * (p.X / 10000.0 - o.X) + n.Y * (p.Y / 10000.0 - o.Y)) / n.Z;
}

TVector3 GridPointToVector(const TGridPoint &p, double z) { return {p.X / 10000.0, p.Y / 10000.0, z}; }

TGridPoint PointAlong(const TGridPoint &p, const TVector3 &d, double length)
{
    // Only the plan part of d counts, so a length along a slope is foreshortened: d = (0.8, 0,
    // 0.6) and 1 m move the point by 8000 units, not 10000.
    return {int32_t(p.X + kelvo::RoundHalfEven(length * d.X * 10000)),
            int32_t(p.Y + kelvo::RoundHalfEven(length * d.Y * 10000))};
}

// --- roof windows

void TKelvoRoofWindow::SetData(const TGridPoint &position, int recordID, double width, double height)
{
    Position = position;
    ID_Struttura = recordID;
    Width = width;
    Height = height;
}

std::unique_ptr<TContour> TKelvoRoofWindow::GetFootprint() const
{
    const TRegion *r = FRoof ? FRoof->Region() : nullptr;
    if (!r || r->Areas.empty())
        return nullptr;
    TVector3 n = FRoof->Normal();
    // Both vectors are perpendicular to n, so they lie in the roof plane, and their plan
    // projections run along X and Y. Width and Height are thus measured on the slope: on a 45°
    // slope in X, a width of 1 m covers 7071 units in plan.
    TVector3 u = cad::VectorNormalize({n.Z, 0, -n.X}), v = cad::VectorNormalize({0, n.Z, -n.Y});
    const TGridBox &b = r->Areas.front().Outer.Box;
    // Position is an offset from the lower left corner of the outline's bounding box, so a window
    // shifts when clipping or editing moves that corner.
    TGridPoint p0{b.MinX + Position.X, b.MinY + Position.Y};
    TGridPoint p1 = PointAlong(p0, u, Width), p2 = PointAlong(p1, v, Height), p3 = PointAlong(p0, v, Height);
    auto c = std::make_unique<TContour>(std::vector<TRegionVertex>{{p0}, {p1}, {p2}, {p3}});
    if (ContourDoubleArea(*c) == 0)
        return nullptr;
    if (!c->Outer)
        InvertContour(*c);
    return c;
}

bool TKelvoRoofWindow::IsInRoom(const TKelvoRoom &room) const
{
    std::unique_ptr<TContour> f = GetFootprint();
    return f && room.ContainsContour(*f);
}

// --- roof

TKelvoRoof::TKelvoRoof(TKelvoFloor *floor) : FFloor(floor) {}
TKelvoRoof::~TKelvoRoof() = default;

void TKelvoRoof::SetStruttura(int id, double thickness)
{
    FID_Struttura = id;
    FThickness = thickness;
}

void TKelvoRoof::SetPoints(const TKelvoRoofPoints &s) { DoSetPoints(s, false, true); }

// Clips the current nodes again, even while the floor's UpdateCount is above zero, when SetPoints
// would skip the clip. It starts from the stored outline, so a part cut off earlier does not grow
// back.
void TKelvoRoof::Refresh(bool notify)
{
    TKelvoRoofPoints own = FNodes;
    DoSetPoints(own, true, notify);
}

// Fits the plane through three nodes: the distinct fixed ones first, then others in list order
// that are off their line. With Fixed = {-1, 4, -1} it takes nodes 4 and 0, then the first one not
// collinear with them. On failure origin and normal are left untouched, which DoSetPoints relies
// on to keep the old plane.
bool TKelvoRoof::RebuildPlane(const TKelvoRoofPoints &s, TVector3 &origin, TVector3 &normal) const
{
    std::vector<int> idx;
    for (int f : s.Fixed)
        if (f >= 0 && f < s.Count() && std::find(idx.begin(), idx.end(), f) == idx.end())
            idx.push_back(f);
    if (idx.size() == 3 && Collinear(s.Points[size_t(idx[0])], s.Points[size_t(idx[1])], s.Points[size_t(idx[2])]))
        return false;
    for (int i = 0; i < s.Count() && idx.size() < 3; ++i) {
        if (std::find(idx.begin(), idx.end(), i) != idx.end())
            continue;
        if (idx.size() < 2 || !Collinear(s.Points[size_t(idx[0])], s.Points[size_t(idx[1])], s.Points[size_t(i)]))
            idx.push_back(i);
    }
    if (idx.size() < 3)
        return false;
    TVector3 a = GridPointToVector(s.Points[size_t(idx[0])], s.Heights[size_t(idx[0])]);
    TVector3 b = GridPointToVector(s.Points[size_t(idx[1])], s.Heights[size_t(idx[1])]);
    TVector3 c = GridPointToVector(s.Points[size_t(idx[2])], s.Heights[size_t(idx[2])]);
    origin = a;
    normal = PlaneNormal(a, b, c);
    return true;
}

namespace {
// The part of a that b leaves: the largest area; none and true ("has a
// hole") when that part has a hole.
PRegion LargestPartOfDifference(const TRegion *a, const TRegion *b, bool &hole)
{
    hole = false;
    if (!a)
        return nullptr;
    if (!b)
        return CopyRegion(a);
    PRegion d = RegionSubtract(a, b);
    if (!d)
        return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < d->Areas.size(); ++i)
        if (AreaEntryArea(&d->Areas[i]) > AreaEntryArea(&d->Areas[best]))
            best = i;
    // Only the largest part is tested; a smaller part is dropped, hole or not. A null result with
    // hole false means that nothing of a is left.
    if (!d->Areas[best].Holes.empty()) {
        hole = true;
        return nullptr;
    }
    auto r = std::make_unique<TRegion>();
    r->Areas.push_back(std::move(d->Areas[best]));
    return r;
}
} // namespace

// An outline with no area or one that crosses itself ends the call early: the roof stays as it was
// and the floor is not notified.
void TKelvoRoof::DoSetPoints(const TKelvoRoofPoints &given, bool forceClip, bool notify)
{
    TKelvoRoofPoints s = given;
    s.SetCount(std::min(int(s.Points.size()), int(s.Heights.size())));
    PRegion region;
    // An invalid set does not clear the roof, as the current outline is processed again instead.
    // With fewer than three nodes RebuildPlane fails too, so an existing roof also keeps its
    // plane.
    bool valid = s.IsValid();
    if (valid) {
        std::vector<TRegionVertex> v;
        for (const TGridPoint &p : s.Points)
            v.push_back({p});
        TContour c(std::move(v));
        if (ContourDoubleArea(c) == 0)
            return;
        if (!c.Outer)
            InvertContour(c);
        if (ContourSelfIntersects(c))
            return;
        region = MakeRegion(std::move(c));
    } else
        region = CopyRegion(FRegion.get());

    // Between the floor's update calls the outline is stored unclipped, and FClippedWithHole keeps
    // its last value. A forced call clips regardless.
    bool inBracket = FFloor && FFloor->UpdateCount() > 0 && !forceClip;
    if (region && FFloor && !inBracket) {
        bool hole = false;
        TKelvoFloor *above = FFloor->FloorAbove();
        // The two clips run in sequence, and the second sees only the largest part left by the
        // first.
        if (above && above->CoveredRegion())
            region = LargestPartOfDifference(region.get(), above->CoveredRegion(), hole);
        if (!hole && region) {
            PRegion others = FFloor->UnionOfRoofs(this);
            region = LargestPartOfDifference(region.get(), others.get(), hole);
        }
        if (hole) {
            // A roof cannot have a hole: it stays as it was, marked.
            FClippedWithHole = true;
            if (!FRegion) {
                // A new roof keeps the outline it was given.
                FNodes = s;
                // Here the nodes keep their given order and heights; only the origin and normal
                // are fitted to them.
                TVector3 o, n;
                if (RebuildPlane(s, o, n))
                    FOrigin = o, FNormal = n;
                std::vector<TRegionVertex> v;
                for (const TGridPoint &p : s.Points)
                    v.push_back({p});
                TContour c(std::move(v));
                if (!c.Outer)
                    InvertContour(c);
                FRegion = MakeRegion(std::move(c));
            }
            if (notify && FFloor)
                FFloor->RoofsChanged();
            return;
        }
        FClippedWithHole = false;
    }
    // Clipping hands the new edges the attribution of the region that was cut away. A roof outline
    // carries none.
    ClearAttribution(region.get());

    // Starting from the stored plane means that a failed fit keeps it. Only a roof that had no
    // region falls back to a flat plane at height 0.
    TVector3 origin = FOrigin, normal = FNormal;
    bool planeFromSet = RebuildPlane(s, origin, normal);
    if (!planeFromSet && !FRegion)
        normal = {0, 0, 1}, origin = {0, 0, 0};
    FRegion = std::move(region);
    if (FRegion && !FRegion->Areas.empty()) {
        TContour &c = FRegion->Areas.front().Outer;
        // The clip's contour may start anywhere: it starts again at the first given node that
        // survives, so that every node keeps its place in the list (the vertex grid shows the
        // nodes by index, and a typed value goes to the node of its row).
        for (const TGridPoint &p : s.Points) {
            // If A, B, C, D were given and A was cut off, the ring is turned to start at B.
            auto at = std::find_if(c.V.begin(), c.V.end(), [&](const TRegionVertex &v) { return v.P == p; });
            if (at != c.V.end()) {
                RotateContour(c, int(at - c.V.begin()));
                break;
            }
        }
        KelvoAssert(c.Count() >= 3, "roof contour of three vertices");
        TKelvoRoofPoints nodes;
        for (const TRegionVertex &v : c.V)
            nodes.Points.push_back(v.P);
        nodes.Heights.assign(nodes.Points.size(), 0);
        // Fixed nodes: those standing on the given fixed points, then the
        // first nodes in order, the third not collinear with the other two.
        std::vector<TGridPoint> taken;
        // Fixed nodes are carried over by position, not index, because clipping, reversal and
        // rotation renumber the ring. Two slots on the same point count once.
        for (int k = 0; k < 3; ++k) {
            int f = s.Fixed[size_t(k)];
            if (f < 0 || f >= s.Count())
                continue;
            TGridPoint p = s.Points[size_t(f)];
            if (std::find(taken.begin(), taken.end(), p) != taken.end())
                s.Fixed[size_t(k)] = -1;
            else
                taken.push_back(p);
        }
        std::vector<int> chosen;
        for (int i = 0; i < nodes.Count() && chosen.size() < 3; ++i) {
            TGridPoint p = nodes.Points[size_t(i)];
            if (std::find(taken.begin(), taken.end(), p) == taken.end())
                continue;
            // The ring may pass the same point twice, and only its first visit may become a fixed
            // node.
            bool dup = std::any_of(chosen.begin(), chosen.end(), [&](int j) { return nodes.Points[size_t(j)] == p; });
            if (!dup)
                chosen.push_back(i);
        }
        // When the clip removed one fixed point, the other two stay and the first node off their
        // line takes the third place.
        for (int i = 0; i < nodes.Count() && chosen.size() < 3; ++i) {
            if (std::find(chosen.begin(), chosen.end(), i) != chosen.end())
                continue;
            if (chosen.size() < 2 ||
                !Collinear(nodes.Points[size_t(chosen[0])], nodes.Points[size_t(chosen[1])], nodes.Points[size_t(i)]))
                chosen.push_back(i);
        }
        KelvoAssert(chosen.size() == 3, "three fixed roof nodes");
        // The slots are filled in the order of choice, so a fixed node can end up in a different
        // slot from the one it was given in.
        nodes.Fixed = {chosen[0], chosen[1], chosen[2]};
        // Every height is recomputed from the plane. Corners created by the clip thus get theirs,
        // and a given height that was off the plane is replaced.
        for (int i = 0; i < nodes.Count(); ++i)
            nodes.Heights[size_t(i)] = PlaneHeight(origin, normal, nodes.Points[size_t(i)]);
        FNodes = std::move(nodes);
        FNormal = normal;
        // The origin moves to a node on the same plane, so the plane itself does not change.
        FOrigin = GridPointToVector(FNodes.Points[size_t(FNodes.Fixed[0])], FNodes.Heights[size_t(FNodes.Fixed[0])]);
    } else {
        FRegion.reset();
        FNodes.Clear();
        FNormal = {0, 0, 1};
        FOrigin = {0, 0, 0};
    }
    if (notify && FFloor)
        FFloor->RoofsChanged();
}

double TKelvoRoof::GetHeightAt(const TGridPoint &p) const { return PlaneHeight(FOrigin, FNormal, p); }

double TKelvoRoof::GetMaxHeight() const
{
    // A plane over a polygon is highest at one of its corners, so looking at the nodes is enough.
    if (FNodes.Heights.empty())
        return 0;
    return *std::max_element(FNodes.Heights.begin(), FNodes.Heights.end());
}

void TKelvoRoof::MoveHeights(double factor, double oldBase, double newBase)
{
    if (!FNodes.IsValid())
        return;
    // Scales heights about oldBase and moves them to newBase: z = 3.5 with factor 2, oldBase 3 and
    // newBase 4 becomes 5.
    for (double &z : FNodes.Heights)
        z = newBase + factor * (z - oldBase);
    TVector3 o, n;
    // A factor other than 1 changes the slope, so the normal must be fitted again along with the
    // origin. The outline stays, and the floor is not notified.
    if (RebuildPlane(FNodes, o, n)) {
        FNormal = n;
        FOrigin = GridPointToVector(FNodes.Points[size_t(std::max(FNodes.Fixed[0], 0))],
                                    FNodes.Heights[size_t(std::max(FNodes.Fixed[0], 0))]);
    }
}

// Returns the part of the outline where the roof's underside lies below level, or null when there
// is none. The level line is intersected with the bounding box, the box is split there, and the
// low side is intersected with the real outline.
PRegion TKelvoRoof::GetRegionBelow(double level) const
{
    TGridPoint centroid;
    double area;
    if (!FRegion || !RegionCentroid(FRegion.get(), centroid, area))
        return nullptr;
    const TVector3 n = FNormal;
    if (std::fabs(n.Z) <= 1e-6)
        return nullptr;
    // Thickness is measured across the plane, so the vertical drop is larger on a slope: 0.3 with
    // n.Z = 0.6 gives 0.5.
    double drop = FThickness / n.Z;
    auto under = [&](const TGridPoint &p) { return PlaneHeight(FOrigin, n, p) - drop; };
    double u = under(centroid);
    // Constant of the underside plane n·q + d = 0, passing through the origin lowered by drop.
    double d = -(n.X * FOrigin.X + n.Y * FOrigin.Y + n.Z * (FOrigin.Z - drop));
    // Used when the level line does not split the box: the whole roof is then on one side, and the
    // underside at the centroid tells which.
    auto wholeOrNone = [&]() -> PRegion { return (level - u > 1e-6) ? CopyRegion(FRegion.get()) : nullptr; };
    if (std::fabs(n.X) <= 1e-6 && std::fabs(n.Y) <= 1e-6)
        return wholeOrNone();

    // The box is cut instead of the outline because it is convex: a line splits it into two simple
    // pieces at most, even when the outline is concave.
    const TGridBox &b = FRegion->Areas.front().Outer.Box;
    // The rectangle: corners 0..3 and one possible point inside each side
    // (0 bottom, 1 right, 2 top, 3 left).
    TGridPoint corner[4] = {{b.MinX, b.MinY}, {b.MaxX, b.MinY}, {b.MaxX, b.MaxY}, {b.MinX, b.MaxY}};
    std::optional<TGridPoint> inside[4];
    std::vector<std::pair<int, bool>> marks;  // (corner or side index, is a side point)
    // A line through a corner is found from both sides that meet there, so each mark is entered
    // once.
    auto mark = [&](int idx, bool side) {
        if (std::find(marks.begin(), marks.end(), std::make_pair(idx, side)) == marks.end())
            marks.push_back({idx, side});
    };
    double minX = b.MinX / 10000.0, maxX = b.MaxX / 10000.0, minY = b.MinY / 10000.0, maxY = b.MaxY / 10000.0;
    // A side from lo to hi (metres) along one axis, its corners loCorner, hiCorner.
    auto side = [&](double t, double lo, double hi, int sideIndex, int loCorner, int hiCorner, bool alongX,
                    double fixed) {
        // A hit within 1e-6 m of an end counts as that corner, one strictly between the ends
        // becomes a side point, and one beyond them is ignored.
        if (std::fabs(t - lo) <= 1e-6)
            mark(loCorner, false);
        else if (std::fabs(t - hi) <= 1e-6)
            mark(hiCorner, false);
        else if (t > lo && t < hi) {
            inside[sideIndex] = alongX ? TGridPoint{MetersToGrid(t), MetersToGrid(fixed)}
                                       : TGridPoint{MetersToGrid(fixed), MetersToGrid(t)};
            mark(sideIndex, true);
        }
    };
    // Each call solves the underside equation for the crossing on one side. With n = (-0.6, 0,
    // 0.8), d = 0 and level 3, x = -(2.4) / -0.6 = 4. A component near zero means the line runs
    // parallel to those sides, so they are skipped, which also avoids the division.
    if (std::fabs(n.X) > 1e-6) {
        side(-(n.Y * minY + n.Z * level + d) / n.X, minX, maxX, 0, 0, 1, true, minY);
        side(-(n.Y * maxY + n.Z * level + d) / n.X, minX, maxX, 2, 3, 2, true, maxY);
    }
    if (std::fabs(n.Y) > 1e-6) {
        side(-(n.X * minX + n.Z * level + d) / n.Y, minY, maxY, 3, 0, 3, false, minX);
        side(-(n.X * maxX + n.Z * level + d) / n.Y, minY, maxY, 1, 1, 2, false, maxX);
    }
    // The polygon of the rectangle with its side points, and where each mark is in it.
    std::vector<TGridPoint> poly;
    // Side point i follows corner i, which keeps the polygon counterclockwise. With points on
    // sides 0 and 2 it has six vertices, cornerAt is {0, 2, 3, 5} and sideAt is {1, -1, 4, -1}.
    int cornerAt[4], sideAt[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        cornerAt[i] = int(poly.size());
        poly.push_back(corner[i]);
        if (inside[i]) {
            sideAt[i] = int(poly.size());
            poly.push_back(*inside[i]);
        }
    }
    if (marks.size() < 2)
        return wholeOrNone();
    int n0 = marks[0].second ? sideAt[marks[0].first] : cornerAt[marks[0].first];
    int n1 = marks[1].second ? sideAt[marks[1].first] : cornerAt[marks[1].first];
    int count = int(poly.size());
    // Two adjacent corners mean the line runs along a side of the box and splits nothing.
    bool neighbours = !marks[0].second && !marks[1].second &&
                      ((n0 + 1) % count == n1 || (n1 + 1) % count == n0);
    if (neighbours || n0 == n1)
        return wholeOrNone();
    // Walks counterclockwise from one cut end to the other, wrapping past the last vertex. Both
    // ends are included, so either piece closes along the level line.
    auto chain = [&](int from, int to) {
        std::vector<TRegionVertex> v;
        for (int i = from;; i = (i + 1) % count) {
            v.push_back({poly[size_t(i)]});
            if (i == to)
                break;
        }
        return TContour(std::move(v));
    };
    // The vertex after n0 belongs to the piece n0 to n1, so its underside decides which piece is
    // low. In the example above, on a box from x = 0 to 10, n0 = 1 and n1 = 4; the next vertex is
    // at 7.5, above level 3, so the other piece, x = 0 to 4, is kept.
    TGridPoint after = poly[size_t((n0 + 1) % count)];
    TContour keep = (level - under(after) <= 1e-6) ? chain(n1, n0) : chain(n0, n1);
    if (ContourDoubleArea(keep) == 0)
        return nullptr;
    if (!keep.Outer)
        InvertContour(keep);
    PRegion cut = MakeRegion(std::move(keep));
    return RegionIntersection(cut.get(), FRegion.get());
}

// Without a matching room the results are NoTi and 3. A room counts only with a net region,
// ZonaHasParent set and more than 0.01 m² under this roof.
void TKelvoRoof::GetMaxRoomTi(double &ti, int &classeVapore) const
{
    ti = NoTi;
    classeVapore = 3;
    bool found = false;
    if (!FFloor || !FRegion)
        return;
    for (int i = 0; i < FFloor->GetRoomCount(); ++i) {
        const TKelvoRoom *r = FFloor->GetRoom(i);
        if (!r->NetRegion() || !r->ZonaHasParent)
            continue;
        PRegion common = RegionIntersection(r->NetRegion(), FRegion.get());
        if (RegionArea(common.get()) <= 0.01)
            continue;
        // The room's own temperature decides; the chain's lowest room gives the values.
        double heldTi = found ? ti : NoTi;
        // Equal temperatures, within 1e-6, go to the higher ClasseVapore. The test on found lets a
        // first room whose Ti equals NoTi be accepted.
        if (r->Ti > heldTi + 1e-6 || (std::fabs(r->Ti - heldTi) <= 1e-6 && (!found || r->ClasseVapore > classeVapore))) {
            ti = r->Lowest()->Ti;
            classeVapore = r->Lowest()->ClasseVapore;
            found = true;
        }
    }
}

// The roof owns the window. The returned pointer stays valid when more windows are added and ends
// with RemoveRoofWindow or the roof itself.
TKelvoRoofWindow *TKelvoRoof::AddRoofWindow(const TGridPoint &position, int recordID, double width, double height)
{
    FWindows.push_back(std::make_unique<TKelvoRoofWindow>(this));
    FWindows.back()->SetData(position, recordID, width, height);
    return FWindows.back().get();
}

// Destroys the window, so pointers to it become invalid. A pointer that is not in the list changes
// nothing.
void TKelvoRoof::RemoveRoofWindow(TKelvoRoofWindow *w)
{
    FWindows.erase(std::remove_if(FWindows.begin(), FWindows.end(), [&](const auto &p) { return p.get() == w; }),
                   FWindows.end());
}

TKelvoRoofWindow *TKelvoRoof::GetRoofWindow(int i) const
{
    CheckIndex(i, FWindows.size());
    return FWindows[size_t(i)].get();
}

} // namespace kelvo::layout::model
