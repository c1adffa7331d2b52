/*
 * Keeps each row's drawn y and slides rows between layouts. layOut puts row i at i × pitch, so [a,
 * b, c] at pitch 30 sit at 0, 30 and 60. An animated change starts every known row from
 * presentedY. The animation then drives m_progress from 0 to 1, emitting moved at each step.
 */
#include "RowSlide.h"

#include "StockReorderDrag.h"

RowSlide::RowSlide(QObject *parent)
    : QObject(parent)
{
    m_move.setStartValue(0.0);
    m_move.setEndValue(1.0);
    m_move.setDuration(StockReorderDrag::previewAnimationMs);
    m_move.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        Q_EMIT moved();
    });
}

void RowSlide::layOut(const QList<QUuid> &order, qreal pitch, bool animate)
{
    UuidHash<qreal> targets;
    for (qsizetype i = 0; i < order.size(); ++i)
        targets.insert(order.at(i), qreal(i) * pitch);
    // A new pitch alone also counts as a change.
    const bool changed = order != m_order || targets != m_toY;
    if (animate && changed) {
        // Each row starts from where it is drawn now.
        UuidHash<qreal> from;
        for (auto it = targets.cbegin(); it != targets.cend(); ++it)
            from.insert(it.key(), m_toY.contains(it.key()) ? presentedY(it.key()) : it.value());
        m_fromY = from;
        m_toY = targets;
        m_order = order;
        m_progress = 0;
        m_move.stop();
        m_move.start();
    } else if (changed || !animate) {
        m_move.stop();
        m_fromY = targets;
        m_toY = targets;
        m_order = order;
        m_progress = 1;
    }
}

void RowSlide::settle()
{
    m_move.stop();
    m_progress = 1;
    m_fromY = m_toY;
}

qreal RowSlide::presentedY(const QUuid &id) const
{
    const qreal to = m_toY.value(id);
    // Ids missing from m_fromY sit at their target; unknown ids give 0.
    const qreal from = m_fromY.value(id, to);
    return from + (to - from) * m_progress;
}
