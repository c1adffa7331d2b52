#pragma once

#include "core/ChartViewport.h"

#include <QtGlobal>

#include <optional>

// The windows the watchlist store keeps for its charts, and how they follow a changed series.
namespace watchlistviewports {

/// The smallest window of the intraday chart.
inline constexpr qint64 intradayMinimumVisibleCount = 30;
/// The smallest window of the K-line chart.
inline constexpr qint64 kLineMinimumVisibleCount = 12;
/// A K-line chart without a stored window shows this many of the latest candles.
inline constexpr qint64 kLineDefaultVisibleCount = 80;

/// The viewport fitted to a series of `count` points: (0, 0) for no points, otherwise a window of
/// at least min(count, minimum) and at most count points that lies inside the series.
ChartViewport clamped(const ChartViewport &viewport, qint64 count, qint64 minimumVisibleCount);

/// The whole series.
ChartViewport wholeSeries(qint64 count);

/// The latest candles: at most kLineDefaultVisibleCount of them, ending at the last one.
ChartViewport latestCandles(qint64 count);

/// The intraday window for a new series of the same stock. A window that showed the whole old
/// series shows the whole new one; one that ended at the last point keeps following the tail;
/// any other stays where it was. Without an old window (or old points) the whole day is shown.
ChartViewport carryOverIntradayViewport(const std::optional<ChartViewport> &oldViewport, qint64 oldCount,
                                        qint64 newCount);

} // namespace watchlistviewports
