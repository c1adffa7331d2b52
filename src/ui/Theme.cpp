/*
 * Answers the views' colour and font questions with fixed values, most of them picking one of two
 * constants by an appearance flag. isDark decides that flag from a palette by comparing window and
 * text lightness. The change colours map a change's sign to rise or fall colours, swapped between
 * the chinese style and the other non-monochrome style. The text styles map to pixel sizes, and
 * font builds the one family fallback list every style shares.
 */
#include "Theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace Theme {

bool isDark(const QPalette &palette)
{
    // E.g. window lightness 30 against text 230 reads as dark; equal lightness reads as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool isDark(const QWidget *widget)
{
    // A null widget reads as light.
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
    // A value outside the enumeration falls back to the opaque text colour.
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

QColor riseTextColor(bool dark)
{
    // Built once, on the first call.
    static const QColor light = QColor::fromRgbF(0.76f, 0.25f, 0.27f);
    static const QColor onDark(0xff, 0x8a, 0x82);
    return dark ? onDark : light;
}

QColor fallTextColor(bool dark)
{
    static const QColor light = QColor::fromRgbF(0.18f, 0.50f, 0.31f);
    static const QColor onDark(0x52, 0xcc, 0x80);
    return dark ? onDark : light;
}

QColor riseTint()
{
    static const QColor color = QColor::fromRgbF(0.91f, 0.82f, 0.83f);
    return color;
}

QColor fallTint()
{
    static const QColor color = QColor::fromRgbF(0.80f, 0.88f, 0.83f);
    return color;
}

QColor flatTint()
{
    static const QColor color = QColor::fromRgbF(0.86f, 0.86f, 0.87f);
    return color;
}

QColor changeColor(ChangeColorStyle style, double change, bool darkAppearance)
{
    const QPalette palette = QGuiApplication::palette();
    // Monochrome is tested before zero, so an unchanged stock keeps the monochrome colour rather
    // than the dimmed one.
    if (style == ChangeColorStyle::monochrome)
        return darkAppearance ? palette.color(QPalette::WindowText) : QColor(Qt::black);
    // Qt's palette has no secondary label role; its placeholder text is the dimmed text colour.
    if (change == 0)
        return palette.color(QPalette::PlaceholderText);
    // A NaN change fails both the zero test and this one, so it lands on the fall side.
    const bool rise = change > 0;
    // Under the chinese style a rise takes the rise colour; the other style swaps the pair.
    if (style == ChangeColorStyle::chinese)
        return rise ? riseTextColor(darkAppearance) : fallTextColor(darkAppearance);
    return rise ? fallTextColor(darkAppearance) : riseTextColor(darkAppearance);
}

QColor changeTint(ChangeColorStyle style, double change)
{
    // Zero or monochrome gives the flat tint, in the same order of tests as changeColor.
    if (style == ChangeColorStyle::monochrome || change == 0)
        return flatTint();
    const bool rise = change > 0;
    if (style == ChangeColorStyle::chinese)
        return rise ? riseTint() : fallTint();
    return rise ? fallTint() : riseTint();
}

bool applicationPaletteIsDark()
{
    return isDark(QGuiApplication::palette());
}

QColor brandBlue()
{
    return QColor::fromRgbF(0.08f, 0.44f, 0.95f);
}

QColor withOpacity(QColor color, qreal opacity)
{
    // E.g. alpha 0.8 at opacity 0.5 gives 0.4; the clamp holds the result in 0..1 when opacity
    // exceeds 1.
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
    // Moves 18 % of the way from the base towards the tint: red from about 0.110 towards 0.91
    // gives about 0.254.
    const auto mix = [&](float under, float over) { return under + (over - under) * wash; };
    return QColor::fromRgbF(mix(base.redF(), changeTint.redF()), mix(base.greenF(), changeTint.greenF()),
                            mix(base.blueF(), changeTint.blueF()));
}

QLinearGradient standardGradient(const QColor &color, const QRectF &rect)
{
    // Runs from the rectangle's top edge to its bottom edge, so the shading is vertical only.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, color.lighter(112));
    gradient.setColorAt(1.0, color.darker(108));
    return gradient;
}

namespace material {

QColor underWindowBackground(bool dark)
{
    return dark ? QColor(0x1f, 0x1f, 0x21) : QColor(0xea, 0xea, 0xec);
}

QColor hudWindow()
{
    return QColor(0x2c, 0x2c, 0x2e);
}

QColor windowBackground(bool dark)
{
    return dark ? QColor(0x32, 0x32, 0x34) : QColor(0xec, 0xec, 0xec);
}

QColor controlBackground(bool dark)
{
    return dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(0xff, 0xff, 0xff);
}

QColor glassFill(bool dark)
{
    return withOpacity(Qt::white, dark ? 0.07 : 0.3);
}

QColor glassTint(bool dark)
{
    return QColor::fromRgbF(0.78f, 0.90f, 0.98f, dark ? 0.05f : 0.15f);
}

QColor addSheetWash(bool dark)
{
    return QColor::fromRgbF(0.88f, 0.95f, 1.0f, dark ? 0.05f : 0.30f);
}

QColor addSheetResultsFill(bool dark)
{
    return QColor::fromRgbF(0.87f, 0.95f, 1.0f, dark ? 0.07f : 0.34f);
}

QColor addSheetFieldFill(bool dark)
{
    return QColor::fromRgbF(0.84f, 0.93f, 1.0f, dark ? 0.10f : 0.56f);
}

QColor groupedFormFill(bool dark)
{
    // Alpha 16 of 255 when dark against 200 when light.
    return dark ? QColor(255, 255, 255, 16) : QColor(255, 255, 255, 200);
}

QColor popupShade()
{
    return QColor::fromRgbF(0, 0, 0, 0.08f);
}

QColor tooltipCardFill(bool dark)
{
    return dark ? QColor(44, 44, 46, 235) : QColor(252, 252, 253, 235);
}

} // namespace material

int pixelSize(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle: return 26;
    case TextStyle::title: return 22;
    case TextStyle::title2: return 17;
    case TextStyle::title3: return 15;
    // Headline shares body's 13 px; font(TextStyle) gives it a DemiBold weight.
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
    // Families are tried in order, so CJK glyphs come from the first family when it is installed.
    result.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"), QStringLiteral("sans-serif")});
    // A pixel size, not a point size, keeps the metrics in this file in the same unit as the text.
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
    // Only headline differs from Normal when no weight is given.
    return font(style, style == TextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

} // namespace Theme
