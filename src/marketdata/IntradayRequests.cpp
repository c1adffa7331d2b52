/*
 * Builds the URLs and coroutine requests for intraday series from the two providers. Each request
 * fetches the body through fetchServiceBody, which reports failures as QuoteProviderError. The
 * body is then handed to that provider's parser together with the resolved code. The two requests
 * are independent, so a caller can try one and then the other.
 */
#include "IntradayRequests.h"

#include "EastMoneyTrendReply.h"
#include "QuoteProviderError.h"
#include "ServiceRequest.h"
#include "TencentMinuteReply.h"
#include "http/ServiceUrl.h"

// The Tencent symbol is percent-encoded before it goes into the query.
QUrl tencentMinuteUrl(const QString &base, const ResolvedStockCode &code)
{
    return serviceUrl(base, "/appstock/app/minute/query?code=" + percentEncoded(code.tencentSymbol));
}

QUrl eastMoneyTrendsUrl(const QString &base, const ResolvedStockCode &code)
{
    // The secid is percent-encoded, and the field lists and other options are fixed text.
    return serviceUrl(base, "/api/qt/stock/trends2/get?secid=" + percentEncoded(code.eastMoneySecID)
                                + "&fields1=f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f11,f12,f13"
                                + "&fields2=f51,f52,f53,f54,f55,f56,f57,f58"
                                + "&ndays=1&iscr=0&iscca=0");
}

QCoro::Task<IntradaySeries> requestTencentMinutes(HttpClient client, MarketDataEndpoints endpoints,
                                                  ResolvedStockCode code, std::chrono::milliseconds timeout)
{
    // The Tencent request is also given the endpoints, unlike the other request, which gets only
    // the URL and the timeout.
    const QByteArray body = co_await fetchServiceBody<QuoteProviderError>(
        client, tencentServiceRequest(tencentMinuteUrl(endpoints.tencentChart, code), endpoints, timeout));
    co_return parseTencentMinuteReply(body, code);
}

QCoro::Task<IntradaySeries> requestEastMoneyTrends(HttpClient client, MarketDataEndpoints endpoints,
                                                   ResolvedStockCode code, std::chrono::milliseconds timeout)
{
    const QByteArray body = co_await fetchServiceBody<QuoteProviderError>(
        client, eastMoneyServiceRequest(eastMoneyTrendsUrl(endpoints.eastMoneyHistory, code), timeout));
    // The body and the code go to the trend parser, which builds the series.
    co_return parseEastMoneyTrendReply(body, code);
}
