#pragma once

#include "ChartSeries.h"
#include "MarketDataEndpoints.h"
#include "StockCodeResolver.h"
#include "http/HttpClient.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>

// The two minute services of the intraday provider, one request each.

/// "/appstock/app/minute/query?code=" and the Tencent symbol, percent-encoded; invalid when the
/// base address does not make a URL.
QUrl tencentMinuteUrl(const QString &base, const ResolvedStockCode &code);

/// "/api/qt/stock/trends2/get" with secid (percent-encoded), fields1, fields2, ndays, iscr and
/// iscca; invalid when the base address does not make a URL.
QUrl eastMoneyTrendsUrl(const QString &base, const ResolvedStockCode &code);

/// The day's minutes from Tencent: never from a local cache, with the Tencent Referer. Throws
/// QuoteProviderError (invalidResponse for a bad URL or status, missingData), JsonReplyError or
/// HttpError.
QCoro::Task<IntradaySeries> requestTencentMinutes(HttpClient client, MarketDataEndpoints endpoints,
                                                  ResolvedStockCode code,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(15));

/// The day's minutes from East Money: a plain request. Throws as requestTencentMinutes.
QCoro::Task<IntradaySeries> requestEastMoneyTrends(HttpClient client, MarketDataEndpoints endpoints,
                                                   ResolvedStockCode code,
                                                   std::chrono::milliseconds timeout = HttpRequest::defaultTimeout);
