#pragma once

#include "StockRowLayout.h"

#include "core/MenuRowFields.h"

class QPainter;
struct StockRowContent;
struct StockRowPalette;

/// The dense popup row: a smaller tile, name and code lines, sparkline, and the price above the
/// percent in one right-aligned column.
namespace CompactStockRow {
inline constexpr qreal cellHeight = 48;
inline constexpr qreal horizontalPadding = 14;
inline constexpr qreal spacing = 8;
inline constexpr qreal monogramSize = 30;
inline constexpr qreal monogramCornerRadius = 8;
inline constexpr qreal identityMinimumWidth = 68;
inline constexpr qreal sparklineWidth = 48;
inline constexpr qreal sparklineHeight = 24;
inline constexpr qreal numbersWidth = 72;
inline constexpr qreal numbersSpacing = 2;

StockRowLayout layout(const QRectF &row, MenuRowFields fields);
void paint(QPainter &painter, const QRectF &row, const StockRowContent &content, MenuRowFields fields,
           const StockRowPalette &palette);
} // namespace CompactStockRow
