#pragma once

#include "marketdata/http/HttpClient.h"

#include <QByteArray>
#include <QCoroTask>

#include <type_traits>

/// The one coroutine every market-data request goes through: sends the request and reads the
/// body of its 2xx reply with `read(body)`. Throws `Error::invalidResponse()` when the URL is
/// invalid (nothing is sent), the reply has another status or a body beyond the size limit,
/// HttpError when no complete reply comes, and whatever `read` throws.
template<typename Error, typename Read>
auto fetchServiceReply(HttpClient client, HttpRequest request, Read read)
    -> QCoro::Task<std::invoke_result_t<Read &, const QByteArray &>>
{
    if (!request.url.isValid())
        throw Error::invalidResponse();
    const HttpResponse response = co_await client.get(std::move(request));
    if (!response.isSuccess() || response.bodyTooLarge)
        throw Error::invalidResponse();
    co_return read(response.body);
}
