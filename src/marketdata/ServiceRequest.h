#pragma once

#include "MarketDataEndpoints.h"
#include "http/HttpClient.h"

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

#include <chrono>

// The requests every market-data service gets, and the one way their replies are taken.

/// A request to a Tencent service: never answered from a local cache, sent with the Tencent
/// Referer.
HttpRequest tencentServiceRequest(QUrl url, const MarketDataEndpoints &endpoints, std::chrono::milliseconds timeout);

/// A plain request to an East Money service.
HttpRequest eastMoneyServiceRequest(QUrl url, std::chrono::milliseconds timeout);

/// The body of a 2xx reply to the request. Throws `Error::invalidResponse()` when the URL is
/// invalid (nothing is sent) or the reply has another status, and HttpError when no complete
/// reply comes.
template<typename Error>
QCoro::Task<QByteArray> fetchServiceBody(HttpClient client, HttpRequest request)
{
    if (!request.url.isValid())
        throw Error::invalidResponse();
    const HttpResponse response = co_await client.get(std::move(request));
    if (!response.isSuccess())
        throw Error::invalidResponse();
    co_return response.body;
}
