/*
 * Lays out and paints the roomy popup row. layout() gives one rectangle to each part whose field
 * is on and hands the leftover width to the identity; paint() passes that layout straight to the
 * shared part painter with this row's corner radius, so the painter draws only the parts that have
 * a place.
 */
#include "NormalStockRow.h"

#include "StockRowContent.h"
#include "StockRowParts.h"

#include <QPainter>

#include <algorithm>

namespace NormalStockRow {

StockRowLayout layout(const QRectF &row, MenuRowFields fields)
{
    const QRectF content = row.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const bool icon = fields.contains(MenuRowField::icon);
    const bool chart = fields.contains(MenuRowField::chart);
    const bool price = fields.contains(MenuRowField::price);
    const bool percent = fields.contains(MenuRowField::percent);

    // The identity takes what the fixed parts and the spacing between the parts leave.
    const int parts = 1 + int(icon) + int(chart) + int(price) + int(percent);
    const qreal fixed = (icon ? monogramSize : 0) + (chart ? sparklineWidth : 0) + (price ? priceWidth : 0)
        + (percent ? percentWidth : 0) + spacing * (parts - 1);
    // With every field on, parts = 5 and fixed = 34 + 48 + 72 + 62 + 12 * 4 = 264. A 400-wide row
    // has a 372-wide content, so the identity gets 108. A row narrow enough to leave less than 70
    // still gives the identity 70, so the parts then need more width than the content has.
    const qreal identityWidth = std::max(identityMinimumWidth, content.width() - fixed);

    StockRowLayout result;
    // The parts are placed in the order of the calls below, so changing that order moves them in
    // the row.
    RowPartPlacer placer(content, spacing);
    if (icon)
        result.monogram = placer.place(monogramSize, monogramSize);
    // The identity is placed even with every field off, so a layout always has one.
    result.identity = placer.place(identityWidth, content.height());
    if (chart)
        result.sparkline = placer.place(sparklineWidth, sparklineHeight);
    if (price)
        result.price = placer.place(priceWidth, content.height());
    if (percent)
        result.percent = placer.place(percentWidth, content.height());
    return result;
}

void paint(QPainter &painter, const QRectF &row, const StockRowContent &content, MenuRowFields fields,
           const StockRowPalette &palette)
{
    paintStockRowParts(painter, layout(row, fields), content, fields, palette, monogramCornerRadius, false);
}

} // namespace NormalStockRow
