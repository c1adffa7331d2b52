/*
 * Shows a 16-pixel ring of eight ticks that rotates only while the widget is visible. A looping
 * animation runs from 0 to 8 every 800 ms; each value is truncated to a tick step, and a repaint
 * happens only when that step changes, which is about ten times per second. The show and hide
 * events start and stop the animation. paintEvent fades each tick by how far it lags behind the
 * current step.
 */
#include "LoadingSpinner.h"

#include "ui/Theme.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int tickCount = 8;
} // namespace

LoadingSpinner::LoadingSpinner(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
    // Mouse events pass through to whatever lies under the spinner.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation.setStartValue(0);
    m_animation.setEndValue(tickCount);
    m_animation.setDuration(800);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The modulo folds the end value 8 back onto tick 0.
        const int step = value.toInt() % tickCount;
        if (step != m_step) {
            m_step = step;
            update();
        }
    });
}

void LoadingSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation.start();
}

void LoadingSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation.stop();
}

void LoadingSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::text(Theme::isDark(this));
    const QPointF center = QRectF(rect()).center();
    const double outer = std::min(width(), height()) / 2.0;
    for (int i = 0; i < tickCount; ++i) {
        // The newest tick is the darkest; the others fade behind it.
        const int age = (m_step - i + tickCount) % tickCount;
        QColor tick = color;
        tick.setAlphaF(0.85 - 0.7 * age / double(tickCount - 1));
        painter.setPen(QPen(tick, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Subtracting π/2 puts tick 0 at the top; because y grows downward, later ticks run
        // clockwise.
        const double angle = 2 * M_PI * i / tickCount - M_PI / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // Ticks run from 45% of the radius to 1 pixel inside the edge, which leaves room for the
        // round cap.
        painter.drawLine(center + direction * outer * 0.45, center + direction * (outer - 1));
    }
}
