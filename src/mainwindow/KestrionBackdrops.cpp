#include "KestrionBackdrops.h"

#include "VisualEffectMaterial.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QColor rgb(float red, float green, float blue, float opacity)
{
    return QColor::fromRgbF(red, green, blue, opacity);
}

QColor windowBackgroundColor(bool dark)
{
    return dark ? QColor(0x32, 0x32, 0x34) : QColor(0xec, 0xec, 0xec);
}

QColor controlBackgroundColor(bool dark)
{
    return dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(0xff, 0xff, 0xff);
}

void paintVerticalGradient(QPainter &painter, const QRectF &rect, const QColor &top, const QColor &middle,
                           const QColor &bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(0.5, middle);
    gradient.setColorAt(1.0, bottom);
    painter.fillRect(rect, gradient);
}

QColor withAlpha(QColor color, float opacity)
{
    color.setAlphaF(opacity);
    return color;
}

} // namespace

namespace kestrionbackdrop {

void paintWindow(QPainter &painter, const QRectF &rect, bool dark)
{
    VisualEffectMaterial::paint(painter, rect, VisualEffectMaterial::Material::underWindowBackground, dark);
    painter.fillRect(rect, withAlpha(windowBackgroundColor(dark), 0.38f));
    paintVerticalGradient(painter, rect, rgb(1, 1, 1, 0.12f), rgb(0.69f, 0.84f, 0.93f, 0.2f),
                          rgb(0.78f, 0.90f, 0.88f, 0.14f));
}

void paintDetail(QPainter &painter, const QRectF &rect, bool dark)
{
    VisualEffectMaterial::paint(painter, rect, VisualEffectMaterial::Material::underWindowBackground, dark);
    painter.fillRect(rect, withAlpha(controlBackgroundColor(dark), 0.3f));
    paintVerticalGradient(painter, rect, rgb(1, 1, 1, 0.1f), rgb(0.72f, 0.85f, 0.94f, 0.2f),
                          rgb(0.82f, 0.92f, 0.89f, 0.12f));
}

void paintSidebar(QPainter &painter, const QRectF &rect)
{
    VisualEffectMaterial::paint(painter, rect, VisualEffectMaterial::Material::hudWindow, true);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    painter.fillRect(rect, rgb(0.29f, 0.29f, 0.29f, 0.1f));
    painter.restore();
    painter.fillRect(rect, rgb(0, 0, 0, 0.52f));
    paintVerticalGradient(painter, rect, rgb(0.29f, 0.29f, 0.29f, 0.08f), rgb(0.15f, 0.15f, 0.16f, 0.40f),
                          rgb(0.14f, 0.14f, 0.14f, 0.42f));
}

} // namespace kestrionbackdrop
