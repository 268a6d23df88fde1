/*
 * Fetches map tiles and answers location searches on worker threads and hands the results back on
 * the object's own thread. The workers never touch the object directly: they hold a shared mailbox
 * whose mutex guards the target pointer and the set of wanted tiles, so they can outlive the
 * window. A request posts a closure to the pool, the closure fetches without the lock, and a
 * queued call brings the result to DeliverTile or DeliverSearch, which emit the signals. The sets
 * of asked and failed tiles and the search numbers are used on the object's thread alone and need
 * no lock.
 */
#include "certificates/ui/MapNetwork.h"

#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

namespace kelvo::certificates::ui {

namespace {

constexpr long kTileTimeoutSeconds = 20;
constexpr long kSearchTimeoutSeconds = 20;
constexpr qint64 kTileRetryMs = 30000;

// One pool for every map window of the process, never waited for: a
// window closes at once even when the network hangs.
QThreadPool &Pool()
{
    // Allocated and never deleted on purpose: the destructor of a QThreadPool waits for its
    // running tasks, which would hold up the end of the process.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(4);
        p->setExpiryTimeout(10000);
        return p;
    }();
    return *pool;
}

} // namespace

// What the workers share with the window: where to deliver, and which
// tiles are still worth fetching. Guarded by its mutex.
struct TMapMailbox {
    QMutex Mutex;
    QPointer<TMapNetwork> Target;
    QSet<QString> Wanted;
};

TMapNetwork::TMapNetwork(TMapSettings settings, QObject *parent)
    : QObject(parent), settings_(std::move(settings)), mailbox_(std::make_shared<TMapMailbox>())
{
    mailbox_->Target = this;
}

TMapNetwork::~TMapNetwork()
{
    // Workers post their answers under this same lock, so after it the target is either cleared or
    // was still alive when the call was queued.
    QMutexLocker lock(&mailbox_->Mutex);
    mailbox_->Target = nullptr;
    mailbox_->Wanted.clear();
}

QString TMapNetwork::TileKey(TMapView view, int zoom, int64_t x, int64_t y)
{
    return QStringLiteral("%1/%2/%3/%4").arg(int(view)).arg(zoom).arg(x).arg(y);
}

void TMapNetwork::WantTiles(TMapView view, int zoom, const QList<QPair<int64_t, int64_t>> &tiles)
{
    if (!TilesAvailable()) return;
    QSet<QString> wanted;
    QList<QPair<QString, std::string>> toFetch;
    for (const auto &[x, y] : tiles) {
        const QString key = TileKey(view, zoom, x, y);
        wanted.insert(key);
        auto failed = failed_.find(key);
        if (failed != failed_.end()) {
            // Still in the waiting time: the key stays in the wanted set but is not fetched. Once
            // 30000 ms have passed, a later call forgets the failure and asks again.
            if (failed->elapsed() < kTileRetryMs) continue;
            failed_.erase(failed);
            asked_.remove(key);
        }
        if (asked_.contains(key)) continue;
        asked_.insert(key);
        toFetch.append({key, TileRequestAddress(settings_, view, x, y, zoom)});
    }
    {
        QMutexLocker lock(&mailbox_->Mutex);
        // Replaces the whole set before the new tasks start; otherwise a worker could find its own
        // key missing and give up.
        mailbox_->Wanted = wanted;
    }
    // Tiles asked for earlier and dropped meanwhile may be asked again.
    for (auto it = asked_.begin(); it != asked_.end();)
        it = wanted.contains(*it) ? std::next(it) : asked_.erase(it);
    for (const auto &[key, address] : toFetch) {
        std::shared_ptr<TMapMailbox> mailbox = mailbox_;
        const std::string secret = settings_.Key;
        Pool().start([mailbox, key, address, secret] {
            {
                // Scrolled away while waiting its turn: not fetched.
                QMutexLocker lock(&mailbox->Mutex);
                // Checked when the task gets its thread, not when it was queued. The lock ends
                // with this block, so the fetch does not block the window.
                if (!mailbox->Target || !mailbox->Wanted.contains(key)) return;
            }
            const TMapFetch fetch = FetchMapResource(address, secret, kTileTimeoutSeconds);
            QMutexLocker lock(&mailbox->Mutex);
            if (mailbox->Target)
                QMetaObject::invokeMethod(
                    mailbox->Target.data(),
                    [target = mailbox->Target, key, fetch] {
                        if (target) target->DeliverTile(key, fetch);
                    },
                    Qt::QueuedConnection);
        });
    }
}

quint64 TMapNetwork::Search(const QString &query)
{
    if (!SearchAvailable()) {
        pendingSearch_ = 0;
        return 0;
    }
    const quint64 request = ++nextSearch_;
    // Numbers start at 1, so 0 can mean that no search is pending.
    pendingSearch_ = request;
    std::shared_ptr<TMapMailbox> mailbox = mailbox_;
    const std::string address = LocationRequestAddress(settings_, query.toStdString());
    const std::string secret = settings_.Key;
    Pool().start([mailbox, request, address, secret] {
        const TMapFetch fetch = FetchMapResource(address, secret, kSearchTimeoutSeconds);
        QMutexLocker lock(&mailbox->Mutex);
        if (mailbox->Target)
            QMetaObject::invokeMethod(
                mailbox->Target.data(),
                [target = mailbox->Target, request, fetch] {
                    if (target) target->DeliverSearch(request, fetch);
                },
                Qt::QueuedConnection);
    });
    return request;
}

void TMapNetwork::DeliverTile(const QString &key, const TMapFetch &fetch)
{
    QImage image;
    if (fetch.Ok && image.loadFromData(reinterpret_cast<const uchar *>(fetch.Body.data()), int(fetch.Body.size()))) {
        emit TileArrived(key, image);
        return;
    }
    // A tile that did not come, or came as something that is no picture.
    failed_[key].start();
    emit TileFailed(key, fetch.Unreachable);
}

void TMapNetwork::DeliverSearch(quint64 request, const TMapFetch &fetch)
{
    if (request != pendingSearch_) return;  // superseded or cancelled
    pendingSearch_ = 0;
    emit SearchAnswered(request, fetch.Ok, fetch.Unreachable, QString::fromStdString(fetch.Body));
}

} // namespace kelvo::certificates::ui
