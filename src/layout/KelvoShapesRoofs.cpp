// The floor-plan shapes: roofs and roof windows, the compass and the floor background.

#include "layout/KelvoShapes.h"

#include "cad/CADUtil.h"
#include "layout/KelvoShapesLocali.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace kelvo::layout {

using namespace cad;
using model::TGridPoint;

namespace {

// Drops the height so that points are compared and drawn in plan: (2, 3, 0) and (2, 3, 2.7) become
// the same point. ValidateInsert relies on this to recognise a vertex whatever the slope of its
// roof.
TVector3 Flat(const TVector3 &p) { return TVector3{p.X, p.Y, 0}; }

// A polygon of grid points as an outer contour; false when it is not a valid polygon.
bool OuterContour(const std::vector<TGridPoint> &pts, model::TContour &c)
{
    // Two points or fewer enclose nothing, so no contour is built and c keeps its former value. On
    // the later false returns c has already been overwritten, so callers must test the result
    // before using it.
    if (pts.size() < 3)
        return false;
    std::vector<model::TRegionVertex> v;
    for (const TGridPoint &p : pts)
        v.push_back({p});
    c = model::TContour(std::move(v));
    // Collinear or coinciding points give a double area of zero, which makes the polygon invalid
    // here.
    if (model::ContourDoubleArea(c) == 0)
        return false;
    // The points may arrive in either winding direction; a contour that comes out as a hole is
    // turned round rather than refused.
    if (!c.Outer)
        model::InvertContour(c);
    return !model::ContourSelfIntersects(c);
}

} // namespace

// ---------------------------------------------------------------- roof

TCADRoof::TCADRoof(TCADDocument *document) : TCADOutlineItem(document)
{
    TCADRoof::SetDefaults();
    SetInsertStepCount(2);
    // The order of these names has to match the case numbers in GetPropValue and SetPropValue:
    // Struttura is 0, Colore 1, Riflettanza 2 and TipoTetto 3.
    for (const char *n : {"Struttura", "Colore", "Riflettanza", "TipoTetto"})
        AddProperty(n);
}

// Windows still attached are cut loose first. Their own destructor goes through Roof to reach the
// roof model, so a pointer left here would be followed after the roof is gone.
TCADRoof::~TCADRoof()
{
    for (TCADShape *s : MagnetShapes())
        if (auto *w = dynamic_cast<TCADRoofWindow *>(s); w && w->Roof == this) {
            w->Roof = nullptr;
            w->Model = nullptr;
        }
    TCADRoof::SetOwner(nullptr);
}

// Vertex mode is switched on while the outline is still empty, so CurrentVertex starts at 0.
void TCADRoof::SetDefaults()
{
    TCADShape::SetDefaults();
    Rotatable = false;
    SetVertexMode(true);
}

std::unique_ptr<TCADHandlePainter> TCADRoof::CreatePainterOfClass() { return std::make_unique<TCADRoofHandlePainter>(); }

// Moves the roof from one manager to another. The old manager is told while Owner still points to
// it, then the new one, and the base class records the change. Model is cleared at the end because
// it belonged to the former registration, so a caller with a model at hand must assign it after
// this call, as CreateFromModel does.
void TCADRoof::SetOwner(TKelvoOutlineManager *manager)
{
    if (Owner)
        Owner->RemoveRoof(this);
    if (manager)
        manager->AddRoof(this);
    TCADOutlineItem::SetOwner(manager);
    Model = nullptr;
}

TVector3 TCADRoof::GetVertex(int i) const
{
    model::CheckIndex(i, Vertices.size());
    return Vertices[size_t(i)];
}

// Wraps round the outline: with four vertices, 3 is followed by 0. An empty roof returns i
// unchanged, which avoids a modulo by zero.
int TCADRoof::NextVertexIndex(int i) const { return Vertices.empty() ? i : (i + 1) % GetVertexCount(); }

bool TCADRoof::IsFixed(int i) const
{
    return std::find(FixedVertices.begin(), FixedVertices.end(), i) != FixedVertices.end();
}

// FixedVertices is a table of three slots holding vertex indices, with -1 for a free slot. From
// {2, -1, -1}, fixing vertex 5 gives {2, 5, -1}, and releasing 2 then gives {-1, 5, -1}; slots are
// not moved up. Fixing a vertex twice or releasing one that is not fixed does nothing, and a
// fourth fixed vertex raises a warning before anything changes.
void TCADRoof::SetFixed(int i, bool on)
{
    int slot = -1, value = -1;
    if (on) {
        if (IsFixed(i))
            return;
        for (int k = 0; k < 3; ++k)
            if (FixedVertices[size_t(k)] == -1) {
                slot = k;
                break;
            }
        if (slot < 0)
            throw EWarning("Max 3 fixed points");
        value = i;
    } else {
        for (int k = 0; k < 3; ++k)
            if (FixedVertices[size_t(k)] == i) {
                slot = k;
                break;
            }
        if (slot < 0)
            return;
    }
    FixedVertices[size_t(slot)] = value;
    // The model gets the same slot number, so both tables stay aligned. Its nodes are then read
    // back, because the vertices shown must be those the model holds after the change.
    if (Model) {
        Model->SetFixed(slot, value);
        LoadNodes(Model->Nodes());
    }
}

// Keeps CurrentVertex in step with the mode: -1 when off, 0 for an empty outline, otherwise an
// index inside the outline. Coming from -1, the remainder is still -1 in C++, and max lifts it to
// 0.
void TCADRoof::SetVertexMode(bool on)
{
    VertexMode = on;
    if (!on)
        CurrentVertex = -1;
    else if (Vertices.empty())
        CurrentVertex = 0;
    else
        CurrentVertex = std::max(0, CurrentVertex % GetVertexCount());
}

void TCADRoof::SetCurrentVertex(int i)
{
    if (!VertexMode) {
        CurrentVertex = -1;
        return;
    }
    // With no vertices the upper limit is held at 0, since clamp needs a range whose top is not
    // below its bottom.
    CurrentVertex = std::clamp(i, 0, std::max(0, GetVertexCount() - 1));
    Invalidate();
}

void TCADRoof::SetSelected(bool value)
{
    // The outline may have lost vertices since the index was set, so it is wrapped back into range
    // when selection begins: 6 in an outline of four becomes 2.
    if (value && !Selected() && CurrentVertex >= 0 && !Vertices.empty())
        CurrentVertex %= GetVertexCount();
    TCADOutlineItem::SetSelected(value);
}

// Inserts a point at InsertIndex and moves the index past it, so that successive calls extend the
// outline in drawing order. A point off the grid throws EAbort before the outline is touched.
// Inside a document the height of p is replaced by the work elevation.
void TCADRoof::AddVertex(TVector3 p)
{
    if (Document())
        p.Z = Document()->WorkElevation;
    if (!IsGridPoint(Plane, p))
        throw EAbort();
    p = SnapToGrid(Plane, p);
    // The index may be stale after vertices were replaced, and an insert position beyond the end
    // would be undefined behaviour. The count itself is allowed and means appending.
    InsertIndex = std::clamp(InsertIndex, 0, GetVertexCount());
    Vertices.insert(Vertices.begin() + InsertIndex, p);
    VertexInserted(InsertIndex);
    ++InsertIndex;
}

// Moves one vertex and lets SetDocRect push the change to the model. Nothing happens when the
// point is unchanged or there is no document or active device. An off-grid point throws before the
// change; a failure during the update puts the old vertex back and is passed on.
void TCADRoof::SetVertex(int i, const TVector3 &p)
{
    ShapeAssert(i >= 0 && i < GetVertexCount(), "SetVertex: index");
    if (VectorEqual(Vertices[size_t(i)], p) || !Document() || !Document()->ActiveDevice())
        return;
    if (!IsGridPoint(Plane, p))
        throw EAbort();
    const TVector3 old = Vertices[size_t(i)];
    Vertices[size_t(i)] = SnapToGrid(Plane, p);
    try {
        SetDocRect(*Document()->ActiveDevice(), ZeroVector, ZeroVector);
    } catch (...) {
        Vertices[size_t(i)] = old;
        throw;
    }
    // Moving a vertex can change both the slope and the outline, so the windows are checked
    // against the new roof.
    FitWindows();
}

// Shoelace formula on the vertices projected into Plane, so this is the plan area, not the sloping
// surface. A rectangle (0,0), (4,0), (4,3), (0,3) adds 0 + 12 + 12 + 0 = 24 and yields 12. The
// absolute value makes the drawing direction irrelevant.
double TCADRoof::GetArea() const
{
    if (Vertices.size() < 2)
        return 0;
    double s = 0;
    for (size_t i = 0; i < Vertices.size(); ++i) {
        const TVector2 a = Plane.WorldToPlane(Vertices[i]), b = Plane.WorldToPlane(Vertices[(i + 1) % Vertices.size()]);
        s += a.X * b.Y - b.X * a.Y;
    }
    return std::fabs(s) / 2;
}

// The box covers heights as well as plan positions. An empty outline gives a default box, as there
// is no first vertex to start from.
TBox TCADRoof::GetVerticesBox() const
{
    if (Vertices.empty())
        return TBox{};
    TBox b{Vertices[0], Vertices[0]};
    for (const TVector3 &v : Vertices) {
        b.Min = VectorMin(b.Min, v);
        b.Max = VectorMax(b.Max, v);
    }
    return b;
}

// Points and Heights are parallel lists in vertex order, and Fixed refers to positions in them, so
// the three must be built together. LoadNodes is the way back.
model::TKelvoRoofPoints TCADRoof::BuildNodeSet() const
{
    model::TKelvoRoofPoints s;
    for (const TVector3 &v : Vertices) {
        s.Points.push_back(WorldToGrid(Plane, v));
        s.Heights.push_back(Plane.PointElevation(v));
    }
    s.Fixed = FixedVertices;
    return s;
}

void TCADRoof::LoadNodes(const model::TKelvoRoofPoints &nodes)
{
    Vertices.clear();
    for (int i = 0; i < nodes.Count(); ++i)
        Vertices.push_back(GridToWorld(Plane, nodes.GetPoint(i), nodes.GetHeight(i)));
    // The fixed indices count within the list just loaded, so they are replaced along with it; the
    // old ones could name other vertices.
    FixedVertices = nodes.Fixed;
}

// Without an owner there is no model to update, and the callers then find Model null and accept
// the outline as drawn.
void TCADRoof::UpdateModel()
{
    if (Owner)
        Owner->UpdateRoof(this);
}

// Handles one step of drawing the outline. With accept false on entry no point is added, and the
// answer is whether the outline can stand as it is. With accept true the rubber band from
// BasePoint to BasePoint plus Offset is turned into vertices, or the step is read as continuing
// another roof or as closing this one.
void TCADRoof::ValidateInsert(bool &accept)
{
    TCADDocument *d = Document();
    if (!accept) {
        // A closed roof needs three vertices, an open one two.
        accept = GetVertexCount() >= 2 + (IsClosed() ? 1 : 0);
        if (!accept && !Vertices.empty())
            Invalidate();
        TCADOutlineItem::ValidateInsert(accept);
        return;
    }
    if (!d)
        return;
    TUserBox &box = d->UserBox();
    // The vertex the rubber band showed: its angle step applied, as a wall's end.
    TVector3 v = box.Offset;
    SnapAxisVector(d, Plane, v);
    const TVector3 S = box.BasePoint, E = VectorAdd(box.BasePoint, v);
    if (Vertices.empty() && !Reinserting) {
        // A new roof started on a vertex of another roof continues that roof.
        TCADRoof *other = nullptr;
        int index = 0;
        for (TCADOutlineItem *o : Owner ? Owner->Roofs : std::vector<TCADOutlineItem *>()) {
            auto *r = dynamic_cast<TCADRoof *>(o);
            if (!r || r == this || !r->VertexMode || !IsEditableLayer(r))
                continue;
            // Heights are ignored in the comparison, and the first matching vertex of the first
            // matching roof wins.
            for (int i = 0; i < r->GetVertexCount(); ++i)
                if (VectorEqual(Flat(r->GetVertex(i)), Flat(SnapToGrid(Plane, S)))) {
                    other = r;
                    index = i;
                    break;
                }
            if (other)
                break;
        }
        if (other) {
            // This empty roof is freed by the switch: only locals are used from here on.
            TCADDocument *doc = d;
            // The start point S is already a vertex of the other roof, so just E is added to it.
            // If E is off the grid, the other roof stays in insertion with its outline unchanged.
            other->StartInsertAfter(index);
            try {
                other->AddVertex(E);
            } catch (const EAbort &) {
                return;
            }
            doc->UserBox().BasePoint = E;
            doc->UserBox().Offset = doc->UserBox().DrawnOffset = ZeroVector;
            doc->InvalidateDevices(nullptr);
            return;
        }
    }
    // A click on the first vertex closes the outline, as it closes a chain of walls.
    if (!Reinserting && GetVertexCount() >= 3 && VectorEqual(Flat(SnapToGrid(Plane, E)), Flat(Vertices.front()))) {
        // The closing click adds no vertex: repeating the first one would put an edge of zero
        // length in the outline.
        TCADOutlineItem::ValidateInsert(accept);
        d->EndInsert(true);
        return;
    }
    // The first rubber band supplies two vertices, S and E; later ones begin at an existing vertex
    // and supply E alone.
    try {
        if (Vertices.empty())
            AddVertex(S);
        AddVertex(E);
    } catch (const EAbort &) {
        // A click off the grid adds nothing; the roof drawn so far stays.
        return;
    }
    // A MaxVertices below 1 sets no limit here. Otherwise the insertion ends by itself once the
    // count is reached.
    if (MaxVertices >= 1 && GetVertexCount() >= MaxVertices) {
        TCADOutlineItem::ValidateInsert(accept);
        d->EndInsert(true);
        return;
    }
    // The next rubber band starts at the vertex just added.
    box.BasePoint = E;
    box.Offset = box.DrawnOffset = ZeroVector;
    d->InvalidateDevices(nullptr);
}

// Reopens the insertion so that new vertices land between vertex i and the one after it. With four
// vertices, i = 1 gives InsertIndex 2. For i = 3 the index wraps to 0, and the new vertex goes to
// the front of the list, which on a closed outline is the same gap between last and first.
// Reinserting stays set until SetDocRect completes.
void TCADRoof::StartInsertAfter(int i)
{
    ShapeAssert(i >= 0 && i < GetVertexCount(), "StartInsertAfter: index");
    TCADDocument *d = Document();
    Reinserting = true;
    InsertIndex = NextVertexIndex(i);
    // Copied by value, as the calls below take the shape out of the document and place it again
    // while the rubber band must still start from this vertex.
    const TVector3 base = Vertices[size_t(i)];
    if (Parent())
        d->ExtractShape(this);
    SetInsertStep(1);
    d->PlaceShapeAt(this, base, true);
    d->UserBox().Active = true;
}

// Draws the edge that would close the outline if e were accepted now. When e would become the
// first or last vertex it replaces that end: with three vertices and InsertIndex 3 the line runs
// from vertex 0 to e. For an insertion in the middle both ends are existing vertices.
void TCADRoof::PaintClosingLine(TCADDevice &device, const TVector3 &e)
{
    if (!IsClosed() || GetVertexCount() <= 1)
        return;
    const TVector3 o = DocOrigin();
    const TVector3 ep = Flat(VectorSub(e, o));
    const TVector3 from = InsertIndex == 0 ? ep : Flat(VectorSub(Vertices.front(), o));
    const TVector3 to = InsertIndex == GetVertexCount() ? ep : Flat(VectorSub(Vertices.back(), o));
    device.DrawLine(VectorAdd(from, o), VectorAdd(to, o));
}

// Draws the outline in plan, relative to the document origin. A finished closed roof is drawn as
// one polygon; an open, short or unfinished one is drawn edge by edge, so that single edges can be
// left out.
void TCADRoof::PaintVertices(TCADDevice &device, bool moving)
{
    const int n = GetVertexCount();
    const TVector3 o = DocOrigin();
    auto rel = [&](int i) { return Flat(VectorSub(Vertices[size_t(i)], o)); };
    if (!IsClosed() || n < 3 || moving || Reinserting) {
        // While reinserting, the edge that ends at InsertIndex is omitted, because the new vertex
        // splits it and PaintBoundingRect draws the two parts that replace it.
        for (int i = 1; i < n; ++i)
            if (!(Reinserting && i == InsertIndex))
                device.DrawLine(rel(i - 1), rel(i));
        // During a moving preview this edge is left to PaintClosingLine, which knows the point
        // under the cursor.
        if (IsClosed() && n > 2 && !moving)
            device.DrawLine(rel(n - 1), rel(0));
        return;
    }
    if (IsEditableLayer(this)) {
        device.Pen.SetColor(TCADColor{0, 255});
        device.Brush.SetStyle(ShowFill ? 0 : 1);
        device.Brush.SetColor(TCADColor{0x000080, 80});
    } else {
        device.Pen.SetColor(TCADColor{0xC0C0C0, 255});
        device.Brush.SetStyle(1);
    }
    TAVector3 pts;
    for (int i = 0; i < n; ++i)
        pts.push_back(rel(i));
    device.DrawPolygon(pts, n, 0, false);
}

void TCADRoof::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &) { PaintVertices(device, false); }

// Draws the insertion preview: the vertices so far, the rubber band from box.Min to box.Max, and
// the lines that tie the free end to the outline.
void TCADRoof::PaintBoundingRect(TCADDevice &device, const TBox &box, const TCADPlane &)
{
    const TVector3 S = box.Min;
    TVector3 E = box.Max, v = VectorSub(E, S);
    // The same angle step is applied in ValidateInsert, so the point shown is the point added.
    // LastTrackPoint is updated to the adjusted end when the step changes it.
    if (SnapAxisVector(Document(), Plane, v)) {
        E = VectorAdd(S, v);
        Document()->LastTrackPoint = E;
    }
    TMatrix4 m;
    bool skip = false;
    device.BeginShape(this, m, skip);
    try {
        if (!skip)
            PaintVertices(device, true);
    } catch (...) {
        // BeginShape must be matched by EndShape even when painting fails, so the call is repeated
        // here before rethrowing.
        device.EndShape();
        throw;
    }
    device.EndShape();
    device.DrawLine(S, E);
    // The second half of the edge being split: from the free end to the vertex that will follow
    // it.
    if (Reinserting && InsertIndex < GetVertexCount())
        device.DrawLine(E, Vertices[size_t(InsertIndex)]);
    PaintClosingLine(device, E);
}

// The rectangle passed in is ignored. The vertices define the roof, so the model is updated from
// them and the document bounds are then taken from their box.
void TCADRoof::SetDocRect(TCADDevice &device, const TVector3 &, const TVector3 &)
{
    UpdateModel();
    // A roof already in the document is queued for deletion instead of being removed on the spot,
    // since callers such as SetVertex go on using it after this returns.
    if (Model && (Model->Nodes().Count() == 0 || !Model->Region())) {
        // The model keeps no roof there (a crossing outline, a space already roofed).
        if (Parent())
            Document()->AddPendingDelete(this);
        else
            throw EAbort();  // the insertion ends without the roof
        return;
    }
    const TBox b = GetVerticesBox();
    if (Selected())
        UpdateHandles(device);
    const TVector3 size = VectorSub(b.Max, b.Min);
    // A vertex can move or change height without altering the box. The bounds then have nothing to
    // report, so the repaint and the change notice are issued directly.
    if (VectorEqual(b.Min, DocOrigin()) && VectorEqual(size, DocSize())) {
        Invalidate();
        Changed();
    } else
        SetDocBounds(b.Min, size);
    Reinserting = false;
}

void TCADRoof::SetDocBox(const TVector3 &origin, const TVector3 &size)
{
    // The vertices may have changed inside an unchanged box, so the roof is repainted and reported
    // here instead of going through the base class.
    if ((MaxVertices > 2 || Reinserting) && VectorEqual(origin, DocOrigin()) && VectorEqual(size, DocSize())) {
        Invalidate();
        Changed();
        return;
    }
    TCADOutlineItem::SetDocBox(origin, size);
}

// One handle per vertex, in the same order; ApplyDrag and PaintDragging depend on that match by
// index. Drag lines and outline are left empty because PaintDragging draws the edges itself.
void TCADRoof::UpdateHandles(TCADDevice &)
{
    CreateHandlePainter();
    TCADHandlePainter &p = *HandlePainter();
    p.SetHandleCount(GetVertexCount());
    for (int i = 0; i < GetVertexCount(); ++i) {
        TCADHandle &h = p.Handles[size_t(i)];
        h.WorldPoint = h.DragPoint = Vertices[size_t(i)];
        h.LocalPoint = VectorSub(Vertices[size_t(i)], DocOrigin());
        h.Kind = 11;
    }
    p.SetDragLineCount(0);
    p.Outline.clear();
}

// Draws the outline from the drag points of the handles. Vertices keeps the old shape until
// ApplyDrag accepts the new one.
void TCADRoof::PaintDragging(TCADDevice &device)
{
    TCADDocument *d = Document();
    const TCADHandlePainter *p = HandlePainter();
    if (!d || !p || p->GetHandleCount() == 0)
        return;
    TCADColor c;
    p->GetLineColor(true, c);
    device.Pen.SetColor(c);
    device.Pen.SetStyle(2);
    device.Pen.SetWidth(1);
    device.Brush.SetStyle(1);
    const int n = p->GetHandleCount();
    for (int i = 1; i < n; ++i)
        device.DrawLine(p->Handles[size_t(i - 1)].DragPoint, p->Handles[size_t(i)].DragPoint);
    if (IsClosed() && n > 2)
        device.DrawLine(p->Handles[0].DragPoint, p->Handles[size_t(n - 1)].DragPoint);
}

// Turns the drag points into the new outline. A handle count that differs from the vertex count
// means the handles do not describe this outline, and the drag is dropped.
void TCADRoof::ApplyDrag()
{
    TCADHandlePainter *p = HandlePainter();
    if (!p || p->GetHandleCount() != GetVertexCount())
        return;
    // The points are collected in a separate list, so one point off the grid aborts the whole drag
    // with the outline still as it was.
    std::vector<TVector3> next;
    for (int i = 0; i < GetVertexCount(); ++i) {
        if (!IsGridPoint(Plane, p->Handles[size_t(i)].DragPoint))
            throw EAbort();
        next.push_back(SnapToGrid(Plane, p->Handles[size_t(i)].DragPoint));
    }
    Vertices = next;
    UpdateModel();
    // As in SetDocRect, an empty node set or a missing region means the model refused the outline.
    // The windows are not refitted, as the roof is on its way out.
    if (Model && (Model->Nodes().Count() == 0 || !Model->Region())) {
        Document()->AddPendingDelete(this);
        return;
    }
    const TBox b = GetVerticesBox();
    TVector3 size = VectorSub(b.Max, b.Min), origin = b.Min;
    AdjustSize(size, false);
    AdjustOrigin(origin, size, false);
    if (Document()->ActiveDevice())
        UpdateHandles(*Document()->ActiveDevice());
    if (VectorEqual(origin, DocOrigin()) && VectorEqual(size, DocSize())) {
        Document()->UpdateAutoRange();
        Invalidate();
        Changed();
    } else
        SetDocBounds(origin, size);
    FitWindows();
}

void TCADRoof::GetOSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests kinds, int tolerance,
                              const TVector3 *reference, const TPoint &mouse, TCADShape *dragged)
{
    const int n = GetVertexCount();
    auto *draggedRoof = dynamic_cast<TCADRoof *>(dragged);
    // True while a roof is being inserted that has no vertex yet, which is the one moment when a
    // click can continue this roof.
    const bool mark = VertexMode && Document() && Document()->State() == stInsert && draggedRoof &&
                      draggedRoof->GetVertexCount() == 0;
    auto edge = [&](int i, int j) {
        TOSnapInfo r;
        OSnapLine(device, Vertices[size_t(i)], Vertices[size_t(j)], r, kinds, tolerance, reference, mouse);
        if (mark && r.Kind == ohtEnd)
            r.Tag = 1;  // a roof vertex: a new roof started here continues this one
        list.AddSnapPoint(r, this);
    };
    for (int i = 0; i + 1 < n; ++i)
        edge(i, i + 1);
    // With two vertices the closing edge would repeat the one already offered.
    if (IsClosed() && n >= 3)
        edge(n - 1, 0);
}

// Builds the hit area for the shape's own full box; another box goes to the base class. The area
// is a band of the given tolerance along the outline, and for a closed roof its interior too.
cad::TCADRegion TCADRoof::CreateRegion(TCADDevice &device, const TBox &box, const cad::TMatrix4 &matrix, int tolerance)
{
    if (!(VectorEqual(box.Min, ZeroVector) && VectorEqual(box.Max, DocSize())))
        return TCADOutlineItem::CreateRegion(device, box, matrix, tolerance);
    if (Vertices.empty())
        return TCADRegion();
    std::vector<TPoint> pts;
    for (const TVector3 &v : Vertices)
        pts.push_back(device.WorldToClient(v));
    if (IsClosed() && !pts.empty())
        pts.push_back(pts.front());
    TCADRegion r = CreateWidePolygonRegion(pts, tolerance);
    // The list holds the first point again at its end, so a triangle has four entries; the last is
    // left out when the interior is added.
    if (IsClosed() && pts.size() >= 4)
        r.Union(TCADRegion(std::vector<TPoint>(pts.begin(), pts.end() - 1)));
    return r;
}

// The values live in the model, so a roof without one shows empty properties.
Variant TCADRoof::GetPropValue(int index)
{
    if (!Model)
        return Variant();
    switch (index) {
    case 0: return IntToVariantNull(Model->ID_Struttura());
    case 1: return Variant(Model->Colore);
    case 2: return Variant(Model->Riflettanza);
    case 3: return Variant(Model->TipoTetto);
    default: return TCADOutlineItem::GetPropValue(index);
    }
}

// Index 0 has no case here, so a write to Struttura goes to the base class, although GetPropValue
// reads it from the model.
void TCADRoof::SetPropValue(int index, const Variant &v)
{
    if (!Model)
        return;
    switch (index) {
    case 1: Model->Colore = VarToIntDef(v, 0); break;
    case 2: Model->Riflettanza = VarToFloatZero(v); break;
    case 3: Model->TipoTetto = VarToIntDef(v, 0); break;
    default: TCADOutlineItem::SetPropValue(index, v); break;
    }
}

// Adapts the attached windows to a changed roof: those still inside get the plan size that fits
// the new slope, the others are removed from the document.
void TCADRoof::FitWindows()
{
    // The windows are gathered first because removing one can alter the list of attached shapes
    // while it is being walked.
    std::vector<TCADRoofWindow *> windows;
    for (TCADShape *s : MagnetShapes())
        if (auto *w = dynamic_cast<TCADRoofWindow *>(s))
            windows.push_back(w);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        TCADRoofWindow *w = *it;
        const TVector3 p = VectorTransform(w->DocOrigin(), w->GetMagnetMatrix());
        if (w->FitsInRoof(this, p)) {
            const auto c = w->WindowCorners(this, p);
            w->SetDocSize(Flat(VectorSub(c[2], c[0])));
        } else
            Document()->RemoveShape(w);
    }
}

// Builds the drawing shape for a roof the model already holds. A box corner off the grid gives
// null, and as the owner is not yet set at that point, the manager never hears of the discarded
// shape.
TCADRoof *TCADRoof::CreateFromModel(TCADDocument *document, TKelvoOutlineManager *manager, model::TKelvoRoof *roof)
{
    auto s = std::make_unique<TCADRoof>(document);
    s->LoadNodes(roof->Nodes());
    const TBox b = s->GetVerticesBox();
    if (!IsGridPoint(s->Plane, b.Min) || !IsGridPoint(s->Plane, b.Max))
        return nullptr;
    s->SetOwner(manager);
    // Assigned after SetOwner, which clears Model.
    s->Model = roof;
    s->SetDocBounds(b.Min, VectorSub(b.Max, b.Min));
    TCADRoof *r = s.release();
    document->AddShape(r);
    return r;
}

// ---------------------------------------------------------------- roof window

TCADRoofWindow::TCADRoofWindow(TCADDocument *document) : TCADPropShape(document)
{
    TCADRoofWindow::SetDefaults();
    AddProperty("Struttura");
}

// Deletes the window from the roof model as well. The roof, its owner and both models must still
// be there; a roof being destroyed clears these links beforehand, so nothing is removed then.
TCADRoofWindow::~TCADRoofWindow()
{
    if (Roof && Roof->Owner && Roof->Model && Model)
        Roof->Model->RemoveRoofWindow(Model);
    Model = nullptr;
}

// A window moves freely in X and Y on its host while Z is locked. The placement hook tests for
// staying inside the roof on axis 0 and passes the position through on the other axes.
void TCADRoofWindow::SetDefaults()
{
    TCADShape::SetDefaults();
    MagnetParams().LockX = MagnetParams().LockY = false;
    MagnetParams().LockZ = true;
    MagnetParams().SelfAnchor = MagnetParams().HostAnchor = ZeroVector;
    MagnetParams().OnPlaceAxis = [this](int axis, const TVector3 &position, TVector3 &result, const TVector3 &) {
        if (axis == 0)
            AdjustMagnetPoint(position, result);
        else
            result = position;
    };
    Rotatable = false;
}

// StructureID is copied before the sizes: on an attached window the setters call SetBox, which may
// create the model window with that value.
void TCADRoofWindow::Assign(const TCADShape &source)
{
    if (auto *s = dynamic_cast<const TCADRoofWindow *>(&source)) {
        StructureID = s->StructureID;
        SetWidth(s->Width);
        SetHeight(s->Height);
    }
    TCADShape::Assign(source);
}

// Returns the world corners of the window lying in the roof plane, starting at p. U follows the
// slope along X and V along Y, both at right angles to the normal. For a normal (-0.6, 0, 0.8), U
// is (0.8, 0, 0.6), so a width of 1 covers 0.8 in plan. Corner 2 is opposite corner 0, which is
// why callers take the plan size from c[2] - c[0].
std::array<TVector3, 4> TCADRoofWindow::WindowCorners(const TCADRoof *roof, const TVector3 &p) const
{
    TVector3 n = roof && roof->Model ? roof->Model->Normal() : ZAxis;
    // Without a usable normal the roof is taken as flat, which makes U and V the X and Y axes.
    if (VectorLength(n) == 0)
        n = ZAxis;
    const TVector3 U = VectorNormalize(TVector3{n.Z, 0, -n.X}), V = VectorNormalize(TVector3{0, n.Z, -n.Y});
    return {p, VectorAddScaled(p, U, Width), VectorAddScaled(VectorAddScaled(p, U, Width), V, Height),
            VectorAddScaled(p, V, Height)};
}

// Tests in plan whether the window at p lies wholly inside the roof. Their intersection must have
// exactly the area of the window: one of 2 by 3 grid units has double area 12, and if half of it
// sticks out the intersection has 6 and the test fails. Touching the roof edge still counts as
// inside.
bool TCADRoofWindow::FitsInRoof(const TCADRoof *roof, const TVector3 &p) const
{
    if (!roof)
        return false;
    const auto c = WindowCorners(roof, p);
    std::vector<TGridPoint> a, b;
    for (const TVector3 &v : c)
        a.push_back(WorldToGrid(Plane, v));
    for (const TVector3 &v : roof->Vertices)
        b.push_back(WorldToGrid(Plane, v));
    model::TContour ca, cb;
    if (!OuterContour(a, ca) || !OuterContour(b, cb))
        return false;
    // The area must be read before the contour is moved into its region.
    const int64_t area = model::ContourDoubleArea(ca);
    model::PRegion ra = model::MakeRegion(std::move(ca)), rb = model::MakeRegion(std::move(cb));
    model::PRegion i = model::RegionIntersection(ra.get(), rb.get());
    return i && model::RegionDoubleArea(i.get()) == area;
}

// Lets a window attach to nothing but a roof it fits in; host is passed by reference, and setting
// it to null refuses it. On success the size is set to the projection on that roof's slope.
void TCADRoofWindow::AcceptMagnetHost(TCADShape *&host, const TVector3 &point)
{
    TCADShape::AcceptMagnetHost(host, point);
    auto *roof = dynamic_cast<TCADRoof *>(host);
    if (!roof || !FitsInRoof(roof, point)) {
        host = nullptr;
        return;
    }
    const auto c = WindowCorners(roof, point);
    SetDocSize(Flat(VectorSub(c[2], c[0])));
}

// While this window itself is dragged, a place outside the roof is replaced by the last one that
// was drawn, so it stops at the edge. In other states the point passes unchanged. The test needs
// world coordinates, hence the transformation by the roof matrix.
void TCADRoofWindow::AdjustMagnetPoint(const TVector3 &point, TVector3 &result)
{
    result = point;
    TCADDocument *d = Document();
    auto *roof = dynamic_cast<TCADRoof *>(MagnetHost());
    if (d && roof && d->State() == stDragShapes && d->DragShape == this &&
        !FitsInRoof(roof, VectorTransform(point, roof->Matrix())))
        result = LastPosition;
}

// A window without a host just remembers the width; an attached one also passes it to the model
// through SetBox.
void TCADRoofWindow::SetWidth(double w)
{
    if (w == Width)
        return;
    Width = w;
    if (MagnetHost())
        SetBox(DocOrigin(), TVector3{w, DocSize().Y, DocSize().Z});
}

void TCADRoofWindow::SetHeight(double h)
{
    if (h == Height)
        return;
    Height = h;
    if (MagnetHost())
        SetBox(DocOrigin(), TVector3{DocSize().X, h, DocSize().Z});
}

// Places the window and brings the model into line. An existing model window is updated and keeps
// its structure; otherwise one is added to the roof model. Without a roof as host the model is
// left alone.
void TCADRoofWindow::SetBox(const TVector3 &origin, const TVector3 &size)
{
    SetDocBox(origin, size);
    LastPosition = DocOrigin();  // a place inside the roof until the window is painted
    auto *roof = dynamic_cast<TCADRoof *>(MagnetHost());
    if (!roof)
        return;
    // The origin is relative to the host, so the model stores the place on the roof and
    // CreateFromModel applies the magnet matrix to it.
    const TGridPoint q = WorldToGrid(Plane, DocOrigin());
    if (Model)
        Model->SetData(q, Model->ID_Struttura, Width, Height);
    else if (roof->Model)
        Model = roof->Model->AddRoofWindow(q, StructureID, Width, Height);
    Roof = roof;
}

void TCADRoofWindow::SetDocRect(TCADDevice &, const TVector3 &point, const TVector3 &extent) { SetBox(point, extent); }

void TCADRoofWindow::ApplyDrag()
{
    TCADDocument *d = Document();
    // DragOrigin is used when this window is the shape being dragged; in a drag led by another
    // shape the window keeps its own place on the host.
    SetBox(d && d->DragShape == this ? DragOrigin : DocOrigin(), DocSize());
}

// Provides an outline but no handles. The corners go through the window's own matrix and then the
// host's to reach world coordinates.
void TCADRoofWindow::UpdateHandles(TCADDevice &)
{
    CreateHandlePainter();
    TCADHandlePainter &p = *HandlePainter();
    p.SetHandleCount(0);
    p.SetDragLineCount(0);
    const double W = DocSize().X, H = DocSize().Y;
    const cad::TMatrix4 m = MatrixMultiply(Matrix(), GetMagnetMatrix());
    p.Outline = {VectorTransform(TVector3{0, 0, 0}, m), VectorTransform(TVector3{W, 0, 0}, m),
                 VectorTransform(TVector3{W, H, 0}, m), VectorTransform(TVector3{0, H, 0}, m)};
}

void TCADRoofWindow::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &)
{
    device.Brush.SetStyle(1);
    const double W = DocSize().X, H = DocSize().Y;
    const TAVector3 box{{0, 0, 0}, {0, H, 0}, {W, H, 0}, {W, 0, 0}};
    if (!IsEditableLayer(this)) {
        device.Pen.SetColor(TCADColor{0xC0C0C0, 255});
        device.DrawPolygon(box, 4, 0, false);
    } else if (!Selected()) {
        device.Pen.SetColor(TCADColor{0, 255});
        device.DrawPolygon(box, 4, 0, false);
    }
    // While the window itself is dragged its ghost keeps the last place inside, even when the
    // view redraws the whole plan under the ghost.
    TCADDocument *d = Document();
    if (!(d && d->State() == stDragShapes && d->DragShape == this))
        LastPosition = DocOrigin();
}

void TCADRoofWindow::PaintDragging(TCADDevice &device)
{
    device.Brush.SetStyle(1);
    TCADColor c;
    GetRubberBandColor(c);
    device.Pen.SetColor(c);
    device.Pen.SetStyle(2);
    device.Pen.SetWidth(1);
    TCADDocument *d = Document();
    const TVector3 o = d && d->DragShape == this ? DragOrigin : DocOrigin();
    const cad::TMatrix4 m = GetMagnetMatrix();
    const double W = DocSize().X, H = DocSize().Y;
    device.DrawPolygon(TAVector3{VectorTransform(o, m), VectorTransform(VectorAdd(o, TVector3{W, 0, 0}), m),
                                 VectorTransform(VectorAdd(o, TVector3{W, H, 0}), m),
                                 VectorTransform(VectorAdd(o, TVector3{0, H, 0}), m)},
                       4, 0, false);
    // The place just drawn becomes the one AdjustMagnetPoint falls back to when the next move
    // leaves the roof.
    LastPosition = o;
}

Variant TCADRoofWindow::GetPropValue(int index)
{
    if (index == 0)
        return Model ? IntToVariantNull(Model->ID_Struttura) : Variant();
    return TCADPropShape::GetPropValue(index);
}

void TCADRoofWindow::SetPropValue(int index, const Variant &v)
{
    if (index == 0 && Model)
        Model->ID_Struttura = VarToIntDef(v, 0);
    else
        TCADPropShape::SetPropValue(index, v);
}

// Attaches a shape to a window the roof model already holds, or returns null when the window does
// not fit. Model stays null until the end, so a refused shape is destroyed without deleting the
// model's window.
TCADRoofWindow *TCADRoofWindow::CreateFromModel(TCADDocument *document, TCADRoof *roof, model::TKelvoRoofWindow *window)
{
    auto s = std::make_unique<TCADRoofWindow>(document);
    // The sizes come before SetMagnet. With a host present the setters would call SetBox, which,
    // finding Model null, would add a second window to the roof model.
    s->SetWidth(window->Width);
    s->SetHeight(window->Height);
    s->SetMagnet(roof);
    s->CreateHandlePainter();
    const TVector3 p = s->Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(window->Position));
    const TVector3 world = VectorTransform(p, s->GetMagnetMatrix());
    if (!s->FitsInRoof(roof, world)) {
        s->SetMagnet(nullptr);
        return nullptr;
    }
    const auto c = s->WindowCorners(roof, world);
    s->Roof = roof;
    s->SetDocBounds(p, Flat(VectorSub(c[2], c[0])));
    s->LastPosition = p;
    s->Model = window;
    TCADRoofWindow *r = s.release();
    document->AddShape(r);
    return r;
}

// ---------------------------------------------------------------- compass

namespace {
const TVector3 kCompassCentre{0.25, 0.46875, 0};
}

TCADCompass::TCADCompass(TCADDocument *document, model::TKelvoManager *manager) : TCADShape(document), Manager(manager)
{
    TCADCompass::SetDefaults();
}

TCADCompass::~TCADCompass()
{
    // Deleting the compass removes it from the layout.
    if (Manager) {
        Manager->CompassPresent = false;
        Manager->CompassX = Manager->CompassY = Manager->CompassAngle = 0;
    }
}

void TCADCompass::SetDefaults()
{
    TCADShape::SetDefaults();
    Sizeable = false;
    OSnapEnabled = false;
}

std::unique_ptr<TCADHandlePainter> TCADCompass::CreatePainterOfClass() { return std::make_unique<TAutoCADHandlePainter>(); }

// Takes the compass angle, whose sign is opposite to that of the shape's rotation: with a normal
// of (0, 0, 1), a rotation of (0, 0, -90) is a compass angle of 90.
TVector3 TCADCompass::Rotated(double degrees, const TVector3 &p) const
{
    return VectorTransform(p, EulerMatrix(VectorScale(Plane.Normal(), -degrees)));
}

// Folds the angle into 0 to 360 and rounds it to the nearest 45 degrees, halves upwards: -30
// becomes 330 and then 315. An angle of 350 yields 360, not 0.
double TCADCompass::RoundCompassAngle(double b)
{
    b -= 360 * std::floor(b / 360);
    return std::trunc(b / 45 + 0.5) * 45;
}

// Places the compass by its centre and writes the result to the manager. A centre off the grid
// throws before anything changes. The document origin is the box corner, so it is worked back from
// the centre: unrotated at (5, 5) it is (4.75, 4.53125).
void TCADCompass::SetPlacement(const TVector3 &c, const TVector3 &rotation)
{
    if (!IsGridPoint(Plane, c))
        throw EAbort();
    Centre = c;
    const double a = -VectorDot(Plane.Normal(), rotation);
    const TVector3 origin = VectorSub(c, Rotated(a, kCompassCentre));
    SetDocTransform(origin, TVector3{0.5, 1.0, 0}, rotation);
    if (Manager) {
        Manager->CompassPresent = true;
        Manager->CompassX = c.X;
        Manager->CompassY = c.Y;
        // CreateFromModel reverses both this factor and the sign of the angle when it rebuilds the
        // rotation.
        Manager->CompassAngle = a * DegreeFactor;
    }
}

void TCADCompass::SetDocRect(TCADDevice &, const TVector3 &point, const TVector3 &) { SetPlacement(point, ZeroVector); }

void TCADCompass::UpdateHandles(TCADDevice &)
{
    CreateHandlePainter();
    TCADHandlePainter &p = *HandlePainter();
    const double a = -VectorDot(Plane.Normal(), DocAngle());
    p.SetHandleCount(1);
    TCADHandle &h = p.Handles[0];
    h.Kind = 10;
    h.LocalPoint = TVector3{0.25, 1.0, 0};
    // The single handle sits at the tip of the arrow, 0.53125 from the centre, and turns with it.
    h.WorldPoint = h.DragPoint = VectorAdd(Centre, Rotated(a, TVector3{0, 0.53125, 0}));
    p.SetDragLineCount(0);
    p.Outline = {VectorAdd(Centre, Rotated(a, TVector3{-0.25, -0.46875, 0})),
                 VectorAdd(Centre, Rotated(a, TVector3{0.25, -0.46875, 0})),
                 VectorAdd(Centre, Rotated(a, TVector3{0, 0.53125, 0}))};
}

// The base class follows the mouse freely; for handle 0 the angle is then rounded to steps of 45
// degrees. The origin is recomputed from Centre, as otherwise the compass would swing about its
// box corner instead of turning in place.
void TCADCompass::DragHandle(TCADDevice &device, const TVector2 &delta, cad::TMatrix4 &matrix, int handleIndex, int kind,
                             bool)
{
    TCADShape::DragHandle(device, delta, matrix, handleIndex, kind, true);
    if (handleIndex != 0)
        return;
    const TVector3 n = Plane.Normal();
    const double b = RoundCompassAngle(-VectorDot(n, DragAngle));
    DragAngle = VectorScale(n, -b);
    DragOrigin = VectorSub(Centre, Rotated(b, kCompassCentre));
}

void TCADCompass::PaintDragging(TCADDevice &device)
{
    device.Brush.SetStyle(1);
    TCADColor c;
    GetRubberBandColor(c);
    device.Pen.SetColor(c);
    device.Pen.SetStyle(2);
    device.Pen.SetWidth(1);
    const double b = -VectorDot(Plane.Normal(), DragAngle);
    // Recovers the centre from the dragged origin, which works for a move as well as for a turn.
    const TVector3 at = VectorAdd(DragOrigin, Rotated(b, kCompassCentre));
    TAVector3 pts;
    for (const TVector3 &p : {TVector3{-0.25, -0.46875, 0}, TVector3{0.25, -0.46875, 0}, TVector3{0, 0.53125, 0}})
        pts.push_back(VectorAdd(at, Rotated(b, p)));
    device.DrawPolygon(pts, 3, 0, false);
}

void TCADCompass::ApplyDrag()
{
    const double b = -VectorDot(Plane.Normal(), DragAngle);
    // SetPlacement expects the centre, whereas the drag keeps the origin, so the offset is added
    // back first.
    SetPlacement(VectorAdd(DragOrigin, Rotated(b, kCompassCentre)), DragAngle);
}

void TCADCompass::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &)
{
    const double W = 0.5, H = 1.0;
    device.Brush.SetStyle(1);
    device.Pen.SetColor(TCADColor{0, 255});
    if (!Selected())
        device.DrawPolygon(TAVector3{{0, 0, 0}, {W, 0, 0}, {W / 2, H, 0}}, 3, 0, false);
    device.DrawArc(kCompassCentre, Plane, 0.53125, 0.53125, 0, 2 * Pi, 0);
    TCADColor c;
    GetRubberBandColor(c);
    device.Font.SetColor(c);
    device.Font.SetHeight(0.32);
    double w = 0, ascent = 0, descent = 0;
    device.GetTextExtent("N", false, w, ascent, descent);
    // The letter is centred above the tip: a text 0.2 wide starts at 0.25 - 0.1 = 0.15.
    device.DrawText("N", TVector3{W / 2 - w / 2, H + ascent + descent, 0}, nullptr);
}

TCADCompass *TCADCompass::CreateFromModel(TCADDocument *document, model::TKelvoManager *manager)
{
    TCADLayer *current = document->Layers().Current();
    // The first layer is current just while the shape is constructed, and the previous one is
    // restored right after.
    if (document->Layers().Count() > 0)
        document->Layers().SetCurrent(document->Layers().GetLayer(0));
    // Created without a manager on purpose: the destructor clears the stored compass through
    // Manager, so a placement that fails would otherwise erase the data being loaded. The link is
    // made once the placement has succeeded.
    auto s = std::make_unique<TCADCompass>(document, nullptr);
    document->Layers().SetCurrent(current);
    try {
        s->SetPlacement(TVector3{manager->CompassX, manager->CompassY, 0},
                        TVector3{0, 0, -manager->CompassAngle / DegreeFactor});
    } catch (...) {
        return nullptr;
    }
    s->Manager = manager;
    TCADCompass *r = s.release();
    document->AddShape(r);
    return r;
}

// ---------------------------------------------------------------- background

TCADBackgroundBase::TCADBackgroundBase(TCADDocument *document) : TCADShape(document)
{
    ShapeAssert(document != nullptr, "TCADBackgroundBase: document");
    TCADBackgroundBase::SetDefaults();
}

// The background cannot be selected, moved, resized, turned or deleted in the plan, yet it still
// offers snap points.
void TCADBackgroundBase::SetDefaults()
{
    TCADShape::SetDefaults();
    SetSelectable(false);
    Deletable = Sizeable = Movable = Rotatable = false;
    Editable = true;
    OSnapEnabled = true;
}

bool TCADBackgroundBase::IsInExtents() const
{
    const model::TBackground *b = GetBackground();
    return b && !b->IsEmpty();
}

// Converts the background's own units to plan units with Scale. With ExtentX 10, Left 4 and Scale
// 0.5 the left edge is at 3, and a Width of 20 becomes 10.
void TCADBackgroundBase::UpdateBounds()
{
    const model::TBackground *b = GetBackground();
    if (!b)
        return;
    const double s = b->Scale;
    SetDocBounds(TVector3{(b->ExtentX - b->Left) * s, (b->ExtentY - b->Top) * s, 0},
                 TVector3{b->Width * s, b->Height * s, 0});
}

// Draws the frame, then the lines for kind 2 or the picture for kind 1. Coordinates are relative
// to the shape's origin, so they need scaling but no offset. An empty background or one on a layer
// that is not editable draws nothing.
void TCADBackgroundBase::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &)
{
    model::TBackground *b = GetBackground();
    if (!IsEditableLayer(this) || !b || b->IsEmpty())
        return;
    const double s = b->Scale, W = b->Width * s, H = b->Height * s;
    device.Pen.SetColor(TCADColor{LineColor, b->Alpha});
    device.Brush.SetStyle(1);
    device.DrawPolygon(TAVector3{{0, 0, 0}, {W, 0, 0}, {W, H, 0}, {0, H, 0}}, 4, 0, false);
    if (b->GetKind() == 2) {
        for (const model::TBackgroundLine &l : b->Lines)
            device.DrawLine(TVector3{l.X1 * s, l.Y1 * s, 0}, TVector3{l.X2 * s, l.Y2 * s, 0});
    } else if (b->GetKind() == 1) {
        TCADBitmap bitmap;
        bitmap.SetWidth(b->PictureWidth);
        bitmap.SetHeight(b->PictureHeight);
        // The pixel list may be shorter or longer than the bitmap its dimensions call for, so no
        // more is copied than both can hold.
        const size_t n = std::min(bitmap.Data.size(), b->Pixels.size());
        std::copy(b->Pixels.begin(), b->Pixels.begin() + long(n), bitmap.Data.begin());
        // The cache identifier is the shape's; negated, it tells the device to rebuild its copy.
        const int id = int(reinterpret_cast<uintptr_t>(this) & 0x3FFFFFFF);
        device.DrawBitmap(bitmap, Plane.Axis1(), W, H, Plane.Axis2(), PictureChanged ? -id : id);
        // Reset after drawing, so the device rebuilds its copy once per change and not on each
        // repaint.
        PictureChanged = false;
    }
}

// Offers the lines of a kind 2 background for snapping. They are scaled as in PaintOverlay, but
// snapping works in world coordinates, so the document origin is added.
void TCADBackgroundBase::GetLineSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests kinds, int tolerance,
                                           const TVector3 *reference, const TPoint &mouse)
{
    const model::TBackground *b = GetBackground();
    if (!b || b->GetKind() != 2)
        return;
    const double s = b->Scale;
    for (const model::TBackgroundLine &l : b->Lines) {
        const TVector3 p1 = VectorAdd(Plane.PlaneToWorld(TVector2{l.X1 * s, l.Y1 * s}), DocOrigin());
        const TVector3 p2 = VectorAdd(Plane.PlaneToWorld(TVector2{l.X2 * s, l.Y2 * s}), DocOrigin());
        TOSnapInfo r;
        OSnapLine(device, p1, p2, r, kinds, tolerance, reference, mouse);
        list.AddSnapPoint(r, this);
    }
}

TCADBackground::TCADBackground(TCADDocument *document) : TCADBackgroundBase(document) { TCADBackground::SetDefaults(); }

void TCADBackground::SetDefaults()
{
    TCADBackgroundBase::SetDefaults();
    LineColor = 0x808080;
}

// The lines attract walls, round walls and roofs; for other shapes, or with nothing dragged, the
// casts give null and no points are added.
void TCADBackground::GetOSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests kinds, int tolerance,
                                    const TVector3 *reference, const TPoint &mouse, TCADShape *dragged)
{
    if (dynamic_cast<TCADWall *>(dragged) || dynamic_cast<TCADRoof *>(dragged) || dynamic_cast<TCADRoundWall *>(dragged))
        GetLineSnapPoints(device, list, kinds, tolerance, reference, mouse);
}

} // namespace kelvo::layout
