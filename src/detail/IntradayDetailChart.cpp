/*
 * Wraps the intraday chart as a detail-page widget that owns an optional copy of the series. Each
 * hook from DetailChartView builds a fresh IntradayChartRenderer from the current series,
 * viewport, colours and size, so no painting state is cached here.
 */
#include "IntradayDetailChart.h"

#include "IntradayChartRenderer.h"

#include "core/Formatting.h"

#include <span>

IntradayDetailChart::IntradayDetailChart(QWidget *parent)
    : DetailChartView(ChartLayout::line, IntradayChartRenderer::minimumVisibleCount, parent)
{
    setAccessibleName(QStringLiteral("当日分时曲线"));
}

void IntradayDetailChart::setSeries(const std::optional<IntradaySeries> &series, const ChartViewport &viewport)
{
    // An identical series only moves the viewport, and the hover is left alone.
    if (series == m_series) {
        setViewport(viewport);
        return;
    }
    // The old count and trading date have to be read before m_series is overwritten. For example,
    // a series of the same day and length with updated prices passes false, so the hover stays.
    const qint64 oldCount = pointCount();
    const QString oldDate = m_series ? m_series->tradingDate : QString();
    m_series = series;
    const bool newDay = (m_series ? m_series->tradingDate : QString()) != oldDate;
    seriesReplaced(viewport, newDay || pointCount() != oldCount);
}

qint64 IntradayDetailChart::pointCount() const
{
    return m_series ? m_series->points.size() : 0;
}

ChartViewport IntradayDetailChart::defaultViewport() const
{
    return ChartViewport{0, pointCount()};
}

IntradayChartRenderer IntradayDetailChart::renderer() const
{
    // The renderer points into m_series, so it must not be kept past the next setSeries call.
    return IntradayChartRenderer(m_series ? &*m_series : nullptr, viewport(), colors(), size());
}

bool IntradayDetailChart::isInteractive() const
{
    // This is the same two-point threshold that the renderer's hasLine uses.
    return visibleWindow().visibleCount >= 2;
}

void IntradayDetailChart::paintBase(QPainter &painter) const
{
    renderer().paintBase(painter);
}

void IntradayDetailChart::paintHover(QPainter &painter, const ChartHover &hover) const
{
    renderer().paintHover(painter, hover);
}

QRegion IntradayDetailChart::hoverRegion(const ChartHover &hover) const
{
    return renderer().hoverRegion(hover);
}

QString IntradayDetailChart::accessibilitySummary() const
{
    const ChartViewport window = visibleWindow();
    if (!m_series || window.visibleCount == 0)
        return QStringLiteral("暂无分时数据");
    const std::span<const IntradayPoint> visible(m_series->points.constData() + window.startIndex,
                                                 size_t(window.visibleCount));
    // No previous close is passed, so the spoken low and high reflect only the visible prices.
    const auto range = chartgeometry::linePriceRange(visible, std::nullopt);
    if (!range)
        return QStringLiteral("暂无分时数据");
    return QStringLiteral("当前区间开端 ") + formatTwoDecimals(visible.front().price) + QStringLiteral("，末值 ")
        + formatTwoDecimals(visible.back().price) + QStringLiteral("，最低 ") + formatTwoDecimals(range->low)
        + QStringLiteral("，最高 ") + formatTwoDecimals(range->high);
}
