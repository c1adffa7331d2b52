/*
 * A fixed-size, mouse-transparent widget that draws one rounded tile with a centred symbol. It
 * does so through the static paint, which other views can also call with any rectangle and style.
 */
#include "KestrionIconTile.h"

#include "ui/AccessibleElements.h"
#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QPainter>

KestrionIconTile::KestrionIconTile(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(std::move(style))
{
    setFixedSize(m_style.side, m_style.side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row or header beside the tile says what it stands for.
    accessibleelements::markDecorative(this);
}

void KestrionIconTile::paint(QPainter &painter, const QRectF &rect, const Style &style, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A style with no fill function is filled white.
    const QColor fill = style.fill ? style.fill(dark) : QColor(Qt::white);
    if (style.flatFill)
        painter.setBrush(fill);
    else
        painter.setBrush(Theme::standardGradient(fill, rect));
    painter.drawRoundedRect(rect, style.cornerRadius, style.cornerRadius);

    if (!style.symbol.isEmpty()) {
        // The symbol is rendered at the device's pixel ratio, or 1 when the painter has no device,
        // so it stays sharp on high-density screens.
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QSize box(style.symbolSize, style.symbolSize);
        const QPixmap symbol = SymbolIcon::pixmap(style.symbol, box, style.symbolColor(dark), dpr);
        // The symbol is centred in rect: a 16-pixel box in a 32-pixel tile at the origin lands at
        // (8, 8).
        const QRectF target(rect.center() - QPointF(box.width() / 2.0, box.height() / 2.0), QSizeF(box));
        painter.drawPixmap(target, symbol, QRectF(symbol.rect()));
    }
    painter.restore();
}

void KestrionIconTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_style, Theme::isDark(this));
}
