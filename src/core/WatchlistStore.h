#pragma once

#include "RefreshSleeper.h"
#include "WatchlistPersistence.h"

#include "core/ChartKeys.h"
#include "core/ChartViewport.h"
#include "core/ChartViewports.h"
#include "core/MainWindowNavigation.h"
#include "marketdata/providers/StockDataProviders.h"
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/Stock.h"
#include "marketdata/records/StockChartPeriod.h"
#include "marketdata/records/StockQuote.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class SettingsStore;
class StockAlertEvaluating;

/// The program's central state: the watchlist, the latest quote and intraday series of each
/// stock, the K-line series the charts show and the refresh status, with the charts' windows
/// and the main window's navigation as objects of their own that announce themselves. Everything
/// runs on the GUI thread; only the providers' network work happens while the store's coroutines
/// are suspended, and after every suspension the store may have been edited (results are applied
/// by stock id to the list of that moment) or destroyed.
///
/// Every observable property has a getter; each write is followed by changed(), also when the new
/// value equals the old one, and before it by the property's own signal where it has one (the
/// K-line series have none: the views that show them redraw on changed()). An operation that writes a
/// property many times (a refresh merging every stock, a removal renumbering the list) announces
/// each property it changed once, when it is done, then changed() once.
class WatchlistStore final : public QObject
{
    Q_OBJECT

public:
    /// The time that stamps the last update and new stocks.
    using Clock = std::function<QDateTime()>;

    /// Loads the watchlist file. `settings` and `alertStore` must outlive the store; the providers
    /// are shared so that a fetch still running when the store goes away can end safely.
    /// Without a sleeper the loop sleeps on a plain monotonic timer.
    WatchlistStore(SettingsStore &settings, StockAlertEvaluating &alertStore,
                   std::shared_ptr<StockQuoteProvider> provider,
                   std::shared_ptr<StockIntradayProvider> intradayProvider,
                   std::shared_ptr<StockKLineProvider> kLineProvider,
                   WatchlistPersistence persistence = WatchlistPersistence(),
                   std::unique_ptr<RefreshSleeper> sleeper = nullptr, QObject *parent = nullptr);
    ~WatchlistStore() override;

    /// Replaces the system clock (UTC).
    void setClock(Clock now);

    // Observable properties.

    /// The watchlist in list order; views show it by ascending sortIndex.
    const QList<Stock> &stocks() const { return m_stocks; }
    /// The latest quote that arrived for each stock; kept when later fetches fail.
    const UuidHash<StockQuote> &quotes() const { return m_quotes; }
    const UuidHash<IntradaySeries> &intradaySeries() const { return m_intradaySeries; }
    const UuidHash<QHash<StockChartPeriod, KLineSeries>> &kLineSeries() const { return m_kLineSeries; }
    /// The K-line loads in flight.
    const QSet<KLineRequest> &loadingKLines() const { return m_loadingKLines; }
    bool isRefreshing() const { return m_isRefreshing; }
    /// When the last refresh that brought at least one quote finished merging.
    std::optional<QDateTime> lastUpdated() const { return m_lastUpdated; }
    /// The status text of the last refresh, or of a failed first K-line load.
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    /// The system's reason why the last save of the watchlist file failed; none once a save
    /// succeeds. A failed save is tried again at every refresh and change.
    std::optional<QString> saveFailureReason() const { return m_saveFailureReason; }
    /// What the status lines show: "无法保存自选股" with the reason while saving fails, else the
    /// refresh's status text.
    std::optional<QString> statusProblem() const;

    /// The main window's section, selected stock, chart period and add-stock request.
    /// Removing the selected stock clears the selection.
    MainWindowNavigation &navigation() { return m_navigation; }
    const MainWindowNavigation &navigation() const { return m_navigation; }

    // Refresh cycle.

    /// Runs one refresh, then keeps refreshing every max(refresh interval, 15) seconds while
    /// auto refresh is on or alerts want it. Only the first call does anything.
    QCoro::Task<void> start();
    bool didStart() const { return m_didStart; }
    /// Fetches every stock's quote and intraday series at once, merges them, sets the status
    /// text, saves the watchlist and hands the fresh quotes to the alert store; the await ends
    /// after all that. Does nothing while another refresh runs or with an empty watchlist.
    QCoro::Task<void> refresh();

    // Charts.

    /// Loads the K-lines of a stock and period unless they are cached (or `force`) or a load of
    /// the same stock and period is in flight. Never throws.
    QCoro::Task<void> loadKLines(QUuid stockID, StockChartPeriod period, bool force = false);
    /// The charts' windows, which follow the series the store loads; they announce themselves.
    ChartViewports &chartViewports() { return m_chartViewports; }
    const ChartViewports &chartViewports() const { return m_chartViewports; }

    // Editing. Every operation that changes the list keeps sortIndex equal to the list position
    // and saves the watchlist file before it returns.

    /// Selects a stock of the watchlist, switches to the stock list and shows the main window.
    void openStock(const QUuid &stockID);
    /// Resolves the typed code and appends the stock under the name (limited as every stock
    /// name is; the code when that leaves nothing), then refreshes. Throws the resolver's
    /// QuoteProviderError for a code it cannot read; a stock already in the list (same code in
    /// any letter case, same market) is silently ignored.
    QCoro::Task<void> addStock(QString typedCode, QString name);
    /// Removes the stock with its quote, series, viewports and alert rules.
    void removeStock(const QUuid &stockID);
    /// Moves the stocks at the offsets of the display order in front of the stock at
    /// `destination` (counted before the move), or to the end.
    void moveStocks(const QSet<int> &sourceOffsets, int destination);
    void moveStockToTop(const QUuid &stockID);

Q_SIGNALS:
    void stocksChanged();
    void quotesChanged();
    void intradaySeriesChanged();
    void loadingKLinesChanged();
    void isRefreshingChanged();
    void lastUpdatedChanged();
    void errorMessageChanged();
    void saveFailureReasonChanged();
    /// After every change of any property, for views that redraw on all of them.
    void changed();

private:
    static QCoro::Task<void> refreshLoop(QPointer<WatchlistStore> weakStore, std::shared_ptr<const bool> cancelled);

    UuidHash<StockQuote> mergeQuotes(const QuoteResults &results, int &considered, int &failures);
    void mergeIntradaySeries(const IntradayResults &results);
    IntradaySeriesChange mergeIntradaySeries(const QUuid &stockID, const IntradaySeries &series);
    void setStatusAfterRefresh(int considered, int failures);

    std::optional<Stock> stockWithID(const QUuid &stockID) const;
    bool containsStock(const QUuid &stockID) const;
    bool hasKLineSeries(const QUuid &stockID, StockChartPeriod period) const;

    using PropertySignal = void (WatchlistStore::*)();

    /// Holds announcements back while it lives; when the outermost one ends, each property that
    /// was written is announced once, in the order of first writing, then changed() once.
    class AnnouncementBatch final
    {
    public:
        explicit AnnouncementBatch(WatchlistStore &store)
            : m_store(store)
        {
            ++m_store.m_batchDepth;
        }
        ~AnnouncementBatch()
        {
            if (--m_store.m_batchDepth == 0)
                m_store.releaseAnnouncements();
        }
        AnnouncementBatch(const AnnouncementBatch &) = delete;
        AnnouncementBatch &operator=(const AnnouncementBatch &) = delete;

    private:
        WatchlistStore &m_store;
    };

    /// Emits the property's signal, if it has one, then changed(); inside a batch, notes it for
    /// the batch's end.
    void announce(PropertySignal propertySignal = nullptr);
    void releaseAnnouncements();
    void setRefreshing(bool refreshing);
    void setErrorMessage(const std::optional<QString> &message);
    void renumberSortIndexes();
    void save();

    SettingsStore &m_settings;
    StockAlertEvaluating &m_alertStore;
    std::shared_ptr<StockQuoteProvider> m_provider;
    std::shared_ptr<StockIntradayProvider> m_intradayProvider;
    std::shared_ptr<StockKLineProvider> m_kLineProvider;
    WatchlistPersistence m_persistence;
    std::unique_ptr<RefreshSleeper> m_sleeper;
    Clock m_now = &QDateTime::currentDateTimeUtc;

    QList<Stock> m_stocks;
    UuidHash<StockQuote> m_quotes;
    UuidHash<IntradaySeries> m_intradaySeries;
    UuidHash<QHash<StockChartPeriod, KLineSeries>> m_kLineSeries;
    QSet<KLineRequest> m_loadingKLines;
    ChartViewports m_chartViewports;
    bool m_isRefreshing = false;
    std::optional<QDateTime> m_lastUpdated;
    std::optional<QString> m_errorMessage;
    MainWindowNavigation m_navigation;
    std::optional<QString> m_saveFailureReason;

    int m_batchDepth = 0;
    QList<PropertySignal> m_heldAnnouncements;
    bool m_changeHeld = false;

    bool m_didStart = false;
    /// A stock was added while a refresh ran: refresh again once it ends.
    bool m_refreshQueued = false;
    /// Set when the store goes away, so that the loop ends even while it is being resumed from
    /// the destructor.
    std::shared_ptr<bool> m_loopCancelled = std::make_shared<bool>(false);
    std::optional<QCoro::Task<void>> m_refreshTask;
};
