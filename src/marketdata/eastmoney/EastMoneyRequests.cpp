/*
 * Builds the East Money request addresses and sends the three requests: quote, intraday trends and
 * K-lines. Each request function builds a URL from an endpoint base and the resolved code's
 * eastMoneySecID, wraps it with eastMoneyServiceRequest, and hands fetchServiceReply a parser
 * lambda. That lambda copies what it needs and runs on the body once it arrives. Quotes use the
 * eastMoneyQuote endpoint; trends and K-lines share eastMoneyHistory.
 */
#include "EastMoneyRequests.h"

#include "marketdata/eastmoney/EastMoneyKLineReply.h"
#include "marketdata/eastmoney/EastMoneyQuoteReply.h"
#include "marketdata/eastmoney/EastMoneyTrendReply.h"
#include "marketdata/http/ServiceReply.h"
#include "marketdata/http/ServiceUrl.h"
#include "marketdata/records/QuoteProviderError.h"

HttpRequest eastMoneyServiceRequest(QUrl url, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = timeout;
    return request;
}

// Only the K-line periods have parameters; intraday minutes come from the trends service instead.
std::optional<EastMoneyKLineParameters> eastMoneyKLineParameters(StockChartPeriod period)
{
    switch (period) {
    case StockChartPeriod::intraday: return std::nullopt;
    case StockChartPeriod::day: return EastMoneyKLineParameters{101, 180};
    case StockChartPeriod::week: return EastMoneyKLineParameters{102, 156};
    case StockChartPeriod::month: return EastMoneyKLineParameters{103, 120};
    case StockChartPeriod::year: return EastMoneyKLineParameters{106, 40};
    }
    // Reached only for a value outside the listed enumerators.
    return std::nullopt;
}

QUrl eastMoneyQuoteUrl(const QString &base, const ResolvedStockCode &code)
{
    // The fields list names exactly the twelve keys that EastMoneyEnvelope::fromJson reads; a key
    // dropped here comes back absent in the quote.
    return serviceUrl(base,
                      "/api/qt/stock/get?secid=" + percentEncoded(code.eastMoneySecID)
                          + "&invt=2&fltt=2&fields=f43,f44,f45,f46,f47,f48,f57,f58,f60,f86,f169,f170");
}

QUrl eastMoneyTrendsUrl(const QString &base, const ResolvedStockCode &code)
{
    return serviceUrl(base,
                      "/api/qt/stock/trends2/get?secid=" + percentEncoded(code.eastMoneySecID)
                          + "&fields1=f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f11,f12,f13"
                          + "&fields2=f51,f52,f53,f54,f55,f56,f57,f58" + "&ndays=1&iscr=0&iscca=0");
}

QUrl eastMoneyKLineUrl(const QString &base, const ResolvedStockCode &code, StockChartPeriod period)
{
    const std::optional<EastMoneyKLineParameters> parameters = eastMoneyKLineParameters(period);
    // The empty QUrl is invalid, so requestEastMoneyKLines fails for intraday without a request
    // being sent.
    if (!parameters)
        return {};
    // For the day period the query carries "&klt=101&fqt=1&lmt=180", so lmt sets how many candles
    // are asked for.
    return serviceUrl(base,
                      "/api/qt/stock/kline/get?secid=" + percentEncoded(code.eastMoneySecID) + "&klt="
                          + QByteArray::number(parameters->klt) + "&fqt=1&lmt=" + QByteArray::number(parameters->lmt)
                          + "&end=20500101&iscca=1&fields1=f1,f2,f3,f4,f5,f6"
                          + "&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61");
}

QCoro::Task<StockQuote> requestEastMoneyQuote(HttpClient client, const MarketDataEndpoints &endpoints,
                                              std::chrono::milliseconds timeout, ResolvedStockCode code,
                                              std::shared_ptr<const Clock> clock,
                                              QPointer<HttpCancellation> cancellation)
{
    // Only the quote request carries a cancellation; trends and K-lines cannot be aborted through
    // one.
    HttpRequest request = eastMoneyServiceRequest(eastMoneyQuoteUrl(endpoints.eastMoneyQuote, code), timeout);
    request.cancellation = cancellation;
    // The lambda copies the code and shares the clock, so both outlive the caller; now() is read
    // only when the body is parsed.
    return fetchServiceReply<QuoteProviderError>(
        std::move(client), std::move(request),
        [code, clock](const QByteArray &body) { return parseEastMoneyQuoteReply(body, code, clock->now()); });
}

QCoro::Task<IntradaySeries> requestEastMoneyTrends(HttpClient client, const MarketDataEndpoints &endpoints,
                                                   std::chrono::milliseconds timeout, ResolvedStockCode code)
{
    HttpRequest request = eastMoneyServiceRequest(eastMoneyTrendsUrl(endpoints.eastMoneyHistory, code), timeout);
    return fetchServiceReply<QuoteProviderError>(std::move(client), std::move(request), [code](const QByteArray &body) {
        return parseEastMoneyTrendReply(body, code);
    });
}

QCoro::Task<KLineSeries> requestEastMoneyKLines(HttpClient client, const MarketDataEndpoints &endpoints,
                                                std::chrono::milliseconds timeout, ResolvedStockCode code,
                                                StockChartPeriod period)
{
    HttpRequest request = eastMoneyServiceRequest(eastMoneyKLineUrl(endpoints.eastMoneyHistory, code, period), timeout);
    return fetchServiceReply<QuoteProviderError>(
        std::move(client), std::move(request),
        [code, period](const QByteArray &body) { return parseEastMoneyKLineReply(body, code, period); });
}
