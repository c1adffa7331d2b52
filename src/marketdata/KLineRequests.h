#pragma once

#include "ChartSeries.h"
#include "MarketDataEndpoints.h"
#include "StockChartPeriod.h"
#include "StockCodeResolver.h"
#include "http/HttpClient.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>

// The two K-line services, one request each.

/// "/appstock/app/fqkline/get?param=<symbol>,<type>,,,<count>,qfq" with the Tencent symbol
/// percent-encoded; invalid for `intraday` or when the base address does not make a URL.
QUrl tencentKLineUrl(const QString &base, const ResolvedStockCode &code, StockChartPeriod period);

/// "/api/qt/stock/kline/get" with secid (percent-encoded), klt, fqt, lmt, end, iscca, fields1 and
/// fields2; invalid for `intraday` or when the base address does not make a URL.
QUrl eastMoneyKLineUrl(const QString &base, const ResolvedStockCode &code, StockChartPeriod period);

/// Forward-adjusted candles from Tencent, years folded from months: never from a local cache,
/// with the Tencent Referer. Throws QuoteProviderError (missingData for `intraday` and empty
/// replies, invalidResponse for a bad URL or status), JsonReplyError or HttpError.
QCoro::Task<KLineSeries> requestTencentKLines(HttpClient client, MarketDataEndpoints endpoints,
                                              ResolvedStockCode code, StockChartPeriod period,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(15));

/// Candles from East Money as the service sends them: a plain request. Throws as
/// requestTencentKLines.
QCoro::Task<KLineSeries> requestEastMoneyKLines(HttpClient client, MarketDataEndpoints endpoints,
                                                ResolvedStockCode code, StockChartPeriod period,
                                                std::chrono::milliseconds timeout = HttpRequest::defaultTimeout);
