#pragma once

#include "marketdata/records/Stock.h"

#include <QList>
#include <QSet>

// The display order of the watchlist and the list move of drag-to-reorder.
namespace watchlistordering {

/// The stocks by ascending sortIndex; equal indexes keep their list order.
QList<Stock> inDisplayOrder(QList<Stock> stocks);

/// The display order with the stocks at `sourceOffsets` taken out and put back, in their previous
/// relative order, in front of the stock that stood at `destination` before the move (at the end
/// when `destination` is the number of stocks); every sortIndex is then the new position.
/// Offsets outside the list are ignored and the destination is limited to the list.
QList<Stock> reorderedStocks(const QList<Stock> &stocks, const QSet<int> &sourceOffsets, int destination);

/// Sets every sortIndex to the stock's position.
void renumber(QList<Stock> &stocks);

} // namespace watchlistordering
