#include "IntradayRequests.h"

#include "EastMoneyTrendReply.h"
#include "QuoteProviderError.h"
#include "TencentMinuteReply.h"
#include "http/ServiceUrl.h"

QUrl tencentMinuteUrl(const QString &base, const ResolvedStockCode &code)
{
    return serviceUrl(base, "/appstock/app/minute/query?code=" + percentEncoded(code.tencentSymbol));
}

QUrl eastMoneyTrendsUrl(const QString &base, const ResolvedStockCode &code)
{
    return serviceUrl(base, "/api/qt/stock/trends2/get?secid=" + percentEncoded(code.eastMoneySecID)
                                + "&fields1=f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f11,f12,f13"
                                + "&fields2=f51,f52,f53,f54,f55,f56,f57,f58"
                                + "&ndays=1&iscr=0&iscca=0");
}

QCoro::Task<IntradaySeries> requestTencentMinutes(HttpClient client, MarketDataEndpoints endpoints,
                                                  ResolvedStockCode code, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = tencentMinuteUrl(endpoints.tencentChart, code);
    if (!request.url.isValid())
        throw QuoteProviderError::invalidResponse();
    request.timeout = timeout;
    request.cachePolicy = HttpCachePolicy::alwaysNetwork;
    request.headers = {{"Referer", endpoints.tencentReferer.toUtf8()}};

    const HttpResponse response = co_await client.get(std::move(request));
    if (!response.isSuccess())
        throw QuoteProviderError::invalidResponse();
    co_return parseTencentMinuteReply(response.body, code);
}

QCoro::Task<IntradaySeries> requestEastMoneyTrends(HttpClient client, MarketDataEndpoints endpoints,
                                                   ResolvedStockCode code, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = eastMoneyTrendsUrl(endpoints.eastMoneyHistory, code);
    if (!request.url.isValid())
        throw QuoteProviderError::invalidResponse();
    request.timeout = timeout;

    const HttpResponse response = co_await client.get(std::move(request));
    if (!response.isSuccess())
        throw QuoteProviderError::invalidResponse();
    co_return parseEastMoneyTrendReply(response.body, code);
}
