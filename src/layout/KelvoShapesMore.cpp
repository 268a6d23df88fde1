// The floor-plan shapes: round walls, rooms, wall items, roofs and roof
// windows, the compass, the floor background and the class registration.

#include "layout/KelvoShapes.h"

#include "cad/CADExportDXF.h"
#include "cad/CADUtil.h"
#include "layout/KelvoShapesLocali.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelvo::layout {

using namespace cad;
using model::TGridPoint;

namespace {

double Angle2Pi(const TVector3 &v)
{
    double a = std::atan2(v.Y, v.X);
    if (a < 0)
        a += 2 * Pi;
    return a;
}

std::vector<TPoint> ScreenPoints(TCADDevice &device, const TAVector3 &pts)
{
    std::vector<TPoint> r;
    r.reserve(pts.size());
    for (const TVector3 &p : pts)
        r.push_back(device.WorldToClient(p));
    return r;
}

} // namespace

// ---------------------------------------------------------------- round wall

TCADRoundWall::TCADRoundWall(TCADDocument *document) : TCADWallBase(document) { TCADRoundWall::SetDefaults(); }

void TCADRoundWall::SetDefaults()
{
    TCADWallBase::SetDefaults();
    SetInsertStepCount(2);
}

std::unique_ptr<TCADHandlePainter> TCADRoundWall::CreatePainterOfClass()
{
    return std::make_unique<TAutoCADHandlePainterEx>();
}

void TCADRoundWall::SetArcByTangent(const TVector3 &A, const TVector3 &B, const TVector3 &P)
{
    const TVector3 ap = VectorSub(P, A);
    TVector3 C;
    double R;
    if (ap.Y != 0) {
        const double s = -ap.X / ap.Y;
        const double b2 = B.X * B.X + B.Y * B.Y, a2 = A.X * A.X + A.Y * A.Y;
        C.X = (b2 - a2 + 2 * (A.Y - s * A.X) * (A.Y - B.Y)) / (2 * (B.X - A.X + s * (B.Y - A.Y)));
        C.Y = A.Y + s * (C.X - A.X);
        R = VectorLength(VectorSub(C, A));
        if (!std::isfinite(R))
            R = 0;
    } else {
        const TVector3 v = VectorSub(B, A);
        const double f = (v.X * v.X + v.Y * v.Y) / (2 * v.Y);
        C = VectorAdd(A, TVector3{0, f, 0});
        R = std::isfinite(f) ? std::fabs(f) : 0;
    }
    C.Z = 0;
    const TVector3 ab = VectorSub(B, A);
    double e = 0;
    if (VectorLength(ab) > 0 && VectorLength(ap) > 0)
        e = VectorDot(VectorNormalize(ap), VectorCross(VectorNormalize(ab), ZAxis));
    const double sigma = std::asin(std::clamp(e, -1.0, 1.0));
    const double alpha = Angle2Pi(VectorSub(A, C)), beta = Angle2Pi(VectorSub(B, C));
    if (!std::isfinite(C.X) || !std::isfinite(C.Y)) {
        C = ZeroVector;
        R = 0;
    }
    const double radius = std::fabs(sigma) < 0.0698131700797731830 ? 0 : R;
    Arc.Thickness = Thickness;
    if (e >= 0)
        Arc.SetArc(C, radius, alpha, beta);
    else
        Arc.SetArc(C, radius, beta, alpha);
}

bool TCADRoundWall::Rebuild()
{
    if (Arc.Segments < 1)
        return false;
    for (const TVector3 &p : Arc.GetPolyline(ZeroVector, 0, 0))
        if (!IsGridPoint(Plane, p))
            throw EAbort();
    UpdateModel();
    if (model::TKelvoRoundWall *m = RoundModel()) {
        const TAVector3 o = m->Arc().GetOutline(ZeroVector, 0);
        if (!o.empty()) {
            TVector3 lo = o[0], hi = o[0];
            for (const TVector3 &p : o) {
                lo = VectorMin(lo, p);
                hi = VectorMax(hi, p);
            }
            const TVector3 size = VectorSub(hi, lo);
            if (VectorEqual(lo, DocOrigin()) && VectorEqual(size, DocSize()))
                Invalidate();
            else
                SetDocBounds(lo, size);
        }
    }
    return true;
}

void TCADRoundWall::PlaceItems()
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!m)
        return;
    for (TCADShape *s : std::vector<TCADShape *>(MagnetShapes())) {
        auto *it = dynamic_cast<TCADWallItem *>(s);
        if (!it)
            continue;
        if (!it->Model || !it->Model->Angle) {
            it->SetBox(it->DocOrigin(), it->DocSize());
            continue;
        }
        const model::TArcLocation l = m->Arc().LocateAngle(true, *it->Model->Angle);
        if (!model::IsValidArcPosition(l))
            continue;
        it->SetDocTransform(VectorSub(l.Point, DocOrigin()), it->DocSize(),
                            VectorScale(Plane.Normal(), TCADWallItem::TangentAngle(l)));
        LinkWallItem(it, l.Angle);
    }
}

TVector3 TCADRoundWall::GetCentre() const { return RoundModel() ? RoundModel()->Arc().Center : ZeroVector; }
double TCADRoundWall::GetStartAngle() const { return RoundModel() ? RoundModel()->Arc().StartAngle / DegreeFactor : 0; }
double TCADRoundWall::GetEndAngle() const { return RoundModel() ? RoundModel()->Arc().EndAngle / DegreeFactor : 0; }
double TCADRoundWall::GetSweep() const { return RoundModel() ? RoundModel()->Arc().GetSweep() / DegreeFactor : 0; }
double TCADRoundWall::GetRadius() const { return RoundModel() ? RoundModel()->Arc().Radius : 0; }

void TCADRoundWall::SetCentre(const TVector3 &p)
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!m || VectorEqual(p, m->Arc().Center))
        return;
    const model::TArcData a = m->Arc();
    Arc.Assign(a);
    Arc.SetArc(p, a.Radius, a.StartAngle, a.EndAngle);
    Rebuild();
    PlaceItems();
}

void TCADRoundWall::SetStartAngle(double degrees)
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!m)
        return;
    const model::TArcData a = m->Arc();
    const double r = degrees * DegreeFactor;
    if (r == a.StartAngle || r == a.EndAngle)
        return;
    Arc.Assign(a);
    Arc.SetArc(a.Center, a.Radius, r, a.EndAngle);
    Rebuild();
    PlaceItems();
}

void TCADRoundWall::SetEndAngle(double degrees)
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!m)
        return;
    const model::TArcData a = m->Arc();
    const double r = degrees * DegreeFactor;
    if (r == a.StartAngle || r == a.EndAngle)
        return;
    Arc.Assign(a);
    Arc.SetArc(a.Center, a.Radius, a.StartAngle, r);
    Rebuild();
    PlaceItems();
}

void TCADRoundWall::SetRadius(double r)
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!m || r == m->Arc().Radius)
        return;
    const model::TArcData a = m->Arc();
    Arc.Assign(a);
    Arc.SetArc(a.Center, r, a.StartAngle, a.EndAngle);
    Rebuild();
    PlaceItems();
}

void TCADRoundWall::SetThickness(double value)
{
    const double t = value <= 0 ? 0 : value;
    if (t == Thickness)
        return;
    Thickness = t;
    Arc.Thickness = t;
    if (model::TKelvoRoundWall *m = RoundModel()) {
        Arc.Assign(m->Arc());
        Arc.Thickness = t;
        Rebuild();
        PlaceItems();
    }
}

double TCADRoundWall::GetLength() const
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!m)
        return 0;
    double l = 0;
    for (int i = 0; i < m->GetSegmentCount(); ++i) {
        const model::TKelvoWall *s = m->GetSegment(i);
        l += std::hypot(model::GridToMeters(int64_t(s->GetP4().X) - s->GetP3().X),
                        model::GridToMeters(int64_t(s->GetP4().Y) - s->GetP3().Y));
    }
    return l;
}

void TCADRoundWall::ValidateInsert(bool &accept)
{
    // The chord ends are the first two points, whether or not a rubber band was drawn at the second.
    if (accept && InsertStep() == 1 && Document()) {
        const TUserBox &b = Document()->UserBox();
        ChordEnds = {b.BasePoint, VectorAdd(b.BasePoint, b.Offset)};
    }
    TCADWallBase::ValidateInsert(accept);
}

void TCADRoundWall::PaintBoundingRect(TCADDevice &device, const cad::TBox &box, const TCADPlane &)
{
    if (InsertStep() == 1) {
        ChordEnds = {box.Min, box.Max};
        device.DrawLine(box.Min, box.Max);
        return;
    }
    ShapeAssert(InsertStep() == 2, "round wall insertion step");
    SetArcByTangent(ChordEnds[0], ChordEnds[1], box.Max);
    device.DrawLine(ChordEnds[0], ChordEnds[1]);
    const TAVector3 o = Arc.GetOutline(ZeroVector, 0);
    if (!o.empty())
        device.DrawPolygon(o, int(o.size()), 0, false);
    device.DrawLine(ChordEnds[0], box.Max);
}

void TCADRoundWall::SetDocRect(TCADDevice &, const TVector3 &point, const TVector3 &extent)
{
    SetArcByTangent(ChordEnds[0], ChordEnds[1], VectorAdd(point, extent));
    if (Arc.Segments < 1 || !Rebuild())
        throw EAbort();
}

void TCADRoundWall::UpdateHandles(TCADDevice &)
{
    model::TKelvoRoundWall *m = RoundModel();
    ShapeAssert(m != nullptr, "UpdateHandles: model round wall");
    const model::TArcData &a = m->Arc();
    CreateHandlePainter();
    TCADHandlePainter &p = *HandlePainter();
    p.SetHandleCount(4);
    ChordEnds[0] = model::PointOnArc(a.Center, a.StartAngle, a.Radius);
    ChordEnds[1] = model::PointOnArc(a.Center, a.EndAngle, a.Radius);
    const TVector3 pts[4] = {a.Center, ChordEnds[0], ChordEnds[1],
                             model::PointOnArc(a.Center, a.StartAngle + a.GetSweep() / 2, a.Radius - a.Thickness / 2)};
    const uint8_t kinds[4] = {11, 12, 12, 13};
    for (int i = 0; i < 4; ++i) {
        TCADHandle &h = p.Handles[size_t(i)];
        h.WorldPoint = h.DragPoint = pts[i];
        h.LocalPoint = VectorSub(pts[i], DocOrigin());
        h.Kind = kinds[i];
    }
    p.SetDragLineCount(0);
    p.Outline = a.GetOutline(ZeroVector, 0);
}

void TCADRoundWall::DragCustomHandle(TVector2 &, TVector3 &, bool &abort, int kind, const TVector2 &delta, double &)
{
    ShapeAssert(kind == 12 || kind == 13, "DragCustomHandle: grip kind");
    abort = true;
    if (!HandlePainter())
        return;
    for (int i = 0; i < HandlePainter()->GetHandleCount(); ++i) {
        TCADHandle &h = HandlePainter()->Handles[size_t(i)];
        h.DragPoint = i == HotHandle ? VectorAdd(h.WorldPoint, TVector3{delta.X, delta.Y, 0})
                                     : VectorTransform(h.LocalPoint, Matrix());
    }
}

namespace {
// The arc a running drag proposes, from the model arc and the hot grip.
void ProposedArc(const TCADRoundWall &w, const model::TArcData &m, model::TArcData &out)
{
    TVector3 C = m.Center;
    double s = m.StartAngle, e = m.EndAngle, R = m.Radius;
    const TCADHandlePainter *p = w.HandlePainter();
    const int h = w.HotHandle;
    auto drag = [&](int i) { return p->Handles[size_t(i)].DragPoint; };
    if (p && h >= 0 && h < p->GetHandleCount()) {
        if (h == 0)
            C = drag(0);
        else if (h == 1) {
            s = Angle2Pi(VectorSub(drag(1), C));
            if (e <= 2 * Pi && e < s)
                s -= 2 * Pi;
            else if (e > 2 * Pi && s < e - 2 * Pi)
                s += 2 * Pi;
        } else if (h == 2) {
            e = Angle2Pi(VectorSub(drag(2), C));
            if (e < s)
                e += 2 * Pi;
        } else if (h == 3) {
            R = VectorLength(VectorSub(drag(3), C));
            if (!(R > 0))
                R = 0;
        }
    } else
        C = VectorAdd(C, VectorSub(w.DragOrigin, w.DocOrigin()));
    out.Assign(m);
    out.SetArc(C, R, s, e);
}
} // namespace

void TCADRoundWall::PaintDragging(TCADDevice &device)
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!m)
        return;
    ProposedArc(*this, m->Arc(), Arc);
    const TAVector3 o = Arc.GetOutline(ZeroVector, 0);
    if (o.empty())
        return;
    TCADColor c;
    GetRubberBandColor(c);
    device.Pen.SetColor(c);
    device.Pen.SetStyle(2);
    device.Pen.SetWidth(1);
    device.DrawPolyline(o, int(o.size()));
    device.DrawLine(o.back(), o.front());
}

void TCADRoundWall::ApplyDrag()
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!m)
        return;
    // The drag is applied from the grips, painted or not.
    ProposedArc(*this, m->Arc(), Arc);
    if (!Rebuild())
        throw EAbort();
}

cad::TCADRegion TCADRoundWall::CreateRegion(TCADDevice &device, const cad::TBox &, const cad::TMatrix4 &, int tolerance)
{
    const double z = device.GetZoomFactor();
    const double margin = z > 0 ? std::max(tolerance, 3) / z : 0;
    const model::TArcData &a = RoundModel() ? RoundModel()->Arc() : Arc;
    const TAVector3 o = a.GetOutline(ZeroVector, margin);
    if (o.size() < 2)
        return TCADRegion();
    return TCADRegion(ScreenPoints(device, o));
}

void TCADRoundWall::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix)
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!IsEditableLayer(this) || !m || !ShowFill)
        return;
    TCADWallBase::PaintOverlay(device, matrix);
    if (Selected()) {
        TCADColor c;
        GetRubberBandColor(c);
        device.Pen.SetColor(c);
    } else {
        device.Pen.SetColor(TCADColor{0, 255});
        device.Pen.SetStyle(5);
    }
    const TAVector3 o = m->Arc().GetOutline(VectorScale(DocOrigin(), -1), 0);
    if (!o.empty())
        device.DrawPolygon(o, int(o.size()), 0, false);
}

void TCADRoundWall::GetOSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests kinds, int tolerance,
                                   const TVector3 *reference, const TPoint &mouse, TCADShape *dragged)
{
    model::TKelvoRoundWall *m = RoundModel();
    if (!m)
        return;
    auto *split = dynamic_cast<TCADSplitWall *>(dragged);
    const bool splitting = split && dynamic_cast<TCADWallBase *>(split->MagnetHost());
    if (!splitting && !dynamic_cast<TCADWallBase *>(dragged) && !dynamic_cast<TCADRoof *>(dragged))
        return;
    const TAVector3 o = m->Arc().GetOutline(ZeroVector, 0);
    const int n = int(o.size()), segs = m->Arc().Segments;
    const TOSnapHitTests k = splitting ? OSnapBit(ohtNear) : kinds;
    for (int i = 1; i <= n; ++i) {
        const bool closing = i == n;
        if (splitting && (closing || i == segs + 1))
            continue;
        TOSnapInfo r;
        OSnapLine(device, o[size_t(i - 1)], o[size_t(i % n)], r, k, tolerance, reference, mouse);
        list.AddSnapPoint(r, this);
    }
}

TCursor TCADRoundWall::GetHandleCursor(TCADDevice &device, int kind)
{
    if (kind == 12)
        return crCADRotation;
    if (kind == 13) {
        double mid = 0;
        if (model::TKelvoRoundWall *m = RoundModel())
            mid = (m->Arc().StartAngle + m->Arc().GetSweep() / 2) / DegreeFactor;
        mid = std::fmod(mid, 360);
        if (mid < 0)
            mid += 360;
        const int k = int(std::trunc(mid / 22.5));
        switch (k) {
        case 0: case 7: case 8: case 15: return crSizeWE;
        case 3: case 4: case 11: case 12: return crSizeNS;
        case 5: case 6: case 13: case 14: return crSizeNWSE;
        default: return crSizeNESW;
        }
    }
    return TCADWallBase::GetHandleCursor(device, kind);
}

TCADWallBase *TCADRoundWall::Split(TCADSplitWall *splitter)
{
    if (!splitter)
        return nullptr;
    model::TKelvoRoundWall *m = RoundModel();
    ShapeAssert(m != nullptr, "Split: model round wall");
    const model::TArcData a = m->Arc();
    double d = splitter->SplitPosition, end = a.EndAngle;
    while (d < a.StartAngle)
        d += 2 * Pi;
    while (end < a.StartAngle)
        end += 2 * Pi;
    if (!(d > a.StartAngle && d < end))
        return nullptr;
    const double e = d;
    auto *w = new TCADRoundWall(Document());
    w->SetLayer(Layer());
    w->Assign(*this);
    struct Held {
        TCADWallItem *Shape;
        std::unique_ptr<model::TKelvoWallItem> Item;
    };
    std::vector<Held> items;
    for (TCADShape *s : std::vector<TCADShape *>(MagnetShapes()))
        if (auto *it = dynamic_cast<TCADWallItem *>(s)) {
            it->SetMagnet(nullptr);
            Held h{it, nullptr};
            if (it->Model)
                h.Item = m->DetachWallItem(it->Model);
            items.push_back(std::move(h));
        }
    w->Arc.Assign(a);
    w->Arc.SetArc(a.Center, a.Radius, e, a.EndAngle);
    try {
        w->Rebuild();
    } catch (...) {
        delete w;
        for (Held &h : items) {
            if (h.Item)
                m->AttachItemByAngle(h.Item);
            h.Shape->SetMagnet(this);
        }
        throw;
    }
    Document()->AddShape(w);
    Arc.Assign(a);
    Arc.SetArc(a.Center, a.Radius, a.StartAngle, e);
    Rebuild();
    model::TKelvoRoundWall *wm = w->RoundModel();
    for (Held &h : items) {
        TCADRoundWall *target = this;
        if (h.Item) {
            const double angle = h.Item->Angle.value_or(a.StartAngle);
            const bool mine = model::IsAngleInArc(false, angle, Arc.StartAngle, Arc.EndAngle);
            if (mine && m->AttachItemByAngle(h.Item))
                target = this;
            else {
                ShapeAssert(wm && wm->AttachItemByAngle(h.Item), "Split: item on the new wall");
                target = w;
            }
        }
        h.Shape->SetMagnet(target);
        h.Shape->Wall = target;
    }
    PlaceItems();
    w->PlaceItems();
    if (wm)
        m->AssignTo(*wm);
    return w;
}

TCADRoundWall *TCADRoundWall::CreateFromModel(TCADDocument *document, TKelvoOutlineManager *manager,
                                              model::TKelvoRoundWall *wall, double thickness)
{
    auto s = std::make_unique<TCADRoundWall>(document);
    s->Arc.Assign(wall->Arc());
    s->SetThickness(thickness);
    s->SetOwner(manager);
    s->Model = wall;
    wall->SetShape(AsModelShape(s.get()));
    try {
        s->Arc.Assign(wall->Arc());
        s->Arc.Thickness = thickness;
        if (!s->Rebuild())
            throw EAbort();
    } catch (...) {
        // Detached without touching the model wall, which stays as it was.
        s->Model = nullptr;
        wall->SetShape(nullptr);
        if (manager)
            manager->RemoveWall(s.get());
        s->ClearOwner();
        return nullptr;
    }
    TCADRoundWall *r = s.release();
    document->AddShape(r);
    return r;
}

// ---------------------------------------------------------------- room

TCADRoom::TCADRoom(TCADDocument *document) : TCADOutlineItem(document)
{
    TCADRoom::SetDefaults();
    for (const char *n : {"Riscaldato", "Zona", "ClasseVapore", "DestinazioneUso", "Ti", "Ricambi", "Pill",
                          "IlluminamentoMantenuto", "AltezzaPianoLavoro", "ControlloMantenimento", "FattoreAssenza",
                          "ControlloOttimizzazione", "ControlloPresenza", "NumApparecchiature", "Piano", "NumLampade",
                          "PotenzaLampada", "CaricoSensibilePersone", "CaricoLatentePersone",
                          "CaricoSensibileApparecchiature", "CaricoLatenteApparecchiature", "CaricoMotori",
                          "QuotaPiano", "AltezzaPiano", "UsaDatiZona", "NumPersone"})
        AddProperty(n);
}

TCADRoom::~TCADRoom() { TCADRoom::SetOwner(nullptr); }

void TCADRoom::Assign(const TCADShape &source)
{
    if (auto *s = dynamic_cast<const TCADRoom *>(&source))
        SetOwner(s->Owner);
    TCADShape::Assign(source);
}

void TCADRoom::SetDefaults()
{
    TCADShape::SetDefaults();
    Sizeable = Rotatable = OSnapEnabled = IncludeInExtents = false;
}

void TCADRoom::SetOwner(TKelvoOutlineManager *manager)
{
    if (Owner)
        Owner->RemoveRoom(this);
    if (manager)
        manager->AddRoom(this);
    TCADOutlineItem::SetOwner(manager);
    Model = nullptr;
}

model::TKelvoRoom *TCADRoom::Lowest() const
{
    model::TKelvoRoom *r = Model;
    while (r && r->RoomBelow())
        r = r->RoomBelow();
    return r;
}

// The project's room is the lowest of the chain: its zone and its name.
int TCADRoom::PrintZoneID() const
{
    const model::TKelvoRoom *r = Lowest();
    return r ? r->ID_Zona : 0;
}

std::string TCADRoom::PrintRoomName() const
{
    const model::TKelvoRoom *r = Lowest();
    return r ? r->Nome() : std::string();
}

void TCADRoom::SetSeedPoint(const TVector3 &p)
{
    if (!IsGridPoint(Plane, p))
        throw EAbort();
    SeedPoint = SnapToGrid(Plane, p);
    SetDocBounds(ZeroVector, ZeroVector);
    if (Owner) {
        Owner->UpdateRoom(this);
        if (Document())
            Document()->InvalidateDevices(nullptr);
    }
}

void TCADRoom::MoveTo(const TVector3 &p)
{
    if (!VectorEqual(p, Position()))
        SetSeedPoint(p);
}

double TCADRoom::GetArea() const { return Model ? Model->GetArea() : 0; }

void TCADRoom::SetDocRect(TCADDevice &, const TVector3 &point, const TVector3 &) { SetSeedPoint(point); }

void TCADRoom::ApplyDrag() { SetSeedPoint(VectorAdd(DragOrigin, Position())); }

void TCADRoom::UpdateHandles(TCADDevice &)
{
    CreateHandlePainter();
    HandlePainter()->SetHandleCount(0);
    HandlePainter()->SetDragLineCount(0);
    HandlePainter()->Outline.clear();
}

TVector3 TCADRoom::Position() const
{
    return Model ? Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(Model->Position())) : SeedPoint;
}

// A selected room being dragged or placed shows its ghost instead.
bool TCADRoom::ShowsGhost() const
{
    TCADDocument *d = Document();
    return d && Selected() && (d->State() == stDragShapes || d->State() == stInsert || d->State() == stPlace);
}

void TCADRoom::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &)
{
    if (!ShowsGhost())
        PaintFill(device, Model ? Model->NetRegion() : nullptr);
}

void TCADRoom::PaintLabelOverlay(TCADDevice &device, const cad::TMatrix4 &)
{
    if (!ShowsGhost())
        PaintLabel(device, Position(), Model ? Model->NetRegion() : nullptr);
}

void TCADRoom::PaintDragging(TCADDevice &device)
{
    const TVector3 q = SnapToGrid(Plane, VectorAdd(DragOrigin, Position()));
    model::PRegion region;
    if (Model && Document() && Document()->GetSelectedCount() == 1)
        region = Model->Floor()->BuildRoomRegion(Model, WorldToGrid(Plane, q));
    else if (Model)
        region = model::CopyRegion(Model->NetRegion());
    PaintRoom(device, q, region.get());
}

void TCADRoom::PaintRoom(TCADDevice &device, const TVector3 &point, const model::TRegion *region)
{
    PaintFill(device, region);
    PaintLabel(device, point, region);
}

void TCADRoom::PaintFill(TCADDevice &device, const model::TRegion *region)
{
    model::TKelvoRoom *low = Lowest();
    if (region && IsEditableLayer(this) && ShowFill) {
        const uint8_t alpha = dynamic_cast<TCADExportCanvas *>(&device) ? 75 : 50;
        TColor colour;
        if (low && low->Riscaldato)
            colour = low->ZonaHasParent ? 0x0000FF : 0x000080;
        else
            colour = Model && Model->ZonaTipo3 ? 0x800080 : 0x090909;
        device.Brush.SetStyle(0);
        device.Brush.SetColor(TCADColor{colour, alpha});
        TAVector3 pts;
        TCADIndexList runs;
        auto add = [&](const model::TContour &c) {
            if (c.Count() == 0)
                return;
            for (const auto &v : c.V)
                pts.push_back(Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(v.P)));
            pts.push_back(Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(c.V[0].P)));
            runs.Add(c.Count() + 1);
        };
        for (const auto &a : region->Areas) {
            add(a.Outer);
            for (const auto &h : a.Holes)
                add(h);
        }
        const int n = int(pts.size());
        if (Selected()) {
            device.Pen.SetColor(TCADColor{clNone, 255});
            device.Pen.SetStyle(0);
            if (n == 2)
                device.DrawLine(pts[0], pts[1]);
            else if (n > 2 && runs.Count() < 2)
                device.DrawPolyline(pts, n);
            else if (n > 2)
                device.DrawPolyPolyline(pts, runs.Items);
            device.Pen.SetColor(TCADColor{0, 255});
            device.Pen.SetStyle(2);
        } else
            device.Pen.SetStyle(5);
        if (n == 1)
            device.DrawPoints(pts, 1);
        else if (n == 2)
            device.DrawLine(pts[0], pts[1]);
        else if (n > 2 && runs.Count() < 2)
            device.DrawPolygon(pts, n, 0, false);
        else if (n > 2)
            device.DrawPolyPolygon(pts, runs.Items);
    }
}

void TCADRoom::PaintLabel(TCADDevice &device, const TVector3 &point)
{
    PaintLabel(device, point, Model ? Model->NetRegion() : nullptr);
}

void TCADRoom::PaintLabel(TCADDevice &device, const TVector3 &point, const model::TRegion *region)
{
    TColor l;
    if (Selected())
        l = 0x0000FF;
    else if (IsEditableLayer(this))
        l = Model && Model->NetRegion() ? 0 : 0x808080;
    else
        l = 0xC0C0C0;
    const TCADColor colour{l, 255};
    device.Pen.SetStyle(5);
    device.Brush.SetStyle(0);
    device.Brush.SetColor(colour);
    device.DrawArc(point, Plane, 0.07, 0.07, 0, 2 * Pi, 0);
    device.Brush.SetColor(TCADColor{clNone, 255});
    device.DrawArc(point, Plane, 0.035, 0.035, 0, 2 * Pi, 0);

    // Name, zone and power from the bottom up, each line as far above the one below as that is high.
    struct TLine {
        std::string Text;
        double Height;
    };
    std::vector<TLine> lines{{Model ? Model->Nome() : std::string(), 0.32}};
    model::TKelvoRoom *low = Lowest();
    std::string zone = low ? low->ZonaNome : std::string();
    if (low && low->ID_Zona == 0 && low->Riscaldato)
        zone = "<Zona termica non definita>";
    lines.push_back({zone, 0.2});
    if (Power > -1) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "P=%.0f W", std::nearbyint(Power));
        lines.push_back({buf, 0.16});
    }
    // Each line fits into the room from where it starts, no larger than the line below it: the
    // name keeps its size when only the zone's longer text would run out of the room.
    device.Font.SetColor(colour);
    TVector3 t = VectorAdd(point, PlanVector(Plane, 0.035, 0.035));
    double scale = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            t = VectorAdd(t, PlanVector(Plane, 0, lines[i - 1].Height * scale));
        device.Font.SetHeight(lines[i].Height);
        if (region) {
            double w = 0, a = 0, d = 0;
            device.GetTextExtent(lines[i].Text, false, w, a, d);
            scale = std::min(scale, RoomLabelScale(*region, Plane.WorldToPlane(t), w, d, a, 0.05));
        }
        device.Font.SetHeight(lines[i].Height * scale);
        device.DrawText(lines[i].Text, t, nullptr);
    }
}

double RoomLabelScale(const model::TRegion &region, const cad::TVector2 &anchor, double width, double descent,
                      double height, double margin)
{
    // The label at scale k covers [0, kW] x [-kD, kH] around the anchor; a point (x, y) of the
    // room's outline, x >= 0, first touches the box widened by the margin at the largest of the
    // terms (x - m) / W, (y - m) / H and (-y - m) / D (a box without extent one way never reaches
    // a point that way). Along an edge each term is linear: the edge's smallest value lies at an
    // end or where two terms meet.
    struct TTerm {
        double A, B;  // the term is A + B t along the edge, t in [0, 1]
    };
    double best = 1;
    auto edge = [&](TVector2 p, TVector2 q) {
        p = {p.X - anchor.X, p.Y - anchor.Y};
        q = {q.X - anchor.X, q.Y - anchor.Y};
        double t0 = 0, t1 = 1;
        const double dx = q.X - p.X, dy = q.Y - p.Y;
        if (p.X < 0 && q.X < 0)
            return;
        if (p.X < 0)
            t0 = -p.X / dx;
        else if (q.X < 0)
            t1 = -p.X / dx;
        const double w = std::max(width, 1e-12), h = std::max(height, 1e-12), d = std::max(descent, 1e-12);
        const TTerm terms[] = {{(p.X - margin) / w, dx / w}, {(p.Y - margin) / h, dy / h},
                               {(-p.Y - margin) / d, -dy / d}};
        auto at = [&](double t) {
            double v = -1e300;
            for (const TTerm &r : terms)
                v = std::max(v, r.A + r.B * t);
            return v;
        };
        double low = std::min(at(t0), at(t1));
        for (size_t i = 0; i < std::size(terms); ++i)
            for (size_t j = i + 1; j < std::size(terms); ++j)
                if (terms[i].B != terms[j].B) {
                    const double t = (terms[j].A - terms[i].A) / (terms[i].B - terms[j].B);
                    if (t > t0 && t < t1)
                        low = std::min(low, at(t));
                }
        best = std::min(best, low);
    };
    auto contour = [&](const model::TContour &c) {
        for (size_t i = 0; i < c.V.size(); ++i)
            edge(TKelvoOutlineManager::PointFromGrid(c.V[i].P),
                 TKelvoOutlineManager::PointFromGrid(c.V[(i + 1) % c.V.size()].P));
    };
    for (const model::TArea &a : region.Areas) {
        contour(a.Outer);
        for (const model::TContour &h : a.Holes)
            contour(h);
    }
    return std::max(best, kMinRoomLabelScale);
}

cad::TCADRegion TCADRoom::CreateHitRegion(TCADDevice &device)
{
    const model::TRegion *region = Model ? Model->NetRegion() : nullptr;
    if (region) {
        TCADRegion r;
        auto add = [&](const model::TContour &c) {
            TAVector3 pts;
            for (const auto &v : c.V)
                pts.push_back(Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(v.P)));
            if (pts.size() >= 3)
                r.Union(TCADRegion(ScreenPoints(device, pts)));
        };
        for (const auto &a : region->Areas) {
            add(a.Outer);
            for (const auto &h : a.Holes)
                add(h);
        }
        return r;
    }
    const double z = device.GetZoomFactor(), s = z > 0 ? 3 / z : 0;
    return TCADRegion(ScreenPoints(device, {VectorAdd(Position(), PlanVector(Plane, -s, -s)),
                                            VectorAdd(Position(), PlanVector(Plane, s, -s)),
                                            VectorAdd(Position(), PlanVector(Plane, s, s)),
                                            VectorAdd(Position(), PlanVector(Plane, -s, s))}));
}

bool TCADRoom::IsInPickVolume(TCADDevice &device)
{
    const model::TRegion *region = Model ? Model->NetRegion() : nullptr;
    if (region && !region->Areas.empty()) {
        const model::TGridBox &b = region->Areas[0].Outer.Box;
        return device.BoxMeetsPickVolume(TBox{Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid({b.MinX, b.MinY})),
                                              Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid({b.MaxX, b.MaxY}))},
                                         nullptr);
    }
    return device.BoxMeetsPickVolume(TBox{Position(), Position()}, nullptr);
}

Variant TCADRoom::GetPropValue(int index)
{
    model::TKelvoRoom *r = Lowest();
    if (!r)
        return Variant();
    switch (index) {
    case 0: return Variant(r->Riscaldato);
    case 1:
        return Variant::Array({Variant(r->ID_Zona), Variant(r->ZonaNome), Variant(r->ZonaHasParent),
                               Variant(r->Riscaldato), Variant(r->ZonaTipo3)});
    case 2: return Variant(int(r->ClasseVapore));
    case 3: return Variant(r->DestinazioneUso);
    case 4: return Variant(r->Ti);
    case 5: return Variant(r->Ricambi);
    case 6: return Variant(r->Pill);
    case 7: return Variant(r->IlluminamentoMantenuto);
    case 8: return Variant(r->AltezzaPianoLavoro);
    case 9: return Variant(r->ControlloMantenimento);
    case 10: return Variant(r->FattoreAssenza);
    case 11: return Variant(r->ControlloOttimizzazione);
    case 12: return Variant(r->ControlloPresenza);
    case 13: return Variant(r->NumApparecchiature);
    case 14: return Variant(r->Piano);
    case 15: return Variant(r->NumLampade);
    case 16: return Variant(r->PotenzaLampada);
    case 17: return Variant(r->CaricoSensibilePersone);
    case 18: return Variant(r->CaricoLatentePersone);
    case 19: return Variant(r->CaricoSensibileApparecchiature);
    case 20: return Variant(r->CaricoLatenteApparecchiature);
    case 21: return Variant(r->CaricoMotori);
    case 22: return Variant(r->QuotaPiano);
    case 23: return Variant(r->AltezzaPiano);
    case 24: return Variant(r->UsaDatiZona);
    case 25: return Variant(r->NumPersone);
    default: return TCADOutlineItem::GetPropValue(index);
    }
}

void TCADRoom::SetPropValue(int index, const Variant &v)
{
    model::TKelvoRoom *r = Lowest();
    if (!r)
        return;
    if (index == 1) {
        if (v.IsArray() && v.ArrayCount() >= 5)
            r->SetZone(VarToIntDef(v[0], 0), v[1].IsNullOrEmpty() ? std::string() : v[1].AsString(),
                       VarToBoolFalse(v[4]), VarToBoolFalse(v[3]), VarToBoolFalse(v[2]));
        return;
    }
    if (index < 2 || index > 25) {
        TCADOutlineItem::SetPropValue(index, v);
        return;
    }
    // Every other property is a plain number or flag.
    const int i = VarToIntDef(v, 0);
    const double f = VarToFloatZero(v);
    const bool b = VarToBoolFalse(v);
    switch (index) {
    case 2: r->ClasseVapore = uint8_t(i); break;
    case 3: r->DestinazioneUso = i; break;
    case 4: r->Ti = f; break;
    case 5: r->Ricambi = f; break;
    case 6: r->Pill = f; break;
    case 7: r->IlluminamentoMantenuto = i; break;
    case 8: r->AltezzaPianoLavoro = f; break;
    case 9: r->ControlloMantenimento = b; break;
    case 10: r->FattoreAssenza = f; break;
    case 11: r->ControlloOttimizzazione = i; break;
    case 12: r->ControlloPresenza = i; break;
    case 13: r->NumApparecchiature = i; break;
    case 14: r->Piano = i; break;
    case 15: r->NumLampade = i; break;
    case 16: r->PotenzaLampada = f; break;
    case 17: r->CaricoSensibilePersone = f; break;
    case 18: r->CaricoLatentePersone = f; break;
    case 19: r->CaricoSensibileApparecchiature = f; break;
    case 20: r->CaricoLatenteApparecchiature = f; break;
    case 21: r->CaricoMotori = f; break;
    case 22: r->QuotaPiano = f; break;
    case 23: r->AltezzaPiano = f; break;
    case 24: r->UsaDatiZona = b; break;
    default: r->NumPersone = i; break;
    }
}

TCADRoom *TCADRoom::CreateFromModel(TCADDocument *document, TKelvoOutlineManager *manager, model::TKelvoRoom *room)
{
    auto s = std::make_unique<TCADRoom>(document);
    try {
        s->SetSeedPoint(s->Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(room->Position())));
    } catch (...) {
        return nullptr;
    }
    s->SetOwner(manager);
    s->Model = room;
    TCADRoom *r = s.release();
    document->AddShape(r);
    return r;
}

// ---------------------------------------------------------------- wall items

TCADWallItem::TCADWallItem(TCADDocument *document) : TCADPropShape(document)
{
    TCADWallItem::SetDefaults();
    AddProperty("Struttura");
}

TCADWallItem::~TCADWallItem()
{
    // With the whole document going, the wall may already be gone (and its model with it).
    if (Wall && !(Document() && Document()->Destroying()) && Wall->Owner)
        Wall->UnlinkWallItem(this);
}

void TCADWallItem::SetDefaults()
{
    TCADShape::SetDefaults();
    SetMagnetAxes(true);
    MagnetParams().SelfAnchor = MagnetParams().HostAnchor = ZeroVector;
    Rotatable = false;
}

void TCADWallItem::SetMagnetAxes(bool locked)
{
    MagnetParams().LockX = false;
    MagnetParams().LockY = locked;
    MagnetParams().LockZ = locked;
}

void TCADWallItem::Assign(const TCADShape &source)
{
    if (auto *s = dynamic_cast<const TCADWallItem *>(&source)) {
        SetWidth(s->Width);
        Structure = s->Structure;
    }
    TCADShape::Assign(source);
}

double TCADWallItem::TangentAngle(const model::TArcLocation &l)
{
    return std::atan2(l.Normal.Y, l.Normal.X) / DegreeFactor - 90;
}

void TCADWallItem::AcceptMagnetHost(TCADShape *&host, const TVector3 &point)
{
    TCADShape::AcceptMagnetHost(host, point);
    auto *w = dynamic_cast<TCADWall *>(host);
    if (!w || w->GetLength() < Width) {
        host = nullptr;
        return;
    }
    SetDocSize(TVector3{Width, VectorDot(w->DocSize(), Plane.Axis2()), 0});
}

void TCADWallItem::AdjustDragPoint(const TVector3 &point, bool noMagnet, TVector3 &result)
{
    if (dynamic_cast<TCADRoundWall *>(MagnetHost()) && Document() && Document()->State() == stDragShapes) {
        result = point;
        return;
    }
    TCADShape::AdjustDragPoint(point, noMagnet, result);
}

void TCADWallItem::SetWidth(double w)
{
    if (w == Width)
        return;
    Width = w;
    if (MagnetHost())
        SetBox(DocOrigin(), TVector3{w, DocSize().Y, DocSize().Z});
}

void TCADWallItem::SetBox(const TVector3 &origin, const TVector3 &size)
{
    auto *host = dynamic_cast<TCADWallBase *>(MagnetHost());
    double position = origin.X;
    TVector3 o = origin;
    if (auto *rw = dynamic_cast<TCADRoundWall *>(host)) {
        model::TKelvoRoundWall *m = rw->RoundModel();
        ShapeAssert(m != nullptr, "SetBox: model round wall");
        TCADDocument *d = Document();
        model::TArcLocation l;
        if (d && d->DragShape == rw && d->HitInfo != htShape && Model && Model->Angle)
            l = m->Arc().LocateAngle(true, *Model->Angle);
        else
            l = m->Arc().LocatePoint(VectorTransform(origin, GetMagnetMatrix()), true);
        position = l.Angle;
        o = VectorSub(l.Point, rw->DocOrigin());
        SetDocTransform(o, size, VectorScale(Plane.Normal(), TangentAngle(l)));
    } else
        SetDocBox(o, size);
    if (host)
        host->LinkWallItem(this, position);
}

void TCADWallItem::SetDocRect(TCADDevice &, const TVector3 &point, const TVector3 &extent) { SetBox(point, extent); }

void TCADWallItem::ApplyDrag() { SetBox(DragOrigin, DocSize()); }

void TCADWallItem::UpdateHandles(TCADDevice &)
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

void TCADWallItem::PaintDragging(TCADDevice &device)
{
    device.Brush.SetStyle(1);
    TCADColor c;
    GetRubberBandColor(c);
    device.Pen.SetColor(c);
    device.Pen.SetStyle(2);
    device.Pen.SetWidth(1);
    cad::TMatrix4 M;
    if (auto *rw = dynamic_cast<TCADRoundWall *>(MagnetHost())) {
        model::TKelvoRoundWall *m = rw->RoundModel();
        ShapeAssert(m != nullptr, "PaintDragging: model round wall");
        const model::TArcData &ma = m->Arc();
        TCADDocument *d = Document();
        model::TArcLocation l;
        if (d && d->DragShape == rw && Model && Model->Angle) {
            const double ms = ma.GetSweep();
            const double angle = (*Model->Angle - ma.StartAngle) * (ms > 0 ? rw->Arc.GetSweep() / ms : 1) +
                                 rw->Arc.StartAngle;
            l = rw->Arc.LocateAngle(true, angle);
        } else {
            l = ma.LocatePoint(VectorTransform(DragOrigin, GetMagnetMatrix()), true);
            DragOrigin = VectorSub(l.Point, rw->DocOrigin());
        }
        M = MatrixMultiply(RotationMatrix(Plane.Normal(), TangentAngle(l)), TranslationMatrix(l.Point));
    } else
        M = MatrixMultiply(TranslationMatrix(DragOrigin), GetMagnetMatrix());
    const TVector3 s = DocSize();
    device.DrawPolygon(TAVector3{VectorTransform(TVector3{0, 0, 0}, M), VectorTransform(TVector3{s.X, 0, 0}, M),
                                 VectorTransform(s, M), VectorTransform(TVector3{0, s.Y, 0}, M)},
                       4, 0, false);
}

void TCADWallItem::PaintBoundingRect(TCADDevice &device, const cad::TBox &box, const TCADPlane &plane)
{
    auto *rw = dynamic_cast<TCADRoundWall *>(MagnetHost());
    if (Width == 0 && rw) {
        model::TKelvoRoundWall *m = rw->RoundModel();
        ShapeAssert(m != nullptr, "PaintBoundingRect: model round wall");
        const model::TArcLocation l = m->Arc().LocatePoint(VectorTransform(box.Min, GetMagnetMatrix()), false);
        device.DrawLine(l.Point, VectorAddScaled(l.Point, l.Normal, rw->Thickness));
        return;
    }
    TCADShape::PaintBoundingRect(device, box, plane);
}

Variant TCADWallItem::GetPropValue(int index)
{
    if (index == 0)
        return Model ? IntToVariantNull(Model->ID_Struttura) : Variant();
    return TCADPropShape::GetPropValue(index);
}

namespace {
// Windows and doors go only on straight walls of their own typology.
bool SameTypology(const TCADShape *host, const TShapeStructure &s)
{
    auto *w = dynamic_cast<const TCADWall *>(host);
    return w && w->Model && w->Model->Tipologia() == s.Tipologia;
}

void PaintOpening(TCADWallItem &item, TCADDevice &device, TColor fill)
{
    const double W = item.DocSize().X, T = item.DocSize().Y;
    if (IsEditableLayer(&item) && item.ShowFill) {
        device.Pen.SetColor(TCADColor{0, 255});
        device.Brush.SetStyle(0);
        device.Brush.SetColor(TCADColor{fill, 50});
        if (!item.Selected())
            device.DrawPolygon(TAVector3{{0, 0, 0}, {0, T, 0}, {W, T, 0}, {W, 0, 0}}, 4, 0, false);
    } else {
        device.Brush.SetStyle(1);
        device.Pen.SetColor(TCADColor{0xC0C0C0, 255});
        device.DrawLine({0, 0, 0}, {0, T, 0});
        device.DrawLine({W, T, 0}, {W, 0, 0});
    }
}

template <class Shape>
Shape *CreateOpening(TCADDocument *document, TCADWall *wall, model::TKelvoWallItem *item)
{
    auto *s = new Shape(document);
    s->SetMagnet(wall);
    s->CreateHandlePainter();
    document->AddShape(s);
    s->Wall = wall;
    s->SetDocBounds(TVector3{item->Origine, 0, 0}, TVector3{item->Larghezza, wall->DocSize().Y, wall->DocSize().Z});
    s->Model = item;
    s->Width = item->Larghezza;
    return s;
}
} // namespace

TCADWindow::TCADWindow(TCADDocument *document) : TCADWallItem(document)
{
    for (const char *n : {"Fh", "Ff", "Fo", "Fc", "FronteStrada", "TipoSchermo", "PosizioneSchermo",
                          "TrasparenzaSchermo", "ColoreSchermo", "TipoTendaggio", "DistanzaFo", "DistanzaFf",
                          "CollocazioneSchermo", "ProfonditaFo", "ProfonditaFf", "Ff1", "ProfonditaFf1"})
        AddProperty(n);
}

void TCADWindow::AcceptMagnetHost(TCADShape *&host, const TVector3 &point)
{
    TCADWallItem::AcceptMagnetHost(host, point);
    if (host && !SameTypology(host, Structure))
        host = nullptr;
}

void TCADWindow::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &)
{
    PaintOpening(*this, device, 0xFFFF00);
    const double W = DocSize().X, T = DocSize().Y;
    device.DrawLine({0, 2 * T / 5, 0}, {W, 2 * T / 5, 0});
    device.DrawLine({0, 3 * T / 5, 0}, {W, 3 * T / 5, 0});
    device.DrawLine({W / 2, 2 * T, 0}, {W / 2, -T, 0});
}

Variant TCADWindow::GetPropValue(int index)
{
    model::TKelvoWindow *m = GetModel();
    if (!m || index < 1 || index > 17)
        return TCADWallItem::GetPropValue(index);
    switch (index) {
    case 1: return FloatToVariantNull(m->Fh);
    case 2: return FloatToVariantNull(m->Ff);
    case 3: return FloatToVariantNull(m->Fo);
    case 4: return FloatToVariantNull(m->Fc);
    case 5: return Variant(m->FronteStrada);
    case 6: return IntToVariantNull(m->TipoSchermo);
    case 7: return IntToVariantNull(m->PosSchermo);
    case 8: return IntToVariantNull(m->TraspSchermo);
    case 9: return IntToVariantNull(m->ColSchermo);
    case 10: return IntToVariantNull(m->TipoTendaggio);
    case 11: return FloatToVariantNull(m->DistanzaFo);
    case 12: return FloatToVariantNull(m->DistanzaFf);
    case 13: return IntToVariantNull(m->CollocazioneSchermo);
    case 14: return FloatToVariantNull(m->ProfonditaFo);
    case 15: return FloatToVariantNull(m->ProfonditaFf);
    case 16: return FloatToVariantNull(m->Ff1);
    default: return FloatToVariantNull(m->ProfonditaFf1);
    }
}

void TCADWindow::SetPropValue(int index, const Variant &v)
{
    model::TKelvoWindow *m = GetModel();
    if (!m)
        return;
    const double f = VarToFloatZero(v);
    const int i = VarToIntDef(v, 0);
    switch (index) {
    case 1: m->Fh = f; break;
    case 2: m->Ff = f; break;
    case 3: m->Fo = f; break;
    case 4: m->Fc = f; break;
    case 5: m->FronteStrada = VarToBoolFalse(v); break;
    case 6: m->TipoSchermo = i; break;
    case 7: m->PosSchermo = uint8_t(i); break;
    case 8: m->TraspSchermo = uint8_t(i); break;
    case 9: m->ColSchermo = uint8_t(i); break;
    case 10: m->TipoTendaggio = i; break;
    case 11: m->DistanzaFo = f; break;
    case 12: m->DistanzaFf = f; break;
    case 13: m->CollocazioneSchermo = i; break;
    case 14: m->ProfonditaFo = f; break;
    case 15: m->ProfonditaFf = f; break;
    case 16: m->Ff1 = f; break;
    case 17: m->ProfonditaFf1 = f; break;
    default: TCADWallItem::SetPropValue(index, v); break;
    }
}

TCADWindow *TCADWindow::CreateFromModel(TCADDocument *document, TCADWall *wall, model::TKelvoWallItem *item)
{
    return CreateOpening<TCADWindow>(document, wall, item);
}

TCADDoor::TCADDoor(TCADDocument *document) : TCADWallItem(document)
{
    for (const char *n : {"Larghezza", "Altezza", "Colore"})
        AddProperty(n);
}

void TCADDoor::AcceptMagnetHost(TCADShape *&host, const TVector3 &point)
{
    TCADWallItem::AcceptMagnetHost(host, point);
    if (host && !SameTypology(host, Structure))
        host = nullptr;
}

void TCADDoor::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &) { PaintOpening(*this, device, 0x000080); }

Variant TCADDoor::GetPropValue(int index)
{
    model::TKelvoDoor *m = GetModel();
    switch (index) {
    case 1: return Variant(Width);
    case 2: return m ? Variant(m->Altezza) : Variant();
    case 3: return m ? Variant(m->Colore) : Variant();
    default: return TCADWallItem::GetPropValue(index);
    }
}

void TCADDoor::SetPropValue(int index, const Variant &v)
{
    model::TKelvoDoor *m = GetModel();
    switch (index) {
    case 1: SetWidth(VarToFloatZero(v)); break;
    case 2: if (m) m->Altezza = VarToFloatZero(v); break;
    case 3: if (m) m->Colore = VarToIntDef(v, 0); break;
    default: TCADWallItem::SetPropValue(index, v); break;
    }
}

TCADDoor *TCADDoor::CreateFromModel(TCADDocument *document, TCADWall *wall, model::TKelvoWallItem *item)
{
    return CreateOpening<TCADDoor>(document, wall, item);
}

TCADPonte::TCADPonte(TCADDocument *document) : TCADWallItem(document)
{
    AddProperty("Lunghezza");
    AddProperty("Lf");
}

void TCADPonte::AcceptMagnetHost(TCADShape *&host, const TVector3 &point)
{
    if (auto *rw = dynamic_cast<TCADRoundWall *>(host)) {
        SetMagnetAxes(false);
        SetDocSize(TVector3{0, rw->Thickness, 0});
        model::TKelvoRoundWall *m = rw->RoundModel();
        if (!m || !model::IsValidArcPosition(m->Arc().LocatePoint(point, false)))
            host = nullptr;
        return;
    }
    SetMagnetAxes(true);
    TCADWallItem::AcceptMagnetHost(host, point);
}

void TCADPonte::UpdateHandles(TCADDevice &)
{
    CreateHandlePainter();
    TCADHandlePainter &p = *HandlePainter();
    p.SetHandleCount(0);
    p.SetDragLineCount(0);
    const cad::TMatrix4 m = MatrixMultiply(Matrix(), GetMagnetMatrix());
    p.Outline = {VectorTransform(ZeroVector, m), VectorTransform(TVector3{DocSize().X, DocSize().Y, 0}, m)};
}

void TCADPonte::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &)
{
    device.Pen.SetColor(TCADColor{IsEditableLayer(this) ? TColor(0x0000FF) : TColor(0xC0C0C0), 255});
    if (Selected()) {
        TCADColor c;
        GetRubberBandColor(c);
        device.Brush.SetStyle(0);
        device.Brush.SetColor(c);
    } else
        device.Brush.SetStyle(1);
    device.DrawLine({0, 0, 0}, {0, DocSize().Y, 0});
}

Variant TCADPonte::GetPropValue(int index)
{
    model::TKelvoPonteTermico *m = GetModel();
    if (index == 1)
        return m ? Variant(m->Lunghezza) : Variant();
    if (index == 2)
        return m ? FloatToVariantNull(m->Lf) : Variant();
    return TCADWallItem::GetPropValue(index);
}

void TCADPonte::SetPropValue(int index, const Variant &v)
{
    model::TKelvoPonteTermico *m = GetModel();
    if (index == 1 && m)
        m->Lunghezza = VarToFloatZero(v);
    else if (index == 2 && m)
        m->Lf = VarToFloatZero(v);
    else
        TCADWallItem::SetPropValue(index, v);
}

TCADPonte *TCADPonte::CreateFromModel(TCADDocument *document, TCADWallBase *wall, model::TKelvoWallItem *item)
{
    auto *s = new TCADPonte(document);
    s->SetMagnet(wall);
    s->CreateHandlePainter();
    document->AddShape(s);
    const TVector3 size{0, wall->Thickness, 0};
    TVector3 origin{item->Origine, 0, 0}, rotation;
    if (auto *rw = dynamic_cast<TCADRoundWall *>(wall)) {
        s->SetMagnetAxes(false);
        model::TKelvoRoundWall *m = rw->RoundModel();
        ShapeAssert(m != nullptr && item->Angle.has_value(), "CreateFromModel: bridge on a round wall");
        const model::TArcLocation l = m->Arc().LocateAngle(false, *item->Angle);
        ShapeAssert(model::IsValidArcPosition(l), "CreateFromModel: bridge angle");
        rotation = VectorScale(s->Plane.Normal(), TangentAngle(l));
        origin = VectorSub(l.Point, wall->DocOrigin());
    }
    s->SetDocTransform(origin, size, rotation);
    s->Wall = wall;
    s->Model = item;
    s->Width = item->Larghezza;
    return s;
}

// ---------------------------------------------------------------- registration

void RegisterKelvoShapeClasses()
{
    RegisterShapeClass("TCADWall", [](TCADDocument *d) { return std::make_unique<TCADWall>(d); });
    RegisterShapeClass("TCADRoundWall", [](TCADDocument *d) { return std::make_unique<TCADRoundWall>(d); });
    RegisterShapeClass("TCADRoom", [](TCADDocument *d) { return std::make_unique<TCADRoom>(d); });
    RegisterShapeClass("TCADWindow", [](TCADDocument *d) { return std::make_unique<TCADWindow>(d); });
    RegisterShapeClass("TCADDoor", [](TCADDocument *d) { return std::make_unique<TCADDoor>(d); });
    RegisterShapeClass("TCADPonte", [](TCADDocument *d) { return std::make_unique<TCADPonte>(d); });
    RegisterShapeClass("TCADRoof", [](TCADDocument *d) { return std::make_unique<TCADRoof>(d); });
    RegisterShapeClass("TCADRoofWindow", [](TCADDocument *d) { return std::make_unique<TCADRoofWindow>(d); });
}

} // namespace kelvo::layout
