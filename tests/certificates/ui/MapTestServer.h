#pragma once
// A map service on 127.0.0.1 for the map dialog's tests: it serves one
// plain-coloured picture for every tile and answers location searches in
// the location service's JSON form, and it records what it was asked.
// Nothing here reaches another address.

#include <QBuffer>
#include <QByteArray>
#include <QHostAddress>
#include <QImage>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <map>
#include <string>
#include <vector>

namespace kelvo::certificates::test {

// Every tile is one colour that tells which tile it is.
inline QColor TileColour(int64_t x, int64_t y, int zoom) { return QColor(int(x & 255), int(y & 255), 0x60 + zoom); }

// The tile of a quadkey; false for a text that is none.
inline bool DecodeQuadKey(const QString &key, int64_t &x, int64_t &y)
{
    x = y = 0;
    for (const QChar c : key) {
        const int digit = c.unicode() - '0';
        if (digit < 0 || digit > 3) return false;
        x = x * 2 + (digit & 1);
        y = y * 2 + (digit >> 1);
    }
    return !key.isEmpty();
}

class TMapTestServer : public QObject {
public:
    struct TRequest {
        QString Path;   // "/tiles/h1202..." or "/locations"
        QString Query;  // the search text, decoded
        QString Key;    // the "key" parameter, decoded
    };

    TMapTestServer()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool Start() { return server_.listen(QHostAddress::LocalHost, 0); }
    void Stop() { server_.close(); }
    quint16 Port() const { return port_ ? port_ : server_.serverPort(); }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }
    QString TileTemplate() const { return Base() + "/tiles/{view}{quadkey}.png?key={key}"; }
    QString LocationTemplate() const { return Base() + "/locations?query={query}&key={key}"; }
    // Keeps the port number after Stop, so that addresses still point there.
    void RememberPort() { port_ = server_.serverPort(); }

    // The JSON answered for a search text (default: no place found).
    std::map<QString, QByteArray> Answers;

    std::vector<TRequest> Requests;
    std::vector<TRequest> Searches() const
    {
        std::vector<TRequest> out;
        for (const TRequest &r : Requests)
            if (r.Path == "/locations") out.push_back(r);
        return out;
    }
    std::vector<TRequest> Tiles() const
    {
        std::vector<TRequest> out;
        for (const TRequest &r : Requests)
            if (r.Path.startsWith("/tiles/")) out.push_back(r);
        return out;
    }

    static QByteArray Place(double lat, double lon, double s, double w, double n, double e)
    {
        return QStringLiteral(R"({"statusCode":200,"resourceSets":[{"estimatedTotal":1,"resources":[)"
                              R"({"bbox":[%3,%4,%5,%6],"point":{"type":"Point","coordinates":[%1,%2]}}]}]})")
            .arg(lat, 0, 'f', 6).arg(lon, 0, 'f', 6).arg(s, 0, 'f', 6).arg(w, 0, 'f', 6).arg(n, 0, 'f', 6)
            .arg(e, 0, 'f', 6)
            .toUtf8();
    }
    static QByteArray Nothing()
    {
        return R"({"statusCode":200,"resourceSets":[{"estimatedTotal":0,"resources":[]}]})";
    }

private:
    void Read(QTcpSocket *socket)
    {
        QByteArray &pending = buffers_[socket];
        pending += socket->readAll();
        const int end = pending.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> line = pending.left(pending.indexOf("\r\n")).split(' ');
        buffers_.erase(socket);
        const QUrl url(QString::fromLatin1(line.value(1)));
        const QUrlQuery query(url);
        TRequest request {url.path(), query.queryItemValue("query", QUrl::FullyDecoded),
                          query.queryItemValue("key", QUrl::FullyDecoded)};
        Requests.push_back(request);
        QByteArray body, type;
        if (request.Path.startsWith("/tiles/")) {
            // "/tiles/" then the view's letter, the quadkey and ".png".
            const QString key = request.Path.mid(8).section('.', 0, 0);
            int64_t x = 0, y = 0;
            DecodeQuadKey(key, x, y);
            QImage tile(256, 256, QImage::Format_RGB32);
            tile.fill(TileColour(x, y, int(key.size())));
            QBuffer buffer(&body);
            buffer.open(QIODevice::WriteOnly);
            tile.save(&buffer, "PNG");
            type = "image/png";
        } else {
            auto found = Answers.find(request.Query);
            body = found != Answers.end() ? found->second : Nothing();
            type = "application/json";
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    quint16 port_ = 0;
    std::map<QTcpSocket *, QByteArray> buffers_;
};

} // namespace kelvo::certificates::test
