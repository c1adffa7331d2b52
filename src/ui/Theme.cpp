#include "Theme.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace Theme {

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool isDark(const QWidget *widget)
{
    return widget && isDark(widget->palette());
}

QColor text(bool dark)
{
    return dark ? QColor(0xff, 0xff, 0xff) : QColor(0x00, 0x00, 0x00);
}

QColor label(Label level, bool dark)
{
    switch (level) {
    case Label::primary: return withOpacity(text(dark), 0.85);
    case Label::secondary: return withOpacity(text(dark), 0.50);
    case Label::tertiary: return withOpacity(text(dark), 0.26);
    case Label::quaternary: return withOpacity(text(dark), 0.10);
    }
    return text(dark);
}

QColor system(SystemColor color, bool dark)
{
    switch (color) {
    case SystemColor::red: return dark ? QColor(0xff, 0x45, 0x3a) : QColor(0xff, 0x3b, 0x30);
    case SystemColor::orange: return dark ? QColor(0xff, 0x9f, 0x0a) : QColor(0xff, 0x95, 0x00);
    case SystemColor::yellow: return dark ? QColor(0xff, 0xd6, 0x0a) : QColor(0xff, 0xcc, 0x00);
    case SystemColor::green: return dark ? QColor(0x30, 0xd1, 0x58) : QColor(0x34, 0xc7, 0x59);
    case SystemColor::teal: return dark ? QColor(0x40, 0xc8, 0xe0) : QColor(0x30, 0xb0, 0xc7);
    case SystemColor::blue: return dark ? QColor(0x0a, 0x84, 0xff) : QColor(0x00, 0x7a, 0xff);
    case SystemColor::purple: return dark ? QColor(0xbf, 0x5a, 0xf2) : QColor(0xaf, 0x52, 0xde);
    }
    return text(dark);
}

QColor accent(bool dark)
{
    return system(SystemColor::blue, dark);
}

QColor brandBlue()
{
    return QColor::fromRgbF(0.08f, 0.44f, 0.95f);
}

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(std::clamp(color.alphaF() * opacity, 0.0, 1.0));
    return color;
}

QColor monogramTileFill(const QColor &changeTint, bool dark)
{
    if (!dark)
        return changeTint;
    // Opaque, so the glyph reads the same on the dark popup and on the lighter glass cards.
    constexpr float wash = 0.18f;
    const QColor base(0x1c, 0x1c, 0x1e);
    const auto mix = [&](float under, float over) { return under + (over - under) * wash; };
    return QColor::fromRgbF(mix(base.redF(), changeTint.redF()), mix(base.greenF(), changeTint.greenF()),
                            mix(base.blueF(), changeTint.blueF()));
}

QLinearGradient standardGradient(const QColor &color, const QRectF &rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, color.lighter(112));
    gradient.setColorAt(1.0, color.darker(108));
    return gradient;
}

int pixelSize(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle: return 26;
    case TextStyle::title: return 22;
    case TextStyle::title2: return 17;
    case TextStyle::title3: return 15;
    case TextStyle::headline:
    case TextStyle::body: return 13;
    case TextStyle::callout: return 12;
    case TextStyle::subheadline: return 11;
    case TextStyle::footnote:
    case TextStyle::caption:
    case TextStyle::caption2: return 10;
    }
    return 13;
}

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont result;
    result.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"), QStringLiteral("sans-serif")});
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
}

QFont font(TextStyle style, QFont::Weight weight)
{
    return font(pixelSize(style), weight);
}

QFont font(TextStyle style)
{
    return font(style, style == TextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

} // namespace Theme
