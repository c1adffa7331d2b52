#pragma once

#include "core/MenuRowFields.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>

class QPainter;
struct StockRowModel;
struct StockRowLayout;

/// The colours a row paints with in one appearance.
struct StockRowPalette
{
    QColor primary;
    QColor secondary;
    bool dark = false;

    static StockRowPalette of(bool dark);
};

/// The fonts of the rows, built once.
struct StockRowFonts
{
    QFont nameNormal; // body, medium
    QFont nameCompact; // body, semibold
    QFont code; // caption
    QFont price; // body, semibold
    QFont percent; // caption, semibold
    QFont monogramLarge; // headline, for tiles over 30
    QFont monogramSmall; // subheadline, semibold
    QFontMetricsF nameNormalMetrics{nameNormal};
    QFontMetricsF nameCompactMetrics{nameCompact};
    QFontMetricsF codeMetrics{code};
    QFontMetricsF priceMetrics{price};
    QFontMetricsF percentMetrics{percent};

    static const StockRowFonts &get();
};

/// The monogram tile: the character of the stock on its change tint.
namespace StockMonogram {
void paint(QPainter &painter, const QRectF &tile, qreal cornerRadius, const StockRowModel &model,
           const StockRowPalette &palette);
} // namespace StockMonogram

/// The name line over the code line, each only when its field is on.
namespace StockIdentity {
/// The lines' height with the spacing between them.
qreal height(MenuRowFields fields, bool compact);
/// Paints the lines, left-aligned and vertically centred in `rect`, the name elided to fit.
void paint(QPainter &painter, const QRectF &rect, const StockRowModel &model, MenuRowFields fields, bool compact,
           const StockRowPalette &palette);
} // namespace StockIdentity

/// Paints a row's parts where the layout of its kind put them.
void paintStockRowParts(QPainter &painter, const StockRowLayout &parts, const StockRowModel &model,
                        MenuRowFields fields, const StockRowPalette &palette, qreal monogramCornerRadius, bool compact);

/// A number right-aligned in its column, vertically centred on `centreY`.
void paintRightAligned(QPainter &painter, const QString &text, const QFont &font, const QFontMetricsF &metrics,
                       qreal right, qreal centreY, const QColor &color);
