/*
 * Asks Tencent for a stock's candles and, on any Tencent failure, asks the fallback provider for
 * the same stock and period. Everything the coroutine needs is passed by value: the context and a
 * shared owner of the fallback.
 */
#include "TencentPrimaryKLineProvider.h"

#include "marketdata/tencent/TencentRequests.h"

#include <exception>

TencentPrimaryKLineProvider::TencentPrimaryKLineProvider(HttpClient client, MarketDataEndpoints endpoints,
                                                         std::shared_ptr<StockKLineProvider> fallback,
                                                         std::chrono::milliseconds timeout)
    : m_context{std::move(client), std::move(endpoints), {timeout}}
    , m_fallback(std::move(fallback))
{
}

QCoro::Task<KLineSeries> TencentPrimaryKLineProvider::fetchKLineSeries(Stock stock, StockChartPeriod period)
{
    return series(m_context, m_fallback, std::move(stock), period);
}

QCoro::Task<KLineSeries> TencentPrimaryKLineProvider::series(ServiceContext context,
                                                             std::shared_ptr<StockKLineProvider> fallback, Stock stock,
                                                             StockChartPeriod period)
{
    // Outside the try, so a symbol that does not resolve throws before Tencent or the fallback is
    // asked.
    const ResolvedStockCode code = resolveStoredStock(stock.symbol, stock.market);
    std::exception_ptr tencentError;
    try {
        co_return co_await requestTencentKLines(context.client, context.endpoints, context.timeouts.tencent, code,
                                                period);
    } catch (...) {
        // The error is kept and acted on after the handler, because C++ does not allow co_await
        // inside a catch block.
        tencentError = std::current_exception();
    }
    // With no fallback, the caller gets Tencent's own error.
    if (!fallback)
        std::rethrow_exception(tencentError);
    // The fallback gets the original stock and resolves it itself. Its series or error is the
    // result.
    co_return co_await fallback->fetchKLineSeries(std::move(stock), period);
}
