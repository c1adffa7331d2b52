#include "HttpClient.h"

#include "marketdata/http/HttpCancellation.h"
#include "marketdata/http/HttpError.h"
#include "marketdata/http/NetworkAccessPool.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace {

enum class AbortReason { none, timedOut, cancelled, tooLarge };

/// Replies are owned by their manager too; delete ours only if it still exists.
struct ReplyGuard
{
    QPointer<QNetworkReply> reply;
    ~ReplyGuard()
    {
        if (reply)
            reply->deleteLater();
    }
};

/// Tells the waiting request that its reply ended, whether it finished or went away with its
/// manager (which never emits finished for it).
class ReplyEnd final : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void ended();
};

bool isHttpAnswer(QNetworkReply::NetworkError error, const QVariant &status)
{
    // Content (2xx codes) and server (4xx codes) errors are HTTP statuses the caller judges
    // itself; connection (1-99), proxy (1xx) and protocol (3xx) errors mean no usable reply.
    const int code = int(error);
    if (code == 0 || (code >= 201 && code <= 299) || (code >= 401 && code <= 499))
        return true;
    // Qt files a few statuses under other groups: 400 and 418 as a protocol error, 407 as a
    // proxy error. With the status at hand they are answers like any other 4xx.
    const bool statusFiledElsewhere = error == QNetworkReply::ProtocolInvalidOperationError
        || error == QNetworkReply::ProxyAuthenticationRequiredError;
    return statusFiledElsewhere && status.isValid() && status.toInt() >= 400;
}

HttpError::Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError: return HttpError::Kind::cannotConnect;
    case QNetworkReply::TimeoutError: return HttpError::Kind::timedOut;
    case QNetworkReply::OperationCanceledError: return HttpError::Kind::cancelled;
    default: return HttpError::Kind::network;
    }
}

QNetworkRequest::CacheLoadControl loadControl(HttpCachePolicy policy)
{
    return policy == HttpCachePolicy::alwaysNetwork ? QNetworkRequest::AlwaysNetwork : QNetworkRequest::PreferNetwork;
}

} // namespace

HttpClient::HttpClient(QNetworkAccessManager &manager, std::shared_ptr<HttpTimers> timers)
    : m_manager(&manager)
    , m_timers(timers ? std::move(timers) : HttpTimers::system())
{
}

HttpClient::HttpClient(NetworkAccessPool &pool, std::shared_ptr<HttpTimers> timers)
    : m_pool(&pool)
    , m_timers(timers ? std::move(timers) : HttpTimers::system())
{
}

int HttpClient::connectionCount() const
{
    return m_pool ? m_pool->connectionCount() : NetworkAccessPool::connectionsPerManager;
}

QCoro::Task<HttpResponse> HttpClient::get(HttpRequest request) const
{
    // Everything needed later is copied before the first suspension: this handle may be gone.
    const QPointer<QNetworkAccessManager> manager = m_pool ? m_pool->next() : m_manager.data();
    const QPointer<HttpCancellation> cancellation = request.cancellation;
    if (!manager || (cancellation && cancellation->isCancelled()))
        throw HttpError(HttpError::Kind::cancelled);

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, loadControl(request.cachePolicy));
    // Redirects are followed, but never from HTTPS down to plain HTTP, whatever the manager allows.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto &[name, value] : std::as_const(request.headers))
        networkRequest.setRawHeader(name, value);

    ReplyGuard guard{manager->get(networkRequest)};
    // The manager owns the reply and may delete it at any moment: every use goes through the
    // guarded pointer, and its destruction ends the wait like its finishing does.
    const QPointer<QNetworkReply> reply = guard.reply;
    // Qt stops reading from the connection once this much waits unread (and we read nothing
    // before the end): room enough to see a body pass the limit, and a bound on what a body
    // that never ends pours in while the abort below is on its way.
    reply->setReadBufferSize(std::max(2 * request.maximumBodySize, request.maximumBodySize + 64 * 1024));

    // Qt reports our own abort and a time-out alike (OperationCanceledError), so remember which
    // one asked for it. Aborts are queued: a synchronous abort would resume this coroutine, and
    // possibly destroy its frame, inside the timer's own signal.
    AbortReason reason = AbortReason::none;
    const std::unique_ptr<HttpTimer> idleTimer = m_timers->make(HttpTimerRole::idle, request.timeout);
    // A reply that trickles in never lets the idle timer fire; this one it cannot reset.
    const std::unique_ptr<HttpTimer> deadlineTimer =
        m_timers->make(HttpTimerRole::deadline, request.effectiveDeadline());
    const auto abortFor = [&reason, reply](AbortReason why) {
        if (reason != AbortReason::none)
            return;
        reason = why;
        if (reply)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    // The timer and the end signal are the context of every connection, so none outlives this
    // frame.
    ReplyEnd end;
    QObject::connect(reply, &QNetworkReply::finished, &end, &ReplyEnd::ended);
    // Queued: the reply is being destroyed inside its manager's destructor.
    QObject::connect(reply, &QObject::destroyed, &end, &ReplyEnd::ended, Qt::QueuedConnection);
    QObject::connect(idleTimer.get(), &HttpTimer::timeout, idleTimer.get(),
                     [abortFor] { abortFor(AbortReason::timedOut); });
    QObject::connect(deadlineTimer.get(), &HttpTimer::timeout, idleTimer.get(),
                     [abortFor] { abortFor(AbortReason::timedOut); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, idleTimer.get(), &HttpTimer::start);
    QObject::connect(reply, &QNetworkReply::readyRead, idleTimer.get(), &HttpTimer::start);
    // An oversized body is refused as soon as it is announced or has grown too large.
    const qint64 maximumBodySize = request.maximumBodySize;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, idleTimer.get(), [reply, maximumBodySize, abortFor] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maximumBodySize)
            abortFor(AbortReason::tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, idleTimer.get(), [reply, maximumBodySize, abortFor] {
        if (reply->bytesAvailable() > maximumBodySize)
            abortFor(AbortReason::tooLarge);
    });
    if (cancellation)
        QObject::connect(cancellation, &HttpCancellation::cancelled, idleTimer.get(),
                         [abortFor] { abortFor(AbortReason::cancelled); });
    idleTimer->start();
    deadlineTimer->start();

    if (!reply->isFinished())
        co_await qCoro(&end, &ReplyEnd::ended);
    idleTimer->stop();
    deadlineTimer->stop();

    if (!reply) // the manager went away and took the reply with it
        throw HttpError(HttpError::Kind::network);
    if (reason == AbortReason::timedOut)
        throw HttpError(HttpError::Kind::timedOut);
    if (reason == AbortReason::cancelled)
        throw HttpError(HttpError::Kind::cancelled);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reason == AbortReason::tooLarge) {
        HttpResponse refused;
        refused.statusCode = status.isValid() ? status.toInt() : 0;
        refused.bodyTooLarge = true;
        co_return refused;
    }

    const QNetworkReply::NetworkError error = reply->error();
    if (!isHttpAnswer(error, status))
        throw HttpError(kindOf(error), reply->errorString());

    HttpResponse response;
    response.statusCode = status.isValid() ? status.toInt() : 0;
    response.body = reply->readAll();
    // A connection that drops mid-body is occasionally reported as a complete reply; a body
    // shorter than its announced length is a lost connection, not data to parse. (With a
    // content encoding the length counts the compressed bytes, so it cannot be checked.)
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && !reply->hasRawHeader("Content-Encoding")
        && response.body.size() < announced.toLongLong())
        throw HttpError(HttpError::Kind::network);
    co_return response;
}

#include "HttpClient.moc"
