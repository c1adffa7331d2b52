#pragma once

#include "marketdata/records/StockChartPeriod.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

/// Key of a stored intraday viewport. `tradingDate` holds the digits of the series'
/// trading date only, so both services' forms of one day make the same key.
struct IntradayViewportKey
{
    QUuid stockID;
    QString tradingDate;

    bool operator==(const IntradayViewportKey &) const = default;
};

/// A stock and a K-line period: the key of a stored K-line viewport.
struct KLineViewportKey
{
    QUuid stockID;
    StockChartPeriod period = StockChartPeriod::day;

    bool operator==(const KLineViewportKey &) const = default;
};

/// Key of a K-line load in flight: the same pair.
using KLineRequest = KLineViewportKey;

size_t qHash(const IntradayViewportKey &key, size_t seed = 0);
size_t qHash(const KLineViewportKey &key, size_t seed = 0);
