#pragma once

#include "StockRowLayout.h"

#include "core/MenuRowFields.h"

class QPainter;
struct StockRowContent;
struct StockRowPalette;

/// The roomy popup row: tile, name and code lines, sparkline, price column and percent column
/// in one line, each part only when its field is on.
namespace NormalStockRow {
inline constexpr qreal cellHeight = 54;
inline constexpr qreal horizontalPadding = 14;
inline constexpr qreal verticalPadding = 10;
inline constexpr qreal spacing = 12;
inline constexpr qreal monogramSize = 34;
inline constexpr qreal monogramCornerRadius = 9;
inline constexpr qreal identityMinimumWidth = 70;
inline constexpr qreal sparklineWidth = 48;
inline constexpr qreal sparklineHeight = 24;
inline constexpr qreal priceWidth = 72;
inline constexpr qreal percentWidth = 62;

StockRowLayout layout(const QRectF &row, MenuRowFields fields);
void paint(QPainter &painter, const QRectF &row, const StockRowContent &content, MenuRowFields fields,
           const StockRowPalette &palette);
} // namespace NormalStockRow
