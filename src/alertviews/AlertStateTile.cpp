/*
 * Paints a rule's state on a fixed square tile. The tone picks a colour, which fills a rounded
 * square at 13% opacity, and the bell symbol is drawn on it in the full colour. setState stores
 * the tone and the bell and repaints only when either of them changes.
 */
#include "AlertStateTile.h"

#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QPainter>

namespace {
constexpr qreal cornerRadius = 10;
constexpr int symbolSize = 18;
} // namespace

QColor alertToneColor(AlertRuleTone tone, bool dark)
{
    switch (tone) {
    case AlertRuleTone::armed: return Theme::system(Theme::SystemColor::green, dark);
    case AlertRuleTone::fired: return Theme::system(Theme::SystemColor::orange, dark);
    // Secondary leaves the switch and shares the label colour below it with any value the cases do
    // not match.
    case AlertRuleTone::secondary: break;
    }
    return Theme::label(Theme::Label::secondary, dark);
}

AlertStateTile::AlertStateTile(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
}

void AlertStateTile::setState(AlertRuleTone tone, bool bellOn)
{
    // An unchanged state skips the repaint.
    if (tone == m_tone && bellOn == m_bellOn)
        return;
    m_tone = tone;
    m_bellOn = bellOn;
    update();
}

QString AlertStateTile::symbol() const
{
    return m_bellOn ? QStringLiteral("bell.fill") : QStringLiteral("bell.slash.fill");
}

void AlertStateTile::paintEvent(QPaintEvent *)
{
    const QColor color = alertToneColor(m_tone, Theme::isDark(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(color, 0.13));
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    const QPixmap bell = SymbolIcon::pixmap(symbol(), QSize(symbolSize, symbolSize), color, devicePixelRatioF());
    // Centres the 18-pixel symbol: on the 40-pixel tile its top-left corner is at (11, 11).
    const QPoint topLeft((width() - symbolSize) / 2, (height() - symbolSize) / 2);
    painter.drawPixmap(QRect(topLeft, QSize(symbolSize, symbolSize)), bell);
}
