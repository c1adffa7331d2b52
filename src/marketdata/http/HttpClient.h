#pragma once

#include "marketdata/http/HttpRequest.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>

class NetworkAccessPool;

/// The one way the market-data code talks HTTP. A cheap handle on the application's shared
/// session (one manager, or a pool of them): copy it freely.
class HttpClient final
{
public:
    explicit HttpClient(QNetworkAccessManager &manager);
    explicit HttpClient(NetworkAccessPool &pool);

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
};
