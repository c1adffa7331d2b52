/*
 * Paints the intraday line chart from a series pointer, a stored viewport, colours and a size. The
 * constructor fits the viewport to the series into m_window, keeps a usable previous close and
 * takes a price range over only the visible points and that close. pointPosition maps any series
 * index through the window and the range to pixels, and the base drawing, the hover overlay and
 * the hover region all rely on it. paint draws the base first and the hover overlay on top, and
 * hoverRegion covers the same crosshair, dot and card that paintHover draws.
 */
#include "IntradayChartRenderer.h"

#include "ChartPainting.h"
#include "DetailTexts.h"

#include "core/Formatting.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <span>

using namespace chartgeometry;

namespace {
constexpr double lineWidth = 2;
constexpr double previousCloseWidth = 1;
constexpr double dotDiameter = 7;
constexpr double tooltipLineSpacing = 6;
} // namespace

IntradayChartRenderer::IntradayChartRenderer(const IntradaySeries *series, const ChartViewport &viewport,
                                             const ChartColors &colors, QSizeF size)
    : m_series(series)
    , m_window(visibleWindow(viewport, series ? series->points.size() : 0, minimumVisibleCount))
    , m_colors(colors)
    , m_size(size)
{
    // With a null series the window is still fitted against zero points, but m_previousClose and
    // m_range stay empty.
    if (!m_series)
        return;
    m_previousClose = usablePreviousClose(m_series->previousClose);
    // The range covers only the visible slice, so zooming or panning rescales the price axis to
    // what is on screen.
    const std::span<const IntradayPoint> visible(m_series->points.constData() + m_window.startIndex,
                                                 size_t(m_window.visibleCount));
    m_range = linePriceRange(visible, m_previousClose);
}

// index counts from the start of the series, while x depends on the point's place inside the
// window; with a window starting at 100 and holding 60 points, index 130 lands in slot 30 of 60.
QPointF IntradayChartRenderer::pointPosition(qint64 index) const
{
    const double price = m_series->points.at(index).price;
    return {pointX(index - m_window.startIndex, m_window.visibleCount, m_size.width()),
            linePriceY(price, m_range, m_size.height())};
}

// Without a usable previous close there is no reference price, so the neutral line colour is used.
QColor IntradayChartRenderer::accentColor(double price) const
{
    if (m_colors.monochrome || !m_previousClose)
        return m_colors.line;
    return price >= *m_previousClose ? m_colors.rise : m_colors.fall;
}

void IntradayChartRenderer::paint(QPainter &painter, const std::optional<ChartHover> &hover) const
{
    paintBase(painter);
    if (hover)
        paintHover(painter, *hover);
}

void IntradayChartRenderer::paintBase(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    chartpainting::paintGrid(painter, m_size, m_colors);
    if (!hasLine()) {
        chartpainting::paintEmptyState(painter, m_size, QStringLiteral("chart.line.uptrend.xyaxis"),
                                       QStringLiteral("暂无可用的分时数据"), m_colors);
        painter.restore();
        return;
    }

    const double w = m_size.width();
    const double h = m_size.height();
    QPolygonF line;
    // The two extra slots are for the bottom corners that the filled area appends to a copy of the
    // line.
    line.reserve(m_window.visibleCount + 2);
    for (qint64 i = 0; i < m_window.visibleCount; ++i)
        line.append(pointPosition(m_window.startIndex + i));

    // The area is the line closed down to the bottom right and bottom left corners; drawPolygon
    // joins the last corner back to the first point.
    QPolygonF area = line;
    area.append(QPointF(w, h));
    area.append(QPointF(0, h));
    // The gradient runs vertically from the top (0.24 opacity) to the bottom edge (0.02), so the
    // fill fades toward the baseline.
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, Theme::withOpacity(m_colors.line, 0.24));
    fill.setColorAt(1, Theme::withOpacity(m_colors.line, 0.02));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The area's only slanted edge lies under the 2-pixel line, which hides its steps; filled
    // without antialiasing it costs a fraction.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPolygon(area);
    // Antialiasing must be back on before the dashed line and the polyline are drawn.
    painter.setRenderHint(QPainter::Antialiasing, true);

    if (m_previousClose) {
        const double y = linePriceY(*m_previousClose, m_range, h);
        // A 4-on, 4-off dash marks the previous close across the full width at its price height.
        chartpainting::paintDashedLine(painter, QLineF(0, y, w, y), previousCloseWidth, 4, 4,
                                       Theme::withOpacity(m_colors.secondary(), 0.34));
    }

    // Round caps and joins keep sharp minute-to-minute turns from showing spikes at the 2-pixel
    // width.
    painter.setPen(QPen(m_colors.line, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.restore();
}

ChartTooltipCard IntradayChartRenderer::tooltip(const ChartHover &hover) const
{
    const IntradayPoint &point = m_series->points.at(hover.index);
    const QColor accent = accentColor(point.price);
    // Both the change and the percentage are measured against the previous close, and the accent
    // follows the same rise/fall rule as the hover dot.
    QList<TooltipLine> lines{
        {QStringLiteral("价格"), {}, {}, formatTwoDecimals(point.price), m_colors.primary()},
        {QStringLiteral("涨跌"), detailtexts::changeText(point.price, m_previousClose), QStringLiteral("幅度"),
         detailtexts::changePercentText(point.price, m_previousClose), accent},
    };
    return ChartTooltipCard(detailtexts::shortTimeText(point.timestamp), std::move(lines), intradayTooltipMetrics.width,
                            tooltipLineSpacing, m_colors.dark);
}

void IntradayChartRenderer::paintHover(QPainter &painter, const ChartHover &hover) const
{
    // The index is checked against the whole series before at() is called, so a stale or negative
    // hover paints nothing.
    if (!hasLine() || hover.index < 0 || hover.index >= m_series->points.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF point = pointPosition(hover.index);
    chartpainting::paintCrosshair(painter, point, m_size, m_colors);
    chartpainting::paintDot(painter, point, dotDiameter, accentColor(m_series->points.at(hover.index).price));
    tooltip(hover).paint(painter, tooltipCenter(hover.location, m_size, intradayTooltipMetrics));
    painter.restore();
}

QRegion IntradayChartRenderer::hoverRegion(const ChartHover &hover) const
{
    // This uses the same guard and the same tooltipCenter as paintHover, so the region matches
    // exactly what that overlay paints. toAlignedRect rounds the card outward to whole pixels.
    if (!hasLine() || hover.index < 0 || hover.index >= m_series->points.size())
        return {};
    QRegion region = chartpainting::crosshairRegion(pointPosition(hover.index), m_size, dotDiameter);
    region += tooltip(hover).paintedRect(tooltipCenter(hover.location, m_size, intradayTooltipMetrics)).toAlignedRect();
    return region;
}
