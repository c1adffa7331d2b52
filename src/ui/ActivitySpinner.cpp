/*
 * A ring of spokes is drawn with brightness trailing behind a leading spoke, which a looping
 * QVariantAnimation advances by counting from 0 to spokeCount each period. The animation starts in
 * showEvent and stops in hideEvent, and its handler repaints only when the leading spoke actually
 * changes.
 */
#include "ActivitySpinner.h"

#include "Theme.h"

#include <QPainter>

#include <cmath>

ActivitySpinner::ActivitySpinner(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setStartValue(0);
    m_turn.setEndValue(spokeCount);
    m_turn.setDuration(periodMs);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The end value equals spokeCount, so the modulo folds it back to spoke 0.
        const int spoke = value.toInt() % spokeCount;
        if (spoke == m_leadingSpoke)
            return;
        m_leadingSpoke = spoke;
        update();
    });
}

void ActivitySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn.start();
}

void ActivitySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn.stop();
}

void ActivitySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::text(Theme::isDark(this));
    const qreal radius = m_diameter / 2.0;
    const qreal spokeWidth = std::max(1.5, m_diameter / 9.0);
    QPen pen(color, spokeWidth, Qt::SolidLine, Qt::RoundCap);
    // For a 16-pixel widget rect().center() is (7, 7), and the half-pixel offset moves the origin
    // to the true centre at (7.5, 7.5).
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    for (int i = 0; i < spokeCount; ++i) {
        // The leading spoke is brightest; the ones behind it trail off.
        const int behind = (m_leadingSpoke - i + spokeCount) % spokeCount;
        pen.setColor(Theme::withOpacity(color, 0.85 - 0.6 * behind / (spokeCount - 1)));
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / spokeCount);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius + spokeWidth / 2));
        painter.restore();
    }
}
