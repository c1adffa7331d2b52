#pragma once

class QAccessibleInterface;
class QWidget;

/// The rows of the watchlist are painted in one widget; this gives assistive technology one
/// button per row, "查看 " + the stored name + " 详情", whose press opens the stock.
namespace watchlistrowaccessibility {

/// The list of row buttons over the painted rows of a WatchlistStockList.
QAccessibleInterface *rowsInterface(QWidget *rows);

} // namespace watchlistrowaccessibility
