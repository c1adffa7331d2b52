#include "ReorderFloatingCopy.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
/// Room around the row for the scale and the shadow.
int margin()
{
    return int(std::ceil(ReorderFloatingCopy::shadowRadius * 2 + ReorderFloatingCopy::shadowOffsetY));
}
} // namespace

ReorderFloatingCopy::ReorderFloatingCopy(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void ReorderFloatingCopy::setRowPainter(RowPainter painter)
{
    m_rowPainter = std::move(painter);
    update();
}

void ReorderFloatingCopy::showAt(const QPointF &center, const QSizeF &rowSize, const QRectF &bounds)
{
    m_center = center;
    m_rowSize = rowSize;
    m_bounds = bounds;
    const int m = margin();
    const QRect area = QRectF(center.x() - rowSize.width() / 2 - m, center.y() - rowSize.height() / 2 - m,
                              rowSize.width() + 2 * m, rowSize.height() + 2 * m)
                           .toAlignedRect();
    setGeometry(area);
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
    return own.intersected(QRectF(own.left(), m_bounds.top(), own.width(), m_bounds.height()));
}

QPixmap ReorderFloatingCopy::shadow(const QSizeF &rowSize)
{
    if (m_shadowRowSize == rowSize && !m_shadow.isNull())
        return m_shadow;
    // A blur of the card's outline, built once per size from concentric outlines whose
    // strength falls off with the distance from the card.
    const int m = margin();
    QPixmap pixmap(QSizeF(rowSize.width() + 2 * m, rowSize.height() + 2 * m).toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card(m, m, rowSize.width(), rowSize.height());
    const int steps = int(shadowRadius);
    for (int i = steps; i >= 1; --i) {
        const qreal spread = i;
        const qreal falloff = 1.0 - qreal(i) / (steps + 1);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(shadowOpacity * falloff * falloff / 3.0)));
        painter.drawRoundedRect(card.adjusted(-spread, -spread, spread, spread), cornerRadius + spread,
                                cornerRadius + spread);
    }
    painter.end();
    m_shadow = pixmap;
    m_shadowRowSize = rowSize;
    return m_shadow;
}

void ReorderFloatingCopy::paintEvent(QPaintEvent *)
{
    if (m_rowSize.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(visibleArea().translated(-QPointF(pos())));
    const QPointF center = m_center - QPointF(pos());
    painter.translate(center);
    painter.scale(scale, scale);
    const QRectF row(-m_rowSize.width() / 2, -m_rowSize.height() / 2, m_rowSize.width(), m_rowSize.height());
    const int m = margin();
    painter.drawPixmap(row.topLeft() + QPointF(-m, -m + shadowOffsetY), shadow(m_rowSize));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, float(cardOpacity)));
    painter.drawRoundedRect(row, cornerRadius, cornerRadius);
    if (m_rowPainter)
        m_rowPainter(painter, row);
}
