/*
 * Serves canned HTTP/1.1 replies on localhost for tests. accept registers each new socket in
 * m_connections with an empty buffer. readFrom collects bytes until a whole head and its
 * Content-Length body have arrived, parses them with parseHead, records the request and asks
 * replyFor for the exact-path route or the fallback. answer then writes the reply, plays out a
 * failure mode, or is put off by a delay or by releaseHeld. A connection's busy flag stays set
 * until its request is answered, so each connection is answered one request at a time and later
 * bytes wait in its buffer.
 */
#include "FixtureServer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QSslServer>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// Gives the reason phrase for the status line; a code not listed gets the generic word, so 418
// yields "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Splits at '\n' and trims each line, so both CRLF and bare LF heads parse. Later lines count as
// headers only when a colon sits past position 0, and their names are lower-cased. Example: "GET
// /a%20b?x=1&y HTTP/1.1" gives path "/a b" and query items ("x","1") and ("y", no value).
FixtureRequest parseHead(const QByteArray &head, QByteArray body)
{
    FixtureRequest request;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    const qsizetype mark = request.target.indexOf('?');
    request.path = QUrl::fromPercentEncoding(mark < 0 ? request.target : request.target.left(mark));
    if (mark >= 0) {
        // Empty items from "&&" or a trailing '&' are dropped; only the first '=' splits, so
        // "a=b=c" gives key "a" and value "b=c".
        for (const QByteArray &item : request.target.mid(mark + 1).split('&')) {
            if (item.isEmpty())
                continue;
            const qsizetype equals = item.indexOf('=');
            const QByteArray key = equals < 0 ? item : item.left(equals);
            const QByteArray value = equals < 0 ? QByteArray() : item.mid(equals + 1);
            request.query.append({QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value)});
        }
    }
    request.body = std::move(body);
    return request;
}

// A head without Content-Length counts as having no body, and a value that does not parse as a
// number also gives 0.
qsizetype contentLength(const QByteArray &head)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return 0;
}

// An unknown name gives nullopt, which loadRoutes turns into an error instead of a silent default.
std::optional<FixtureFailure> failureFromName(const QString &name)
{
    static const QHash<QString, FixtureFailure> names{
        {QStringLiteral("none"), FixtureFailure::none},
        {QStringLiteral("truncatedBody"), FixtureFailure::truncatedBody},
        {QStringLiteral("garbage"), FixtureFailure::garbage},
        {QStringLiteral("closeConnection"), FixtureFailure::closeConnection},
        {QStringLiteral("neverAnswer"), FixtureFailure::neverAnswer},
        {QStringLiteral("endlessBody"), FixtureFailure::endlessBody},
    };
    const auto it = names.find(name);
    return it == names.end() ? std::nullopt : std::optional(*it);
}

} // namespace

// Only Content-Type is set here; answer adds Content-Length and Connection when it writes.
FixtureReply FixtureReply::withBody(QByteArray body, int status, QByteArray contentType)
{
    FixtureReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers.append({"Content-Type", std::move(contentType)});
    return reply;
}

FixtureReply FixtureReply::json(QByteArray body, int status)
{
    return withBody(std::move(body), status, "application/json; charset=utf-8");
}

FixtureReply FixtureReply::gb18030(const QString &text, int status)
{
    QStringEncoder encoder("GB18030");
    Q_ASSERT(encoder.isValid());
    return withBody(encoder.encode(text), status, "text/html; charset=GBK");
}

// The body exists so truncatedBody has bytes to cut in half; the other failure modes never send
// it.
FixtureReply FixtureReply::failing(FixtureFailure failure)
{
    FixtureReply reply = withBody("{\"fixture\":\"this body never arrives whole\"}");
    reply.failure = failure;
    return reply;
}

// The name is lower-cased to match the stored names, and the first match wins.
QByteArray FixtureRequest::header(QByteArrayView name) const
{
    const QByteArray lower = name.toByteArray().toLower();
    for (const auto &[key, value] : headers) {
        if (key == lower)
            return value;
    }
    return {};
}

QString FixtureRequest::queryValue(QStringView key) const
{
    // A found item with a null value comes back as an empty, non-null string, so "?y" can be told
    // apart from a missing key, which returns null.
    for (const auto &[itemKey, value] : query) {
        if (itemKey == key)
            return value.isNull() ? QStringLiteral("") : value;
    }
    return {};
}

QStringList FixtureRequest::queryKeys() const
{
    QStringList keys;
    for (const auto &item : query)
        keys.append(item.first);
    return keys;
}

FixtureServer::FixtureServer(quint16 port, QObject *parent)
    : FixtureServer(new QTcpServer, port, parent)
{
}

// The lambda builds the QSslServer before delegation; TLS servers always listen on port 0, so they
// get a free port.
FixtureServer::FixtureServer(const QSslConfiguration &tls, QObject *parent)
    : FixtureServer(
        [&tls] {
            auto *server = new QSslServer;
            server->setSslConfiguration(tls);
            return server;
        }(),
        0, parent)
{
}

// m_tls follows from the server's actual type and only affects the scheme in baseUrl. The listen
// result is not checked here; isListening reports it.
FixtureServer::FixtureServer(QTcpServer *server, quint16 port, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_tls(qobject_cast<QSslServer *>(server) != nullptr)
{
    m_server->setParent(this);
    // The default fallback, restored by clearRoutes.
    m_fallback = [](const FixtureRequest &) { return FixtureReply::withBody("not found", 404); };
    // Rather than newConnection: a TLS server hands a connection over only once its handshake
    // succeeded, and a failed one never shows up.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &FixtureServer::accept);
    m_server->listen(QHostAddress::LocalHost, port);
}

FixtureServer::~FixtureServer()
{
    // Sockets are children of the server; stop reacting to them before members go away.
    for (QTcpSocket *socket : m_connections.keys())
        socket->disconnect(this);
}

bool FixtureServer::isListening() const
{
    return m_server->isListening();
}

quint16 FixtureServer::port() const
{
    return m_server->serverPort();
}

QString FixtureServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

void FixtureServer::setRoute(const QString &path, FixtureReply reply)
{
    // Wraps the reply in a handler so routes and handlers share one table; every request gets a
    // copy of the same reply.
    m_routes.insert(path, [reply = std::move(reply)](const FixtureRequest &) { return reply; });
}

void FixtureServer::setHandler(const QString &path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

void FixtureServer::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

void FixtureServer::clearRoutes()
{
    m_routes.clear();
    m_fallback = [](const FixtureRequest &) { return FixtureReply::withBody("not found", 404); };
}

QList<FixtureRequest> FixtureServer::requestsTo(const QString &path) const
{
    QList<FixtureRequest> found;
    for (const FixtureRequest &request : m_requests) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

void FixtureServer::resetStatistics()
{
    m_connectionCount = 0;
    // The open-connection peak restarts at the count still open, not at 0, so it never reads below
    // openConnectionCount.
    m_peakOpen = int(m_connections.size());
    m_peakInFlight = 0;
}

void FixtureServer::accept()
{
    // Drains every pending connection, since one signal may stand for several.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, {});
        ++m_connectionCount;
        m_peakOpen = std::max(m_peakOpen, int(m_connections.size()));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            // Held replies for a closed socket are dropped so releaseHeld never writes to it;
            // deleteLater is used because the socket is inside its own signal.
            m_held.removeIf([socket](const auto &entry) { return entry.first == socket; });
            socket->deleteLater();
        });
    }
}

void FixtureServer::readFrom(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection &connection = *it;
    connection.buffer += socket->readAll();
    // While a request on this connection is unanswered, new bytes only accumulate; answer calls
    // readFrom again once it is done.
    if (connection.busy)
        return;
    const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = connection.buffer.left(headEnd);
    const qsizetype length = contentLength(head);
    // Waits for the whole body: a head ending at index 40 with Content-Length 10 needs at least 54
    // buffered bytes (40 + 4 for the blank line + 10).
    if (connection.buffer.size() < headEnd + 4 + length)
        return;
    FixtureRequest request = parseHead(head, connection.buffer.mid(headEnd + 4, length));
    connection.buffer.remove(0, headEnd + 4 + length);
    connection.busy = true;
    // Counts busy connections, this one included, to track the most requests open at once.
    const auto inFlight =
        std::count_if(m_connections.cbegin(), m_connections.cend(), [](const Connection &c) { return c.busy; });
    m_peakInFlight = std::max(m_peakInFlight, int(inFlight));

    m_requests.append(request);
    Q_EMIT requestReceived(request.method, request.target);
    const FixtureReply reply = replyFor(request);
    // held takes precedence over delay; the delay timer uses the socket as its context, so it is
    // dropped if the socket is deleted first.
    if (reply.held)
        m_held.append({socket, reply});
    else if (reply.delay.count() > 0)
        QTimer::singleShot(reply.delay, socket, [this, socket, reply] { answer(socket, reply); });
    else
        answer(socket, reply);
}

void FixtureServer::releaseHeld()
{
    // The list is emptied before writing, so a disconnect handled during answer cannot alter the
    // list being walked.
    const QList<QPair<QTcpSocket *, FixtureReply>> held = std::exchange(m_held, {});
    for (const auto &[socket, reply] : held)
        answer(socket, reply);
}

FixtureReply FixtureServer::replyFor(const FixtureRequest &request) const
{
    const auto route = m_routes.constFind(request.path);
    // Matches the decoded path exactly; "/a/" does not reach a route for "/a".
    return route != m_routes.constEnd() ? (*route)(request) : m_fallback(request);
}

void FixtureServer::answer(QTcpSocket *socket, const FixtureReply &reply)
{
    // A delayed or held reply may find its connection already closed.
    if (!m_connections.contains(socket))
        return;
    switch (reply.failure) {
    // Returns with busy still set, so later requests on this connection are never answered.
    case FixtureFailure::neverAnswer: return;
    case FixtureFailure::closeConnection: socket->disconnectFromHost(); return;
    case FixtureFailure::garbage:
        socket->write(QByteArray("\x7f\x01\xfe garbage that is not HTTP \x00\xff\r\n\r\n", 36));
        socket->disconnectFromHost();
        return;
    case FixtureFailure::endlessBody: {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
        const QByteArray chunk(64 * 1024, 'x');
        // Another 64 KiB chunk is queued only when less than one is pending, and each bytesWritten
        // tries again, so the body flows at the client's reading pace without piling up.
        const auto topUp = [socket, chunk] {
            if (socket->bytesToWrite() < chunk.size())
                socket->write(chunk);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
        topUp();
        return;
    }
    case FixtureFailure::truncatedBody:
    case FixtureFailure::none: break;
    }

    // Example: a 404 with body "not found" starts "HTTP/1.1 404 Not Found", then its own headers,
    // "Content-Length: 9" and "Connection: keep-alive".
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        bytes += name + ": " + value + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    bytes += "Connection: keep-alive\r\n\r\n";
    if (reply.failure == FixtureFailure::truncatedBody) {
        // The length announces the whole body but only half is sent: 20 of 40 bytes.
        socket->write(bytes + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    // The head goes out at once, then one body byte per tick. busy is cleared only after the last
    // byte, so the next request on the connection waits. The timer is the socket's child and dies
    // with it.
    if (reply.trickle.count() > 0) {
        socket->write(bytes);
        auto *drip = new QTimer(socket);
        drip->setInterval(reply.trickle);
        connect(drip, &QTimer::timeout, socket, [this, socket, drip, body = reply.body, sent = qsizetype(0)]() mutable {
            socket->write(body.mid(sent++, 1));
            if (sent < body.size())
                return;
            drip->deleteLater();
            m_connections[socket].busy = false;
        });
        drip->start();
        return;
    }
    socket->write(bytes + reply.body);
    m_connections[socket].busy = false;
    // Bytes of a next request that arrived meanwhile are parsed through a queued call, after this
    // answer has returned.
    if (!m_connections[socket].buffer.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, socket] { readFrom(socket); }, Qt::QueuedConnection);
}

// Every entry is checked into a local table first; any error returns before setRoute, so the
// current routes stay as they were. Routes for paths not in the file are kept.
bool FixtureServer::loadRoutes(const QJsonObject &object, const QDir &baseDir, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QHash<QString, FixtureReply> routes;
    const QJsonArray entries = object.value(QStringLiteral("routes")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (!path.startsWith(u'/'))
            return fail(QStringLiteral("a route needs a \"path\" starting with /"));
        FixtureReply reply;
        // Missing fields default to status 200, no delay and failure "none".
        reply.status = entry.value(QStringLiteral("status")).toInt(200);
        reply.delay = std::chrono::milliseconds(entry.value(QStringLiteral("delayMs")).toInt(0));
        const auto failure = failureFromName(entry.value(QStringLiteral("failure")).toString(QStringLiteral("none")));
        if (!failure)
            return fail(QStringLiteral("unknown failure in route %1").arg(path));
        reply.failure = *failure;
        const QJsonObject headers = entry.value(QStringLiteral("headers")).toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            reply.headers.append({it.key().toUtf8(), it.value().toString().toUtf8()});

        QString text = entry.value(QStringLiteral("body")).toString();
        // bodyFile wins over body and encoding and is sent as raw bytes. Otherwise the "gb18030"
        // encoding (any case) selects GB18030, and anything else is sent as UTF-8.
        if (entry.contains(QStringLiteral("bodyFile"))) {
            QFile file(baseDir.filePath(entry.value(QStringLiteral("bodyFile")).toString()));
            if (!file.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read %1").arg(file.fileName()));
            reply.body = file.readAll();
        } else if (entry.value(QStringLiteral("encoding")).toString().compare(u"gb18030", Qt::CaseInsensitive) == 0) {
            reply.body = QStringEncoder("GB18030").encode(text);
        } else {
            reply.body = text.toUtf8();
        }
        // When a path appears twice in the array, the later entry wins.
        routes.insert(path, reply);
    }
    for (auto it = routes.begin(); it != routes.end(); ++it)
        setRoute(it.key(), it.value());
    return true;
}
