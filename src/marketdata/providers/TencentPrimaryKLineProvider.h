#pragma once

#include "marketdata/http/HttpClient.h"
#include "marketdata/providers/MarketDataEndpoints.h"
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
                                std::chrono::milliseconds timeout = std::chrono::seconds(15));

    /// Throws unsupportedSymbol without asking the fallback when the symbol does not resolve.
    /// Any failure of the Tencent request, `intraday` included, is dropped and the fallback's
    /// series or error for the same stock and period is the result.
    QCoro::Task<KLineSeries> fetchKLineSeries(Stock stock, StockChartPeriod period) override;

    const std::shared_ptr<StockKLineProvider> &fallback() const { return m_fallback; }

private:
    static QCoro::Task<KLineSeries> fetch(HttpClient client, MarketDataEndpoints endpoints,
                                          std::shared_ptr<StockKLineProvider> fallback,
                                          std::chrono::milliseconds timeout, Stock stock, StockChartPeriod period);

    HttpClient m_client;
    MarketDataEndpoints m_endpoints;
    std::shared_ptr<StockKLineProvider> m_fallback;
    std::chrono::milliseconds m_timeout;
};
