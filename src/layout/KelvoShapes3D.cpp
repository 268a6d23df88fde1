// The building as a solid: faces, shapes, the hide list, the transmittance
// ramp and the floor-by-floor build.

#include "layout/KelvoShapes3D.h"

#include "cad/CADDevice.h"
#include "cad/CADDocument.h"
#include "layout/LayoutLocali.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace kelvo::layout::model {

using cad::TAVector3;
using cad::TBox;
using cad::TCADColor;
using cad::TVector3;

namespace {

void Check(bool condition, const char *what) { kelvo::Assert(condition, Kelvo3DUnit, what); }

// In metres. GridToWorld divides grid units by 10000, so one unit is 1e-4 m and this tolerance is
// a tenth of it: two different grid points at the same height are never Near each other.
constexpr double Tolerance = 1e-5;
constexpr TVector3 Up{0, 0, 1};

TVector3 Add(const TVector3 &a, const TVector3 &b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
TVector3 Sub(const TVector3 &a, const TVector3 &b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TVector3 Scale(const TVector3 &v, double s) { return {v.X * s, v.Y * s, v.Z * s}; }
TVector3 Raised(const TVector3 &v, double h) { return {v.X, v.Y, v.Z + h}; }
double Dist(const TVector3 &a, const TVector3 &b) { return std::sqrt(cad::VectorDistanceSqr(a, b)); }
bool Near(const TVector3 &a, const TVector3 &b) { return Dist(a, b) <= Tolerance; }
// A zero vector comes back as zero instead of being divided by its length, so callers may scale
// the result without testing it.
TVector3 Unit(const TVector3 &v)
{
    double l = cad::VectorLength(v);
    return l > 0 ? Scale(v, 1 / l) : TVector3{0, 0, 0};
}

// The differences are widened to 64 bits before squaring. Two points 100 m apart differ by
// 1,000,000 units, whose square, 1e12, does not fit in 32 bits.
int64_t Sqr(int64_t v) { return v * v; }
int64_t DistSqr(const TGridPoint &a, const TGridPoint &b) { return Sqr(int64_t(a.X) - b.X) + Sqr(int64_t(a.Y) - b.Y); }

// Calls F for the outer contour of an area and then for its holes, area after area. A null region
// counts as an empty one, so callers need no test of their own.
template <class F> void ForEachContour(const TRegion *r, F f)
{
    if (!r)
        return;
    for (const TArea &a : r->Areas) {
        f(a.Outer);
        for (const TContour &h : a.Holes)
            f(h);
    }
}

} // namespace

// The pointer looks into the map and is null for an unknown id. Callers have to choose their own
// values for a window without a record.
const TKelvo3DWindow *TKelvo3DProjectData::Finestra(int id) const
{
    auto it = Finestre.find(id);
    return it == Finestre.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- faces

TCADColor KindColor(uint8_t kind)
{
    // In these colours red is the low byte and blue starts at bit 16, the layout ColorOf also
    // produces. So 0x000080 is a dark red and 0xFF0000 is blue.
    switch (kind) {
    case fkCap: return {0xC0C0C0, 255};
    case fkGround: return {0x000080, 127};
    case fkSlab: return {0x808080, 255};
    case fkWall: return {0xC0C0C0, 255};
    case fkGlass: return {0xFF0000, 50};
    case fkDoor: return {0x000080, 255};
    case fkRoof: return {0x000080, 255};
    case fkOpenCeiling: return {0x808080, 255};
    default: return {0, 255};
    }
}

bool TFaceBase::CanMerge(const TFaceBase &) const { return false; }

// Tells whether the points run round the same outline, from whatever start and in either
// direction. With four vertices and the match for vertex 0 at s = 2, vertex 1 may equal point 3
// (forwards) or point 1 (backwards). This lets HasFace recognise a face that was built from its
// other side. A face without vertices matches nothing.
bool TFaceBase::SameVertices(const TAVector3 &points) const
{
    const size_t n = Vertices.size();
    if (points.size() < n || n == 0)
        return false;
    for (size_t s = 0; s < n; ++s) {
        if (!Near(Vertices[0], points[s]))
            continue;
        size_t matched = 1;
        for (size_t k = 1; k < n; ++k) {
            if (Near(Vertices[k], points[(s + k) % n]) || Near(Vertices[k], points[(s + n - k) % n]))
                ++matched;
            else
                break;
        }
        if (matched == n)
            return true;
    }
    return false;
}

// The box starts from the first vertex, because starting from a zero box would pull the origin
// into it. A face without vertices gives a default box.
TBox TFaceBase::GetBox() const
{
    if (Vertices.empty())
        return {};
    TBox b{Vertices[0], Vertices[0]};
    for (const TVector3 &v : Vertices) {
        b.Min = cad::VectorMin(b.Min, v);
        b.Max = cad::VectorMax(b.Max, v);
    }
    return b;
}

void TFaceBase::Translate(const TVector3 &v)
{
    for (TVector3 &p : Vertices)
        p = Add(p, v);
}

// Sets up brush, pen and cover flag but draws nothing. The derived faces call it first and then
// draw with what it has left in the device.
void TFaceBase::Paint(cad::TCADDevice &device, const TKelvoManager3D *manager) const
{
    TCADColor fill = GetColor();
    // Caps and the ground keep their colours; every other face shows its U.
    if (manager && manager->ShowTrasmittanze && Kind > fkGround) {
        // Zero stands for no known U, which is what GetStructureU returns for a missing structure.
        // Such a face keeps the colour of its kind.
        if (Trasmittanza != 0)
            fill = {manager->TrasmittanzeUsate.ColorOf(Trasmittanza), 255};
    }
    if (fill.Color == cad::clNone)
        device.Brush.SetStyle(1);
    else {
        device.Brush.SetStyle(0);
        device.Brush.SetColor(fill);
    }
    device.Pen.SetColor({0x000000, 255});
    device.CoverFill = Covers;
}

// The normal comes from the edges V0-V1 and V0-V3, so V2 has no part in it and the quad is taken
// as flat. A quad with next to no area gets a zero normal instead of a division by almost nothing.
void TQuadFace::UpdateNormal()
{
    TVector3 a = Sub(Vertices[1], Vertices[0]), b = Sub(Vertices[3], Vertices[0]);
    TVector3 n = cad::VectorCross(a, b);
    double l = cad::VectorLength(n);
    Normal = l > 1e-12 ? Scale(n, 1 / l) : TVector3{0, 0, 0};
}

// Quads merge when kind, U and normal agree, the normal's direction included, and when the edges
// V0-V1 and V2-V3 are level in both. Under a sloping roof the top edge may change pitch at the
// joint, and joining the two would draw it straight.
bool TQuadFace::CanMerge(const TFaceBase &other) const
{
    auto *q = dynamic_cast<const TQuadFace *>(&other);
    if (!q || q->Kind != Kind || q->Trasmittanza != Trasmittanza)
        return false;
    if (Dist(Normal, q->Normal) >= 1e-5)
        return false;
    auto horizontal = [](const TQuadFace &f) {
        return f.Vertices[0].Z == f.Vertices[1].Z && f.Vertices[2].Z == f.Vertices[3].Z;
    };
    return horizontal(*this) && horizontal(*q);
}

void TQuadFace::Paint(cad::TCADDevice &device, const TKelvoManager3D *manager) const
{
    TFaceBase::Paint(device, manager);
    // Style 1 is the brush TFaceBase::Paint sets for a face without fill. Such a quad shows its
    // edges and nothing else.
    if (device.Brush.Style() != 1) {
        device.Pen.SetStyle(5);
        device.DrawQuad(Vertices);
    }
    device.Pen.SetStyle(0);
    // Bit e of the mask stands for the edge that leaves vertex e: 1 is V0-V1, 2 is V1-V2, 4 is
    // V2-V3 and 8 is V3-V0. For a wall quad 5 therefore means bottom and top, 10 the two uprights
    // and 15 the whole outline.
    if (EdgeMask & 8)
        device.DrawLine(Vertices[0], Vertices[3]);
    if (EdgeMask & 2)
        device.DrawLine(Vertices[1], Vertices[2]);
    if (EdgeMask & 4)
        device.DrawLine(Vertices[2], Vertices[3]);
    if (EdgeMask & 1)
        device.DrawLine(Vertices[0], Vertices[1]);
}

void TPolygonFace::Paint(cad::TCADDevice &device, const TKelvoManager3D *manager) const
{
    TFaceBase::Paint(device, manager);
    device.Pen.SetStyle(ShowEdges ? 0 : 5);
    if (Vertices.empty())
        return;
    // Without at least two counts the vertices form a single contour. Otherwise Counts holds the
    // length of each contour in Vertices, the outline first and the holes behind it.
    if (Counts.size() < 2) {
        device.DrawPolygon(Vertices, VertexCount(), 0, true);
        device.DrawLine(Vertices.front(), Vertices.back());
        return;
    }
    device.DrawPolyPolygon(Vertices, Counts);
    // First is where the current contour starts in the shared vertex list. The line joins the
    // contour's last vertex to its first one and so closes it.
    size_t first = 0;
    for (int c : Counts) {
        if (c > 0)
            device.DrawLine(Vertices[first], Vertices[first + size_t(c) - 1]);
        first += size_t(c);
    }
}

// ---------------------------------------------------------------- shapes

TKelvoShape3D::TKelvoShape3D(cad::TCADDocument *document) : cad::TCADShape(document) { SetDefaults(); }

TKelvoShape3D::~TKelvoShape3D() = default;

// The base defaults run first, so that the settings below have the last word. These shapes are
// generated from the layout, and so they cannot be selected, moved or edited.
void TKelvoShape3D::SetDefaults()
{
    cad::TCADShape::SetDefaults();
    SetSelectable(false);
    Editable = Movable = Sizeable = Rotatable = false;
}

void TKelvoShape3D::PaintOverlay(cad::TCADDevice &device, const cad::TMatrix4 &matrix)
{
    cad::TCADShape::PaintOverlay(device, matrix);
    for (const auto &f : FFaces)
        f->Paint(device, FManager3D);
    // A covering face may have left this flag set, and it must not carry over to the edge lines.
    device.CoverFill = false;
    // FEdges is a flat list in which entries i and i + 1 are the two ends of one line.
    for (size_t i = 0; i + 1 < FEdges.size(); i += 2)
        device.DrawLine(FEdges[i], FEdges[i + 1]);
}

// The shape takes ownership. The normal is worked out here, so the vertices must be complete
// before the call: CanMerge compares the stored normals later on.
void TKelvoShape3D::AddFace(std::unique_ptr<TFaceBase> face)
{
    face->UpdateNormal();
    FFaces.push_back(std::move(face));
}

// Four points make a TQuadFace, which can be merged and has an edge mask. Another count makes a
// TPolygonFace, for which the mask has no use. The shape owns the face it returns, and the pointer
// dies if MergeFaces absorbs that face into another one.
TFaceBase *TKelvoShape3D::NewFace(const TAVector3 &points, int first, double u, uint8_t kind, uint8_t edgeMask,
                                  int count)
{
    Check(first >= 0 && int(points.size()) >= first + count, "NewFace: points");
    Check(count >= 3, "NewFace: count");
    std::unique_ptr<TFaceBase> face;
    if (count == 4) {
        auto q = std::make_unique<TQuadFace>();
        for (int i = 0; i < 4; ++i)
            q->Vertices[size_t(i)] = points[size_t(first + i)];
        q->EdgeMask = edgeMask;
        face = std::move(q);
    } else {
        auto p = std::make_unique<TPolygonFace>();
        p->Vertices.assign(points.begin(), points.begin() + count);
        face = std::move(p);
    }
    face->Kind = kind;
    face->Trasmittanza = u;
    TFaceBase *r = face.get();
    AddFace(std::move(face));
    return r;
}

// Lines shorter than one grid unit are dropped, and the same pair of ends in the same order is
// stored once. Walls and opening boxes may both ask for the line at a shared corner.
void TKelvoShape3D::AddEdge(const TVector3 &a, const TVector3 &b)
{
    if (Dist(a, b) < 1e-4)
        return;
    for (size_t i = 0; i + 1 < FEdges.size(); i += 2)
        if (cad::VectorEqual(FEdges[i], a) && cad::VectorEqual(FEdges[i + 1], b))
            return;
    FEdges.push_back(a);
    FEdges.push_back(b);
}

bool TKelvoShape3D::HasFace(const TAVector3 &points) const
{
    for (const auto &f : FFaces)
        if (f->SameVertices(points))
            return true;
    return false;
}

// Joins B to A along a common upright by moving that upright of A to the far side of B. Say A runs
// from x = 0 to 2 and B from 2 to 5, both 3 high. Edge 1 of A equals edge 3 of B, so V1 and V2 of
// A move to x = 5 and A covers 0 to 5. Nothing changes when no pair of uprights matches.
bool TKelvoShape3D::JoinQuads(TQuadFace &a, const TQuadFace &b)
{
    // Edge 1 is V1-V2, edge 3 is V0-V3, each from its lower vertex.
    auto edge = [](const TQuadFace &f, int e, TVector3 &p, TVector3 &q) {
        Check(e == 1 || e == 3, "JoinQuads: edge");
        if (e == 1)
            p = f.Vertices[1], q = f.Vertices[2];
        else
            p = f.Vertices[0], q = f.Vertices[3];
    };
    static const int pairs[4][2] = {{1, 1}, {1, 3}, {3, 1}, {3, 3}};
    for (const auto &pr : pairs) {
        TVector3 a0, a1, b0, b1;
        edge(a, pr[0], a0, a1);
        edge(b, pr[1], b0, b1);
        if (!Near(a0, b0) || !Near(a1, b1))
            continue;
        const int opposite = pr[1] == 1 ? 3 : 1;
        TVector3 o0, o1;
        edge(b, opposite, o0, o1);
        // The joint disappears, so A's bit for it takes over the state of B's far upright. With
        // A's mask 3 and B's mask 1 the result is 1: the upright at the joint is no longer drawn,
        // and B had none at its far side.
        const uint8_t bit = uint8_t(1u << pr[0]), otherBit = uint8_t(1u << opposite);
        if (pr[0] == 1)
            a.Vertices[1] = o0, a.Vertices[2] = o1;
        else
            a.Vertices[0] = o0, a.Vertices[3] = o1;
        a.EdgeMask = uint8_t((a.EdgeMask & ~bit) | ((b.EdgeMask & otherBit) ? bit : 0));
        return true;
    }
    return false;
}

// CanMerge has to be asked before JoinQuads, which compares uprights alone and would join across a
// corner of the building. J runs downwards so that erasing a face does not shift the ones still to
// be visited.
void TKelvoShape3D::MergeFaces()
{
    for (size_t i = 0; i < FFaces.size(); ++i) {
        for (size_t j = FFaces.size() - 1; j > i; --j) {
            auto *a = dynamic_cast<TQuadFace *>(FFaces[i].get());
            auto *b = dynamic_cast<TQuadFace *>(FFaces[j].get());
            if (a && b && a->CanMerge(*b) && JoinQuads(*a, *b))
                FFaces.erase(FFaces.begin() + std::ptrdiff_t(j));
        }
    }
}

// Free edges do not count towards the box. It is seeded from the first face, as a default box
// would stretch the result to the origin.
TBox TKelvoShape3D::GetBox() const
{
    if (FFaces.empty())
        return {};
    TBox b = FFaces[0]->GetBox();
    for (const auto &f : FFaces)
        b = cad::BoxUnion(b, f->GetBox());
    return b;
}

// Moves the geometry so that its box starts at zero and hands the difference to the document as
// the origin. Faces from (4,2,0) to (9,2,3) with an offset of (0,0,6) become (0,0,0) to (5,0,3),
// with size (5,0,3) and origin (4,2,6). The box must be taken before anything moves, and the edges
// must move with the faces.
void TKelvoShape3D::Place(TKelvoManager3D *manager, const TVector3 &offset, int level)
{
    Check(manager != nullptr, "Place: manager");
    FManager3D = manager;
    FLevel3D = level;
    TBox box = GetBox();
    const TVector3 back = Scale(box.Min, -1);
    for (auto &f : FFaces)
        f->Translate(back);
    for (TVector3 &p : FEdges)
        p = Add(p, back);
    SetDocSize(Sub(box.Max, box.Min));
    SetDocOrigin(Add(offset, box.Min));
}

// ---------------------------------------------------------------- hide list

void THideVertex::AddRoof(const TKelvoRoof *roof)
{
    // A roof is entered once even though Clip reports the same point for walls, union and
    // openings. GetHeights takes more than one entry to mean that different roofs meet here.
    if (roof && std::find(Roofs.begin(), Roofs.end(), roof) == Roofs.end())
        Roofs.push_back(roof);
}

// Gives the lowest and the highest wall top that meet at this point. The result is kept after the
// first call, so a roof added later would have no effect. All roofs must therefore have been
// reported first.
void THideVertex::GetHeights(const TKelvoRoofs3D *roofs, double &minHeight, double &maxHeight)
{
    Check(roofs != nullptr, "GetHeights: roofs");
    if (!FComputed) {
        TGridPoint p{MetersToGrid(Point.X), MetersToGrid(Point.Y)};
        // Where roofs meet, their own heights are the limits: undersides at 2.7 and 3.4 give 2.7
        // and 3.4, and the storey height plays no part.
        if (Roofs.size() > 1) {
            FMin = FMax = roofs->HeightAt(Roofs[0], p);
            for (const TKelvoRoof *r : Roofs) {
                double h = roofs->HeightAt(r, p);
                FMin = std::min(FMin, h);
                FMax = std::max(FMax, h);
            }
        } else {
            FMax = roofs->StoreyHeight;
            // With one roof or none, the storey height is the other side of the step. A point
            // created by the clipping starts with both limits there, so a roof at 2.5 in a storey
            // of 3 gives 2.5 and 3. An original wall corner starts from 0, which makes its edge
            // run the full height.
            FMin = (IsOpening || !IsOriginal) ? roofs->StoreyHeight : 0;
            for (const TKelvoRoof *r : Roofs) {
                double h = roofs->HeightAt(r, p);
                if (h < FMin)
                    FMin = h;
                else if (h > FMax)
                    FMax = h;
            }
        }
        FComputed = true;
    }
    minHeight = FMin;
    maxHeight = FMax;
}

namespace {
// Rounding with floor keeps all cells the same size across zero. Truncation would make the cells
// on either side of zero fall together.
std::pair<int64_t, int64_t> CellOf(const TVector3 &p)
{
    return {int64_t(std::floor(p.X * 10000)), int64_t(std::floor(p.Y * 10000))};
}
} // namespace

// Does not look for an existing item, so callers use Find first. FCells stores positions in
// FItems, which means that items may not be removed or reordered. The items are held by pointer,
// and a returned address stays valid while the list grows.
THideVertex *THideVertexList::Add(const TVector3 &p, bool isOpening, bool isOriginal)
{
    auto v = std::make_unique<THideVertex>();
    v->Point = {p.X, p.Y, 0};
    v->IsOpening = isOpening;
    v->IsOriginal = isOriginal;
    FCells.emplace(CellOf(p), int(FItems.size()));
    FItems.push_back(std::move(v));
    return FItems.back().get();
}

int THideVertexList::IndexOfPoint(const TVector3 &p) const
{
    // Items lie within 1e-4 m (one grid cell) of P: the cells around P's.
    const auto c = CellOf(p);
    // Of several items within reach the one added first wins, whatever the order in which the
    // cells are visited.
    int best = -1;
    // One grid unit reaches no further than the neighbouring cell. The second ring takes in the
    // rounding of coordinates that lie right on a cell border.
    for (int64_t dx = -2; dx <= 2; ++dx)
        for (int64_t dy = -2; dy <= 2; ++dy) {
            auto range = FCells.equal_range({c.first + dx, c.second + dy});
            for (auto it = range.first; it != range.second; ++it) {
                const TVector3 &q = FItems[size_t(it->second)]->Point;
                if (std::hypot(q.X - p.X, q.Y - p.Y) <= 1e-4 + 1e-12 && (best < 0 || it->second < best))
                    best = it->second;
            }
        }
    return best;
}

THideVertex *THideVertexList::Find(const TVector3 &p) const
{
    int i = IndexOfPoint(p);
    return i < 0 ? nullptr : FItems[size_t(i)].get();
}

// ---------------------------------------------------------------- transmittances

void TTrasmittanzeUsateList::AddValue(double u)
{
    // The comparison is exact, so each distinct number gets one entry and values that differ in
    // the last digit get two.
    if (std::find(begin(), end(), u) == end())
        push_back(u);
}

// The lowest value is pure blue and the highest pure red, with both channels mixed in between. For
// a range of 0.25 to 1.25, a U of 0.75 gives 127 in each channel, that is 0x7F007F. Values outside
// the range take the colour of the nearer end.
cad::TColor TTrasmittanzeUsateList::ColorOf(double u) const
{
    const double lo = MinValue(), hi = MaxValue();
    if (!(hi > lo))
        return 0xFF0000;  // one value (or none): the low end of the ramp
    u = std::clamp(u, lo, hi);
    const int red = std::clamp(int(std::trunc((u - lo) * 255 / (hi - lo))), 0, 255);
    const int blue = std::clamp(int(std::trunc((u - hi) * 255 / (lo - hi))), 0, 255);
    return cad::TColor(red) | (cad::TColor(blue) << 16);
}

// ---------------------------------------------------------------- region routines

bool SegmentContainsPoint(const TGridPoint &a, const TGridPoint &b, const TGridPoint &p)
{
    // The point is projected onto the segment: T is its distance along it, and the rest, which
    // must be below one grid unit, its distance beside it. From (0,0) to (100,1) the point (50,0)
    // is about 0.5 off and counts as on the line. This tolerance is needed because points rounded
    // to the grid seldom lie exactly on a slanting edge.
    const double bx = double(b.X) - a.X, by = double(b.Y) - a.Y, len = std::hypot(bx, by);
    if (len == 0)
        return p == a;
    const double dx = bx / len, dy = by / len;
    const double px = double(p.X) - a.X, py = double(p.Y) - a.Y;
    const double t = px * dx + py * dy;
    if (t < 0 || t > len)
        return false;
    return std::hypot(px - dx * t, py - dy * t) < 1;
}

// Tests the boundary and not the inside: 2 means P is a vertex, 1 that it lies on an edge, and 0
// anything else, including a point well within the area. The first contour with a hit decides.
// With testEdges off a point on an edge also gives 0.
int PointOnArea(const TRegion *region, const TGridPoint &p, bool outerOnly, bool testEdges)
{
    if (!region)
        return 0;
    auto test = [&](const TContour &c) {
        // The box is widened by one unit because an edge accepts points slightly beside it. The
        // box has to be current, which is why code that moves vertices calls Update.
        if (p.X < c.Box.MinX - 1 || p.X > c.Box.MaxX + 1 || p.Y < c.Box.MinY - 1 || p.Y > c.Box.MaxY + 1)
            return 0;
        for (const TRegionVertex &v : c.V)
            if (v.P == p)
                return 2;
        if (testEdges)
            for (int i = 0; i < c.Count(); ++i)
                if (SegmentContainsPoint(c.V[size_t(i)].P, c.At(i + 1).P, p))
                    return 1;
        return 0;
    };
    for (const TArea &a : region->Areas) {
        if (int r = test(a.Outer))
            return r;
        if (!outerOnly)
            for (const TContour &h : a.Holes)
                if (int r = test(h))
                    return r;
    }
    return 0;
}

namespace {

// Update works out the orientation anew, so the wanted one is passed in separately. A contour that
// has lost its area or turned inside out is refused.
bool Acceptable(TContour &c, bool outer)
{
    if (c.Count() < 3)
        return false;
    c.Update();
    return ContourDoubleArea(c) != 0 && c.Outer == outer;
}

// The foot of the perpendicular is rounded to the grid, which keeps the result an integer that can
// be compared with the limits in grid units. A segment without length counts as its start point.
int64_t SegmentDistSqr(const TGridPoint &a, const TGridPoint &b, const TGridPoint &p)
{
    const double bx = double(b.X) - a.X, by = double(b.Y) - a.Y, l2 = bx * bx + by * by;
    const double t = l2 > 0 ? ((double(p.X) - a.X) * bx + (double(p.Y) - a.Y) * by) / l2 : 0;
    if (t > 0 && t < 1) {
        TGridPoint q{int32_t(std::llround(a.X + t * bx)), int32_t(std::llround(a.Y + t * by))};
        return DistSqr(p, q);
    }
    return t <= 0 ? DistSqr(p, a) : DistSqr(p, b);
}

// Ramer-Douglas-Peucker over the kept vertices from index i to j (cyclic, exclusive ends).
void Refine(const std::vector<TRegionVertex> &v, size_t i, size_t j, std::vector<TRegionVertex> &out)
{
    const size_t n = v.size();
    size_t best = n;
    // A vertex must lie more than two grid units (0.2 mm) off the chord to be kept, as the squared
    // distance has to exceed 4.
    int64_t bestD = 4;
    // The walk wraps round the end of the list. With six vertices, from 4 to 1 it visits 5 and 0.
    for (size_t k = (i + 1) % n; k != j; k = (k + 1) % n) {
        int64_t d = SegmentDistSqr(v[i].P, v[j].P, v[k].P);
        if (d > bestD)
            bestD = d, best = k;
    }
    if (best == n)
        return;
    // The vertices before the split go out first, then the split point, then those behind it. Out
    // is thereby filled in contour order without sorting.
    Refine(v, i, best, out);
    out.push_back(v[best]);
    Refine(v, best, j, out);
}

} // namespace

// Returns false and leaves Out alone when nothing usable remains. For the square (0,0), (500,0),
// (1000,0), (1000,1000), (0,1000) the fixed ends are (0,0) and (1000,1000). (1000,0) and (0,1000)
// lie far from that diagonal and stay, and (500,0) then lies on a straight side and goes.
bool SimplifyContour(const TContour &in, TContour &out)
{
    const bool outer = in.Outer;
    if (in.V.empty())
        return false;
    // (a) vertices at least 0.2 mm from the last one kept
    std::vector<TRegionVertex> kept;
    // The comparison starts from the last vertex, so the gap that closes the contour is tested
    // like all the others.
    TGridPoint last = in.V.back().P;
    for (const TRegionVertex &v : in.V)
        if (DistSqr(v.P, last) >= 4) {
            kept.push_back(v);
            last = v.P;
        }
    TContour a(kept);
    if (!Acceptable(a, outer))
        return false;
    // (b) the two farthest vertices, then the chains between them refined
    const size_t n = kept.size();
    // E is the vertex farthest from vertex 0, and S the one farthest from E. Both are kept without
    // a test, so they should be real corners and not points in the middle of a side.
    size_t e = 0, s = 0;
    int64_t d = -1;
    for (size_t k = 0; k < n; ++k)
        if (DistSqr(kept[k].P, kept[0].P) > d)
            d = DistSqr(kept[k].P, kept[0].P), e = k;
    d = -1;
    for (size_t k = 0; k < n; ++k)
        if (DistSqr(kept[k].P, kept[e].P) > d)
            d = DistSqr(kept[k].P, kept[e].P), s = k;
    std::vector<TRegionVertex> r;
    r.push_back(kept[s]);
    Refine(kept, s, e, r);
    r.push_back(kept[e]);
    Refine(kept, e, s, r);
    TContour c(r);
    if (!Acceptable(c, outer))
        return false;
    out = std::move(c);
    return true;
}

// An outer contour that cannot be simplified takes its whole area with it, while a hole that fails
// is simply filled. When no area is left the region becomes null, so callers must be ready for
// null afterwards.
void SimplifyArea(PRegion &region)
{
    if (!region)
        return;
    auto r = std::make_unique<TRegion>();
    for (const TArea &a : region->Areas) {
        TArea na;
        if (!SimplifyContour(a.Outer, na.Outer))
            continue;
        for (const TContour &h : a.Holes) {
            TContour nh;
            if (SimplifyContour(h, nh))
                na.Holes.push_back(std::move(nh));
        }
        r->Areas.push_back(std::move(na));
    }
    if (r->Areas.empty())
        region.reset();
    else
        region = std::move(r);
}

// Stretches the region about the centre of its first outer box, but moves just the vertices on the
// outline of the floor. Joints between roofs inside the building stay where they are. For a box
// 100000 units wide and a margin of 10 the factor is 1.0002, and a vertex on its side, 50000 from
// the centre, moves out by 10. Without a floor area nothing moves.
PRegion GrowArea(const TRegion *region, int margin, const TRegion *floorArea)
{
    PRegion r = CopyRegion(region);
    if (IsEmpty(r.get()))
        return r;
    const TGridBox &b = r->Areas[0].Outer.Box;
    const double cx = (double(b.MinX) + b.MaxX) / 2, cy = (double(b.MinY) + b.MaxY) / 2;
    // A width or height of zero counts as one unit, so that the factors below do not divide by
    // zero.
    const double w = std::max(1.0, double(b.MaxX) - b.MinX), h = std::max(1.0, double(b.MaxY) - b.MinY);
    const double sx = 2.0 * margin / w + 1, sy = 2.0 * margin / h + 1;
    auto grow = [&](TContour &c) {
        bool changed = false;
        for (TRegionVertex &v : c.V)
            if (PointOnArea(floorArea, v.P, true, true) != 0) {
                v.P = {int32_t(std::llround(cx + (v.P.X - cx) * sx)), int32_t(std::llround(cy + (v.P.Y - cy) * sy))};
                changed = true;
            }
        if (changed)
            c.Update();
    };
    for (TArea &a : r->Areas) {
        grow(a.Outer);
        for (TContour &hc : a.Holes)
            grow(hc);
    }
    return r;
}

// Each vertex carries the wall and item it came from. WallFaces and OpeningBoxes read them back
// after the region routines have cut the contours. The result is null for a quad without area or
// with crossing sides.
PRegion MakeQuadArea(const std::array<TGridPoint, 4> &points, TKelvoWall *wall, TKelvoWallItem *item)
{
    std::vector<TRegionVertex> v;
    for (const TGridPoint &p : points) {
        TRegionVertex rv;
        rv.P = p;
        rv.Wall = wall;
        rv.Item = item;
        rv.Tag = TagFace;
        v.push_back(rv);
    }
    TContour c(v);
    c.Update();
    if (ContourDoubleArea(c) == 0 || ContourSelfIntersects(c))
        return nullptr;
    // The corners may come in either direction. Reversing the vertices is not enough, since the
    // stored orientation is worked out by Update.
    if (!c.Outer) {
        std::reverse(c.V.begin(), c.V.end());
        c.Update();
    }
    return MakeRegion(std::move(c));
}

// ---------------------------------------------------------------- the manager

TKelvoManager3D::TKelvoManager3D(const TKelvoManager *manager, const TKelvo3DProjectData *data,
                                 cad::TCADDocument *document)
    : FManager(manager), FData(data), FDocument(document), FPlane(cad::TCADPlaneType::planeXY, 0)
{
    Check(manager != nullptr && data != nullptr, "Create: document");
    Check(document != nullptr, "Create: CAD document");
}

TKelvoManager3D::~TKelvoManager3D() = default;

// Zero stands for an unknown structure. Paint then leaves the face its own colour, and a window
// sill takes the U of its wall.
double TKelvoManager3D::GetStructureU(int id) const
{
    auto it = FData->Strutture.find(id);
    return it == FData->Strutture.end() ? 0 : it->second.U;
}

// At least 3 cm, so that a missing or very thin structure still makes a body with two separate
// sides: 0.01 gives 0.03, and so does an unknown id.
double TKelvoManager3D::GetStructureThickness(int id) const
{
    auto it = FData->Strutture.find(id);
    return std::max(it == FData->Strutture.end() ? 0 : it->second.Spessore, 0.03);
}

TVector3 TKelvoManager3D::GridToWorld(const TGridPoint &p, double height) const
{
    TVector3 v = FPlane.PlaneToWorld({p.X / 10000.0, p.Y / 10000.0});
    if (height != 0)
        v = Add(v, Scale(FPlane.GetNormal(), height));
    return v;
}

TGridPoint TKelvoManager3D::WorldToGrid(const TVector3 &v) const
{
    cad::TVector2 q = FPlane.WorldToPlane(v);
    return {MetersToGrid(q.X), MetersToGrid(q.Y)};
}

// Places the shape at the current Elevation and stamps it with the current Floor, so both must be
// set beforehand. The shape is given up to the document and may not be used afterwards.
void TKelvoManager3D::AddShape(std::unique_ptr<TKelvoShape3D> shape, uint8_t kind, int level)
{
    Check(shape != nullptr, "AddShape: shape");
    shape->Place(this, Elevation, level);
    shape->Floor = Floor;
    shape->Kind = kind;
    FDocument->AddShape(shape.release());
}

// Makes one cap at the offset and another one thickness further on. In mode 0 there are no sides,
// in mode 1 all contours get them, holes included, and in mode 2 just the outer contour of the
// first area does. A slab with an offset of -0.3 and a thickness of 0.3 has its top at floor
// level.
void TKelvoManager3D::Extrude(TKelvoShape3D &shape, const TVector3 &offset, int mode, double u, uint8_t kind,
                              const TRegion *region, const TVector3 &thickness)
{
    if (IsEmpty(region))
        return;
    struct TAreaPoints {
        std::vector<TAVector3> Contours;
    };
    std::vector<TAreaPoints> areas;
    for (const TArea &a : region->Areas) {
        TAreaPoints ap;
        auto add = [&](const TContour &c) {
            TAVector3 pts;
            for (const TRegionVertex &v : c.V)
                pts.push_back(Add(GridToWorld(v.P, 0), offset));
            ap.Contours.push_back(std::move(pts));
        };
        add(a.Outer);
        for (const TContour &h : a.Holes)
            add(h);
        areas.push_back(std::move(ap));
    }
    // One polygon per area, the outline first and the holes after it, with Counts telling where
    // each contour ends.
    auto cap = [&](const TVector3 &shift) {
        for (const TAreaPoints &ap : areas) {
            auto f = std::make_unique<TPolygonFace>();
            for (const TAVector3 &c : ap.Contours) {
                for (const TVector3 &p : c)
                    f->Vertices.push_back(Add(p, shift));
                f->Counts.push_back(int(c.size()));
            }
            f->Kind = kind;
            f->Trasmittanza = u;
            f->ShowEdges = mode == 1;
            shape.AddFace(std::move(f));
        }
    };
    // The shape may already hold faces from earlier calls. The cover flag below must reach the new
    // ones alone.
    const int first = shape.FaceCount();
    cap({0, 0, 0});
    // A slab without thickness is one face: a second face in the same place, and sides of no
    // height, would only fight with it in the depth buffer. An open ceiling then lies on the
    // walls' top caps, seen from above, and covers them. (A floor slab lies under the walls'
    // bottom caps, seen from below only: as a cover it would show through the walls' feet, the
    // depth buffer's step being coarse.)
    if (cad::VectorLength(thickness) < 1e-9) {
        if (kind == fkOpenCeiling)
            for (int i = first; i < shape.FaceCount(); ++i)
                shape.Faces(i)->Covers = true;
        shape.MergeFaces();
        return;
    }
    if (mode != 0) {
        for (const TAreaPoints &ap : areas) {
            for (const TAVector3 &c : ap.Contours) {
                for (size_t i = 0; i < c.size(); ++i) {
                    const TVector3 &p = c[i], &q = c[(i + 1) % c.size()];
                    shape.NewFace({p, q, Add(q, thickness), Add(p, thickness)}, 0, u, kind, 15, 4);
                }
                if (mode == 2)
                    break;
            }
            if (mode == 2)
                break;
        }
    }
    cap(thickness);
    shape.MergeFaces();
}

// Works floor by floor, then adds the ground, and last gathers the U values found on the finished
// faces. The list is cleared first, so a second run does not mix in the values of an earlier one.
void TKelvoManager3D::Build()
{
    TrasmittanzeUsate.clear();
    const int n = FManager->GetFloorCount();
    bool built = false;
    for (int i = 0; i < n; ++i) {
        const TKelvoFloor *f = FManager->GetFloor(i);
        if (!f->WallRegion())
            continue;
        const double level = f->Quota();
        // The top floor has no floor above to measure against and gets 3 m. Others reach to the
        // underside of the next slab: from level 0 to a floor at 3.2 with a slab of 0.3 they are
        // 2.9 high.
        double storey = 3.0;
        if (i + 1 < n) {
            const TKelvoFloor *next = FManager->GetFloor(i + 1);
            storey = next->Quota() - level - next->PavimentoSpessore;
        }
        // AddShape reads Elevation, so it must be set before the floor is built.
        Elevation = Scale(FPlane.GetNormal(), level);
        if (storey > 0) {
            BuildFloor(f, storey);
            built = true;
        }
    }
    if (built && FData->UsaLivelloTerreno)
        BuildGround(FManager->LivelloTerreno);
    for (int i = 0; i < FDocument->GetShapeCount(); ++i)
        if (auto *s = dynamic_cast<TKelvoShape3D *>(FDocument->GetShape(i)))
            for (int k = 0; k < s->FaceCount(); ++k) {
                const TFaceBase *face = s->Faces(k);
                // The same condition as in TFaceBase::Paint, so the ends of the colour ramp are
                // values of faces that will be coloured by it.
                if (face->Kind > fkGround && face->Trasmittanza != 0)
                    TrasmittanzeUsate.AddValue(face->Trasmittanza);
            }
    std::sort(TrasmittanzeUsate.begin(), TrasmittanzeUsate.end());
}

// ---------------------------------------------------------------- floor slabs

void TKelvoManager3D::BuildSlabs()
{
    // Starts with the ground plan of the walls and fills in the rooms. A room with another one
    // below it adds just the part that reaches beyond that room. Slabs with a structure of their
    // own are then cut out and built separately, and what is left gets the floor's common
    // structure.
    auto shape = std::make_unique<TKelvoShape3D>(FDocument);
    PRegion slab = CopyRegion(Floor->WallRegion());
    for (const TKelvoRoom *room : Floor->Rooms()) {
        if (!room->NetRegion())
            continue;
        const TKelvoRoom *below = room->RoomBelow();
        PRegion piece = below && below->NetRegion() ? RegionSubtract(room->NetRegion(), below->NetRegion())
                                                    : CopyRegion(room->NetRegion());
        if (piece)
            slab = RegionUnion(slab.get(), piece.get());
    }
    for (int i = 0; i < FManager->GetSolaioCount(); ++i) {
        const TSolaio &s = FManager->GetSolaio(i);
        if (!s.Locale2 || s.Locale2->Floor() != Floor || s.ID_Struttura == 0 || s.ID_Struttura == Floor->ID_Pavimento)
            continue;
        if (!s.Locale2->NetRegion())
            continue;
        PRegion piece = s.Locale1 ? RegionIntersection(s.Locale1->NetRegion(), s.Locale2->NetRegion())
                                  : CopyRegion(s.Locale2->NetRegion());
        if (IsEmpty(piece.get()))
            continue;
        // The piece leaves the common slab before it is built with its own thickness and U.
        // Otherwise two slabs would lie in the same place.
        slab = RegionSubtract(slab.get(), piece.get());
        const double t = s.Spessore;
        Extrude(*shape, Scale(Up, -t), 1, GetStructureU(s.ID_Struttura), fkSlab, piece.get(), Scale(Up, t));
    }
    SimplifyArea(slab);
    const double t = Floor->PavimentoSpessore;
    Extrude(*shape, Scale(Up, -t), 1, GetStructureU(Floor->ID_Pavimento), fkSlab, slab.get(), Scale(Up, t));
    AddShape(std::move(shape), skFloorSlab, 0);
}

// ---------------------------------------------------------------- roofs

TKelvoRoofs3D::TKelvoRoofs3D(TKelvoManager3D *manager) : FManager(manager)
{
    Check(manager != nullptr, "TKelvoRoofs3D: manager");
}

double TKelvoRoofs3D::HeightAt(const TKelvoRoof *roof, const TGridPoint &p) const
{
    if (!roof)
        return StoreyHeight;
    const TVector3 n = roof->Normal();
    // A vertical plane has no height over the point: the storey's.
    if (std::fabs(n.Z) < 1e-9)
        return StoreyHeight;
    TVector3 q = roof->Origin();
    q.Z -= roof->Thickness() / std::fabs(n.Z);
    const double h = PlaneHeight(q, n, p) - FManager->Floor->Quota();
    // An underside below the floor leaves no room.
    return h < 0 ? 0 : h;
}

// A null roof asks for the union of all roofs, so Area must be filled before that call. A real
// roof that overlaps the first covered area is widened by 10 units, 1 mm, at the building's
// outline. Its edge then lies beyond the wall faces instead of on them, where clipping could leave
// slivers.
PRegion TKelvoRoofs3D::RoofRegion(const TKelvoRoof *roof) const
{
    PRegion r;
    if (!roof)
        r = CopyRegion(Area.get());
    else {
        r = CopyRegion(roof->Region());
        const TRegion *covered = FManager->Floor->CoveredRegion();
        if (r && !IsEmpty(covered)) {
            PRegion first = MakeRegion(covered->Areas[0].Outer);
            if (RegionIntersection(r.get(), first.get()))
                r = GrowArea(r.get(), 10, FManager->FloorArea.get());
        }
    }
    SimplifyArea(r);
    return r;
}

// Only the part outside all roofs gets a ceiling slab. A thickness of zero is allowed and becomes
// a single face in Extrude.
void TKelvoRoofs3D::CeilingSlab(TKelvoShape3D &shape, const TRegion *piece, int mode, double u, double thick)
{
    if (thick < 0)
        return;
    PRegion region = Area ? RegionSubtract(piece, Area.get()) : CopyRegion(piece);
    if (IsEmpty(region.get()))
        return;
    FManager->Extrude(shape, Scale(Up, StoreyHeight), mode, u, fkOpenCeiling, region.get(), Scale(Up, thick));
}

void TKelvoRoofs3D::Build()
{
    const TKelvoFloor *floor = FManager->Floor;
    if (floor->GetRoofCount() == 0 && !floor->CoveredRegion())
        return;
    auto roofShape = std::make_unique<TKelvoShape3D>(FManager->CADDocument());
    auto windowShape = std::make_unique<TKelvoShape3D>(FManager->CADDocument());
    const double quota = floor->Quota();
    for (int r = 0; r < floor->GetRoofCount(); ++r) {
        const TKelvoRoof *roof = floor->GetRoof(r);
        const TKelvoRoofPoints &nodes = roof->Nodes();
        if (nodes.Count() < 3)
            continue;
        const double u = FManager->GetStructureU(roof->ID_Struttura());
        const TVector3 n = roof->Normal();
        // The vertical thickness is the thickness divided by this value. For an upright plane 1 is
        // used, which avoids dividing by zero.
        double k = std::fabs(n.Z);
        if (k == 0)
            k = 1;
        const TVector3 offset = Scale(Up, roof->Thickness() / k);
        // Both directions lie in the roof plane, one without a Y part and the other without an X
        // part, so window sizes are measured along the slope. With the normal (0.6,0,0.8), a1 is
        // (0.8,0,-0.6): a window 1 m wide covers 0.8 m in plan and drops 0.6 m.
        const TVector3 a1 = Unit({n.Z, 0, -n.X}), a2 = Unit({0, n.Z, -n.Y});
        // Roof windows are positioned from the lowest X and the lowest Y of the nodes, which need
        // not be a node itself.
        TGridPoint m = nodes.Points[0];
        for (const TGridPoint &p : nodes.Points)
            m.X = std::min(m.X, p.X), m.Y = std::min(m.Y, p.Y);
        // The top at the node heights, the underside the roof's vertical thickness below.
        TAVector3 bottom, top;
        for (int j = 0; j < nodes.Count(); ++j) {
            // Node heights include the floor's level. It is taken off here because AddShape puts
            // it back through Elevation.
            TVector3 t = FManager->GridToWorld(nodes.Points[size_t(j)], nodes.Heights[size_t(j)] - quota);
            top.push_back(t);
            bottom.push_back(Sub(t, offset));
        }
        // Bottom and Top share one layout: the outline, then four corners per window, which become
        // holes in the roof faces. Window w starts at the node count plus 4w, so with four nodes
        // the second window starts at 8. The glass and the reveals rely on this order.
        std::vector<int> counts{nodes.Count()};
        std::vector<double> glassU;
        for (int w = 0; w < roof->GetRoofWindowCount(); ++w) {
            const TKelvoRoofWindow *win = roof->GetRoofWindow(w);
            TGridPoint pos{m.X + win->Position.X, m.Y + win->Position.Y};
            // HeightAt gives the underside, so these corners belong to the bottom ring, and the
            // top ring follows by adding the offset.
            TVector3 c0 = FManager->GridToWorld(pos, HeightAt(roof, pos));
            TVector3 c1 = Add(c0, Scale(a1, win->Width));
            TVector3 c2 = Add(c1, Scale(a2, win->Height));
            TVector3 c3 = Add(c0, Scale(a2, win->Height));
            for (const TVector3 &c : {c0, c1, c2, c3}) {
                bottom.push_back(c);
                top.push_back(Add(c, offset));
            }
            counts.push_back(4);
            // The glass of a roof window is the window's own (Finestre), not a structure's.
            const TKelvo3DWindow *rec = FManager->Data().Finestra(win->ID_Struttura);
            glassU.push_back(rec ? rec->Uws : 0);
        }
        for (int ring = 0; ring < 2; ++ring) {
            const TAVector3 &pts = ring == 0 ? bottom : top;
            auto f = std::make_unique<TPolygonFace>();
            f->Vertices = pts;
            f->Counts = counts;
            f->Kind = fkRoof;
            f->Trasmittanza = u;
            roofShape->AddFace(std::move(f));
            for (size_t w = 0; w < glassU.size(); ++w) {
                const size_t first = size_t(nodes.Count()) + 4 * w;
                TAVector3 g(top.begin() + std::ptrdiff_t(first), top.begin() + std::ptrdiff_t(first + 4));
                if (ring == 0)
                    // Just under the top face: the window's frame depth, never a structure's.
                    for (TVector3 &p : g)
                        p = Sub(p, Scale(n, 0.03));
                windowShape->NewFace(g, 0, glassU[w], fkGlass, 0, 4);
            }
        }
        // Closes the gap between the two rings along one contour. It serves the window openings as
        // well as the outer rim.
        auto reveal = [&](size_t first, size_t count) {
            for (size_t j = 0; j < count; ++j) {
                const size_t a = first + j, b = first + (j + 1) % count;
                roofShape->NewFace({bottom[a], bottom[b], top[b], top[a]}, 0, u, fkRoof, 15, 4);
            }
        };
        for (size_t w = 0; w < glassU.size(); ++w)
            reveal(size_t(nodes.Count()) + 4 * w, 4);
        reveal(0, size_t(nodes.Count()));
    }
    // Ceilings open to the sky: the covered region not under the next floor.
    if (const TRegion *covered = floor->CoveredRegion()) {
        const TKelvoManager *manager = FManager->Manager();
        const TKelvoFloor *next =
            floor->Index() + 1 < manager->GetFloorCount() ? manager->GetFloor(floor->Index() + 1) : nullptr;
        const TRegion *nextCovered = next ? next->CoveredRegion() : nullptr;
        PRegion open = RegionSubtract(covered, nextCovered);
        SimplifyArea(open);
        if (!IsEmpty(open.get())) {
            std::vector<std::pair<const TKelvoRoom *, int>> ceilings;
            for (const TKelvoRoom *room : floor->Rooms()) {
                // A room's ceiling comes from the first record that has the room as Locale1. Zero
                // marks a room without one.
                int id = 0;
                for (int i = 0; i < manager->GetSolaioCount(); ++i)
                    if (manager->GetSolaio(i).Locale1 == room) {
                        id = manager->GetSolaio(i).ID_Struttura;
                        break;
                    }
                ceilings.emplace_back(room, id);
            }
            // The thickest ceiling structure becomes the main one, and its thickness is used for
            // all pieces so that their tops are level: with 0.2 and 0.3, both are built 0.3 thick.
            // If no room has a structure, the thickness stays 0 and the main ceiling becomes a
            // single face.
            double thick = 0;
            int best = -1;
            for (const auto &[room, id] : ceilings)
                if (id > 0 && (best < 0 || FManager->GetStructureThickness(id) > thick)) {
                    thick = FManager->GetStructureThickness(id);
                    best = id;
                }
            PRegion others;
            for (const auto &[room, id] : ceilings) {
                // A room without a ceiling record of its own is under the main ceiling.
                if (id <= 0 || id == best || !room->NetRegion())
                    continue;
                PRegion piece = RegionSubtract(room->NetRegion(), nextCovered);
                SimplifyArea(piece);
                if (IsEmpty(piece.get()))
                    continue;
                // Pieces inside the main ceiling get caps without sides, and the outer rim is left
                // to the main part in mode 2. Adding each piece to Others keeps the main ceiling
                // out of its place.
                CeilingSlab(*roofShape, piece.get(), 0, FManager->GetStructureU(id), thick);
                others = RegionUnion(others.get(), piece.get());
            }
            PRegion main = RegionSubtract(open.get(), others.get());
            SimplifyArea(main);
            if (!IsEmpty(main.get()))
                CeilingSlab(*roofShape, main.get(), 2, FManager->GetStructureU(best), thick);
        }
    }
    if (roofShape->FaceCount() > 0)
        FManager->AddShape(std::move(roofShape), skRoofs, 2);
    if (windowShape->FaceCount() > 0)
        FManager->AddShape(std::move(windowShape), skRoofs, 3);
}

// ---------------------------------------------------------------- walls

namespace {

// One vertex of a region raised to its roof.
struct TFlatVertex {
    TVector3 P;  // at height 0
    double H = 0;
    // Points into the region that was flattened, so that region must outlive the flat copy.
    const TRegionVertex *V = nullptr;
};
using TFlatContour = std::vector<TFlatVertex>;
struct TFlatArea {
    std::vector<TFlatContour> Contours;
};

// Builds walls and openings of one floor. Build makes plan regions of both and clips them by each
// roof, which also collects the hide vertices. WallFaces and OpeningBoxes then raise the clipped
// pieces to the underside of their roof. Both take the heights from FRoof, so it must be the roof
// the region was clipped with.
class TKelvoWall3D {
public:
    TKelvoWall3D(TKelvoManager3D *manager, TKelvoRoofs3D *roofs) : FManager(manager), FRoofs(roofs)
    {
        Check(manager != nullptr, "TKelvoWall3D: manager");
        Check(roofs != nullptr, "TKelvoWall3D: roofs");
    }
    void Build();

private:
    PRegion OpeningArea(TKelvoWall *wall, TKelvoWallItem *item, bool through) const;
    void Report(const TRegion *result, const TRegion *clipped, const TRegion *other);
    PRegion Clip(const TRegion *a, const TRegion *roofRegion);
    std::vector<TFlatArea> Flatten(const TRegion *region) const;
    void WallFaces(const TRegion *region, bool sides, bool top);
    void StepEdge(const THideVertex *v, const TVector3 &topPoint);
    void OpeningBoxes(const TRegion *region);
    TKelvoWall *HoldingWall(const TKelvoWallItem *item, TKelvoWall *hint) const;

    TKelvoManager3D *FManager;
    TKelvoRoofs3D *FRoofs;
    // Points in plan where openings or roof borders cut the walls. At these points the uprights of
    // wall quads are not drawn, as the wall runs on behind the cut.
    THideVertexList FHide;
    // The roof being worked on. Null stands for the part of the floor that lies under none.
    const TKelvoRoof *FRoof = nullptr;
    // While set, the points that Report finds are marked as belonging to an opening.
    bool FClippingOpenings = false;
    std::unique_ptr<TKelvoShape3D> FWalls, FOpenings;
};

// The opening's rectangle in plan, measured from the long side of the wall that lies on the
// building's outline. With Origine 1.5 and Larghezza 0.9 it starts 15000 units along that side and
// is 9000 long. When the start point is on the outline on neither side, the result is null and the
// opening is not built.
PRegion TKelvoWall3D::OpeningArea(TKelvoWall *wall, TKelvoWallItem *item, bool through) const
{
    const TQuad &c = wall->Corners();
    const TRegion *floorArea = FManager->FloorArea.get();
    struct TSide {
        TGridPoint Start, End, Across;
    };
    const TSide sides[2] = {{c[0], c[1], c[3]}, {c[3], c[2], c[0]}};
    for (const TSide &s : sides) {
        const double dx = double(s.End.X) - s.Start.X, dy = double(s.End.Y) - s.Start.Y, l = std::hypot(dx, dy);
        if (l == 0)
            continue;
        const double ux = dx / l, uy = dy / l;
        auto at = [&](double x, double y) { return TGridPoint{int32_t(std::llround(x)), int32_t(std::llround(y))}; };
        const double o = item->Origine * 10000, w = item->Larghezza * 10000;
        const TGridPoint a0 = at(s.Start.X + ux * o, s.Start.Y + uy * o);
        if (PointOnArea(floorArea, a0, true, true) == 0)
            continue;
        double ax = double(s.Across.X) - s.Start.X, ay = double(s.Across.Y) - s.Start.Y;
        // Through cuts and doors go 10 percent deeper than the wall, 0.33 for a wall of 0.3, so
        // that rounding leaves no thin strip at the far side. A window with a sill structure is as
        // deep as that structure, and one without as deep as the wall.
        if (through || item->Class() != TWallItemClass::Window) {
            ax *= 1.1, ay *= 1.1;
        } else if (const TKelvo3DWindow *rec = FManager->Data().Finestra(item->ID_Struttura);
                   rec && rec->ID_StrutturaSottofinestra != 0) {
            const double x = FManager->GetStructureThickness(rec->ID_StrutturaSottofinestra) * 10000;
            const double al = std::hypot(ax, ay);
            if (x > 0 && al > 0)
                ax = ax / al * x, ay = ay / al * x;
        }
        const TGridPoint a1 = at(a0.X + ux * w, a0.Y + uy * w);
        return MakeQuadArea({a0, a1, at(a1.X + ax, a1.Y + ay), at(a0.X + ax, a0.Y + ay)}, wall, item);
    }
    return nullptr;
}

// The points where the boundary of Other meets the region being clipped.
void TKelvoWall3D::Report(const TRegion *result, const TRegion *clipped, const TRegion *other)
{
    ForEachContour(result, [&](const TContour &c) {
        for (const TRegionVertex &v : c.V) {
            if (PointOnArea(other, v.P, false, true) == 0)
                continue;
            const TVector3 p = FManager->GridToWorld(v.P, 0);
            THideVertex *h = FHide.Find(p);
            // A point counts as original when it was already a corner of the region before
            // clipping. GetHeights starts such a point from the floor.
            if (!h)
                h = FHide.Add(p, FClippingOpenings, PointOnArea(clipped, v.P, false, false) == 2);
            else
                h->IsOpening = h->IsOpening || FClippingOpenings;
            if (FRoof)
                h->AddRoof(FRoof);
        }
    });
}

// A roof's pass keeps what lies under that roof, and the pass without a roof keeps what no roof
// covers. On a floor without roofs that one pass takes everything. Report runs on the raw
// intersection, before SimplifyArea can drop points from it.
PRegion TKelvoWall3D::Clip(const TRegion *a, const TRegion *roofRegion)
{
    if (!a)
        return nullptr;
    PRegion r;
    if (FManager->Floor->GetRoofCount() == 0)
        r = CopyRegion(a);
    else if (FRoof) {
        r = RegionIntersection(a, roofRegion);
        Report(r.get(), a, roofRegion);
    } else
        r = RegionSubtract(a, roofRegion);
    SimplifyArea(r);
    return r;
}

std::vector<TFlatArea> TKelvoWall3D::Flatten(const TRegion *region) const
{
    std::vector<TFlatArea> out;
    if (!region)
        return out;
    for (const TArea &a : region->Areas) {
        TFlatArea fa;
        auto add = [&](const TContour &c) {
            TFlatContour fc;
            for (const TRegionVertex &v : c.V)
                fc.push_back({FManager->GridToWorld(v.P, 0), FRoofs->HeightAt(FRoof, v.P), &v});
            fa.Contours.push_back(std::move(fc));
        };
        add(a.Outer);
        for (const TContour &h : a.Holes)
            add(h);
        out.push_back(std::move(fa));
    }
    return out;
}

void TKelvoWall3D::StepEdge(const THideVertex *v, const TVector3 &topPoint)
{
    if (v->IsOpening)
        return;
    double lo, hi;
    // GetHeights is not const because it stores its result on the first call. The cast is needed
    // for that reason and changes nothing else in the vertex.
    const_cast<THideVertex *>(v)->GetHeights(FRoofs, lo, hi);
    if (hi > lo && std::fabs(topPoint.Z - hi) < 1e-9)
        FWalls->AddEdge(topPoint, {topPoint.X, topPoint.Y, lo});
}

void TKelvoWall3D::WallFaces(const TRegion *region, bool sides, bool top)
{
    const std::vector<TFlatArea> flat = Flatten(region);
    auto caps = [&](bool raised) {
        for (const TFlatArea &fa : flat) {
            auto f = std::make_unique<TPolygonFace>();
            for (const TFlatContour &c : fa.Contours) {
                for (const TFlatVertex &v : c)
                    f->Vertices.push_back(raised ? Raised(v.P, v.H) : v.P);
                f->Counts.push_back(int(c.size()));
            }
            f->Kind = fkCap;
            FWalls->AddFace(std::move(f));
        }
    };
    if (sides) {
        caps(false);
        for (const TFlatArea &fa : flat)
            for (const TFlatContour &c : fa.Contours)
                for (size_t j = 0; j < c.size(); ++j) {
                    // Each quad stands on the edge from the previous vertex P to the current
                    // vertex Q, and the last vertex precedes the first.
                    const TFlatVertex &p = c[(j + c.size() - 1) % c.size()], &q = c[j];
                    // The wall the edge belongs to; a cut-out's edge, its item's wall.
                    const TKelvoWall *owner = nullptr;
                    if (p.V->Wall && !p.V->Item)
                        owner = p.V->Wall;
                    else if (q.V->Wall && !q.V->Item)
                        owner = q.V->Wall;
                    else
                        owner = p.V->Wall ? p.V->Wall : q.V->Wall;
                    const double u = owner ? FManager->GetStructureU(owner->ID_Struttura()) : 0;
                    const TVector3 pt = Raised(p.P, p.H), qt = Raised(q.P, q.H);
                    // The bottom edge is drawn in any case. An upright is drawn where no hide
                    // vertex stands, bit 8 at P and bit 2 at Q. Elsewhere StepEdge adds just the
                    // visible step.
                    uint8_t mask = 1;
                    if (const THideVertex *hp = FHide.Find(p.P))
                        StepEdge(hp, pt);
                    else
                        mask |= 8;
                    if (const THideVertex *hq = FHide.Find(q.P))
                        StepEdge(hq, qt);
                    else
                        mask |= 2;
                    TAVector3 quad{p.P, q.P, qt, pt};
                    // Regions clipped by neighbouring roofs share their common border. The second
                    // one would put the same quad there again, running the other way.
                    if (!FWalls->HasFace(quad))
                        FWalls->NewFace(quad, 0, u, fkWall, mask, 4);
                }
    }
    if (top)
        caps(true);
}

TKelvoWall *TKelvoWall3D::HoldingWall(const TKelvoWallItem *item, TKelvoWall *hint) const
{
    if (hint && hint->IndexOfItem(item) >= 0)
        return hint;
    const TKelvoFloor *f = FManager->Floor;
    for (int i = 0; i < f->GetWallCount(); ++i)
        if (f->GetWall(i)->IndexOfItem(item) >= 0)
            return f->GetWall(i);
    return nullptr;
}

// Stacks up to three boxes on each opening's rectangle: the sill, the window or door itself, and
// the wall above it up to the roof. Contours that clipping has left with more or fewer than four
// vertices are passed over.
void TKelvoWall3D::OpeningBoxes(const TRegion *region)
{
    const TRegion *floorArea = FManager->FloorArea.get();
    for (const TFlatArea &fa : Flatten(region))
        for (const TFlatContour &contour : fa.Contours) {
            if (contour.size() != 4)
                continue;
            TKelvoWallItem *item = nullptr;
            TKelvoWall *hint = nullptr;
            for (const TFlatVertex &v : contour)
                if (v.V->Item) {
                    item = v.V->Item, hint = v.V->Wall;
                    break;
                }
            Check(item != nullptr, "OpeningBoxes: item");
            TKelvoWall *wall = HoldingWall(item, hint);
            Check(wall != nullptr, "OpeningBoxes: wall");
            // V0-V1 is the edge on the building's outline.
            size_t first = 0;
            for (size_t k = 0; k < 4; ++k) {
                const TGridPoint &a = contour[k].V->P, &b = contour[(k + 1) % 4].V->P;
                // The middle is tested too, since both ends can lie on the outline while the edge
                // between them runs through the building. The sum is taken in 64 bits so that it
                // cannot overflow.
                TGridPoint mid{int32_t((int64_t(a.X) + b.X) / 2), int32_t((int64_t(a.Y) + b.Y) / 2)};
                if (PointOnArea(floorArea, a, true, true) && PointOnArea(floorArea, b, true, true) &&
                    PointOnArea(floorArea, mid, true, true)) {
                    first = k;
                    break;
                }
            }
            std::array<TVector3, 8> V;
            std::array<double, 4> h{};
            // The lowest roof height over the four corners limits sill and opening, so that the
            // part above never gets a negative height.
            double minRoof = 0;
            for (size_t k = 0; k < 4; ++k) {
                const TFlatVertex &fv = contour[(first + k) % 4];
                V[k] = fv.P;
                h[k] = fv.H;
                minRoof = k == 0 ? fv.H : std::min(minRoof, fv.H);
            }
            const bool window = item->Class() == TWallItemClass::Window;
            const double wallU = FManager->GetStructureU(wall->ID_Struttura());
            const double T = FManager->GetStructureThickness(wall->ID_Struttura());
            double H = 0, S = 0, uOpen = 0, uSill = 0, uBox = 0, Dr = 0, Dg = 0;
            const double width = item->Larghezza;
            if (window) {
                const TKelvo3DWindow *rec = FManager->Data().Finestra(item->ID_Struttura);
                if (rec && width > 0) {
                    // The record holds areas, and dividing them by the width gives heights: 1.8
                    // square metres at a width of 1.2 make a window 1.5 high. Without a record or
                    // a width both heights stay 0, and the part above fills the whole opening.
                    H = rec->AreaTotale / width;
                    S = rec->Asottofinestra / width;
                    uOpen = rec->Uws;
                    uSill = FManager->GetStructureU(rec->ID_StrutturaSottofinestra);
                    if (uSill == 0)
                        uSill = wallU;
                    uBox = rec->Ucassonetto != 0 ? rec->Ucassonetto : wallU;
                }
                Dr = rec && rec->ID_StrutturaSottofinestra != 0
                         ? FManager->GetStructureThickness(rec->ID_StrutturaSottofinestra)
                         : T;
                // A window's ID names its Finestre record: its opening is the frame's minimum depth.
                Dg = 0.03;
            } else {
                H = static_cast<const TKelvoDoor *>(item)->Altezza;
                uOpen = FManager->GetStructureU(item->ID_Struttura);
                uBox = wallU;
                Dg = FManager->GetStructureThickness(item->ID_Struttura);
            }
            // Under a low roof the opening keeps its height as long as it can and the sill gives
            // way. A roof at 2.2 with H 1.5 and S 1.0 lowers the sill to 0.7, while H 2.5 is cut
            // to 2.2 and leaves no sill.
            H = std::min(H, minRoof);
            if (S + H > minRoof)
                S = minRoof - H;
            const TVector3 across = Unit(Sub(V[3], V[0]));
            const bool recessed = window;
            auto hideOpening = [&](const TVector3 &p) {
                const THideVertex *hv = FHide.Find(p);
                return hv && hv->IsOpening;
            };
            // Builds one box on the base V0 to V3 and then lifts the base to its top, so the calls
            // must run from the sill upwards. A part without height returns early and leaves the
            // base where it is for the next one.
            auto part = [&](int index, const std::array<double, 4> &heights, double depth, double u, uint8_t kind,
                            TKelvoShape3D &shape) {
                if (heights[0] == 0 && heights[1] == 0 && heights[2] == 0 && heights[3] == 0)
                    return;
                // A window's parts differ in depth, so the inner corners are set anew from the
                // outline edge. A door keeps the depth of its contour throughout.
                if (recessed) {
                    V[2] = Add(V[1], Scale(across, depth));
                    V[3] = Add(V[0], Scale(across, depth));
                }
                for (size_t k = 0; k < 4; ++k)
                    V[k + 4] = Raised(V[k], heights[k]);
                const bool deep = recessed && std::fabs(depth - T) > 1e-12;
                uint8_t bottomMask = deep ? 15 : (index == 0 && std::fabs(Dr - Dg) > 1e-12 ? 15 : 0);
                // The opening itself gets no bottom or top face. The top of the sill and the
                // underside of the part above close it.
                if (index == 0 || index == 2)
                    shape.NewFace({V[0], V[1], V[2], V[3]}, 0, u, kind, bottomMask, 4);
                // End faces are needed above the opening, and at a sill that is thicker than the
                // wall and so stands out from it.
                const bool jambs = index == 2 || (index == 0 && recessed && std::fabs(Dr) > std::fabs(T));
                const std::array<std::array<size_t, 4>, 2> jambQuads{{{0, 3, 7, 4}, {1, 2, 6, 5}}};
                for (const auto &jq : jambQuads) {
                    TAVector3 quad{V[jq[0]], V[jq[1]], V[jq[2]], V[jq[3]]};
                    if (jambs && !shape.HasFace(quad))
                        shape.NewFace(quad, 0, u, kind, 0, 4);
                    for (size_t corner : {jq[0], jq[1]}) {
                        THideVertex *hv = FHide.Find(V[corner]);
                        if (!hv || hv->IsOpening)
                            continue;
                        double lo, hi;
                        hv->GetHeights(FRoofs, lo, hi);
                        if (lo != hi)
                            FWalls->AddEdge({V[corner].X, V[corner].Y, lo}, {V[corner].X, V[corner].Y, hi});
                    }
                }
                // Bottom edge for the sill and for a window, bottom and top for the part above,
                // and none for a door.
                uint8_t base = index == 0 ? 1 : index == 2 ? 5 : (window ? 1 : 0);
                uint8_t sideMask = base, farMask = base;
                // The far quad starts at V2, so its uprights are swapped: the one next to V0 is
                // bit 8 on the outline side but bit 2 on the inner side. The same holds for V1 the
                // other way round.
                if (hideOpening(V[0]))
                    sideMask |= 8, farMask |= 2;
                if (hideOpening(V[1]))
                    sideMask |= 2, farMask |= 8;
                if (deep && index != 1)
                    farMask |= 10;
                TAVector3 side{V[0], V[1], V[5], V[4]}, far{V[2], V[3], V[7], V[6]};
                if (!shape.HasFace(side))
                    shape.NewFace(side, 0, u, kind, sideMask, 4);
                if (!shape.HasFace(far))
                    shape.NewFace(far, 0, u, kind, farMask, 4);
                // When the box ends at another depth than the wall, the wall's own inner face is
                // broken off at the opening. These lines draw its uprights at the full thickness
                // T.
                if (deep) {
                    if (hideOpening(V[1])) {
                        TVector3 b = Add(V[1], Scale(across, T));
                        shape.AddEdge(b, Raised(b, heights[2]));
                    }
                    if (hideOpening(V[0])) {
                        TVector3 b = Add(V[0], Scale(across, T));
                        shape.AddEdge(b, Raised(b, heights[3]));
                    }
                }
                if (index == 0)
                    shape.NewFace({V[4], V[5], V[6], V[7]}, 0, u, kind, bottomMask, 4);
                for (size_t k = 0; k < 4; ++k)
                    V[k] = V[k + 4];
            };
            part(0, {S, S, S, S}, Dr, uSill, fkWall, *FWalls);
            part(1, {H, H, H, H}, Dg, uOpen, window ? fkGlass : fkDoor, *FOpenings);
            const double sh = S + H;
            // The part above follows the slope, as each corner gets its own height. Roof heights
            // of 2.7 and 3.0 over an opening that ends at 2.5 give 0.2 and 0.5.
            part(2, {h[0] - sh, h[1] - sh, h[2] - sh, h[3] - sh}, Dr, uBox, fkWall, *FWalls);
        }
}

void TKelvoWall3D::Build()
{
    cad::TCADDocument *doc = FManager->CADDocument();
    FWalls = std::make_unique<TKelvoShape3D>(doc);
    FOpenings = std::make_unique<TKelvoShape3D>(doc);
    const TKelvoFloor *floor = FManager->Floor;
    // The walls less their through cut-outs, all in one union.
    auto bodies = std::make_unique<TRegion>();
    PRegion openings;
    for (int i = 0; i < floor->GetWallCount(); ++i) {
        TKelvoWall *wall = floor->GetWall(i);
        PRegion body = MakeQuadArea(wall->Corners(), wall, nullptr);
        if (!body)
            continue;
        auto cuts = std::make_unique<TRegion>();
        for (int k = 0; k < wall->GetWallItemCount(); ++k) {
            TKelvoWallItem *item = wall->GetWallItem(k);
            if (item->Class() == TWallItemClass::PonteTermico)
                continue;
            // The through cut removes the full depth of the wall, and the second rectangle says
            // where the boxes will stand. For a window in a niche the two differ in depth.
            if (PRegion cut = OpeningArea(wall, item, true))
                for (TArea &a : cut->Areas)
                    cuts->Areas.push_back(std::move(a));
            if (PRegion open = OpeningArea(wall, item, false))
                openings = RegionXor(openings.get(), open.get());
        }
        if (!cuts->Areas.empty())
            body = RegionSubtract(body.get(), cuts.get());
        if (body)
            for (TArea &a : body->Areas)
                bodies->Areas.push_back(std::move(a));
    }
    // The union with an empty region melts overlapping wall bodies into one, so that no faces
    // remain inside the corners where walls meet.
    TRegion none;
    PRegion wallsRegion = bodies->Areas.empty() ? nullptr : RegionUnion(bodies.get(), &none);
    ForEachContour(openings.get(), [&](const TContour &c) {
        for (const TRegionVertex &v : c.V) {
            const TVector3 p = FManager->GridToWorld(v.P, 0);
            if (!FHide.Find(p))
                FHide.Add(p, true, false);
            else
                FHide.Find(p)->IsOpening = true;
        }
    });
    PRegion unionRegion;
    if (openings) {
        // The flag holds for this one report. Were it still set during the roof clipping, the
        // points along roof borders would pass for openings and StepEdge would skip them.
        FClippingOpenings = true;
        unionRegion = RegionUnion(wallsRegion.get(), openings.get());
        Report(unionRegion.get(), wallsRegion.get(), openings.get());
        FClippingOpenings = false;
    } else
        unionRegion = CopyRegion(wallsRegion.get());
    // Every roof clips first, so that each hide vertex knows all the roofs
    // that meet there before its heights are taken.
    const int n = floor->GetRoofCount();
    struct TClipped {
        PRegion Walls, Union, Openings;
    };
    // One slot per roof, and a last one for what lies under none.
    std::vector<TClipped> clipped(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        FRoof = i < n ? floor->GetRoof(i) : nullptr;
        PRegion roofRegion = FRoofs->RoofRegion(FRoof);
        TClipped &c = clipped[size_t(i)];
        c.Walls = Clip(wallsRegion.get(), roofRegion.get());
        c.Union = Clip(unionRegion.get(), roofRegion.get());
        c.Openings = Clip(openings.get(), roofRegion.get());
    }
    for (int i = 0; i <= n; ++i) {
        FRoof = i < n ? floor->GetRoof(i) : nullptr;
        const TClipped &c = clipped[size_t(i)];
        // The first call raises the walls with sides and caps. The second adds top caps for walls
        // and openings together, which close the top over the openings as well.
        WallFaces(c.Walls.get(), true, true);
        WallFaces(c.Union.get(), false, true);
        OpeningBoxes(c.Openings.get());
    }
    FRoof = nullptr;
    // Merging has to wait until all quads are in place. HasFace compares whole quads and would not
    // recognise one that has already grown into a longer one.
    FWalls->MergeFaces();
    FOpenings->MergeFaces();
    if (FWalls->FaceCount() > 0)
        FManager->AddShape(std::move(FWalls), skWalls, 0);
    if (FOpenings->FaceCount() > 0)
        FManager->AddShape(std::move(FOpenings), skWalls, 1);
}

} // namespace

// Floor and FloorArea come first because slabs, roofs and walls read them. Roofs points to a local
// object, so it is cleared on the way out, also when an exception passes through.
void TKelvoManager3D::BuildFloor(const TKelvoFloor *floor, double storeyHeight)
{
    Floor = floor;
    FloorArea = CopyRegion(floor->CoveredRegion());
    SimplifyArea(FloorArea);
    BuildSlabs();
    TKelvoRoofs3D roofs(this);
    roofs.StoreyHeight = storeyHeight;
    Roofs = &roofs;
    for (int i = 0; i < floor->GetRoofCount(); ++i) {
        PRegion r = roofs.RoofRegion(floor->GetRoof(i));
        // The union must be complete before the walls are built. RoofRegion reads it for the part
        // under no roof, and CeilingSlab to leave out what is roofed.
        roofs.Area = RegionUnion(roofs.Area.get(), r.get());
    }
    try {
        TKelvoWall3D walls(this, &roofs);
        walls.Build();
        roofs.Build();
    } catch (...) {
        Roofs = nullptr;
        FloorArea.reset();
        throw;
    }
    Roofs = nullptr;
    FloorArea.reset();
}

void TKelvoManager3D::BuildGround(double level)
{
    const int n = FManager->GetFloorCount();
    if (n == 0)
        return;
    // Finds the floor just below the ground level, whose outline is cut out of the ground. With
    // floors at -3, 0 and 3 and the ground at 0, the second floor already reaches the level, so
    // the first one is taken. If none does, it is the last floor.
    int index = n - 1;
    for (int i = 0; i + 1 < n; ++i)
        if (FManager->GetFloor(i + 1)->Quota() >= level) {
            index = i;
            break;
        }
    // The outer contours of that floor, none lying inside another.
    std::vector<const TContour *> outlines;
    if (const TRegion *covered = FManager->GetFloor(index)->CoveredRegion())
        for (const TArea &a : covered->Areas) {
            if (!outlines.empty() && ContourInContour(a.Outer, *outlines.front()))
                continue;
            outlines.erase(std::remove_if(outlines.begin(), outlines.end(),
                                          [&](const TContour *o) { return ContourInContour(*o, a.Outer); }),
                           outlines.end());
            outlines.push_back(&a.Outer);
        }
    bool any = false;
    // The ground plane is sized by all floors together, so that a wider floor higher up does not
    // reach beyond it.
    TGridBox box;
    for (int i = 0; i < n; ++i)
        ForEachContour(FManager->GetFloor(i)->CoveredRegion(), [&](const TContour &c) {
            if (!any)
                box = c.Box, any = true;
            box.MinX = std::min(box.MinX, c.Box.MinX), box.MinY = std::min(box.MinY, c.Box.MinY);
            box.MaxX = std::max(box.MaxX, c.Box.MaxX), box.MaxY = std::max(box.MaxY, c.Box.MaxY);
        });
    if (!any)
        return;
    const double w = double(box.MaxX) - box.MinX, h = double(box.MaxY) - box.MinY;
    // The margin is a fifth of the building's size on each side: a building 10 m wide stands on
    // ground 14 m wide.
    const int32_t mx = int32_t(std::llround(0.2 * w)), my = int32_t(std::llround(0.2 * h));
    PRegion ground = MakeQuadArea({TGridPoint{box.MinX - mx, box.MinY - my}, TGridPoint{box.MaxX + mx, box.MinY - my},
                                   TGridPoint{box.MaxX + mx, box.MaxY + my}, TGridPoint{box.MinX - mx, box.MaxY + my}},
                                  nullptr, nullptr);
    if (!outlines.empty()) {
        TRegion cut;
        for (const TContour *o : outlines)
            cut.Areas.push_back({*o, {}});
        ground = RegionSubtract(ground.get(), &cut);
    }
    auto face = std::make_unique<TPolygonFace>();
    ForEachContour(ground.get(), [&](const TContour &c) {
        for (const TRegionVertex &v : c.V)
            face->Vertices.push_back(GridToWorld(v.P, 0));
        face->Counts.push_back(c.Count());
    });
    face->Kind = fkGround;
    Elevation = Scale(FPlane.GetNormal(), level);
    if (face->Vertices.empty())
        return;
    auto shape = std::make_unique<TKelvoShape3D>(FDocument);
    shape->AddFace(std::move(face));
    // The ground belongs to no floor. AddShape copies this value into the shape, so it has to be
    // cleared before that call.
    Floor = nullptr;
    AddShape(std::move(shape), skGround, 2);
}

} // namespace kelvo::layout::model
