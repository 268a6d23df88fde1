// Room and wall measures, the wall segments around a room and the roof
// shares over it. Heights come from the floors' levels, the slab records'
// thicknesses and the roofs' planes; everything is in metres.

#include "layout/KelvoManager.h"
#include "layout/LayoutLocali.h"

#include <cmath>

namespace kelvo::layout::model {

namespace {

// Grid coordinates are tenths of a millimetre, hence the division by 10000 to get metres: a step
// of 30000 by 40000 gives 50000, or 5 m.
double EdgeLength(const TGridPoint &a, const TGridPoint &b)
{
    // The coordinates are widened before the subtraction, since the difference of two 32-bit
    // values can exceed 32 bits.
    int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    return std::sqrt(double(dx * dx + dy * dy)) / 10000.0;
}

// Visits every attributed edge v -> w of the region's outer contours (and,
// when asked, of its holes).
template <class F> void ForAttributedEdges(const TRegion *region, bool holes, F &&visit)
{
    if (!region)
        return;
    // An edge belongs to the vertex it starts from: the wall on vertex i describes the edge from i
    // to i + 1. The last edge closes the contour, so At has to wrap around.
    auto walk = [&](const TContour &c) {
        for (int i = 0; i < c.Count(); ++i)
            if (c.At(i).Wall)
                visit(c.At(i).P, c.At(i + 1).P);
    };
    for (const TArea &a : region->Areas) {
        walk(a.Outer);
        if (holes)
            for (const TContour &h : a.Holes)
                walk(h);
    }
}

// Holes are included, so walls around a void inside the region add to the length. Edges without a
// wall, such as cuts along a roof, add nothing.
double AttributedLength(const TRegion *region)
{
    double sum = 0;
    ForAttributedEdges(region, true, [&](const TGridPoint &v, const TGridPoint &w) { sum += EdgeLength(v, w); });
    return sum;
}

// These types can separate two heated spaces. Combined with OtherSideHeated, the test decides
// whether a slab is shared half and half and whether it disperses.
bool IsInternalSlab(uint8_t tipologia)
{
    return tipologia == uetsPavimentoInterno || tipologia == uetsSolaio || tipologia == uetsSoffittoInterno;
}

// The side of the slab record away from the room is heated.
bool OtherSideHeated(const TSolaio &s, const TKelvoRoom *other)
{
    // A room on the far side decides by its own state; the flag stored in the record counts only
    // where there is no room.
    return other ? other->IsRiscaldato() : s.ZonaAdiacenteRiscaldata;
}

} // namespace

// --- free functions

double WallSegmentArea(const TWallSegment &s, bool gross) { return gross ? s.GrossArea : s.NetArea; }

double WallSegmentLength(const TWallSegment &s) { return EdgeLength(s.P[0], s.P[1]); }

double RoofShareArea(const TRoofShare &s, bool gross) { return gross ? s.GrossArea : s.NetArea; }

// --- floors

double TKelvoFloor::StoreyHeight() const
{
    const TKelvoFloor *above = FloorAbove();
    return above ? above->Quota() - Quota() : 3.0;
}

// Mean slab thickness weighted by area, over the records whose lower room is on this floor: 10 m²
// of 0.30 and 30 m² of 0.20 give 9 / 40 = 0.225. Without such records, or with no area, it is 0.
double TKelvoFloor::GetCeilingSlabThickness() const
{
    const bool gross = FManager && FManager->UsesMisureLorde();
    double sum = 0, weight = 0;
    for (int i = 0; FManager && i < FManager->GetSolaioCount(); ++i) {
        const TSolaio &s = FManager->GetSolaio(i);
        if (!s.Locale1 || s.Locale1->Floor() != this)
            continue;
        double w = GetSolaioArea(s, gross);
        sum += w * s.Spessore;
        weight += w;
    }
    return weight != 0 ? sum / weight : 0;
}

// Consumes a copy of the region roof by roof: the edges under a roof are measured up to its plane,
// and what no roof covers goes up to the ceiling. Where roofs overlap, the earlier one in the list
// takes the edge. c is taken off at the ceiling, d is added at the floor for gross measures. Holes
// are not measured.
double TKelvoFloor::GetFaceArea(const TRegion *region, bool gross, double c, double d) const
{
    double total = 0;
    PRegion q = CopyRegion(region);
    // A face below the floor level (a roof lower than the storey, or slabs
    // thicker than the storey) has no area rather than a negative one.
    auto add = [&](const TGridPoint &v, const TGridPoint &w, double h) { total += EdgeLength(v, w) * std::max(h, 0.0); };
    for (const auto &roofPtr : FRoofs) {
        if (IsEmpty(q.get()))
            break;
        const TKelvoRoof &roof = *roofPtr;
        if (!roof.Region())
            continue;
        PRegion r = CopyRegion(roof.Region());
        // The roof outline must carry no walls, or the new edges that the cut makes along it would
        // be measured as wall faces.
        ClearAttribution(r.get());
        PRegion in = RegionIntersection(q.get(), r.get());
        PRegion out = RegionSubtract(q.get(), r.get());
        // A cut along the roof boundary is counted once, under the roof.
        if (out && in)
            for (TArea &a : out->Areas)
                for (int i = 0; i < a.Outer.Count(); ++i) {
                    // The two sides of a cut run along it in opposite directions, so the edge of
                    // the outer part is looked up reversed in the inner part.
                    TRegionVertex &v = a.Outer.V[size_t(i)];
                    if (v.Wall && RegionHasEdge(in.get(), a.Outer.At(i + 1).P, v.P))
                        v.Wall = nullptr, v.Tag = TagCleared;
                }
        const double nz = roof.Normal().Z;
        ForAttributedEdges(in.get(), false, [&](const TGridPoint &v, const TGridPoint &w) {
            // The roof is a plane, so the mean of the two end heights gives the exact trapezoid:
            // ends at 2.0 and 3.0 m over a 4 m edge make 10 m². For net measures the roof's
            // thickness is taken vertically, as thickness / nz: 0.20 at nz 0.8 lowers the face by
            // 0.25.
            double h = (roof.GetHeightAt(v) + roof.GetHeightAt(w)) / 2 - Quota();
            if (gross)
                h += d;
            else if (nz != 0)
                h -= roof.Thickness() / nz;
            add(v, w, h);
        });
        // Later roofs and the ceiling see just the uncovered remainder, so no stretch of wall is
        // measured twice.
        q = std::move(out);
    }
    if (!IsEmpty(q.get())) {
        // With a floor above, a storey of 3.0, c of 0.3 and d of 0.2 give a gross height of 2.9.
        // On the top floor the 3.0 m is taken as it is, without deducting c.
        double h = FloorAbove() ? StoreyHeight() - c : 3.0;
        if (gross)
            h += d;
        ForAttributedEdges(q.get(), false, [&](const TGridPoint &v, const TGridPoint &w) { add(v, w, h); });
    }
    return total;
}

// --- walls

double TKelvoWall::GetFaceArea(const TQuad &corners, bool gross, double c, double d) const
{
    if (!FFloor)
        return 0;
    // The quad becomes a small region in which just the edge from corner 0 to corner 1 carries the
    // wall. The floor's measure therefore counts that one face and ignores the ends and the far
    // side.
    std::vector<TRegionVertex> v(4);
    for (size_t i = 0; i < 4; ++i)
        v[i].P = corners[i];
    v[0].Wall = const_cast<TKelvoWall *>(this);
    v[0].Tag = TagEnd;
    TContour contour(std::move(v));
    // The sign gives the direction of the corners. Callers may pass either one; a clockwise quad
    // is turned round, and a degenerate one has no face.
    int64_t a = ContourDoubleArea(contour);
    if (a == 0)
        return 0;
    if (a < 0)
        InvertContour(contour);
    contour.Update();
    PRegion region = MakeRegion(std::move(contour));
    return FFloor->GetFaceArea(region.get(), gross, c, d);
}

double TKelvoWall::GetArea() const
{
    if (!FFloor)
        return 0;
    // Net area over the wall's full corners, with the floor's mean slab thickness as the ceiling
    // allowance. The records around a room use that room's own thicknesses instead, so the two
    // need not agree.
    return GetFaceArea(FP, false, FFloor->GetCeilingSlabThickness(), 0);
}

// --- rooms

double TKelvoRoom::GetArea() const { return FNetRegion ? RegionArea(FNetRegion.get()) : 0; }

// The presence of the net region stands for both regions; the gross one is not tested separately
// here or in the other measures.
double TKelvoRoom::GetGrossArea() const { return FNetRegion ? RegionArea(FGrossRegion.get()) : 0; }

double TKelvoRoom::GetPerimeter() const
{
    if (!FNetRegion)
        return 0;
    // Counts the whole outline, holes included, whether or not an edge has a wall.
    // AttributedLength differs in exactly that.
    double sum = 0;
    auto walk = [&](const TContour &c) {
        for (int i = 0; i < c.Count(); ++i)
            sum += EdgeLength(c.At(i).P, c.At(i + 1).P);
    };
    for (const TArea &a : FNetRegion->Areas) {
        walk(a.Outer);
        for (const TContour &h : a.Holes)
            walk(h);
    }
    return sum;
}

double TKelvoRoom::GetOverlapArea(const TKelvoRoom &other, bool gross) const
{
    if (!FNetRegion || !other.FNetRegion)
        return 0;
    // The overlap is taken on the plan alone; the levels of the two rooms play no part.
    const TRegion *a = gross ? FGrossRegion.get() : FNetRegion.get();
    const TRegion *b = gross ? other.FGrossRegion.get() : other.FNetRegion.get();
    PRegion i = RegionIntersection(a, b);
    return RegionArea(i.get());
}

double TKelvoRoom::GetFloorThickness() const
{
    TKelvoManager *m = GetManager();
    const bool gross = m && m->UsesMisureLorde();
    // The part open to the room below has no slab but still weighs in, with thickness 0. With 10
    // m² open and 30 m² of a 0.40 internal slab over a heated room, the result is 30 * 0.20 / 40 =
    // 0.15.
    double weight = FRoomBelow ? GetOverlapArea(*FRoomBelow, gross) : 0, sum = 0;
    for (int i = 0; m && i < m->GetSolaioCount(); ++i) {
        const TSolaio &s = m->GetSolaio(i);
        if (s.Locale2 != this)
            continue;
        double w = GetSolaioArea(s, gross);
        // An internal slab towards a heated space is split between its two sides, so this room
        // takes half. Any other slab belongs to it whole.
        if (IsInternalSlab(s.Tipologia) && OtherSideHeated(s, s.Locale1))
            sum += w * s.Spessore / 2;
        else
            sum += w * s.Spessore;
        weight += w;
    }
    return weight > 0 ? sum / weight : 0;
}

// The full thickness is what the slab takes from the clear height. Otherwise the result is what
// has to be left to the space above: half of an internal slab under a heated space, and nothing of
// any other slab, whose area still counts in the mean.
double TKelvoRoom::GetCeilingThickness(bool full) const
{
    TKelvoManager *m = GetManager();
    const bool gross = m && m->UsesMisureLorde();
    double weight = FRoomAbove ? GetOverlapArea(*FRoomAbove, gross) : 0, sum = 0;
    for (int i = 0; m && i < m->GetSolaioCount(); ++i) {
        const TSolaio &s = m->GetSolaio(i);
        if (s.Locale1 != this)
            continue;
        double w = GetSolaioArea(s, gross);
        if (full)
            sum += w * s.Spessore;
        else if (IsInternalSlab(s.Tipologia) && OtherSideHeated(s, s.Locale2))
            sum += w * s.Spessore / 2;
        weight += w;
    }
    return weight > 0 ? sum / weight : 0;
}

// Works down a copy of the outline: the parts under roofs first, then the remainder up to the
// storey height. S is built up for gross measures alone and stays 0 for net ones. The slab records
// and the roofs must be current, since thicknesses and dispersing areas are read from them.
void TKelvoRoom::GetVolumeAndSurface(bool net, double &S, double &V) const
{
    S = 0, V = 0;
    if (!FNetRegion || !FFloor)
        return;
    TKelvoManager *m = GetManager();
    const double quota = FFloor->Quota();
    const double b = GetFloorThickness();
    const double g = GetGrossArea();
    // The dispersing share of the slab records on one side of the room.
    double dFloor = 0, dCeiling = 0;
    for (int i = 0; m && i < m->GetSolaioCount(); ++i) {
        const TSolaio &s = m->GetSolaio(i);
        if (s.Locale2 == this && !(IsInternalSlab(s.Tipologia) && OtherSideHeated(s, s.Locale1)))
            dFloor += s.AreaLorda;
        if (s.Locale1 == this && !(IsInternalSlab(s.Tipologia) && OtherSideHeated(s, s.Locale2)))
            dCeiling += s.AreaLorda;
    }
    // Spreads a dispersing slab area evenly over the gross outline: with 50 m² gross, 20 m² left
    // uncovered by roofs and 30 m² dispersing, the uncovered part gets 12 m².
    auto share = [&](const TRegion *x, double d) { return g > 0 ? RegionArea(x) * d / g : 0.0; };

    PRegion p = CopyRegion(net ? FNetRegion.get() : FGrossRegion.get());
    if (!net) {
        // The strip of wall beside the floor slab is added here once for the whole outline, so the
        // wall heights further down are measured from the floor level without b.
        S += b * AttributedLength(p.get());
        S += share(p.get(), dFloor);
    }
    for (int i = 0; i < FFloor->GetRoofCount() && !IsEmpty(p.get()); ++i) {
        const TKelvoRoof &roof = *FFloor->GetRoof(i);
        if (!roof.Region())
            continue;
        PRegion r = CopyRegion(roof.Region());
        ClearAttribution(r.get());
        // The covered part has to be taken before p is replaced by the remainder.
        PRegion l = RegionIntersection(p.get(), r.get());
        p = RegionSubtract(p.get(), r.get());
        const double nz = roof.Normal().Z;
        TGridPoint centroid;
        double a = 0;
        if (RegionCentroid(l.get(), centroid, a)) {
            // Under a plane, volume is plan area times the height at the centroid, so no
            // integration is needed. A roof below the floor at that point adds no volume.
            double h = roof.GetHeightAt(centroid) - quota;
            if (net) {
                if (nz != 0)
                    h -= roof.Thickness() / nz;
            } else
                h += b;
            V += a * std::max(h, 0.0);
        }
        if (!net && !IsEmpty(l.get())) {
            ForAttributedEdges(l.get(), true, [&](const TGridPoint &v, const TGridPoint &w) {
                S += EdgeLength(v, w) * ((roof.GetHeightAt(v) + roof.GetHeightAt(w)) / 2 - quota);
            });
            // The sloping surface is the plan area divided by nz: 20 m² at nz 0.8 disperse as 25
            // m².
            if (nz != 0)
                S += RegionArea(l.get()) / nz;
        }
    }
    if (!IsEmpty(p.get())) {
        // Net height loses the full ceiling slab. Gross height gains the floor thickness and gives
        // up the share of the heated space above: 3.0 + 0.2 - 0.15 = 3.05 for a 0.30 slab shared
        // in halves.
        double h = FFloor->StoreyHeight();
        if (net)
            h -= GetCeilingThickness(true);
        else
            h = h + b - GetCeilingThickness(false);
        V += RegionArea(p.get()) * h;
        if (!net) {
            // The strip of height b is already in S, so it is taken off again here.
            S += AttributedLength(p.get()) * (h - b);
            S += share(p.get(), dCeiling);
        }
    }
}

double TKelvoRoom::GetVolume() const
{
    // Both may start unset, because GetVolumeAndSurface writes them before it can return.
    double s, v;
    GetVolumeAndSurface(true, s, v);
    return v;
}

// Floor area inside the openings of the room's walls. It reads the records made by UpdateWallList,
// so it is only as current as they are.
double TKelvoRoom::GetOpeningFloorArea() const
{
    double total = 0;
    for (const TWallSegment &seg : FWallList) {
        if (!seg.Wall)
            continue;
        // Corners 0 and 3 lie across the wall from each other, so this is the wall's thickness.
        const double t = EdgeLength(seg.P[0], seg.P[3]);
        TWallItemsEnumerator e(seg);
        while (e.MoveNext()) {
            const TKelvoWallItem *item = e.Current();
            if (item->Class() == TWallItemClass::Window) {
                const auto *w = static_cast<const TKelvoWindow *>(item);
                // The recess in front of the window is the thickness less the part below the sill:
                // 0.40 - 0.15 over a width of 1.2 gives 0.30 m². Without a sill thickness there is
                // no recess.
                if (!w->DocFlag && w->SpessoreSottofinestra > 0)
                    total += (t - w->SpessoreSottofinestra) * w->Larghezza;
            } else if (item->Class() == TWallItemClass::Door) {
                double a = t * item->Larghezza;
                bool half = false;
                if (seg.Wall->Tipologia() == uetsPareteInterna) {
                    // A door in an internal wall is shared with a heated neighbour. With no room
                    // behind, it is halved unless the far face is on the covered boundary and the
                    // adjacent zone is unheated.
                    if (seg.AdjacentRoom)
                        half = seg.AdjacentRoom->IsRiscaldato();
                    else
                        half = !FFloor->IsCoveredBoundaryEdge(seg.P[2], seg.P[3]) ||
                               seg.Wall->ZonaAdiacenteRiscaldata();
                }
                total += half ? a / 2 : a;
            }
        }
    }
    return total;
}

// Climbs from this room through the rooms above it, adding for each level the part that the next
// one does not overlap, and at the end the topmost whole. A lower 40 m² and an upper 15 m² that
// overlap by 10 give 30 + 15 = 45.
double TKelvoRoom::GetAreaAboveHeight(bool gross, double level) const
{
    TKelvoManager *m = GetManager();
    const bool liguria = ZonaHasParent && m && m->UsesLiguriaRules() && !gross;
    const double firstQuota = FFloor ? FFloor->Quota() : 0;
    PRegion prev;
    double total = 0, extra = 0;
    for (const TKelvoRoom *k = this; k; k = k->FRoomAbove) {
        if (!k->FNetRegion)
            continue;
        if (liguria)
            extra += k->GetOpeningFloorArea();
        PRegion a = CopyRegion(gross ? k->FGrossRegion.get() : k->FNetRegion.get());
        // An infinite level switches the height limit off, and the roofs then cut nothing away.
        if (std::isfinite(level) && k->FFloor)
            for (int i = 0; i < k->FFloor->GetRoofCount() && !IsEmpty(a.get()); ++i) {
                const TKelvoRoof &roof = *k->FFloor->GetRoof(i);
                if (!roof.Region())
                    continue;
                PRegion below = roof.GetRegionBelow(level + k->FFloor->Quota() - firstQuota);
                if (below)
                    a = RegionSubtract(a.get(), below.get());
            }
        if (prev) {
            PRegion rest = RegionSubtract(prev.get(), a.get());
            total += RegionArea(rest.get());
        }
        prev = std::move(a);
    }
    return extra + total + RegionArea(prev.get());
}

// --- wall segments and roof shares

namespace {

// A wall piece of the other record reaching into the corner widens (convex
// corner) or narrows (concave) the target's gross face.
void AddCorner(TWallSegment &target, const TWallSegment &other, double cosT, double sinT)
{
    // x is the other wall's thickness, halved where an internal wall is shared with a heated room.
    // At a right angle the face grows by x times its height, 0.4 * 3.0 = 1.2 m²; at 45 degrees the
    // factor falls to about 0.41. A negative sine makes it shrink.
    double x = EdgeLength(other.P[0], other.P[3]);
    if (other.Wall->Tipologia() == uetsPareteInterna && other.AdjacentRoom && other.AdjacentRoom->Riscaldato)
        x /= 2;
    target.GrossArea += (1 - std::fabs(cosT)) * x / sinT * target.MeanHeight;
}

void CornerCorrection(TWallSegment &prev, TWallSegment &cur)
{
    double ax = double(prev.P[0].X) - prev.P[1].X, ay = double(prev.P[0].Y) - prev.P[1].Y;
    double bx = double(cur.P[0].X) - cur.P[1].X, by = double(cur.P[0].Y) - cur.P[1].Y;
    double n = std::hypot(ax, ay) * std::hypot(bx, by);
    if (n == 0)
        return;
    double cosT = (ax * bx + ay * by) / n, sinT = (ax * by - ay * bx) / n;
    // Nearly straight joints have no corner to add, and the division by the sine would blow up.
    if (std::fabs(sinT) < 0.001)
        return;
    // AddCorner reads corners, thickness and mean height but changes GrossArea alone, so the
    // second call is not affected by the first.
    AddCorner(cur, prev, cosT, sinT);
    AddCorner(prev, cur, cosT, sinT);
}

} // namespace

TWallSegment TKelvoRoom::GetWallSegment(int index) const
{
    // Returned by value, so a later UpdateWallList leaves the caller's copy as it was. The wall
    // and room pointers in it are still shared.
    CheckIndex(index, FWallList.size());
    return FWallList[size_t(index)];
}

TRoofShare TKelvoRoom::GetRoofShare(int index) const
{
    CheckIndex(index, FRoofList.size());
    return FRoofList[size_t(index)];
}

namespace {

// At an inner corner of a room the two walls both reach the corner, each along its own room face:
// the piece of one wall next to the corner lies, across its thickness, in the body of the other
// (the wall of the room's edge before or after it, turning away from the room) and is the room's
// face all the same.
bool InCornerWall(const TContour &room, int edge, const TQuad &piece)
{
    const TKelvoWall *own = room.At(edge).Wall;
    // The middle of the far face is tested rather than its ends, which may lie right on the other
    // wall's border.
    const TGridPoint middle{int32_t((int64_t(piece[2].X) + piece[3].X) / 2),
                            int32_t((int64_t(piece[2].Y) + piece[3].Y) / 2)};
    // The room lies on the left of its edges: a right turn is an inner corner.
    auto inner = [&](int first) {
        const TGridPoint a = room.At(first).P, b = room.At(first + 1).P, c = room.At(first + 2).P;
        return (int64_t(b.X) - a.X) * (int64_t(c.Y) - b.Y) - (int64_t(b.Y) - a.Y) * (int64_t(c.X) - b.X) < 0;
    };
    // The corner shared with the edge before starts at edge - 1, the one shared with the edge
    // after at edge, hence the smaller index. For edge 0 this asks At for -1, so it must wrap
    // downwards too.
    for (int j : {edge - 1, edge + 1}) {
        const TKelvoWall *other = room.At(j).Wall;
        if (!other || other == own || !inner(std::min(j, edge)))
            continue;
        PRegion body = BuildOutline(other->Corners(), nullptr);
        // The point has to be at least one grid unit inside the body; merely touching its border
        // is not enough.
        if (body && SignedDistanceToArea(body->Areas.front(), middle) >= 1)
            return true;
    }
    return false;
}

} // namespace

// Makes one record for each stretch of wall facing the room, contour by contour: find the piece of
// wall, decide what lies behind it, measure it, merge corner pieces, then correct the gross areas
// at the corners. The thicknesses come from the slab records, which must be current.
void TKelvoRoom::UpdateWallList()
{
    FWallList.clear();
    if (!FNetRegion || !FFloor)
        return;
    KelvoAssert(FNetRegion->Areas.size() == 1, "room region with one area");
    TKelvoManager *m = GetManager();
    const double compass = m ? m->CompassAngle : 0;
    const std::vector<TKelvoRoom *> rooms = FFloor->Rooms();
    const double b = GetFloorThickness(), c1 = GetCeilingThickness(false), c2 = GetCeilingThickness(true);
    // A piece at an inner corner is one record with the piece of its wall beside it along the
    // same room edge: b continues a along the room (a.P[0] == b.P[1]).
    auto join = [&](TWallSegment &a, const TWallSegment &b2) {
        // Corners 1 and 2 stay and corners 0 and 3 move to the end of the added piece. The areas
        // are measured afresh on the longer quad, so parts under different roofs come out right.
        a.P[0] = b2.P[0];
        a.P[3] = b2.P[3];
        a.GrossArea = a.Wall->GetFaceArea(a.P, true, c1, b);
        a.NetArea = a.Wall->GetFaceArea(a.P, false, c2, 0);
        a.MeanHeight = a.GrossArea / EdgeLength(a.P[0], a.P[1]);
    };
    auto joins = [](const TWallSegment &a, bool aCorner, const TWallSegment &b2, bool bCorner) {
        return (aCorner || bCorner) && a.Wall == b2.Wall && a.AdjacentRoom == b2.AdjacentRoom && a.P[0] == b2.P[1] &&
               Collinear(a.P[1], a.P[0], b2.P[0]);
    };
    auto walk = [&](const TContour &c) {
        const size_t k = FWallList.size();
        std::vector<bool> corner;  // of each record of this contour
        for (int i = 0; i < c.Count(); ++i) {
            TKelvoWall *w = c.At(i).Wall;
            if (!w)
                continue;
            // Corners 0 and 1 lie on the room's face, running against the contour, and 2 and 3 on
            // the far face.
            std::optional<TQuad> q = w->FindOutlineQuad(c.At(i).P, c.At(i + 1).P, 0);
            if (!q)
                continue;
            const TQuad &p = *q;
            TKelvoRoom *far = FindRoomByEdge(rooms, p[2], p[3]);
            bool inCorner = false;
            if (!far && !RegionHasEdge(FFloor->CoveredRegion(), p[2], p[3])) {
                if (!InCornerWall(c, i, p))
                    continue;  // against other wall material
                inCorner = true;
            }
            // A wall with this same room on both sides separates nothing and gets no record.
            if (far == this)
                continue;
            TWallSegment s;
            s.P = p;
            s.Wall = w;
            // The angle of the face from corner 0 to corner 1, in radians; a face along +X gives
            // just the compass angle. The sum is not brought back into one turn.
            s.Orientation = std::atan2(double(p[1].Y) - p[0].Y, double(p[1].X) - p[0].X) + compass;
            s.AdjacentRoom = far;
            s.GrossArea = w->GetFaceArea(p, true, c1, b);
            s.NetArea = w->GetFaceArea(p, false, c2, 0);
            // Merging comes before the size limit, so that a small corner piece lengthens its
            // neighbour instead of being dropped.
            if (FWallList.size() > k && joins(FWallList.back(), corner.back(), s, inCorner)) {
                join(FWallList.back(), s);
                corner.back() = false;
                continue;
            }
            if (std::min(s.GrossArea, s.NetArea) < 0.2)
                continue;
            // A face without length has no area and was dropped above, so the division is by a
            // real length.
            s.MeanHeight = s.GrossArea / EdgeLength(p[0], p[1]);
            FWallList.push_back(s);
            corner.push_back(inCorner);
        }
        // The contour's last record may continue into its first.
        if (FWallList.size() > k + 1 && joins(FWallList.back(), corner.back(), FWallList[k], corner.front())) {
            // The merged record takes the first place and the last one goes, which keeps the
            // contour's order. The corner flags no longer match the list after this, but they are
            // not read again.
            join(FWallList.back(), FWallList[k]);
            FWallList[k] = FWallList.back();
            FWallList.pop_back();
        }
        // With an empty list the index of the last record would wrap around.
        if (FWallList.empty())
            return;
        size_t prev = FWallList.size() - 1;
        for (size_t i = k; i < FWallList.size(); ++i) {
            TWallSegment &pr = FWallList[prev], &cur = FWallList[i];
            // Records meet at a corner when one ends where the next begins; a dropped piece
            // between them leaves a gap and no correction. The contour's first record is paired
            // with its last.
            if (pr.Wall != cur.Wall && pr.P[0] == cur.P[1])
                CornerCorrection(pr, cur);
            prev = i;
        }
        // Concave corners may have shrunk a face below the limit. Going backwards keeps the
        // indices still to visit valid, and records of earlier contours are left alone.
        for (size_t i = FWallList.size(); i-- > k;)
            if (FWallList[i].GrossArea < 0.2)
                FWallList.erase(FWallList.begin() + std::ptrdiff_t(i));
    };
    const TArea &a = FNetRegion->Areas.front();
    walk(a.Outer);
    for (const TContour &h : a.Holes)
        walk(h);
}

void TKelvoRoom::UpdateRoofList()
{
    FRoofList.clear();
    if (!FNetRegion || !FFloor)
        return;
    // Net and gross outlines are used up side by side, so where roofs overlap the earlier one
    // takes the area.
    PRegion n = CopyRegion(FNetRegion.get()), g = CopyRegion(FGrossRegion.get());
    for (int i = 0; i < FFloor->GetRoofCount(); ++i) {
        TKelvoRoof *roof = FFloor->GetRoof(i);
        if (!roof->Region())
            continue;
        PRegion nIn = RegionIntersection(n.get(), roof->Region()), nOut = RegionSubtract(n.get(), roof->Region());
        PRegion gIn = RegionIntersection(g.get(), roof->Region()), gOut = RegionSubtract(g.get(), roof->Region());
        double a = RegionArea(nIn.get()), bArea = RegionArea(gIn.get());
        double nz = roof->Normal().Z;
        // Shares are sloping areas, plan area / nz. A roof that reaches over the gross outline but
        // not the net one gets no share, though its part is still taken off.
        if (a > 0 && nz != 0)
            FRoofList.push_back({roof, a / nz, bArea / nz});
        // The gross outline can extend beyond the net one, so the search ends once both are used
        // up.
        if (IsEmpty(nOut.get()) && IsEmpty(gOut.get()))
            break;
        n = std::move(nOut);
        g = std::move(gOut);
    }
}

// --- manager

void TKelvoManager::GetZoneSurfaceVolume(int zoneID, double &surface, double &volume) const
{
    surface = 0, volume = 0;
    for (const auto &f : FFloors)
        for (int i = 0; i < f->GetRoomCount(); ++i) {
            const TKelvoRoom *r = f->GetRoom(i);
            // The zone is read from the lowest room of a stack, so the upper levels count with it
            // whatever their own zone says.
            if (r->Lowest()->ID_Zona != zoneID)
                continue;
            double s, v;
            r->GetVolumeAndSurface(false, s, v);
            surface += s, volume += v;
        }
}

} // namespace kelvo::layout::model
