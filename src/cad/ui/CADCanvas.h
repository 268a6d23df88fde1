#pragma once
// The 2D painter canvas of the CAD library: a device drawing with QPainter on
// an image (a window shows the image), and the picture canvas that records a
// whole document into a QPicture of a sheet size for the printed report.

#include "cad/CADDevice.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <cmath>
#include <memory>

namespace kelvo::cad {

class TCADCanvas : public TCADDevice {
public:
    TCADCanvas();
    ~TCADCanvas() override;

    // The image drawn into; sized to the client size by SetClientSize/Resize.
    QImage &Image() { return FImage; }
    const QImage &Image() const { return FImage; }
    void Resize(int width, int height);

    std::string GetDeviceName() const override { return "Canvas"; }
    void SetDefaults() override;
    void Render(bool full) override;
    void DrawGridAndAxes() override;

    // Opens (and closes) the painter for drawing outside a paint cycle.
    void BeginDraw();
    void EndDraw();
    bool Drawing() const { return FPainter != nullptr; }

    void DrawPoints(const TAVector3 &points, int count) override;
    void DrawLine(const TVector3 &p1, const TVector3 &p2) override;
    void DrawRect(const TRect2D &rect, const TCADPlane &plane) override;
    void DrawArc(const TVector3 &center, const TCADPlane &plane, double radius1, double radius2, double startAngle,
                 double endAngle, double rotation) override;
    void DrawPolygon(const TAVector3 &points, int count, int first, bool tessellate) override;
    void DrawPolyPolygon(const TAVector3 &points, const std::vector<int> &counts) override;
    void DrawPolyline(const TAVector3 &points, int count) override;
    void DrawPolyPolyline(const TAVector3 &points, const std::vector<int> &counts) override;
    void FillGradient(const TAVector3 &points, const TAVector2 &texCoords, const TCADGradientInfo &info,
                      const std::vector<int> &counts, int cacheId) override;
    void BeginPath() override;
    void EndPath() override;
    void CloseFigure() override;
    void StrokePath() override;
    void DrawBitmap(const TCADBitmap &bitmap, const TVector3 &axis1, double length1, double length2,
                    const TVector3 &axis2, int cacheId) override;
    void DrawText(const std::string &text, const TVector3 &position, const TMatrix4 *matrix) override;
    void GetTextExtent(const std::string &text, bool ownHeight, double &width, double &ascent,
                       double &descent) override;
    void BeginShape(TCADShape *shape, TMatrix4 &matrix, bool &skip) override;
    void EndShape() override;
    // Rubber band: erase = true restores the pixels saved under the band
    // (with a 2 px margin) and sets handled; erase = false saves them.
    void BeginOverlay(const TBox &box, const TCADPlane &plane, bool &handled, bool erase) override;

    // The pixel of a world point: the shape matrix, the view, truncated.
    QPoint ToPixel(const TVector3 &p) const;
    // Radians, counterclockwise on screen: the current shape's turn about the plane normal.
    virtual double GetShapeAngle(const TCADPlane *plane = nullptr) const;

    TMatrix4 CurrentMatrix = IdentityMatrix, SavedMatrix = IdentityMatrix;
    TCADShape *CurrentShape = nullptr;

protected:
    virtual QPaintDevice *Target() { return &FImage; }
    // The fill colour of the brush; a translucent one blends where it is drawn.
    virtual QBrush FillBrush() const;
    QPen MakePen() const;
    QFont MakeFont(double &pixelHeight) const;
    QColor ToQColor(const TCADColor &c) const;
    QPainter *Painter() const { return FPainter.get(); }
    std::unique_ptr<QPainter> FPainter;

private:
    QImage FImage, FSaveUnder, FGridCache;
    QRect FSaveRect;
    QPainterPath FPath;
    bool FPathActive = false;
    struct TGridKey {
        TMatrix4 View;
        int W = 0, H = 0;
        double Size = 0;
        bool operator==(const TGridKey &o) const;
    } FGridKey;
    QPolygon ToPolygon(const TAVector3 &points, int first, int count) const;
    void Fill(const QPainterPath &path);
};

// Records a document into a QPicture at 96 dpi, whatever the screen: a
// 280 x 200 mm sheet is 1058 x 756 pixels.
class TCADMetafileCanvas : public TCADCanvas {
public:
    static constexpr double ReferenceDpi = 96.0;
    explicit TCADMetafileCanvas(QPicture *picture);
    ~TCADMetafileCanvas() override;

    void SetDefaults() override;
    bool IsExportDevice() const override { return true; }
    void BeginMetafile(bool enhanced, double widthMM, double heightMM);
    void DrawDocument(bool addBorder, bool rotated, int margin);
    double GetShapeAngle(const TCADPlane *plane = nullptr) const override;

    int ViewWidth() const { return FViewWidth; }
    int ViewHeight() const { return FViewHeight; }
    bool Rotated() const { return FRotated; }
    bool BlendWithWhite = true;
    static int MMToPixels(double mm) { return static_cast<int>(std::lround(mm * ReferenceDpi / 25.4)); }

protected:
    QPaintDevice *Target() override { return FPicture; }
    QBrush FillBrush() const override;

private:
    QPicture *FPicture;
    bool FOpen = false, FRotated = false;
    int FViewWidth = 0, FViewHeight = 0;
    double FWidthMM = 0, FHeightMM = 0;
};

}  // namespace kelvo::cad
