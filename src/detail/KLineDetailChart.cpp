/*
 * Wraps the candle chart as a detail-page widget that owns an optional copy of a K-line series, a
 * loading flag and a centred ActivitySpinner. Hooks from DetailChartView build a fresh
 * KLineChartRenderer on demand. While loading, paintBase suppresses the empty-state text, and the
 * spinner shows only when fewer than two candles are visible. The accessible name follows the
 * series' period.
 */
#include "KLineDetailChart.h"

#include "KLineChartRenderer.h"

#include "core/Formatting.h"
#include "core/WatchlistViewports.h"
#include "ui/ActivitySpinner.h"

#include <span>

KLineDetailChart::KLineDetailChart(QWidget *parent)
    : DetailChartView(ChartLayout::candles, KLineChartRenderer::minimumVisibleCount, parent)
    , m_spinner(new ActivitySpinner(16, this))
{
    // The spinner starts hidden; only updateSpinner changes its visibility.
    m_spinner->hide();
    updateAccessibleName();
}

void KLineDetailChart::setSeries(const std::optional<KLineSeries> &series, const ChartViewport &viewport)
{
    if (series == m_series) {
        setViewport(viewport);
        return;
    }
    const qint64 oldCount = pointCount();
    m_series = series;
    // Unlike the intraday chart, only a change in candle count ends the hover, since there is no
    // trading date to compare.
    seriesReplaced(viewport, pointCount() != oldCount);
    // isInteractive depends on the new series and window, so the spinner is updated after
    // seriesReplaced.
    updateSpinner();
    updateAccessibleName();
}

void KLineDetailChart::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    // paintBase's output depends on m_isLoading through the empty text, so the stored picture must
    // be redrawn.
    invalidatePicture();
    updateSpinner();
}

void KLineDetailChart::updateSpinner()
{
    m_spinner->setVisible(m_isLoading && !isInteractive());
}

void KLineDetailChart::updateAccessibleName()
{
    setAccessibleName((m_series ? chartperiod::title(m_series->period) : QStringLiteral("K 线"))
                      + QStringLiteral("图"));
}

void KLineDetailChart::resizeEvent(QResizeEvent *event)
{
    DetailChartView::resizeEvent(event);
    // The spinner is recentred on every resize, because its position is not managed by a layout.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

qint64 KLineDetailChart::pointCount() const
{
    return m_series ? m_series->points.size() : 0;
}

ChartViewport KLineDetailChart::defaultViewport() const
{
    return watchlistviewports::latestCandles(pointCount());
}

KLineChartRenderer KLineDetailChart::renderer() const
{
    return KLineChartRenderer(m_series ? &*m_series : nullptr, viewport(), colors(), size());
}

bool KLineDetailChart::isInteractive() const
{
    return visibleWindow().visibleCount >= 2;
}

void KLineDetailChart::paintBase(QPainter &painter) const
{
    // The empty-state text is hidden exactly while loading.
    renderer().paintBase(painter, !m_isLoading);
}

void KLineDetailChart::paintHover(QPainter &painter, const ChartHover &hover) const
{
    renderer().paintHover(painter, hover);
}

QRegion KLineDetailChart::hoverRegion(const ChartHover &hover) const
{
    return renderer().hoverRegion(hover);
}

QString KLineDetailChart::accessibilitySummary() const
{
    const ChartViewport window = visibleWindow();
    if (!m_series || window.visibleCount == 0)
        return QStringLiteral("暂无 K 线数据");
    const std::span<const KLinePoint> visible(m_series->points.constData() + window.startIndex,
                                              size_t(window.visibleCount));
    // The spoken low and high come from the visible candles only.
    const auto range = chartgeometry::candlePriceRange(visible);
    if (!range)
        return QStringLiteral("暂无 K 线数据");
    return QStringLiteral("当前区间收盘 ") + formatTwoDecimals(visible.back().close) + QStringLiteral("，最低 ")
        + formatTwoDecimals(range->low) + QStringLiteral("，最高 ") + formatTwoDecimals(range->high);
}
