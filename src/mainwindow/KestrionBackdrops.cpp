/*
 * Paints each backdrop in layers: an opaque material fill, then a translucent tint, then a
 * top-to-bottom three-stop gradient. The window and detail backdrops follow the dark flag through
 * Theme. The sidebar takes no flag: it stacks a hud material, an overlay-blended grey, a 52% black
 * veil and a darker gradient.
 */
#include "KestrionBackdrops.h"

#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QColor rgb(float red, float green, float blue, float opacity)
{
    return QColor::fromRgbF(red, green, blue, opacity);
}

void paintVerticalGradient(QPainter &painter, const QRectF &rect, const QColor &top, const QColor &middle,
                           const QColor &bottom)
{
    // Running from top-left to bottom-left, the gradient varies only vertically, with the middle
    // colour at half height.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(0.5, middle);
    gradient.setColorAt(1.0, bottom);
    painter.fillRect(rect, gradient);
}

} // namespace

namespace kestrionbackdrop {

void paintWindow(QPainter &painter, const QRectF &rect, bool dark)
{
    painter.fillRect(rect, Theme::material::underWindowBackground(dark));
    painter.fillRect(rect, Theme::withOpacity(Theme::material::windowBackground(dark), 0.38));
    paintVerticalGradient(painter, rect, rgb(1, 1, 1, 0.12f), rgb(0.69f, 0.84f, 0.93f, 0.2f),
                          rgb(0.78f, 0.90f, 0.88f, 0.14f));
}

void paintDetail(QPainter &painter, const QRectF &rect, bool dark)
{
    painter.fillRect(rect, Theme::material::underWindowBackground(dark));
    painter.fillRect(rect, Theme::withOpacity(Theme::material::controlBackground(dark), 0.3));
    paintVerticalGradient(painter, rect, rgb(1, 1, 1, 0.1f), rgb(0.72f, 0.85f, 0.94f, 0.2f),
                          rgb(0.82f, 0.92f, 0.89f, 0.12f));
}

void paintSidebar(QPainter &painter, const QRectF &rect)
{
    painter.fillRect(rect, Theme::material::hudWindow());
    painter.save();
    // save and restore confine the overlay blend to this one fill; the veil and gradient after it
    // composite normally.
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    painter.fillRect(rect, rgb(0.29f, 0.29f, 0.29f, 0.1f));
    painter.restore();
    painter.fillRect(rect, rgb(0, 0, 0, 0.52f));
    paintVerticalGradient(painter, rect, rgb(0.29f, 0.29f, 0.29f, 0.08f), rgb(0.15f, 0.15f, 0.16f, 0.40f),
                          rgb(0.14f, 0.14f, 0.14f, 0.42f));
}

} // namespace kestrionbackdrop
