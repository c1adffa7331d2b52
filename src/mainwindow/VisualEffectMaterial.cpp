/*
 * Paints a material as one flat fill of its colour over the widget's whole rectangle, choosing
 * light or dark from the theme at each paint. The static color and paint let other views draw the
 * same material without a widget of their own.
 */
#include "VisualEffectMaterial.h"

#include "ui/Theme.h"

#include <QPainter>

VisualEffectMaterial::VisualEffectMaterial(Material material, QWidget *parent)
    : QWidget(parent)
    , m_material(material)
{
    // Mouse events pass through to whatever lies below, since this layer is only a background.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VisualEffectMaterial::setMaterial(Material material)
{
    // The same material needs no repaint.
    if (m_material == material)
        return;
    m_material = material;
    update();
}

QColor VisualEffectMaterial::color(Material material, bool dark)
{
    switch (material) {
    case Material::underWindowBackground: return dark ? QColor(0x1f, 0x1f, 0x21) : QColor(0xea, 0xea, 0xec);
    // hudWindow ignores `dark` and has the same colour in both appearances.
    case Material::hudWindow: return QColor(0x2c, 0x2c, 0x2e);
    case Material::popover: return dark ? QColor(0x2a, 0x2a, 0x2c) : QColor(0xf4, 0xf4, 0xf5);
    case Material::regular: return dark ? QColor(0x32, 0x32, 0x34) : QColor(0xf7, 0xf7, 0xf8);
    }
    // Reached only for a value outside the enum's listed cases.
    return dark ? Qt::black : Qt::white;
}

void VisualEffectMaterial::paint(QPainter &painter, const QRectF &rect, Material material, bool dark)
{
    painter.fillRect(rect, color(material, dark));
}

void VisualEffectMaterial::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_material, Theme::isDark(this));
}
