/*
 * Paints candles from a series pointer, a stored viewport, colours and a size. The constructor
 * fits the viewport into m_window, derives the slot width per candle from the visible count and
 * the width, and takes a price range over the visible candles only. paintBase converts each
 * visible candle into a wick rectangle and a body rectangle, sorts them by colour, and sends each
 * colour to the painter in a single batch. The hover overlay and its region use closePosition,
 * which places the crosshair and dot at the hovered candle's close.
 */
#include "KLineChartRenderer.h"

#include "ChartPainting.h"
#include "DetailTexts.h"

#include "core/Formatting.h"

#include <QPainter>
#include <QRectF>
#include <QVarLengthArray>

#include <cmath>
#include <span>
#include <utility>

using namespace chartgeometry;

namespace {
constexpr double dotDiameter = 6;
constexpr double tooltipLineSpacing = 5;
} // namespace

KLineChartRenderer::KLineChartRenderer(const KLineSeries *series, const ChartViewport &viewport,
                                       const ChartColors &colors, QSizeF size)
    : m_series(series)
    , m_window(visibleWindow(viewport, series ? series->points.size() : 0, minimumVisibleCount))
    , m_colors(colors)
    , m_size(size)
    , m_slot(slotWidth(m_window.visibleCount, size.width()))
{
    // A null series leaves m_range empty; m_slot was already computed from the fitted window.
    if (!m_series)
        return;
    const std::span<const KLinePoint> visible(m_series->points.constData() + m_window.startIndex,
                                              size_t(m_window.visibleCount));
    m_range = candlePriceRange(visible);
}

QColor KLineChartRenderer::candleColor(const KLinePoint &candle) const
{
    // Monochrome ignores direction entirely; the batched painting below uses the same primary
    // colour for every candle.
    if (m_colors.monochrome)
        return m_colors.primary();
    return candle.close >= candle.open ? m_colors.rise : m_colors.fall;
}

QColor KLineChartRenderer::cardColor(qint64 index) const
{
    if (m_colors.monochrome)
        return m_colors.primary();
    const KLinePoint &candle = m_series->points.at(index);
    // The card compares the candle with the previous candle's close, not with its own open. For
    // example, with a previous close of 10.00, open 9.50 and close 9.80, the candle itself is
    // rising but the card shows fall.
    const double reference = index > 0 ? m_series->points.at(index - 1).close : candle.open;
    return candle.close >= reference ? m_colors.rise : m_colors.fall;
}

QPointF KLineChartRenderer::closePosition(qint64 index) const
{
    // x comes from the candle's slot inside the window, not from its index in the series.
    return {candleCenterX(index - m_window.startIndex, m_slot),
            candlePriceY(m_series->points.at(index).close, m_range, m_size.height())};
}

void KLineChartRenderer::paint(QPainter &painter, const std::optional<ChartHover> &hover, bool showsEmptyText) const
{
    paintBase(painter, showsEmptyText);
    if (hover)
        paintHover(painter, *hover);
}

void KLineChartRenderer::paintBase(QPainter &painter, bool showsEmptyText) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    chartpainting::paintGrid(painter, m_size, m_colors);
    // When the text is suppressed, only the grid is drawn, leaving the middle free for a spinner.
    if (!hasCandles()) {
        if (showsEmptyText)
            chartpainting::paintEmptyState(painter, m_size, QStringLiteral("chart.xyaxis.line"),
                                           QStringLiteral("暂无可用的 K 线数据"), m_colors);
        painter.restore();
        return;
    }

    const double h = m_size.height();
    const double body = candleBodyWidth(m_slot);
    const double wick = candleWickWidth(body);
    // Candles of one colour go to the painter in one call: wicks as thin rectangles (the same
    // pixels as a flat-capped line, without the stroker), then the bodies, which never overlap a
    // neighbour's wick. The picture is the one candle-by-candle drawing gives, in far less time.
    QVarLengthArray<QRectF, 256> riseWicks, fallWicks, riseBodies, fallBodies;
    for (qint64 i = 0; i < m_window.visibleCount; ++i) {
        const KLinePoint &candle = m_series->points.at(m_window.startIndex + i);
        const double x = candleCenterX(i, m_slot);
        const double yHigh = candlePriceY(candle.high, m_range, h);
        const double yLow = candlePriceY(candle.low, m_range, h);
        const double yOpen = candlePriceY(candle.open, m_range, h);
        const double yClose = candlePriceY(candle.close, m_range, h);
        // Bodies are at least 1 pixel tall, so a candle with open equal to close still shows as a
        // flat bar.
        const double bodyHeight = std::max(1.0, std::abs(yClose - yOpen));
        // In monochrome every candle goes to the rise buckets, which are painted in the primary
        // colour.
        const bool rising = m_colors.monochrome || candle.close >= candle.open;
        (rising ? riseWicks : fallWicks)
            .append(QRectF(x - wick / 2, std::min(yHigh, yLow), wick, std::abs(yLow - yHigh)));
        (rising ? riseBodies : fallBodies)
            .append(QRectF(x - body / 2, (yOpen + yClose) / 2 - bodyHeight / 2, body, bodyHeight));
    }
    // Rise buckets are painted in primary for monochrome; fall buckets are empty in that mode, so
    // their colour never shows.
    const QColor rise = m_colors.monochrome ? m_colors.primary() : m_colors.rise;
    painter.setPen(Qt::NoPen);
    // Both wick batches are drawn before either body batch, so every body covers the middle of its
    // own wick.
    for (const auto &[rects, color] : {std::pair{&riseWicks, rise}, std::pair{&fallWicks, m_colors.fall},
                                       std::pair{&riseBodies, rise}, std::pair{&fallBodies, m_colors.fall}}) {
        painter.setBrush(color);
        // Each batch is one drawRects call; up to 256 rectangles per bucket stay in the array's
        // inline storage.
        painter.drawRects(rects->constData(), int(rects->size()));
    }
    painter.restore();
}

bool KLineChartRenderer::isHoverable(const ChartHover &hover) const
{
    return hasCandles() && hover.index >= 0 && hover.index < m_series->points.size();
}

ChartTooltipCard KLineChartRenderer::tooltip(const ChartHover &hover) const
{
    const KLinePoint &candle = m_series->points.at(hover.index);
    // The series' first candle has no previous close, so its change texts receive nullopt rather
    // than its open.
    const std::optional<double> previousClose =
        hover.index > 0 ? std::optional<double>(m_series->points.at(hover.index - 1).close) : std::nullopt;
    const QColor primary = m_colors.primary();
    const QColor change = cardColor(hover.index);
    QList<TooltipLine> lines{
        {QStringLiteral("开"), formatTwoDecimals(candle.open), QStringLiteral("高"), formatTwoDecimals(candle.high),
         primary},
        {QStringLiteral("低"), formatTwoDecimals(candle.low), QStringLiteral("收"), formatTwoDecimals(candle.close),
         primary},
        {QStringLiteral("涨跌"), detailtexts::changeText(candle.close, previousClose), QStringLiteral("幅度"),
         detailtexts::changePercentText(candle.close, previousClose), change},
        {QStringLiteral("成交量"), {}, {}, detailtexts::quantityText(candle.volume), primary},
    };
    return ChartTooltipCard(detailtexts::candleDateText(candle.timestamp), std::move(lines), kLineTooltipMetrics.width,
                            tooltipLineSpacing, m_colors.dark);
}

void KLineChartRenderer::paintHover(QPainter &painter, const ChartHover &hover) const
{
    if (!isHoverable(hover))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF point = closePosition(hover.index);
    chartpainting::paintCrosshair(painter, point, m_size, m_colors);
    // The dot takes the candle's own colour (close against open), which can differ from the card's
    // colour against the previous close.
    chartpainting::paintDot(painter, point, dotDiameter, candleColor(m_series->points.at(hover.index)));
    tooltip(hover).paint(painter, tooltipCenter(hover.location, m_size, kLineTooltipMetrics));
    painter.restore();
}

QRegion KLineChartRenderer::hoverRegion(const ChartHover &hover) const
{
    // This uses the same guard and the same tooltipCenter as paintHover, so only the pixels that
    // overlay touches are repainted.
    if (!isHoverable(hover))
        return {};
    QRegion region = chartpainting::crosshairRegion(closePosition(hover.index), m_size, dotDiameter);
    region += tooltip(hover).paintedRect(tooltipCenter(hover.location, m_size, kLineTooltipMetrics)).toAlignedRect();
    return region;
}
