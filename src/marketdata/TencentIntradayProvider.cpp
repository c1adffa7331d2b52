/*
 * Fetches the day's minute series for each stock, trying Tencent first and East Money second.
 * fetchAllIntradaySeries starts one collect task per stock. Each task turns the outcome of series
 * into a Result stored under the stock's id in a shared map, so one failing stock does not fail
 * the rest. The context is copied into each task, so the tasks never read provider members after
 * they start.
 */
#include "TencentIntradayProvider.h"

#include "IntradayRequests.h"
#include "QuoteProviderError.h"
#include "StockCodeResolver.h"

#include <vector>

TencentIntradayProvider::TencentIntradayProvider(HttpClient client, MarketDataEndpoints endpoints,
                                                 IntradayTimeouts timeouts)
    : m_context{std::move(client), std::move(endpoints), timeouts}
{
}

QCoro::Task<IntradayResults> TencentIntradayProvider::fetchAllIntradaySeries(QList<Stock> stocks)
{
    const Context context = m_context;
    // Children start at once and write their pair as they finish, so the last to finish wins
    // should two stocks share an id.
    auto results = std::make_shared<IntradayResults>();
    std::vector<QCoro::Task<>> children;
    children.reserve(stocks.size());
    for (const Stock &stock : std::as_const(stocks))
        children.push_back(collect(context, stock, results));
    for (QCoro::Task<> &child : children)
        co_await child;
    co_return std::move(*results);
}

QCoro::Task<IntradaySeries> TencentIntradayProvider::fetchIntradaySeries(Stock stock) const
{
    return series(m_context, std::move(stock));
}

QCoro::Task<> TencentIntradayProvider::collect(Context context, Stock stock, std::shared_ptr<IntradayResults> results)
{
    Result<IntradaySeries> result;
    try {
        result = co_await series(std::move(context), stock);
    } catch (...) {
        result = Result<IntradaySeries>(std::current_exception());
    }
    results->insert(stock.id, std::move(result));
}

QCoro::Task<IntradaySeries> TencentIntradayProvider::series(Context context, Stock stock)
{
    const ResolvedStockCode code = resolveStockCode(stock.symbol);
    try {
        IntradaySeries tencent =
            co_await requestTencentMinutes(context.client, context.endpoints, code, context.timeouts.tencent);
        // A series with fewer than two points counts as a Tencent failure, just like a thrown
        // error.
        if (tencent.points.size() >= 2)
            co_return tencent;
    } catch (...) {
        // Whatever went wrong with Tencent, East Money gets its turn; its error is the one kept.
    }
    IntradaySeries eastMoney =
        co_await requestEastMoneyTrends(context.client, context.endpoints, code, context.timeouts.eastMoney);
    // Below two points the East Money reply fails too, as missingData.
    if (eastMoney.points.size() < 2)
        throw QuoteProviderError::missingData();
    co_return eastMoney;
}
