#pragma once

#include "ChartColors.h"
#include "ChartGeometry.h"
#include "ChartInteraction.h"
#include "ChartTooltipCard.h"

#include "core/ChartViewport.h"
#include "marketdata/records/ChartSeries.h"

#include <QPointF>
#include <QRegion>
#include <QSizeF>

#include <optional>

class QPainter;

/// Paints candles: grid, a wick from high to low and a body from open to close per candle, and
/// for a hovered candle crosshair, dot and card. A pure function of the series, the stored
/// viewport, the hover and the colours.
class KLineChartRenderer final
{
public:
    /// The smallest window the K-line chart shows.
    static constexpr qint64 minimumVisibleCount = 12;

    /// `series` may be null and must outlive the renderer.
    KLineChartRenderer(const KLineSeries *series, const ChartViewport &viewport, const ChartColors &colors,
                       QSizeF size);

    const ChartViewport &window() const { return m_window; }
    /// Two visible candles or more; otherwise the chart shows its empty state (or a spinner).
    bool hasCandles() const { return m_window.visibleCount >= 2; }
    double slot() const { return m_slot; }

    /// `showsEmptyText` false leaves the middle empty, for a spinner while the series loads.
    void paint(QPainter &painter, const std::optional<ChartHover> &hover, bool showsEmptyText = true) const;
    void paintBase(QPainter &painter, bool showsEmptyText = true) const;
    void paintHover(QPainter &painter, const ChartHover &hover) const;
    QRegion hoverRegion(const ChartHover &hover) const;

    /// The hovered candle's close: the centre of the crosshair and the dot.
    QPointF closePosition(qint64 index) const;
    /// A candle's own colour: rise when it closes at or above its open.
    QColor candleColor(const KLinePoint &candle) const;
    /// The card's colour: rise when the candle closes at or above the previous candle's close
    /// (its own open for the series' first candle).
    QColor cardColor(qint64 index) const;
    ChartTooltipCard tooltip(const ChartHover &hover) const;

private:
    bool isHoverable(const ChartHover &hover) const;

    const KLineSeries *m_series;
    ChartViewport m_window;
    ChartColors m_colors;
    QSizeF m_size;
    double m_slot = 0;
    std::optional<chartgeometry::PriceRange> m_range;
};
