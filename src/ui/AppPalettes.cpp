/*
 * The light and dark palettes are each built from one table of colours by build(), which copies
 * every field into its role and then sets the disabled ones. Each palette is a function-local
 * static, built on the first call and returned as a QPalette after that. forScheme picks between
 * them, and every scheme other than dark gets the light palette.
 */
#include "AppPalettes.h"

namespace {

// There is one field per colour build() sets; link also serves LinkVisited, mid also serves the
// disabled highlight, and disabledText serves disabled window, plain, button and highlighted text.
struct Colors
{
    QColor window, windowText, base, alternateBase, text, button, buttonText, brightText;
    QColor highlight, highlightedText, link, toolTipBase, toolTipText, placeholder;
    QColor light, midlight, mid, dark, shadow;
    QColor disabledText;
};

QPalette build(const Colors &c)
{
    // Roles not set below keep whatever a default-constructed QPalette holds.
    QPalette p;
    // setColor without a group sets all groups, active, inactive and disabled, so the disabled
    // overrides must come after these calls or they would be overwritten.
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.windowText);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternateBase);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.buttonText);
    p.setColor(QPalette::BrightText, c.brightText);
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, c.highlightedText);
    p.setColor(QPalette::Link, c.link);
    p.setColor(QPalette::LinkVisited, c.link);
    p.setColor(QPalette::ToolTipBase, c.toolTipBase);
    p.setColor(QPalette::ToolTipText, c.toolTipText);
    p.setColor(QPalette::PlaceholderText, c.placeholder);
    p.setColor(QPalette::Light, c.light);
    p.setColor(QPalette::Midlight, c.midlight);
    p.setColor(QPalette::Mid, c.mid);
    p.setColor(QPalette::Dark, c.dark);
    p.setColor(QPalette::Shadow, c.shadow);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.disabledText);
    // A disabled highlight uses mid, so a selection in a disabled view looks muted.
    p.setColor(QPalette::Disabled, QPalette::Highlight, c.mid);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, c.disabledText);
    return p;
}

} // namespace

QPalette AppPalettes::light()
{
    // Designated initializers must follow the field order of Colors, and a field left out would be
    // a default, invalid QColor.
    static const QPalette palette = build({
        .window = QColor(0xf5, 0xf5, 0xf7),
        .windowText = QColor(0x1d, 0x1d, 0x1f),
        .base = QColor(0xff, 0xff, 0xff),
        .alternateBase = QColor(0xf0, 0xf0, 0xf2),
        .text = QColor(0x1d, 0x1d, 0x1f),
        .button = QColor(0xec, 0xec, 0xee),
        .buttonText = QColor(0x1d, 0x1d, 0x1f),
        .brightText = QColor(0xff, 0xff, 0xff),
        .highlight = QColor(0x0a, 0x66, 0xd8),
        .highlightedText = QColor(0xff, 0xff, 0xff),
        .link = QColor(0x0a, 0x66, 0xd8),
        .toolTipBase = QColor(0xff, 0xff, 0xff),
        .toolTipText = QColor(0x1d, 0x1d, 0x1f),
        .placeholder = QColor(0x8e, 0x8e, 0x93),
        .light = QColor(0xff, 0xff, 0xff),
        .midlight = QColor(0xe5, 0xe5, 0xea),
        .mid = QColor(0xc7, 0xc7, 0xcc),
        .dark = QColor(0xa1, 0xa1, 0xa6),
        .shadow = QColor(0x6e, 0x6e, 0x73),
        .disabledText = QColor(0xa1, 0xa1, 0xa6),
    });
    return palette;
}

QPalette AppPalettes::dark()
{
    static const QPalette palette = build({
        .window = QColor(0x23, 0x23, 0x26),
        .windowText = QColor(0xf2, 0xf2, 0xf7),
        .base = QColor(0x1c, 0x1c, 0x1e),
        .alternateBase = QColor(0x2a, 0x2a, 0x2d),
        .text = QColor(0xf2, 0xf2, 0xf7),
        .button = QColor(0x3a, 0x3a, 0x3d),
        .buttonText = QColor(0xf2, 0xf2, 0xf7),
        .brightText = QColor(0xff, 0xff, 0xff),
        .highlight = QColor(0x2e, 0x7c, 0xf6),
        .highlightedText = QColor(0xff, 0xff, 0xff),
        .link = QColor(0x5a, 0x9c, 0xff),
        .toolTipBase = QColor(0x2c, 0x2c, 0x2e),
        .toolTipText = QColor(0xf2, 0xf2, 0xf7),
        .placeholder = QColor(0x8e, 0x8e, 0x93),
        .light = QColor(0x4a, 0x4a, 0x4e),
        .midlight = QColor(0x3a, 0x3a, 0x3d),
        .mid = QColor(0x2c, 0x2c, 0x2e),
        .dark = QColor(0x18, 0x18, 0x1a),
        .shadow = QColor(0x00, 0x00, 0x00),
        .disabledText = QColor(0x6e, 0x6e, 0x73),
    });
    return palette;
}

QPalette AppPalettes::forScheme(PaletteScheme scheme)
{
    return scheme == PaletteScheme::dark ? dark() : light();
}
