#include "certificates/ui/MapControl.h"

#include "certificates/ui/MapNetwork.h"
#include "framework/KelvoUtils.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace kelvo::certificates::ui {

namespace {

const QColor kBackground(0xEE, 0xEC, 0xE6);
const QColor kGraticule(0x9A, 0xA8, 0xB8);
const QColor kGraticuleText(0x55, 0x63, 0x73);
constexpr double kGraticuleMinPixels = 110;

// Degrees with the decimals the step needs and the program's separator.
QString Degrees(double value, double step)
{
    const int decimals = std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
    QString text = QString::number(value, 'f', decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(framework::KelvoFormatSettings().DecimalSeparator));
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0) text.remove(0, 1);
    return text + QChar(0x00B0);
}

} // namespace

TMapControl::TMapControl(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setCursor(Qt::OpenHandCursor);
    centre_ = LocationToPixel({42, 12.5}, zoom_);
}

void TMapControl::SetNetwork(TMapNetwork *network)
{
    network_ = network;
    if (network_) {
        connect(network_, &TMapNetwork::TileArrived, this, &TMapControl::OnTileArrived);
        connect(network_, &TMapNetwork::TileFailed, this,
                [this](const QString &, bool unreachable) { emit TileFailed(unreachable); });
    }
    update();
}

TGeoLocation TMapControl::Center() const { return PixelToLocation(centre_, zoom_); }

void TMapControl::SetCenter(const TGeoLocation &location)
{
    centre_ = LocationToPixel(location, zoom_);
    pendingBox_.reset();
    update();
}

void TMapControl::SetZoomLevel(int zoom)
{
    ZoomAround(zoom, QPointF(width() / 2.0, height() / 2.0));
}

void TMapControl::ZoomAround(int zoom, const QPointF &anchor)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == zoom_) return;
    // The point under the anchor stays under it.
    const TGeoLocation fixed = LocationAt(anchor);
    zoom_ = zoom;
    const TWorldPixel p = LocationToPixel(fixed, zoom_);
    centre_ = {p.X - (anchor.x() - width() / 2.0), p.Y - (anchor.y() - height() / 2.0)};
    pendingBox_.reset();
    update();
}

void TMapControl::ZoomToBox(const TGeoBox &box)
{
    if (width() < 2 || height() < 2 || !isVisible()) {
        pendingBox_ = box;
        return;
    }
    pendingBox_.reset();
    zoom_ = ZoomForBox(box, width(), height());
    const TWorldPixel nw = LocationToPixel({box.North, box.West}, zoom_);
    const TWorldPixel se = LocationToPixel({box.South, box.East}, zoom_);
    centre_ = {(nw.X + se.X) / 2, (nw.Y + se.Y) / 2};
    update();
}

void TMapControl::SetView(TMapView view)
{
    if (view == view_) return;
    view_ = view;
    update();
}

void TMapControl::SetPushpin(const TGeoLocation &location)
{
    pushpin_ = location;
    update();
}

TWorldPixel TMapControl::TopLeft() const { return {centre_.X - width() / 2.0, centre_.Y - height() / 2.0}; }

TGeoLocation TMapControl::LocationAt(const QPointF &point) const
{
    const TWorldPixel topLeft = TopLeft();
    return PixelToLocation({topLeft.X + point.x(), topLeft.Y + point.y()}, zoom_);
}

QPointF TMapControl::PointOf(const TGeoLocation &location) const
{
    const TWorldPixel topLeft = TopLeft();
    TWorldPixel p = LocationToPixel(location, zoom_);
    // The copy of the world nearest to the view's centre.
    const double size = WorldSize(zoom_);
    p.X += std::round((centre_.X - p.X) / size) * size;
    return {p.X - topLeft.X, p.Y - topLeft.Y};
}

void TMapControl::OnTileArrived(const QString &key, const QImage &image)
{
    tiles_.insert(key, image);
    update();
}

void TMapControl::RequestVisibleTiles()
{
    if (!network_ || !network_->TilesAvailable()) return;
    const TWorldPixel topLeft = TopLeft();
    const int64_t count = int64_t(1) << zoom_;
    QList<QPair<int64_t, int64_t>> wanted;
    for (int64_t ty = TileIndex(topLeft.Y); ty <= TileIndex(topLeft.Y + height()); ++ty) {
        if (ty < 0 || ty >= count) continue;
        for (int64_t tx = TileIndex(topLeft.X); tx <= TileIndex(topLeft.X + width()); ++tx) {
            const int64_t wrapped = ((tx % count) + count) % count;
            if (!tiles_.contains(TMapNetwork::TileKey(view_, zoom_, wrapped, ty))) wanted.append({wrapped, ty});
        }
    }
    network_->WantTiles(view_, zoom_, wanted);
}

void TMapControl::PaintGraticule(QPainter &painter, const TWorldPixel &topLeft)
{
    const double step = GraticuleStep(zoom_, kGraticuleMinPixels);
    const TGeoLocation nw = PixelToLocation(topLeft, zoom_);
    const TGeoLocation se = PixelToLocation({topLeft.X + width(), topLeft.Y + height()}, zoom_);
    painter.setPen(QPen(kGraticule, 1));
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    painter.setFont(small);
    // The labels of the meridians sit above the bottom edge, commas and all.
    const QFontMetricsF metrics(small);
    const double labelBaseline = height() - metrics.descent() - 3;

    // Meridians: walk the view's width in longitude (it may pass the date line).
    const double pixelsPerDegree = WorldSize(zoom_) / 360;
    const double westLongitude = nw.Longitude;
    const double spanDegrees = width() / pixelsPerDegree;
    for (double k = std::ceil(westLongitude / step); k * step <= westLongitude + spanDegrees; k += 1) {
        const double x = (k * step - westLongitude) * pixelsPerDegree;
        painter.setPen(QPen(kGraticule, 1));
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        double shown = std::fmod(k * step + 180, 360);
        if (shown < 0) shown += 360;
        // A label the right edge would cut is left out.
        const QString label = Degrees(shown - 180, step);
        if (x + 3 + metrics.horizontalAdvance(label) > width()) continue;
        painter.setPen(kGraticuleText);
        painter.drawText(QPointF(x + 3, labelBaseline), label);
    }
    // Parallels.
    const double south = std::max(se.Latitude, -kMaxMercatorLatitude);
    const double north = std::min(nw.Latitude, kMaxMercatorLatitude);
    for (double k = std::ceil(south / step); k * step <= north; k += 1) {
        const double y = LocationToPixel({k * step, 0}, zoom_).Y - topLeft.Y;
        painter.setPen(QPen(kGraticule, 1));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
        painter.setPen(kGraticuleText);
        painter.drawText(QPointF(4, y - 3), Degrees(k * step, step));
    }
}

void TMapControl::paintEvent(QPaintEvent *)
{
    if (pendingBox_ && width() > 1 && height() > 1) ZoomToBox(*pendingBox_);
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const TWorldPixel topLeft = TopLeft();
    PaintGraticule(painter, topLeft);

    const int64_t count = int64_t(1) << zoom_;
    for (int64_t ty = TileIndex(topLeft.Y); ty <= TileIndex(topLeft.Y + height()); ++ty) {
        if (ty < 0 || ty >= count) continue;
        for (int64_t tx = TileIndex(topLeft.X); tx <= TileIndex(topLeft.X + width()); ++tx) {
            const int64_t wrapped = ((tx % count) + count) % count;
            auto tile = tiles_.constFind(TMapNetwork::TileKey(view_, zoom_, wrapped, ty));
            if (tile == tiles_.constEnd()) continue;
            const QRectF target(tx * double(kTileSize) - topLeft.X, ty * double(kTileSize) - topLeft.Y, kTileSize,
                                kTileSize);
            painter.drawImage(target, *tile);
        }
    }
    RequestVisibleTiles();

    if (pushpin_) {
        const QPointF tip = PointOf(*pushpin_);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath pin;
        pin.moveTo(tip);
        pin.cubicTo(tip + QPointF(-4, -10), tip + QPointF(-11, -16), tip + QPointF(-11, -24));
        pin.arcTo(QRectF(tip.x() - 11, tip.y() - 35, 22, 22), 180, -180);
        pin.cubicTo(tip + QPointF(11, -16), tip + QPointF(4, -10), tip);
        painter.setPen(QPen(QColor(0x7A, 0x10, 0x10), 1.5));
        painter.setBrush(QColor(0xD3, 0x2F, 0x2F));
        painter.drawPath(pin);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(tip + QPointF(0, -24), 4, 4);
    }
}

void TMapControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (pendingBox_ && isVisible()) ZoomToBox(*pendingBox_);
}

void TMapControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragLast_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    setFocus();
}

void TMapControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_) return;
    const QPointF delta = event->position() - dragLast_;
    dragLast_ = event->position();
    const double size = WorldSize(zoom_);
    centre_.X = std::fmod(centre_.X - delta.x(), size);
    if (centre_.X < 0) centre_.X += size;
    centre_.Y = std::clamp(centre_.Y - delta.y(), 0.0, size);
    pendingBox_.reset();
    update();
}

void TMapControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
    }
}

void TMapControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    emit LocationDoubleClicked(LocationAt(event->position()));
}

void TMapControl::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) ZoomAround(zoom_ + steps, event->position());
    event->accept();
}

} // namespace kelvo::certificates::ui
