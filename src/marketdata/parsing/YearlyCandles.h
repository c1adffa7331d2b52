#pragma once

#include "marketdata/records/ChartSeries.h"

#include <QList>
#include <QTimeZone>

#include <optional>

/// Folds candles into one per calendar year of the given time zone, oldest year first.
/// Inside a year the candles may arrive in any order.
QList<KLinePoint> aggregateYearlyCandles(const QList<KLinePoint> &candles, const QTimeZone &timeZone);

/// One candle for one year's candles: the open of the earliest, the close and date of the
/// latest, the extreme high and low, the sum of the volumes that are present. Nothing for
/// an empty group.
std::optional<KLinePoint> aggregateYearCandle(QList<KLinePoint> candles);
