/*
 * Fits picture sizes to the printable area, converts pixels to twips, sorts files by extension and
 * draws a list of lines into a 600 dpi image. The drawing and metafile readers sit in two slots
 * that the setters replace and the getters expose by reference. Both slots start empty, and
 * calling an empty std::function throws, so a reader has to be set before it is called.
 * RenderDrawing takes lines already read and touches neither slot.
 */
#include "wordprocessor/WordProcessorPictures.h"

#include <QFileInfo>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "lib/util/Exceptions.h"

namespace kelvo::wp {

namespace {

// a × b ÷ c rounded half away from zero, in 64 bits so that large pictures
// do not overflow; 0 when c is 0.
int WpPictMulDiv(int64_t a, int64_t b, int64_t c)
{
    if (c == 0) return 0;
    const double q = double(a) * double(b) / double(c);
    return int(q < 0 ? -std::floor(-q + 0.5) : std::floor(q + 0.5));
}

TDrawingReader &WpPictDrawingReaderSlot()
{
    // Built on the first call, so a setter works even while other static objects are still being
    // initialized.
    static TDrawingReader reader;
    return reader;
}

TMetafileReader &WpPictMetafileReaderSlot()
{
    static TMetafileReader reader;
    return reader;
}

} // namespace

void FitImageSize(int &width, int &height, int printableWidth, int printableHeight)
{
    if (width <= printableWidth && height <= printableHeight) return;
    // A side of zero or less has no proportion to keep, so the size stays as it is.
    if (width <= 0 || height <= 0) return;
    // The products in 64 bits: a picture of tens of thousands of twips a side.
    if (int64_t(height) * printableWidth > int64_t(width) * printableHeight) {
        // The old height is the divisor here, so it may be overwritten only afterwards; the other
        // branch depends on the same order. For 12000 × 8000 in 9000 × 9000 the width is the
        // limit: the height becomes 8000 × 9000 ÷ 12000 = 6000, then the width 9000.
        width = WpPictMulDiv(width, printableHeight, height);
        height = printableHeight;
    } else {
        height = WpPictMulDiv(height, printableWidth, width);
        width = printableWidth;
    }
}

int PictureTwipsOfPixels(int pixels, int dpi)
{
    if (dpi <= 0) dpi = 96;
    return WpPictMulDiv(pixels, 1440, dpi);
}

TPictureFileKind PictureFileKindOf(const QString &fileName)
{
    // Only the part after the last dot counts, so "a.b.DXF" is a drawing; a name without an
    // extension falls through to Picture.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("dxf")) return TPictureFileKind::Drawing;
    if (ext == QLatin1String("dwg")) return TPictureFileKind::Dwg;
    if (ext == QLatin1String("wmf") || ext == QLatin1String("emf")) return TPictureFileKind::Metafile;
    return TPictureFileKind::Picture;
}

void SetDrawingReader(TDrawingReader reader) { WpPictDrawingReaderSlot() = std::move(reader); }

const TDrawingReader &DrawingReader() { return WpPictDrawingReaderSlot(); }

void SetMetafileReader(TMetafileReader reader) { WpPictMetafileReaderSlot() = std::move(reader); }

const TMetafileReader &MetafileReader() { return WpPictMetafileReaderSlot(); }

TDrawingPicture RenderDrawing(const TDrawingLines &lines)
{
    // The limits start inverted so that the first finite line sets all four. If every line is
    // skipped, the width comes out negative and the drawing is refused as empty.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const TDrawingLine &l : lines) {
        if (!std::isfinite(l.X1) || !std::isfinite(l.Y1) || !std::isfinite(l.X2) || !std::isfinite(l.Y2)) continue;
        minX = std::min({minX, l.X1, l.X2});
        maxX = std::max({maxX, l.X1, l.X2});
        minY = std::min({minY, l.Y1, l.Y2});
        maxY = std::max({maxY, l.Y1, l.Y2});
    }
    const double w = maxX - minX, h = maxY - minY;
    // No lines, or no width: the height would be divided by 0.
    if (lines.empty() || !(w > 0)) throw EWarning(kEmptyDrawing);

    TDrawingPicture out;
    out.WidthHmm = kDrawingWidthHmm;
    // A drawing of 200 × 100 units gives a height of 950, then 1077 × 539 twips and 449 × 224
    // pixels.
    out.HeightHmm = int(std::trunc(h * kDrawingWidthHmm / w));
    out.WidthTwips = int(std::lround(out.WidthHmm * 1440.0 / 2540.0));
    // A single horizontal line has height 0; the minimum of one twip, and of one pixel below,
    // keeps the size and the image from being empty.
    out.HeightTwips = std::max(1, int(std::lround(out.HeightHmm * 1440.0 / 2540.0)));
    const double pixelsPerHmm = kDrawingDpi / 2540.0;
    const int pw = std::max(1, int(std::lround(out.WidthHmm * pixelsPerHmm)));
    const int ph = std::max(1, int(std::lround(out.HeightHmm * pixelsPerHmm)));
    out.Image = QImage(pw, ph, QImage::Format_RGB32);
    out.Image.fill(Qt::white);
    const int dpm = int(std::lround(kDrawingDpi / 0.0254));
    out.Image.setDotsPerMeterX(dpm);
    out.Image.setDotsPerMeterY(dpm);

    QPainter p(&out.Image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // One pixel of margin keeps the outermost lines inside the picture.
    // The picture's sides are already in the drawing's proportion.
    const double sx = (pw - 2) / w, sy = h > 0 ? (ph - 2) / h : sx;
    QPen pen(Qt::black);
    pen.setWidthF(1.5);
    pen.setCosmetic(true);
    p.setPen(pen);
    for (const TDrawingLine &l : lines) {
        // The same test as in the pass over the limits: a skipped line had no part in them and has
        // no place in the picture.
        if (!std::isfinite(l.X1) || !std::isfinite(l.Y1) || !std::isfinite(l.X2) || !std::isfinite(l.Y2)) continue;
        // The drawing's y grows upwards, the picture's downwards.
        const QPointF a(1 + (l.X1 - minX) * sx, 1 + (maxY - l.Y1) * sy);
        const QPointF b(1 + (l.X2 - minX) * sx, 1 + (maxY - l.Y2) * sy);
        p.drawLine(a, b);
    }
    // Painting ends before the image is returned, because a painter must not stay active on an
    // image that may be moved.
    p.end();
    return out;
}

} // namespace kelvo::wp
