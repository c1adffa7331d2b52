/*
 * Builds the per-service HTTP requests. Tencent requests bypass the local cache and carry the
 * configured Referer. East Money requests leave the cache policy and headers at the HttpRequest
 * defaults.
 */
#include "ServiceRequest.h"

HttpRequest tencentServiceRequest(QUrl url, const MarketDataEndpoints &endpoints, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = timeout;
    request.cachePolicy = HttpCachePolicy::alwaysNetwork;
    request.headers = {{"Referer", endpoints.tencentReferer.toUtf8()}};
    return request;
}

HttpRequest eastMoneyServiceRequest(QUrl url, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = timeout;
    return request;
}
