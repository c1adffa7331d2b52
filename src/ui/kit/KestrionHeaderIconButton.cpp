/*
 * A square icon button whose tile fades in under the pointer and whose symbol can spin in whole
 * turns. m_turn moves m_rotation through 360 degrees per turn. endTurn snaps to the turn's end and
 * then either starts another turn, while m_keepRotating holds and the button is visible, or ends
 * the spin. setRotating, a click when rotatesOnAction is set, and showEvent start a spin;
 * hideEvent cancels it at the current turn's end angle. A second animation moves m_hoverProgress
 * towards the hover tracker's state, and paintEvent uses that progress to mix the tile and the two
 * symbol colours.
 */
#include "KestrionHeaderIconButton.h"

#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <utility>

namespace {
constexpr int hoverFadeDuration = 120;
constexpr int symbolSize = 16;
constexpr qreal cornerRadius = 8;
} // namespace

KestrionHeaderIconButton::KestrionHeaderIconButton(const QString &systemName, const QString &helpText, QWidget *parent)
    : QAbstractButton(parent)
    , m_systemName(systemName)
    , m_hoverFade(new QVariantAnimation(this))
    , m_turn(new QVariantAnimation(this))
{
    setFixedSize(side, side);
    setToolTip(helpText);
    setAccessibleName(helpText);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);

    m_hoverFade->setDuration(hoverFadeDuration);
    m_hoverFade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_hoverFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_hoverProgress = value.toReal();
        update();
    });

    m_turn->setEasingCurve(QEasingCurve::Linear);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rotation = value.toReal();
        update();
    });
    // Each completed turn comes here to decide whether another follows.
    connect(m_turn, &QVariantAnimation::finished, this, &KestrionHeaderIconButton::endTurn);

    // Connected before any owner's handler, so the spin starts before the click's work.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_rotatesOnAction)
            startRotation();
    });
}

void KestrionHeaderIconButton::setShowsBorder(bool showsBorder)
{
    if (m_showsBorder == showsBorder)
        return;
    m_showsBorder = showsBorder;
    update();
}

void KestrionHeaderIconButton::setRotating(bool rotating)
{
    if (m_rotating == rotating)
        return;
    m_rotating = rotating;
    // A turn under way finishes either way; the loop decides at its end.
    m_keepRotating = rotating;
    // A hidden button only records the state; showEvent starts the spin when the button appears.
    if (rotating && isVisible())
        startRotation();
    update(); // the disabled opacity depends on it
}

qreal KestrionHeaderIconButton::paintOpacity() const
{
    if (isEnabled())
        return 1.0;
    return m_rotating ? 0.65 : 0.45;
}

void KestrionHeaderIconButton::startRotation()
{
    // A start while already spinning is ignored, so repeated clicks neither restart the turn nor
    // reset its angle.
    if (m_spinning)
        return;
    m_spinning = true;
    startTurn();
}

void KestrionHeaderIconButton::startTurn()
{
    // Each turn is relative to the current angle, so the angle keeps growing: a third turn from 0
    // runs from 720 to 1080.
    m_turnEnd = m_rotation + 360;
    // The duration is read when each turn starts, so setTurnDuration takes effect from the next
    // turn.
    m_turn->setDuration(m_turnDuration);
    m_turn->setStartValue(m_rotation);
    m_turn->setEndValue(m_turnEnd);
    m_turn->start();
}

void KestrionHeaderIconButton::endTurn()
{
    // Snapping to the exact end angle leaves the symbol at a whole multiple of 360, upright,
    // before any next turn starts from it.
    m_rotation = m_turnEnd;
    update();
    Q_EMIT turnCompleted();
    // A spin started by a click alone has m_keepRotating false, so it stops after this one turn.
    if (m_keepRotating && isVisible()) {
        startTurn();
        return;
    }
    m_spinning = false;
    Q_EMIT spinEnded();
}

void KestrionHeaderIconButton::cancelSpin()
{
    if (!m_spinning)
        return;
    // Stopping does not emit finished; the symbol jumps to where its turn would have ended.
    m_turn->stop();
    m_rotation = m_turnEnd;
    m_spinning = false;
    Q_EMIT spinEnded();
}

void KestrionHeaderIconButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    // Brings the loop back in line with the owner's busy state, which may have changed while the
    // button was hidden.
    m_keepRotating = m_rotating;
    if (m_rotating)
        startRotation();
}

void KestrionHeaderIconButton::hideEvent(QHideEvent *event)
{
    cancelSpin();
    // A hover fade still under way ends where it was going.
    fadeHover(false);
    QAbstractButton::hideEvent(event);
}

void KestrionHeaderIconButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void KestrionHeaderIconButton::focusInEvent(QFocusEvent *event)
{
    // Only focus from the keyboard is drawn.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void KestrionHeaderIconButton::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void KestrionHeaderIconButton::fadeHover(bool animated)
{
    const qreal target = m_hover.isHovered() ? 1.0 : 0.0;
    // When the look already rests at its target with no fade running, there is nothing to do; a
    // running fade is stopped and given the new target.
    if (m_hoverFade->state() != QAbstractAnimation::Running && m_hoverProgress == target)
        return;
    m_hoverFade->stop();
    // A hidden button, or a hover change not caused by the pointer (animated is false), jumps
    // straight to the target.
    if (animated && isVisible()) {
        m_hoverFade->setStartValue(m_hoverProgress);
        m_hoverFade->setEndValue(target);
        m_hoverFade->start();
    } else {
        m_hoverProgress = target;
        update();
    }
}

void KestrionHeaderIconButton::paintEvent(QPaintEvent *)
{
    const bool dark = Theme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(paintOpacity());

    const qreal h = m_hoverProgress;
    // Without a border the resting tile is invisible; hover raises the fill to 0.08 and the stroke
    // to 0.18. Halfway with a border, the fill is 0.025 + 0.055 * 0.5 = 0.0525.
    const qreal restFill = m_showsBorder ? 0.025 : 0.0;
    const qreal restStroke = m_showsBorder ? 0.14 : 0.0;
    const qreal fill = restFill + (0.08 - restFill) * h;
    const qreal stroke = restStroke + (0.18 - restStroke) * h;
    const QRectF tile = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    // At rest without a border both are 0, and no tile is drawn.
    if (fill > 0 || stroke > 0) {
        painter.setBrush(Theme::withOpacity(Theme::text(dark), fill));
        painter.setPen(stroke > 0 ? QPen(Theme::withOpacity(Theme::text(dark), stroke), 0.5) : QPen(Qt::NoPen));
        painter.drawRoundedRect(tile, cornerRadius, cornerRadius);
    }
    if (m_keyboardFocus) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(dark), 0.6), 1.5));
        painter.drawRoundedRect(tile.adjusted(0.75, 0.75, -0.75, -0.75), cornerRadius, cornerRadius);
    }

    // The symbol turns about the widget's centre, where its box is centred.
    painter.translate(QRectF(rect()).center());
    painter.rotate(m_rotation);
    const QRectF target(-symbolSize / 2.0, -symbolSize / 2.0, symbolSize, symbolSize);
    // The base opacity, which includes the disabled dimming, is kept so each symbol layer scales
    // it rather than replacing it.
    const qreal opacity = painter.opacity();
    // The secondary look fades out as the primary fades in.
    const std::pair<Theme::Label, qreal> looks[] = {{Theme::Label::secondary, 1 - h}, {Theme::Label::primary, h}};
    for (const auto &[level, share] : looks) {
        if (share <= 0)
            continue;
        const QPixmap symbol = SymbolIcon::pixmap(m_systemName, QSize(symbolSize, symbolSize),
                                                  Theme::label(level, dark), devicePixelRatioF());
        painter.setOpacity(opacity * share);
        painter.drawPixmap(target, symbol, QRectF(symbol.rect()));
    }
}
