/*
 * Lays out and paints the compact popup row. layout splits the padded row from left to right into
 * monogram, identity, sparkline and numbers parts through RowPartPlacer. paint computes that
 * layout again on each call and passes it to the shared paintStockRowParts with the compact corner
 * radius.
 */
#include "CompactStockRow.h"

#include "StockRowContent.h"
#include "StockRowParts.h"

#include <QPainter>

#include <algorithm>

namespace CompactStockRow {

StockRowLayout layout(const QRectF &row, MenuRowFields fields)
{
    const QRectF content = row.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    const bool icon = fields.contains(MenuRowField::icon);
    const bool chart = fields.contains(MenuRowField::chart);
    const bool price = fields.contains(MenuRowField::price);
    const bool percent = fields.contains(MenuRowField::percent);
    const bool numbers = price || percent;

    // The identity part gets what remains after the fixed widths and the gaps between the shown
    // parts, but never less than identityMinimumWidth. A 300-wide row with every field has 272 of
    // content and 150 + 3*8 = 174 fixed, which leaves 98; a narrower row can then need more than
    // its content width.
    const int parts = 1 + int(icon) + int(chart) + int(numbers);
    const qreal fixed =
        (icon ? monogramSize : 0) + (chart ? sparklineWidth : 0) + (numbers ? numbersWidth : 0) + spacing * (parts - 1);
    const qreal identityWidth = std::max(identityMinimumWidth, content.width() - fixed);

    StockRowLayout result;
    RowPartPlacer placer(content, spacing);
    if (icon)
        result.monogram = placer.place(monogramSize, monogramSize);
    result.identity = placer.place(identityWidth, content.height());
    if (chart)
        result.sparkline = placer.place(sparklineWidth, sparklineHeight);
    if (numbers) {
        // The price line above the percent line, the pair centred in the column.
        const StockRowFonts &fonts = StockRowFonts::get();
        const qreal priceHeight = price ? fonts.priceMetrics.height() : 0;
        const qreal percentHeight = percent ? fonts.percentMetrics.height() : 0;
        // The spacing counts only when both lines are shown. Because the price takes the column's
        // top and the percent its bottom, a single line fills the whole column.
        const qreal height = priceHeight + percentHeight + (price && percent ? numbersSpacing : 0);
        const QRectF column = placer.place(numbersWidth, height);
        result.numbers = column;
        if (price)
            result.price = QRectF(column.left(), column.top(), column.width(), priceHeight);
        if (percent)
            result.percent = QRectF(column.left(), column.bottom() - percentHeight, column.width(), percentHeight);
    }
    return result;
}

void paint(QPainter &painter, const QRectF &row, const StockRowContent &content, MenuRowFields fields,
           const StockRowPalette &palette)
{
    paintStockRowParts(painter, layout(row, fields), content, fields, palette, monogramCornerRadius, true);
}

} // namespace CompactStockRow
