// Chart loading and chart windows of WatchlistStore.

#include "WatchlistStore.h"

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
            announce();
            m_chartViewports.followKLineSeries(KLineViewportKey{stockID, period}, count);
        } else if (!isCancellation(failure) && !hasKLineSeries(stockID, period)) {
            // A failed reload keeps the cached series and says nothing.
            setErrorMessage(kLineErrorText(period));
        }
    }

    m_loadingKLines.remove(request);
    announce(&WatchlistStore::loadingKLinesChanged);
}
