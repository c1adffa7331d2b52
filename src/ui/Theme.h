#pragma once

#include "core/ChangeColorStyle.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QMargins>
#include <QRectF>

class QPalette;
class QWidget;

/// The colours and text styles every view paints with, in a light and a dark variant. Views ask
/// with the appearance they are painted in (`isDark` of their own palette), so a view follows the
/// program's scheme without listening to the settings itself.
namespace Theme {

/// Whether a palette is a dark one (light text on a dark window).
bool isDark(const QPalette &palette);
bool isDark(const QWidget *widget);

/// Label colours: the text colour at the opacity of its level.
enum class Label { primary, secondary, tertiary, quaternary };
QColor label(Label level, bool dark);

/// The plain text colour the label levels are drawn from (opaque).
QColor text(bool dark);

enum class SystemColor { red, orange, yellow, green, teal, blue, purple };
QColor system(SystemColor color, bool dark);

/// The accent colour: the system blue.
QColor accent(bool dark);

/// The program's own blue, the same in light and dark: its logo and the stock list's symbol.
QColor brandBlue();

/// The colour with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, qreal opacity);

/// The fill of a stock's monogram tile for its change tint, the same in every view. The tints
/// are pale; on a dark appearance a full-strength tile would swallow the light glyph of a flat
/// or monochrome stock, so the tint only washes a dark tile there.
QColor monogramTileFill(const QColor &changeTint, bool dark);

/// The colours of a rise and a fall, as text and as a row's background tint. The texts are
/// lightened on a dark appearance so they keep 3:1 against the dark cards.
QColor riseTextColor(bool dark);
QColor fallTextColor(bool dark);
QColor riseTint();
QColor fallTint();
QColor flatTint();

/// The text colour of a change under the stored colour style; only the change's sign counts,
/// and one that is not a number reads as a fall. The monochrome style is black, or the
/// application palette's text colour on a dark appearance, where black would not be readable;
/// no change is the palette's dimmed text colour.
QColor changeColor(ChangeColorStyle style, double change, bool darkAppearance);
/// The background tint of a change under the stored colour style.
QColor changeTint(ChangeColorStyle style, double change);

/// Whether the application palette is a dark one: how the desktop's appearance reads when the
/// desktop does not say.
bool applicationPaletteIsDark();

/// Top to bottom: the colour lightened about 12 %, then darkened about 8 %.
QLinearGradient standardGradient(const QColor &color, const QRectF &rect);

/// The materials the main window's backgrounds and cards are made of. No compositor blurs what
/// lies behind the window, so a material is the opaque colour it shows over an average desktop;
/// the translucent layers laid on top of it are here too.
namespace material {

/// Behind the main window's content: the window's and the routed pane's backdrops.
QColor underWindowBackground(bool dark);
/// The sidebar's dark heads-up material, the same in both appearances.
QColor hudWindow();
/// The window's and the controls' background colours, washed over the backdrops.
QColor windowBackground(bool dark);
QColor controlBackground(bool dark);
/// A glass card: a white fill, then a light blue tint, over the backdrop. On the dark
/// appearance both are thinned, or secondary text on the card would not read.
QColor glassFill(bool dark);
QColor glassTint(bool dark);
/// The add-stock sheet's glass: the wash over its background, the box behind its results and
/// its search field's fill. Light blues, thinned on the dark appearance where they would wash
/// out light text.
QColor addSheetWash(bool dark);
QColor addSheetResultsFill(bool dark);
QColor addSheetFieldFill(bool dark);
/// The box of a grouped form (the alert editor's fields): a white fill, faint when dark.
QColor groupedFormFill(bool dark);
/// The shade the tray popup lays over its window's backdrop, the same in both appearances.
QColor popupShade();
/// A chart's tooltip card: opaque enough that the line under it does not show through the figures.
QColor tooltipCardFill(bool dark);

} // namespace material

enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2,
};

/// The font of a text style in pixels; `weight` overrides the style's own (headline is
/// semibold, the others regular).
QFont font(TextStyle style);
QFont font(TextStyle style, QFont::Weight weight);
/// A font of an explicit pixel size.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

int pixelSize(TextStyle style);

/// The spaces the views lay their parts out with, in pixels, by the role they play.
namespace metrics {

/// From a glass card's edge to its content.
constexpr int cardPadding = 22;
constexpr QMargins cardMargins{cardPadding, cardPadding, cardPadding, cardPadding};
/// Between the blocks stacked inside a glass card.
constexpr int cardBlockSpacing = 16;
/// Between the parts of a header row: its symbol, its titles and its buttons.
constexpr int headerSpacing = 12;
/// Between a title and the lines of text under it.
constexpr int textStackSpacing = 4;

/// An alert or confirmation sheet: its margins, the space between its texts, and the gap
/// above its buttons (and between them).
constexpr QMargins sheetMargins{22, 20, 22, 18};
constexpr int sheetTextSpacing = 8;
constexpr int sheetButtonGap = 10;
/// Between the sections of a larger sheet: its header, its fields and its buttons.
constexpr int sheetSectionSpacing = 18;

/// Between the parts of the tray popup's header and footer rows, and between those rows.
constexpr int popupRowSpacing = 8;

} // namespace metrics

} // namespace Theme
