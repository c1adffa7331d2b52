/*
 * Computes chart windows as a start index and a visible count: fitting a window into a series, the
 * whole series, the latest candles, and carrying an intraday window over to a refreshed series of
 * the same stock.
 */
#include "WatchlistViewports.h"

#include <algorithm>

namespace watchlistviewports {

ChartViewport clamped(const ChartViewport &viewport, qint64 count, qint64 minimumVisibleCount)
{
    const ChartIndexRange range = viewport.visibleRange(count, minimumVisibleCount);
    return ChartViewport{range.lowerBound, range.count()};
}

ChartViewport wholeSeries(qint64 count)
{
    return ChartViewport{0, std::max<qint64>(count, 0)};
}

ChartViewport latestCandles(qint64 count)
{
    const qint64 available = std::max<qint64>(count, 0);
    const qint64 visible = std::min(available, kLineDefaultVisibleCount);
    // With 200 candles this gives (120, 80); with 50 it gives (0, 50).
    return ChartViewport{available - visible, visible};
}

ChartViewport carryOverIntradayViewport(const std::optional<ChartViewport> &oldViewport, qint64 oldCount,
                                        qint64 newCount)
{
    if (newCount <= 0)
        return ChartViewport{0, 0};
    if (!oldViewport || oldCount <= 0)
        return wholeSeries(newCount);

    const ChartViewport old = clamped(*oldViewport, oldCount, intradayMinimumVisibleCount);
    if (old.startIndex == 0 && old.visibleCount == oldCount)
        return wholeSeries(newCount);

    // An old window (10, 40) on 100 points, with 120 new points, keeps 40 visible and starts at
    // min(10, 80) = 10. A tail window (60, 40) becomes (80, 40).
    const qint64 visible =
        std::min(std::max(old.visibleCount, std::min(newCount, intradayMinimumVisibleCount)), newCount);
    if (old.startIndex + old.visibleCount == oldCount)
        return ChartViewport{newCount - visible, visible};
    return ChartViewport{std::min(old.startIndex, newCount - visible), visible};
}

} // namespace watchlistviewports
