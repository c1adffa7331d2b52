#pragma once

#include <QRectF>

#include <optional>

/// Where the parts of one row go, in the row's coordinates; a part is absent when its field is
/// off. The identity is always there and takes the room the others leave.
struct StockRowLayout
{
    std::optional<QRectF> monogram;
    QRectF identity;
    std::optional<QRectF> sparkline;
    /// The price and percent columns (normal rows), or the price and percent lines inside the
    /// compact rows' numbers column.
    std::optional<QRectF> price;
    std::optional<QRectF> percent;
    /// Compact rows only: the column that holds the numbers.
    std::optional<QRectF> numbers;
};
