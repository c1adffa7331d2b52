#pragma once

#include "marketdata/http/HttpClient.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/providers/MarketDataEndpoints.h"
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/Clock.h"
#include "marketdata/records/StockChartPeriod.h"
#include "marketdata/records/StockQuote.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

// What the East Money services are asked: the addresses and one request per service.

/// A plain request to an East Money service.
HttpRequest eastMoneyServiceRequest(QUrl url, std::chrono::milliseconds timeout);

/// What the K-line service is asked for one chart period.
struct EastMoneyKLineParameters
{
    /// The service's period code.
    int klt = 0;
    /// How many candles to ask for.
    int lmt = 0;

    bool operator==(const EastMoneyKLineParameters &) const = default;
};

/// Nothing for `intraday`. The service delivers years directly.
std::optional<EastMoneyKLineParameters> eastMoneyKLineParameters(StockChartPeriod period);

/// The quote request for one stock: path "/api/qt/stock/get" with secid, invt, fltt and fields.
/// An invalid QUrl when the base address does not make one.
QUrl eastMoneyQuoteUrl(const QString &base, const ResolvedStockCode &code);

/// "/api/qt/stock/trends2/get" with secid (percent-encoded), fields1, fields2, ndays, iscr and
/// iscca; invalid when the base address does not make a URL.
QUrl eastMoneyTrendsUrl(const QString &base, const ResolvedStockCode &code);

/// "/api/qt/stock/kline/get" with secid (percent-encoded), klt, fqt, lmt, end, iscca, fields1 and
/// fields2; invalid for `intraday` or when the base address does not make a URL.
QUrl eastMoneyKLineUrl(const QString &base, const ResolvedStockCode &code, StockChartPeriod period);

// Each request below is sent with eastMoneyServiceRequest and the given idle limit, and throws
// QuoteProviderError (invalidResponse for an unusable base address or a status outside
// 200-299, then what its reply parser throws), JsonReplyError or HttpError.

/// The quote of one stock, the fallback when Tencent fails; `clock` stands in for a missing time.
/// Cancelling `cancellation` aborts the request.
QCoro::Task<StockQuote> requestEastMoneyQuote(HttpClient client, const MarketDataEndpoints &endpoints,
                                              std::chrono::milliseconds timeout, ResolvedStockCode code,
                                              std::shared_ptr<const Clock> clock,
                                              QPointer<HttpCancellation> cancellation = {});

/// The day's minutes.
QCoro::Task<IntradaySeries> requestEastMoneyTrends(HttpClient client, const MarketDataEndpoints &endpoints,
                                                   std::chrono::milliseconds timeout, ResolvedStockCode code);

/// Candles as the service sends them. `intraday` has no address: invalidResponse.
QCoro::Task<KLineSeries> requestEastMoneyKLines(HttpClient client, const MarketDataEndpoints &endpoints,
                                                std::chrono::milliseconds timeout, ResolvedStockCode code,
                                                StockChartPeriod period);
