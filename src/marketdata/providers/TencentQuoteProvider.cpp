#include "TencentQuoteProvider.h"

#include "marketdata/eastmoney/EastMoneyRequests.h"
#include "marketdata/http/ServiceBody.h"
#include "marketdata/tencent/TencentRequests.h"
#include "marketdata/providers/PerStockFanOut.h"
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/tencent/TencentQuoteReply.h"

TencentQuoteProvider::TencentQuoteProvider(HttpClient client, MarketDataEndpoints endpoints, QuoteTimeouts timeouts)
    : m_context{std::move(client), std::move(endpoints), timeouts}
{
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
    return requestEastMoneyQuote(m_context.client, m_context.endpoints, std::move(code), m_context.timeouts.eastMoney);
}

QCoro::Task<StockQuote> TencentQuoteProvider::quote(Context context, Stock stock)
{
    const ResolvedStockCode code = resolveStockCode(stock.symbol);
    try {
        co_return co_await tencentQuote(context, code);
    } catch (...) {
        // Whatever went wrong with Tencent, East Money gets its turn; its error is the one kept.
    }
    co_return co_await requestEastMoneyQuote(context.client, context.endpoints, code, context.timeouts.eastMoney);
}

QCoro::Task<StockQuote> TencentQuoteProvider::tencentQuote(Context context, ResolvedStockCode code)
{
    const QByteArray body = co_await fetchServiceBody<QuoteProviderError>(
        context.client, tencentServiceRequest(tencentQuoteUrl(context.endpoints.tencentQuote, code), context.endpoints,
                                              context.timeouts.tencent));
    const std::optional<QString> text = decodeTencentText(body);
    if (!text)
        throw QuoteProviderError::invalidResponse();
    co_return parseTencentQuote(*text, QDateTime::currentDateTime());
}
