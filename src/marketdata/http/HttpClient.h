#pragma once

#include "HttpRequest.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>

/// The one way the market-data code talks HTTP. A cheap handle on the application's shared
/// QNetworkAccessManager: copy it freely, the manager must outlive every request.
class HttpClient final
{
public:
    explicit HttpClient(QNetworkAccessManager &manager);

    /// GETs the request's URL. Any HTTP reply, whatever its status, is returned; a request that
    /// gets no complete HTTP reply throws HttpError (time-out, cancellation, connection failure,
    /// lost connection or truncated body).
    QCoro::Task<HttpResponse> get(HttpRequest request) const;

    QNetworkAccessManager *manager() const { return m_manager; }

private:
    QPointer<QNetworkAccessManager> m_manager;
};
