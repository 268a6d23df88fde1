#pragma once
// The shapes of the floor-plan editor: the outline manager of a floor, walls,
// round walls, rooms, windows, doors, thermal bridges, roofs, roof windows,
// the compass, the floor background, the wall-split tool and their grip
// painters. Every wall, room and roof shape is bound to one object of the
// layout model and writes its geometry into it, on the model's 0.1 mm grid,
// after every change; shapes draw only through the device primitives.

#include "cad/CADDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADHandles.h"
#include "cad/CADShape.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoPrintLayout.h"
#include "lib/util/Variant.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::layout {

inline constexpr const char *kKelvoShapesUnit = "Projects\\Kelvo\\KelvoShapes";

using cad::TCADDevice;
using cad::TCADDocument;
using cad::TCADPlane;
using cad::TCADShape;
using cad::TVector3;

// --- the plan grid as the shapes see it
bool IsGridValue(int64_t value);
// Both plan coordinates of the world point lie in the grid range.
bool IsGridPoint(const TCADPlane &plane, const TVector3 &p);
// World -> plan -> grid -> plan -> world.
TVector3 SnapToGrid(const TCADPlane &plane, const TVector3 &p);
model::TGridPoint WorldToGrid(const TCADPlane &plane, const TVector3 &p);
TVector3 GridToWorld(const TCADPlane &plane, const model::TGridPoint &g, double z = 0);

// A drawn axis brought to the document's angle step (and grid length when snapping to the grid),
// unless an object-snap point is active; false when nothing applied.
bool SnapAxisVector(const TCADDocument *document, const TCADPlane &plane, TVector3 &v);

// Registers the floor-plan shape classes in the shape-class registry.
void RegisterKelvoShapeClasses();

class TCADWall;
class TCADWallBase;
class TCADRoundWall;
class TCADRoom;
class TCADRoof;
class TCADOutlineItem;

// Run lengths of several polylines or polygons in one point array.
class TCADIndexList {
public:
    void Add(int count) { Items.push_back(count); }
    int Count() const { return int(Items.size()); }
    std::vector<int> Items;
};

// One per floor: binds the floor's shapes to the floor's model object and
// paints the joined outline of its walls.
class TKelvoOutlineManager : public TCADShape, public IKelvoPrintShape {
public:
    TKelvoOutlineManager(TCADDocument *document, model::TKelvoFloor *floor);
    ~TKelvoOutlineManager() override;
    std::string ClassName() const override { return "TKelvoOutlineManager"; }
    TRole PrintRole() const override { return prOutlineManager; }

    void SetDefaults() override;
    void SetLayer(cad::TCADLayer *layer) override;
    void UpdateHandles(TCADDevice &) override {}
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    bool IsPaintedLast() const override { return true; }

    void AddWall(TCADOutlineItem *shape);
    void UpdateWall(TCADWallBase *shape);
    void RemoveWall(TCADOutlineItem *shape);
    void AddRoom(TCADOutlineItem *shape);
    void UpdateRoom(TCADRoom *shape);
    void RemoveRoom(TCADOutlineItem *shape);
    void AddRoof(TCADOutlineItem *shape);
    void UpdateRoof(TCADRoof *shape);
    void RemoveRoof(TCADOutlineItem *shape);
    // Drops the shape from the lists only: its model item stays on the floor.
    void ForgetItem(TCADOutlineItem *shape);
    static cad::TVector2 PointFromGrid(const model::TGridPoint &g);
    static model::TGridPoint PointToGrid(const cad::TVector2 &p);

    TCADPlane Plane;
    std::vector<TCADOutlineItem *> Walls, Rooms, Roofs;
    model::TKelvoFloor *Floor;

private:
    // Round walls are bound through the manager too, though not listed in Walls.
    std::vector<TCADOutlineItem *> FRoundWalls;
};

// Shapes that expose named properties to the property pages.
class TCADPropShape : public TCADShape, public IKelvoPrintShape {
public:
    explicit TCADPropShape(TCADDocument *document);
    std::string ClassName() const override { return "TCADPropShape"; }

    void AddProperty(const std::string &name);
    int GetPropCount() const { return int(PropNames.size()); }
    std::string GetPropName(int index) const;
    // A text key is a property name (-1 when absent), any other key an index.
    Variant GetProp(const Variant &key);
    void SetProp(const Variant &key, const Variant &value);
    virtual Variant GetPropValue(int) { return Variant(); }
    virtual void SetPropValue(int, const Variant &) {}
    bool CanCopy() const override { return false; }
    // Printing: the fill switch of the plan's shapes.
    TRole PrintRole() const override { return prOther; }
    void SetFillObjects(bool fill) override
    {
        ShowFill = fill;
        Invalidate();
    }

    std::vector<std::string> PropNames;
    bool ShowFill = true;

private:
    int KeyIndex(const Variant &key) const;
};

// Shapes owned by an outline manager: walls, rooms, roofs.
class TCADOutlineItem : public TCADPropShape {
public:
    using TCADPropShape::TCADPropShape;
    ~TCADOutlineItem() override;
    virtual void SetOwner(TKelvoOutlineManager *manager);
    virtual int GetLevelOffset() const = 0;
    void ClearOwner() { Owner = nullptr; }
    TKelvoOutlineManager *Owner = nullptr;

protected:
    // The subclass destructor runs first and detaches; this one only forgets.
    void Detach();
};

struct TShapeStructure {
    int ID = 0;
    uint8_t Tipologia = 0;
    double Spessore = 0;
};

// --- grip painters

class TAutoCADHandlePainter : public cad::TCADHandlePainter {
public:
    int GetHandleSize() const override { return 11; }
    void PaintHandle(TCADDevice &device, int index) override;
    void PaintOutline(TCADDevice &device) override;
};

class TAutoCADHandlePainterEx : public TAutoCADHandlePainter {
public:
    void PaintHandle(TCADDevice &device, int index) override;
    void PaintOutline(TCADDevice &device) override;
};

class TCADRoofHandlePainter : public TAutoCADHandlePainter {
public:
    void PaintHandle(TCADDevice &device, int index) override;
    void GetHandleColor(cad::TCADColor &color) const override;
    bool CurrentHandle = false;
};

// --- walls

class TCADSplitWall;

class TCADWallBase : public TCADOutlineItem {
public:
    explicit TCADWallBase(TCADDocument *document);
    ~TCADWallBase() override;
    std::string ClassName() const override { return "TCADWallBase"; }

    virtual void SetThickness(double value) { Thickness = value; }
    virtual double GetLength() const = 0;
    virtual TCADWallBase *Split(TCADSplitWall *splitter) = 0;

    void Assign(const TCADShape &source) override;
    bool CanOSnap() const override;
    void SetDefaults() override;
    std::unique_ptr<cad::TCADHandlePainter> CreatePainterOfClass() override;
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void GetRubberBandColor(cad::TCADColor &color) const override { color = cad::TCADColor{0, 255}; }
    Variant GetPropValue(int index) override;
    void SetPropValue(int index, const Variant &value) override;
    void SetOwner(TKelvoOutlineManager *manager) override;
    int GetLevelOffset() const override { return 1; }

    void UpdateModel();
    // Item shapes call these to write their place into the model wall.
    void LinkWallItem(class TCADWallItem *item, double position);
    void UnlinkWallItem(class TCADWallItem *item);

    TCADPlane Plane;
    model::TKelvoWallBase *Model = nullptr;
    double Thickness = 0;
    TShapeStructure Structure;
};

class TCADWall : public TCADWallBase {
public:
    explicit TCADWall(TCADDocument *document);
    std::string ClassName() const override { return "TCADWall"; }

    void Assign(const TCADShape &source) override;
    void PaintBoundingRect(TCADDevice &device, const cad::TBox &box, const TCADPlane &plane) override;
    void SetDocOrigin(const TVector3 &origin) override;
    void SetDefaults() override;
    void UpdateHandles(TCADDevice &device) override;
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void PaintDragging(TCADDevice &device) override;
    void ApplyDrag() override;
    void DragHandle(TCADDevice &device, const cad::TVector2 &delta, cad::TMatrix4 &matrix, int handleIndex, int kind,
                    bool noAngleSnap) override;
    void GetOSnapPoints(TCADDevice &device, cad::TOSnapPointList &list, cad::TOSnapHitTests kinds, int tolerance,
                        const TVector3 *reference, const cad::TPoint &mouse, TCADShape *dragged) override;
    void TrackInsertPoint(TCADDocument *document, cad::TShiftState shift, const TVector3 &point) override;
    void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent) override;
    void SetThickness(double value) override;
    double GetLength() const override { return Length; }
    TCADWallBase *Split(TCADSplitWall *splitter) override;

    void SetAxis(const TVector3 &start, const TVector3 &direction);
    TVector3 GetCorner(int index) const;
    void SetEndPoint(int index, const TVector3 &p);
    // Lengthens the wall at its end 0 or 1 by the distance; its windows,
    // doors and bridges keep their place.
    void ExtendEnd(int index, double distance);
    // Closes the corners where this wall meets another straight wall of its
    // floor end to end with both bodies turned away from each other (drawn
    // on the inner outline): they touch only at the corner point, which
    // leaves the corner empty and the room inside without an outline. Both
    // walls run on to where their outer faces meet; at a right angle only the
    // one that ends there, by the other's thickness.
    void JoinCorners();
    // SetAxis for the wall moved as a whole: the ends of the other walls of
    // its floor that lie on it (on its axis, a face or an end) stay on it.
    void MoveAxis(const TVector3 &start, const TVector3 &direction);
    bool SnapAxis(TVector3 &v) const;
    void PaintGhost(TCADDevice &device, const TVector3 &start, const TVector3 &across, const TVector3 &end);
    static TCADWall *CreateFromModel(TCADDocument *document, TKelvoOutlineManager *manager, model::TKelvoWall *wall,
                                     double thickness);

    uint8_t Side = 0;
    // A wall drawn on from the one before in a chain keeps the chain's side.
    bool ChainSide = false;
    double Length = 0;
    std::array<TVector3, 4> Corners{};
    TVector3 Across, DragAcross;

private:
    // The snapped pointer of the last move of an insertion, and whether there is one.
    TVector3 FTrackedPoint;
    bool FTracked = false;
    std::array<TVector3, 4> ComputeCorners(const TVector3 &start, const TVector3 &end, double thickness,
                                           const TVector3 &across) const;
};

// Marks where a wall is cut in two.
class TCADSplitWall : public TCADShape {
public:
    explicit TCADSplitWall(TCADDocument *document);
    std::string ClassName() const override { return "TCADSplitWall"; }
    void PaintBoundingRect(TCADDevice &device, const cad::TBox &box, const TCADPlane &plane) override;
    void SetDefaults() override;
    void AcceptMagnetHost(TCADShape *&host, const TVector3 &point) override;
    void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent) override;
    double SplitPosition = 0;
};

class TCADRoundWall : public TCADWallBase {
public:
    explicit TCADRoundWall(TCADDocument *document);
    std::string ClassName() const override { return "TCADRoundWall"; }

    void PaintBoundingRect(TCADDevice &device, const cad::TBox &box, const TCADPlane &plane) override;
    void SetDefaults() override;
    cad::TCADRegion CreateRegion(TCADDevice &device, const cad::TBox &box, const cad::TMatrix4 &matrix,
                                 int tolerancePixels) override;
    std::unique_ptr<cad::TCADHandlePainter> CreatePainterOfClass() override;
    void UpdateHandles(TCADDevice &device) override;
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void DragCustomHandle(cad::TVector2 &offset, TVector3 &scale, bool &abort, int kind, const cad::TVector2 &delta,
                          double &angle) override;
    void PaintDragging(TCADDevice &device) override;
    void ApplyDrag() override;
    void GetOSnapPoints(TCADDevice &device, cad::TOSnapPointList &list, cad::TOSnapHitTests kinds, int tolerance,
                        const TVector3 *reference, const cad::TPoint &mouse, TCADShape *dragged) override;
    cad::TCursor GetHandleCursor(TCADDevice &device, int kind) override;
    void ValidateInsert(bool &accept) override;
    void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent) override;
    void SetThickness(double value) override;
    double GetLength() const override;
    TCADWallBase *Split(TCADSplitWall *splitter) override;

    void SetArcByTangent(const TVector3 &a, const TVector3 &b, const TVector3 &p);
    bool Rebuild();
    void PlaceItems();
    TVector3 GetCentre() const;
    double GetStartAngle() const;
    double GetEndAngle() const;
    double GetSweep() const;
    double GetRadius() const;
    void SetCentre(const TVector3 &p);
    void SetStartAngle(double degrees);
    void SetEndAngle(double degrees);
    void SetRadius(double r);
    model::TKelvoRoundWall *RoundModel() const { return dynamic_cast<model::TKelvoRoundWall *>(Model); }
    static TCADRoundWall *CreateFromModel(TCADDocument *document, TKelvoOutlineManager *manager,
                                          model::TKelvoRoundWall *wall, double thickness);

    model::TArcData Arc{false};
    std::array<TVector3, 2> ChordEnds{};
};

// --- rooms

class TCADRoom : public TCADOutlineItem {
public:
    explicit TCADRoom(TCADDocument *document);
    ~TCADRoom() override;
    std::string ClassName() const override { return "TCADRoom"; }

    void Assign(const TCADShape &source) override;
    void SetDefaults() override;
    cad::TCADRegion CreateHitRegion(TCADDevice &device) override;
    void UpdateHandles(TCADDevice &device) override;
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    bool HasLabel() const override { return true; }
    void PaintLabelOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    bool IsInPickVolume(TCADDevice &device) override;
    void PaintDragging(TCADDevice &device) override;
    void ApplyDrag() override;
    void TrackInsertPoint(TCADDocument *, cad::TShiftState, const TVector3 &) override { Invalidate(); }
    void AcceptMagnetHost(TCADShape *&host, const TVector3 &) override { host = nullptr; }
    void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent) override;
    Variant GetPropValue(int index) override;
    void SetPropValue(int index, const Variant &value) override;
    void SetOwner(TKelvoOutlineManager *manager) override;
    int GetLevelOffset() const override { return 1; }

    void SetSeedPoint(const TVector3 &p);
    void MoveTo(const TVector3 &p);
    // Where the room is: its model room's seed, which the floor moves back into the room when a
    // wall change leaves it out (SeedPoint until there is a model room).
    TVector3 Position() const;
    double GetArea() const;
    void PaintRoom(TCADDevice &device, const TVector3 &point, const model::TRegion *region);
    void PaintLabel(TCADDevice &device, const TVector3 &point);
    // The lowest room of the model room's vertical chain.
    model::TKelvoRoom *Lowest() const;
    static TCADRoom *CreateFromModel(TCADDocument *document, TKelvoOutlineManager *manager, model::TKelvoRoom *room);

    // Printing: the room of its zone and name shows its dispersed power.
    TRole PrintRole() const override { return prRoom; }
    int PrintZoneID() const override;
    std::string PrintRoomName() const override;
    void SetPotenzaDispersa(double watt) override
    {
        Power = watt;
        Invalidate();
    }

    TCADPlane Plane;
    model::TKelvoRoom *Model = nullptr;
    TVector3 SeedPoint;
    double Power = -1;

private:
    bool ShowsGhost() const;
    void PaintFill(TCADDevice &device, const model::TRegion *region);
    // The label fitted into Region (the room's, or the drag ghost's).
    void PaintLabel(TCADDevice &device, const TVector3 &point, const model::TRegion *region);
};

// A room's label stays inside its room, so that the labels of neighbouring rooms are never drawn
// over each other: the scale (kMinRoomLabelScale to 1) at which a line of the label that starts at
// Anchor (plane metres) and reaches Width to the right, Descent below and Height above it at full
// size keeps Margin from every contour of Region. 1 when it fits; a line is never drawn larger.
constexpr double kMinRoomLabelScale = 0.05;
double RoomLabelScale(const model::TRegion &region, const cad::TVector2 &anchor, double width, double descent,
                      double height, double margin);

// --- wall items

class TCADWallItem : public TCADPropShape {
public:
    explicit TCADWallItem(TCADDocument *document);
    ~TCADWallItem() override;
    std::string ClassName() const override { return "TCADWallItem"; }
    virtual model::TWallItemClass GetModelClass() const = 0;

    void Assign(const TCADShape &source) override;
    void PaintBoundingRect(TCADDevice &device, const cad::TBox &box, const TCADPlane &plane) override;
    void SetDefaults() override;
    void UpdateHandles(TCADDevice &device) override;
    void PaintDragging(TCADDevice &device) override;
    void ApplyDrag() override;
    void AcceptMagnetHost(TCADShape *&host, const TVector3 &point) override;
    void AdjustDragPoint(const TVector3 &point, bool noMagnet, TVector3 &result) override;
    void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent) override;
    Variant GetPropValue(int index) override;

    void SetMagnetAxes(bool locked);
    void SetWidth(double w);
    void SetBox(const TVector3 &origin, const TVector3 &size);
    // The direction of the arc's normal at the location minus 90 degrees.
    static double TangentAngle(const model::TArcLocation &l);

    TCADWallBase *Wall = nullptr;
    model::TKelvoWallItem *Model = nullptr;
    TShapeStructure Structure;
    double Width = 0;
    TCADPlane Plane;
};

class TCADWindow : public TCADWallItem {
public:
    explicit TCADWindow(TCADDocument *document);
    std::string ClassName() const override { return "TCADWindow"; }
    model::TWallItemClass GetModelClass() const override { return model::TWallItemClass::Window; }
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void AcceptMagnetHost(TCADShape *&host, const TVector3 &point) override;
    Variant GetPropValue(int index) override;
    void SetPropValue(int index, const Variant &value) override;
    model::TKelvoWindow *GetModel() const { return dynamic_cast<model::TKelvoWindow *>(Model); }
    static TCADWindow *CreateFromModel(TCADDocument *document, TCADWall *wall, model::TKelvoWallItem *item);
};

class TCADDoor : public TCADWallItem {
public:
    explicit TCADDoor(TCADDocument *document);
    std::string ClassName() const override { return "TCADDoor"; }
    model::TWallItemClass GetModelClass() const override { return model::TWallItemClass::Door; }
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void AcceptMagnetHost(TCADShape *&host, const TVector3 &point) override;
    Variant GetPropValue(int index) override;
    void SetPropValue(int index, const Variant &value) override;
    model::TKelvoDoor *GetModel() const { return dynamic_cast<model::TKelvoDoor *>(Model); }
    static TCADDoor *CreateFromModel(TCADDocument *document, TCADWall *wall, model::TKelvoWallItem *item);
};

class TCADPonte : public TCADWallItem {
public:
    explicit TCADPonte(TCADDocument *document);
    std::string ClassName() const override { return "TCADPonte"; }
    model::TWallItemClass GetModelClass() const override { return model::TWallItemClass::PonteTermico; }
    void UpdateHandles(TCADDevice &device) override;
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void AcceptMagnetHost(TCADShape *&host, const TVector3 &point) override;
    Variant GetPropValue(int index) override;
    void SetPropValue(int index, const Variant &value) override;
    model::TKelvoPonteTermico *GetModel() const { return dynamic_cast<model::TKelvoPonteTermico *>(Model); }
    static TCADPonte *CreateFromModel(TCADDocument *document, TCADWallBase *wall, model::TKelvoWallItem *item);
};

// --- roofs

class TCADRoofWindow;

class TCADRoof : public TCADOutlineItem {
public:
    explicit TCADRoof(TCADDocument *document);
    ~TCADRoof() override;
    std::string ClassName() const override { return "TCADRoof"; }
    TRole PrintRole() const override { return prRoof; }

    virtual bool IsClosed() const { return true; }
    virtual void VertexInserted(int) {}

    void PaintBoundingRect(TCADDevice &device, const cad::TBox &box, const TCADPlane &plane) override;
    void SetDefaults() override;
    cad::TCADRegion CreateRegion(TCADDevice &device, const cad::TBox &box, const cad::TMatrix4 &matrix,
                                 int tolerancePixels) override;
    std::unique_ptr<cad::TCADHandlePainter> CreatePainterOfClass() override;
    void UpdateHandles(TCADDevice &device) override;
    void SetSelected(bool value) override;
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void PaintDragging(TCADDevice &device) override;
    void ApplyDrag() override;
    void GetOSnapPoints(TCADDevice &device, cad::TOSnapPointList &list, cad::TOSnapHitTests kinds, int tolerance,
                        const TVector3 *reference, const cad::TPoint &mouse, TCADShape *dragged) override;
    void ValidateInsert(bool &accept) override;
    void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent) override;
    void SetDocBox(const TVector3 &origin, const TVector3 &size) override;
    Variant GetPropValue(int index) override;
    void SetPropValue(int index, const Variant &value) override;
    void SetOwner(TKelvoOutlineManager *manager) override;
    int GetLevelOffset() const override { return 2; }

    int GetVertexCount() const { return int(Vertices.size()); }
    TVector3 GetVertex(int i) const;
    int NextVertexIndex(int i) const;
    bool IsFixed(int i) const;
    void SetFixed(int i, bool on);
    void SetVertexMode(bool on);
    void SetCurrentVertex(int i);
    void SetVertex(int i, const TVector3 &p);
    void AddVertex(TVector3 p);
    double GetArea() const;
    cad::TBox GetVerticesBox() const;
    model::TKelvoRoofPoints BuildNodeSet() const;
    void LoadNodes(const model::TKelvoRoofPoints &nodes);
    void UpdateModel();
    void FitWindows();
    // Continues the insertion on this roof: further clicks insert vertices after vertex i.
    void StartInsertAfter(int i);
    static TCADRoof *CreateFromModel(TCADDocument *document, TKelvoOutlineManager *manager, model::TKelvoRoof *roof);

    TCADPlane Plane;
    model::TKelvoRoof *Model = nullptr;
    TShapeStructure Structure;
    std::vector<TVector3> Vertices;
    std::array<int, 3> FixedVertices{-1, -1, -1};
    int CurrentVertex = -1;
    bool VertexMode = false;
    bool Reinserting = false;
    int InsertIndex = 0;
    int MaxVertices = 0;

private:
    void PaintVertices(TCADDevice &device, bool moving);
    void PaintClosingLine(TCADDevice &device, const TVector3 &e);
};

class TCADRoofWindow : public TCADPropShape {
public:
    explicit TCADRoofWindow(TCADDocument *document);
    ~TCADRoofWindow() override;
    std::string ClassName() const override { return "TCADRoofWindow"; }

    void Assign(const TCADShape &source) override;
    void SetDefaults() override;
    void UpdateHandles(TCADDevice &device) override;
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void PaintDragging(TCADDevice &device) override;
    void ApplyDrag() override;
    void AcceptMagnetHost(TCADShape *&host, const TVector3 &point) override;
    void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent) override;
    Variant GetPropValue(int index) override;
    void SetPropValue(int index, const Variant &value) override;

    void SetWidth(double w);
    void SetHeight(double h);
    void SetBox(const TVector3 &origin, const TVector3 &size);
    std::array<TVector3, 4> WindowCorners(const TCADRoof *roof, const TVector3 &p) const;
    bool FitsInRoof(const TCADRoof *roof, const TVector3 &p) const;
    static TCADRoofWindow *CreateFromModel(TCADDocument *document, TCADRoof *roof, model::TKelvoRoofWindow *window);

    TCADRoof *Roof = nullptr;
    TCADPlane Plane;
    model::TKelvoRoofWindow *Model = nullptr;
    double Width = 0, Height = 0;
    int StructureID = 0;
    TVector3 LastPosition;

private:
    void AdjustMagnetPoint(const TVector3 &point, TVector3 &result);
};

// --- compass and background

class TCADCompass : public TCADShape {
public:
    TCADCompass(TCADDocument *document, model::TKelvoManager *manager);
    ~TCADCompass() override;
    std::string ClassName() const override { return "TCADCompass"; }

    void SetDefaults() override;
    std::unique_ptr<cad::TCADHandlePainter> CreatePainterOfClass() override;
    void UpdateHandles(TCADDevice &device) override;
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void PaintDragging(TCADDevice &device) override;
    void ApplyDrag() override;
    void DragHandle(TCADDevice &device, const cad::TVector2 &delta, cad::TMatrix4 &matrix, int handleIndex, int kind,
                    bool noAngleSnap) override;
    void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent) override;

    void SetPlacement(const TVector3 &centre, const TVector3 &rotation);
    void ClearManager() { Manager = nullptr; }
    // A proposed turn in degrees brought into 0 ... 360 and to the nearest 45.
    static double RoundCompassAngle(double degrees);
    static TCADCompass *CreateFromModel(TCADDocument *document, model::TKelvoManager *manager);

    TCADPlane Plane;
    TVector3 Centre;
    model::TKelvoManager *Manager;

private:
    TVector3 Rotated(double degrees, const TVector3 &p) const;
};

class TCADBackgroundBase : public TCADShape, public IKelvoPrintShape {
public:
    explicit TCADBackgroundBase(TCADDocument *document);
    std::string ClassName() const override { return "TCADBackgroundBase"; }
    // Printing shows it only with the backgrounds chosen.
    TRole PrintRole() const override { return prBackground; }
    virtual model::TBackground *GetBackground() const = 0;

    bool IsInExtents() const override;
    // Printed over the plan: a print gives the rooms' translucent fills as
    // opaque colours, which would hide the drawing under them.
    bool IsPaintedLast() const override { return true; }
    void SetDefaults() override;
    void UpdateHandles(TCADDevice &) override {}
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;

    void UpdateBounds();
    void GetLineSnapPoints(TCADDevice &device, cad::TOSnapPointList &list, cad::TOSnapHitTests kinds, int tolerance,
                           const TVector3 *reference, const cad::TPoint &mouse);

    cad::TColor LineColor = 0;
    TCADPlane Plane;
    bool PictureChanged = false;
};

class TCADBackground : public TCADBackgroundBase {
public:
    explicit TCADBackground(TCADDocument *document);
    std::string ClassName() const override { return "TCADBackground"; }
    void SetDefaults() override;
    void GetOSnapPoints(TCADDevice &device, cad::TOSnapPointList &list, cad::TOSnapHitTests kinds, int tolerance,
                        const TVector3 *reference, const cad::TPoint &mouse, TCADShape *dragged) override;
    model::TBackground *GetBackground() const override { return Floor ? &Floor->Background : nullptr; }
    model::TKelvoFloor *Floor = nullptr;
};

} // namespace kelvo::layout
