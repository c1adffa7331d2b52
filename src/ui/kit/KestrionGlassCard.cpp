/*
 * A vertical stack of rows on a rounded card painted in two layers; the card paints only its own
 * fill. Its shadow is painted by the parent through the static paintShadow, and shadowBounds gives
 * the area that shadow covers. Each move, resize, show and hide goes through shadowMoved. That
 * method remembers the geometry the shadow was last painted for and asks the parent to repaint
 * both the old and the new shadow areas.
 */
#include "KestrionGlassCard.h"

#include "KestrionCardDivider.h"
#include "SoftShadow.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// One shadow description shared by paintShadow and shadowBounds, so the area repainted matches
// what is drawn.
const SoftShadow shadow{QColor::fromRgbF(0, 0, 0, 0.035f), 14, QPointF(0, 6)};
} // namespace

KestrionGlassCard::KestrionGlassCard(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void KestrionGlassCard::addRow(QWidget *row)
{
    m_layout->addWidget(row);
}

void KestrionGlassCard::addDivider()
{
    m_layout->addWidget(new KestrionCardDivider);
}

void KestrionGlassCard::paintShadow(QPainter &painter, const QRectF &cardRect)
{
    shadow.paint(painter, cardRect, cornerRadius);
}

QRect KestrionGlassCard::shadowBounds(const QRect &cardRect)
{
    return shadow.bounds(QRectF(cardRect)).toAlignedRect();
}

void KestrionGlassCard::shadowMoved()
{
    // Qt repaints only the card's own old and new rectangles in the parent; the shadow reaches
    // past them, and would leave its old edges behind.
    const QRect now = isVisible() ? geometry() : QRect();
    // Repeated events with the same geometry and visibility cost no repaint.
    if (now == m_shadowGeometry)
        return;
    if (QWidget *parent = parentWidget()) {
        QRegion stale;
        // A null stored rectangle means no earlier shadow, as on the first show, so only the new
        // area is added.
        if (!m_shadowGeometry.isNull())
            stale += shadowBounds(m_shadowGeometry);
        if (!now.isNull())
            stale += shadowBounds(now);
        parent->update(stale);
    }
    m_shadowGeometry = now;
}

void KestrionGlassCard::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    shadowMoved();
}

void KestrionGlassCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    shadowMoved();
}

void KestrionGlassCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    shadowMoved();
}

void KestrionGlassCard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    shadowMoved();
}

void KestrionGlassCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card(rect());
    const bool dark = Theme::isDark(this);
    // The tint is painted over the fill, both on the same rounded rectangle.
    for (const QColor &layer : {Theme::material::glassFill(dark), Theme::material::glassTint(dark)}) {
        painter.setBrush(layer);
        painter.drawRoundedRect(card, cornerRadius, cornerRadius);
    }
}
