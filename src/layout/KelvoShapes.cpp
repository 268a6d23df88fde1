// The floor-plan shapes: outline manager, property shapes, grip painters,
// walls and the wall-split tool.

#include "layout/KelvoShapes.h"

#include "cad/CADExportDXF.h"
#include "cad/CADUtil.h"
#include "layout/KelvoShapesLocali.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvo::layout {

using namespace cad;
using model::TGridPoint;

namespace {

TCADShape *FromModelShape(void *p) { return static_cast<TCADShape *>(p); }

double PlanLength(const TCADPlane &plane, const TVector3 &v)
{
    const TVector2 q{VectorDot(v, plane.Axis1()), VectorDot(v, plane.Axis2())};
    return std::hypot(q.X, q.Y);
}

double PlanAngle(const TCADPlane &plane, const TVector3 &v)
{
    return std::atan2(VectorDot(v, plane.Axis2()), VectorDot(v, plane.Axis1()));
}

void DrawRuns(TCADDevice &device, const TAVector3 &points, const TCADIndexList &runs)
{
    const int n = int(points.size());
    if (n == 0)
        return;
    if (n == 1)
        device.DrawPoints(points, 1);
    else if (n == 2)
        device.DrawLine(points[0], points[1]);
    else if (runs.Count() < 2)
        device.DrawPolyline(points, n);
    else
        device.DrawPolyPolyline(points, runs.Items);
}

cad::TMatrix4 Inverse(cad::TMatrix4 m)
{
    if (std::fabs(MatrixDeterminant(m)) < 1e-40)
        return IdentityMatrix;
    MatrixInvert(m);
    return m;
}

model::TStructureRecord Record(const TShapeStructure &s) { return {s.ID, s.Tipologia, s.Spessore}; }

} // namespace

// ---------------------------------------------------------------- grid

bool IsGridValue(int64_t value) { return value >= model::GridMin && value <= model::GridMax; }

static int64_t MetersToGrid64(double metres)
{
    const double v = std::nearbyint(metres * 10000.0);
    if (!std::isfinite(v) || v > 9e18 || v < -9e18)
        return INT64_MAX;
    return int64_t(v);
}

bool IsGridPoint(const TCADPlane &plane, const TVector3 &p)
{
    const TVector2 q = plane.WorldToPlane(p);
    return IsGridValue(MetersToGrid64(q.X)) && IsGridValue(MetersToGrid64(q.Y));
}

TGridPoint WorldToGrid(const TCADPlane &plane, const TVector3 &p)
{
    const TVector2 q = plane.WorldToPlane(p);
    return {model::MetersToGrid(q.X), model::MetersToGrid(q.Y)};
}

TVector3 GridToWorld(const TCADPlane &plane, const TGridPoint &g, double z)
{
    TVector3 w = plane.PlaneToWorld(TVector2{model::GridToMeters(g.X), model::GridToMeters(g.Y)});
    return VectorAdd(w, VectorScale(plane.Normal(), z));
}

TVector3 SnapToGrid(const TCADPlane &plane, const TVector3 &p)
{
    if (!IsGridPoint(plane, p))
        return p;
    const double z = plane.PointElevation(p);
    return GridToWorld(plane, WorldToGrid(plane, p), z);
}

// ---------------------------------------------------------------- outline manager

TKelvoOutlineManager::TKelvoOutlineManager(TCADDocument *document, model::TKelvoFloor *floor)
    : TCADShape(document), Floor(floor)
{
    ShapeAssert(document != nullptr, "TKelvoOutlineManager: document");
    TKelvoOutlineManager::SetDefaults();
}

TKelvoOutlineManager::~TKelvoOutlineManager()
{
    for (TCADOutlineItem *s : Roofs)
        s->ClearOwner();
    for (TCADOutlineItem *s : Rooms)
        s->ClearOwner();
    for (TCADOutlineItem *s : Walls)
        s->ClearOwner();
    for (TCADOutlineItem *s : FRoundWalls)
        s->ClearOwner();
    Roofs.clear();
    Rooms.clear();
    Walls.clear();
}

void TKelvoOutlineManager::SetDefaults()
{
    TCADShape::SetDefaults();
    SetSelectable(false);
    Deletable = false;
    Editable = true;
    Sizeable = Movable = Rotatable = false;
    IncludeInExtents = false;
}

void TKelvoOutlineManager::SetLayer(TCADLayer *layer)
{
    if (layer && layer != Layer())
        SetLevel(4 * layer->GetIndex() + 1);
    for (TCADOutlineItem *s : Walls) {
        s->SetLayer(layer);
        s->SetLevel(GetLevel() + 1);
    }
    for (TCADOutlineItem *s : FRoundWalls) {
        s->SetLayer(layer);
        s->SetLevel(GetLevel() + 1);
    }
    for (TCADOutlineItem *s : Rooms) {
        s->SetLayer(layer);
        s->SetLevel(GetLevel() + 1);
    }
    for (TCADOutlineItem *s : Roofs) {
        s->SetLayer(layer);
        s->SetLevel(GetLevel() + 2);
    }
    TCADShape::SetLayer(layer);
}

void TKelvoOutlineManager::AddWall(TCADOutlineItem *shape)
{
    if (dynamic_cast<TCADWall *>(shape) && std::find(Walls.begin(), Walls.end(), shape) == Walls.end())
        Walls.push_back(shape);
    else if (dynamic_cast<TCADRoundWall *>(shape) &&
             std::find(FRoundWalls.begin(), FRoundWalls.end(), shape) == FRoundWalls.end())
        FRoundWalls.push_back(shape);
}

void TKelvoOutlineManager::RemoveWall(TCADOutlineItem *shape)
{
    auto *w = dynamic_cast<TCADWallBase *>(shape);
    if (!w)
        return;
    Walls.erase(std::remove(Walls.begin(), Walls.end(), shape), Walls.end());
    FRoundWalls.erase(std::remove(FRoundWalls.begin(), FRoundWalls.end(), shape), FRoundWalls.end());
    if (Floor)
        Floor->RemoveWall(w->Model);
    w->Model = nullptr;
}

void TKelvoOutlineManager::UpdateWall(TCADWallBase *shape)
{
    if (!Floor)
        return;
    if (auto *w = dynamic_cast<TCADWall *>(shape)) {
        model::TQuad q;
        for (int i = 0; i < 4; ++i)
            q[size_t(i)] = PointToGrid(Plane.WorldToPlane(w->Corners[size_t(i)]));
        if (auto *m = dynamic_cast<model::TKelvoWall *>(w->Model))
            m->SetOutline(q);
        else
            w->Model = Floor->AddWall(q, AsModelShape(w), w->Structure.ID, w->Structure.Tipologia);
        return;
    }
    auto *r = dynamic_cast<TCADRoundWall *>(shape);
    ShapeAssert(r != nullptr, "UpdateWall: wall class");
    if (auto *m = r->RoundModel())
        m->SetArc(r->Arc);
    else
        r->Model = Floor->AddRoundWall(r->Arc, AsModelShape(r), r->Structure.ID, r->Structure.Tipologia);
}

void TKelvoOutlineManager::AddRoom(TCADOutlineItem *shape)
{
    if (dynamic_cast<TCADRoom *>(shape) && std::find(Rooms.begin(), Rooms.end(), shape) == Rooms.end())
        Rooms.push_back(shape);
}

void TKelvoOutlineManager::RemoveRoom(TCADOutlineItem *shape)
{
    auto *r = dynamic_cast<TCADRoom *>(shape);
    if (!r)
        return;
    Rooms.erase(std::remove(Rooms.begin(), Rooms.end(), shape), Rooms.end());
    if (Floor)
        Floor->RemoveRoom(r->Model);
    r->Model = nullptr;
}

void TKelvoOutlineManager::UpdateRoom(TCADRoom *shape)
{
    if (!Floor)
        return;
    const TGridPoint g = PointToGrid(Plane.WorldToPlane(shape->SeedPoint));
    if (shape->Model)
        shape->Model->SetPosition(g);
    else
        shape->Model = Floor->AddRoom(g);
}

void TKelvoOutlineManager::AddRoof(TCADOutlineItem *shape)
{
    if (dynamic_cast<TCADRoof *>(shape) && std::find(Roofs.begin(), Roofs.end(), shape) == Roofs.end())
        Roofs.push_back(shape);
}

void TKelvoOutlineManager::RemoveRoof(TCADOutlineItem *shape)
{
    auto *r = dynamic_cast<TCADRoof *>(shape);
    if (!r)
        return;
    Roofs.erase(std::remove(Roofs.begin(), Roofs.end(), shape), Roofs.end());
    if (Floor)
        Floor->RemoveRoof(r->Model);
    r->Model = nullptr;
}

void TKelvoOutlineManager::ForgetItem(TCADOutlineItem *shape)
{
    for (std::vector<TCADOutlineItem *> *list : {&Walls, &FRoundWalls, &Rooms, &Roofs})
        list->erase(std::remove(list->begin(), list->end(), shape), list->end());
}

void TKelvoOutlineManager::UpdateRoof(TCADRoof *shape)
{
    if (!Floor)
        return;
    const model::TKelvoRoofPoints nodes = shape->BuildNodeSet();
    if (shape->Model)
        shape->Model->SetPoints(nodes);
    else
        shape->Model = Floor->AddRoof(nodes, shape->Structure.ID, shape->Structure.Spessore);
    shape->LoadNodes(shape->Model->Nodes());
}

TVector2 TKelvoOutlineManager::PointFromGrid(const TGridPoint &g)
{
    return TVector2{model::GridToMeters(g.X), model::GridToMeters(g.Y)};
}

TGridPoint TKelvoOutlineManager::PointToGrid(const TVector2 &p)
{
    return {model::MetersToGrid(p.X), model::MetersToGrid(p.Y)};
}

void TKelvoOutlineManager::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &)
{
    const model::TRegion *region = Floor ? Floor->WallRegion() : nullptr;
    if (!region)
        return;
    device.Pen.SetColor(TCADColor{IsEditableLayer(this) ? TColor(0) : TColor(0xC0C0C0), 255});
    size_t capacity = 0;
    for (const auto &a : region->Areas) {
        capacity += size_t(a.Outer.Count()) + 1;
        for (const auto &h : a.Holes)
            capacity += size_t(h.Count()) + 1;
    }
    TAVector3 points;
    points.reserve(2 * capacity);
    TCADIndexList runs;
    auto contour = [&](const model::TContour &c) {
        bool open = false;
        int runStart = int(points.size());
        for (const auto &v : c.V) {
            TCADShape *s = v.Wall ? FromModelShape(v.Wall->Shape()) : nullptr;
            const TVector3 p = Plane.PlaneToWorld(PointFromGrid(v.P));
            if (!s || !s->Selected()) {
                if (!open)
                    runStart = int(points.size());
                points.push_back(p);
                open = true;
            } else if (open) {
                points.push_back(p);
                runs.Add(int(points.size()) - runStart);
                open = false;
            }
        }
        if (open && c.Count() > 0) {
            points.push_back(Plane.PlaneToWorld(PointFromGrid(c.V[0].P)));
            runs.Add(int(points.size()) - runStart);
        }
    };
    for (const auto &a : region->Areas) {
        contour(a.Outer);
        for (const auto &h : a.Holes)
            contour(h);
    }
    DepthTestOff depth(device);
    DrawRuns(device, points, runs);
}

// ---------------------------------------------------------------- property shapes

TCADPropShape::TCADPropShape(TCADDocument *document) : TCADShape(document) {}

void TCADPropShape::AddProperty(const std::string &name)
{
    if (std::find(PropNames.begin(), PropNames.end(), name) == PropNames.end())
        PropNames.push_back(name);
}

std::string TCADPropShape::GetPropName(int index) const
{
    return index >= 0 && index < GetPropCount() ? PropNames[size_t(index)] : std::string();
}

int TCADPropShape::KeyIndex(const Variant &key) const
{
    if (key.IsText()) {
        auto it = std::find(PropNames.begin(), PropNames.end(), key.AsString());
        return it == PropNames.end() ? -1 : int(it - PropNames.begin());
    }
    return key.AsInteger();
}

Variant TCADPropShape::GetProp(const Variant &key) { return GetPropValue(KeyIndex(key)); }
void TCADPropShape::SetProp(const Variant &key, const Variant &value) { SetPropValue(KeyIndex(key), value); }

TCADOutlineItem::~TCADOutlineItem() = default;

void TCADOutlineItem::SetOwner(TKelvoOutlineManager *manager)
{
    Owner = manager;
    if (manager) {
        SetLayer(manager->Layer());
        SetLevel(manager->GetLevel() + GetLevelOffset());
    }
}

// ---------------------------------------------------------------- grip painters

void TAutoCADHandlePainter::PaintHandle(TCADDevice &device, int index)
{
    CheckShape();
    const TCADHandle *h = GetHandle(index);
    if (!h)
        return;
    if ((h->Kind >= 2 && h->Kind <= 9 && !Shape->CanResize()) || (h->Kind == 10 && !Shape->CanRotate()))
        return;
    const TCADPlane &p = device.DrawingPlane;
    auto square = [&](double s) {
        auto c = [&](double x, double y) { return VectorAdd(h->WorldPoint, PlanVector(p, x, y)); };
        return TAVector3{c(-s, -s), c(s, -s), c(s, s), c(-s, s)};
    };
    device.Pen.SetStyle(5);
    TCADColor c;
    GetLineColor(false, c);
    device.Brush.SetColor(c);
    device.Brush.SetStyle(0);
    device.DrawPolygon(square(GetHandleWorldSize(device) / 2), 4, 0, false);
    const double z = device.GetZoomFactor();
    GetHandleColor(c);
    device.Brush.SetColor(c);
    device.DrawPolygon(square(z > 0 ? (GetHandleSize() - 2) / z / 2 : 0), 4, 0, false);
}

void TAutoCADHandlePainter::PaintOutline(TCADDevice &device)
{
    if (Outline.size() < 3)
        return;
    device.Pen.SetColor(TCADColor{clNone, 255});
    device.Pen.SetStyle(0);
    device.Brush.SetStyle(1);
    device.DrawPolygon(Outline, int(Outline.size()), 0, false);
    TCADColor c;
    Shape->GetRubberBandColor(c);
    device.Pen.SetColor(c);
    device.Pen.SetStyle(DragLines.empty() ? 2 : 5);
    GetOutlineColor(c);
    device.Brush.SetColor(c);
    device.Brush.SetStyle(0);
    device.DrawPolygon(Outline, int(Outline.size()), 0, false);
}

void TAutoCADHandlePainterEx::PaintHandle(TCADDevice &device, int index)
{
    auto *rw = dynamic_cast<TCADRoundWall *>(Shape);
    model::TKelvoRoundWall *m = rw ? rw->RoundModel() : nullptr;
    const TCADHandle *h = GetHandle(index);
    if (!m || !h || index > 3) {
        TAutoCADHandlePainter::PaintHandle(device, index);
        return;
    }
    const model::TArcData &a = m->Arc();
    const TCADPlane &p = device.DrawingPlane;
    const double z = device.GetZoomFactor();
    const double outer = GetHandleWorldSize(device), inner = z > 0 ? (GetHandleSize() - 2) / z : 0;
    TCADColor line, fill;
    GetLineColor(false, line);
    GetHandleColor(fill);
    device.Pen.SetStyle(5);
    device.Brush.SetStyle(0);
    auto ring = [&](double r, int n, double start, const std::vector<double> &angles) {
        TAVector3 pts;
        if (angles.empty())
            for (int i = 0; i < n; ++i)
                pts.push_back(VectorAdd(h->WorldPoint, PlanVector(p, r * std::cos(start + i * 2 * Pi / n),
                                                                  r * std::sin(start + i * 2 * Pi / n))));
        else
            for (double an : angles)
                pts.push_back(VectorAdd(h->WorldPoint, PlanVector(p, r * std::cos(an), r * std::sin(an))));
        return pts;
    };
    if (index == 0) {
        device.Brush.SetColor(line);
        device.DrawPolygon(ring(outer / 2, 16, 0, {}), 16, 0, false);
        device.Brush.SetColor(fill);
        device.DrawPolygon(ring(inner / 2, 16, 0, {}), 16, 0, false);
        return;
    }
    const double s = a.StartAngle, e = a.EndAngle, w = a.GetSweep(), sigma = a.GetSegmentAngle();
    TVector3 P, Q;
    if (index == 1) {
        P = model::PointOnArc(a.Center, s, a.Radius);
        Q = model::PointOnArc(a.Center, s + sigma, a.Radius);
    } else if (index == 2) {
        P = model::PointOnArc(a.Center, e, a.Radius);
        Q = model::PointOnArc(a.Center, e - sigma, a.Radius);
    } else {
        P = model::PointOnArc(a.Center, s + w / 2, a.Radius);
        Q = a.Center;
    }
    const double t = PlanAngle(p, VectorSub(P, Q));
    const std::vector<double> angles{t, t + 153 * DegreeFactor, t + 207 * DegreeFactor};
    device.Brush.SetColor(line);
    device.DrawPolygon(ring(outer, 3, 0, angles), 3, 0, false);
    device.Brush.SetColor(fill);
    device.DrawPolygon(ring(inner, 3, 0, angles), 3, 0, false);
}

void TAutoCADHandlePainterEx::PaintOutline(TCADDevice &device)
{
    auto *rw = dynamic_cast<TCADRoundWall *>(Shape);
    model::TKelvoRoundWall *m = rw ? rw->RoundModel() : nullptr;
    if (!m) {
        TAutoCADHandlePainter::PaintOutline(device);
        return;
    }
    const TAVector3 o = m->Arc().GetOutline(ZeroVector, 0);
    if (o.size() < 3)
        return;
    TCADColor c;
    Shape->GetRubberBandColor(c);
    device.Pen.SetColor(c);
    device.Pen.SetStyle(2);
    GetOutlineColor(c);
    device.Brush.SetColor(c);
    device.Brush.SetStyle(0);
    device.DrawPolygon(o, int(o.size()), 0, false);
}

void TCADRoofHandlePainter::PaintHandle(TCADDevice &device, int index)
{
    auto *roof = dynamic_cast<TCADRoof *>(Shape);
    const TCADHandle *h = GetHandle(index);
    CurrentHandle = roof && roof->VertexMode && index >= 0 && index == roof->CurrentVertex && h && h->Kind == 11;
    TAutoCADHandlePainter::PaintHandle(device, index);
    CurrentHandle = false;
}

void TCADRoofHandlePainter::GetHandleColor(TCADColor &color) const
{
    TCADDocument *d = GetDocument();
    if (CurrentHandle && d)
        color = TCADColor{d->OSnapParams().ControlColor(), 255};
    else
        TAutoCADHandlePainter::GetHandleColor(color);
}

// ---------------------------------------------------------------- wall base

TCADWallBase::TCADWallBase(TCADDocument *document) : TCADOutlineItem(document)
{
    TCADWallBase::SetDefaults();
    for (const char *n : {"Struttura", "Tipologia", "Colore", "Fh", "Ff", "Fo", "PercUnderground", "z",
                          "ZonaAdiacente", "DistanzaFo", "DistanzaFf", "ProfonditaFo", "ProfonditaFf", "Facciata",
                          "Ff1", "ProfonditaFf1"})
        AddProperty(n);
}

TCADWallBase::~TCADWallBase()
{
    // The items stay in the document without a wall; their model items go with the model wall.
    for (TCADShape *s : MagnetShapes())
        if (auto *it = dynamic_cast<TCADWallItem *>(s); it && it->Wall == this) {
            it->Wall = nullptr;
            it->Model = nullptr;
        }
    // Deleting the shape removes its model wall from the floor.
    TCADWallBase::SetOwner(nullptr);
}

void TCADWallBase::Assign(const TCADShape &source)
{
    if (auto *s = dynamic_cast<const TCADWallBase *>(&source)) {
        SetThickness(s->Thickness);
        SetOwner(s->Owner);
        Structure = s->Structure;
    }
    TCADShape::Assign(source);
}

bool TCADWallBase::CanOSnap() const { return OSnapEnabled && Layer()->On(); }

void TCADWallBase::SetDefaults()
{
    TCADShape::SetDefaults();
    Thickness = 0;
    Rotatable = false;
}

std::unique_ptr<TCADHandlePainter> TCADWallBase::CreatePainterOfClass()
{
    return std::make_unique<TAutoCADHandlePainter>();
}

void TCADWallBase::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &)
{
    const bool external = Model && Model->Tipologia() == 0;
    device.Brush.SetStyle(0);
    device.Brush.SetColor(TCADColor{external ? TColor(0x00FF00) : TColor(0x00FFFF), 50});
}

Variant TCADWallBase::GetPropValue(int index)
{
    if (!Model)
        return Variant();
    const model::TKelvoWallBase &m = *Model;
    switch (index) {
    case 0: return IntToVariantNull(m.ID_Struttura());
    case 1: return Variant(int(uint8_t(m.Tipologia())));
    case 2: return Variant(m.Colore());
    case 3: return FloatToVariantNull(m.Fh());
    case 4: return FloatToVariantNull(m.Ff());
    case 5: return FloatToVariantNull(m.Fo());
    case 6: return Variant(m.PercUnderground());
    case 7: return Variant(m.z());
    case 8: return Variant::Array({Variant(m.IDZonaAdiacente()), Variant(m.ZonaAdiacenteRiscaldata())});
    case 9: return FloatToVariantNull(m.DistanzaFo());
    case 10: return FloatToVariantNull(m.DistanzaFf());
    case 11: return FloatToVariantNull(m.ProfonditaFo());
    case 12: return FloatToVariantNull(m.ProfonditaFf());
    case 13: return Variant(m.Facciata());
    case 14: return FloatToVariantNull(m.Ff1());
    case 15: return FloatToVariantNull(m.ProfonditaFf1());
    default: return TCADOutlineItem::GetPropValue(index);
    }
}

void TCADWallBase::SetPropValue(int index, const Variant &v)
{
    if (!Model)
        return;
    model::TKelvoWallBase &m = *Model;
    auto distances = [&](int which, double x) {
        double d[5] = {m.DistanzaFo(), m.DistanzaFf(), m.ProfonditaFo(), m.ProfonditaFf(), m.ProfonditaFf1()};
        d[which] = x;
        m.SetDistanze(d[0], d[1], d[2], d[3], d[4]);
    };
    switch (index) {
    case 2: m.SetColore(VarToIntDef(v, 0)); break;
    case 3: m.SetFh(VarToFloatZero(v)); break;
    case 4: m.SetFf(VarToFloatZero(v)); break;
    case 5: m.SetFo(VarToFloatZero(v)); break;
    case 6: m.SetPercUnderground(VarToFloatZero(v)); break;
    case 7: m.Setz(VarToFloatZero(v)); break;
    case 8:
        if (v.IsArray() && v.ArrayCount() >= 2)
            m.SetZonaAdiacente(VarToIntDef(v[0], 0), VarToBoolFalse(v[1]));
        else
            m.SetZonaAdiacente(0, false);
        break;
    case 9: distances(0, VarToFloatZero(v)); break;
    case 10: distances(1, VarToFloatZero(v)); break;
    case 11: distances(2, VarToFloatZero(v)); break;
    case 12: distances(3, VarToFloatZero(v)); break;
    case 13: m.SetFacciata(v.IsNullOrEmpty() ? std::string() : v.AsString()); break;
    case 14: m.SetFf1(VarToFloatZero(v)); break;
    case 15: distances(4, VarToFloatZero(v)); break;
    default: TCADOutlineItem::SetPropValue(index, v); break;
    }
}

void TCADWallBase::SetOwner(TKelvoOutlineManager *manager)
{
    if (Owner)
        Owner->RemoveWall(this);
    if (manager)
        manager->AddWall(this);
    TCADOutlineItem::SetOwner(manager);
    Model = nullptr;
}

void TCADWallBase::UpdateModel()
{
    if (Owner)
        Owner->UpdateWall(this);
}

void TCADWallBase::LinkWallItem(TCADWallItem *item, double position)
{
    if (Model) {
        if (item->Model) {
            // The item keeps its own structure, flag and the wall thickness under a window.
            model::TStructureRecord own{item->Model->ID_Struttura, item->Model->DocFlag, 0};
            if (auto *w = dynamic_cast<model::TKelvoWindow *>(item->Model))
                own.Spessore = w->SpessoreSottofinestra;
            Model->SetWallItemData(item->Model, own, position, item->DocSize().X);
        } else
            item->Model = Model->AddWallItem(item->GetModelClass(), Record(item->Structure), position,
                                             item->DocSize().X);
    }
    item->Wall = this;
}

void TCADWallBase::UnlinkWallItem(TCADWallItem *item)
{
    if (Model && item->Model)
        Model->RemoveWallItem(item->Model, true);
    item->Model = nullptr;
}

// ---------------------------------------------------------------- straight wall

TCADWall::TCADWall(TCADDocument *document) : TCADWallBase(document) { TCADWall::SetDefaults(); }

void TCADWall::SetDefaults()
{
    TCADWallBase::SetDefaults();
    Side = 0;
}

std::array<TVector3, 4> TCADWall::ComputeCorners(const TVector3 &start, const TVector3 &end, double thickness,
                                                 const TVector3 &across) const
{
    const TVector3 s = SnapToGrid(Plane, start), e = SnapToGrid(Plane, end);
    const TVector3 off = SnapToGrid(Plane, VectorScale(across, thickness));
    if (Side == 0)
        return {s, e, VectorAdd(e, off), VectorAdd(s, off)};
    return {s, e, VectorSub(e, off), VectorSub(s, off)};
}

void TCADWall::SetAxis(const TVector3 &start, const TVector3 &direction)
{
    const TVector3 n = Plane.Normal();
    TVector3 d = direction;
    if (VectorLength(d) == 0)
        d = Plane.Axis1();
    const TVector3 u = VectorNormalize(d);
    const TVector3 a = VectorCross(n, u);
    std::array<TVector3, 4> c = ComputeCorners(start, VectorAdd(start, d), Thickness, a);
    if (VectorLength(VectorSub(c[1], c[0])) == 0)
        c = ComputeCorners(start, VectorAdd(start, VectorCross(a, n)), Thickness, a);
    for (const TVector3 &p : c)
        if (!IsGridPoint(Plane, p))
            throw EAbort();
    Across = a;
    Corners = c;
    const TVector3 axis = VectorSub(c[1], c[0]);
    Length = PlanLength(Plane, axis);
    const double angle = PlanAngle(Plane, axis) / DegreeFactor;
    const TVector3 origin = Side == 0 ? c[0] : c[3];
    SetDocTransform(origin, PlanVector(Plane, Length, Thickness), VectorScale(n, angle));
    UpdateModel();
}

TVector3 TCADWall::GetCorner(int index) const
{
    ShapeAssert(index >= 0 && index <= 3, "GetCorner: index");
    return Corners[size_t(index)];
}

void TCADWall::SetEndPoint(int index, const TVector3 &p)
{
    if (index < 0 || index > 1 || VectorEqual(Corners[size_t(index)], p))
        return;
    if (index == 0)
        SetAxis(p, VectorSub(Corners[1], p));
    else
        SetAxis(Corners[0], VectorSub(p, Corners[0]));
}

void TCADWall::ExtendEnd(int index, double distance)
{
    if (!(distance > 0) || Length <= 0 || index < 0 || index > 1)
        return;
    const TVector3 u = VectorNormalize(VectorSub(Corners[1], Corners[0]));
    const double before = Length;
    SetEndPoint(index, VectorAddScaled(Corners[size_t(index)], u, index == 1 ? distance : -distance));
    if (index == 1)
        return;
    // The items lie along the wall from its start, which moved back.
    const double moved = Length - before;
    for (TCADShape *m : std::vector<TCADShape *>(MagnetShapes()))
        if (auto *it = dynamic_cast<TCADWallItem *>(m))
            it->SetBox(TVector3{it->DocOrigin().X + moved, it->DocOrigin().Y, it->DocOrigin().Z}, it->DocSize());
}

void TCADWall::JoinCorners()
{
    if (!Owner || Length <= 0 || Thickness <= 0)
        return;
    constexpr double kEps = 1e-9;
    // A corner sharper than this would run the walls far out: it stays as drawn.
    constexpr double kMaxRun = 10;
    auto body = [](const TCADWall &w) { return VectorSub(w.Corners[3], w.Corners[0]); };
    for (TCADOutlineItem *item : std::vector<TCADOutlineItem *>(Owner->Walls)) {
        auto *other = dynamic_cast<TCADWall *>(item);
        if (!other || other == this || other->Length <= 0 || other->Thickness <= 0)
            continue;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) {
                const TVector3 p = Corners[size_t(a)];
                if (VectorLength(VectorSub(p, other->Corners[size_t(b)])) > 1e-6)
                    continue;
                // Directions away from the corner, and the bodies across them.
                const TVector3 ua = VectorNormalize(VectorSub(Corners[size_t(1 - a)], p));
                const TVector3 ub = VectorNormalize(VectorSub(other->Corners[size_t(1 - b)], p));
                const TVector3 oa = body(*this), ob = body(*other);
                const double ta = VectorLength(oa), tb = VectorLength(ob);
                if (!(VectorDot(oa, ub) < -kEps && VectorDot(ob, ua) < -kEps))
                    continue;
                const double s = VectorLength(VectorCross(ua, ub)), c = VectorDot(ua, ub);
                if (s < kEps)
                    continue;
                double ea = (tb + ta * c) / s, eb = (ta + tb * c) / s;
                if (std::fabs(c) < kEps) {
                    // One wall over the corner: the one that ends there (the one drawn first when both do).
                    const bool mine = a == 1 && b == 0;
                    ea = mine ? tb : 0;
                    eb = mine ? 0 : ta;
                }
                if (ea > kMaxRun * std::max(ta, tb) || eb > kMaxRun * std::max(ta, tb))
                    continue;
                ExtendEnd(a, ea);
                other->ExtendEnd(b, eb);
                return JoinCorners();  // the other end may meet a wall too
            }
    }
}

bool SnapAxisVector(const TCADDocument *d, const TCADPlane &plane, TVector3 &v)
{
    if (!d || d->StepAngle <= 0 || d->HasOSnap())
        return false;
    double l = PlanLength(plane, v);
    double a = PlanAngle(plane, v) / DegreeFactor;
    a = std::nearbyint(a / d->StepAngle) * d->StepAngle;
    if (d->SnapToGrid() && d->SnapSize > 0)
        l = std::nearbyint(l / d->SnapSize) * d->SnapSize;
    v = PlanVector(plane, l * std::cos(a * DegreeFactor), l * std::sin(a * DegreeFactor));
    return true;
}

bool TCADWall::SnapAxis(TVector3 &v) const { return SnapAxisVector(Document(), Plane, v); }

void TCADWall::SetDocRect(TCADDevice &, const TVector3 &point, const TVector3 &extent)
{
    TVector3 e = extent;
    SnapAxis(e);
    SetAxis(point, e);
}

void TCADWall::SetDocOrigin(const TVector3 &origin)
{
    const TVector3 delta = VectorSub(origin, DocOrigin());
    MoveAxis(VectorAdd(Corners[0], delta), VectorSub(Corners[1], Corners[0]));
}

void TCADWall::MoveAxis(const TVector3 &start, const TVector3 &direction)
{
    struct Joined {
        TCADWall *wall;
        int end, edge;
        double along;
    };
    // The ends that lie on an edge of this wall. A wall moved along with this
    // one (both selected) moves by itself.
    std::vector<Joined> joined;
    const std::array<TVector3, 4> before = Corners;
    if (Owner && Length > 0)
        for (TCADOutlineItem *item : Owner->Walls) {
            auto *other = dynamic_cast<TCADWall *>(item);
            if (!other || other == this || other->Length <= 0 || (other->Selected() && Selected()))
                continue;
            for (int end = 0; end < 2; ++end) {
                // An end on a corner lies on two edges: the one across the other wall decides.
                const TVector3 p = other->Corners[size_t(end)];
                const TVector3 u = VectorSub(p, other->Corners[size_t(1 - end)]);
                std::optional<Joined> found;
                for (int edge = 0; edge < 4; ++edge) {
                    const TVector3 a = before[size_t(edge)], ab = VectorSub(before[size_t((edge + 1) % 4)], a);
                    const double l2 = VectorDot(ab, ab);
                    if (l2 == 0)
                        continue;
                    const double t = VectorDot(VectorSub(p, a), ab) / l2;
                    if (t < 0 || t > 1 || VectorLength(VectorSub(p, VectorAddScaled(a, ab, t))) > 1e-6)
                        continue;
                    const bool across = VectorLength(VectorCross(VectorNormalize(u), VectorNormalize(ab))) > 1e-9;
                    if (!found || across)
                        found = Joined{other, end, edge, t};
                    if (across)
                        break;
                }
                if (found)
                    joined.push_back(*found);
            }
        }
    SetAxis(start, direction);
    const TVector3 n = Plane.Normal();
    for (const Joined &j : joined) {
        TCADWall &w = *j.wall;
        const TVector3 a = Corners[size_t(j.edge)], b = Corners[size_t((j.edge + 1) % 4)];
        const TVector3 from = w.Corners[size_t(1 - j.end)], u = VectorSub(w.Corners[size_t(j.end)], from);
        const TVector3 ab = VectorSub(b, a);
        // Where the other wall's axis meets the moved edge; along a parallel
        // edge the end keeps its place on it.
        const double cross = VectorDot(n, VectorCross(u, ab));
        TVector3 p = VectorAddScaled(a, ab, j.along);
        if (std::fabs(cross) > 1e-9 * VectorLength(u) * VectorLength(ab))
            p = VectorAddScaled(from, u, VectorDot(n, VectorCross(VectorSub(a, from), ab)) / cross);
        try {
            w.SetEndPoint(j.end, p);
        } catch (const EAbort &) {
            // Off the grid: that wall stays as it was.
        }
    }
}

void TCADWall::SetThickness(double value)
{
    const double t = value <= 0 ? 0 : value;
    if (t == Thickness)
        return;
    Thickness = t;
    // A wall not drawn yet only keeps the value: its first axis creates the model wall.
    if (!Model && Length == 0)
        return;
    SetAxis(Corners[0], VectorSub(Corners[1], Corners[0]));
    for (TCADShape *m : std::vector<TCADShape *>(MagnetShapes()))
        m->SetDocBounds(m->DocOrigin(), TVector3{m->DocSize().X, DocSize().Y, m->DocSize().Z});
}

void TCADWall::Assign(const TCADShape &source)
{
    TCADWallBase::Assign(source);
    // The next wall of a chain lies on the side of the one before.
    if (auto *w = dynamic_cast<const TCADWall *>(&source)) {
        Side = w->Side;
        ChainSide = true;
    }
}

void TCADWall::TrackInsertPoint(TCADDocument *document, TShiftState, const TVector3 &point)
{
    if (!document)
        return;
    TCADDevice *device = document->ActiveDevice();
    const TVector3 n = device ? device->DrawingPlane.Normal() : Plane.Normal();
    // The point is the snapped one: the side is chosen by where the snapped
    // pointer went, never by the pointer's wobble inside a grid step.
    auto sideOf = [&](const TVector3 &r, const TVector3 &p, const TVector3 &d) {
        const TVector3 rp = VectorSub(p, r);
        const double s = VectorDot(rp, VectorCross(n, VectorNormalize(d)));
        // A point on the line (to rounding) keeps the side.
        if (std::fabs(s) <= 1e-9 * std::max(VectorLength(rp), VectorLength(d)))
            return;
        Side = s < 0 ? 1 : 0;
    };
    if (document->State() == stInsert || document->State() == stPlace) {
        if (ChainSide || document->State() == stInsert) {
            FTracked = false;
            return;
        }
        // The body lies where the pointer last stood off the axis that the
        // pointer now gives: a move off the line and back onto it leaves the
        // body on the side of the move.
        const TVector3 r = document->UserBox().BasePoint, d = VectorSub(point, r);
        if (FTracked && VectorLength(d) > 0)
            sideOf(r, FTrackedPoint, d);
        FTrackedPoint = point;
        FTracked = true;
        return;
    }
    if (document->State() != stDragShapes || HotHandle < 0 || !HandlePainter() ||
        HandlePainter()->GetHandleCount() < 2)
        return;
    const TCADHandle *h = HandlePainter()->GetHandle(HotHandle);
    if (!h || h->Kind != 11)
        return;
    const TVector3 d = VectorSub(HandlePainter()->Handles[1].DragPoint, HandlePainter()->Handles[0].DragPoint);
    if (VectorLength(d) > 0)
        sideOf(h->DragPoint, point, d);
}

void TCADWall::UpdateHandles(TCADDevice &device)
{
    CreateHandlePainter();
    TCADHandlePainter &p = *HandlePainter();
    const double L = VectorDot(DocSize(), Plane.Axis1()), T = VectorDot(DocSize(), Plane.Axis2());
    p.SetHandleCount(4);
    if (Side == 0) {
        p.SetHandle(0, Plane, 0, 0, 11);
        p.SetHandle(1, Plane, L, 0, 11);
        p.SetHandle(2, Plane, L, T, 11);
        p.SetHandle(3, Plane, 0, T, 11);
    } else {
        p.SetHandle(0, Plane, 0, T, 11);
        p.SetHandle(1, Plane, L, T, 11);
        p.SetHandle(2, Plane, L, 0, 11);
        p.SetHandle(3, Plane, 0, 0, 11);
    }
    p.SetDragLineCount(0);
    p.Outline.assign(Corners.begin(), Corners.end());
    for (TCADShape *m : MagnetShapes())
        m->UpdateHandles(device);
}

void TCADWall::DragHandle(TCADDevice &device, const TVector2 &delta, cad::TMatrix4 &matrix, int handleIndex, int kind,
                          bool noAngleSnap)
{
    TCADShape::DragHandle(device, delta, matrix, handleIndex, kind, noAngleSnap);
    if (kind != 11 || !HandlePainter() || HandlePainter()->GetHandleCount() < 4) {
        DragAcross = Across;
        return;
    }
    auto &h = HandlePainter()->Handles;
    const int i0 = handleIndex <= 1 ? 0 : 3, i1 = handleIndex <= 1 ? 1 : 2;
    TVector3 P = h[size_t(i0)].DragPoint, Q = h[size_t(i1)].DragPoint;
    TVector3 v = VectorSub(Q, P);
    if (SnapAxis(v)) {
        if (handleIndex == 1 || handleIndex == 2) {
            Q = VectorAdd(P, v);
            h[size_t(i1)].DragPoint = Q;
        } else {
            P = VectorSub(Q, v);
            h[size_t(i0)].DragPoint = P;
        }
        if (Document())
            Document()->LastTrackPoint = handleIndex == 1 || handleIndex == 2 ? Q : P;
    }
    const TVector3 n = Plane.Normal();
    DragAcross = VectorLength(v) > 0 ? VectorCross(n, VectorNormalize(v)) : Across;
    if (Thickness == 0)
        DragOrigin = P;
    else {
        const auto c = ComputeCorners(P, Q, Thickness, DragAcross);
        DragOrigin = Side == 0 ? c[0] : c[3];
    }
    DragAngle = VectorScale(n, PlanAngle(Plane, v) / DegreeFactor);
    matrix = RotationMatrix(n, VectorDot(DragAngle, n) - VectorDot(DocAngle(), n));
    DragSize = PlanVector(Plane, PlanLength(Plane, v), Thickness);
}

void TCADWall::ApplyDrag()
{
    if (!HandlePainter() || HandlePainter()->GetHandleCount() < 4) {
        TCADShape::ApplyDrag();
        return;
    }
    auto &h = HandlePainter()->Handles;
    if (HotHandle < 0) {
        // The whole wall moves.
        MoveAxis(VectorAdd(Corners[0], VectorSub(DragOrigin, DocOrigin())), VectorSub(Corners[1], Corners[0]));
        return;
    }
    const TVector3 P = h[HotHandle > 1 ? 3 : 0].DragPoint, Q = h[HotHandle > 1 ? 2 : 1].DragPoint;
    SetAxis(P, VectorSub(Q, P));
}

void TCADWall::PaintGhost(TCADDevice &device, const TVector3 &start, const TVector3 &across, const TVector3 &end)
{
    if (Thickness <= 0) {
        device.DrawLine(start, end);
        return;
    }
    const auto c = ComputeCorners(start, end, Thickness, across);
    device.BeginPath();
    device.DrawPolyline(TAVector3(c.begin(), c.end()), 4);
    device.CloseFigure();
    device.EndPath();
}

void TCADWall::PaintBoundingRect(TCADDevice &device, const cad::TBox &box, const TCADPlane &)
{
    const TVector3 s = box.Min;
    TVector3 e = box.Max;
    TVector3 v = VectorSub(e, s);
    if (SnapAxis(v)) {
        e = VectorAdd(s, v);
        if (Document())
            Document()->LastTrackPoint = e;
    }
    const TVector3 across = VectorLength(v) > 0 ? VectorCross(Plane.Normal(), VectorNormalize(v)) : Across;
    PaintGhost(device, s, across, e);
}

void TCADWall::PaintDragging(TCADDevice &device)
{
    if (!HandlePainter() || HandlePainter()->GetHandleCount() < 2)
        return;
    TCADColor c;
    GetRubberBandColor(c);
    device.Pen.SetColor(c);
    device.Pen.SetStyle(2);
    device.Pen.SetWidth(1);
    const int h = HotHandle >= 0 ? HotHandle : 0, partner = HotHandle >= 0 ? (HotHandle ^ 1) : 1;
    auto &hs = HandlePainter()->Handles;
    PaintGhost(device, hs[size_t(h)].DragPoint, DragAcross, hs[size_t(partner)].DragPoint);
}

void TCADWall::PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix)
{
    if (!IsEditableLayer(this) || !ShowFill)
        return;
    TCADWallBase::PaintOverlay(device, matrix);
    device.Pen.SetStyle(5);
    const cad::TMatrix4 inv = Inverse(matrix);
    TAVector3 pts;
    auto *straight = dynamic_cast<model::TKelvoWall *>(Model);
    model::PRegion drawn;
    if (!straight || !straight->Floor() || !straight->Floor()->DrawnWallBody(straight, drawn)) {
        for (const TVector3 &c : Corners)
            pts.push_back(VectorTransform(c, inv));
        device.DrawPolygon(pts, 4, 0, false);
        return;
    }
    // The part the walls before it leave: each contour closed by its first point, as rooms are.
    if (!drawn)
        return;
    TCADIndexList runs;
    auto add = [&](const model::TContour &c) {
        for (const model::TRegionVertex &v : c.V)
            pts.push_back(VectorTransform(Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(v.P)), inv));
        pts.push_back(VectorTransform(Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(c.V[0].P)), inv));
        runs.Add(c.Count() + 1);
    };
    for (const model::TArea &a : drawn->Areas) {
        add(a.Outer);
        for (const model::TContour &h : a.Holes)
            add(h);
    }
    if (runs.Count() == 1)
        device.DrawPolygon(pts, int(pts.size()), 0, false);
    else
        device.DrawPolyPolygon(pts, runs.Items);
}

void TCADWall::GetOSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests kinds, int tolerance,
                              const TVector3 *reference, const TPoint &mouse, TCADShape *dragged)
{
    if (dynamic_cast<TCADWallBase *>(dragged) || dynamic_cast<TCADRoof *>(dragged)) {
        for (int i = 0; i < 4; ++i) {
            TOSnapInfo r;
            OSnapLine(device, Corners[size_t(i)], Corners[size_t((i + 1) % 4)], r, kinds, tolerance, reference, mouse);
            list.AddSnapPoint(r, this);
        }
        return;
    }
    auto *split = dynamic_cast<TCADSplitWall *>(dragged);
    if (!split || !dynamic_cast<TCADWallBase *>(split->MagnetHost()))
        return;
    const TVector3 f0 = Side == 0 ? Corners[0] : Corners[3], f1 = Side == 0 ? Corners[1] : Corners[2];
    const TVector3 fd = VectorLength(VectorSub(f1, f0)) > 0 ? VectorNormalize(VectorSub(f1, f0)) : Plane.Axis1();
    for (auto face : {std::pair{0, 1}, std::pair{3, 2}}) {
        TOSnapInfo hit;
        OSnapLine(device, Corners[size_t(face.first)], Corners[size_t(face.second)], hit, OSnapBit(ohtNear), tolerance,
                  reference, mouse);
        if (hit.Kind == ohtNone)
            continue;
        const double t = VectorDot(VectorSub(hit.Point, f0), fd);
        bool inside = false;
        for (TCADShape *m : MagnetShapes()) {
            auto *item = dynamic_cast<TCADWallItem *>(m);
            if (!item || item->DocSize().X <= 0)
                continue;
            const double x = item->DocOrigin().X;
            if (x <= t && t <= x + item->DocSize().X) {
                inside = true;
                const cad::TMatrix4 mm = MatrixMultiply(item->Matrix(), item->GetMagnetMatrix());
                const double w = item->DocSize().X, h = item->DocSize().Y;
                for (const TVector3 &lp : {TVector3{0, 0, 0}, TVector3{w, 0, 0}, TVector3{w, h, 0}, TVector3{0, h, 0}}) {
                    TOSnapInfo r;
                    TestOSnapPoint(device, VectorTransform(lp, mm), mouse, r, tolerance);
                    list.AddSnapPoint(r, this);
                }
            }
        }
        if (!inside)
            list.AddSnapPoint(hit, this);
    }
}

TCADWallBase *TCADWall::Split(TCADSplitWall *splitter)
{
    if (!splitter)
        return nullptr;
    const double d = splitter->SplitPosition;
    if (!(d > 0 && d < Length))
        return nullptr;
    std::vector<TCADWallItem *> items;
    for (TCADShape *m : MagnetShapes())
        if (auto *it = dynamic_cast<TCADWallItem *>(m))
            items.push_back(it);
    // A cut through a window or door would leave it overhanging the first wall's new end.
    for (TCADWallItem *it : items) {
        const double x = it->DocOrigin().X;
        if (it->DocSize().X > 0 && x < d && d < x + it->DocSize().X)
            return nullptr;
    }
    const TVector3 u = VectorNormalize(VectorSub(Corners[1], Corners[0]));
    const TVector3 c0 = Corners[0];
    const double oldLength = Length;
    auto *w = new TCADWall(Document());
    w->SetLayer(Layer());
    Document()->AddShape(w);
    w->Side = Side;
    w->Assign(*this);
    for (TCADWallItem *it : items)
        it->SetMagnet(nullptr);
    SetAxis(c0, VectorScale(u, d));
    w->SetAxis(VectorAddScaled(c0, u, d), VectorScale(u, oldLength - d));
    for (TCADWallItem *it : items) {
        const double x = it->DocOrigin().X;
        if (x < d) {
            it->SetMagnet(this);
            it->Wall = this;
            continue;
        }
        const double nx = std::max(0.0, x - d);
        if (it->Model && Model && w->Model) {
            std::unique_ptr<model::TKelvoWallItem> mi = Model->RemoveWallItem(it->Model, false);
            if (mi) {
                mi->SetOrigine(nx);
                w->Model->AttachWallItem(std::move(mi));
            }
        }
        it->SetMagnet(w);
        it->Wall = w;
        it->SetDocBounds(TVector3{nx, it->DocOrigin().Y, it->DocOrigin().Z}, it->DocSize());
    }
    if (w->Model && Model)
        Model->AssignTo(*w->Model);
    return w;
}

TCADWall *TCADWall::CreateFromModel(TCADDocument *document, TKelvoOutlineManager *manager, model::TKelvoWall *wall,
                                    double thickness)
{
    auto s = std::make_unique<TCADWall>(document);
    s->Side = wall->SensoOrario() ? 1 : 0;
    const TVector3 p1 = s->Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(wall->GetP1()));
    const TVector3 p2 = s->Plane.PlaneToWorld(TKelvoOutlineManager::PointFromGrid(wall->GetP2()));
    try {
        s->SetThickness(thickness);
        s->SetAxis(p1, VectorSub(p2, p1));
    } catch (...) {
        return nullptr;
    }
    s->SetOwner(manager);
    s->Model = wall;
    wall->SetShape(AsModelShape(s.get()));
    TCADWall *r = s.release();
    document->AddShape(r);
    return r;
}

// ---------------------------------------------------------------- split tool

TCADSplitWall::TCADSplitWall(TCADDocument *document) : TCADShape(document) { TCADSplitWall::SetDefaults(); }

void TCADSplitWall::SetDefaults()
{
    TCADShape::SetDefaults();
    SplitPosition = 0;
    MagnetParams().LockX = false;
    MagnetParams().LockY = true;
    MagnetParams().LockZ = true;
    MagnetParams().SelfAnchor = MagnetParams().HostAnchor = ZeroVector;
    Rotatable = Editable = Sizeable = Movable = false;
}

void TCADSplitWall::AcceptMagnetHost(TCADShape *&host, const TVector3 &point)
{
    TCADShape::AcceptMagnetHost(host, point);
    auto *w = dynamic_cast<TCADWallBase *>(host);
    if (!w || !IsEditableLayer(w)) {
        host = nullptr;
        return;
    }
    if (auto *rw = dynamic_cast<TCADRoundWall *>(w)) {
        model::TKelvoRoundWall *m = rw->RoundModel();
        if (!m || !model::IsValidArcPosition(m->Arc().LocatePoint(point, false))) {
            host = nullptr;
            return;
        }
        MagnetParams().LockX = MagnetParams().LockY = MagnetParams().LockZ = false;
    } else {
        MagnetParams().LockX = false;
        MagnetParams().LockY = MagnetParams().LockZ = true;
    }
}

void TCADSplitWall::SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent)
{
    TCADShape::SetDocRect(device, point, extent);
    if (auto *rw = dynamic_cast<TCADRoundWall *>(MagnetHost())) {
        if (model::TKelvoRoundWall *m = rw->RoundModel())
            SplitPosition =
                m->Arc().LocatePoint(VectorTransform(ZeroVector, MatrixMultiply(Matrix(), GetMagnetMatrix())), true).Angle;
    } else if (MagnetHost())
        SplitPosition = DocOrigin().X;
}

void TCADSplitWall::PaintBoundingRect(TCADDevice &device, const cad::TBox &box, const TCADPlane &)
{
    auto *host = dynamic_cast<TCADWallBase *>(MagnetHost());
    if (!host)
        return;
    DepthTestOff depth(device);
    TVector3 P = VectorTransform(box.Min, GetMagnetMatrix()), d, a;
    if (auto *rw = dynamic_cast<TCADRoundWall *>(host)) {
        model::TKelvoRoundWall *m = rw->RoundModel();
        if (!m)
            return;
        const model::TArcLocation l = m->Arc().LocatePoint(P, false);
        if (!model::IsValidArcPosition(l))
            return;
        P = l.Point;
        d = l.Direction;
        a = l.Normal;
    } else if (auto *w = dynamic_cast<TCADWall *>(host)) {
        const TVector3 f = VectorSub(w->Corners[1], w->Corners[0]);
        d = VectorLength(f) > 0 ? VectorNormalize(f) : XAxis;
        a = VectorCross(ZAxis, d);
    } else
        return;
    device.Pen.SetStyle(0);
    device.DrawLine(P, VectorAddScaled(P, a, host->Thickness));
    double s = std::max(host->Thickness, 0.08);
    const double z = device.GetZoomFactor();
    if (z > 0)
        s = std::min(s, 40 / z);
    const TVector3 C = VectorAddScaled(P, a, host->Thickness / 2);
    device.DrawLine(VectorAddScaled(C, d, -1.3 * s), VectorAddScaled(C, d, 1.3 * s));
    device.Brush.SetStyle(0);
    device.Brush.SetColor(device.Pen.Color());
    for (double k : {-1.0, 1.0}) {
        const TVector3 tip = VectorAddScaled(C, d, k * 1.3 * s), base = VectorAddScaled(C, d, k * 0.3 * s);
        device.DrawPolygon(TAVector3{tip, VectorAddScaled(base, a, 0.25 * s), VectorAddScaled(base, a, -0.25 * s)}, 3, 0,
                           false);
    }
}

} // namespace kelvo::layout
