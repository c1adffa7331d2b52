/*
 * Holds the pointer state a detail chart carries between events and turns hover, drag and zoom
 * input into viewports with the chartgeometry functions. Each handler first fits the stored
 * viewport to the current count through window(), so positions are measured in the window actually
 * drawn. Drag and zoom return nothing when the result equals the stored viewport, so the caller
 * stores only real changes. beginDrag and endDrag each clear the pan remainder.
 */
#include "ChartInteraction.h"

#include "ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace chartgeometry;

ChartInteraction::ChartInteraction(ChartLayout layout, qint64 minimumVisibleCount)
    : m_layout(layout)
    , m_minimumVisibleCount(minimumVisibleCount)
{
}

ChartViewport ChartInteraction::window(const ChartViewport &stored, qint64 count) const
{
    return visibleWindow(stored, count, m_minimumVisibleCount);
}

std::optional<ChartHover> ChartInteraction::visibleHover(qint64 count) const
{
    // The series may have shrunk since the hover was taken, so the index is checked against the
    // current count.
    if (m_isDragging || !m_hover || m_hover->index < 0 || m_hover->index >= count)
        return std::nullopt;
    return m_hover;
}

void ChartInteraction::hoverAt(QPointF location, QSizeF size, const ChartViewport &stored, qint64 count)
{
    if (m_isDragging)
        return;
    const ChartViewport visible = window(stored, count);
    if (visible.visibleCount <= 0 || !(size.width() > 0))
        return;
    const qint64 offset = m_layout == ChartLayout::line
        ? pointOffsetAt(location.x(), visible.visibleCount, size.width())
        : candleOffsetAt(location.x(), slotWidth(visible.visibleCount, size.width()), visible.visibleCount);
    // The offset counts from the window's start; adding startIndex makes it an index into the
    // whole series.
    m_hover = ChartHover{visible.startIndex + offset, location};
}

void ChartInteraction::beginDrag()
{
    m_isDragging = true;
    m_panRemainder = 0;
    // Dropping the hover keeps the card and crosshair off the chart while it moves.
    m_hover.reset();
}

std::optional<ChartViewport> ChartInteraction::drag(double deltaX, double width, const ChartViewport &stored,
                                                    qint64 count)
{
    const ChartViewport visible = window(stored, count);
    const qint64 n = visible.visibleCount;
    // A line needs two points to have a spacing; candles need one to have a slot.
    if (!(width > 0) || n < (m_layout == ChartLayout::line ? 2 : 1))
        return std::nullopt;
    const double pixelsPerPoint = m_layout == ChartLayout::line ? pointSpacing(n, width) : slotWidth(n, width);
    const PanStep step = panStep(deltaX, pixelsPerPoint, m_panRemainder);
    m_panRemainder = step.remainder;
    if (step.whole == 0)
        return std::nullopt;
    // Dragging to the right brings earlier points into view.
    const ChartViewport panned = visible.panned(-step.whole, count, m_minimumVisibleCount);
    return panned == stored ? std::nullopt : std::optional(panned);
}

void ChartInteraction::endDrag()
{
    m_isDragging = false;
    m_panRemainder = 0;
}

std::optional<ChartViewport> ChartInteraction::zoom(double delta, double anchor, const ChartViewport &stored,
                                                    qint64 count)
{
    if (count <= 0)
        return std::nullopt;
    if (std::isfinite(delta))
        m_zoomAccumulator += delta;
    // The negated test keeps a NaN sum from stepping. Pinch values of 0.2 step on the second
    // event, when the sum of 0.4 passes 0.35.
    if (!(std::abs(m_zoomAccumulator) >= zoomThreshold))
        return std::nullopt;
    // One step consumes the whole sum, so a fast pinch summing 2.0 still moves the window by a
    // single step.
    const double accumulated = std::exchange(m_zoomAccumulator, 0.0);
    const ChartViewport visible = window(stored, count);
    const qint64 n = visible.visibleCount;
    // Zooming in shrinks the window: 40 visible points give a step of 4 and a target of 36.
    const qint64 target = accumulated > 0 ? n - zoomStep(n) : n + zoomStep(n);
    const double fraction = std::isnan(anchor) ? 0.5 : std::clamp(anchor, 0.0, 1.0);
    m_hover.reset();
    const ChartViewport zoomed = visible.zoomed(target, count, m_minimumVisibleCount, fraction);
    return zoomed == stored ? std::nullopt : std::optional(zoomed);
}

void ChartInteraction::reset()
{
    m_panRemainder = 0;
    m_zoomAccumulator = 0;
    m_hover.reset();
}
