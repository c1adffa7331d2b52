#pragma once

#include "ChartColors.h"
#include "ChartGeometry.h"
#include "ChartInteraction.h"
#include "ChartTooltipCard.h"

#include "core/ChartViewport.h"
#include "marketdata/records/ChartSeries.h"

#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSizeF>

#include <optional>

class QPainter;

/// Paints one trading day's minute prices: grid, filled line, dashed previous close and, for a
/// hovered point, crosshair, dot and card. A pure function of the series, the stored viewport,
/// the hover and the colours, so it paints into any device, a widget or an image.
class IntradayChartRenderer final
{
public:
    /// The smallest window the intraday chart shows.
    static constexpr qint64 minimumVisibleCount = 30;

    /// `series` may be null and must outlive the renderer.
    IntradayChartRenderer(const IntradaySeries *series, const ChartViewport &viewport, const ChartColors &colors,
                          QSizeF size);

    /// The fitted window the chart shows.
    const ChartViewport &window() const { return m_window; }
    /// Two visible points or more; otherwise the chart shows its empty state.
    bool hasLine() const { return m_window.visibleCount >= 2; }

    void paint(QPainter &painter, const std::optional<ChartHover> &hover) const;
    /// Everything but the hover overlay.
    void paintBase(QPainter &painter) const;
    void paintHover(QPainter &painter, const ChartHover &hover) const;
    /// The pixels the hover overlay touches, for repainting only those when it moves.
    QRegion hoverRegion(const ChartHover &hover) const;

    /// Where the point of the series at `index` sits.
    QPointF pointPosition(qint64 index) const;
    /// The dot and card colour of a price: rise at or above the previous close, fall below it;
    /// the line colour in monochrome or without a usable previous close.
    QColor accentColor(double price) const;
    ChartTooltipCard tooltip(const ChartHover &hover) const;

private:
    void paintEmptyState(QPainter &painter) const;

    const IntradaySeries *m_series;
    ChartViewport m_window;
    ChartColors m_colors;
    QSizeF m_size;
    std::optional<double> m_previousClose;
    std::optional<chartgeometry::PriceRange> m_range;
};
