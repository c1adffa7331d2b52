#pragma once

#include "core/ChartViewport.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

/// How a chart lays its points out across the width.
enum class ChartLayout {
    /// A line: the first visible point on the left edge, the last on the right edge.
    line,
    /// Candles: one slot per visible point, each point in the middle of its slot.
    candles,
};

/// The point under the pointer, or nothing.
struct ChartHover
{
    /// Index into the whole series.
    qint64 index = 0;
    /// The pointer in chart coordinates; the hover card is placed from it.
    QPointF location;

    bool operator==(const ChartHover &) const = default;
};

/// What a detail chart keeps of the pointer between events: the hovered point, whether a drag
/// runs, the fraction of a point a drag has not yet moved and the zoom deltas not yet applied.
/// Each handler takes the series' point count and the chart's stored viewport; those that move
/// the window return the viewport to store. No widget involved, so every rule can be tested alone.
class ChartInteraction final
{
public:
    ChartInteraction(ChartLayout layout, qint64 minimumVisibleCount);

    ChartLayout layout() const { return m_layout; }
    qint64 minimumVisibleCount() const { return m_minimumVisibleCount; }

    const std::optional<ChartHover> &hover() const { return m_hover; }
    bool isDragging() const { return m_isDragging; }
    double panRemainder() const { return m_panRemainder; }
    double zoomAccumulator() const { return m_zoomAccumulator; }

    /// The hover overlay to draw: none while dragging or when the hovered index left the series.
    std::optional<ChartHover> visibleHover(qint64 count) const;

    /// The pointer rests at `location`. Ignored while dragging, with no visible point or no width
    /// (the previous hover stays then).
    void hoverAt(QPointF location, QSizeF size, const ChartViewport &stored, qint64 count);
    void clearHover() { m_hover.reset(); }

    void beginDrag();
    std::optional<ChartViewport> drag(double deltaX, double width, const ChartViewport &stored, qint64 count);
    void endDrag();

    /// Sums `delta` (positive zooms in) and, once the sum passes the threshold, changes the
    /// window by one step around `anchor` (a fraction of the width).
    std::optional<ChartViewport> zoom(double delta, double anchor, const ChartViewport &stored, qint64 count);

    /// Forgets the drag and zoom leftovers and the hover; the caller shows its default window.
    void reset();

    /// The window the chart draws for a stored viewport.
    ChartViewport window(const ChartViewport &stored, qint64 count) const;

private:
    ChartLayout m_layout;
    qint64 m_minimumVisibleCount;
    std::optional<ChartHover> m_hover;
    bool m_isDragging = false;
    double m_panRemainder = 0;
    double m_zoomAccumulator = 0;
};
