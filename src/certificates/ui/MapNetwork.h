#pragma once
// The map's requests on worker threads: tiles and location searches go out
// through the HTTPS client off the main thread, and their answers come back
// to the window as signals. A window that closes does not wait for a
// request still on its way; its answer is dropped.

#include "certificates/MapServices.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

namespace kelvo::certificates::ui {

struct TMapMailbox;

class TMapNetwork : public QObject {
    Q_OBJECT
public:
    explicit TMapNetwork(TMapSettings settings, QObject *parent = nullptr);
    ~TMapNetwork() override;

    bool TilesAvailable() const { return settings_.TilesAvailable(); }
    bool SearchAvailable() const { return settings_.SearchAvailable(); }

    static QString TileKey(TMapView view, int zoom, int64_t x, int64_t y);

    // The tiles the view shows now: those not yet asked for are asked for
    // (a tile that failed waits half a minute before it is asked again);
    // those asked for and no longer shown are not fetched when their turn
    // comes. Nothing goes out without tile settings.
    void WantTiles(TMapView view, int zoom, const QList<QPair<int64_t, int64_t>> &tiles);

    // Sends the query; answers the request's number (0 without search
    // settings). A new search makes the answer of the previous one, still
    // pending, be dropped.
    quint64 Search(const QString &query);
    // Drops the answer of the pending search, if any.
    void CancelSearch() { pendingSearch_ = 0; }
    quint64 PendingSearch() const { return pendingSearch_; }

signals:
    void TileArrived(const QString &key, const QImage &image);
    void TileFailed(const QString &key, bool unreachable);
    // Ok false: the request failed (Unreachable: no connection).
    void SearchAnswered(quint64 request, bool ok, bool unreachable, const QString &body);

private:
    void DeliverTile(const QString &key, const TMapFetch &fetch);
    void DeliverSearch(quint64 request, const TMapFetch &fetch);

    TMapSettings settings_;
    std::shared_ptr<TMapMailbox> mailbox_;
    QSet<QString> asked_;
    QHash<QString, QElapsedTimer> failed_;
    quint64 nextSearch_ = 0;
    quint64 pendingSearch_ = 0;
};

} // namespace kelvo::certificates::ui
