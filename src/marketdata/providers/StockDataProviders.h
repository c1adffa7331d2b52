#pragma once

#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/Result.h"
#include "marketdata/records/Stock.h"
#include "marketdata/records/StockQuote.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>

class HttpCancellation;

// The data sources the stores hold. Each is one coroutine; the Tencent implementations
// fall back to East Money themselves.

using QuoteResults = UuidHash<Result<StockQuote>>;
using IntradayResults = UuidHash<Result<IntradaySeries>>;

class StockQuoteProvider
{
public:
    virtual ~StockQuoteProvider() = default;
    /// Never fails as a whole: every stock of the list gets its quote or its error. Cancelling
    /// `cancellation` aborts the requests under way and every one still to come, which then fail
    /// with HttpError::Kind::cancelled.
    virtual QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks,
                                                  QPointer<HttpCancellation> cancellation = {}) = 0;
};

class StockIntradayProvider
{
public:
    virtual ~StockIntradayProvider() = default;
    /// Never fails as a whole: every stock gets a series of at least two points, or its error.
    virtual QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock> stocks) = 0;
};

class StockKLineProvider
{
public:
    virtual ~StockKLineProvider() = default;
    /// The candles of one stock and period; throws on failure.
    virtual QCoro::Task<KLineSeries> fetchKLineSeries(Stock stock, StockChartPeriod period) = 0;
};
