/*
 * Serves K-line candles from East Money for every period except intraday, through one
 * ServiceContext whose East Money timeout is the one given.
 */
#include "EastMoneyKLineProvider.h"

#include "marketdata/eastmoney/EastMoneyRequests.h"
#include "marketdata/records/QuoteProviderError.h"

EastMoneyKLineProvider::EastMoneyKLineProvider(HttpClient client, MarketDataEndpoints endpoints,
                                               std::chrono::milliseconds timeout)
    : m_context{std::move(client), std::move(endpoints), {.eastMoney = timeout}}
{
}

QCoro::Task<KLineSeries> EastMoneyKLineProvider::fetchKLineSeries(Stock stock, StockChartPeriod period)
{
    return series(m_context, std::move(stock), period);
}

// Takes the context by value, so the request holds its own copy and does not depend on the
// provider's lifetime.
QCoro::Task<KLineSeries> EastMoneyKLineProvider::series(ServiceContext context, Stock stock, StockChartPeriod period)
{
    // Checked before the symbol is resolved, so intraday gives missingData even for a symbol that
    // would not resolve.
    if (period == StockChartPeriod::intraday)
        throw QuoteProviderError::missingData();
    const ResolvedStockCode code = resolveStoredStock(stock.symbol, stock.market);
    co_return co_await requestEastMoneyKLines(context.client, context.endpoints, context.timeouts.eastMoney, code,
                                              period);
}
