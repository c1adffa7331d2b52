#pragma once

#include "marketdata/parsing/MarketDateParser.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/StockChartPeriod.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The reply of the East Money K-line service: JSON whose candles are comma-separated lines,
// "2024-01-05,1700.00,1710.00,1720.00,1690.00,23456,...", years included as the service folds them.

struct EastMoneyKLineItem
{
    /// The bare security code.
    std::optional<QString> code;
    QStringList klines;

    bool operator==(const EastMoneyKLineItem &) const = default;
};

struct EastMoneyKLineEnvelope
{
    /// 0 means success.
    qint64 rc = 0;
    /// Absent when the key is missing or null.
    std::optional<EastMoneyKLineItem> data;

    bool operator==(const EastMoneyKLineEnvelope &) const = default;

    /// Throws JsonReplyError when the body does not have this shape.
    static EastMoneyKLineEnvelope decode(const QByteArray &body);
};

/// The candles as the service sends them (no sorting, no folding), or throws:
/// JsonReplyError, or QuoteProviderError::missingData for a failed reply, no data or fewer
/// than two candles.
KLineSeries parseEastMoneyKLineReply(const QByteArray &body, const ResolvedStockCode &code, StockChartPeriod period);

/// One candle from "date,open,close,high,low,volume,...", read with a "yyyy-MM-dd" parser;
/// nothing when the date or a price does not read. A volume that does not read is absent.
std::optional<KLinePoint> parseEastMoneyKLineLine(QStringView line, const MarketDateParser &parser);
