/*
 * Builds the URL for a single-stock quote request and fetches it. The reply body is passed through
 * EastMoneyEnvelope::fromJson and eastMoneyQuote, and the fields listed in the query are the ones
 * fromJson reads.
 */
#include "EastMoneyQuoteService.h"

#include "EastMoneyQuoteReply.h"
#include "QuoteProviderError.h"
#include "ServiceRequest.h"
#include "http/ServiceUrl.h"

QUrl eastMoneyQuoteUrl(const QString &base, const ResolvedStockCode &code)
{
    // The secid is percent-encoded before it goes into the query, and the rest of the query is
    // fixed text.
    return serviceUrl(base, "/api/qt/stock/get?secid=" + percentEncoded(code.eastMoneySecID)
                                + "&invt=2&fltt=2&fields=f43,f44,f45,f46,f47,f48,f57,f58,f60,f86,f169,f170");
}

QCoro::Task<StockQuote> fetchEastMoneyQuote(HttpClient client, MarketDataEndpoints endpoints, ResolvedStockCode code,
                                            std::chrono::milliseconds timeout)
{
    const QByteArray body = co_await fetchServiceBody<QuoteProviderError>(
        client, eastMoneyServiceRequest(eastMoneyQuoteUrl(endpoints.eastMoneyQuote, code), timeout));
    // The current time is taken after the reply arrives and is used only when the reply has no
    // valid timestamp.
    co_return eastMoneyQuote(EastMoneyEnvelope::fromJson(body), code, QDateTime::currentDateTime());
}
