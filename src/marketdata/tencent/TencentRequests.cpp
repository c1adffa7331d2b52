#include "TencentRequests.h"

#include "marketdata/http/ServiceBody.h"
#include "marketdata/http/ServiceUrl.h"
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/tencent/TencentKLineReply.h"
#include "marketdata/tencent/TencentMinuteReply.h"

HttpRequest tencentServiceRequest(QUrl url, const MarketDataEndpoints &endpoints, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = timeout;
    request.cachePolicy = HttpCachePolicy::alwaysNetwork;
    request.headers = {{"Referer", endpoints.tencentReferer.toUtf8()}};
    return request;
}

std::optional<TencentKLineParameters> tencentKLineParameters(StockChartPeriod period)
{
    switch (period) {
    case StockChartPeriod::intraday:
        return std::nullopt;
    case StockChartPeriod::day:
        return TencentKLineParameters{QStringLiteral("day"), 180, QStringLiteral("qfqday"), QStringLiteral("day")};
    case StockChartPeriod::week:
        return TencentKLineParameters{QStringLiteral("week"), 156, QStringLiteral("qfqweek"), QStringLiteral("week")};
    case StockChartPeriod::month:
        return TencentKLineParameters{QStringLiteral("month"), 120, QStringLiteral("qfqmonth"),
                                      QStringLiteral("month")};
    case StockChartPeriod::year:
        return TencentKLineParameters{QStringLiteral("month"), 40 * 12, QStringLiteral("qfqmonth"),
                                      QStringLiteral("month")};
    }
    return std::nullopt;
}

QUrl tencentQuoteUrl(const QString &base, const ResolvedStockCode &code)
{
    return serviceUrl(base, "/q=" + percentEncoded(code.tencentSymbol));
}

QUrl tencentMinuteUrl(const QString &base, const ResolvedStockCode &code)
{
    return serviceUrl(base, "/appstock/app/minute/query?code=" + percentEncoded(code.tencentSymbol));
}

QUrl tencentKLineUrl(const QString &base, const ResolvedStockCode &code, StockChartPeriod period)
{
    const std::optional<TencentKLineParameters> parameters = tencentKLineParameters(period);
    if (!parameters)
        return {};
    return serviceUrl(base, "/appstock/app/fqkline/get?param=" + percentEncoded(code.tencentSymbol) + ','
                                + parameters->type.toLatin1() + ",,," + QByteArray::number(parameters->count)
                                + ",qfq");
}

QUrl tencentSearchUrl(const QString &base, const QString &query)
{
    return serviceUrl(base, "/s3/?q=" + percentEncoded(query) + "&t=all");
}

QCoro::Task<IntradaySeries> requestTencentMinutes(HttpClient client, MarketDataEndpoints endpoints,
                                                  ResolvedStockCode code, std::chrono::milliseconds timeout)
{
    const QByteArray body = co_await fetchServiceBody<QuoteProviderError>(
        client, tencentServiceRequest(tencentMinuteUrl(endpoints.tencentChart, code), endpoints, timeout));
    co_return parseTencentMinuteReply(body, code);
}

QCoro::Task<KLineSeries> requestTencentKLines(HttpClient client, MarketDataEndpoints endpoints,
                                              ResolvedStockCode code, StockChartPeriod period,
                                              std::chrono::milliseconds timeout)
{
    if (period == StockChartPeriod::intraday)
        throw QuoteProviderError::missingData();
    const QByteArray body = co_await fetchServiceBody<QuoteProviderError>(
        client, tencentServiceRequest(tencentKLineUrl(endpoints.tencentChart, code, period), endpoints, timeout));
    co_return parseTencentKLineReply(body, code, period);
}
