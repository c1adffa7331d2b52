#include "EastMoneyQuoteService.h"

#include "EastMoneyQuoteReply.h"
#include "QuoteProviderError.h"
#include "http/ServiceUrl.h"

QUrl eastMoneyQuoteUrl(const QString &base, const ResolvedStockCode &code)
{
    return serviceUrl(base, "/api/qt/stock/get?secid=" + percentEncoded(code.eastMoneySecID)
                                + "&invt=2&fltt=2&fields=f43,f44,f45,f46,f47,f48,f57,f58,f60,f86,f169,f170");
}

QCoro::Task<StockQuote> fetchEastMoneyQuote(HttpClient client, MarketDataEndpoints endpoints, ResolvedStockCode code,
                                            std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = eastMoneyQuoteUrl(endpoints.eastMoneyQuote, code);
    if (!request.url.isValid())
        throw QuoteProviderError::invalidResponse();
    request.timeout = timeout;

    const HttpResponse response = co_await client.get(std::move(request));
    if (!response.isSuccess())
        throw QuoteProviderError::invalidResponse();
    co_return eastMoneyQuote(EastMoneyEnvelope::fromJson(response.body), code, QDateTime::currentDateTime());
}
