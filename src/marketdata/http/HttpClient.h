#pragma once

#include "marketdata/http/HttpRequest.h"
#include "marketdata/http/HttpTimers.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>

#include <memory>

class NetworkAccessPool;

/// The one way the market-data code talks HTTP. A cheap handle on the application's shared
/// session (one manager, or a pool of them): copy it freely.
class HttpClient final
{
public:
    /// Without `timers` the limits run on the event loop's clock.
    explicit HttpClient(QNetworkAccessManager &manager, std::shared_ptr<HttpTimers> timers = {});
    explicit HttpClient(NetworkAccessPool &pool, std::shared_ptr<HttpTimers> timers = {});

    /// GETs the request's URL. Any HTTP reply, whatever its status, is returned, one whose body
    /// is too large without it (bodyTooLarge); a request that gets no complete HTTP reply throws
    /// HttpError (idle time-out or deadline, cancellation, connection failure, lost connection
    /// or session, truncated body).
    QCoro::Task<HttpResponse> get(HttpRequest request) const;

    /// How many requests to one host the session can have on the wire at once; more wait in
    /// the session's own queue.
    int connectionCount() const;

private:
    QPointer<QNetworkAccessManager> m_manager;
    QPointer<NetworkAccessPool> m_pool;
    std::shared_ptr<HttpTimers> m_timers;
};
