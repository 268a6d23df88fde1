#pragma once
// The map: Web-Mercator tiles painted on the widget, a graticule of latitude
// and longitude lines under them (all the user sees where no tile comes),
// and the pushpin. Drag to move, wheel to zoom around the cursor, double
// click to pick a point.

#include "certificates/MapProjection.h"
#include "certificates/MapServices.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <optional>

namespace kelvo::certificates::ui {

class TMapNetwork;

class TMapControl : public QWidget {
    Q_OBJECT
public:
    explicit TMapControl(QWidget *parent = nullptr);

    // The source of the tiles (none: the graticule alone).
    void SetNetwork(TMapNetwork *network);

    TGeoLocation Center() const;
    void SetCenter(const TGeoLocation &location);
    int ZoomLevel() const { return zoom_; }
    // Keeps the centre; outside kMinZoom..kMaxZoom the nearest end.
    void SetZoomLevel(int zoom);
    // The box's centre at the highest zoom at which it fits; before the
    // widget has its size, as soon as it gets it.
    void ZoomToBox(const TGeoBox &box);

    TMapView View() const { return view_; }
    void SetView(TMapView view);

    void SetPushpin(const TGeoLocation &location);
    const std::optional<TGeoLocation> &Pushpin() const { return pushpin_; }

    // The location under a point of the widget, and the reverse.
    TGeoLocation LocationAt(const QPointF &point) const;
    QPointF PointOf(const TGeoLocation &location) const;

    int TileCount() const { return int(tiles_.size()); }

signals:
    void LocationDoubleClicked(const kelvo::certificates::TGeoLocation &location);
    void TileFailed(bool unreachable);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void OnTileArrived(const QString &key, const QImage &image);
    void ZoomAround(int zoom, const QPointF &anchor);
    void RequestVisibleTiles();
    void PaintGraticule(QPainter &painter, const TWorldPixel &topLeft);
    TWorldPixel TopLeft() const;

    TMapNetwork *network_ = nullptr;
    int zoom_ = 5;
    TWorldPixel centre_;  // at zoom_
    TMapView view_ = TMapView::Mista;
    std::optional<TGeoLocation> pushpin_;
    std::optional<TGeoBox> pendingBox_;
    QHash<QString, QImage> tiles_;
    bool dragging_ = false;
    QPointF dragLast_;
};

} // namespace kelvo::certificates::ui
