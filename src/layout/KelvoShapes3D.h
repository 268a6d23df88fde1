#pragma once
// The building as a solid: the faces of walls, openings, slabs, roofs, open
// ceilings and the ground, built floor by floor from the layout model into
// shapes of a CAD document. Every face carries its kind and the thermal
// transmittance of the structure it stands for, so that a view can colour
// the building by U.
//
// The build reads the project tables only through TKelvo3DProjectData, filled
// on the main thread beforehand: the build itself may run on a worker thread.

#include "cad/CADShape.h"
#include "layout/KelvoManager.h"

#include <map>
#include <memory>
#include <vector>

namespace kelvo::cad {
class TCADDocument;
class TCADDevice;
}

namespace kelvo::layout::model {

constexpr const char *Kelvo3DUnit = "Projects\\Kelvo\\KelvoShapes3D";

// --- the project data the build reads (Strutture, Finestre, the settings)

struct TKelvo3DStructure {
    double U = 0;         // W/m²K, Null read as 0
    double Spessore = 0;  // m
};

struct TKelvo3DWindow {
    double AreaTotale = 0, Asottofinestra = 0;  // m²
    double Uws = 0, Ucassonetto = 0;            // W/m²K
    int ID_StrutturaSottofinestra = 0;
};

struct TKelvo3DProjectData {
    std::map<int, TKelvo3DStructure> Strutture;
    std::map<int, TKelvo3DWindow> Finestre;
    bool UsaLivelloTerreno = false;
    const TKelvo3DWindow *Finestra(int id) const;
};

// --- faces

enum : uint8_t {
    fkCap = 0, fkGround = 1, fkSlab = 2, fkWall = 3, fkGlass = 4, fkDoor = 5, fkRoof = 6, fkOpenCeiling = 8
};

// The kind colour of a face (TColor in BGR order, with its alpha).
cad::TCADColor KindColor(uint8_t kind);

class TKelvoManager3D;

class TFaceBase {
public:
    TFaceBase() = default;
    virtual ~TFaceBase() = default;
    virtual bool CanMerge(const TFaceBase &other) const;
    virtual void UpdateNormal() {}
    virtual void Paint(cad::TCADDevice &device, const TKelvoManager3D *manager) const;
    // The face has the same vertices as Points, starting anywhere, in either direction.
    virtual bool SameVertices(const cad::TAVector3 &points) const;
    cad::TBox GetBox() const;

    const cad::TVector3 &GetVertex(int i) const { return Vertices[size_t(i)]; }
    void SetVertex(int i, const cad::TVector3 &p) { Vertices[size_t(i)] = p; }
    int VertexCount() const { return int(Vertices.size()); }
    void Translate(const cad::TVector3 &v);
    cad::TCADColor GetColor() const { return KindColor(Kind); }

    cad::TAVector3 Vertices;
    uint8_t Kind = 0;
    double Trasmittanza = 0;
    cad::TVector3 Normal;
    // The face lies on other faces of the model (a slab without thickness on the walls' caps)
    // and is drawn over them.
    bool Covers = false;
};

// Four vertices; edge bit 0 V0-V1 (bottom), 1 V1-V2, 2 V2-V3 (top), 3 V3-V0.
class TQuadFace : public TFaceBase {
public:
    TQuadFace() { Vertices.resize(4); }
    bool CanMerge(const TFaceBase &other) const override;
    void UpdateNormal() override;
    void Paint(cad::TCADDevice &device, const TKelvoManager3D *manager) const override;
    uint8_t EdgeMask = 15;
};

// Any number of vertices in one or more contours (outer contour and holes).
class TPolygonFace : public TFaceBase {
public:
    bool SameVertices(const cad::TAVector3 &) const override { return false; }
    void Paint(cad::TCADDevice &device, const TKelvoManager3D *manager) const override;
    std::vector<int> Counts;  // empty or one entry: a single contour
    bool ShowEdges = true;
};

// --- the shapes the build fills

enum : uint8_t { skGround = 0, skFloorSlab = 1, skRoofs = 2, skWalls = 3 };

class TKelvoShape3D : public cad::TCADShape {
public:
    explicit TKelvoShape3D(cad::TCADDocument *document);
    ~TKelvoShape3D() override;
    std::string ClassName() const override { return "TKelvoShape3D"; }
    int GetLevel() const override { return FLevel3D; }
    void SetDefaults() override;
    void PaintOverlay(cad::TCADDevice &device, const cad::TMatrix4 &matrix) override;

    void AddFace(std::unique_ptr<TFaceBase> face);
    TFaceBase *NewFace(const cad::TAVector3 &points, int first, double u, uint8_t kind, uint8_t edgeMask, int count);
    void AddEdge(const cad::TVector3 &a, const cad::TVector3 &b);
    bool HasFace(const cad::TAVector3 &points) const;
    void MergeFaces();
    int FaceCount() const { return int(FFaces.size()); }
    TFaceBase *Faces(int i) const { return FFaces[size_t(i)].get(); }
    using cad::TCADShape::GetBox;
    // The box of the faces; the zero box without faces.
    cad::TBox GetBox() const;
    void Place(TKelvoManager3D *manager, const cad::TVector3 &offset, int level);

    const cad::TAVector3 &Edges() const { return FEdges; }
    TKelvoManager3D *Manager3D() const { return FManager3D; }
    const TKelvoFloor *Floor = nullptr;
    uint8_t Kind = 0;

private:
    bool JoinQuads(TQuadFace &a, const TQuadFace &b);
    std::vector<std::unique_ptr<TFaceBase>> FFaces;
    cad::TAVector3 FEdges;
    TKelvoManager3D *FManager3D = nullptr;
    int FLevel3D = 0;
};

// --- the hide list of the walls

class TKelvoRoofs3D;

class THideVertex {
public:
    cad::TVector3 Point;
    bool IsOpening = false, IsOriginal = false;
    std::vector<const TKelvoRoof *> Roofs;
    void AddRoof(const TKelvoRoof *roof);
    void GetHeights(const TKelvoRoofs3D *roofs, double &minHeight, double &maxHeight);

private:
    double FMin = 0, FMax = 0;
    bool FComputed = false;
};

class THideVertexList {
public:
    THideVertex *Add(const cad::TVector3 &p, bool isOpening, bool isOriginal);
    int Count() const { return int(FItems.size()); }
    THideVertex *Items(int i) const { return FItems[size_t(i)].get(); }
    // The first item within 1e-4 m of P in plan; -1 when none.
    int IndexOfPoint(const cad::TVector3 &p) const;
    THideVertex *Find(const cad::TVector3 &p) const;

private:
    std::vector<std::unique_ptr<THideVertex>> FItems;
    std::multimap<std::pair<int64_t, int64_t>, int> FCells;
};

// --- the transmittances used

class TTrasmittanzeUsateList : public std::vector<double> {
public:
    void AddValue(double u);
    double MinValue() const { return empty() ? 0 : front(); }
    double MaxValue() const { return empty() ? 0 : back(); }
    // Blue at the lowest value, red at the highest; a single value is blue
    // and values outside the range take the nearest end.
    cad::TColor ColorOf(double u) const;
};

// --- the roofs of the floor being built

class TKelvoRoofs3D {
public:
    explicit TKelvoRoofs3D(TKelvoManager3D *manager);
    double StoreyHeight = 3.0;
    PRegion Area;  // the union of the floor's roof regions; none without roofs
    // The height over the floor's level of the roof's underside above P; the
    // storey height for no roof.
    double HeightAt(const TKelvoRoof *roof, const TGridPoint &p) const;
    PRegion RoofRegion(const TKelvoRoof *roof) const;
    void Build();

private:
    void CeilingSlab(TKelvoShape3D &shape, const TRegion *piece, int mode, double u, double thick);
    TKelvoManager3D *FManager;
};

// --- the build

class TKelvoManager3D {
public:
    TKelvoManager3D(const TKelvoManager *manager, const TKelvo3DProjectData *data, cad::TCADDocument *document);
    ~TKelvoManager3D();
    TKelvoManager3D(const TKelvoManager3D &) = delete;
    TKelvoManager3D &operator=(const TKelvoManager3D &) = delete;

    void Build();
    void BuildFloor(const TKelvoFloor *floor, double storeyHeight);
    void BuildGround(double level);
    void AddShape(std::unique_ptr<TKelvoShape3D> shape, uint8_t kind, int level);
    double GetStructureU(int id) const;
    double GetStructureThickness(int id) const;

    cad::TVector3 GridToWorld(const TGridPoint &p, double height) const;
    TGridPoint WorldToGrid(const cad::TVector3 &v) const;
    // Faces of a region raised by Thickness from Offset: bottom, sides (mode
    // 1 every contour, 2 the first only, 0 none) and top.
    void Extrude(TKelvoShape3D &shape, const cad::TVector3 &offset, int mode, double u, uint8_t kind,
                 const TRegion *region, const cad::TVector3 &thickness);

    const TKelvoManager *Manager() const { return FManager; }
    const TKelvo3DProjectData &Data() const { return *FData; }
    cad::TCADDocument *CADDocument() const { return FDocument; }
    const cad::TCADPlane &Plane() const { return FPlane; }

    bool ShowTrasmittanze = false;
    TTrasmittanzeUsateList TrasmittanzeUsate;

    // Meaningful while a floor is built.
    cad::TVector3 Elevation;
    const TKelvoFloor *Floor = nullptr;
    PRegion FloorArea;
    TKelvoRoofs3D *Roofs = nullptr;

private:
    void BuildSlabs();
    const TKelvoManager *FManager;
    const TKelvo3DProjectData *FData;
    cad::TCADDocument *FDocument;
    cad::TCADPlane FPlane;
};

// --- region routines of the build

bool SegmentContainsPoint(const TGridPoint &a, const TGridPoint &b, const TGridPoint &p);
// 2 when P is a vertex of a tested contour, 1 when it lies on an edge (with
// TestEdges), 0 otherwise; OuterOnly tests the outer contours only.
int PointOnArea(const TRegion *region, const TGridPoint &p, bool outerOnly, bool testEdges);
// Drops vertices closer than 0.2 mm and straightens runs within 0.2 mm; a
// collapsing hole is dropped, a collapsing outer contour takes its area with it.
void SimplifyArea(PRegion &region);
bool SimplifyContour(const TContour &in, TContour &out);
// The region grown by Margin grid units about the centre of its first
// contour's box; only vertices on an outer contour of FloorArea move.
PRegion GrowArea(const TRegion *region, int margin, const TRegion *floorArea);
// One counterclockwise contour through the four points; none when degenerate.
PRegion MakeQuadArea(const std::array<TGridPoint, 4> &points, TKelvoWall *wall, TKelvoWallItem *item);

} // namespace kelvo::layout::model
