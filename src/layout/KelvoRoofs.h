#pragma once
// Roofs: a plane pitch over a polygon of nodes, three fixed nodes giving the
// plane; and the roof windows lying in it.

#include "cad/CADMath.h"
#include "layout/KelvoRegions.h"

#include <array>
#include <memory>
#include <vector>

namespace kelvo::layout::model {

class TKelvoFloor;
class TKelvoRoom;
class TKelvoRoof;

// The node set of a roof.
struct TKelvoRoofPoints {
    std::vector<TGridPoint> Points;
    std::vector<double> Heights;  // m
    std::array<int, 3> Fixed{-1, -1, -1};

    int Count() const { return int(Points.size()); }
    void SetCount(int n);
    TGridPoint GetPoint(int i) const;
    void SetPoint(int i, const TGridPoint &p);
    double GetHeight(int i) const;
    void SetHeight(int i, double z);
    int GetFixed(int k) const { return Fixed[size_t(k)]; }
    void SetFixedAll(int f0, int f1, int f2) { Fixed = {f0, f1, f2}; }
    void SetFixed(int k, int i);
    bool IsValid() const;
    void Clear();
};

bool Collinear(const TGridPoint &a, const TGridPoint &b, const TGridPoint &c);
cad::TVector3 PlaneNormal(const cad::TVector3 &a, const cad::TVector3 &b, const cad::TVector3 &c);
double PlaneHeight(const cad::TVector3 &origin, const cad::TVector3 &normal, const TGridPoint &p);
cad::TVector3 GridPointToVector(const TGridPoint &p, double z);
TGridPoint PointAlong(const TGridPoint &p, const cad::TVector3 &direction, double length);

class TKelvoRoofWindow {
public:
    explicit TKelvoRoofWindow(TKelvoRoof *roof) : FRoof(roof) {}
    void SetData(const TGridPoint &position, int recordID, double width, double height);
    void CopyTo(TKelvoRoofWindow &other) const { other.ID_Struttura = ID_Struttura; }
    // The plan contour of the window; none without roof region or when it degenerates.
    std::unique_ptr<TContour> GetFootprint() const;
    bool IsInRoom(const TKelvoRoom &room) const;

    TGridPoint Position;  // from the lower-left corner of the roof region's first contour
    double Width = 0, Height = 0;  // m, in the roof plane
    int ID_Struttura = 0;

private:
    TKelvoRoof *FRoof;
};

class TKelvoRoof {
public:
    explicit TKelvoRoof(TKelvoFloor *floor);
    ~TKelvoRoof();

    TKelvoFloor *Floor() const { return FFloor; }
    const TRegion *Region() const { return FRegion.get(); }
    const TKelvoRoofPoints &Nodes() const { return FNodes; }
    cad::TVector3 Normal() const { return FNormal; }
    cad::TVector3 Origin() const { return FOrigin; }
    double Thickness() const { return FThickness; }
    int ID_Struttura() const { return FID_Struttura; }

    void SetPoints(const TKelvoRoofPoints &s);
    // Re-applies the roof's own node set, clipping it to the current floors.
    void Refresh(bool notify);
    void SetStruttura(int id, double thickness);
    void SetFixed(int k, int i) { FNodes.SetFixed(k, i); }
    double GetHeightAt(const TGridPoint &p) const;
    double GetMaxHeight() const;
    void MoveHeights(double factor, double oldBase, double newBase);
    PRegion GetRegionBelow(double level) const;
    void GetMaxRoomTi(double &ti, int &classeVapore) const;

    TKelvoRoofWindow *AddRoofWindow(const TGridPoint &position, int recordID, double width, double height);
    void RemoveRoofWindow(TKelvoRoofWindow *w);
    int GetRoofWindowCount() const { return int(FWindows.size()); }
    TKelvoRoofWindow *GetRoofWindow(int i) const;

    // Set when the part of the roof that is not under the floor above or
    // under another roof would have a hole: the roof then keeps its previous
    // region and nodes, and the editor and the data checks can name it.
    bool ClippedWithHole() const { return FClippedWithHole; }

    int Colore = 2;
    double Riflettanza = 0;
    int TipoTetto = 0;

private:
    void DoSetPoints(const TKelvoRoofPoints &s, bool forceClip, bool notify);
    bool RebuildPlane(const TKelvoRoofPoints &s, cad::TVector3 &origin, cad::TVector3 &normal) const;

    TKelvoFloor *FFloor;
    std::vector<std::unique_ptr<TKelvoRoofWindow>> FWindows;
    PRegion FRegion;
    int FID_Struttura = 0;
    double FThickness = 0;
    TKelvoRoofPoints FNodes;
    cad::TVector3 FNormal{0, 0, 0}, FOrigin{0, 0, 0};
    bool FClippedWithHole = false;
};

} // namespace kelvo::layout::model
