// Watchlist editing of WatchlistStore: open, add, remove and reorder stocks.

#include "WatchlistStore.h"

#include "StockAlertEvaluating.h"
#include "WatchlistOrdering.h"

#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/parsing/StockName.h"
#include "marketdata/records/ReferenceDate.h"

#include <algorithm>

void WatchlistStore::openStock(const QUuid &stockID)
{
    // An id that is not in the watchlist leaves the selection, the section and the window as they
    // are.
    if (!containsStock(stockID))
        return;
    m_navigation.setSelectedStockID(stockID);
    m_navigation.setMainSection(MainSection::watchlist);
    m_navigation.showMainWindow();
}

QCoro::Task<void> WatchlistStore::addStock(QString typedCode, QString name)
{
    const ResolvedStockCode resolved = resolveStockCode(typedCode);
    const bool alreadyListed = std::any_of(m_stocks.cbegin(), m_stocks.cend(), [&](const Stock &stock) {
        // A stock counts as listed when its market matches and its stored symbol equals the
        // resolved code ignoring case, so an unreadable code has already thrown before this check
        // and nothing has changed.
        return stock.market == resolved.market && stock.symbol.compare(resolved.code, Qt::CaseInsensitive) == 0;
    });
    if (alreadyListed)
        co_return;

    // The new stock's sortIndex is the list size before appending, which is the position it lands
    // at: with three stocks it gets 3. Its creation time comes from the replaceable clock.
    m_stocks.append(Stock{QUuid::createUuid(), resolved.code, stockname::watchedName(name, resolved.code),
                          resolved.market, m_stocks.size(), referencedate::secondsFrom(m_now())});
    announce(&WatchlistStore::stocksChanged);
    // Saved before any refresh, so the file holds the new stock even if the refresh that follows
    // suspends or finds no quote.
    save();

    // A refresh that runs now fetched the list without the new stock: it refreshes once more when
    // it ends, rather than leaving the stock without a quote until the next cycle.
    if (m_isRefreshing) {
        m_refreshQueued = true;
        co_return;
    }
    co_await refresh();
}

void WatchlistStore::removeStock(const QUuid &stockID)
{
    // One batch for the whole removal: views hear stocksChanged, quotesChanged and
    // intradaySeriesChanged once each, then changed() once, after the renumbering. An unknown id
    // removes nothing but still announces and saves.
    const AnnouncementBatch batch(*this);
    m_stocks.removeIf([&](const Stock &stock) { return stock.id == stockID; });
    announce(&WatchlistStore::stocksChanged);

    m_quotes.remove(stockID);
    announce(&WatchlistStore::quotesChanged);
    m_intradaySeries.remove(stockID);
    announce(&WatchlistStore::intradaySeriesChanged);
    m_kLineSeries.remove(stockID);
    // The K-line series have no signal of their own, so this only notes changed().
    announce();
    m_chartViewports.removeStock(stockID);

    m_alertStore.removeRules(stockID);

    if (m_navigation.selectedStockID() == stockID)
        m_navigation.setSelectedStockID(std::nullopt);
    // Closes the gap left by the removed stock and saves: sortIndexes 0, 2 become 0, 1.
    renumberSortIndexes();
}

void WatchlistStore::moveStocks(const QSet<int> &sourceOffsets, int destination)
{
    m_stocks = watchlistordering::reorderedStocks(m_stocks, sourceOffsets, destination);
    announce(&WatchlistStore::stocksChanged);
    save();
}

void WatchlistStore::moveStockToTop(const QUuid &stockID)
{
    const auto found =
        std::find_if(m_stocks.cbegin(), m_stocks.cend(), [&](const Stock &stock) { return stock.id == stockID; });
    if (found == m_stocks.cend())
        return;
    const AnnouncementBatch batch(*this);
    // The offset comes from the iterator's distance to the list start; taking and prepending
    // inside one batch gives a single stocksChanged, and moving the first stock still renumbers
    // and saves.
    const Stock stock = m_stocks.takeAt(found - m_stocks.cbegin());
    announce(&WatchlistStore::stocksChanged);
    m_stocks.prepend(stock);
    announce(&WatchlistStore::stocksChanged);
    renumberSortIndexes();
}

void WatchlistStore::renumberSortIndexes()
{
    // Callers here hold a batch, so the per-stock announcements collapse into one. An empty list
    // announces nothing but is still saved.
    for (qsizetype position = 0; position < m_stocks.size(); ++position) {
        m_stocks[position].sortIndex = position;
        announce(&WatchlistStore::stocksChanged);
    }
    save();
}
