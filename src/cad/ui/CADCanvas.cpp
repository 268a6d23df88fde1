/*
 * Draws the CAD device primitives in two dimensions with QPainter, into an image or, in the
 * derived canvas, into a recorded QPicture. A world point passes through ToPixel, which applies
 * the matrix installed by BeginShape and then the view, so shape coordinates are placed correctly
 * only between BeginShape and EndShape. The open FPainter is shared state: drawing needs it open,
 * and whoever opened it closes it. For a picture, BeginMetafile fixes the sheet size and must come
 * before DrawDocument, which sets up the view and records the whole drawing in one pass.
 */
#include "cad/ui/CADCanvas.h"

#include "cad/CADDocument.h"
#include "cad/CADShape.h"
#include "cad/ui/CADGradient.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QPainterPath>

#include <cmath>

namespace kelvo::cad {

namespace {
// Pixels added on each side of the band before its background is saved, so a band 10 pixels wide
// saves 14.
constexpr int kBandMargin = 2;
}

// Exact comparison is enough here: a cached grid may be reused only for the very same view, and
// the smallest difference just costs one redraw.
bool TCADCanvas::TGridKey::operator==(const TGridKey &o) const {
    return View == o.View && W == o.W && H == o.H && Size == o.Size;
}

// Virtual calls in a constructor do not reach derived classes, so the qualified name says which
// version runs; the picture canvas calls its own again.
TCADCanvas::TCADCanvas() { TCADCanvas::SetDefaults(); }

// FPainter is declared before FImage, so without this the image would be destroyed first, under a
// painter still active on it.
TCADCanvas::~TCADCanvas() { EndDraw(); }

void TCADCanvas::SetDefaults() {
    TCADDevice::SetDefaults();
    SetMode(vmBrowse);
    UseBuffer = true;
}

// Replaces the image when the size changes, so no painter may be open on it at that moment. A zero
// or negative size still gives an image of at least 1 x 1 pixel, which QPainter needs.
void TCADCanvas::Resize(int width, int height) {
    SetClientSize(width, height);
    if (FImage.width() != width || FImage.height() != height) {
        FImage = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
        FImage.fill(Qt::white);
    }
}

// The virtual Target() decides where the drawing goes. A call while a painter is open keeps that
// painter and its state.
void TCADCanvas::BeginDraw() {
    if (FPainter) return;
    FPainter = std::make_unique<QPainter>(Target());
}

void TCADCanvas::EndDraw() {
    if (!FPainter) return;
    FPainter->end();
    FPainter.reset();
}

// Works both on its own and inside a BeginDraw/EndDraw pair of the caller: only a painter opened
// here is closed here, also when drawing throws.
void TCADCanvas::Render(bool full) {
    const bool own = !FPainter;
    if (own) BeginDraw();
    try {
        FPainter->fillRect(QRect(0, 0, GetDeviceWidth(), GetDeviceHeight()), ToQColor({BackgroundColor(), 255}));
        TCADDevice::Render(full);
    } catch (...) {
        if (own) EndDraw();
        throw;
    }
    if (own) EndDraw();
}

void TCADCanvas::DrawGridAndAxes() {
    // The grid is drawn once into an image and reused until the view changes.
    const TGridKey key{ViewProjection, GetDeviceWidth(), GetDeviceHeight(), Grid().Size()};
    if (!FPainter) return;
    // Three things make the cached grid stale: no image yet, another view, size or grid step, or
    // the grid's own request.
    if (FGridCache.isNull() || !(key == FGridKey) || Grid().NeedsRebuild) {
        FGridCache = QImage(std::max(key.W, 1), std::max(key.H, 1), QImage::Format_ARGB32_Premultiplied);
        FGridCache.fill(Qt::transparent);
        // The base class draws through FPainter, so the member is pointed at the cache image for a
        // while. The real painter is moved aside, not closed, and keeps its clip and transform.
        auto saved = std::move(FPainter);
        FPainter = std::make_unique<QPainter>(&FGridCache);
        // The screen painter must come back even on failure. The key is stored only after success,
        // so a half-drawn grid is not recorded as matching this view.
        try {
            TCADDevice::DrawGridAndAxes();
        } catch (...) {
            FPainter->end();
            FPainter = std::move(saved);
            throw;
        }
        FPainter->end();
        FPainter = std::move(saved);
        FGridKey = key;
        Grid().NeedsRebuild = false;
    }
    FPainter->drawImage(0, 0, FGridCache);
}

// The lowest byte is red: colour 0xFF8040 gives red 64, green 128 and blue 255.
QColor TCADCanvas::ToQColor(const TCADColor &c) const {
    return QColor(static_cast<int>(c.Color & 0xFF), static_cast<int>((c.Color >> 8) & 0xFF),
                  static_cast<int>((c.Color >> 16) & 0xFF), c.Alpha);
}

// Style 5 means no line. A width of 2.7 becomes 2 pixels and 0.4 becomes 1.
QPen TCADCanvas::MakePen() const {
    if (Pen.Style() == 5) return QPen(Qt::NoPen);
    // Pixel widths are truncated, never below one pixel.
    QPen pen(ToQColor(Pen.Color()), std::max(1.0, std::trunc(Pen.Width())));
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    // Styles outside 0-4 fall back to a solid line instead of reading past the table.
    pen.setStyle(Pen.Style() >= 0 && Pen.Style() < 5 ? styles[Pen.Style()] : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Style 1 is the clear brush; every other style fills with the plain colour on this canvas,
// hatches included.
QBrush TCADCanvas::FillBrush() const {
    if (Brush.Style() == 1) return QBrush(Qt::NoBrush);
    return QBrush(ToQColor(Brush.Color()));
}

// Returns the truncated pixel height through the parameter: a height of 2.5 at zoom 5 gives 12.
// Below 1 no size is set on the font, so callers must test the value before using the font.
QFont TCADCanvas::MakeFont(double &pixelHeight) const {
    QFont f(QString::fromStdString(Font.Name));
    f.setBold(Font.Style & 1);
    f.setItalic(Font.Style & 2);
    f.setUnderline(Font.Style & 4);
    pixelHeight = std::trunc(Font.Height() * GetZoomFactor());
    if (pixelHeight >= 1) f.setPixelSize(static_cast<int>(pixelHeight));
    return f;
}

// Truncation comes before the flip, so Y is cut in the bottom-up screen coordinates and only then
// turned into a row counted from the top.
QPoint TCADCanvas::ToPixel(const TVector3 &p) const {
    const TVector2 s = WorldToScreen(VectorTransform(p, CurrentMatrix));
    return QPoint(static_cast<int>(std::trunc(s.X)), FlipY(static_cast<int>(std::trunc(s.Y))));
}

// Stops at the end of the points, so a count that is too large gives a shorter polygon.
QPolygon TCADCanvas::ToPolygon(const TAVector3 &points, int first, int count) const {
    QPolygon poly;
    for (int i = first; i < first + count && i < static_cast<int>(points.size()); ++i)
        poly << ToPixel(points[static_cast<size_t>(i)]);
    return poly;
}

// The shape's rotation vector is in degrees; its part along the plane normal is the turn seen in
// that plane. Outside a shape the angle is 0, and a null plane means the drawing plane.
double TCADCanvas::GetShapeAngle(const TCADPlane *plane) const {
    if (!CurrentShape) return 0;
    const TCADPlane &p = plane ? *plane : DrawingPlane;
    return VectorDot(CurrentShape->DocAngle(), p.Normal()) * DegreeFactor;
}

void TCADCanvas::DrawPoints(const TAVector3 &points, int count) {
    if (!FPainter || Pen.Style() == 5) return;
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    const QColor c = ToQColor(Pen.Color());
    // Each point is one filled pixel, independent of the pen width.
    for (int i = 0; i < count && i < static_cast<int>(points.size()); ++i) {
        const QPoint p = ToPixel(points[static_cast<size_t>(i)]);
        FPainter->fillRect(QRect(p, QSize(1, 1)), c);
    }
}

void TCADCanvas::DrawLine(const TVector3 &p1, const TVector3 &p2) {
    if (!FPainter) return;
    if (FPathActive) {
        // While a path is recorded nothing is painted. The first line starts the figure and later
        // ones are joined to its last point, so consecutive segments form one outline.
        if (FPath.elementCount() == 0) FPath.moveTo(ToPixel(p1));
        else FPath.lineTo(ToPixel(p1));
        FPath.lineTo(ToPixel(p2));
        return;
    }
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setPen(MakePen());
    FPainter->drawLine(ToPixel(p1), ToPixel(p2));
}

void TCADCanvas::DrawPolyline(const TAVector3 &points, int count) {
    if (!FPainter || count <= 0) return;
    const QPolygon poly = ToPolygon(points, 0, count);
    if (FPathActive) {
        FPath.addPolygon(poly);
        return;
    }
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setPen(MakePen());
    FPainter->drawPolyline(poly);
}

void TCADCanvas::DrawPolyPolyline(const TAVector3 &points, const std::vector<int> &counts) {
    if (!FPainter) return;
    // With one contour or none the counts are ignored and all the points form a single line.
    if (counts.size() < 2) {
        DrawPolyline(points, static_cast<int>(points.size()));
        return;
    }
    int first = 0;
    for (int c : counts) {
        // Counts that ask for more points than remain end the drawing; the contours before them
        // stay.
        if (first + c > static_cast<int>(points.size())) break;
        const QPolygon poly = ToPolygon(points, first, c);
        FPainter->setRenderHint(QPainter::Antialiasing, false);
        FPainter->setPen(MakePen());
        FPainter->drawPolyline(poly);
        // The first pixel is set explicitly, so a segment whose two ends truncate to the same
        // pixel still leaves a mark.
        if (c == 2 && Pen.Style() != 5) FPainter->fillRect(QRect(poly.first(), QSize(1, 1)), ToQColor(Pen.Color()));
        first += c;
    }
}

void TCADCanvas::Fill(const QPainterPath &path) {
    // Antialiased, with the colour's own alpha: a translucent fill blends
    // only inside its shape.
    FPainter->setRenderHint(QPainter::Antialiasing, true);
    // Filled first and stroked second, so the outline lies on top of the fill. The callers have
    // already checked that a painter is open.
    FPainter->fillPath(path, FillBrush());
    FPainter->strokePath(path, MakePen());
}

// The tessellation flag is not needed: QPainterPath fills concave outlines by itself.
void TCADCanvas::DrawPolygon(const TAVector3 &points, int count, int first, bool) {
    if (!FPainter || count <= 0) return;
    QPainterPath path;
    path.addPolygon(ToPolygon(points, first, count));
    path.closeSubpath();
    Fill(path);
}

void TCADCanvas::DrawPolyPolygon(const TAVector3 &points, const std::vector<int> &counts) {
    if (!FPainter) return;
    if (counts.size() < 2) {
        DrawPolygon(points, static_cast<int>(points.size()), 0, false);
        return;
    }
    int first = 0;
    for (int c : counts) {
        if (first + c > static_cast<int>(points.size())) break;
        // Each contour on its own, so the holes are filled too.
        DrawPolygon(points, c, first, false);
        first += c;
    }
}

void TCADCanvas::FillGradient(const TAVector3 &points, const TAVector2 &, const TCADGradientInfo &info,
                              const std::vector<int> &counts, int) {
    if (!FPainter || points.size() < 3) return;
    // All contours go into one path, whose default odd-even rule leaves holes open, unlike
    // DrawPolyPolygon. The path then serves as a clip for a gradient painted over its bounding
    // box.
    QPainterPath path;
    if (counts.size() < 2) {
        path.addPolygon(ToPolygon(points, 0, static_cast<int>(points.size())));
    } else {
        int first = 0;
        for (int c : counts) {
            path.addPolygon(ToPolygon(points, first, c));
            path.closeSubpath();
            first += c;
        }
    }
    const QRect bounds = path.boundingRect().toAlignedRect();
    if (bounds.isEmpty()) return;
    FPainter->save();
    // Intersecting keeps a clip already set, such as the sheet area of a picture; save and restore
    // remove the shape's clip afterwards.
    FPainter->setClipPath(path, Qt::IntersectClip);
    PaintGradient(*FPainter, bounds, info);
    FPainter->restore();
}

void TCADCanvas::DrawRect(const TRect2D &r, const TCADPlane &plane) {
    // A rectangle without width or height draws nothing.
    if (r.Min.X == r.Max.X || r.Min.Y == r.Max.Y) return;
    const TVector3 p0 = plane.PlaneToWorld(r.Min);
    // The corners are built from the plane axes. From (1,2) to (4,6), p1 is p0 plus 3 along the
    // first axis, p3 is p0 plus 4 along the second, and p2 completes the parallelogram.
    const TVector3 p1 = VectorAdd(p0, VectorScale(plane.Axis1(), r.Max.X - r.Min.X));
    const TVector3 p3 = VectorAdd(p0, VectorScale(plane.Axis2(), r.Max.Y - r.Min.Y));
    const TVector3 p2 = VectorSub(VectorAdd(p1, p3), p0);
    DrawQuad({p0, p1, p2, p3});
}

void TCADCanvas::DrawArc(const TVector3 &center, const TCADPlane &plane, double radiusX, double radiusY,
                         double startAngle, double endAngle, double) {
    if (!FPainter) return;
    const double zoom = GetZoomFactor();
    // Radii become whole pixels: 2.5 at zoom 3 gives 7. An ellipse that falls below one pixel in
    // either direction is not drawn.
    const double rx = std::trunc(zoom * radiusX), ry = std::trunc(zoom * radiusY);
    if (rx <= 0 || ry <= 0) return;
    const QPoint c = ToPixel(center);
    const double a = GetShapeAngle(&plane);
    FPainter->save();
    FPainter->setRenderHint(QPainter::Antialiasing, true);
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotateRadians(-a);  // counterclockwise on screen, whose Y runs down
    FPainter->setTransform(t, true);
    const QRectF box(-rx, -ry, 2 * rx, 2 * ry);
    double sweep = endAngle - startAngle;
    // A sweep of a full turn or of exactly zero counts as a whole ellipse; the small tolerance
    // absorbs rounding of 2 pi.
    const bool full = std::fabs(sweep) >= 2 * 3.14159265358979323846 - 1e-9 || sweep == 0;
    if (full) {
        QPainterPath path;
        path.addEllipse(box);
        FPainter->fillPath(path, FillBrush());
        FPainter->strokePath(path, MakePen());
    } else {
        // An arc running through zero is unwrapped: from 270 to 90 degrees the sweep is -180 and
        // becomes 180.
        if (sweep < 0) sweep += 2 * 3.14159265358979323846;
        // Qt counts angles in sixteenths of a degree, so pi/2 becomes 90 * 16 = 1440.
        const int start16 = static_cast<int>(std::lround(startAngle / DegreeFactor * 16));
        const int span16 = static_cast<int>(std::lround(sweep / DegreeFactor * 16));
        // The pie is filled and the arc stroked; no outline of the whole ellipse.
        if (Brush.Style() != 1) {
            FPainter->setPen(Qt::NoPen);
            FPainter->setBrush(FillBrush());
            FPainter->drawPie(box, start16, span16);
        }
        FPainter->setBrush(Qt::NoBrush);
        FPainter->setPen(MakePen());
        FPainter->drawArc(box, start16, span16);
    }
    FPainter->restore();
}

void TCADCanvas::BeginPath() {
    FPathActive = true;
    FPath = QPainterPath();
}

// The recorded path is kept after the end, because StrokePath may still have to draw it.
void TCADCanvas::EndPath() { FPathActive = false; }

void TCADCanvas::CloseFigure() {
    if (FPathActive) FPath.closeSubpath();
}

void TCADCanvas::StrokePath() {
    if (!FPainter) return;
    FPainter->setRenderHint(QPainter::Antialiasing, true);
    FPainter->strokePath(FPath, MakePen());
    // The path is used up by stroking, so a second call draws nothing.
    FPath = QPainterPath();
}

void TCADCanvas::DrawBitmap(const TCADBitmap &bitmap, const TVector3 &axis1, double length1, double length2,
                            const TVector3 &axis2, int) {
    if (!FPainter || bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
    // Only a picture lying in the view plane is drawn.
    const TVector3 n = VectorCross(axis1, axis2), vn = DrawingPlane.Normal();
    if (!(n.X == vn.X && n.Y == vn.Y && n.Z == vn.Z)) return;
    // Four bytes per pixel must be present, because the QImage below reads the buffer directly
    // without copying it.
    if (bitmap.Data.size() < static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height()) * 4) return;
    QImage img(bitmap.Data.data(), bitmap.Width(), bitmap.Height(), bitmap.Width() * 4, QImage::Format_RGBA8888);
    if (!bitmap.TopDown) img = img.mirrored(false, true);
    // The far end of the second axis is the picture's top-left corner on screen; the image then
    // extends right and down from it.
    const QPoint anchor = ToPixel(VectorScale(axis2, length2));
    const double zoom = GetZoomFactor();
    const QRect target(0, 0, static_cast<int>(std::trunc(zoom * length1)), static_cast<int>(std::trunc(length2 * zoom)));
    if (target.isEmpty()) return;
    FPainter->save();
    QTransform t;
    t.translate(anchor.x(), anchor.y());
    t.rotateRadians(-GetShapeAngle());
    FPainter->setTransform(t, true);
    FPainter->drawImage(target, img);
    FPainter->restore();
}

void TCADCanvas::DrawText(const std::string &text, const TVector3 &position, const TMatrix4 *) {
    if (!FPainter || text.empty()) return;
    double px = 0;
    const QFont f = MakeFont(px);
    if (px < 1) return;
    const QPoint p = ToPixel(position);
    FPainter->save();
    FPainter->setFont(f);
    FPainter->setPen(ToQColor(Font.Color()));
    QTransform t;
    t.translate(p.x(), p.y());
    t.rotateRadians(-GetShapeAngle());
    FPainter->setTransform(t, true);
    const QString s = QString::fromStdString(text);
    const QFontMetricsF fm(f);
    // Bottom-aligned at the origin, line by line.
    const QStringList lines = s.split(QRegularExpression("\r\n|\r|\n"));
    // The last baseline sits one descent above the origin and the others are stacked above it.
    // With descent 4, spacing 20 and three lines the baselines are at -44, -24 and -4.
    double y = -fm.descent() - fm.lineSpacing() * (lines.size() - 1);
    for (const QString &line : lines) {
        FPainter->drawText(QPointF(0, y), line);
        y += fm.lineSpacing();
    }
    FPainter->restore();
}

// Measures in pixels at the current zoom and converts back to drawing units. The width is that of
// the widest line, and the ascent includes all lines above the last one. Empty text, or text below
// one pixel, measures 0.
void TCADCanvas::GetTextExtent(const std::string &text, bool, double &width, double &ascent, double &descent) {
    width = ascent = descent = 0;
    if (text.empty()) return;
    double px = 0;
    const QFont f = MakeFont(px);
    const double zoom = GetZoomFactor();
    if (px < 1 || zoom <= 0) return;
    const QFontMetricsF fm(f);
    // For example, 12.5 pixels truncated to 12 gives a factor of about 1.04.
    const double scale = Font.Height() * zoom / px;  // makes up for the truncated pixel size
    double w = 0;
    const QStringList lines = QString::fromStdString(text).split(QRegularExpression("\r\n|\r|\n"));
    for (const QString &l : lines) w = std::max(w, fm.horizontalAdvance(l));
    width = w * scale / zoom;
    ascent = (fm.ascent() + fm.lineSpacing() * (lines.size() - 1)) * scale / zoom;
    descent = fm.descent() * scale / zoom;
}

void TCADCanvas::BeginShape(TCADShape *shape, TMatrix4 &matrix, bool &skip) {
    TCADDevice::BeginShape(shape, matrix, skip);
    SavedMatrix = CurrentMatrix;
    // Taken after the base call, which receives the matrix by reference and may change it. Only
    // one level is saved, so shapes must not be nested between BeginShape and EndShape.
    CurrentMatrix = matrix;
    CurrentShape = shape;
}

void TCADCanvas::EndShape() {
    TCADDevice::EndShape();
    CurrentMatrix = SavedMatrix;
    CurrentShape = nullptr;
}

// The two calls form a pair: the save must run before the band is painted, and the erase copies
// those pixels back once. An erase with nothing saved leaves handled as it was.
void TCADCanvas::BeginOverlay(const TBox &box, const TCADPlane &plane, bool &handled, bool erase) {
    if (erase) {
        if (!FSaveUnder.isNull()) {
            if (FPainter) {
                // Source mode replaces the pixels instead of blending the saved ones over the
                // band.
                FPainter->setCompositionMode(QPainter::CompositionMode_Source);
                FPainter->drawImage(FSaveRect.topLeft(), FSaveUnder);
                FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            } else {
                QPainter p(&FImage);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(FSaveRect.topLeft(), FSaveUnder);
            }
            FSaveUnder = QImage();
            handled = true;
        }
        return;
    }
    // The box corners are first projected onto the drawing plane. Normalizing is needed because
    // the flipped Y puts the lower corner at the larger row.
    const TVector3 a = plane.PlaneToWorld(plane.WorldToPlane(box.Min)), b = plane.PlaneToWorld(plane.WorldToPlane(box.Max));
    const QRect band = QRect(ToPixel(a), ToPixel(b)).normalized();
    FSaveRect = QRect(band.left() - kBandMargin, band.top() - kBandMargin, band.width() + 2 * kBandMargin,
                      band.height() + 2 * kBandMargin);
    FSaveUnder = FImage.copy(FSaveRect);
}

// ---------------------------------------------------------------- picture canvas

TCADMetafileCanvas::TCADMetafileCanvas(QPicture *picture) : FPicture(picture) {
    // The picture is borrowed, not owned, and must outlive the canvas.
    if (!picture) throw std::invalid_argument("picture canvas without a picture");
    TCADMetafileCanvas::SetDefaults();
}

TCADMetafileCanvas::~TCADMetafileCanvas() { EndDraw(); }

void TCADMetafileCanvas::SetDefaults() {
    TCADCanvas::SetDefaults();
    BlendWithWhite = true;
    DefaultZoomType = ztZoomExt;
}

// Must be called before DrawDocument, which does nothing until the sheet is open. A width of 297
// mm becomes 1123 pixels.
void TCADMetafileCanvas::BeginMetafile(bool, double widthMM, double heightMM) {
    FWidthMM = widthMM;
    FHeightMM = heightMM;
    FViewWidth = MMToPixels(widthMM);
    FViewHeight = MMToPixels(heightMM);
    SetClientSize(FViewWidth, FViewHeight);
    FPicture->setBoundingRect(QRect(0, 0, FViewWidth, FViewHeight));
    FOpen = true;
}

QBrush TCADMetafileCanvas::FillBrush() const {
    // A picture is replayed on printers without blending: translucent fills
    // become the colour mixed with white, or nothing.
    if (Brush.Style() == 1 || !BlendWithWhite) {
        // With blending switched off, only fully opaque colours are filled.
        if (Brush.Style() != 1 && Brush.Color().Alpha == 255) return QBrush(ToQColor(Brush.Color()));
        return QBrush(Qt::NoBrush);
    }
    const TCADColor c = Brush.Color();
    const int a = c.Alpha;
    // Mixes one channel with white by alpha: at alpha 128 a channel of 0 becomes 127 and one of
    // 255 stays 255, so red turns into (255,127,127).
    auto mix = [a](int channel) { return static_cast<int>(std::lround((255.0 * (255 - a) + channel * a) / 255.0)); };
    return QBrush(QColor(mix(c.Color & 0xFF), mix((c.Color >> 8) & 0xFF), mix((c.Color >> 16) & 0xFF)));
}

double TCADMetafileCanvas::GetShapeAngle(const TCADPlane *plane) const {
    // The drawing turns clockwise on the sheet (X runs down): texts and pictures turn with it.
    return TCADCanvas::GetShapeAngle(plane) - (FRotated ? 3.14159265358979323846 / 2 : 0.0);
}

void TCADMetafileCanvas::DrawDocument(bool addBorder, bool rotated, int margin) {
    if (!FOpen) return;
    FRotated = rotated;
    Grid().SetVisible(false);
    SetShowAxis(false);
    // One percent of the sheet, but at least 10 pixels: a width of 280 mm gives 11, a height of
    // 200 mm would give 8 and is raised to 10.
    const int bx = addBorder ? std::max(10, MMToPixels(FWidthMM * 0.01)) : 0;
    const int by = addBorder ? std::max(10, MMToPixels(FHeightMM * 0.01)) : 0;
    SetBorder(TRect{bx, by, bx, by});
    SetScrollStyle(ssNone);
    Camera().SetViewType(TCADViewType::vtUp);  // the plan from above: X to the right, Y up
    // The up vector alone turns the plan: with -X pointing up, X runs down the sheet.
    // GetShapeAngle takes off the matching quarter turn.
    Camera().SetOrientation(Camera().Direction(), rotated ? TVector3{-1, 0, 0} : TVector3{0, 1, 0});
    // The order matters: the zoom needs the border and orientation set above, and the matrices
    // must follow the zoom.
    ExecuteZoom(DefaultZoomType);
    ComputeMatrices();
    UpdateViewPlane(false);  // the zoom factor that texts and ellipses are sized by
    BeginDraw();
    try {
        // The background is painted before the clip is set, so it covers the border too.
        Painter()->fillRect(QRect(0, 0, FViewWidth, FViewHeight), ToQColor({BackgroundColor(), 255}));
        Painter()->setClipRect(QRect(bx - margin, by - margin, FViewWidth - 2 * bx + 2 * margin,
                                     FViewHeight - 2 * by + 2 * margin));
        UseBuffer = false;
        // Calls the base version directly, since the painter is already open and the background
        // has been filled here.
        TCADDevice::Render(true);
    } catch (...) {
        EndDraw();
        throw;
    }
    EndDraw();
}

}  // namespace kelvo::cad
