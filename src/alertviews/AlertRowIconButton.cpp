/*
 * Paints a bezel-less symbol button. The colour comes from the supplied function for the current
 * light or dark appearance and is dimmed to 45% opacity while disabled or 60% while pressed. The
 * symbol is centred in the fixed square, and a rounded accent ring is drawn just inside the edge
 * while the button has the keyboard focus.
 */
#include "AlertRowIconButton.h"

#include "ui/SymbolIcon.h"

#include <QPainter>

AlertRowIconButton::AlertRowIconButton(const QString &symbol, int symbolSize, int side, ColorForAppearance color,
                                       const QString &toolTip, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_side(side)
    , m_color(std::move(color))
{
    setFixedSize(side, side);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setFocusPolicy(Qt::TabFocus);
}

void AlertRowIconButton::paintEvent(QPaintEvent *)
{
    QColor color = m_color(Theme::isDark(this));
    // Disabled is checked first, so a disabled button that is held down still shows at 45%.
    if (!isEnabled())
        color = Theme::withOpacity(color, 0.45);
    else if (isDown())
        color = Theme::withOpacity(color, 0.6);
    QPainter painter(this);
    const QSize size(m_symbolSize, m_symbolSize);
    const QPixmap pixmap = SymbolIcon::pixmap(m_symbol, size, color, devicePixelRatioF());
    // Centring example: with a side of 28 and a symbol of 16, the symbol starts at 6, 6.
    painter.drawPixmap(QRect(QPoint((width() - m_symbolSize) / 2, (height() - m_symbolSize) / 2), size), pixmap);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(Theme::isDark(this)), 0.6), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}
