/*
 * A fixed-size widget that paints one named symbol, asking its colour function on every paint so
 * the tint follows the current light or dark appearance without being set again.
 */
#include "SymbolLabel.h"

#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QPainter>

SymbolLabel::SymbolLabel(QString symbolName, int side, ColorForAppearance color, QWidget *parent)
    : QWidget(parent)
    , m_symbolName(std::move(symbolName))
    , m_side(side)
    , m_color(std::move(color))
{
    setFixedSize(side, side);
}

void SymbolLabel::setSymbol(const QString &symbolName)
{
    // Skips the repaint for an unchanged symbol; setColor cannot make this check because
    // std::function values are not comparable.
    if (m_symbolName == symbolName)
        return;
    m_symbolName = symbolName;
    update();
}

void SymbolLabel::setColor(ColorForAppearance color)
{
    m_color = std::move(color);
    update();
}

void SymbolLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(),
                       SymbolIcon::pixmap(m_symbolName, size(), m_color(Theme::isDark(this)), devicePixelRatioF()));
}
