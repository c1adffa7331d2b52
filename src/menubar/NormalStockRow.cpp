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
    const qreal identityWidth = std::max(identityMinimumWidth, content.width() - fixed);

    StockRowLayout result;
    const qreal midY = content.center().y();
    qreal x = content.left();
    const auto place = [&](qreal width, qreal height) {
        const QRectF rect(x, midY - height / 2, width, height);
        x += width + spacing;
        return rect;
    };
    if (icon)
        result.monogram = place(monogramSize, monogramSize);
    result.identity = place(identityWidth, content.height());
    if (chart)
        result.sparkline = place(sparklineWidth, sparklineHeight);
    if (price)
        result.price = place(priceWidth, content.height());
    if (percent)
        result.percent = place(percentWidth, content.height());
    return result;
}

void paint(QPainter &painter, const QRectF &row, const StockRowContent &content, MenuRowFields fields,
           const StockRowPalette &palette)
{
    const StockRowLayout parts = layout(row, fields);
    const StockRowFonts &fonts = StockRowFonts::get();
    if (parts.monogram)
        StockMonogram::paint(painter, *parts.monogram, monogramCornerRadius, content, palette);
    StockIdentity::paint(painter, parts.identity, content, fields, false, palette);
    if (parts.sparkline)
        content.sparkline.paint(painter, *parts.sparkline, content.sparklineColor,
                                IntradaySparkline::emptyLineColor(palette.dark));
    if (parts.price)
        paintRightAligned(painter, content.priceText, fonts.price, fonts.priceMetrics, parts.price->right(),
                          parts.price->center().y(), palette.primary);
    if (parts.percent)
        paintRightAligned(painter, content.percentText, fonts.percent, fonts.percentMetrics, parts.percent->right(),
                          parts.percent->center().y(), content.changeColor);
}

} // namespace NormalStockRow
