/*
 * Fetches stock quotes with Tencent as the first source and East Money as the fallback. quote
 * resolves the symbol once and uses that code for both attempts. fetchQuotes hands each stock to
 * perstock::fetchEach together with a copy of the context. fetchTencentQuote and
 * fetchEastMoneyQuote each reach a single source, with no fallback.
 */
#include "TencentQuoteProvider.h"

#include "EastMoneyQuoteService.h"
#include "PerStockFanOut.h"
#include "QuoteProviderError.h"
#include "ServiceRequest.h"
#include "TencentQuoteReply.h"
#include "http/ServiceUrl.h"

TencentQuoteProvider::TencentQuoteProvider(HttpClient client, MarketDataEndpoints endpoints, QuoteTimeouts timeouts)
    : m_context{std::move(client), std::move(endpoints), timeouts}
{
}

QUrl TencentQuoteProvider::tencentQuoteUrl(const QString &base, const ResolvedStockCode &code)
{
    // The symbol goes into the path after "/q=", percent-encoded, not into a query string.
    return serviceUrl(base, "/q=" + percentEncoded(code.tencentSymbol));
}

QCoro::Task<QuoteResults> TencentQuoteProvider::fetchQuotes(QList<Stock> stocks)
{
    return perstock::fetchEach(std::move(stocks),
                               [context = m_context](const Stock &stock) { return quote(context, stock); });
}

QCoro::Task<StockQuote> TencentQuoteProvider::fetchQuote(Stock stock) const
{
    return quote(m_context, std::move(stock));
}

QCoro::Task<StockQuote> TencentQuoteProvider::fetchTencentQuote(ResolvedStockCode code) const
{
    return tencentQuote(m_context, std::move(code));
}

QCoro::Task<StockQuote> TencentQuoteProvider::fetchEastMoneyQuote(ResolvedStockCode code) const
{
    return ::fetchEastMoneyQuote(m_context.client, m_context.endpoints, std::move(code), m_context.timeouts.eastMoney);
}

QCoro::Task<StockQuote> TencentQuoteProvider::quote(Context context, Stock stock)
{
    const ResolvedStockCode code = resolveStockCode(stock.symbol);
    try {
        // Awaiting inside the try lets the catch below see a Tencent failure that comes after
        // suspension, not only one thrown at the call.
        co_return co_await tencentQuote(context, code);
    } catch (...) {
        // Whatever went wrong with Tencent, East Money gets its turn; its error is the one kept.
    }
    co_return co_await ::fetchEastMoneyQuote(context.client, context.endpoints, code, context.timeouts.eastMoney);
}

QCoro::Task<StockQuote> TencentQuoteProvider::tencentQuote(Context context, ResolvedStockCode code)
{
    const QByteArray body = co_await fetchServiceBody<QuoteProviderError>(
        context.client, tencentServiceRequest(tencentQuoteUrl(context.endpoints.tencentQuote, code), context.endpoints,
                                              context.timeouts.tencent));
    // A body that does not decode to text is reported as an invalid response, not as missing data.
    const std::optional<QString> text = decodeTencentText(body);
    if (!text)
        throw QuoteProviderError::invalidResponse();
    // The current time is taken here and passed to the parser along with the text.
    co_return parseTencentQuote(*text, QDateTime::currentDateTime());
}
