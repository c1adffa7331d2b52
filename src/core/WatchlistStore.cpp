/*
 * Holds the watchlist in memory, loaded once at construction and saved whole through the
 * persistence, together with the quote, intraday and K-line providers and the alert store.
 * Property changes go through announce(), which emits the property's signal and changed() at once
 * or, while a batch is open, records them for releaseAnnouncements() to emit once each. A sleeper,
 * a TimerSleeper unless one is given, paces the refresh loop; the destructor stops that loop
 * through a cancel flag and the sleeper.
 */
#include "WatchlistStore.h"

#include "TimerSleeper.h"

#include <algorithm>

WatchlistStore::WatchlistStore(SettingsStore &settings, StockAlertEvaluating &alertStore,
                               std::shared_ptr<StockQuoteProvider> provider,
                               std::shared_ptr<StockIntradayProvider> intradayProvider,
                               std::shared_ptr<StockKLineProvider> kLineProvider, WatchlistPersistence persistence,
                               std::unique_ptr<RefreshSleeper> sleeper, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_alertStore(alertStore)
    , m_provider(std::move(provider))
    , m_intradayProvider(std::move(intradayProvider))
    , m_kLineProvider(std::move(kLineProvider))
    , m_persistence(std::move(persistence))
    , m_sleeper(sleeper ? std::move(sleeper) : std::make_unique<TimerSleeper>())
{
    Q_ASSERT(m_provider && m_intradayProvider && m_kLineProvider);
    // Loading may itself save, when repeated ids get fresh ones.
    m_stocks = m_persistence.load();
}

WatchlistStore::~WatchlistStore()
{
    // Ends a loop that sleeps right now; one that waits for a refresh ends when that refresh does.
    *m_loopCancelled = true;
    // The flag is set first: a sleeping loop resumes only in a later turn of the event loop, after
    // this store is gone, and must find the flag already set.
    m_sleeper->cancel();
}

void WatchlistStore::setClock(Clock now)
{
    m_now = std::move(now);
}

void WatchlistStore::announce(PropertySignal propertySignal)
{
    if (m_batchDepth > 0) {
        m_changeHeld = true;
        // Each property's signal is held once, however often it changes; a null signal marks only
        // changed().
        if (propertySignal && !m_heldAnnouncements.contains(propertySignal))
            m_heldAnnouncements.append(propertySignal);
        return;
    }
    if (propertySignal)
        Q_EMIT(this->*propertySignal)();
    Q_EMIT changed();
}

void WatchlistStore::releaseAnnouncements()
{
    const QList<PropertySignal> held = std::exchange(m_heldAnnouncements, {});
    // If nothing was announced during the batch, nothing is emitted.
    if (!std::exchange(m_changeHeld, false))
        return;
    for (const PropertySignal propertySignal : held)
        Q_EMIT(this->*propertySignal)();
    Q_EMIT changed();
}

void WatchlistStore::setRefreshing(bool refreshing)
{
    m_isRefreshing = refreshing;
    announce(&WatchlistStore::isRefreshingChanged);
}

void WatchlistStore::setErrorMessage(const std::optional<QString> &message)
{
    m_errorMessage = message;
    announce(&WatchlistStore::errorMessageChanged);
}

std::optional<Stock> WatchlistStore::stockWithID(const QUuid &stockID) const
{
    const auto found =
        std::find_if(m_stocks.cbegin(), m_stocks.cend(), [&](const Stock &stock) { return stock.id == stockID; });
    if (found == m_stocks.cend())
        return std::nullopt;
    return *found;
}

bool WatchlistStore::containsStock(const QUuid &stockID) const
{
    return std::any_of(m_stocks.cbegin(), m_stocks.cend(), [&](const Stock &stock) { return stock.id == stockID; });
}

bool WatchlistStore::hasKLineSeries(const QUuid &stockID, StockChartPeriod period) const
{
    const auto periods = m_kLineSeries.constFind(stockID);
    return periods != m_kLineSeries.cend() && periods->contains(period);
}

std::optional<QString> WatchlistStore::statusProblem() const
{
    // A save failure shows in place of a refresh error while both exist.
    if (m_saveFailureReason)
        return QStringLiteral("无法保存自选股：") + *m_saveFailureReason;
    return m_errorMessage;
}

void WatchlistStore::save()
{
    // Without a data folder the list lives in memory only, which is no failure.
    if (m_persistence.filePath().isEmpty())
        return;
    QString reason;
    const bool saved = m_persistence.save(m_stocks, &reason);
    // A success after a success emits nothing; a success after a failure clears the reason, and
    // every failure announces, repeated ones included.
    if (saved && !m_saveFailureReason)
        return;
    m_saveFailureReason = saved ? std::nullopt : std::optional<QString>(reason);
    announce(&WatchlistStore::saveFailureReasonChanged);
}
