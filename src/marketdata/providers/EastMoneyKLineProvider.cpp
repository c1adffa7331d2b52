#include "EastMoneyKLineProvider.h"

#include "marketdata/eastmoney/EastMoneyRequests.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/tencent/TencentRequests.h"

EastMoneyKLineProvider::EastMoneyKLineProvider(HttpClient client, MarketDataEndpoints endpoints,
                                               std::chrono::milliseconds timeout)
    : m_client(std::move(client)), m_endpoints(std::move(endpoints)), m_timeout(timeout)
{
}

QCoro::Task<KLineSeries> EastMoneyKLineProvider::fetchKLineSeries(Stock stock, StockChartPeriod period)
{
    // Copies taken before the first suspension: this provider may be gone before the reply.
    const HttpClient client = m_client;
    const MarketDataEndpoints endpoints = m_endpoints;
    const std::chrono::milliseconds timeout = m_timeout;
    if (period == StockChartPeriod::intraday)
        throw QuoteProviderError::missingData();
    const ResolvedStockCode code = resolveStockCode(stock.symbol);
    co_return co_await requestEastMoneyKLines(client, endpoints, code, period, timeout);
}
