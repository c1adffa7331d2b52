// The refresh cycle of WatchlistStore: start, the long-lived loop, one refresh and its merge.

#include "WatchlistStore.h"

#include "Formatting.h"
#include "SettingsStore.h"
#include "StockAlertEvaluating.h"
#include "UsableQuote.h"

#include "marketdata/parsing/StockName.h"

#include <algorithm>

namespace {

const QString partialFailureText = QStringLiteral("部分行情更新失败");
const QString totalFailureText = QStringLiteral("数据更新失败，已保留上次行情");

// The providers promise one result per stock and never fail as a whole; should one throw all the
// same, every stock counts as failed, so the refresh still ends and says so.
QCoro::Task<QuoteResults> fetchQuotes(std::shared_ptr<StockQuoteProvider> provider, QList<Stock> stocks)
{
    std::exception_ptr failure;
    try {
        co_return co_await provider->fetchQuotes(stocks);
    } catch (...) {
        failure = std::current_exception();
    }
    QuoteResults results;
    for (const Stock &stock : stocks)
        results.insert(stock.id, Result<StockQuote>(failure));
    co_return results;
}

// Intraday failures are silent anyway; a provider that throws as a whole delivers nothing.
QCoro::Task<IntradayResults> fetchIntradaySeries(std::shared_ptr<StockIntradayProvider> provider, QList<Stock> stocks)
{
    try {
        co_return co_await provider->fetchAllIntradaySeries(stocks);
    } catch (...) {
    }
    co_return IntradayResults();
}

} // namespace

QCoro::Task<void> WatchlistStore::start()
{
    if (m_didStart)
        co_return;
    m_didStart = true;
    const QPointer<WatchlistStore> self(this);
    co_await refresh();
    if (!self)
        co_return;
    m_refreshTask.emplace(refreshLoop(self, m_loopCancelled));
}

QCoro::Task<void> WatchlistStore::refreshLoop(QPointer<WatchlistStore> weakStore, std::shared_ptr<const bool> cancelled)
{
    for (;;) {
        if (*cancelled || !weakStore)
            co_return;
        const std::chrono::milliseconds interval = refreshSleepDuration(weakStore->m_settings.refreshInterval());
        co_await weakStore->m_sleeper->sleep(interval);
        if (*cancelled || !weakStore)
            co_return;
        WatchlistStore *store = weakStore.data();
        if (store->m_settings.autoRefresh() || store->m_alertStore.wantsBackgroundRefresh())
            co_await store->refresh();
    }
}

QCoro::Task<void> WatchlistStore::refresh()
{
    if (m_isRefreshing || m_stocks.isEmpty())
        co_return;
    setRefreshing(true);

    const QPointer<WatchlistStore> self(this);
    const QList<Stock> snapshot = m_stocks;
    // Both fetches start here and run side by side.
    QCoro::Task<QuoteResults> quoteFetch = fetchQuotes(m_provider, snapshot);
    QCoro::Task<IntradayResults> intradayFetch = fetchIntradaySeries(m_intradayProvider, snapshot);
    const QuoteResults quoteResults = co_await quoteFetch;
    const IntradayResults intradayResults = co_await intradayFetch;
    if (!self)
        co_return;

    int considered = 0;
    int failures = 0;
    UuidHash<StockQuote> freshQuotes;
    {
        // Views hear of the merge once, when all of it is in.
        const AnnouncementBatch batch(*this);
        freshQuotes = mergeQuotes(quoteResults, considered, failures);
        mergeIntradaySeries(intradayResults);
        setStatusAfterRefresh(considered, failures);
    }

    try {
        co_await m_alertStore.evaluate(freshQuotes, m_stocks);
    } catch (...) {
        // The alert store reports its own failures; the refresh must end all the same.
    }
    if (!self)
        co_return;
    setRefreshing(false);

    if (std::exchange(m_refreshQueued, false))
        co_await refresh();
}

UuidHash<StockQuote> WatchlistStore::mergeQuotes(const QuoteResults &results, int &considered, int &failures)
{
    UuidHash<StockQuote> freshQuotes;
    // Results are applied to the list of this moment. A stock removed while the fetch ran gets
    // nothing stored and does not count towards the status.
    const QList<Stock> current = m_stocks;
    for (const Stock &stock : current) {
        const auto result = results.constFind(stock.id);
        if (result == results.cend())
            continue;
        ++considered;
        // A price of zero, below or not a number is no quote: the last good one stays.
        if (!result->hasValue() || !isUsableQuote(result->value())) {
            ++failures;
            continue;
        }
        const StockQuote &quote = result->value();
        m_quotes.insert(stock.id, quote);
        announce(&WatchlistStore::quotesChanged);
        freshQuotes.insert(stock.id, quote);

        // A stock added without a name carries its code as name until a quote supplies one; an
        // empty name is none, or it would be saved and never corrected.
        const auto position = std::find_if(m_stocks.begin(), m_stocks.end(),
                                           [&](const Stock &candidate) { return candidate.id == stock.id; });
        const QString name = stockname::limited(quote.name);
        if (position != m_stocks.end() && position->name == position->symbol && !name.trimmed().isEmpty()) {
            position->name = name;
            announce(&WatchlistStore::stocksChanged);
        }
    }
    return freshQuotes;
}

void WatchlistStore::mergeIntradaySeries(const IntradayResults &results)
{
    const QList<Stock> current = m_stocks;
    QList<IntradaySeriesChange> changes;
    for (const Stock &stock : current) {
        const auto result = results.constFind(stock.id);
        if (result != results.cend() && result->hasValue())
            changes.append(mergeIntradaySeries(stock.id, result->value()));
    }
    m_chartViewports.followIntradaySeries(changes);
}

IntradaySeriesChange WatchlistStore::mergeIntradaySeries(const QUuid &stockID, const IntradaySeries &series)
{
    // Both services' spellings of a trading date reduce to the same digits.
    const QString day = digitsOnly(series.tradingDate);
    const auto old = m_intradaySeries.constFind(stockID);
    const bool sameDay = old != m_intradaySeries.cend() && digitsOnly(old->tradingDate) == day;
    const IntradaySeriesChange change{stockID, day, sameDay ? old->points.size() : 0, sameDay, series.points.size()};

    m_intradaySeries.insert(stockID, series);
    announce(&WatchlistStore::intradaySeriesChanged);
    return change;
}

void WatchlistStore::setStatusAfterRefresh(int considered, int failures)
{
    if (failures < considered) {
        m_lastUpdated = m_now();
        announce(&WatchlistStore::lastUpdatedChanged);
        // Saved also for the names taken from quotes.
        save();
        setErrorMessage(failures > 0 ? std::optional<QString>(partialFailureText) : std::nullopt);
        return;
    }
    if (considered > 0)
        setErrorMessage(totalFailureText);
    // A save that failed is tried again at every refresh, quotes or not.
    if (m_saveFailureReason)
        save();
}
