#pragma once
// Round walls: an arc, replaced for every wall computation by a chain of
// straight segment walls of about 15 degrees each.

#include "cad/CADMath.h"
#include "layout/KelvoWalls.h"

#include <vector>

namespace kelvo::layout::model {

struct TArcLocation {
    cad::TVector3 Point, Direction, Normal;
    int Segment = -1;  // -1 outside the arc
    double Angle = 0;
    double Position = 0;  // m along the segment
};

class TArcData {
public:
    explicit TArcData(bool roundToGrid) : RoundToGrid(roundToGrid) {}
    void SetArc(const cad::TVector3 &center, double radius, double startAngle, double endAngle);
    void UpdateSegments();
    void AssignFrom(const TArcData *source, const cad::TVector3 &offset);
    void Assign(const TArcData &source) { AssignFrom(&source, cad::ZeroVector); }
    double GetSweep() const;
    double GetSegmentAngle() const;
    cad::TAVector3 GetPolyline(const cad::TVector3 &offset, double angleExtension, double radiusDelta) const;
    cad::TAVector3 GetInnerPolyline(const cad::TAVector3 &outer, const cad::TVector3 &offset, double angleExtension,
                                   double margin) const;
    cad::TAVector3 GetOutline(const cad::TVector3 &offset, double margin) const;
    TArcLocation LocateAngle(bool clamp, double angle) const;
    TArcLocation LocatePoint(const cad::TVector3 &point, bool clamp) const;

    cad::TVector3 Center;
    double Radius = 0, Thickness = 0, StartAngle = 0, EndAngle = 0;
    int Segments = 0;
    bool RoundToGrid;
};

cad::TVector3 PointOnArc(const cad::TVector3 &center, double angle, double radius);
double VectorAngle(const cad::TVector3 &v);
void OffsetSegment(const cad::TVector3 &a, const cad::TVector3 &b, double distance, cad::TVector3 &a1,
                   cad::TVector3 &b1);
bool IsAngleInArc(bool strict, double angle, double start, double end);
cad::TVector3 RoundVector(const cad::TVector3 &v);
bool IsValidArcPosition(const TArcLocation &location);

class TKelvoRoundWall : public TKelvoWallBase {
public:
    explicit TKelvoRoundWall(TKelvoFloor *floor);
    ~TKelvoRoundWall() override;

    const TArcData &Arc() const { return FArc; }
    void SetArc(const TArcData &arc);
    int GetSegmentCount() const { return int(FSegments.size()); }
    TKelvoWall *GetSegment(int i) const;

    void SetColore(int v) override;
    void SetShape(void *shape) override;
    void SetPercUnderground(double v) override;
    void Setz(double v) override;
    void SetStruttura(int id, int tipologia) override;
    void SetZonaAdiacente(int id, bool riscaldata) override;
    void SetDistanze(double distanzaFo, double distanzaFf, double profonditaFo, double profonditaFf,
                     double profonditaFf1) override;
    void SetFacciata(const std::string &v) override;
    bool IsOnCoveredBoundary() const override;
    bool BordersZonaTipo3Room() const override;

    // Places the item on the segment under the angle (an angle outside the
    // arc goes to the nearer end).
    TKelvoWallItem *AddWallItem(std::optional<TWallItemClass> cls, const TStructureRecord &record, double angle,
                                double larghezza) override;
    bool AttachItemByAngle(std::unique_ptr<TKelvoWallItem> &item);
    std::unique_ptr<TKelvoWallItem> DetachWallItem(TKelvoWallItem *item);
    TKelvoWall *FindItemSegment(const TKelvoWallItem *item) const;
    std::unique_ptr<TKelvoWallItem> RemoveWallItem(TKelvoWallItem *item, bool free) override;
    void SetWallItemData(TKelvoWallItem *item, const TStructureRecord &record, double angle,
                         double larghezza) override;
    // The segments no longer exist (the floor frees them): forget them.
    void ForgetSegment(const TKelvoWall *segment);

private:
    void Rebuild(double oldStart, double oldSweep);

    TArcData FArc{true};
    std::vector<TKelvoWall *> FSegments;
};

} // namespace kelvo::layout::model
