/*
 * Runs stock searches against the Tencent search endpoint. The query is trimmed and sent uncached
 * with the Tencent Referer. The reply must have a 2xx status and a body of valid UTF-8, and the
 * decoded text goes to parseSearchReply.
 */
#include "TencentStockSearchService.h"

#include "StockSearchError.h"
#include "StockSearchReply.h"
#include "http/ServiceUrl.h"

#include <QStringDecoder>

TencentStockSearchService::TencentStockSearchService(HttpClient client, MarketDataEndpoints endpoints,
                                                     std::chrono::milliseconds timeout)
    : m_client(std::move(client)), m_endpoints(std::move(endpoints)), m_timeout(timeout)
{
}

QUrl TencentStockSearchService::searchUrl(const QString &base, const QString &query)
{
    return serviceUrl(base, "/s3/?q=" + percentEncoded(query) + "&t=all");
}

QCoro::Task<QList<StockSearchResult>> TencentStockSearchService::search(QString query)
{
    const QString trimmed = query.trimmed();
    // A blank or whitespace-only query returns an empty list without sending any request.
    if (trimmed.isEmpty())
        co_return {};

    // Copied before the request: the service may be gone when it returns.
    const HttpClient client = m_client;
    HttpRequest request;
    request.url = searchUrl(m_endpoints.tencentSearch, trimmed);
    // An invalid URL fails the search before anything is sent.
    if (!request.url.isValid())
        throw StockSearchError::invalidResponse();
    request.timeout = m_timeout;
    request.cachePolicy = HttpCachePolicy::alwaysNetwork;
    request.headers = {{"Referer", m_endpoints.tencentReferer.toUtf8()}};

    const HttpResponse response = co_await client.get(std::move(request));
    if (!response.isSuccess())
        throw StockSearchError::invalidResponse();
    // The whole body is decoded in one stateless pass. An invalid UTF-8 sequence sets hasError and
    // fails the search, instead of yielding replacement characters.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(response.body);
    if (decoder.hasError())
        throw StockSearchError::invalidResponse();
    co_return parseSearchReply(text);
}
