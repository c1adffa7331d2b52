#pragma once

#include "StockRowLayout.h"

#include "core/MenuRowFields.h"

class QPainter;
struct StockRowModel;
struct StockRowPalette;

/// The sizes of one kind of popup row. The normal row sets tile, name and code lines, sparkline,
/// price column and percent column in one line; the compact row is denser, with the price above
/// the percent in one right-aligned column. Each part shows only when its field is on.
struct RowMetrics
{
    /// Compact rows: bolder name, bare code line, the numbers stacked in one column.
    bool compact = false;
    qreal cellHeight = 0;
    qreal horizontalPadding = 0;
    qreal verticalPadding = 0;
    qreal spacing = 0;
    qreal monogramSize = 0;
    qreal monogramCornerRadius = 0;
    qreal identityMinimumWidth = 0;
    qreal sparklineWidth = 0;
    qreal sparklineHeight = 0;
    /// The price column; in compact rows the column that holds both numbers.
    qreal priceWidth = 0;
    /// The percent column of normal rows.
    qreal percentWidth = 0;
    /// Between the stacked price and percent lines of compact rows.
    qreal numbersSpacing = 0;
    /// Where the separator under the row starts.
    qreal separatorInset = 0;

    static const RowMetrics &of(bool compact);
};

inline constexpr RowMetrics normalRowMetrics{.compact = false,
                                             .cellHeight = 54,
                                             .horizontalPadding = 14,
                                             .verticalPadding = 10,
                                             .spacing = 12,
                                             .monogramSize = 34,
                                             .monogramCornerRadius = 9,
                                             .identityMinimumWidth = 70,
                                             .sparklineWidth = 48,
                                             .sparklineHeight = 24,
                                             .priceWidth = 72,
                                             .percentWidth = 62,
                                             .numbersSpacing = 0,
                                             .separatorInset = 58};

inline constexpr RowMetrics compactRowMetrics{.compact = true,
                                              .cellHeight = 48,
                                              .horizontalPadding = 14,
                                              .verticalPadding = 0,
                                              .spacing = 8,
                                              .monogramSize = 30,
                                              .monogramCornerRadius = 8,
                                              .identityMinimumWidth = 68,
                                              .sparklineWidth = 48,
                                              .sparklineHeight = 24,
                                              .priceWidth = 72,
                                              .percentWidth = 0,
                                              .numbersSpacing = 2,
                                              .separatorInset = 14};

namespace StockRow {
/// Where the parts of a row of this kind go inside `row`.
StockRowLayout layout(const QRectF &row, MenuRowFields fields, const RowMetrics &metrics);
void paint(QPainter &painter, const QRectF &row, const StockRowModel &model, MenuRowFields fields,
           const RowMetrics &metrics, const StockRowPalette &palette);
} // namespace StockRow
