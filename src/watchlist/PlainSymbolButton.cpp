#include "PlainSymbolButton.h"

#include "ui/SymbolIcon.h"

#include <QEnterEvent>
#include <QPainter>

PlainSymbolButton::PlainSymbolButton(QString symbolName, int symbolSize, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbolName(std::move(symbolName))
    , m_symbolSize(symbolSize)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

QSize PlainSymbolButton::sizeHint() const
{
    return {m_symbolSize, m_symbolSize};
}

void PlainSymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = Theme::isDark(this);
    QColor color = Theme::label(m_hovered ? Theme::Label::primary : Theme::Label::secondary, dark);
    if (isDown())
        color = Theme::text(dark);
    if (!isEnabled())
        color = Theme::withOpacity(color, 0.5);
    const QPixmap symbol = SymbolIcon::pixmap(m_symbolName, size(), color, devicePixelRatioF());
    painter.drawPixmap(rect(), symbol);
}

void PlainSymbolButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PlainSymbolButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PlainSymbolButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_hovered = false;
    QAbstractButton::changeEvent(event);
}

void PlainSymbolButton::hideEvent(QHideEvent *event)
{
    m_hovered = false;
    QAbstractButton::hideEvent(event);
}
