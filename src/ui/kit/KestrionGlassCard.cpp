#include "KestrionGlassCard.h"

#include "KestrionCardDivider.h"
#include "SoftShadow.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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
    paintSoftShadow(painter, cardRect, cornerRadius, 0.035, 14, 6);
}

void KestrionGlassCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card(rect());
    // On the dark backdrop the light glass is thinned, or secondary text on it would not read.
    const bool dark = Theme::isDark(this);
    painter.setBrush(Theme::withOpacity(Qt::white, dark ? 0.07 : 0.3));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
    painter.setBrush(QColor::fromRgbF(0.78f, 0.90f, 0.98f, dark ? 0.05f : 0.15f));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
}
