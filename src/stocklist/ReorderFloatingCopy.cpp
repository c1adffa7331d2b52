/*
 * Draws the floating copy of a dragged row and sizes itself around it. showAt records the centre,
 * row size and bounds, then sets the widget's geometry to cover the scaled card and its shadow.
 * paintEvent clips to the band of those bounds, paints the shadow, then translates and scales so
 * the row painter draws in unscaled row coordinates. rowGeometry and visibleArea report empty
 * while the copy is hidden.
 */
#include "ReorderFloatingCopy.h"

#include <QPainter>

const SoftShadow ReorderFloatingCopy::shadow{QColor::fromRgbF(0, 0, 0, 0.18f), 9, QPointF(0, 4)};

ReorderFloatingCopy::ReorderFloatingCopy(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to the widgets under the copy.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void ReorderFloatingCopy::setRowPainter(RowPainter painter)
{
    m_rowPainter = std::move(painter);
    update();
}

void ReorderFloatingCopy::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void ReorderFloatingCopy::showAt(const QPointF &center, const QSizeF &rowSize, const QRectF &bounds)
{
    m_center = center;
    m_rowSize = rowSize;
    m_bounds = bounds;
    // For a 300×40 row, this gives a 307.5×41 card centred on `center`.
    const QSizeF scaled = rowSize * scale;
    const QRectF card(center - QPointF(scaled.width(), scaled.height()) / 2, scaled);
    // The widget must hold both the card and the area shadow.bounds gives for it, rounded outward
    // to whole pixels.
    setGeometry(shadow.bounds(card).united(card).toAlignedRect());
    raise();
    show();
    update();
}

QRectF ReorderFloatingCopy::rowGeometry() const
{
    if (isHidden())
        return {};
    return QRectF(m_center.x() - m_rowSize.width() / 2, m_center.y() - m_rowSize.height() / 2, m_rowSize.width(),
                  m_rowSize.height());
}

QRectF ReorderFloatingCopy::visibleArea() const
{
    if (isHidden())
        return {};
    const QRectF own(geometry());
    // Only the top and bottom are cut to the bounds; the sides keep the copy's full width.
    return own.intersected(QRectF(own.left(), m_bounds.top(), own.width(), m_bounds.height()));
}

QRectF ReorderFloatingCopy::card() const
{
    const QSizeF scaled = m_rowSize * scale;
    // The same card as in showAt, moved from the parent's coordinates into the copy's own.
    return QRectF(m_center - QPointF(pos()) - QPointF(scaled.width(), scaled.height()) / 2, scaled);
}

void ReorderFloatingCopy::paintEvent(QPaintEvent *)
{
    // Nothing is drawn before showAt has given a row size.
    if (m_rowSize.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(visibleArea().translated(-QPointF(pos())));
    // The shadow falls from the card as it is shown, scaled; its blur and offset stay as they are.
    shadow.paint(painter, card(), m_cornerRadius * scale);
    // After this translation and scale, the row is centred on the origin at its unscaled size, and
    // the unscaled corner radius comes out scaled.
    painter.translate(m_center - QPointF(pos()));
    painter.scale(scale, scale);
    const QRectF row(-m_rowSize.width() / 2, -m_rowSize.height() / 2, m_rowSize.width(), m_rowSize.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, float(cardOpacity)));
    painter.drawRoundedRect(row, m_cornerRadius, m_cornerRadius);
    if (m_rowPainter)
        m_rowPainter(painter, row);
}
