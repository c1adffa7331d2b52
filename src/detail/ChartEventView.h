#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

/// What a chart wants to hear from the pointer. Positions are in the surface's own coordinates
/// (origin top left, y downward), which are the chart's, since the surface covers the chart.
struct ChartEventCallbacks
{
    /// The pointer rests at this position.
    std::function<void(QPointF)> onHover;
    /// The pointer has left the surface (or the window, or the surface has gone).
    std::function<void()> onExit;
    std::function<void()> onDragBegan;
    /// Horizontal travel since the previous event of the drag, unscaled.
    std::function<void(double)> onDrag;
    std::function<void()> onDragEnded;
    /// A zoom delta (positive: zoom in) around a fraction of the width (0 left, 1 right).
    std::function<void(double delta, double anchor)> onZoom;
    /// A double click asks for the default window.
    std::function<void()> onReset;
};

/// The transparent surface a detail chart lays over its plot: it turns the pointer into hover,
/// drag, zoom and reset callbacks and shows the matching cursor (open hand over the chart,
/// closed hand while dragging, arrow once the pointer has left). It knows nothing of the chart.
///
/// The left button drags; a double click resets; the wheel zooms one step per notch (away from
/// the user zooms in) and a trackpad pinch zooms by its magnification; both are consumed so the
/// page does not scroll. Hover is reported only while the window is active. A drag ends when
/// its release arrives anywhere, when the surface hides or is disabled, and when the window
/// deactivates; each of these also ends the hover.
class ChartEventView final : public QWidget
{
    Q_OBJECT

public:
    explicit ChartEventView(QWidget *parent = nullptr);

    /// Replaces the callbacks; a drag under way goes on and reports to the new ones.
    void setCallbacks(ChartEventCallbacks callbacks);

    bool isDragging() const { return m_dragging; }

protected:
    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    /// Ends a drag that has lost its release, then the hover.
    void abandonPointer();
    void endDrag();
    void exit();
    void reportHover(QPointF position);
    void reportZoom(double delta, QPointF position);
    bool windowIsActive() const;

    ChartEventCallbacks m_callbacks;
    /// x of the previous press or drag event.
    std::optional<double> m_lastDragX;
    bool m_dragging = false;
};
