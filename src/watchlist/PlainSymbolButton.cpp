/*
 * A square button drawn only as a symbol pixmap, whose colour follows hover, press and enabled
 * state, sized once from the side given at construction.
 */
#include "PlainSymbolButton.h"

#include "ui/SymbolIcon.h"

#include <QPainter>

PlainSymbolButton::PlainSymbolButton(QString symbolName, int symbolSize, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbolName(std::move(symbolName))
    , m_symbolSize(symbolSize)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    // The fixed size is the square from sizeHint, taken once here because the symbol size never
    // changes afterwards.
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
    QColor color = Theme::label(m_hover.isHovered() ? Theme::Label::primary : Theme::Label::secondary, dark);
    // Pressing overrides the hover colour with the text colour; a disabled button then dims
    // whichever colour was chosen.
    if (isDown())
        color = Theme::text(dark);
    if (!isEnabled())
        color = Theme::withOpacity(color, 0.5);
    const QPixmap symbol = SymbolIcon::pixmap(m_symbolName, size(), color, devicePixelRatioF());
    painter.drawPixmap(rect(), symbol);
}
