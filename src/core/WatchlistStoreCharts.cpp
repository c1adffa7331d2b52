// Chart loading and chart windows of WatchlistStore.

#include "WatchlistStore.h"

#include "WatchlistViewports.h"

#include "marketdata/http/HttpError.h"

namespace {

bool isCancellation(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpError &httpError) {
        return httpError.kind() == HttpError::Kind::cancelled;
    } catch (...) {
        return false;
    }
}

QString kLineErrorText(StockChartPeriod period)
{
    return chartperiod::title(period) + QStringLiteral(" 数据加载失败");
}

} // namespace

QCoro::Task<void> WatchlistStore::loadKLines(QUuid stockID, StockChartPeriod period, bool force)
{
    // The intraday series comes from the refresh cycle.
    if (period == StockChartPeriod::intraday)
        co_return;
    const std::optional<Stock> stock = stockWithID(stockID);
    if (!stock)
        co_return;
    if (!force && hasKLineSeries(stockID, period))
        co_return;
    // A load in flight delivers for every caller, forced or not.
    const KLineRequest request{stockID, period};
    if (m_loadingKLines.contains(request))
        co_return;
    m_loadingKLines.insert(request);
    announce(&WatchlistStore::loadingKLinesChanged);

    const QPointer<WatchlistStore> self(this);
    const std::shared_ptr<StockKLineProvider> provider = m_kLineProvider;
    std::optional<KLineSeries> series;
    std::exception_ptr failure;
    try {
        series = co_await provider->fetchKLineSeries(*stock, period);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    const AnnouncementBatch batch(*this);
    // Nothing is kept for a stock removed while the load ran.
    if (containsStock(stockID)) {
        if (series) {
            const qint64 count = series->points.size();
            m_kLineSeries[stockID].insert(period, std::move(*series));
            announce(&WatchlistStore::kLineSeriesChanged);
            const KLineViewportKey key{stockID, period};
            const auto stored = m_kLineViewports.find(key);
            if (stored != m_kLineViewports.end()) {
                *stored = watchlistviewports::clamped(*stored, count, watchlistviewports::kLineMinimumVisibleCount);
                announce(&WatchlistStore::kLineViewportsChanged);
            }
        } else if (!isCancellation(failure) && !hasKLineSeries(stockID, period)) {
            // A failed reload keeps the cached series and says nothing.
            setErrorMessage(kLineErrorText(period));
        }
    }

    m_loadingKLines.remove(request);
    announce(&WatchlistStore::loadingKLinesChanged);
}

ChartViewport WatchlistStore::intradayViewport(const IntradayViewportKey &key, qint64 count) const
{
    const ChartViewport viewport = m_intradayViewports.value(key, watchlistviewports::wholeSeries(count));
    return watchlistviewports::clamped(viewport, count, watchlistviewports::intradayMinimumVisibleCount);
}

void WatchlistStore::setIntradayViewport(const ChartViewport &viewport, const IntradayViewportKey &key, qint64 count)
{
    m_intradayViewports.insert(
        key, watchlistviewports::clamped(viewport, count, watchlistviewports::intradayMinimumVisibleCount));
    announce(&WatchlistStore::intradayViewportsChanged);
}

ChartViewport WatchlistStore::kLineViewport(const KLineViewportKey &key, qint64 count) const
{
    const ChartViewport viewport = m_kLineViewports.value(key, watchlistviewports::latestCandles(count));
    return watchlistviewports::clamped(viewport, count, watchlistviewports::kLineMinimumVisibleCount);
}

void WatchlistStore::setKLineViewport(const ChartViewport &viewport, const KLineViewportKey &key, qint64 count)
{
    m_kLineViewports.insert(key,
                            watchlistviewports::clamped(viewport, count, watchlistviewports::kLineMinimumVisibleCount));
    announce(&WatchlistStore::kLineViewportsChanged);
}
