/*
 * Builds the addresses and HTTP requests for the Tencent quote, minute, candle and search
 * services, and hands each reply body to its parser. Every request starts from
 * tencentServiceRequest, which sets the idle limit, the network-only cache policy and the Referer
 * taken from the endpoints. The request functions then add cancellation or a body size cap where
 * they need one. fetchServiceReply sends the request and runs the given lambda on the body, so
 * parsing happens only once a reply has arrived, and failures surface as the error type named in
 * its template argument.
 */
#include "TencentRequests.h"

#include "marketdata/http/ServiceReply.h"
#include "marketdata/http/ServiceUrl.h"
#include "marketdata/providers/StockSearchService.h"
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/records/StockSearchError.h"
#include "marketdata/tencent/TencentKLineReply.h"
#include "marketdata/tencent/TencentMinuteReply.h"
#include "marketdata/tencent/TencentQuoteReply.h"
#include "marketdata/tencent/TencentSearchReply.h"

// The request is built fresh, so the Referer from endpoints.tencentReferer, encoded as UTF-8, is
// the only header set here.
HttpRequest tencentServiceRequest(QUrl url, const MarketDataEndpoints &endpoints, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = timeout;
    request.cachePolicy = HttpCachePolicy::alwaysNetwork;
    request.headers = {{"Referer", endpoints.tencentReferer.toUtf8()}};
    return request;
}

QUrl tencentQuoteUrl(const QString &base, const ResolvedStockCode &code)
{
    // Only the symbol is percent-encoded; "/q=" is joined onto the base address as it stands.
    return serviceUrl(base, "/q=" + percentEncoded(code.tencentSymbol));
}

QUrl tencentMinuteUrl(const QString &base, const ResolvedStockCode &code)
{
    return serviceUrl(base, "/appstock/app/minute/query?code=" + percentEncoded(code.tencentSymbol));
}

// A period without parameters, such as intraday, gives an empty QUrl, which the request then
// reports as an invalid response. Only the symbol is percent-encoded, while the commas stay raw.
// For a type T and a count of 320, the query reads param=<symbol>,T,,,320,qfq.
QUrl tencentKLineUrl(const QString &base, const ResolvedStockCode &code, StockChartPeriod period)
{
    const std::optional<TencentKLineParameters> parameters = tencentKLineParameters(period);
    if (!parameters)
        return {};
    return serviceUrl(base,
                      "/appstock/app/fqkline/get?param=" + percentEncoded(code.tencentSymbol) + ','
                          + parameters->type.toLatin1() + ",,," + QByteArray::number(parameters->count) + ",qfq");
}

QUrl tencentSearchUrl(const QString &base, const QString &query)
{
    // The query is percent-encoded, so spaces, "&" or "=" in user input cannot add or split
    // parameters.
    return serviceUrl(base, "/s3/?q=" + percentEncoded(query) + "&t=all");
}

// The lambda captures the code by value and holds the clock through the shared pointer, so both
// outlive this call while the reply is awaited. clock->now() is read when the body is parsed, not
// when the request is sent.
QCoro::Task<StockQuote> requestTencentQuote(HttpClient client, const MarketDataEndpoints &endpoints,
                                            std::chrono::milliseconds timeout, ResolvedStockCode code,
                                            std::shared_ptr<const Clock> clock, QPointer<HttpCancellation> cancellation)
{
    HttpRequest request = tencentServiceRequest(tencentQuoteUrl(endpoints.tencentQuote, code), endpoints, timeout);
    request.cancellation = cancellation;
    return fetchServiceReply<QuoteProviderError>(
        std::move(client), std::move(request),
        [code, clock](const QByteArray &body) { return parseTencentQuoteReply(body, code, clock->now()); });
}

// Unlike quotes and searches, no cancellation is attached here, so a minute request runs until it
// completes, fails or hits the idle limit.
QCoro::Task<IntradaySeries> requestTencentMinutes(HttpClient client, const MarketDataEndpoints &endpoints,
                                                  std::chrono::milliseconds timeout, ResolvedStockCode code)
{
    HttpRequest request = tencentServiceRequest(tencentMinuteUrl(endpoints.tencentChart, code), endpoints, timeout);
    return fetchServiceReply<QuoteProviderError>(std::move(client), std::move(request), [code](const QByteArray &body) {
        return parseTencentMinuteReply(body, code);
    });
}

QCoro::Task<KLineSeries> requestTencentKLines(HttpClient client, const MarketDataEndpoints &endpoints,
                                              std::chrono::milliseconds timeout, ResolvedStockCode code,
                                              StockChartPeriod period)
{
    HttpRequest request =
        tencentServiceRequest(tencentKLineUrl(endpoints.tencentChart, code, period), endpoints, timeout);
    return fetchServiceReply<QuoteProviderError>(
        std::move(client), std::move(request),
        [code, period](const QByteArray &body) { return parseTencentKLineReply(body, code, period); });
}

// Failures here are StockSearchError, not QuoteProviderError. The body is capped at
// StockSearchService::maximumReplySize, and the parser stops after
// StockSearchService::maximumResults matches.
QCoro::Task<QList<StockSearchResult>> requestTencentSearch(HttpClient client, const MarketDataEndpoints &endpoints,
                                                           std::chrono::milliseconds timeout, QString query,
                                                           QPointer<HttpCancellation> cancellation)
{
    HttpRequest request = tencentServiceRequest(tencentSearchUrl(endpoints.tencentSearch, query), endpoints, timeout);
    request.cancellation = cancellation;
    request.maximumBodySize = StockSearchService::maximumReplySize;
    return fetchServiceReply<StockSearchError>(std::move(client), std::move(request), [](const QByteArray &body) {
        return parseTencentSearchReply(body, StockSearchService::maximumResults);
    });
}
