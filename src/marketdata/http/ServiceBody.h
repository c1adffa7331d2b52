#pragma once

#include "marketdata/http/HttpClient.h"

#include <QByteArray>
#include <QCoroTask>

/// The body of a 2xx reply to the request, the one way the market-data services' replies are
/// taken. Throws `Error::invalidResponse()` when the URL is invalid (nothing is sent) or the
/// reply has another status, and HttpError when no complete reply comes.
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
