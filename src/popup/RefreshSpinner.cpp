/*
 * Implements the refresh button's face: a clockwise arrow pixmap, tinted and dimmed by state and
 * rotated about the widget centre by an angle computed from a replaceable clock. The looping
 * QVariantAnimation does not drive the angle; each of its value changes only requests a repaint.
 * setAnimating and the show and hide events all go through updateFrames, which runs the animation
 * only while the spinner is animating and visible.
 */
#include "RefreshSpinner.h"

#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QDateTime>
#include <QPainter>

#include <cmath>

namespace {
double secondsSinceReferenceDate()
{
    // 2001-01-01 00:00:00 UTC in Unix seconds.
    constexpr qint64 referenceDate = 978307200;
    // The reference date is subtracted in milliseconds and the result divided by 1000, which keeps
    // fractional seconds.
    return double(QDateTime::currentMSecsSinceEpoch() - referenceDate * 1000) / 1000.0;
}
} // namespace

RefreshSpinner::RefreshSpinner(QWidget *parent)
    : QAbstractButton(parent)
    , m_clock(&secondsSinceReferenceDate)
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("刷新"));
    setAccessibleName(QStringLiteral("刷新"));
    // The animation only paces the frames; the angle comes from the clock.
    m_frames.setStartValue(0.0);
    m_frames.setEndValue(1.0);
    m_frames.setDuration(int(turnSeconds * 1000));
    // A loop count of -1 repeats forever; each 0.75 s pass runs from 0 to 1, and every value
    // change triggers a repaint.
    m_frames.setLoopCount(-1);
    connect(&m_frames, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void RefreshSpinner::setAnimating(bool animating)
{
    // Repeated calls with the same value do nothing.
    if (m_animating == animating)
        return;
    m_animating = animating;
    updateFrames();
    update();
}

void RefreshSpinner::setClock(Clock clock)
{
    m_clock = std::move(clock);
    update();
}

void RefreshSpinner::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

double RefreshSpinner::angleAt(double seconds)
{
    // fmod keeps the sign of its input, so a negative phase is shifted up: -0.25 gives a phase of
    // 0.5 and an angle of 240°, while 1.875 gives 0.375 and 180°.
    double phase = std::fmod(seconds, turnSeconds);
    if (phase < 0)
        phase += turnSeconds;
    return phase / turnSeconds * 360.0;
}

double RefreshSpinner::angle() const
{
    // When not animating the angle is always 0, so the arrow is drawn unrotated.
    return m_animating ? angleAt(m_clock()) : 0.0;
}

void RefreshSpinner::updateFrames()
{
    // A hidden spinner runs no frames, even while it is still animating.
    if (m_animating && isVisible())
        m_frames.start();
    else
        m_frames.stop();
}

void RefreshSpinner::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    updateFrames();
}

void RefreshSpinner::hideEvent(QHideEvent *event)
{
    QAbstractButton::hideEvent(event);
    updateFrames();
}

void RefreshSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a set colour, it falls back to the secondary label colour of the current appearance.
    QColor color = m_color.isValid() ? m_color : Theme::label(Theme::Label::secondary, Theme::isDark(this));
    // Disabled takes precedence over pressed: disabled dims to 0.6 opacity, pressed to 0.55.
    if (!isEnabled())
        color = Theme::withOpacity(color, 0.6);
    else if (isDown())
        color = Theme::withOpacity(color, 0.55);
    const QPixmap arrow = SymbolIcon::pixmap(QStringLiteral("arrow.clockwise"), QSize(symbolSize, symbolSize), color,
                                             devicePixelRatioF());
    // Translating to the centre first makes the rotation turn the arrow about its middle; the
    // pixmap is then drawn centred on the origin.
    painter.translate(QRectF(rect()).center());
    painter.rotate(angle());
    painter.drawPixmap(QRectF(-symbolSize / 2.0, -symbolSize / 2.0, symbolSize, symbolSize), arrow, arrow.rect());
}
