#pragma once

#include "marketdata/http/HttpClient.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/providers/MarketDataEndpoints.h"
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/Clock.h"
#include "marketdata/records/StockChartPeriod.h"
#include "marketdata/records/StockQuote.h"
#include "marketdata/records/StockSearchResult.h"
#include "marketdata/tencent/TencentKLineParameters.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

// What the Tencent services are asked: the addresses, the request every service gets, and
// the chart requests.

/// A request to a Tencent service: never answered from a local cache, sent with the Tencent
/// Referer.
HttpRequest tencentServiceRequest(QUrl url, const MarketDataEndpoints &endpoints, std::chrono::milliseconds timeout);

/// The quote request of one stock: path "/q=" and the Tencent symbol, percent-encoded.
QUrl tencentQuoteUrl(const QString &base, const ResolvedStockCode &code);

/// "/appstock/app/minute/query?code=" and the Tencent symbol, percent-encoded; invalid when the
/// base address does not make a URL.
QUrl tencentMinuteUrl(const QString &base, const ResolvedStockCode &code);

/// "/appstock/app/fqkline/get?param=<symbol>,<type>,,,<count>,qfq" with the Tencent symbol
/// percent-encoded; invalid for `intraday` or when the base address does not make a URL.
QUrl tencentKLineUrl(const QString &base, const ResolvedStockCode &code, StockChartPeriod period);

/// Path "/s3/" with q = the query and t = "all", the query percent-encoded as UTF-8.
QUrl tencentSearchUrl(const QString &base, const QString &query);

// Each request below is sent with tencentServiceRequest and the given idle limit, and throws
// QuoteProviderError (invalidResponse for an unusable base address or a status outside
// 200-299, then what its reply parser throws), JsonReplyError or HttpError.

/// The quote of one stock, read in the market's time zone; `clock` stands in for a missing time.
/// Cancelling `cancellation` aborts the request.
QCoro::Task<StockQuote> requestTencentQuote(HttpClient client, const MarketDataEndpoints &endpoints,
                                            std::chrono::milliseconds timeout, ResolvedStockCode code,
                                            std::shared_ptr<const Clock> clock,
                                            QPointer<HttpCancellation> cancellation = {});

/// The day's minutes.
QCoro::Task<IntradaySeries> requestTencentMinutes(HttpClient client, const MarketDataEndpoints &endpoints,
                                                  std::chrono::milliseconds timeout, ResolvedStockCode code);

/// Forward-adjusted candles, years folded from months. `intraday` has no address: invalidResponse.
QCoro::Task<KLineSeries> requestTencentKLines(HttpClient client, const MarketDataEndpoints &endpoints,
                                              std::chrono::milliseconds timeout, ResolvedStockCode code,
                                              StockChartPeriod period);

/// The matches of a search; throws StockSearchError where the others throw QuoteProviderError.
/// Cancelling `cancellation` aborts the request.
QCoro::Task<QList<StockSearchResult>> requestTencentSearch(HttpClient client, const MarketDataEndpoints &endpoints,
                                                           std::chrono::milliseconds timeout, QString query,
                                                           QPointer<HttpCancellation> cancellation = {});
