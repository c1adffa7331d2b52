/*
 * Orders the watchlist by sortIndex, and moves several rows at once by splitting the display order
 * into moved and kept stocks, putting the moved block back among the kept ones and renumbering.
 */
#include "WatchlistOrdering.h"

#include <algorithm>

namespace watchlistordering {

QList<Stock> inDisplayOrder(QList<Stock> stocks)
{
    std::stable_sort(stocks.begin(), stocks.end(),
                     [](const Stock &a, const Stock &b) { return a.sortIndex < b.sortIndex; });
    return stocks;
}

QList<Stock> reorderedStocks(const QList<Stock> &stocks, const QSet<int> &sourceOffsets, int destination)
{
    const QList<Stock> sorted = inDisplayOrder(stocks);
    const int count = int(sorted.size());
    destination = std::clamp(destination, 0, count);

    QList<Stock> moved;
    QList<Stock> kept;
    int insertAt = 0;
    for (int offset = 0; offset < count; ++offset) {
        if (sourceOffsets.contains(offset)) {
            moved.append(sorted[offset]);
        } else {
            kept.append(sorted[offset]);
            // Counts the kept stocks in front of the destination. Example: stocks A, B, C, D;
            // moving offset 0 to 3 keeps B, C, D with insertAt 2, giving B, C, A, D.
            if (offset < destination)
                ++insertAt;
        }
    }

    QList<Stock> result = kept.mid(0, insertAt);
    result.append(moved);
    result.append(kept.mid(insertAt));
    renumber(result);
    return result;
}

void renumber(QList<Stock> &stocks)
{
    for (qsizetype position = 0; position < stocks.size(); ++position)
        stocks[position].sortIndex = position;
}

} // namespace watchlistordering
