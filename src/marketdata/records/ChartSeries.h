#pragma once

#include "marketdata/records/QuoteSource.h"
#include "marketdata/records/StockChartPeriod.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// One minute of one trading day.
struct IntradayPoint
{
    QDateTime timestamp;
    double price = 0;

    bool operator==(const IntradayPoint &) const = default;
};

/// One trading day of one stock, minute by minute.
struct IntradaySeries
{
    /// The stock's bare code.
    QString symbol;
    /// "yyyyMMdd" from Tencent, "yyyy-MM-dd" from East Money.
    QString tradingDate;
    std::optional<double> previousClose;
    QList<IntradayPoint> points;
    QuoteSource source = QuoteSource::tencent;

    /// Field by field; points element by element, so a not-a-number price equals nothing
    /// even in a list shared with the other series.
    bool operator==(const IntradaySeries &other) const;
};

/// One candle.
struct KLinePoint
{
    /// Midnight of the candle's day in the market's time zone.
    QDateTime timestamp;
    double open = 0;
    double close = 0;
    double high = 0;
    double low = 0;
    std::optional<double> volume;

    bool operator==(const KLinePoint &) const = default;
};

/// The candles of one stock and period.
struct KLineSeries
{
    QString symbol;
    StockChartPeriod period = StockChartPeriod::day;
    QList<KLinePoint> points;
    QuoteSource source = QuoteSource::tencent;

    /// Field by field; points element by element, as for IntradaySeries.
    bool operator==(const KLineSeries &other) const;
};

size_t qHash(const IntradayPoint &point, size_t seed = 0);
size_t qHash(const IntradaySeries &series, size_t seed = 0);
size_t qHash(const KLinePoint &point, size_t seed = 0);
size_t qHash(const KLineSeries &series, size_t seed = 0);
