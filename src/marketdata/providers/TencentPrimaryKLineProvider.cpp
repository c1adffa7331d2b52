#include "TencentPrimaryKLineProvider.h"

#include "marketdata/eastmoney/EastMoneyRequests.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/tencent/TencentRequests.h"

#include <exception>

TencentPrimaryKLineProvider::TencentPrimaryKLineProvider(HttpClient client, MarketDataEndpoints endpoints,
                                                         std::shared_ptr<StockKLineProvider> fallback,
                                                         std::chrono::milliseconds timeout)
    : m_client(std::move(client)),
      m_endpoints(std::move(endpoints)),
      m_fallback(std::move(fallback)),
      m_timeout(timeout)
{
}

QCoro::Task<KLineSeries> TencentPrimaryKLineProvider::fetchKLineSeries(Stock stock, StockChartPeriod period)
{
    // The coroutine holds its own copies (and a share of the fallback): this provider may be
    // gone before the requests answer.
    return fetch(m_client, m_endpoints, m_fallback, m_timeout, std::move(stock), period);
}

QCoro::Task<KLineSeries> TencentPrimaryKLineProvider::fetch(HttpClient client, MarketDataEndpoints endpoints,
                                                           std::shared_ptr<StockKLineProvider> fallback,
                                                           std::chrono::milliseconds timeout, Stock stock,
                                                           StockChartPeriod period)
{
    const ResolvedStockCode code = resolveStockCode(stock.symbol);
    std::exception_ptr tencentError;
    try {
        co_return co_await requestTencentKLines(client, endpoints, code, period, timeout);
    } catch (...) {
        tencentError = std::current_exception();
    }
    if (!fallback)
        std::rethrow_exception(tencentError);
    co_return co_await fallback->fetchKLineSeries(std::move(stock), period);
}
