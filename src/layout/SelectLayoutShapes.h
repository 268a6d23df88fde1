#pragma once
// The small shapes of the floor background dialog: the red measuring line
// of the scale, the one-click point picker of the alignment, and the
// draggable origin marker of the background, with a grip painter that
// paints nothing.

#include "cad/CADHandles.h"
#include "cad/CADShape.h"
#include "cad/CADSimpleShapes.h"

namespace kelvo::layout {

using cad::TCADDevice;
using cad::TCADDocument;
using cad::TVector3;

// Grips are laid out and hit-tested but not painted.
class THideHandlePainter : public cad::TCADHandlePainter {
public:
    void PaintOutline(TCADDevice &) override {}
    void PaintHandle(TCADDevice &, int) override {}
};

// A measuring segment drawn in red with an arrow head at each end.
class TScaleLineShape : public cad::TCADCustomLineShape {
public:
    explicit TScaleLineShape(TCADDocument *document) : TCADCustomLineShape(document) {}
    std::string ClassName() const override { return "TScaleLineShape"; }
    void PaintLine(TCADDevice &device, const TVector3 &p1, int moduleCount, const TVector3 &side,
                   const TVector3 &p2) override;
};

// One click picks a point: its DocOrigin.
class TPointShape : public cad::TCADShape {
public:
    explicit TPointShape(TCADDocument *document) : TCADShape(document) { SetInsertStepCount(1); }
    std::string ClassName() const override { return "TPointShape"; }
};

// The point of a background that falls on the layout origin; moved by its
// body, snapping to the active object-snap point when released.
class TOriginShape : public cad::TCADShape {
public:
    explicit TOriginShape(TCADDocument *document);
    std::string ClassName() const override { return "TOriginShape"; }

    void SetDefaults() override;
    bool IsInExtents() const override { return false; }
    std::unique_ptr<cad::TCADHandlePainter> CreatePainterOfClass() override;
    void UpdateHandles(TCADDevice &device) override;
    cad::TCADRegion CreateRegion(TCADDevice &device, const cad::TBox &box, const cad::TMatrix4 &matrix,
                                 int tolerancePixels) override;
    bool IsInPickVolume(TCADDevice &device) override;
    void PaintOverlay(TCADDevice &device, const cad::TMatrix4 &matrix) override;
    void PaintDragging(TCADDevice &device) override;
    void ApplyDrag() override;
    void DrawMarker(TCADDevice &device, const TVector3 &center);
    // Where a drag ends: the active object-snap point, or DragOrigin.
    TVector3 DropPoint() const;

    cad::TCADPlane Plane;
};

} // namespace kelvo::layout
