#pragma once

#include "core/ChartViewport.h"
#include "marketdata/records/ChartSeries.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <span>

// Where things sit on the detail charts, as plain functions of the series, the visible window
// and the chart's size, so that drawing, hovering and the tests agree on one arithmetic.
// Coordinates have their origin at the top left, y growing downward.
namespace chartgeometry {

/// The window every drawing, hover and zoom works on: the stored viewport fitted to `count`
/// points, at least min(count, minimum) wide. (0, 0) for no points.
ChartViewport visibleWindow(const ChartViewport &stored, qint64 count, qint64 minimumVisibleCount);

// The intraday line: the first visible point on the left edge, the last on the right one.

/// Pixels between two neighbouring points.
double pointSpacing(qint64 visibleCount, double width);
/// x of the visible point at `offset` (0 for the first visible point).
double pointX(qint64 offset, qint64 visibleCount, double width);
/// The visible point nearest to x, clamped to the window.
qint64 pointOffsetAt(double x, qint64 visibleCount, double width);

// Candles: one slot of equal width per visible candle, the candle centred in it.

double slotWidth(qint64 visibleCount, double width);
double candleCenterX(qint64 offset, double slot);
/// The candle whose slot holds x, clamped to the window; also right for slots narrower than a
/// pixel, where many candles share one.
qint64 candleOffsetAt(double x, double slot, qint64 visibleCount);
double candleBodyWidth(double slot);
double candleWickWidth(double bodyWidth);

// Prices.

/// The lowest and highest price a chart maps to its height.
struct PriceRange
{
    double low = 0;
    double high = 0;

    bool operator==(const PriceRange &) const = default;
};

/// A previous close the charts can measure against: present, finite and above zero. Anything
/// else counts as absent, so it neither stretches the price range nor makes up a change.
std::optional<double> usablePreviousClose(const std::optional<double> &previousClose);

/// The visible prices together with the usable previous close; none when nothing is finite.
std::optional<PriceRange> linePriceRange(std::span<const IntradayPoint> points,
                                         const std::optional<double> &previousClose);
/// The lowest low and highest high of the visible candles; none when nothing is finite.
std::optional<PriceRange> candlePriceRange(std::span<const KLinePoint> candles);

/// The line chart's vertical mapping: the range spans the whole height, no padding. A range of
/// no height (or none) puts every price in the middle.
double linePriceY(double price, const std::optional<PriceRange> &range, double height);
/// The candle chart's vertical mapping: the range spans the height less 4 % at top and bottom.
double candlePriceY(double price, const std::optional<PriceRange> &range, double height);

// Hover card.

/// A hover card's width and how close its centre may come to the top and bottom edges.
struct TooltipMetrics
{
    double width = 0;
    double verticalInset = 0;
};

inline constexpr TooltipMetrics intradayTooltipMetrics{164, 52};
inline constexpr TooltipMetrics kLineTooltipMetrics{184, 76};

/// The card's centre beside the pointer: right of it while the card fits (with 12 to spare),
/// otherwise left of it, 10 away either way; vertically at the pointer, kept off the edges.
QPointF tooltipCenter(QPointF pointer, QSizeF chartSize, TooltipMetrics metrics);

// Dragging and zooming.

/// A drag turned into whole points, with the fraction of a point carried to the next event.
struct PanStep
{
    qint64 whole = 0;
    double remainder = 0;
};

/// `pixelsPerPoint` below 1 counts as 1, so a pixel never moves more than one point.
PanStep panStep(double deltaX, double pixelsPerPoint, double remainder);

/// Zoom deltas are summed until their magnitude reaches this.
inline constexpr double zoomThreshold = 0.35;
/// How many points one zoom step adds or takes away: a tenth of the window, at least one.
qint64 zoomStep(qint64 visibleCount);

/// Rounds halves away from zero, as every index rounding of the charts does.
qint64 roundHalfAway(double value);

} // namespace chartgeometry
