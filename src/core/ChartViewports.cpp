/*
 * Keeps the chart viewports the user left per stock: intraday ones by stock and trading date,
 * K-line ones by stock and period. Reads and writes clamp against the current point count, keys
 * never stored fall back to a default window, and each change emits its kind's signal. The follow
 * methods refit stored viewports when new data arrives.
 */
#include "ChartViewports.h"

#include "WatchlistViewports.h"

#include <optional>

ChartViewport ChartViewports::intradayViewport(const IntradayViewportKey &key, qint64 count) const
{
    // A key never stored falls back to watchlistviewports::wholeSeries(count); a stored one is
    // still clamped to the current count.
    const ChartViewport viewport = m_intraday.value(key, watchlistviewports::wholeSeries(count));
    return watchlistviewports::clamped(viewport, count, watchlistviewports::intradayMinimumVisibleCount);
}

void ChartViewports::setIntradayViewport(const ChartViewport &viewport, const IntradayViewportKey &key, qint64 count)
{
    m_intraday.insert(key,
                      watchlistviewports::clamped(viewport, count, watchlistviewports::intradayMinimumVisibleCount));
    Q_EMIT intradayViewportsChanged();
}

ChartViewport ChartViewports::kLineViewport(const KLineViewportKey &key, qint64 count) const
{
    const ChartViewport viewport = m_kLine.value(key, watchlistviewports::latestCandles(count));
    return watchlistviewports::clamped(viewport, count, watchlistviewports::kLineMinimumVisibleCount);
}

void ChartViewports::setKLineViewport(const ChartViewport &viewport, const KLineViewportKey &key, qint64 count)
{
    m_kLine.insert(key, watchlistviewports::clamped(viewport, count, watchlistviewports::kLineMinimumVisibleCount));
    Q_EMIT kLineViewportsChanged();
}

void ChartViewports::followIntradaySeries(const QList<IntradaySeriesChange> &changes)
{
    // No changes, no signal.
    if (changes.isEmpty())
        return;
    for (const IntradaySeriesChange &change : changes) {
        const IntradayViewportKey key{change.stockID, change.tradingDay};
        std::optional<ChartViewport> oldViewport;
        // Only a change within the same trading day carries its old viewport over; a new day
        // starts without one.
        if (change.sameDay) {
            const auto stored = m_intraday.constFind(key);
            if (stored != m_intraday.cend())
                oldViewport = *stored;
        }
        // Entries of this stock for any other trading date are dropped, leaving only the current
        // day's.
        m_intraday.removeIf([&](const auto &entry) {
            return entry.key().stockID == change.stockID && entry.key().tradingDate != change.tradingDay;
        });
        m_intraday.insert(key,
                          watchlistviewports::carryOverIntradayViewport(oldViewport, change.oldCount, change.newCount));
    }
    // One signal for the whole batch.
    Q_EMIT intradayViewportsChanged();
}

void ChartViewports::followKLineSeries(const KLineViewportKey &key, qint64 count)
{
    const auto stored = m_kLine.find(key);
    // Only a stored viewport is refitted; an unstored key keeps following its default.
    if (stored == m_kLine.end())
        return;
    *stored = watchlistviewports::clamped(*stored, count, watchlistviewports::kLineMinimumVisibleCount);
    Q_EMIT kLineViewportsChanged();
}

void ChartViewports::removeStock(const QUuid &stockID)
{
    // Both signals fire even when the stock had no viewports.
    m_intraday.removeIf([&](const auto &entry) { return entry.key().stockID == stockID; });
    Q_EMIT intradayViewportsChanged();
    m_kLine.removeIf([&](const auto &entry) { return entry.key().stockID == stockID; });
    Q_EMIT kLineViewportsChanged();
}
