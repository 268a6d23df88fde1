#pragma once
// Grips of a selected shape: their layout, colours, painting and hit regions.

#include "cad/CADRegion.h"
#include "cad/CADTypes.h"

#include <memory>
#include <vector>

namespace kelvo::cad {

class TCADShape;
class TCADDevice;
class TCADDocument;

struct TCADHandle {
    uint8_t Kind = 0;  // 0 none, 1 body, 2-9 stretch, 10 rotation, 11 vertex, 12+ shape-specific
    TVector3 LocalPoint, WorldPoint, DragPoint;
};

struct TCADDragLine {
    int FromIndex = 0, ToIndex = 0;
    bool Visible = true;
    bool ShowWhileDragging = true;
};

class TCADHandlePainter {
public:
    TCADHandlePainter() = default;
    virtual ~TCADHandlePainter() = default;

    virtual void GetOutlineColor(TCADColor &color) const;
    virtual void GetHandleColor(TCADColor &color) const;
    virtual void GetLineColor(bool dragging, TCADColor &color) const;
    virtual int GetHandleSize() const { return 6; }
    virtual void PaintDragLines(TCADDevice &device);
    virtual void PaintOutline(TCADDevice &device);
    virtual void UpdateHandles(TCADDevice &device);
    virtual TCADRegion CreateHandleRegion(TCADDevice &device, int index);
    virtual void PaintHandle(TCADDevice &device, int index);
    virtual void Paint(TCADDevice &device);
    virtual void PaintDragging(TCADDevice &device);

    TCADShape *Shape = nullptr;
    std::vector<TCADHandle> Handles;
    std::vector<TCADDragLine> DragLines;
    TAVector3 Outline;

    int GetHandleCount() const { return static_cast<int>(Handles.size()); }
    TCADHandle *GetHandle(int index);
    void SetHandleCount(int n) { Handles.resize(static_cast<size_t>(std::max(0, n))); }
    int GetDragLineCount() const { return static_cast<int>(DragLines.size()); }
    TCADDragLine *GetDragLine(int index);
    void SetDragLineCount(int n) { DragLines.resize(static_cast<size_t>(std::max(0, n))); }
    int GetOutlineCount() const { return static_cast<int>(Outline.size()); }
    void SetOutlineCount(int n) { Outline.resize(static_cast<size_t>(std::max(0, n))); }
    void SetOutlinePoint(int index, const TVector3 &p);
    TCADDocument *GetDocument() const;
    void SetHandle(int index, const TCADPlane &plane, double x, double y, uint8_t kind);
    double GetHandleWorldSize(const TCADDevice &device) const;
    void GetHandlesBox(double grow, TBox &box) const;

protected:
    void CheckShape() const;
};

} // namespace kelvo::cad
