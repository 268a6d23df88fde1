#include "cad/CADShape.h"

#include "cad/CADDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADHandles.h"
#include "cad/CADLayers.h"
#include "cad/CADLocali.h"
#include "cad/CADUtil.h"
#include "cad/CADXml.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace kelvo::cad {

namespace {
std::deque<TCADShapeClassInfo> &Registry()
{
    static std::deque<TCADShapeClassInfo> registry;
    return registry;
}

double Comp(const TVector3 &v, int k) { return k == 0 ? v.X : k == 1 ? v.Y : v.Z; }
void SetComp(TVector3 &v, int k, double x) { (k == 0 ? v.X : k == 1 ? v.Y : v.Z) = x; }

// Paint lock of the document's devices, released also when an exception passes.
struct DevicesLock {
    explicit DevicesLock(TCADDocument *d) : doc(d)
    {
        if (doc)
            doc->BeginDevicesUpdate();
    }
    ~DevicesLock()
    {
        if (doc)
            doc->EndDevicesUpdate();
    }
    TCADDocument *doc;
};

TVector3 ReadVectorIfPresent(TXmlReader *reader, const std::string &name, const TVector3 &def)
{
    return reader->SectionExists(name) ? reader->ReadVector(def, name) : def;
}
} // namespace

// ---------------------------------------------------------------- registry

void RegisterShapeClass(const std::string &name, std::function<std::unique_ptr<TCADShape>(TCADDocument *)> create)
{
    if (FindShapeClassIndex(name) >= 0)
        return;
    Registry().push_back(TCADShapeClassInfo{name, std::move(create)});
}

int FindShapeClassIndex(const std::string &name)
{
    auto &r = Registry();
    for (size_t i = 0; i < r.size(); ++i)
        if (CADSameText(r[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

TCADShapeClass FindShapeClass(const std::string &name)
{
    int i = FindShapeClassIndex(name);
    return i < 0 ? nullptr : &Registry()[static_cast<size_t>(i)];
}

std::vector<std::string> RegisteredShapeClasses()
{
    std::vector<std::string> out;
    for (const auto &c : Registry())
        out.push_back(c.Name);
    return out;
}

void RegisterCADShapeClasses()
{
    RegisterShapeClass("TCADShape", [](TCADDocument *d) { return std::make_unique<TCADShape>(d); });
}

// ---------------------------------------------------------------- life

TCADShape::TCADShape(TCADDocument *document) : FDocument(document), FMirrorParams(this)
{
    Assert(document != nullptr, kCADShapeUnit, "Documento assegnato");
    Assert(document->Layers().Current() != nullptr, kCADShapeUnit, "Layer corrente");
    FLayer = document->Layers().Current();
    FLevel = document->CurrentLevel;
    HotHandle = -1;
    TCADShape::SetDefaults();
}

TCADShape::~TCADShape()
{
    FDestroying = true;
    // Detach from the host without moving the shape (it is going away).
    if (FMagnetHost) {
        auto &list = FMagnetHost->FMagnetShapes;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) {
            list.erase(it);
            if (!FMagnetHost->FDestroying)
                FMagnetHost->MagnetShapesChanged();
        }
        FMagnetHost = nullptr;
    }
    for (TCADShape *m : FMagnetShapes)
        m->FMagnetHost = nullptr;
    FMagnetShapes.clear();
    // Children linked to each other as host and attached shape let go first.
    for (auto &c : FChildren) {
        c->FMagnetHost = nullptr;
        c->FMagnetShapes.clear();
    }
    FChildren.clear();
    if (FDocument && !FReleased)
        FDocument->ShapeDestroyed(this);
}

void TCADShape::SetDefaults()
{
    ChildAnchors = caProportional | caKeepOriginX | caKeepOriginY;
    Editable = Movable = Sizeable = Deletable = Selectable = Rotatable = true;
    IncludeInExtents = true;
    KeepAspectRatio = false;
    OSnapEnabled = true;
    MinSize = MaxSize = ZeroVector;
    FModified = false;
    FUpdateCount = 0;
    FChangePending = FInvalidatePending = false;
    FDocAngle = FDocSize = FDocOrigin = ZeroVector;
    FAxisMask = OneVector;
    Margins = {};
    PlaceCursor = InsertCursor = crCross;
    FSelected = false;
    FVisible = true;
    HotHandle = -1;
    FInsertStep = FInsertStepCount = 1;
    SelfOSnapKinds = 0;
    SymmetricResize = false;
    ShowHint = false;
    Hint.clear();
}

void TCADShape::Assign(const TCADShape &source) { SetLayer(source.FLayer); }

// ---------------------------------------------------------------- permissions

bool TCADShape::IsShown() const { return FVisible && FLayer->On(); }
bool TCADShape::GetSelected() const { return FSelected && FLayer->IsSelectable(); }
bool TCADShape::CanSelect() const { return Selectable && FLayer->IsSelectable(); }
bool TCADShape::CanMove() const { return Movable && FLayer->IsEditable(); }
bool TCADShape::CanResize() const { return Sizeable && FLayer->IsEditable(); }
bool TCADShape::CanRotate() const { return Rotatable && FLayer->IsEditable(); }
bool TCADShape::CanDelete() const { return Deletable && FLayer->IsEditable(); }
bool TCADShape::CanEdit() const { return Editable && FLayer->IsEditable(); }
bool TCADShape::IsCopyable() const { return CanCopy() && FLayer->IsEditable(); }
bool TCADShape::CanOSnap() const { return OSnapEnabled && FLayer->IsEditable(); }
bool TCADShape::IsPrintable() const { return IsShown() && FLayer->On() && FLayer->Ptr; }

// ---------------------------------------------------------------- tree

TCADShape *TCADShape::GetChild(int index) const
{
    return index >= 0 && index < GetChildCount() ? FChildren[static_cast<size_t>(index)].get() : nullptr;
}

int TCADShape::IndexOfChild(const TCADShape *shape) const
{
    for (size_t i = 0; i < FChildren.size(); ++i)
        if (FChildren[i].get() == shape)
            return static_cast<int>(i);
    return -1;
}

void TCADShape::SetParent(TCADShape *shape)
{
    if (shape == FParent)
        return;
    FParent = shape;
    Invalidate();
}

int TCADShape::InsertAt(TCADShape *shape, bool onTop)
{
    if (!shape)
        return -1;
    std::unique_ptr<TCADShape> owned(shape);
    int index;
    {
        DevicesLock lock(FDocument);
        try {
            const int level = shape->GetLevel();
            auto it = onTop ? std::upper_bound(FChildren.begin(), FChildren.end(), level,
                                               [](int l, const std::unique_ptr<TCADShape> &c) { return l < c->GetLevel(); })
                            : std::lower_bound(FChildren.begin(), FChildren.end(), level,
                                               [](const std::unique_ptr<TCADShape> &c, int l) { return c->GetLevel() < l; });
            index = static_cast<int>(it - FChildren.begin());
            FChildren.insert(it, std::move(owned));
            shape->SetParent(this);
            if (FDocument && FDocument->AutoRange())
                FDocument->ExtendAutoRange(shape, true);
        } catch (...) {
            Changed();
            throw;
        }
    }
    Changed();
    return index;
}

int TCADShape::AddChild(TCADShape *shape) { return InsertAt(shape, true); }
int TCADShape::InsertChild(TCADShape *shape) { return InsertAt(shape, false); }

void TCADShape::DeleteChild(int index)
{
    TCADShape *child = GetChild(index);
    if (!child)
        return;
    {
        DevicesLock lock(FDocument);
        child->SetSelected(false);
        if (FDocument) {
            FDocument->ShapeDestroyed(child);
            child->FReleased = true;
        }
        bool removed = false;
        for (int k = static_cast<int>(child->FMagnetShapes.size()) - 1; k >= 0; --k) {
            if (k >= static_cast<int>(child->FMagnetShapes.size()))
                continue;
            TCADShape *m = child->FMagnetShapes[static_cast<size_t>(k)];
            int mi = IndexOfChild(m);
            if (mi >= 0) {
                DeleteChild(mi);
                removed = true;
            }
        }
        // Detach without moving: the shape is about to be freed.
        if (child->FMagnetHost) {
            auto &list = child->FMagnetHost->FMagnetShapes;
            list.erase(std::remove(list.begin(), list.end(), child), list.end());
            child->FMagnetHost->MagnetShapesChanged();
            child->FMagnetHost = nullptr;
        }
        child->SetParent(nullptr);
        if (FDocument && FDocument->AutoRange())
            FDocument->ExtendAutoRange(child, false);
        int at = removed ? IndexOfChild(child) : index;
        if (at >= 0) {
            std::unique_ptr<TCADShape> dying = std::move(FChildren[static_cast<size_t>(at)]);
            FChildren.erase(FChildren.begin() + at);
            dying.reset();
        }
    }
    Changed();
}

TCADShape *TCADShape::ExtractChild(TCADShape *shape)
{
    if (!shape)
        return nullptr;
    int at = IndexOfChild(shape);
    if (at < 0)
        return nullptr;
    {
        DevicesLock lock(FDocument);
        shape->SetSelected(false);
        shape->SetParent(nullptr);
        FChildren[static_cast<size_t>(at)].release();
        FChildren.erase(FChildren.begin() + at);
        if (FDocument && FDocument->AutoRange())
            FDocument->ExtendAutoRange(shape, false);
    }
    Changed();
    return shape;
}

void TCADShape::ExchangeChildren(int i, int j)
{
    if (i == j || !GetChild(i) || !GetChild(j))
        return;
    Assert(GetChild(i)->GetLevel() == GetChild(j)->GetLevel(), kCADShapeUnit, "Livelli uguali");
    {
        DevicesLock lock(FDocument);
        std::swap(FChildren[static_cast<size_t>(i)], FChildren[static_cast<size_t>(j)]);
    }
    Changed();
}

void TCADShape::ClearChildren()
{
    while (GetChildCount() > 0)
        DeleteChild(0);
}

void TCADPage::Clear()
{
    while (GetChildCount() > 0)
        DeleteChild(0);
}

void TCADShape::SetLevel(int value)
{
    if (value == FLevel)
        return;
    TCADShape *parent = FParent;
    std::unique_ptr<TCADShape> self;
    if (parent) {
        int at = parent->IndexOfChild(this);
        Assert(at >= 0, kCADShapeUnit, "Genitore del shape");
        self = std::move(parent->FChildren[static_cast<size_t>(at)]);
        parent->FChildren.erase(parent->FChildren.begin() + at);
    }
    FLevel = value;
    for (TCADShape *m : std::vector<TCADShape *>(FMagnetShapes))
        m->SetLevel(value);
    if (parent) {
        self.release();
        FParent = nullptr;
        parent->AddChild(this);
    }
}

void TCADShape::SetLayer(TCADLayer *layer)
{
    Assert(layer != nullptr, kCADShapeUnit, "Layer assegnato");
    if (layer == FLayer)
        return;
    FDocument->BeginUpdate(false);
    try {
        FLayer = layer;
        for (TCADShape *m : std::vector<TCADShape *>(FMagnetShapes))
            m->SetLayer(layer);
        Changed();
        Invalidate();
    } catch (...) {
        FDocument->EndUpdate();
        throw;
    }
    FDocument->EndUpdate();
}

// ---------------------------------------------------------------- state and notification

void TCADShape::SetSelected(bool value)
{
    if ((value && !CanSelect()) || value == FSelected)
        return;
    FSelected = value;
    if (FDocument) {
        if (value && IsShown() && FDocument->ActiveDevice())
            UpdateHandles(*FDocument->ActiveDevice());
        FDocument->DoSelectionChanged();
    }
    Invalidate();
}

void TCADShape::SetSelectable(bool value)
{
    Selectable = value;
    if (!value)
        FSelected = false;
}

void TCADShape::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    if (!value)
        SetSelected(false);
    FVisible = value;
    if (value && FSelected && FDocument->ActiveDevice())
        UpdateHandles(*FDocument->ActiveDevice());
    InvalidateDocument();
    Changed();
}

void TCADShape::SetScaleChildren(bool value)
{
    ScaleChildren = value;
    Invalidate();
}

void TCADShape::SetInsertStep(int value) { FInsertStep = std::min(value, FInsertStepCount); }

void TCADShape::SetInsertStepCount(int value)
{
    if (value == FInsertStepCount)
        return;
    FInsertStepCount = value;
    FInsertStep = std::min(FInsertStep, FInsertStepCount);
}

void TCADShape::StartEdit()
{
    if (CanEdit())
        FDocument->BeginEditShape(this);
}

void TCADShape::BeginEdit()
{
    if (OnEdit)
        OnEdit(this);
}

void TCADShape::Invalidate()
{
    if (FVisible && FParent)
        InvalidateDocument();
}

void TCADShape::InvalidateDocument()
{
    if (FUpdateCount > 0) {
        FInvalidatePending = true;
        return;
    }
    if (FDocument)
        FDocument->InvalidateDevices(nullptr);
    FInvalidatePending = false;
}

void TCADShape::Changed()
{
    SetModified(true);
    if (FUpdateCount > 0) {
        FChangePending = true;
        return;
    }
    if (OnChange)
        OnChange(this);
    if (FDocument)
        FDocument->DoShapeChanged(this);
    FChangePending = false;
}

void TCADShape::SetModified(bool value)
{
    if (value != FModified) {
        FModified = value;
        if (!value)
            for (auto &c : FChildren)
                c->SetModified(false);
    }
    if (value) {
        if (FParent)
            FParent->SetModified(true);
        if (FDocument)
            FDocument->SetModified(true);
    }
}

void TCADShape::EndUpdate()
{
    if (FUpdateCount <= 0) {
        // An unbalanced close must not shift every later bracket.
        FUpdateCount = 0;
        throw EAssertionFailed(detail::kEndUpdateMsg);
    }
    if (--FUpdateCount > 0)
        return;
    if (FInvalidatePending)
        InvalidateDocument();
    if (FChangePending)
        Changed();
}

void TCADShape::EndLoad()
{
    if (FLoadCount > 0)
        --FLoadCount;
}

// ---------------------------------------------------------------- painting

void TCADShape::PreparePen(TCADDevice &device) { device.Pen.SetStyle(GetSelected() ? 2 : 0); }

void TCADShape::Paint(TCADDevice &device)
{
    TMatrix4 m;
    bool skip = false;
    device.BeginShape(this, m, skip);
    try {
        const bool output = device.IsExportDevice();
        if (!skip && (output ? IsPrintable() : IsShown())) {
            PreparePen(device);
            PaintOverlay(device, m);
        }
        std::vector<TCADShape *> last;
        for (auto &c : FChildren) {
            if (output && c->IsPaintedLast())
                last.push_back(c.get());
            else
                c->Paint(device);
        }
        for (TCADShape *c : last)
            c->Paint(device);
        for (auto &c : FChildren)
            if (c->HasLabel())
                c->PaintLabelPass(device);
    } catch (...) {
        device.EndShape();
        throw;
    }
    device.EndShape();
}

void TCADShape::PaintLabelPass(TCADDevice &device)
{
    TMatrix4 m;
    bool skip = false;
    device.BeginShape(this, m, skip);
    try {
        if (!skip && (device.IsExportDevice() ? IsPrintable() : IsShown()))
            PaintLabelOverlay(device, m);
    } catch (...) {
        device.EndShape();
        throw;
    }
    device.EndShape();
}

void TCADShape::PaintHandles(TCADDevice &device)
{
    if (FDocument && FHandlePainter)
        FHandlePainter->Paint(device);
}

void TCADShape::PaintDragging(TCADDevice &device)
{
    if (FHandlePainter)
        FHandlePainter->PaintDragging(device);
}

void TCADShape::PaintDraggingTree(TCADDevice &device)
{
    if (!FDocument)
        return;
    PaintDragging(device);
    for (TCADShape *m : FMagnetShapes)
        m->PaintDraggingTree(device);
}

std::unique_ptr<TCADHandlePainter> TCADShape::CreatePainterOfClass() { return std::make_unique<TCADHandlePainter>(); }

void TCADShape::CreateHandlePainter()
{
    if (FHandlePainter)
        return;
    if (FDocument)
        FHandlePainter = FDocument->CreateHandlePainter(this);
    if (!FHandlePainter)
        FHandlePainter = CreatePainterOfClass();
    FHandlePainter->Shape = this;
}

void TCADShape::UpdateHandles(TCADDevice &device)
{
    CreateHandlePainter();
    FHandlePainter->UpdateHandles(device);
}

void TCADShape::GetRubberBandColor(TCADColor &color) const
{
    color = TCADColor{FDocument ? FDocument->HandleEdgeColor : TColor(0xFF3F00), 255};
}

void TCADShape::PaintBoundingRect(TCADDevice &device, const TBox &box, const TCADPlane &plane)
{
    if (FMagnetParams.RequiresHost && !FMagnetHost)
        return;
    const TVector3 p1 = box.Min, p2 = box.Max;
    TVector3 d = VectorSub(p2, p1);
    const double dx = VectorDot(d, plane.Axis1()), dy = VectorDot(d, plane.Axis2());
    TAVector3 pts{p1, VectorAddScaled(p1, plane.Axis1(), dx),
                  VectorAddScaled(VectorAddScaled(p1, plane.Axis1(), dx), plane.Axis2(), dy),
                  VectorAddScaled(p1, plane.Axis2(), dy)};
    if (FMagnetHost) {
        const TMatrix4 mm = GetMagnetMatrix();
        for (auto &p : pts)
            p = VectorTransform(p, mm);
    }
    pts.push_back(pts[0]);
    device.DrawPolyline(pts, 5);
}

// ---------------------------------------------------------------- geometry

TVector3 TCADShape::LocalToParent(const TVector3 &p) const
{
    TVector3 q = VectorTransform(p, FMatrix);
    return FMagnetHost ? VectorTransform(q, GetMagnetMatrix()) : q;
}

TVector3 TCADShape::LocalToWorld(const TVector3 &p) const
{
    TVector3 q = LocalToParent(p);
    return FParent ? FParent->LocalToWorld(q) : q;
}

std::array<TVector3, 8> TCADShape::GetCorners(bool withMargins) const
{
    TBox b{ZeroVector, FDocSize};
    if (withMargins) {
        b.Min = TVector3{-Margins[0], -Margins[1], -Margins[5]};
        b.Max = TVector3{FDocSize.X + Margins[3], FDocSize.Y + Margins[4], FDocSize.Z + Margins[2]};
    }
    return BoxCorners(b);
}

void TCADShape::GetBox(bool withMargins, TBox &box) const
{
    auto corners = GetCorners(withMargins);
    TVector3 lo = LocalToParent(corners[0]), hi = lo;
    for (const auto &c : corners) {
        TVector3 p = LocalToParent(c);
        lo = VectorMin(lo, p);
        hi = VectorMax(hi, p);
    }
    box = TBox{lo, hi};
}

void TCADShape::GetChildrenBox(TBox &box) const
{
    box = TBox{};
    for (size_t i = 0; i < FChildren.size(); ++i) {
        TBox b;
        FChildren[i]->GetBox(false, b);
        box = i == 0 ? b : BoxUnion(box, b);
    }
}

TMatrix4 TCADShape::GetMagnetMatrix() const
{
    TMatrix4 m = IdentityMatrix;
    for (const TCADShape *h = FMagnetHost; h; h = h->FMagnetHost)
        m = MatrixMultiply(m, h->FMatrix);
    return m;
}

TVector3 TCADShape::WorldToHost(const TVector3 &p) const
{
    std::vector<const TCADShape *> chain;
    for (const TCADShape *h = FMagnetHost; h; h = h->FMagnetHost)
        chain.push_back(h);
    TVector3 q = p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        q = VectorTransform(q, (*it)->FInverseMatrix);
    return q;
}

TMatrix4 TCADShape::GetDrawMatrix(const TCADPlane &plane) const
{
    TMatrix4 m = IdentityMatrix;
    const TCADMirrorParams &mp = FMirrorParams;
    if (mp.Mirror1 && mp.Mirror2) {
        TVector3 a = VectorCross(mp.MirrorAxis1, mp.MirrorAxis2);
        TVector3 t = VectorAdd(VectorScale(plane.Axis1(), VectorDot(FDocSize, plane.Axis1())),
                               VectorScale(plane.Axis2(), VectorDot(FDocSize, plane.Axis2())));
        m = MatrixMultiply(RotationMatrix(a, 180), TranslationMatrix(t));
    } else if (mp.Mirror1) {
        m = MatrixMultiply(RotationMatrix(mp.MirrorAxis1, 180),
                           TranslationMatrix(VectorScale(plane.Axis2(), VectorDot(FDocSize, plane.Axis2()))));
    } else if (mp.Mirror2) {
        m = MatrixMultiply(RotationMatrix(plane.Axis2(), 180),
                           TranslationMatrix(VectorScale(plane.Axis1(), VectorDot(FDocSize, plane.Axis1()))));
    }
    m = MatrixMultiply(m, FMatrix);
    if (FMagnetHost)
        m = MatrixMultiply(m, GetMagnetMatrix());
    for (const TCADShape *p = FParent; p; p = p->FParent)
        m = MatrixMultiply(m, p->FMatrix);
    return m;
}

void TCADShape::LayoutChildAxis(double s0, double s1, bool center, bool size, bool keepOrigin, bool fill, double &o,
                                double &s) const
{
    if (s0 != 0) {
        const double k = s1 / s0;
        if (center) {
            const double c = k * (o + s / 2);
            if (size)
                s *= k;
            o = c - s / 2;
        } else if (keepOrigin) {
            if (size)
                s *= k;
        } else {
            const double oldS = s;
            if (size)
                s *= k;
            o = (o + oldS) - s;
        }
    } else {
        if (center || keepOrigin)
            o = 0;
        if (size || fill)
            s = s1;
    }
}

void TCADShape::FollowHost(TCADShape *a, const TVector3 &oldHostSize, const TVector3 &newHostSize)
{
    TVector3 k{oldHostSize.X != 0 ? newHostSize.X / oldHostSize.X : 1,
               oldHostSize.Y != 0 ? newHostSize.Y / oldHostSize.Y : 1,
               oldHostSize.Z != 0 ? newHostSize.Z / oldHostSize.Z : 1};
    TVector3 position = VectorMul(a->FDocOrigin, k);
    TVector3 size = a->FDocSize;
    a->ApplyHostSize(size, newHostSize);
    a->PlaceOnHost(position, size, newHostSize);
    a->SetDocBounds(position, size);
}

void TCADShape::SetDocTransform(const TVector3 &origin, const TVector3 &size, const TVector3 &angle)
{
    FAxisMask = TVector3{size.X != 0 ? 1.0 : 0.0, size.Y != 0 ? 1.0 : 0.0, size.Z != 0 ? 1.0 : 0.0};
    const bool sizeChanged = !VectorEqual(size, FDocSize);
    const bool placeChanged = !VectorEqual(origin, FDocOrigin) || !VectorEqual(angle, FDocAngle);
    if (!sizeChanged && !placeChanged)
        return;
    const TVector3 oldSize = FDocSize;
    if (ScaleChildren && sizeChanged) {
        try {
            for (auto &c : FChildren) {
                TVector3 o = c->FDocOrigin, s = c->FDocSize;
                const uint16_t an = c->ChildAnchors;
                for (int k = 0; k < 3; ++k) {
                    bool ce, sz, ko, fi;
                    if (an & caProportional) {
                        ce = true;
                        sz = CanResize();
                        ko = fi = false;
                    } else {
                        ce = an & (caCenterX << k);
                        sz = an & (caSizeX << k);
                        ko = an & (caKeepOriginX << k);
                        fi = an & (caFillX << k);
                    }
                    double ov = Comp(o, k), sv = Comp(s, k);
                    LayoutChildAxis(Comp(oldSize, k), Comp(size, k), ce, sz, ko, fi, ov, sv);
                    SetComp(o, k, ov);
                    SetComp(s, k, sv);
                }
                c->SetDocBounds(o, s);
            }
        } catch (const EAbort &) {
            // A child that silently declines the new size ends the re-layout; anything else is an error.
        }
    }
    FDocOrigin = origin;
    FDocSize = size;
    FDocAngle = angle;
    if (placeChanged) {
        FMatrix = MatrixMultiply(EulerMatrix(FDocAngle), TranslationMatrix(FDocOrigin));
        FInverseMatrix = FMatrix;
        if (std::fabs(MatrixDeterminant(FInverseMatrix)) < 1e-40)
            FInverseMatrix = IdentityMatrix;
        else
            MatrixInvert(FInverseMatrix);
        if (FMagnetHost)
            FMagnetHost->MagnetShapesChanged();
    }
    for (TCADShape *a : std::vector<TCADShape *>(FMagnetShapes))
        FollowHost(a, oldSize, FDocSize);
    if (FSelected && FDocument && FDocument->ActiveDevice())
        UpdateHandles(*FDocument->ActiveDevice());
    if (FDocument && FDocument->AutoRange())
        FDocument->UpdateAutoRange();
    Invalidate();
    Changed();
    if (FDocument)
        FDocument->DoShapeChangePosition(this);
    if (OnTransform)
        OnTransform(this);
}

void TCADShape::SetDocBox(const TVector3 &origin, const TVector3 &size)
{
    FAxisMask = TVector3{size.X != 0 ? 1.0 : 0.0, size.Y != 0 ? 1.0 : 0.0, size.Z != 0 ? 1.0 : 0.0};
    TVector3 s = size, o = origin;
    AdjustSize(s, false);
    AdjustOrigin(o, s, false);
    SetDocBounds(o, s);
}

void TCADShape::SetDocRect(TCADDevice &, const TVector3 &point, const TVector3 &extent)
{
    TVector3 other = VectorAdd(point, extent);
    SetDocBox(VectorMin(point, other), VectorAbs(extent));
}

void TCADShape::RotateAboutCenter(const TVector3 &angle)
{
    if (VectorEqual(angle, FDocAngle))
        return;
    TVector3 h = VectorScale(FDocSize, 0.5);
    TVector3 o = VectorSub(VectorAdd(FDocOrigin, VectorTransform(h, EulerMatrix(FDocAngle))),
                           VectorTransform(h, EulerMatrix(angle)));
    SetDocTransform(o, FDocSize, angle);
}

void TCADShape::ConstrainAspect(TVector3 &size, const TVector3 &axis1, const TVector3 &axis2, double ratioN,
                                double ratio12) const
{
    if (VectorDot(FAxisMask, axis1) != 1 || VectorDot(FAxisMask, axis2) != 1)
        return;
    const TVector3 n = VectorCross(axis1, axis2);
    const bool nActive = VectorDot(FAxisMask, n) == 1;
    double l = VectorDot(size, axis1), m = VectorDot(size, axis2), r = VectorDot(size, n);
    if (m != 0 && l / m > ratio12)
        l = m * ratio12;
    else
        m = l / ratio12;
    if (nActive)
        r = l / ratioN;
    if (!VectorEqual(MinSize, ZeroVector)) {
        const double min1 = VectorDot(MinSize, axis1), min2 = VectorDot(MinSize, axis2), minN = VectorDot(MinSize, n);
        if (l < min1) {
            l = min1;
            m = l / ratio12;
        }
        if (m < min2) {
            m = min2;
            l = m * ratio12;
        }
        if (nActive) {
            r = l / ratioN;
            if (r < minN) {
                r = minN;
                l = r * ratioN;
                m = l / ratio12;
            }
        }
    }
    if (!VectorEqual(MaxSize, ZeroVector)) {
        const double max1 = VectorDot(MaxSize, axis1), max2 = VectorDot(MaxSize, axis2), maxN = VectorDot(MaxSize, n);
        if (max1 != 0 && l > max1) {
            l = max1;
            m = l / ratio12;
        }
        if (max2 != 0 && m > max2) {
            m = max2;
            l = m * ratio12;
        }
        if (nActive) {
            r = l / ratioN;
            if (maxN != 0 && r > maxN) {
                r = maxN;
                l = r * ratioN;
                m = l / ratio12;
            }
        }
    }
    size = VectorAdd(VectorAdd(VectorScale(axis1, l), VectorScale(axis2, m)), VectorScale(n, r));
}

bool TCADShape::AdjustSize(TVector3 &size, bool useLayer)
{
    const bool allowed = useLayer ? CanResize() : Sizeable;
    if (!allowed) {
        size = HostAdjustedSize(FDocSize);
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        double v = Comp(size, k);
        if (Comp(MaxSize, k) != 0)
            v = std::min(v, Comp(MaxSize, k));
        if (Comp(MinSize, k) != 0)
            v = std::max(v, Comp(MinSize, k));
        if (Comp(FAxisMask, k) == 1 && v <= 0.001)
            v = 0.001;
        SetComp(size, k, v);
    }
    if (KeepAspectRatio) {
        TCADDevice *device = FDocument ? FDocument->ActiveDevice() : nullptr;
        Assert(device != nullptr, kCADShapeUnit, "Device corrente");
        try {
            switch (device->GetDrawingPlaneType()) {
            case TCADPlaneType::planeXY: ConstrainAspect(size, XAxis, YAxis, AspectXZ, AspectXY); break;
            case TCADPlaneType::planeXZ: ConstrainAspect(size, XAxis, ZAxis, AspectXZ / AspectYZ, AspectXZ); break;
            case TCADPlaneType::planeYZ: ConstrainAspect(size, YAxis, ZAxis, AspectYZ / AspectXZ, AspectYZ); break;
            case TCADPlaneType::planeCustom: break;
            }
        } catch (const EAbort &) {
            // A silent abort leaves the proposed size as it was constrained so far.
        }
    }
    return true;
}

bool TCADShape::AdjustOrigin(TVector3 &origin, const TVector3 &size, bool useLayer)
{
    const bool allowed = useLayer ? CanMove() : Movable;
    if (!allowed && VectorEqual(size, FDocSize))
        origin = FDocOrigin;
    return allowed;
}

void TCADShape::UpdateAspectRatio()
{
    AspectXY = AspectXZ = AspectYZ = 1;
    if (FDocSize.Y != 0)
        AspectXY = FDocSize.X / FDocSize.Y;
    if (FDocSize.Z != 0) {
        AspectXZ = FDocSize.X / FDocSize.Z;
        AspectYZ = FDocSize.Y / FDocSize.Z;
    }
}

void TCADShape::ConstrainPlacePoint(const TVector3 &point, const TVector3 &basePoint, TVector3 &result)
{
    if (VectorEqual(MinSize, ZeroVector) && VectorEqual(MaxSize, ZeroVector)) {
        result = point;
        return;
    }
    TVector3 d = VectorSub(point, basePoint);
    for (int k = 0; k < 3; ++k) {
        double v = std::fabs(Comp(d, k));
        if (Comp(MinSize, k) != 0)
            v = std::max(v, Comp(MinSize, k));
        if (Comp(MaxSize, k) != 0)
            v = std::min(v, Comp(MaxSize, k));
        SetComp(d, k, Comp(d, k) < 0 ? -v : v);
    }
    result = VectorAdd(basePoint, d);
}

void TCADShape::FitToChildren()
{
    if (FChildren.empty())
        return;
    const TVector3 oldOrigin = FDocOrigin;
    TBox box;
    GetChildrenBox(box);
    const TVector3 shift = VectorSub(oldOrigin, box.Min);
    for (auto &c : FChildren)
        c->SetDocBounds(VectorAdd(c->FDocOrigin, shift), c->FDocSize);
    const bool scale = ScaleChildren;
    ScaleChildren = false;
    try {
        SetDocBox(box.Min, VectorSub(box.Max, box.Min));
    } catch (...) {
        ScaleChildren = scale;
        throw;
    }
    ScaleChildren = true;
    bool anyAspect = false;
    for (auto &c : FChildren)
        anyAspect = anyAspect || c->KeepAspectRatio;
    if (anyAspect)
        UpdateAspectRatio();
    for (auto &c : FChildren) {
        c->SetSelected(false);
        c->SetSelectable(false);
    }
}

TVector2 TCADShape::PlaneDeltaToLocal(const TCADPlane &plane, const TVector2 &delta) const
{
    TVector2 d = delta;
    if (FParent)
        d = FParent->PlaneDeltaToLocal(plane, d);
    if (FMagnetHost)
        d = FMagnetHost->PlaneDeltaToLocal(plane, d);
    const double a = DegToRad(plane.PointElevation(VectorAdd(FDocAngle, plane.Origin())));
    const double c = std::cos(a), s = std::sin(a);
    return TVector2{c * d.X + s * d.Y, -s * d.X + c * d.Y};
}

// ---------------------------------------------------------------- regions and hit tests

TCADRegion TCADShape::CreateFaceRegion(int, const TPoint &p1, const TPoint &p2, const TPoint &p3, const TPoint &p4)
{
    return TCADRegion(TCADRegion::Polygon{p1, p2, p3, p4});
}

TCADRegion TCADShape::CreateRegion(TCADDevice &device, const TBox &box, const TMatrix4 &matrix, int tolerancePixels)
{
    TBox b = box;
    if (tolerancePixels != 0 && device.GetZoomFactor() > 0) {
        const double t = tolerancePixels / device.GetZoomFactor();
        b.Min = VectorSub(b.Min, TVector3{t, t, t});
        b.Max = VectorAdd(b.Max, TVector3{t, t, t});
    }
    auto corners = BoxCorners(b);
    std::array<TPoint, 8> s;
    for (size_t i = 0; i < 8; ++i) {
        TVector3 w = VectorTransform(corners[i], matrix);
        if (FParent)
            w = FParent->LocalToWorld(w);
        s[i] = device.WorldToClient(w);
    }
    static const int faces[6][4] = {{1, 2, 6, 5}, {0, 3, 7, 4}, {0, 1, 2, 3}, {4, 5, 6, 7}, {2, 3, 7, 6}, {1, 0, 4, 5}};
    auto face = [&](int f) {
        return CreateFaceRegion(f, s[size_t(faces[f][0])], s[size_t(faces[f][1])], s[size_t(faces[f][2])],
                                s[size_t(faces[f][3])]);
    };
    const bool hasX = box.Max.X != box.Min.X, hasY = box.Max.Y != box.Min.Y, hasZ = box.Max.Z != box.Min.Z;
    if (!hasZ)
        return face(1);
    if (!hasX)
        return face(2);
    if (hasY) {
        TCADRegion r = face(0);
        for (int f = 1; f < 6; ++f)
            r.Union(face(f));
        return r;
    }
    return face(4);
}

TCADRegion TCADShape::CreateHitRegion(TCADDevice &device)
{
    TMatrix4 m = FMatrix;
    if (FMagnetHost)
        m = MatrixMultiply(m, GetMagnetMatrix());
    return CreateRegion(device, TBox{ZeroVector, FDocSize}, m, 3);
}

bool TCADShape::HitTest(TCADDevice &device, const TPoint &screenPoint)
{
    return CreateHitRegion(device).Contains(screenPoint);
}

bool TCADShape::IntersectsRect(TCADDevice &device, const TRect &rect, bool inside)
{
    TCADRegion r = CreateHitRegion(device);
    if (r.IsEmpty() || !r.MeetsRect(rect))
        return false;
    return inside ? r.InsideRect(rect) : true;
}

bool TCADShape::IsInPickVolume(TCADDevice &device) { return device.BoxMeetsPickVolume(TBox{ZeroVector, FDocSize}, this); }

int TCADShape::HitTestHandle(TCADDevice &device, const TPoint &screenPoint)
{
    if (!GetSelected() || !FHandlePainter)
        return 0;
    const double zoom = device.GetZoomFactor();
    if (zoom <= 0)
        return 0;
    const double e = FHandlePainter->GetHandleWorldSize(device) / 2 + 3 / zoom;
    TBox box;
    FHandlePainter->GetHandlesBox(0, box);
    TVector3 grow = VectorAbs(VectorAdd(VectorScale(device.DrawingPlane.Axis1(), e), VectorScale(device.DrawingPlane.Axis2(), e)));
    box.Min = VectorSub(box.Min, grow);
    box.Max = VectorAdd(box.Max, grow);
    TMatrix4 m = FMatrix;
    if (FMagnetHost)
        m = MatrixMultiply(m, GetMagnetMatrix());
    if (!CreateRegion(device, box, m, 0).Contains(screenPoint))
        return 0;
    HotHandle = -1;
    for (int i = 0; i < FHandlePainter->GetHandleCount(); ++i) {
        const int kind = FHandlePainter->Handles[static_cast<size_t>(i)].Kind;
        if (kind == 0 || (((kind >= 2 && kind <= 9) || kind == 11) && !CanResize()) || (kind == 10 && !CanRotate()))
            continue;
        if (FHandlePainter->CreateHandleRegion(device, i).Contains(screenPoint)) {
            HotHandle = i;
            return kind;
        }
    }
    return 0;
}

TCursor TCADShape::GetHandleCursor(TCADDevice &device, int) { return device.Cursor; }

void TCADShape::ValidateInsert(bool &accept)
{
    if (accept)
        SetInsertStep(FInsertStep + 1);
}

void TCADShape::AcceptMagnetHost(TCADShape *&host, const TVector3 &)
{
    if (CanRotate())
        host = nullptr;
}

// ---------------------------------------------------------------- magnets

void TCADShape::SetMagnet(TCADShape *host)
{
    if (host == FMagnetHost)
        return;
    if (TCADShape *old = FMagnetHost) {
        auto it = std::find(old->FMagnetShapes.begin(), old->FMagnetShapes.end(), this);
        if (it != old->FMagnetShapes.end()) {
            old->FMagnetShapes.erase(it);
            old->MagnetShapesChanged();
        }
    }
    FMagnetHost = host;
    if (host) {
        SetLayer(host->FLayer);
        SetLevel(host->GetLevel());
        host->FMagnetShapes.push_back(this);
        host->MagnetShapesChanged();
    } else {
        SetLayer(FDocument->Layers().Current());
        SetLevel(FDocument->CurrentLevel);
    }
}

void TCADShape::ApplyHostSize(TVector3 &size, const TVector3 &hostSize) const
{
    Assert(FMagnetHost != nullptr, kCADShapeUnit, "Host magnetico");
    if (FMagnetParams.OnHostSize)
        FMagnetParams.OnHostSize(hostSize, size);
}

TVector3 TCADShape::HostAdjustedSize(const TVector3 &size) const
{
    TVector3 s = size;
    if (!ScaleChildren && FMagnetHost && FDocument) {
        const auto st = FDocument->State();
        if (st == stIdle || st == stDragShapes || st == stInsert)
            ApplyHostSize(s, FMagnetHost->FDocSize);
    }
    return s;
}

void TCADShape::PlaceOnHost(TVector3 &position, const TVector3 &size, const TVector3 &hostSize) const
{
    Assert(FMagnetHost != nullptr, kCADShapeUnit, "Host magnetico");
    for (int k = 0; k < 3; ++k) {
        if (FMagnetParams.Lock(k)) {
            SetComp(position, k, Comp(hostSize, k) * Comp(FMagnetParams.HostAnchor, k) -
                                     Comp(size, k) * Comp(FMagnetParams.SelfAnchor, k));
            continue;
        }
        if (FMagnetParams.OnPlaceAxis) {
            TVector3 r = position;
            FMagnetParams.OnPlaceAxis(k, position, r, size);
            position = r;
        }
        SetComp(position, k, std::max(std::min(Comp(position, k), Comp(hostSize, k) - Comp(size, k)), 0.0));
    }
}

void TCADShape::AdjustDragPoint(const TVector3 &point, bool noMagnet, TVector3 &result)
{
    result = point;
    if (noMagnet || ScaleChildren || !FMagnetHost || !FDocument)
        return;
    const auto st = FDocument->State();
    const bool dragging = st == stDragShapes;
    if (st == stInsert)
        result = WorldToHost(point);
    else if (dragging)
        result = VectorAdd(point, FDocOrigin);
    else
        return;
    const TVector3 size = dragging ? DragSize : FDocSize;
    const TVector3 hostSize = FMagnetHost->GetSelected() ? FMagnetHost->DragSize : FMagnetHost->FDocSize;
    PlaceOnHost(result, size, hostSize);
    if (dragging)
        result = VectorSub(result, FDocOrigin);
}

// ---------------------------------------------------------------- dragging

void TCADShape::GetDragLimits(TCADDevice &device, int, TRect2D &rect, int) { rect = device.InputRect; }

void TCADShape::GetHandlesRect(TCADDevice &device, TCADShape *shape, TRect2D &rect)
{
    rect = TRect2D{};
    TCADHandlePainter *p = shape ? shape->FHandlePainter.get() : nullptr;
    if (!p)
        return;
    bool first = true;
    for (const auto &h : p->Handles) {
        if (h.Kind == 10)
            continue;
        TVector2 q = device.DrawingPlane.WorldToPlane(h.DragPoint);
        if (first) {
            rect = TRect2D{q, q};
            first = false;
        } else {
            rect.Min = Vector2DMin(rect.Min, q);
            rect.Max = Vector2DMax(rect.Max, q);
        }
    }
}

void TCADShape::DragHandle(TCADDevice &device, const TVector2 &delta, TMatrix4 &matrix, int handleIndex, int kind,
                           bool noAngleSnap)
{
    const TCADPlane &plane = device.DrawingPlane;
    const TVector3 a1 = plane.Axis1(), a2 = plane.Axis2(), n = VectorCross(a1, a2);
    matrix = IdentityMatrix;
    TVector2 offset{0, 0};
    TVector3 scale = OneVector;
    double angle = 0;
    const double W = VectorDot(FDocSize, a1), H = VectorDot(FDocSize, a2), D = VectorDot(FDocSize, n);
    const bool activeX = VectorDot(FAxisMask, a1) == 1, activeY = VectorDot(FAxisMask, a2) == 1,
               activeN = VectorDot(FAxisMask, n) == 1;
    if (kind == 1) {
        offset = PlaneDeltaToLocal(plane, delta);
    } else if (kind >= 2 && kind <= 9) {
        TVector2 d = PlaneDeltaToLocal(plane, delta);
        if (SymmetricResize)
            d = Vector2DScale(d, 2);
        if (W != 0) {
            if (kind >= 2 && kind <= 4)
                scale.X = (W - d.X) / W;
            else if (kind >= 6 && kind <= 8)
                scale.X = (W + d.X) / W;
        }
        if (H != 0) {
            if (kind == 2 || kind == 8 || kind == 9)
                scale.Y = (H + d.Y) / H;
            else if (kind >= 4 && kind <= 6)
                scale.Y = (H - d.Y) / H;
        }
        if (KeepAspectRatio) {
            if (kind == 3 || kind == 7)
                scale.Y = scale.X;
            else if (kind == 5 || kind == 9)
                scale.X = scale.Y;
            if (activeN)
                scale.Z = scale.X;
        }
        double w = activeX ? std::max(W * scale.X, 1.0) : W;
        double h = activeY ? std::max(H * scale.Y, 1.0) : H;
        TVector3 v = VectorAdd(VectorAdd(VectorScale(a1, w), VectorScale(a2, h)), VectorScale(n, D * scale.Z));
        AdjustSize(v, true);
        w = VectorDot(v, a1);
        h = VectorDot(v, a2);
        scale.X = activeX && W != 0 ? w / W : 1;
        scale.Y = activeY && H != 0 ? h / H : 1;
        scale.Z = activeN && D != 0 ? VectorDot(v, n) / D : 1;
        if (SymmetricResize)
            offset = TVector2{(W - w) / 2, (H - h) / 2};
        else {
            if (kind >= 2 && kind <= 4)
                offset.X = W - w;
            else if (kind == 5 || kind == 9)
                offset.X = (W - w) / 2;
            if (kind >= 4 && kind <= 6)
                offset.Y = H - h;
            else if (kind == 3 || kind == 7)
                offset.Y = (H - h) / 2;
        }
        if (FMagnetHost) {
            bool lock1 = false, lock2 = false;
            switch (plane.PlaneType()) {
            case TCADPlaneType::planeXY: lock1 = FMagnetParams.LockX, lock2 = FMagnetParams.LockY; break;
            case TCADPlaneType::planeXZ: lock1 = FMagnetParams.LockX, lock2 = FMagnetParams.LockZ; break;
            case TCADPlaneType::planeYZ: lock1 = FMagnetParams.LockY, lock2 = FMagnetParams.LockZ; break;
            case TCADPlaneType::planeCustom: break;
            }
            if (lock1)
                offset.X = 0;
            if (lock2)
                offset.Y = 0;
        }
    } else if (kind == 10) {
        TVector2 d = PlaneDeltaToLocal(plane, delta);
        TVector2 pl{0, 0};
        if (FHandlePainter && handleIndex >= 0 && handleIndex < FHandlePainter->GetHandleCount()) {
            const TVector3 &lp = FHandlePainter->Handles[static_cast<size_t>(handleIndex)].LocalPoint;
            pl = TVector2{VectorDot(lp, a1), VectorDot(lp, a2)};
        }
        const double a0 = std::atan2(pl.X - W / 2, -(pl.Y - H / 2));
        const double b0 = std::atan2(pl.X - W / 2 + d.X, -(pl.Y - H / 2 + d.Y));
        angle = (a0 - b0) / DegreeFactor;
        if (FDocument && FDocument->StepAngle > 0 && !noAngleSnap) {
            const double c = plane.PointElevation(VectorAdd(FDocAngle, plane.Origin()));
            const double st = FDocument->StepAngle;
            angle = std::nearbyint((c + angle) / st) * st - c;
        }
    } else if (kind == 11) {
        if (handleIndex < 0 || !FHandlePainter)
            return;
        TVector3 v = VectorAdd(VectorScale(a1, delta.X), VectorScale(a2, delta.Y));
        DragSize = v;
        for (int i = 0; i < FHandlePainter->GetHandleCount(); ++i) {
            TCADHandle &hd = FHandlePainter->Handles[static_cast<size_t>(i)];
            hd.DragPoint = i == handleIndex ? VectorAdd(hd.WorldPoint, v) : LocalToParent(hd.LocalPoint);
        }
        return;
    } else {
        bool abort = false;
        TVector2 d = PlaneDeltaToLocal(plane, delta);
        DragCustomHandle(offset, scale, abort, kind, d, angle);
        if (abort)
            return;
    }
    DragSize = FDocSize;
    DragAngle = FDocAngle;
    DragOrigin = FDocOrigin;
    DragMatrix = IdentityMatrix;
    if (!VectorEqual(scale, OneVector)) {
        TVector3 s = VectorAdd(VectorAdd(VectorScale(VectorAbs(a1), scale.X), VectorScale(VectorAbs(a2), scale.Y)),
                               VectorScale(VectorAbs(n), scale.Z));
        DragSize = VectorMul(FDocSize, s);
        TVector3 corrected = HostAdjustedSize(DragSize);
        if (!VectorEqual(corrected, DragSize)) {
            DragSize = corrected;
            s = TVector3{FDocSize.X != 0 ? corrected.X / FDocSize.X : 1, FDocSize.Y != 0 ? corrected.Y / FDocSize.Y : 1,
                         FDocSize.Z != 0 ? corrected.Z / FDocSize.Z : 1};
        }
        DragMatrix = ScaleMatrix(s);
    }
    if (angle != 0) {
        Assert(kind == 10 || kind >= 12, kCADShapeUnit, "Rotazione solo dalla maniglia di rotazione");
        TVector3 c = VectorAdd(VectorScale(a1, W / 2 * scale.X), VectorScale(a2, H / 2 * scale.Y));
        matrix = MatrixMultiply(MatrixMultiply(TranslationMatrix(VectorScale(c, -1)), RotationMatrix(n, angle)),
                                TranslationMatrix(c));
        DragMatrix = MatrixMultiply(DragMatrix, matrix);
        DragAngle = VectorAddScaled(FDocAngle, n, angle);
        // The angle is the point a turn reports; the drag keeps its base point.
        if (FDocument)
            FDocument->LastTrackPoint = DragAngle;
    }
    if (offset.X != 0 || offset.Y != 0 || FMagnetHost) {
        TVector3 o = VectorAdd(VectorScale(a1, offset.X), VectorScale(a2, offset.Y));
        if (kind == 1 && FDocument && FDocument->DragShape == this) {
            TVector3 adj;
            AdjustDragPoint(o, false, adj);
            o = adj;
        }
        DragOrigin = VectorTransform(o, FMatrix);
        DragMatrix = MatrixMultiply(DragMatrix, TranslationMatrix(o));
    }
    DragMatrix = MatrixMultiply(DragMatrix, FMatrix);
    if (FMagnetHost)
        DragMatrix = MatrixMultiply(DragMatrix, GetMagnetMatrix());
    if (FHandlePainter)
        for (auto &hd : FHandlePainter->Handles)
            hd.DragPoint = VectorTransform(hd.LocalPoint, DragMatrix);
}

bool TCADShape::DragShape(TCADDevice &device, const TVector2 &delta, TRect2D &rect, bool checkLimits,
                          int handleIndex, int kind, bool noAngleSnap)
{
    TMatrix4 q;
    DragHandle(device, delta, q, handleIndex, kind, noAngleSnap);
    bool ok = true;
    if (checkLimits) {
        Assert(FDocument != nullptr, kCADShapeUnit, "Documento assegnato");
        GetHandlesRect(device, this, rect);
        TRect2D limits;
        GetDragLimits(device, kind, limits, handleIndex);
        ok = RectInRect2D(rect, limits);
    } else
        rect = TRect2D{};
    TMatrix4 t = q;
    if (!VectorEqual(FDocAngle, ZeroVector))
        t = MatrixMultiply(t, EulerMatrix(FDocAngle));
    t = MatrixMultiply(t, TranslationMatrix(DragOrigin));
    for (TCADShape *a : FMagnetShapes) {
        TVector3 s = a->FDocSize, o = a->FDocOrigin;
        TMatrix4 p = IdentityMatrix;
        if ((kind >= 2 && kind <= 9) || kind == 11) {
            a->ApplyHostSize(s, DragSize);
            a->PlaceOnHost(o, s, DragSize);
            p = ScaleMatrix(TVector3{a->FDocSize.X != 0 ? s.X / a->FDocSize.X : 1,
                                     a->FDocSize.Y != 0 ? s.Y / a->FDocSize.Y : 1,
                                     a->FDocSize.Z != 0 ? s.Z / a->FDocSize.Z : 1});
        }
        a->DragOrigin = o;
        a->DragSize = s;
        a->DragAngle = a->FDocAngle;
        p = MatrixMultiply(MatrixMultiply(p, TranslationMatrix(o)), t);
        if (!a->FHandlePainter) {
            a->CreateHandlePainter();
            a->FHandlePainter->UpdateHandles(device);
        }
        for (auto &hd : a->FHandlePainter->Handles)
            hd.DragPoint = VectorTransform(hd.LocalPoint, p);
    }
    return ok;
}

void TCADShape::ApplyDrag()
{
    SetDocBox(DragOrigin, DragSize);
    RotateAboutCenter(DragAngle);
}

void TCADShape::ApplyDragTree()
{
    ApplyDrag();
    for (TCADShape *m : std::vector<TCADShape *>(FMagnetShapes))
        m->ApplyDragTree();
}

// ---------------------------------------------------------------- snapping

void TCADShape::FindOSnapPoints(TCADDevice &device, TOSnapPointList &list, const TVector3 *referencePoint,
                                const TPoint &mousePoint, TCADShape *draggedShape)
{
    if (draggedShape == this && SelfOSnapKinds == 0)
        return;
    if (!CanOSnap() || !FDocument)
        return;
    TMatrix4 m = FMatrix;
    if (FMagnetHost)
        m = MatrixMultiply(m, GetMagnetMatrix());
    const int tol = FDocument->OSnapParams().Tollerance();
    if (!CreateRegion(device, TBox{ZeroVector, FDocSize}, m, tol).Contains(mousePoint))
        return;
    const int before = list.Count();
    // The segment tests measure in device pixels (Y from the bottom).
    const TPoint devicePoint{mousePoint.X, device.FlipY(mousePoint.Y)};
    GetOSnapPoints(device, list, FDocument->OSnapParams().AllowOSnap(), tol, referencePoint, devicePoint, draggedShape);
    if (draggedShape == this)
        for (int i = list.Count() - 1; i >= before; --i) {
            const uint8_t k = list.Items[static_cast<size_t>(i)].Kind;
            if (k > 15 || !(SelfOSnapKinds & (1u << k)))
                list.Delete(i);
        }
}

// ---------------------------------------------------------------- persistence

void TCADShape::SaveToXml(TXmlWriter *writer)
{
    writer->WriteVector("DocOrigin", FDocOrigin);
    writer->WriteVector("DocSize", FDocSize);
    writer->WriteVector("DocAngle", FDocAngle);
}

void TCADShape::LoadFromXml(TXmlReader *reader)
{
    TVector3 origin = ReadVectorIfPresent(reader, "DocOrigin", ZeroVector);
    TVector3 size = ReadVectorIfPresent(reader, "DocSize", TVector3{0.001, 0.001, 0.001});
    TVector3 angle = ReadVectorIfPresent(reader, "DocAngle", ZeroVector);
    SetDocTransform(origin, size, angle);
}

void TCADShape::SaveShape(TXmlWriter *writer)
{
    Assert(writer != nullptr, kCADShapeUnit, "Writer assegnato");
    Assert(FDocument != nullptr, kCADShapeUnit, "Documento assegnato");
    writer->WriteInteger("Layer", FLayer->GetIndex());
    SaveToXml(writer);
    if (!FExtendData)
        FExtendData.reset(CreateExtendData());
    if (FExtendData) {
        if (FExtendData->OnBeforeSave)
            FExtendData->OnBeforeSave(FExtendData.get());
        writer->BeginSection("ExtendData");
        FExtendData->SaveToXml(writer);
        writer->EndSection();
    }
}

void TCADShape::LoadShape(TXmlReader *reader)
{
    Assert(reader != nullptr, kCADShapeUnit, "Reader assegnato");
    Assert(FDocument != nullptr, kCADShapeUnit, "Documento assegnato");
    TCADLayerList &layers = FDocument->Layers();
    const int index = reader->ReadInteger(-1, "Layer");
    // A stored index outside the list (a corrupt or foreign text) takes layer "0" like a missing one.
    TCADLayer *layer = index >= 0 && index < layers.Count() ? layers.GetLayer(index) : layers.FindLayer("0");
    if (!layer && layers.Count() > 0)
        layer = layers.GetLayer(0);
    if (layer)
        SetLayer(layer);
    LoadFromXml(reader);
    if (!FExtendData)
        FExtendData.reset(CreateExtendData());
    if (FExtendData) {
        bool loaded = false;
        if (reader->SectionExists("ExtendData")) {
            const int depth = reader->SectionDepth();
            try {
                reader->BeginSection("ExtendData");
                FExtendData->LoadFromXml(reader);
                reader->EndSection();
                loaded = true;
            } catch (const EAssertionFailed &) {
                while (reader->SectionDepth() > depth)
                    reader->EndSection();
            }
        }
        if (loaded) {
            if (FExtendData->OnLoaded)
                FExtendData->OnLoaded(FExtendData.get());
        } else
            FExtendData->Reset();
    }
}

} // namespace kelvo::cad
