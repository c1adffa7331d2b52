#pragma once

#include "marketdata/http/HttpClient.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/providers/MarketDataEndpoints.h"
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/StockChartPeriod.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// What the Tencent services are asked: the addresses, the request every service gets, and
// the chart requests.

/// A request to a Tencent service: never answered from a local cache, sent with the Tencent
/// Referer.
HttpRequest tencentServiceRequest(QUrl url, const MarketDataEndpoints &endpoints, std::chrono::milliseconds timeout);

/// What the K-line service is asked for one chart period.
struct TencentKLineParameters
{
    /// The type in the request ("day", "week", "month").
    QString type;
    /// How many rows to ask for.
    int count = 0;
    /// The reply lists to read, the first present one wins: forward-adjusted first.
    QString adjustedRowsKey;
    QString plainRowsKey;

    bool operator==(const TencentKLineParameters &) const = default;
};

/// Nothing for `intraday`, which the K-line service does not serve. Years are asked as months
/// (40 years of 12) and folded here.
std::optional<TencentKLineParameters> tencentKLineParameters(StockChartPeriod period);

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

/// The day's minutes. Throws QuoteProviderError (invalidResponse for a bad URL or status,
/// missingData), JsonReplyError or HttpError.
QCoro::Task<IntradaySeries> requestTencentMinutes(HttpClient client, MarketDataEndpoints endpoints,
                                                  ResolvedStockCode code,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(15));

/// Forward-adjusted candles, years folded from months. Throws QuoteProviderError (missingData
/// for `intraday` and empty replies, invalidResponse for a bad URL or status), JsonReplyError or
/// HttpError.
QCoro::Task<KLineSeries> requestTencentKLines(HttpClient client, MarketDataEndpoints endpoints,
                                              ResolvedStockCode code, StockChartPeriod period,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(15));
