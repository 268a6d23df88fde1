#pragma once
// The abstract view of a CAD document, without a window: camera, matrices,
// view plane, zoom, pan, orbit, scroll-bar arithmetic, paint order and pick
// volume. Canvases implement the drawing primitives; a window hosts a device,
// tells it its client size and passes mouse and key records on.

#include "cad/CADObjects.h"
#include "cad/CADTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::cad {

class TCADDocumentBase;
class TCADDocument;
class TCADShape;
class TXmlReader;
class TXmlWriter;

// One scroll bar as the window shows it.
struct TCADScrollInfo {
    int Min = 0, Max = 0, Page = 0, Pos = 0;
};

enum TCADScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TCADScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scThumbPosition, scThumbTrack, scTop, scBottom, scEndScroll };

class TCADDevice {
public:
    TCADDevice();
    virtual ~TCADDevice();
    TCADDevice(const TCADDevice &) = delete;
    TCADDevice &operator=(const TCADDevice &) = delete;

    // --- the operations canvases implement or refine
    virtual void CreateContext() {}
    virtual void DestroyContext() {}
    virtual int GetDeviceHeight() const { return FClientHeight; }
    virtual int GetDeviceWidth() const { return FClientWidth; }
    virtual void DrawOSnapMarkerPrimitive(const TOSnapInfo &, const TMatrix4 &, double) {}
    virtual void SetDocument(TCADDocumentBase *document);
    virtual void Render(bool full);
    virtual void ComputeMatrices(const TRect *pickRect = nullptr);
    virtual void CameraChanged();
    virtual void SetDepthTest(bool value) { DepthTest = value; }
    virtual bool RepaintsOverlays() const { return true; }
    virtual void ViewChanged();
    virtual void RangeChanged();
    virtual void DoPaintForeground();
    virtual void DoPaintBackground();
    virtual void DrawGridAndAxes();
    virtual void UpdateRange();
    virtual void SetDefaults();
    virtual void DrawShapes();
    virtual void SaveBuffer() { BufferValid = true; }
    virtual void RestoreBuffer() {}
    virtual void InvalidateBuffer() { BufferValid = false; }
    virtual void BeginOverlay(const TBox &, const TCADPlane &, bool &, bool) {}
    virtual void EndOverlay(const TBox &, const TCADPlane &, bool) {}
    virtual bool IsExportDevice() const { return false; }
    // The platform's own drag-and-drop of the selection, begun when a shape drag leaves the view;
    // a device without a window has none.
    virtual void BeginDragDrop() {}
    virtual std::string GetDeviceName() const = 0;
    virtual void DrawPoints(const TAVector3 &points, int count) = 0;
    virtual void DrawLine(const TVector3 &p1, const TVector3 &p2) = 0;
    virtual void DrawRect(const TRect2D &rect, const TCADPlane &plane) = 0;
    virtual void DrawArc(const TVector3 &center, const TCADPlane &plane, double radius1, double radius2,
                         double startAngle, double endAngle, double rotation) = 0;
    virtual void DrawPolygon(const TAVector3 &points, int count, int first, bool tessellate) = 0;
    virtual void DrawPolyPolygon(const TAVector3 &points, const std::vector<int> &counts) = 0;
    virtual void DrawPolyline(const TAVector3 &points, int count) = 0;
    virtual void DrawPolyPolyline(const TAVector3 &points, const std::vector<int> &counts) = 0;
    virtual void FillGradient(const TAVector3 &points, const TAVector2 &texCoords, const TCADGradientInfo &info,
                              const std::vector<int> &counts, int cacheId) = 0;
    virtual void BeginPath() = 0;
    virtual void EndPath() = 0;
    virtual void CloseFigure() = 0;
    virtual void StrokePath() = 0;
    virtual void DrawBitmap(const class TCADBitmap &bitmap, const TVector3 &axis1, double length1, double length2,
                            const TVector3 &axis2, int cacheId) = 0;
    virtual void DrawText(const std::string &text, const TVector3 &position, const TMatrix4 *matrix) = 0;
    virtual void GetTextExtent(const std::string &text, bool ownHeight, double &width, double &ascent,
                               double &descent) = 0;
    virtual void BeginMask() {}
    virtual void UseMask() {}
    virtual void EndMask() {}
    virtual void DrawQuad(const TAVector3 &points) { DrawPolygon(points, 4, 0, false); }
    virtual void DrawBox(const TAVector3 &corners);
    virtual void DrawCylinder(const TVector3 &p1, const TVector3 &p2, int segments, double radius);
    virtual void DrawMesh(const TAVector3 &points, int rows, int cols);
    virtual TVector2 WorldToScreen(const TVector3 &p) const;
    virtual TVector3 ScreenToWorld(const TVector2 &s) const;
    // The world matrix of a shape (identity without one); canvases load it.
    virtual void BeginShape(TCADShape *shape, TMatrix4 &matrix, bool &skip);
    virtual void EndShape() {}
    virtual int FlipY(int y) const { return GetDeviceHeight() - y; }

    // --- the window's side
    void SetClientSize(int width, int height);
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    void Paint();
    // Mouse and key records of the window (client coordinates, Y downwards).
    void MouseDown(TMouseButton button, const TCADMouseInput &input);
    void MouseUp(TMouseButton button, const TCADMouseInput &input);
    void MouseMove(const TCADMouseInput &input);
    void DblClick(const TCADMouseInput &input);
    void KeyDown(uint16_t &key, TShiftState shift);

    // --- view control
    void BeginUpdate();
    void EndUpdate();
    void Invalidate();
    void ExecuteZoom(TZoomType zoomType, const TVector2 *point = nullptr);
    void ZoomToBox(const TBox &box, bool updateScroll);
    void PushView();
    void Pan(bool start, int x, int y);
    void Orbit(bool start, int x, int y);
    void Scroll(bool vertical, TCADScrollCode code, int trackPos = 0);
    void UpdateScrollBars();
    void UpdateViewPlane(bool updateScroll);
    TCADPlaneType GetDrawingPlaneType() const { return DrawingPlane.PlaneType(); }
    void SetDrawingPlaneType(TCADPlaneType type);
    bool IsPaintingAllowed() const { return !(RepaintsOverlays() && PaintLock > 0); }
    double GetZoomFactor() const { return std::max(ScaleX, ScaleY); }
    double GetAspect() const;
    void ApplyDefaults();
    void LoadFromXml(TXmlReader *reader, int number);
    void SaveToXml(TXmlWriter *writer, int number);
    void DrawSelection();
    void GridChanged();
    TBox GetViewBox() const;
    void SetPickPlanes(const TRect &pickRect);
    bool BoxMeetsPickVolume(const TBox &box, const TCADShape *shape) const;
    void Assign(const TCADDevice &source);
    // World point to screen pixels with Y from the top (client coordinates), rounded.
    TPoint WorldToClient(const TVector3 &p) const;
    TVector3 ClientToWorld(const TPoint &p) const;

    // --- properties
    TCADDocumentBase *Document() const { return FDocument; }
    TCADDocument *CADDocument() const;
    TCADViewerModeType Mode() const { return FMode; }
    void SetMode(TCADViewerModeType mode);
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor c);
    bool ShowAxis() const { return FShowAxis; }
    void SetShowAxis(bool v);
    TCADScrollStyle ScrollStyle() const { return FScrollStyle; }
    void SetScrollStyle(TCADScrollStyle s);
    const TRect &Border() const { return FBorder; }
    void SetBorder(const TRect &border);
    bool AllowHint() const { return FAllowHint; }
    void SetAllowHint(bool v);

    TCADCamera &Camera() { return *FCamera; }
    const TCADCamera &Camera() const { return *FCamera; }
    TCADGrid &Grid() { return *FGrid; }
    const TCADGrid &Grid() const { return *FGrid; }
    TCADPen Pen;
    TCADBrush Brush;
    TCADFont Font;

    TCursor DefaultCursor = crDefault;
    TCursor Cursor = crDefault;
    TCADViewType DefaultViewType = TCADViewType::vtUp;
    TZoomType DefaultZoomType = ztZoomLimit;
    TMatrix4 ViewMatrix = IdentityMatrix, ProjectionMatrix = IdentityMatrix;
    TMatrix4 ViewProjection = IdentityMatrix, InverseViewProjection = IdentityMatrix;
    TCADViewport Viewport;
    std::array<TQuaternion, 4> PickPlanes{};
    TPoint OrbitStart;
    TVector3 OrbitDirection, PanStart;
    double RenderTime = 0;
    TColor DefaultGridColor = 0x808080;
    double DefaultGridSize = 1;
    TCADGridType DefaultGridType = gtDot;
    bool DepthTest = true;
    // A fill drawn while set covers the fills and lines already drawn in its plane (a slab without
    // thickness on the walls' tops); other fills lie behind the lines drawn on them.
    bool CoverFill = false;
    bool NeedsRecompute = true;
    int PaintLock = 0;
    bool InvalidatePending = false, ScrollUpdatePending = false;
    bool EndDragOnRelease = false;
    bool NeedsInitialFit = true;
    bool EnableZoomUndo = true;
    struct TSavedView {
        double Size;
        TVector3 Target;
    };
    std::vector<TSavedView> ZoomHistory;
    bool OSnapMarkerShown = false;
    bool BufferValid = false, UseBuffer = true;
    TRect2D RangeRect, InputRect;
    TCADPlane DrawingPlane, ViewPlane;
    double ScaleX = 0, ScaleY = 0;
    TCADScrollInfo HScroll, VScroll;
    int InvalidateCount = 0;  // how often the window was asked to repaint
    // Raised by every Invalidate, held back or not: a canvas that keeps the drawn scene
    // draws it again once this moves.
    unsigned SceneVersion = 0;

    std::function<void(TCADDevice *)> OnPaintBackground, OnPaintForeground, OnInvalidate;
    std::function<void(TCADDevice *, double, const TOSnapInfo &, const TMatrix4 &, bool &)> OnPaintOSnapMarker;

protected:
    void SetGrid(std::unique_ptr<TCADGrid> grid);

private:
    TRect2D PlaneRect(const TBox &box) const;
    void ReclampScroll();
    void ScrollFromRange(bool vertical, double target, double extMin, double extMax, double scale, int viewSize,
                         TCADScrollInfo &info) const;
    TCADDocumentBase *FDocument = nullptr;
    std::unique_ptr<TCADCamera> FCamera;
    std::unique_ptr<TCADGrid> FGrid;
    int FClientWidth = 0, FClientHeight = 0;
    TCADViewerModeType FMode = vmEdit;
    TColor FBackgroundColor = 0xFFFFFF;
    bool FShowAxis = true;
    TCADScrollStyle FScrollStyle = ssBoth;
    TRect FBorder;
    bool FAllowHint = false;
    bool FInitialFitRunning = false;
};

} // namespace kelvo::cad
