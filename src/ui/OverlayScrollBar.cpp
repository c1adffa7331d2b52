/*
 * A thin thumb is drawn over the right edge of a scroll area's viewport in place of its scroll
 * bars, and it reads and sets the area's vertical scroll bar. install() attaches at most one
 * overlay per area, found again through a dynamic property. Each change of the bar's value shows
 * the thumb at full opacity, and unless the thumb is hovered or dragged, m_fade then holds it
 * before fading it out. At zero opacity the strip lets mouse events through. Dragging maps the
 * pointer back to a bar value, and resizes of the area or its viewport re-place the strip.
 */
#include "OverlayScrollBar.h"

#include "Theme.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr char propertyName[] = "kestrionOverlayScrollBar";
constexpr qreal minimumThumbLength = 24;
} // namespace

OverlayScrollBar *OverlayScrollBar::install(QAbstractScrollArea *area)
{
    if (!area)
        return nullptr;
    // A second install returns the overlay that is already attached instead of adding another.
    if (OverlayScrollBar *existing = of(area))
        return existing;
    return new OverlayScrollBar(area);
}

OverlayScrollBar *OverlayScrollBar::of(const QAbstractScrollArea *area)
{
    // Gives null for a null area or for one without an overlay.
    return area ? area->property(propertyName).value<OverlayScrollBar *>() : nullptr;
}

QAbstractScrollArea *OverlayScrollBar::area() const
{
    return qobject_cast<QAbstractScrollArea *>(m_area.data());
}

OverlayScrollBar::OverlayScrollBar(QAbstractScrollArea *area)
    : QWidget(area)
    , m_area(area)
{
    // This property is how of() finds the overlay from its area.
    area->setProperty(propertyName, QVariant::fromValue(this));
    // Both native bars are hidden, but the vertical one still holds the value and range that the
    // thumb reads and sets.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);

    // The strip starts transparent to the mouse; setOpacity lets it take events while its opacity
    // is above zero.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);

    // Full strength for holdMs, then a fade; the animation is the only clock and runs only
    // after a scroll.
    m_fade.setStartValue(1.0);
    // This key keeps the value at 1.0 through the hold; were holdMs twice fadeMs, it would sit at
    // two thirds of the duration.
    m_fade.setKeyValueAt(qreal(holdMs) / (holdMs + fadeMs), 1.0);
    m_fade.setEndValue(0.0);
    m_fade.setDuration(holdMs + fadeMs);
    m_fade.setEasingCurve(QEasingCurve::Linear);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOpacity(value.toReal()); });

    QScrollBar *bar = scrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &OverlayScrollBar::flash);
    // A range change redraws the thumb at its new size without making it appear.
    connect(bar, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    place();
    show();
}

QScrollBar *OverlayScrollBar::scrollBar() const
{
    return area()->verticalScrollBar();
}

void OverlayScrollBar::place()
{
    if (!area())
        return;
    const QRect viewport = area()->viewport()->geometry();
    // viewport.right() + 1 is the viewport's outer right edge, so the strip ends flush with it.
    setGeometry(viewport.right() + 1 - stripWidth, viewport.top(), stripWidth, viewport.height());
    // The strip is raised above the viewport, its sibling, so that it is painted on top.
    raise();
}

QRectF OverlayScrollBar::thumbRect() const
{
    if (!area())
        return {};
    const QScrollBar *bar = scrollBar();
    const qreal range = bar->maximum() - bar->minimum();
    // With nothing to scroll the thumb is empty, which hides it and makes flash do nothing.
    if (range <= 0)
        return {};
    const qreal track = height() - 4;
    // The thumb's length is the visible share of the content. A track of 200, range 300 and
    // pageStep 100 give 200 × 100 / 400 = 50, clamped between minimumThumbLength and the whole
    // track.
    const qreal length = std::clamp(track * bar->pageStep() / (range + bar->pageStep()), minimumThumbLength, track);
    // At the minimum value the top is 2; at the maximum it is 2 + track − length, which leaves
    // two-pixel margins at both ends.
    const qreal top = 2 + (track - length) * (bar->value() - bar->minimum()) / range;
    return QRectF(width() - thumbWidth - 2, top, thumbWidth, length);
}

void OverlayScrollBar::flash()
{
    if (thumbRect().isEmpty())
        return;
    setOpacity(1);
    // While the thumb is hovered or dragged, it stays at full opacity with no animation running,
    // and the fade starts when that ends.
    if (m_hover.isHovered() || m_grabOffset)
        m_fade.stop();
    else
        holdThenFade();
}

void OverlayScrollBar::holdThenFade()
{
    m_fade.stop();
    m_fade.start();
}

void OverlayScrollBar::setOpacity(qreal opacity)
{
    // Adding 1 to both values lets qFuzzyCompare work near zero, where it would otherwise reject
    // any nonzero difference.
    if (qFuzzyCompare(m_opacity + 1, opacity + 1))
        return;
    m_opacity = opacity;
    setAttribute(Qt::WA_TransparentForMouseEvents, m_opacity <= 0);
    if (m_opacity <= 0)
        m_hover.clear();
    update();
}

bool OverlayScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::eventFilter(watched, event);
}

void OverlayScrollBar::paintEvent(QPaintEvent *)
{
    const QRectF thumb = thumbRect();
    if (m_opacity <= 0 || thumb.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool dark = Theme::isDark(area() ? area()->palette() : palette());
    // A hovered or dragged thumb is drawn stronger.
    const qreal strength = (m_hover.isHovered() || m_grabOffset) ? 0.55 : 0.38;
    painter.setBrush(Theme::withOpacity(Theme::text(dark), strength * m_opacity));
    painter.drawRoundedRect(thumb, thumbWidth / 2.0, thumbWidth / 2.0);
}

void OverlayScrollBar::mousePressEvent(QMouseEvent *event)
{
    const QRectF thumb = thumbRect();
    if (event->button() != Qt::LeftButton || thumb.isEmpty())
        return QWidget::mousePressEvent(event);
    const qreal y = event->position().y();
    // A press beside the thumb moves the thumb's middle there, then drags it.
    m_grabOffset = thumb.contains(QPointF(thumb.center().x(), y)) ? y - thumb.top() : thumb.height() / 2;
    m_fade.stop();
    setOpacity(1);
    // Handling the press as a move makes a press beside the thumb jump there at once.
    mouseMoveEvent(event);
}

void OverlayScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    // m_grabOffset is optional, so a grab at the thumb's very top, with an offset of 0, still
    // counts as a drag.
    if (!m_grabOffset || !area())
        return;
    const QRectF thumb = thumbRect();
    QScrollBar *bar = scrollBar();
    // This is the distance the thumb's top can travel: a strip of 204 with a thumb of 50 gives
    // 150.
    const qreal track = height() - 4 - thumb.height();
    if (track <= 0)
        return;
    const qreal top = std::clamp(event->position().y() - *m_grabOffset - 2, 0.0, track);
    // A top of 75 out of 150 with a range of 0–300 sets the value to 150.
    bar->setValue(bar->minimum() + qRound(top / track * (bar->maximum() - bar->minimum())));
}

void OverlayScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_grabOffset)
        return QWidget::mouseReleaseEvent(event);
    m_grabOffset.reset();
    // While the pointer is still over the strip, the fade waits for the hover to end.
    if (!m_hover.isHovered())
        holdThenFade();
    update();
}

void OverlayScrollBar::hoverChanged(bool hovered)
{
    if (hovered)
        m_fade.stop();
    else if (m_opacity > 0 && !m_grabOffset)
        holdThenFade();
    update();
}

void OverlayScrollBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_fade.stop();
    m_grabOffset.reset();
    // Hiding drops any drag and the opacity, so the thumb reappears only on the next scroll.
    setOpacity(0);
}
