#pragma once

#include "marketdata/providers/ServiceContext.h"
#include "marketdata/providers/StockDataProviders.h"

/// How long each minute request may stay idle.
using IntradayTimeouts = FallbackTimeouts;

/// The day's minutes of every stock: Tencent first, East Money when Tencent fails or gives
/// fewer than two minutes.
class TencentIntradayProvider final : public StockIntradayProvider
{
public:
    TencentIntradayProvider(HttpClient client, MarketDataEndpoints endpoints, IntradayTimeouts timeouts = {});

    /// Every stock gets a series of two or more minutes or its error. An empty list makes no
    /// request.
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock> stocks) override;
    /// One stock's series. Throws unsupportedSymbol (no request) when its symbol does not
    /// resolve (behind its stored market's prefix); when both services fail, East Money's error.
    QCoro::Task<IntradaySeries> fetchIntradaySeries(Stock stock) const;

private:
    static QCoro::Task<IntradaySeries> series(ServiceContext context, Stock stock);

    ServiceContext m_context;
};
