/*
 * Converts between points of the visible window and pixels, builds price ranges, and turns pointer
 * travel into whole-point pans and zoom steps. Lines put points width/(n-1) apart from edge to
 * edge, while candles give each point a slot of width/n. Both inverse mappings end in clampOffset,
 * so any x lands on a visible point. Price ranges grow through widen, which skips non-finite
 * values.
 */
#include "ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chartgeometry {

namespace {

// Rejects zero, negatives and NaN (the negated test is true for NaN), then truncates: with 10
// visible, 3.7 gives 3 and 12.0 gives 9.
qint64 clampOffset(double offset, qint64 visibleCount)
{
    if (visibleCount <= 0 || !(offset > 0))
        return 0;
    const double last = double(visibleCount - 1);
    return offset >= last ? visibleCount - 1 : qint64(offset);
}

void widen(std::optional<PriceRange> &range, double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return;
    if (!range) {
        range = PriceRange{low, high};
        return;
    }
    range->low = std::min(range->low, low);
    range->high = std::max(range->high, high);
}

} // namespace

ChartViewport visibleWindow(const ChartViewport &stored, qint64 count, qint64 minimumVisibleCount)
{
    const ChartIndexRange range = stored.visibleRange(count, minimumVisibleCount);
    return ChartViewport{range.lowerBound, range.count()};
}

double pointSpacing(qint64 visibleCount, double width)
{
    return width / double(std::max<qint64>(visibleCount - 1, 1));
}

double pointX(qint64 offset, qint64 visibleCount, double width)
{
    return double(offset) * pointSpacing(visibleCount, width);
}

qint64 pointOffsetAt(double x, qint64 visibleCount, double width)
{
    if (visibleCount <= 0 || !(width > 0))
        return 0;
    // x becomes a fractional index and then the nearest whole one: with 5 points on 400 px, x =
    // 150 sits at 1.5, which rounds to 2.
    return clampOffset(double(roundHalfAway(x / width * double(visibleCount - 1))), visibleCount);
}

double slotWidth(qint64 visibleCount, double width)
{
    return width / double(std::max<qint64>(visibleCount, 1));
}

double candleCenterX(qint64 offset, double slot)
{
    return (double(offset) + 0.5) * slot;
}

qint64 candleOffsetAt(double x, double slot, qint64 visibleCount)
{
    if (!(slot > 0))
        return 0;
    // floor is used because a slot begins at its left edge: with slot 20, x = 39 gives 1.95, so 1;
    // a negative x clamps to 0.
    return clampOffset(std::floor(x / slot), visibleCount);
}

double candleBodyWidth(double slot)
{
    // The body is 62 % of the slot, held between 1 and 9 px: a 10 px slot gives 6.2, a 30 px slot
    // gives 9.
    return std::min(9.0, std::max(1.0, 0.62 * slot));
}

double candleWickWidth(double bodyWidth)
{
    return std::min(1.2, std::max(0.6, 0.3 * bodyWidth));
}

std::optional<double> usablePreviousClose(const std::optional<double> &previousClose)
{
    if (previousClose && std::isfinite(*previousClose) && *previousClose > 0)
        return previousClose;
    return std::nullopt;
}

std::optional<PriceRange> linePriceRange(std::span<const IntradayPoint> points,
                                         const std::optional<double> &previousClose)
{
    std::optional<PriceRange> range;
    for (const IntradayPoint &point : points)
        widen(range, point.price, point.price);
    if (range) {
        if (const auto close = usablePreviousClose(previousClose))
            widen(range, *close, *close);
    }
    return range;
}

std::optional<PriceRange> candlePriceRange(std::span<const KLinePoint> candles)
{
    std::optional<PriceRange> range;
    for (const KLinePoint &candle : candles)
        widen(range, candle.low, candle.high);
    return range;
}

double linePriceY(double price, const std::optional<PriceRange> &range, double height)
{
    if (!range || !(range->high - range->low > 0))
        return height / 2;
    return height - (price - range->low) / (range->high - range->low) * height;
}

double candlePriceY(double price, const std::optional<PriceRange> &range, double height)
{
    if (!range || !(range->high - range->low > 0))
        return height / 2;
    const double pad = 0.04 * height;
    return height - pad - (height - 2 * pad) * (price - range->low) / (range->high - range->low);
}

QPointF tooltipCenter(QPointF pointer, QSizeF chartSize, TooltipMetrics metrics)
{
    const double gap = metrics.width / 2 + 10;
    // The fit test counts the full card plus 12, while the centre sits half a card plus 10 away:
    // width 164, pointer x 100 and a 300 px chart need 276 ≤ 300, so the centre is at 192.
    const double x = pointer.x() + metrics.width + 12 <= chartSize.width() ? pointer.x() + gap : pointer.x() - gap;
    const double y = std::min(std::max(pointer.y(), metrics.verticalInset), chartSize.height() - metrics.verticalInset);
    return {x, y};
}

PanStep panStep(double deltaX, double pixelsPerPoint, double remainder)
{
    // The carried remainder is added before truncating, so slow drags add up: spacing 20 and three
    // 8 px moves give 0.4, 0.8, then 1.2, which pans one point and carries 0.2.
    const double step = deltaX / std::max(pixelsPerPoint, 1.0) + remainder;
    if (!std::isfinite(step))
        return {};
    const double whole = std::trunc(step);
    // A drag far beyond any series still pans to its end, never past qint64.
    const double limit = double(std::numeric_limits<qint32>::max());
    return {qint64(std::clamp(whole, -limit, limit)), step - whole};
}

qint64 zoomStep(qint64 visibleCount)
{
    // A window of 25 gives 2.5, which rounds to 3; windows under 5 round to 0 and get 1.
    return std::max<qint64>(roundHalfAway(double(visibleCount) * 0.1), 1);
}

qint64 roundHalfAway(double value)
{
    // std::round rounds halves away from zero.
    const double limit = double(std::numeric_limits<qint32>::max());
    if (std::isnan(value))
        return 0;
    return qint64(std::clamp(std::round(value), -limit, limit));
}

} // namespace chartgeometry
