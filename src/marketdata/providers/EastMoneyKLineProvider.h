#pragma once

#include "marketdata/providers/ServiceContext.h"
#include "marketdata/providers/StockDataProviders.h"

#include <chrono>

/// Candles from East Money, which serves every period, years included.
class EastMoneyKLineProvider final : public StockKLineProvider
{
public:
    EastMoneyKLineProvider(HttpClient client, MarketDataEndpoints endpoints,
                           std::chrono::milliseconds timeout = HttpRequest::defaultTimeout);

    /// Throws missingData for `intraday` before anything else, unsupportedSymbol when the
    /// symbol does not resolve, then the request's own errors (QuoteProviderError,
    /// JsonReplyError, HttpError).
    QCoro::Task<KLineSeries> fetchKLineSeries(Stock stock, StockChartPeriod period) override;

private:
    static QCoro::Task<KLineSeries> series(ServiceContext context, Stock stock, StockChartPeriod period);

    ServiceContext m_context;
};
