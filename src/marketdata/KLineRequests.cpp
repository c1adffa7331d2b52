/*
 * Builds the K-line request URLs from the period parameters and runs one request per service. Each
 * request checks the period, builds the URL against the service's endpoint, fetches the body
 * through fetchServiceBody and hands it to that service's reply parser. An intraday period is
 * rejected with missingData before anything is sent. An invalid URL surfaces as invalidResponse
 * from the fetch.
 */
#include "KLineRequests.h"

#include "EastMoneyKLineReply.h"
#include "KLineRequestParameters.h"
#include "QuoteProviderError.h"
#include "ServiceRequest.h"
#include "TencentKLineReply.h"
#include "http/ServiceUrl.h"

QUrl tencentKLineUrl(const QString &base, const ResolvedStockCode &code, StockChartPeriod period)
{
    const std::optional<TencentKLineParameters> parameters = klineparameters::tencent(period);
    if (!parameters)
        return {};
    // For a day chart of symbol S the param reads "S,day,,,180,qfq". Only the symbol is
    // percent-encoded; the commas stay literal.
    return serviceUrl(base, "/appstock/app/fqkline/get?param=" + percentEncoded(code.tencentSymbol) + ','
                                + parameters->type.toLatin1() + ",,," + QByteArray::number(parameters->count)
                                + ",qfq");
}

QUrl eastMoneyKLineUrl(const QString &base, const ResolvedStockCode &code, StockChartPeriod period)
{
    const std::optional<EastMoneyKLineParameters> parameters = klineparameters::eastMoney(period);
    if (!parameters)
        return {};
    // For a week chart this gives klt=102 and lmt=156. The values of fqt, end and iscca and the
    // two field lists are the same for every period.
    return serviceUrl(base, "/api/qt/stock/kline/get?secid=" + percentEncoded(code.eastMoneySecID)
                                + "&klt=" + QByteArray::number(parameters->klt)
                                + "&fqt=1&lmt=" + QByteArray::number(parameters->lmt)
                                + "&end=20500101&iscca=1&fields1=f1,f2,f3,f4,f5,f6"
                                + "&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61");
}

QCoro::Task<KLineSeries> requestTencentKLines(HttpClient client, MarketDataEndpoints endpoints,
                                              ResolvedStockCode code, StockChartPeriod period,
                                              std::chrono::milliseconds timeout)
{
    // Checked before the URL is built, so intraday gives missingData instead of the
    // invalidResponse that its empty URL would cause in the fetch.
    if (period == StockChartPeriod::intraday)
        throw QuoteProviderError::missingData();
    const QByteArray body = co_await fetchServiceBody<QuoteProviderError>(
        client, tencentServiceRequest(tencentKLineUrl(endpoints.tencentChart, code, period), endpoints, timeout));
    co_return parseTencentKLineReply(body, code, period);
}

QCoro::Task<KLineSeries> requestEastMoneyKLines(HttpClient client, MarketDataEndpoints endpoints,
                                                ResolvedStockCode code, StockChartPeriod period,
                                                std::chrono::milliseconds timeout)
{
    if (period == StockChartPeriod::intraday)
        throw QuoteProviderError::missingData();
    const QByteArray body = co_await fetchServiceBody<QuoteProviderError>(
        client, eastMoneyServiceRequest(eastMoneyKLineUrl(endpoints.eastMoneyHistory, code, period), timeout));
    co_return parseEastMoneyKLineReply(body, code, period);
}
