#pragma once

#include "marketdata/records/UuidKey.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>
#include <QVariantAnimation>

/// Where the rows of a reorderable list are drawn. A new layout slides every row from where it
/// is drawn now to its new place over the reorder preview's time; a row new to the list appears
/// in its place. The animation runs only while rows move.
class RowSlide final : public QObject
{
    Q_OBJECT

public:
    explicit RowSlide(QObject *parent = nullptr);

    /// Lays the rows out in `order`, `pitch` apart from 0. Slides when `animate` and the layout
    /// changed; otherwise every row is put in its place at once.
    void layOut(const QList<QUuid> &order, qreal pitch, bool animate);
    /// Ends a slide under way with every row in its place.
    void settle();

    const QList<QUuid> &order() const { return m_order; }
    bool contains(const QUuid &id) const { return m_toY.contains(id); }
    /// The row's place once the slide ends.
    qreal targetY(const QUuid &id) const { return m_toY.value(id); }
    /// Where the row is drawn now.
    qreal presentedY(const QUuid &id) const;
    bool isSliding() const { return m_move.state() == QAbstractAnimation::Running; }

Q_SIGNALS:
    /// The rows moved on during a slide: the list repaints.
    void moved();

private:
    QList<QUuid> m_order;
    UuidHash<qreal> m_fromY;
    UuidHash<qreal> m_toY;
    qreal m_progress = 1;
    QVariantAnimation m_move;
};
