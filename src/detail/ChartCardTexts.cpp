/*
 * Builds the chart card's texts from a series and its stored viewport. The viewport is first
 * fitted with chartgeometry::visibleWindow using the renderer's own minimum. The first and last
 * visible points then give the range ends and the latest value, and the price-range helpers give
 * the low and high over the visible points. An empty window yields placeholder texts and leaves
 * priceRange empty.
 */
#include "ChartCardTexts.h"

#include "ChartGeometry.h"
#include "DetailTexts.h"
#include "IntradayChartRenderer.h"
#include "KLineChartRenderer.h"

#include "core/Formatting.h"
#include "core/QuoteTexts.h"

#include <algorithm>

using namespace detailtexts;

namespace {

QString priceRangeText(const std::optional<chartgeometry::PriceRange> &range)
{
    // No range gives an empty text rather than a placeholder.
    if (!range)
        return {};
    return QStringLiteral("最低 ") + formatTwoDecimals(range->low) + QStringLiteral("   最高 ")
        + formatTwoDecimals(range->high);
}

/// "最新" when the window ends at the series' last point (also with no points), else "区间末值".
QString latestText(const ChartViewport &window, qint64 count, const std::optional<double> &lastValue)
{
    // With 240 points, a window (200, 40) ends at 240 and reads "最新"; a window (100, 40) reads
    // "区间末值". No points gives (0, 0) against 0, hence "最新".
    const QString label =
        window.startIndex + window.visibleCount == count ? QStringLiteral("最新") : QStringLiteral("区间末值");
    return label + QLatin1Char(' ') + quotetexts::priceText(lastValue);
}

} // namespace

ChartCardTexts ChartCardTexts::intraday(const std::optional<IntradaySeries> &series, const ChartViewport &viewport)
{
    ChartCardTexts texts;
    texts.title = chartperiod::chartTitle(StockChartPeriod::intraday);
    // Without a series, the subtitle is a generic day label instead of a trading date.
    texts.subtitle = series ? intradayDateText(series->tradingDate) : QStringLiteral("当前或最近交易日");
    const qint64 count = series ? series->points.size() : 0;
    const ChartViewport window =
        chartgeometry::visibleWindow(viewport, count, IntradayChartRenderer::minimumVisibleCount);
    // Nothing visible: both ends show the time placeholder, the latest label has no price, and
    // priceRange stays empty.
    if (window.visibleCount == 0) {
        texts.rangeStart = texts.rangeEnd = QStringLiteral("--:--");
        texts.rangeLatest = latestText(window, count, std::nullopt);
        return texts;
    }
    // The points are read with at() at the fitted window's first and last offsets, which relies on
    // the window lying inside the series.
    const IntradayPoint &first = series->points.at(window.startIndex);
    const IntradayPoint &last = series->points.at(window.startIndex + window.visibleCount - 1);
    // The range of the prices alone: the previous close is the chart's business.
    texts.priceRange = priceRangeText(chartgeometry::linePriceRange(
        std::span(series->points.constData() + window.startIndex, size_t(window.visibleCount)), std::nullopt));
    texts.rangeStart = shortTimeText(first.timestamp);
    texts.rangeEnd = shortTimeText(last.timestamp);
    // Intraday points carry a single price, so the latest value is the last visible point's price.
    texts.rangeLatest = latestText(window, count, last.price);
    return texts;
}

ChartCardTexts ChartCardTexts::kLine(StockChartPeriod period, const std::optional<KLineSeries> &series,
                                     const ChartViewport &viewport, bool isLoading)
{
    ChartCardTexts texts;
    texts.title = chartperiod::chartTitle(period);
    const qint64 count = series ? series->points.size() : 0;
    // Fitted as the intraday window is, but with the K-line renderer's own minimum.
    const ChartViewport window = chartgeometry::visibleWindow(viewport, count, KLineChartRenderer::minimumVisibleCount);
    if (window.visibleCount == 0) {
        // isLoading only matters while nothing is visible; once candles show, the date span
        // replaces this subtitle even during a load.
        texts.subtitle = isLoading ? QStringLiteral("正在加载历史行情…") : QStringLiteral("历史行情");
        texts.rangeStart = texts.rangeEnd = missingValue;
        texts.rangeLatest = latestText(window, count, std::nullopt);
        return texts;
    }
    const KLinePoint &first = series->points.at(window.startIndex);
    const KLinePoint &last = series->points.at(window.startIndex + window.visibleCount - 1);
    // The subtitle repeats the two range ends as one span of candle dates.
    texts.subtitle = candleDateText(first.timestamp) + QStringLiteral(" – ") + candleDateText(last.timestamp);
    texts.priceRange = priceRangeText(chartgeometry::candlePriceRange(
        std::span(series->points.constData() + window.startIndex, size_t(window.visibleCount))));
    texts.rangeStart = candleDateText(first.timestamp);
    texts.rangeEnd = candleDateText(last.timestamp);
    // For candles, the latest value is the close of the last visible one.
    texts.rangeLatest = latestText(window, count, last.close);
    return texts;
}
