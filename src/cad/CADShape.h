#pragma once
// The base shape of a CAD document: a box in its own coordinates placed by a
// matrix, a node of the shape tree, on a layer, with permissions, selection,
// grips, an optional magnet host, mirroring and its XML form; plus the page
// shape, the interface shape and the shape-class registry.

#include "cad/CADRegion.h"
#include "cad/CADTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::cad {

class TCADDocument;
class TCADDevice;
class TCADLayer;
class TCADHandlePainter;
class TXmlReader;
class TXmlWriter;
class TCADShape;
class TOSnapPointList;

inline constexpr const char *kCADShapeUnit = "Lib\\CADDocuments\\CADShape";

// ChildAnchors bits.
enum : uint16_t {
    caProportional = 1 << 0, caCenterX = 1 << 1, caCenterY = 1 << 2, caCenterZ = 1 << 3, caSizeX = 1 << 4,
    caSizeY = 1 << 5, caSizeZ = 1 << 6, caKeepOriginX = 1 << 7, caKeepOriginY = 1 << 8, caKeepOriginZ = 1 << 9,
    caFillX = 1 << 10, caFillY = 1 << 11, caFillZ = 1 << 12
};

class TCADMagnetParams {
public:
    TVector3 SelfAnchor, HostAnchor;
    bool LockX = false, LockY = false, LockZ = false;
    bool RequiresHost = false;
    std::function<void(int axis, const TVector3 &position, TVector3 &result, const TVector3 &size)> OnPlaceAxis;
    std::function<void(const TVector3 &hostSize, TVector3 &size)> OnHostSize;
    bool Lock(int axis) const { return axis == 0 ? LockX : axis == 1 ? LockY : LockZ; }
};

class TCADMirrorParams {
public:
    explicit TCADMirrorParams(TCADShape *shape) : Shape(shape) {}
    TCADShape *Shape;
    TVector3 MirrorAxis1{1, 0, 0}, MirrorAxis2{0, 1, 0};
    bool Mirror1 = false, Mirror2 = false;
    const TVector3 &GetMirrorAxis(int i) const { return i == 0 ? MirrorAxis1 : MirrorAxis2; }
    bool GetMirrorFlag(int i) const { return i == 0 ? Mirror1 : Mirror2; }
};

// A shape's optional extra data with its own XML.
class TCADExtendData {
public:
    virtual ~TCADExtendData() = default;
    virtual void LoadFromXml(TXmlReader *reader) = 0;
    virtual void SaveToXml(TXmlWriter *writer) = 0;
    virtual void Reset() = 0;
    std::function<void(TCADExtendData *)> OnLoaded, OnBeforeSave;
};

// The shape-class registry entry: the class name and how to make one.
struct TCADShapeClassInfo {
    std::string Name;
    std::function<std::unique_ptr<TCADShape>(TCADDocument *)> Create;
};
using TCADShapeClass = const TCADShapeClassInfo *;

void RegisterShapeClass(const std::string &name, std::function<std::unique_ptr<TCADShape>(TCADDocument *)> create);
int FindShapeClassIndex(const std::string &name);
TCADShapeClass FindShapeClass(const std::string &name);
std::vector<std::string> RegisteredShapeClasses();
// Start-up of the library: registers the shapes of this library.
void RegisterCADShapeClasses();

class TCADShape {
public:
    explicit TCADShape(TCADDocument *document);
    virtual ~TCADShape();
    TCADShape(const TCADShape &) = delete;
    TCADShape &operator=(const TCADShape &) = delete;

    virtual std::string ClassName() const { return "TCADShape"; }

    // --- virtual operations
    virtual void Assign(const TCADShape &source);
    virtual bool HasInPlaceEdit() const { return false; }
    virtual bool CanOSnap() const;
    virtual bool IsInExtents() const { return IncludeInExtents; }
    virtual bool AllowOrtho(TCADDocumentState) const { return true; }
    virtual int GetLevel() const { return FLevel; }
    virtual void SetLevel(int value);
    virtual void PaintBoundingRect(TCADDevice &device, const TBox &box, const TCADPlane &plane);
    virtual bool CanCopy() const { return true; }
    virtual void SetDocOrigin(const TVector3 &origin) { SetDocBounds(origin, FDocSize); }
    virtual void SetDefaults();
    virtual void SetLayer(TCADLayer *layer);
    virtual TCADRegion CreateHitRegion(TCADDevice &device);
    virtual TCADRegion CreateRegion(TCADDevice &device, const TBox &box, const TMatrix4 &matrix, int tolerancePixels);
    virtual TCADRegion CreateFaceRegion(int face, const TPoint &p1, const TPoint &p2, const TPoint &p3,
                                        const TPoint &p4);
    virtual std::unique_ptr<TCADHandlePainter> CreatePainterOfClass();
    virtual void UpdateHandles(TCADDevice &device);
    virtual void SetSelected(bool value);
    virtual void Changed();
    virtual void SetModified(bool value);
    virtual void PreparePen(TCADDevice &device);
    virtual void PaintOverlay(TCADDevice &, const TMatrix4 &) {}
    virtual bool HitTest(TCADDevice &device, const TPoint &screenPoint);
    virtual bool IsInPickVolume(TCADDevice &device);
    virtual int HitTestHandle(TCADDevice &device, const TPoint &screenPoint);
    virtual void DragCustomHandle(TVector2 &, TVector3 &, bool &abort, int, const TVector2 &, double &)
    {
        abort = false;
    }
    virtual void PaintDragging(TCADDevice &device);
    virtual void ApplyDrag();
    virtual void DragHandle(TCADDevice &device, const TVector2 &delta, TMatrix4 &matrix, int handleIndex, int kind,
                            bool noAngleSnap);
    virtual bool AdjustSize(TVector3 &size, bool useLayer);
    virtual bool AdjustOrigin(TVector3 &origin, const TVector3 &size, bool useLayer);
    virtual void FitToChildren();
    virtual void GetChildrenBox(TBox &box) const;
    virtual void BeginEdit();
    virtual void GetOSnapPoints(TCADDevice &, TOSnapPointList &, TOSnapHitTests, int, const TVector3 *,
                                const TPoint &, TCADShape *)
    {
    }
    virtual void TrackInsertPoint(TCADDocument *, TShiftState, const TVector3 &) {}
    virtual void ValidateInsert(bool &accept);
    virtual void AcceptMagnetHost(TCADShape *&host, const TVector3 &point);
    virtual void AdjustDragPoint(const TVector3 &point, bool noMagnet, TVector3 &result);
    virtual TCursor GetHandleCursor(TCADDevice &device, int kind);
    virtual void MagnetShapesChanged() {}
    virtual void ConstrainPlacePoint(const TVector3 &point, const TVector3 &basePoint, TVector3 &result);
    virtual void GetDragLimits(TCADDevice &device, int kind, TRect2D &rect, int handleIndex);
    virtual void GetHandlesRect(TCADDevice &device, TCADShape *shape, TRect2D &rect);
    virtual TCADExtendData *CreateExtendData() { return nullptr; }
    TCADExtendData *GetExtendData() const { return FExtendData.get(); }
    virtual void SaveToXml(TXmlWriter *writer);
    virtual void LoadFromXml(TXmlReader *reader);
    virtual bool IsPaintedLast() const { return false; }
    // A shape with a label paints it in PaintLabelOverlay, once every shape of its parent is
    // painted: no neighbour's fill covers it.
    virtual bool HasLabel() const { return false; }
    virtual void PaintLabelOverlay(TCADDevice &, const TMatrix4 &) {}
    void PaintLabelPass(TCADDevice &device);
    void BeginUpdate() { ++FUpdateCount; }
    virtual void EndUpdate();
    virtual void Paint(TCADDevice &device);
    virtual void PaintHandles(TCADDevice &device);
    virtual void EndEdit(bool) {}
    virtual void EditMouseMove(TCADDevice &, TShiftState) {}
    virtual void EditMouseDown(TCADDevice &, TShiftState) {}
    virtual void EditMouseUp(TCADDevice &, TShiftState) {}
    virtual void EditKeyDown(uint16_t &, TShiftState) {}
    virtual int AddChild(TCADShape *shape);  // takes ownership
    virtual void ClearChildren();
    virtual void DeleteChild(int index);
    virtual void ExchangeChildren(int i, int j);
    virtual int InsertChild(TCADShape *shape);      // takes ownership
    virtual TCADShape *ExtractChild(TCADShape *shape);  // gives ownership back
    int IndexOfChild(const TCADShape *shape) const;
    virtual void SetDocBounds(const TVector3 &origin, const TVector3 &size) { SetDocTransform(origin, size, FDocAngle); }
    virtual void SetDocTransform(const TVector3 &origin, const TVector3 &size, const TVector3 &angle);
    virtual void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent);
    virtual void SetDocBox(const TVector3 &origin, const TVector3 &size);
    virtual void UpdateAspectRatio();
    virtual void GetBox(bool withMargins, TBox &box) const;
    virtual bool IntersectsRect(TCADDevice &device, const TRect &rect, bool inside);
    virtual void GetRubberBandColor(TCADColor &color) const;

    // --- tree
    TCADShape *GetChild(int index) const;
    int GetChildCount() const { return static_cast<int>(FChildren.size()); }
    TCADShape *Parent() const { return FParent; }
    void SetParent(TCADShape *shape);
    int GetIndex() const { return FParent ? FParent->IndexOfChild(this) : -1; }

    // --- state
    TCADDocument *Document() const { return FDocument; }
    TCADLayer *Layer() const { return FLayer; }
    bool IsShown() const;
    bool GetSelected() const;
    bool CanSelect() const;
    bool CanMove() const;
    bool CanResize() const;
    bool CanRotate() const;
    bool CanDelete() const;
    bool CanEdit() const;
    bool IsCopyable() const;
    bool IsPrintable() const;
    bool Selected() const { return FSelected; }
    bool Visible() const { return FVisible; }
    void SetSelectable(bool value);
    void SetVisible(bool value);
    void SetScaleChildren(bool value);
    void SetInsertStep(int value);
    void SetInsertStepCount(int value);
    int InsertStep() const { return FInsertStep; }
    int InsertStepCount() const { return FInsertStepCount; }
    bool IsInsertComplete() const { return FInsertStep == FInsertStepCount; }
    bool HasMultiStepInsert() const { return FInsertStepCount > 1; }
    bool IsPastFirstStep() const { return FInsertStep > 1; }
    void StartEdit();
    void Invalidate();
    void InvalidateDocument();
    TCADHandlePainter *HandlePainter() const { return FHandlePainter.get(); }
    void CreateHandlePainter();
    bool Modified() const { return FModified; }
    int UpdateCount() const { return FUpdateCount; }

    // --- geometry
    const TVector3 &DocOrigin() const { return FDocOrigin; }
    const TVector3 &DocSize() const { return FDocSize; }
    const TVector3 &DocAngle() const { return FDocAngle; }
    const TMatrix4 &Matrix() const { return FMatrix; }
    const TMatrix4 &InverseMatrix() const { return FInverseMatrix; }
    const TVector3 &AxisMask() const { return FAxisMask; }
    void SetDocSize(const TVector3 &size) { SetDocBounds(FDocOrigin, size); }
    void SetDocAngle(const TVector3 &angle) { SetDocTransform(FDocOrigin, FDocSize, angle); }
    void RotateAboutCenter(const TVector3 &angle);
    TVector3 LocalToParent(const TVector3 &p) const;
    TVector3 LocalToWorld(const TVector3 &p) const;
    std::array<TVector3, 8> GetCorners(bool withMargins) const;
    TVector2 PlaneDeltaToLocal(const TCADPlane &plane, const TVector2 &delta) const;
    // The matrix a device draws the shape with: mirror × own × magnet × ancestors.
    TMatrix4 GetDrawMatrix(const TCADPlane &devicePlane) const;

    // --- magnets
    TCADShape *MagnetHost() const { return FMagnetHost; }
    TCADMagnetParams &MagnetParams() { return FMagnetParams; }
    const std::vector<TCADShape *> &MagnetShapes() const { return FMagnetShapes; }
    TCADMirrorParams &MirrorParams() { return FMirrorParams; }
    void SetMagnet(TCADShape *host);
    TMatrix4 GetMagnetMatrix() const;
    TVector3 WorldToHost(const TVector3 &p) const;
    void ApplyHostSize(TVector3 &size, const TVector3 &hostSize) const;
    TVector3 HostAdjustedSize(const TVector3 &size) const;
    void PlaceOnHost(TVector3 &position, const TVector3 &size, const TVector3 &hostSize) const;

    // --- dragging
    bool DragShape(TCADDevice &device, const TVector2 &delta, TRect2D &rect, bool checkLimits, int handleIndex,
                   int kind, bool noAngleSnap);
    void ApplyDragTree();
    void PaintDraggingTree(TCADDevice &device);

    // --- persistence and snapping
    void LoadShape(TXmlReader *reader);
    void SaveShape(TXmlWriter *writer);
    void FindOSnapPoints(TCADDevice &device, TOSnapPointList &list, const TVector3 *referencePoint,
                         const TPoint &mousePoint, TCADShape *draggedShape);
    void BeginLoad() { ++FLoadCount; }
    void EndLoad();

    // --- fields
    uint16_t ChildAnchors = caProportional | caKeepOriginX | caKeepOriginY;
    bool Editable = true, Movable = true, Sizeable = true, Deletable = true, Selectable = true, Rotatable = true;
    bool IncludeInExtents = true, KeepAspectRatio = false;
    double AspectXY = 1, AspectXZ = 1, AspectYZ = 1;
    bool ScaleChildren = false;
    bool OSnapEnabled = true;
    TVector3 MinSize, MaxSize;
    TVector3 DragAngle, DragSize, DragOrigin;
    TMatrix4 DragMatrix = IdentityMatrix;
    std::array<double, 6> Margins{};
    TCursor PlaceCursor = crCross, InsertCursor = crCross;
    int HotHandle = -1;
    TOSnapHitTests SelfOSnapKinds = 0;
    bool SymmetricResize = false;
    bool ShowHint = false;
    std::string Hint;
    std::function<void(TCADShape *)> OnChange, OnTransform, OnEdit;

protected:
    TCADDocument *FDocument;
    TCADLayer *FLayer = nullptr;
    TMatrix4 FMatrix = IdentityMatrix, FInverseMatrix = IdentityMatrix;
    TVector3 FDocAngle, FDocSize, FDocOrigin;
    TVector3 FAxisMask{1, 1, 1};
    bool FModified = false;
    int FUpdateCount = 0;
    bool FChangePending = false, FInvalidatePending = false;
    bool FSelected = false, FVisible = true;
    TCADShape *FParent = nullptr;
    std::vector<std::unique_ptr<TCADShape>> FChildren;
    int FInsertStep = 1, FInsertStepCount = 1;
    TCADShape *FMagnetHost = nullptr;
    TCADMagnetParams FMagnetParams;
    std::vector<TCADShape *> FMagnetShapes;
    TCADMirrorParams FMirrorParams;
    int FLevel = 0;
    std::unique_ptr<TCADHandlePainter> FHandlePainter;
    std::unique_ptr<TCADExtendData> FExtendData;
    int FLoadCount = 0;

private:
    int InsertAt(TCADShape *shape, bool onTop);
    void LayoutChildAxis(double s0, double s1, bool center, bool size, bool keepOrigin, bool fill, double &o,
                         double &s) const;
    void ConstrainAspect(TVector3 &size, const TVector3 &axis1, const TVector3 &axis2, double ratioN,
                         double ratio12) const;
    void FollowHost(TCADShape *attached, const TVector3 &oldHostSize, const TVector3 &newHostSize);
    bool FDestroying = false;
    bool FReleased = false;  // the document already forgot it
};

// The root shape of a document.
class TCADPage : public TCADShape {
public:
    using TCADShape::TCADShape;
    std::string ClassName() const override { return "TCADPage"; }
    void Clear();
};

// A shape that can be handed out through interfaces without reference counts
// governing its life: without a controlling object nothing is counted.
class TCADIntShape : public TCADShape {
public:
    using TCADShape::TCADShape;
    std::string ClassName() const override { return "TCADIntShape"; }
    struct IController {
        virtual ~IController() = default;
        virtual int AddRef() = 0;
        virtual int Release() = 0;
    };
    IController *Controller = nullptr;
    int AddRef() { return Controller ? Controller->AddRef() : -1; }
    int Release() { return Controller ? Controller->Release() : -1; }
};

} // namespace kelvo::cad
