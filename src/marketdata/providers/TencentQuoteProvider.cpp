/*
 * Fetches a quote for each stock: Tencent first, then East Money for any stock whose Tencent
 * request fails. fetchQuotes fans the stocks out through perstock::fetchEach, limited to the
 * client's connection count. Each quote coroutine gets its own copy of the context, clock
 * included, and shares the one cancellation pointer.
 */
#include "TencentQuoteProvider.h"

#include "marketdata/eastmoney/EastMoneyRequests.h"
#include "marketdata/providers/PerStockFanOut.h"
#include "marketdata/tencent/TencentRequests.h"

TencentQuoteProvider::TencentQuoteProvider(HttpClient client, MarketDataEndpoints endpoints, QuoteTimeouts timeouts,
                                           std::shared_ptr<const Clock> clock)
    : m_context{std::move(client), std::move(endpoints), timeouts, std::move(clock)}
{
}

QCoro::Task<QuoteResults> TencentQuoteProvider::fetchQuotes(QList<Stock> stocks,
                                                            QPointer<HttpCancellation> cancellation)
{
    // The capture copies the context and the QPointer into the lambda, and from there into each
    // worker.
    return perstock::fetchEach(
        std::move(stocks), m_context.client.connectionCount(),
        [context = m_context, cancellation](const Stock &stock) { return quote(context, stock, cancellation); });
}

QCoro::Task<StockQuote> TencentQuoteProvider::quote(ServiceContext context, Stock stock,
                                                    QPointer<HttpCancellation> cancellation)
{
    // Resolved outside the try, so an unsupportedSymbol error goes straight to fetchEach as that
    // stock's error.
    const ResolvedStockCode code = resolveStoredStock(stock.symbol, stock.market);
    try {
        co_return co_await requestTencentQuote(context.client, context.endpoints, context.timeouts.tencent, code,
                                               context.clock, cancellation);
    } catch (...) {
        // Whatever went wrong with Tencent, East Money gets its turn; its error is the one kept.
        // (Once cancelled, East Money's request fails at once, as cancelled.)
    }
    // An exception from East Money leaves this coroutine, and fetchEach stores it as the stock's
    // error.
    co_return co_await requestEastMoneyQuote(context.client, context.endpoints, context.timeouts.eastMoney, code,
                                             context.clock, cancellation);
}
