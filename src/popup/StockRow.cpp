/*
 * Works out where each part of a popup row goes and paints the row. layout() reads which fields
 * are on and the row kind's metrics, sizes the identity from the room the fixed parts leave, then
 * hands the widths left to right to a RowPartPlacer; paint() passes that layout straight to
 * paintStockRowParts. Compact rows put price and percent in one stacked column whose height comes
 * from the shared row fonts.
 */
#include "StockRow.h"

#include "StockRowParts.h"
#include "stocklist/StockRowModel.h"

#include <QPainter>

#include <algorithm>

const RowMetrics &RowMetrics::of(bool compact)
{
    // Returns a reference to one of the two constexpr metric sets, so every caller shares the same
    // instance.
    return compact ? compactRowMetrics : normalRowMetrics;
}

namespace StockRow {

StockRowLayout layout(const QRectF &row, MenuRowFields fields, const RowMetrics &metrics)
{
    const QRectF content = row.adjusted(metrics.horizontalPadding, metrics.verticalPadding, -metrics.horizontalPadding,
                                        -metrics.verticalPadding);
    const bool icon = fields.contains(MenuRowField::icon);
    const bool chart = fields.contains(MenuRowField::chart);
    const bool price = fields.contains(MenuRowField::price);
    const bool percent = fields.contains(MenuRowField::percent);
    // Only compact rows with at least one number on stack them; that single column is priceWidth
    // wide and replaces both normal columns.
    const bool stacked = metrics.compact && (price || percent);
    const bool priceColumn = !metrics.compact && price;
    const bool percentColumn = !metrics.compact && percent;

    // The identity takes what the fixed parts and the spacing between the parts leave.
    const int parts = 1 + int(icon) + int(chart) + int(stacked) + int(priceColumn) + int(percentColumn);
    const qreal fixed = (icon ? metrics.monogramSize : 0) + (chart ? metrics.sparklineWidth : 0)
        + (stacked || priceColumn ? metrics.priceWidth : 0) + (percentColumn ? metrics.percentWidth : 0)
        + metrics.spacing * (parts - 1);
    // Example, normal metrics, 400 wide, all fields on: content 372, parts 5, fixed
    // 34+48+72+62+4×12 = 264, identity 108. It never drops below identityMinimumWidth.
    const qreal identityWidth = std::max(metrics.identityMinimumWidth, content.width() - fixed);

    StockRowLayout result;
    RowPartPlacer placer(content, metrics.spacing);
    if (icon)
        result.monogram = placer.place(metrics.monogramSize, metrics.monogramSize);
    result.identity = placer.place(identityWidth, content.height());
    if (chart)
        result.sparkline = placer.place(metrics.sparklineWidth, metrics.sparklineHeight);
    if (priceColumn)
        result.price = placer.place(metrics.priceWidth, content.height());
    if (percentColumn)
        result.percent = placer.place(metrics.percentWidth, content.height());
    if (stacked) {
        // The price line above the percent line, the pair centred in the column.
        const StockRowFonts &fonts = StockRowFonts::get();
        const qreal priceHeight = price ? fonts.priceMetrics.height() : 0;
        const qreal percentHeight = percent ? fonts.percentMetrics.height() : 0;
        // The numbersSpacing gap counts only when both lines show: compact with both gives price
        // height + percent height + 2.
        const qreal height = priceHeight + percentHeight + (price && percent ? metrics.numbersSpacing : 0);
        const QRectF column = placer.place(metrics.priceWidth, height);
        result.numbers = column;
        if (price)
            result.price = QRectF(column.left(), column.top(), column.width(), priceHeight);
        if (percent)
            result.percent = QRectF(column.left(), column.bottom() - percentHeight, column.width(), percentHeight);
    }
    return result;
}

void paint(QPainter &painter, const QRectF &row, const StockRowModel &model, MenuRowFields fields,
           const RowMetrics &metrics, const StockRowPalette &palette)
{
    paintStockRowParts(painter, layout(row, fields, metrics), model, fields, palette, metrics.monogramCornerRadius,
                       metrics.compact);
}

} // namespace StockRow
