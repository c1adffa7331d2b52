#pragma once

class QWidget;

/// The rows of the watchlist are painted in one widget; this gives assistive technology one
/// button per row, "查看 " + the stored name + " 详情", whose press opens the stock.
namespace watchlistrowaccessibility {

/// Marks `rows` (the painted rows of a WatchlistStockList) as the widget whose children are
/// the row buttons. Installs the interface factory on first use.
void expose(QWidget *rows);

} // namespace watchlistrowaccessibility
