/*
 * A checkable button drawn as a rounded track and a white knob. The knob's place, m_knobPosition,
 * runs from 0 when off to 1 when on, and paintEvent uses it to set both where the knob sits and
 * the track colour. A click by the user passes through nextCheckState and slides the knob with the
 * QVariantAnimation while the switch is visible; a state set by code reaches checkStateSet and
 * jumps there. moveKnob stops any running slide before choosing between the two, and hiding the
 * switch finishes a slide at once.
 */
#include "ToggleSwitch.h"

#include "Theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
    , m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setFixedSize(fixedSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    m_slide->setDuration(slideDuration);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    // Each animation step stores the interpolated position and repaints; during a slide, this is
    // the only thing that moves the knob.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_knobPosition = value.toReal();
        update();
    });
}

bool ToggleSwitch::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

void ToggleSwitch::nextCheckState()
{
    // Only a click by the user gets here; setChecked() from code goes to checkStateSet() alone.
    QAbstractButton::nextCheckState();
    // A click on a switch that is not visible has nothing to show, so the knob snaps into place
    // instead of animating.
    moveKnob(isVisible());
}

void ToggleSwitch::checkStateSet()
{
    moveKnob(false);
}

void ToggleSwitch::moveKnob(bool animated)
{
    const qreal target = isChecked() ? 1.0 : 0.0;
    // Stopping first lets a second click during a slide start from the knob's current place rather
    // than run against the old slide.
    m_slide->stop();
    // Adding 1 to both sides keeps qFuzzyCompare usable when the target is 0. A knob already at
    // its target snaps and starts nothing; for example, position 1.0 and target 1.0 compare 2 with
    // 2.
    if (animated && !qFuzzyCompare(m_knobPosition + 1, target + 1)) {
        m_slide->setStartValue(m_knobPosition);
        m_slide->setEndValue(target);
        m_slide->start();
    } else {
        m_knobPosition = target;
        update();
    }
}

void ToggleSwitch::hideEvent(QHideEvent *event)
{
    // A hidden switch shows its final state when it comes back, with nothing left running.
    if (isSliding())
        moveKnob(false);
    QAbstractButton::hideEvent(event);
}

void ToggleSwitch::focusInEvent(QFocusEvent *event)
{
    // Only focus from the keyboard is drawn.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void ToggleSwitch::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

bool ToggleSwitch::hitButton(const QPoint &pos) const
{
    // The whole widget rectangle counts as the click target, not just the painted track.
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const bool dark = Theme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);

    // The half-pixel inset puts the 1-pixel antialiased outline fully inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    const bool hovered = m_hover.isHovered();
    const QColor offFill = dark ? Theme::withOpacity(Qt::white, hovered ? 0.22 : 0.16)
                                : Theme::withOpacity(Qt::black, hovered ? 0.13 : 0.09);
    QColor onFill = Theme::accent(dark);
    if (hovered)
        onFill = onFill.lighter(108);
    // The track blends from the off colour to the accent as the knob travels.
    QColor fill;
    const qreal t = m_knobPosition;
    // Each channel blends linearly: with red at 0.0 when off and 0.8 when on, t = 0.25 gives 0.0 +
    // 0.8 * 0.25 = 0.2.
    fill.setRgbF(offFill.redF() + (onFill.redF() - offFill.redF()) * t,
                 offFill.greenF() + (onFill.greenF() - offFill.greenF()) * t,
                 offFill.blueF() + (onFill.blueF() - offFill.blueF()) * t,
                 offFill.alphaF() + (onFill.alphaF() - offFill.alphaF()) * t);
    // The outline fades as the knob travels and is gone once the switch is on.
    painter.setPen(QPen(Theme::withOpacity(dark ? Qt::white : Qt::black, 0.08 * (1 - t)), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    // The track is 21 high, so the knob is 18 across. It travels 37 - 18 - 3 = 16 pixels, which
    // leaves 1.5 pixels of track around it at either end.
    const qreal knobDiameter = track.height() - 3;
    const qreal travel = track.width() - knobDiameter - 3;
    const QRectF knob(track.left() + 1.5 + travel * t, track.top() + 1.5, knobDiameter, knobDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(Qt::black, 0.12));
    // A dark copy of the knob, 0.75 pixels lower, is drawn first as its shadow.
    painter.drawEllipse(knob.translated(0, 0.75));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);

    if (m_keyboardFocus) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(dark), 0.5), 2));
        // The focus ring grows the track by half a pixel, back to the widget's full rectangle.
        painter.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    }
}
