/*
 * Fills a rectangle with a colour gradient through Qt brushes. Exactly two colours, both at
 * position 0, select one of the fixed patterns by Kind; other lists take a general path built from
 * the colours and their positions. Patterns that paint beyond the rectangle, because they are
 * rotated or radial, are clipped to it, and the painter's state is saved and restored around the
 * work. Small helpers convert colours and rectangles between the CAD types and Qt.
 */
#include "cad/ui/CADGradient.h"

#include "cad/CADUtil.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace kelvo::cad {

namespace {

// Uses fromRgba because it keeps the alpha byte, while the QColor constructor taking a QRgb
// ignores it.
QColor ToQColor(TColor c) { return QColor::fromRgba(GradientColorToARGB(c)); }

QColor Lerp(const QColor &a, const QColor &b, double f)
{
    // Rounds to the nearest integer: 0 and 255 at f = 0.5 give 127.5, stored as 128.
    auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

// Adds the width instead of using right(), which in Qt is one less than left + width. QRect(10,
// 20, 30, 40) becomes 10, 20, 40, 60, and FromTRect reverses it exactly.
TRect ToTRect(const QRect &r) { return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QRect FromTRect(const TRect &r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

void FillRadial(QPainter &p, const QRect &area, const QPointF &centre, double radius, const QColor &inner,
                const QColor &outer)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.fillRect(area, QBrush(g));
}

} // namespace

void PaintGradient(QPainter &p, const QRect &rect, const TCADGradientInfo &info)
{
    if (info.Colors.empty())
        return;
    const QColor c0 = ToQColor(info.Colors.front().Color);
    const QColor c1 = ToQColor(info.Colors.size() >= 2 ? info.Colors[1].Color : info.Colors.back().Color);
    const double w = rect.width(), h = rect.height();
    const QPointF centre(rect.left() + w / 2, rect.top() + h / 2);
    bool general = info.Colors.size() != 2;
    for (const auto &c : info.Colors)
        general = general || c.Position != 0;
    p.save();
    if (general) {
        if (info.Kind == 2) {
            // Half the diagonal, cut to an integer plus one, so the circle reaches the corners:
            // 100 x 100 gives 70.7, hence 71.
            const double r = std::trunc(std::hypot(w / 2, h / 2)) + 1;
            FillRadial(p, rect, centre, r, ToQColor(info.Colors.back().Color), c0);
        } else {
            QLinearGradient g(rect.left(), 0, rect.left() + w, 0);
            for (size_t i = 0; i < info.Colors.size(); ++i) {
                // Positions are percentages; the last colour is pinned to 1.0 whatever its
                // position says.
                double pos = i + 1 == info.Colors.size() ? 1.0 : std::clamp(info.Colors[i].Position / 100.0, 0.0, 1.0);
                g.setColorAt(pos, ToQColor(info.Colors[i].Color));
            }
            p.fillRect(rect, QBrush(g));
        }
        p.restore();
        return;
    }
    switch (info.Kind) {
    case 0:
    case 1: {
        QRect area = rect;
        QLinearGradient g(rect.left(), 0, rect.left() + w, 0);
        const bool blend1 = info.Kind == 1;
        // Kind 1 returns to the first colour at the far edge, Kind 0 ends on the second. Without
        // Centered the turning point sits at 20% of the width.
        if (blend1 && !info.Centered) {
            g.setColorAt(0, c0);
            g.setColorAt(0.2, c1);
            g.setColorAt(1, c0);
        } else if (!blend1 && !info.Centered) {
            g.setColorAt(0, c0);
            g.setColorAt(0.2, Lerp(c0, c1, 0.5));
            g.setColorAt(1, c1);
        } else if (blend1) {
            g.setColorAt(0, c0);
            g.setColorAt(0.5, c1);
            g.setColorAt(1, c0);
        } else {
            g.setColorAt(0, c0);
            g.setColorAt(1, c1);
        }
        QBrush brush(g);
        if (std::fabs(info.Angle) > 0.1) {
            // The stripes run over the width of the rotated bounds, so the ramp still spans the
            // rectangle once turned.
            TRect bounds;
            RotatedRectBounds(ToTRect(rect), bounds, 360 - info.Angle);
            area = FromTRect(bounds);
            g.setStart(area.left(), 0);
            g.setFinalStop(area.left() + area.width(), 0);
            // A QBrush holds its own copy of the gradient, so the moved end points need a new
            // brush.
            brush = QBrush(g);
            QTransform t;
            const QPointF c = QRectF(area).center();
            t.translate(c.x(), c.y());
            t.rotate(360 - info.Angle);
            t.translate(-c.x(), -c.y());
            brush.setTransform(t);
        }
        p.setClipRect(rect);
        p.fillRect(area, brush);
        break;
    }
    case 2: {
        p.fillRect(rect, c0);
        TRect bounds, square;
        RotatedRectBounds(ToTRect(rect), bounds, 360 - info.Angle);
        SquareAroundRect(bounds, square);  // sized form
        QPointF c;
        QRect area(square.Left, square.Top, square.Right, square.Bottom);
        if (info.Centered)
            c = QRectF(area).center();
        else {
            // The bright centre moves to 20% of the square and the square follows it. A 200 wide
            // square at 0 gets its centre at 40 and radius 100; what lies beyond keeps the c0
            // fill.
            c = QPointF(area.left() + 0.2 * area.width(), area.top() + 0.2 * area.height());
            area.moveCenter(c.toPoint());
        }
        p.setClipRect(rect);
        FillRadial(p, area, c, area.width() / 2.0, c1, c0);
        break;
    }
    case 3: {
        p.fillRect(rect, c0);
        // The radius equals the longer side: 300 x 200 gives side 600 and radius 300, centred on
        // the bottom edge.
        const double side = 2 * std::max(w, h);
        const QPointF c = info.Centered ? QPointF(rect.left() + w / 2, rect.top() + h) : QPointF(rect.left(), rect.top() + h);
        QRectF area(c.x() - side / 2, c.y() - side / 2, side, side);
        p.setClipRect(rect);
        FillRadial(p, area.toRect(), c, side / 2, c1, c0);
        break;
    }
    default: {
        QLinearGradient g(0, rect.top(), 0, rect.top() + h);
        g.setColorAt(0, c0);
        g.setColorAt(1, c1);
        p.fillRect(rect, QBrush(g));
        break;
    }
    }
    p.restore();
}

} // namespace kelvo::cad
