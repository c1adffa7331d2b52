#pragma once

#include "marketdata/parsing/MarketDateParser.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/StockChartPeriod.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The reply of the Tencent K-line service: JSON whose candles are arrays of texts,
// ["2024-01-05", "1700.00", "1710.00", "1720.00", "1690.00", "23456.000", ...].

struct TencentKLineRow
{
    /// "yyyy-MM-dd".
    QString date;
    double open = 0;
    double close = 0;
    double high = 0;
    double low = 0;
    std::optional<double> volume;

    bool operator==(const TencentKLineRow &) const = default;
};

using TencentKLineRows = QList<TencentKLineRow>;

/// Each list is absent when its key is missing or null; the "qfq" lists hold
/// forward-adjusted prices.
struct TencentKLineItem
{
    std::optional<TencentKLineRows> qfqday;
    std::optional<TencentKLineRows> day;
    std::optional<TencentKLineRows> qfqweek;
    std::optional<TencentKLineRows> week;
    std::optional<TencentKLineRows> qfqmonth;
    std::optional<TencentKLineRows> month;

    bool operator==(const TencentKLineItem &) const = default;

    /// The list stored under a reply key ("qfqday", "month", ...); nullptr for other names.
    const std::optional<TencentKLineRows> *rows(QStringView key) const;
};

struct TencentKLineEnvelope
{
    /// 0 means success.
    qint64 code = 0;
    /// Keyed by Tencent symbol (sh600519).
    QHash<QString, TencentKLineItem> data;

    bool operator==(const TencentKLineEnvelope &) const = default;

    /// Throws JsonReplyError when the body does not have this shape, also when a price of
    /// a row is a text that is not a number ("Expected numeric string").
    static TencentKLineEnvelope decode(const QByteArray &body);
};

/// The candles of the resolved stock for the period (years folded from months), or throws:
/// JsonReplyError, or QuoteProviderError::missingData for a failed reply, no entry, the
/// intraday period or fewer than two candles.
KLineSeries parseTencentKLineReply(const QByteArray &body, const ResolvedStockCode &code, StockChartPeriod period);

/// The candles of the rows whose date reads, in row order.
QList<KLinePoint> makeKLinePoints(const TencentKLineRows &rows, const MarketDateParser &parser);
