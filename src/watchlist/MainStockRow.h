#pragma once

#include <QRectF>
#include <QSize>

class QPainter;
struct StockRowModel;

/// How one row of the main window's stock list is drawn: the monogram badge tinted by the day's
/// change, the name over the code and market, then price, change and change percent in fixed
/// columns, and the intraday sparkline, all from the stock's row model.
namespace MainStockRow {

inline constexpr int spacing = 12;
inline constexpr int verticalPadding = 5;
inline constexpr int badgeSide = 32;
inline constexpr int numberColumnWidth = 88;
inline constexpr int sparklineColumnWidth = 60;
inline constexpr QSize sparklineSize{52, 24};

/// Where the columns of a row of `width` pixels lie, left to right; the column titles of the
/// list use the same geometry so that they stand over their numbers.
struct Columns
{
    QRectF badge;
    QRectF identity;
    QRectF price;
    QRectF change;
    QRectF percent;
    QRectF sparkline;
};
Columns columns(const QRectF &rect);

/// Paints the row into `rect`, in the appearance given.
void paint(QPainter &painter, const QRectF &rect, const StockRowModel &model, bool dark);

} // namespace MainStockRow
