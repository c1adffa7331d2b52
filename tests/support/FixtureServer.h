#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>

#include <chrono>
#include <functional>

class QDir;
class QJsonObject;
class QTcpServer;
class QTcpSocket;

/// How an answer goes wrong on purpose.
enum class FixtureFailure {
    none,
    /// Headers announce the whole body, half of it is sent, then the connection closes.
    truncatedBody,
    /// Bytes that are not HTTP, then the connection closes.
    garbage,
    /// The connection closes without any answer.
    closeConnection,
    /// The connection stays open and nothing is ever sent.
    neverAnswer,
    /// Headers without a length, then body bytes for as long as the client reads them.
    endlessBody,
};

/// One canned answer.
struct FixtureReply
{
    int status = 200;
    /// Sent as given; Content-Length and Connection are added by the server.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    /// Waited before anything is sent.
    std::chrono::milliseconds delay{0};
    /// When set, the body is sent one byte at a time, this long apart.
    std::chrono::milliseconds trickle{0};
    /// Kept back, however long it takes, until the server's releaseHeld().
    bool held = false;
    FixtureFailure failure = FixtureFailure::none;

    static FixtureReply withBody(QByteArray body, int status = 200, QByteArray contentType = "text/plain");
    static FixtureReply json(QByteArray body, int status = 200);
    /// The text encoded as GB18030, as the Tencent text services send it.
    static FixtureReply gb18030(const QString &text, int status = 200);
    static FixtureReply failing(FixtureFailure failure);
};

/// One request as the server received it.
struct FixtureRequest
{
    QByteArray method;
    /// The request target exactly as sent, percent-encoding included.
    QByteArray target;
    /// The path part of the target, percent-decoded.
    QString path;
    /// The query items, percent-decoded, in the order sent.
    QList<QPair<QString, QString>> query;
    /// Header names lower-cased.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    /// The first header of that name (any case), or a null array.
    QByteArray header(QByteArrayView name) const;
    /// The first query item of that key, or a null string.
    QString queryValue(QStringView key) const;
    QStringList queryKeys() const;
};

/// A tiny HTTP/1.1 server on 127.0.0.1 (a random port) for tests and benchmarks: answers each
/// path with a canned reply or a handler's reply, 404 for paths it does not know, and records
/// every request it received. Connections are kept alive, as real servers do. It speaks plain
/// HTTP, or HTTPS with the certificate of a given TLS configuration.
class FixtureServer final : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<FixtureReply(const FixtureRequest &)>;

    /// Starts listening at once; port 0 picks a free port.
    explicit FixtureServer(quint16 port = 0, QObject *parent = nullptr);
    /// An HTTPS server presenting the configuration's certificate and key.
    explicit FixtureServer(const QSslConfiguration &tls, QObject *parent = nullptr);
    ~FixtureServer() override;

    bool isListening() const;
    quint16 port() const;
    /// "http://127.0.0.1:<port>" ("https://" for a TLS server), without a trailing slash.
    QString baseUrl() const;

    /// Routes match the percent-decoded path exactly; a later call for a path replaces the earlier.
    void setRoute(const QString &path, FixtureReply reply);
    void setHandler(const QString &path, Handler handler);
    /// Answers every path without a route of its own (by default a 404).
    void setFallback(Handler handler);
    /// Forgets every route and the fallback.
    void clearRoutes();

    /// Reads routes from the JSON form the standalone server uses (see server/README.md);
    /// relative "bodyFile" names are taken from baseDir. Returns false and sets *error on a bad file.
    bool loadRoutes(const QJsonObject &object, const QDir &baseDir, QString *error);

    QList<FixtureRequest> requests() const { return m_requests; }
    QList<FixtureRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    /// Sends every held reply whose connection is still open.
    void releaseHeld();

    /// Connections accepted so far, and the most that were open at the same time.
    int connectionCount() const { return m_connectionCount; }
    /// Connections the clients have not closed yet.
    int openConnectionCount() const { return int(m_connections.size()); }
    int peakOpenConnections() const { return m_peakOpen; }
    /// The most requests received and not yet answered at the same time.
    int peakRequestsInFlight() const { return m_peakInFlight; }
    /// Starts counting the three figures above afresh.
    void resetStatistics();

Q_SIGNALS:
    void requestReceived(const QByteArray &method, const QByteArray &target);

private:
    struct Connection
    {
        QByteArray buffer;
        bool busy = false;
    };

    FixtureServer(QTcpServer *server, quint16 port, QObject *parent);
    void accept();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const FixtureReply &reply);
    FixtureReply replyFor(const FixtureRequest &request) const;

    QTcpServer *m_server;
    bool m_tls;
    QHash<QString, Handler> m_routes;
    Handler m_fallback;
    QHash<QTcpSocket *, Connection> m_connections;
    QList<FixtureRequest> m_requests;
    QList<QPair<QTcpSocket *, FixtureReply>> m_held;
    int m_connectionCount = 0;
    int m_peakOpen = 0;
    int m_peakInFlight = 0;
};
