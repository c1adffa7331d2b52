/*
 * Fetches each stock's minute series, trying Tencent first and East Money second.
 * fetchAllIntradaySeries runs series for every stock through perstock::fetchEach, so one stock's
 * failure becomes that stock's error. fetchIntradaySeries runs the same coroutine for a single
 * stock.
 */
#include "TencentIntradayProvider.h"

#include "marketdata/eastmoney/EastMoneyRequests.h"
#include "marketdata/providers/PerStockFanOut.h"
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/tencent/TencentRequests.h"

TencentIntradayProvider::TencentIntradayProvider(HttpClient client, MarketDataEndpoints endpoints,
                                                 IntradayTimeouts timeouts)
    : m_context{std::move(client), std::move(endpoints), timeouts}
{
}

QCoro::Task<IntradayResults> TencentIntradayProvider::fetchAllIntradaySeries(QList<Stock> stocks)
{
    // The number of stocks fetched at once equals the client's connection count. Each worker gets
    // its own copy of the context through the lambda's capture.
    return perstock::fetchEach(std::move(stocks), m_context.client.connectionCount(),
                               [context = m_context](const Stock &stock) { return series(context, stock); });
}

QCoro::Task<IntradaySeries> TencentIntradayProvider::fetchIntradaySeries(Stock stock) const
{
    return series(m_context, std::move(stock));
}

QCoro::Task<IntradaySeries> TencentIntradayProvider::series(ServiceContext context, Stock stock)
{
    // Resolved outside the try, so an unresolvable symbol throws at once and neither service is
    // asked.
    const ResolvedStockCode code = resolveStoredStock(stock.symbol, stock.market);
    try {
        IntradaySeries tencent =
            co_await requestTencentMinutes(context.client, context.endpoints, context.timeouts.tencent, code);
        // A Tencent series with fewer than two points counts as a failure and falls through to
        // East Money.
        if (tencent.points.size() >= 2)
            co_return tencent;
    } catch (...) {
        // Whatever went wrong with Tencent, East Money gets its turn; its error is the one kept.
    }
    IntradaySeries eastMoney =
        co_await requestEastMoneyTrends(context.client, context.endpoints, context.timeouts.eastMoney, code);
    // East Money's own exceptions propagate unchanged. A reply it does read, but with fewer than
    // two points, becomes missingData.
    if (eastMoney.points.size() < 2)
        throw QuoteProviderError::missingData();
    co_return eastMoney;
}
