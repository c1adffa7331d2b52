#pragma once

#include "HoverTracker.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QAbstractScrollArea;
class QScrollBar;

/// A thin vertical scroll bar painted over the right edge of a scroll area's viewport, in place
/// of the area's own bar, which is switched off. It shows while the content scrolls and fades
/// out shortly after; its thumb can be dragged while it shows. Hidden, it takes no input and no
/// timer runs.
class OverlayScrollBar final : public QWidget
{
    Q_OBJECT

public:
    /// Width of the painted thumb and of the strip it moves in, in pixels.
    static constexpr int thumbWidth = 6;
    static constexpr int stripWidth = 10;
    /// How long the bar stays after the last scroll, then how long it fades.
    static constexpr int holdMs = 700;
    static constexpr int fadeMs = 300;

    /// Turns the area's own bars off, makes its frame and viewport draw no background and puts
    /// an overlay bar over it. Installing twice returns the bar installed first.
    static OverlayScrollBar *install(QAbstractScrollArea *area);
    /// The bar installed on the area, or none.
    static OverlayScrollBar *of(const QAbstractScrollArea *area);

    /// 0 when hidden, 1 when fully shown.
    qreal opacity() const { return m_opacity; }
    bool isShowing() const { return m_opacity > 0; }
    /// Whether the fade's clock runs (only between a scroll and the bar's disappearance).
    bool isAnimating() const { return m_fade.state() == QAbstractAnimation::Running; }
    /// The thumb in the bar's own coordinates; empty when nothing scrolls.
    QRectF thumbRect() const;

    /// Shows the bar at full strength, then lets it fade (as a scroll does).
    void flash();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    explicit OverlayScrollBar(QAbstractScrollArea *area);

    QScrollBar *scrollBar() const;
    void place();
    void setOpacity(qreal opacity);
    void holdThenFade();
    void hoverChanged(bool hovered);

    /// The scroll area while it is one: during its destruction it sends events as a plain
    /// widget, which a guarded pointer of the area's own type must not be cast to.
    QAbstractScrollArea *area() const;

    QPointer<QWidget> m_area;
    QVariantAnimation m_fade;
    qreal m_opacity = 0;
    HoverTracker m_hover{this, [this](bool hovered, HoverTracker::Cause) { hoverChanged(hovered); }};
    /// Set while the thumb is dragged: where the press fell inside the thumb.
    std::optional<qreal> m_grabOffset;
};
