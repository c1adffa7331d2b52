#pragma once

#include "marketdata/providers/ServiceContext.h"
#include "marketdata/providers/StockDataProviders.h"

#include <chrono>
#include <memory>

/// Forward-adjusted candles from Tencent (years folded from months), handing every failed
/// request to a fallback provider, in the application an EastMoneyKLineProvider.
class TencentPrimaryKLineProvider final : public StockKLineProvider
{
public:
    TencentPrimaryKLineProvider(HttpClient client, MarketDataEndpoints endpoints,
                                std::shared_ptr<StockKLineProvider> fallback,
                                std::chrono::milliseconds timeout = FallbackTimeouts::tencentDefault);

    /// Throws unsupportedSymbol without asking the fallback when the symbol does not resolve.
    /// Any failure of the Tencent request, `intraday` included, is dropped and the fallback's
    /// series or error for the same stock and period is the result.
    QCoro::Task<KLineSeries> fetchKLineSeries(Stock stock, StockChartPeriod period) override;

private:
    static QCoro::Task<KLineSeries> series(ServiceContext context, std::shared_ptr<StockKLineProvider> fallback,
                                           Stock stock, StockChartPeriod period);

    ServiceContext m_context;
    std::shared_ptr<StockKLineProvider> m_fallback;
};
