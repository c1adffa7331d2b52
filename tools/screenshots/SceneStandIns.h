#pragma once

// Providers for the data a scene does not show.

#include "marketdata/providers/StockDataProviders.h"

/// No minute prices for any stock.
class NoIntraday final : public StockIntradayProvider
{
public:
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock>) override { co_return IntradayResults(); }
};

/// An empty series for every K-line request.
class NoKLines final : public StockKLineProvider
{
public:
    QCoro::Task<KLineSeries> fetchKLineSeries(Stock stock, StockChartPeriod period) override
    {
        co_return KLineSeries{stock.symbol, period, {}, QuoteSource::tencent};
    }
};
