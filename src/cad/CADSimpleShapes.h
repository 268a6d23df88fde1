#pragma once
// Simple shapes of the CAD library: the line, a segment between two vertices in
// a plane, optionally widened into a band and cut into modules, snapped to an
// angle step and to the grid while it is drawn; and the kind of a picture or
// drawing file from its first bytes.

#include "cad/CADShape.h"

#include <array>
#include <functional>
#include <istream>

namespace kelvo::cad {

inline constexpr const char *kCADSimpleShapesUnit = "Lib\\CADDocuments\\CADSimpleShapes";

enum TGraphicFileKind { fkUnknown, fkDXF, fkDWG, fkBitmap, fkJPEG, fkMetafile, fkIcon, fkPNG };

// The kind of a picture or drawing file from its first four bytes; a shorter stream is unknown.
TGraphicFileKind GetGraphicFileKind(std::istream *stream);

// Snaps a line vector to the angle step (or the document's step angle) and its length to the grid.
bool SnapLineVector(TCADDocument *document, const TVector3 &axis1, const TVector3 &axis2, TVector3 &vector,
                    double angleStep);

class TCADCustomLineShape : public TCADIntShape {
public:
    explicit TCADCustomLineShape(TCADDocument *document);
    std::string ClassName() const override { return "TCADCustomLineShape"; }

    void Assign(const TCADShape &source) override;
    void PaintBoundingRect(TCADDevice &device, const TBox &box, const TCADPlane &plane) override;
    void SetDocOrigin(const TVector3 &origin) override;
    void SetDefaults() override;
    void UpdateHandles(TCADDevice &device) override;
    void PaintDragging(TCADDevice &device) override;
    void ApplyDrag() override;
    void DragHandle(TCADDevice &device, const TVector2 &delta, TMatrix4 &matrix, int handleIndex, int kind,
                    bool noAngleSnap) override;
    void GetOSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests kinds, int tolerance,
                        const TVector3 *referencePoint, const TPoint &mouse, TCADShape *dragged) override;
    void TrackInsertPoint(TCADDocument *document, TShiftState shift, const TVector3 &point) override;
    void SaveToXml(TXmlWriter *writer) override;
    void LoadFromXml(TXmlReader *reader) override;
    void SetDocRect(TCADDevice &device, const TVector3 &point, const TVector3 &extent) override;

    virtual void SetVertex(int index, const TVector3 &point);
    virtual void SetLength(double length);
    virtual void UpdateDragSide();
    virtual void PaintLine(TCADDevice &device, const TVector3 &p1, int moduleCount, const TVector3 &side,
                           const TVector3 &p2);
    virtual void PlaceHandles(TCADDevice &device, const TVector2 &planeSize);
    virtual void DragLine(TCADDevice &device, TMatrix4 &matrix, TVector3 &side, int handleIndex, int kind);
    virtual void VerticesChanged() {}
    virtual void SetThickness(double value);

    void SetLine(const TVector3 &start, const TVector3 &vector, bool snap);
    const TVector3 &GetVertex(int index) const;
    int GetModuleCount(double length) const;
    void BandCorners(const TVector3 &p1, const TVector3 &p2, std::array<TVector3, 4> &corners, double thickness,
                     const TVector3 &side) const;
    void SetLineAnchor(int value);
    void SetIntLineAnchor(int value);
    void RedrawRubberBand();

    int LineAnchor() const { return FLineAnchor; }
    int IntLineAnchor() const { return FIntLineAnchor; }
    double Length() const { return FLength; }
    double Thickness() const { return FThickness; }
    const TVector3 &Vertex1() const { return FVertex1; }
    const TVector3 &Vertex2() const { return FVertex2; }
    const TVector3 &Side() const { return FSide; }
    const TVector3 &DragSide() const { return FDragSide; }
    TCADPlane &Plane() { return FPlane; }
    int ModuleCount() const { return FModuleCount; }
    int DragModuleCount() const { return FDragModuleCount; }

    double ModuleLength = 0;
    double AngleStep = -1.0;
    std::function<void(TCADCustomLineShape *)> OnVerticesChanged;

private:
    uint8_t FLineAnchor = 1, FIntLineAnchor = 1;
    double FLength = 0, FThickness = 0;
    TVector3 FVertex1, FVertex2, FSide, FDragSide;
    TCADPlane FPlane;
    int FModuleCount = 0, FDragModuleCount = 0;
};

} // namespace kelvo::cad
