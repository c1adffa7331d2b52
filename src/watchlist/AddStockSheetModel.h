#pragma once

#include "AddStockChoice.h"
#include "SearchDebounce.h"

#include "marketdata/http/HttpTimers.h"
#include "marketdata/providers/StockSearchService.h"
#include "marketdata/records/StockSearchResult.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class HttpCancellation;
class StockQuoteProvider;
class StockSearchService;
class WatchlistStore;

/// The state of one add-stock sheet: the typed query, the debounced search it runs, the
/// selected match and the add under way. A new sheet starts empty. Announces every change with
/// changed(), and a successful add once with added().
class AddStockSheetModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds debounceDelay{280};
    static constexpr int maximumResults = int(StockSearchService::maximumResults);

    /// What the results area shows.
    enum class Face { prompt, error, noMatch, results };

    /// What the sheet shows when the services know no stock of a typed code.
    static inline const QString unknownStockMessage = QStringLiteral("未找到该股票");

    /// The store and the services must outlive the model. `quoteProvider` checks a typed code
    /// that is none of the search's results before it is added, for as long as a timer of
    /// `checkTimers` allows.
    AddStockSheetModel(WatchlistStore &store, StockSearchService &searchService, StockQuoteProvider &quoteProvider,
                       std::unique_ptr<SearchDebounce> debounce = std::make_unique<TimerSearchDebounce>(),
                       std::shared_ptr<HttpTimers> checkTimers = HttpTimers::system(), QObject *parent = nullptr);
    /// Dismisses the sheet (see dismiss()).
    ~AddStockSheetModel() override;

    const QString &query() const { return m_query; }
    /// Takes the new text and starts its search afresh, aborting the one before; the previous
    /// results stay until the new search ends.
    void setQuery(const QString &query);

    const QList<StockSearchResult> &results() const { return m_results; }
    std::optional<QString> selectedID() const { return m_selectedID; }
    /// Selects the result with that id.
    void select(const QString &id);
    /// Moves the selection `step` rows down (up when negative), staying within the results; with
    /// nothing selected it starts at the first row.
    void moveSelection(int step);

    bool isSearching() const { return m_isSearching; }
    bool isAdding() const { return m_isAdding; }
    /// The message of the last failed search or add.
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    Face face() const;

    /// Whether Add would add something: a selected result of its own market, else a typed code
    /// the resolver accepts. False while an add runs.
    bool canAdd() const;
    /// Adds the selected result, or the typed code; does nothing when it cannot, or while an add
    /// runs. A typed code is first asked for its quote: when the services answer that they know
    /// no such stock, nothing is added and errorMessage() is unknownStockMessage; when they
    /// cannot be reached within addstockcheck::deadline, the code is added all the same. A
    /// failure leaves its message in errorMessage().
    void addSelectedStock();

    /// The sheet is going away: aborts the search and a typed code's check, which then adds
    /// nothing.
    void dismiss();

Q_SIGNALS:
    void changed();
    /// The stock is in the watchlist; emitted at most once.
    void added();

private:
    void beginSearch(quint64 generation, const QString &text);
    QCoro::Task<void> runSearch(quint64 generation, QString text);
    void finishSearch(const QList<StockSearchResult> &found);
    void failSearch(const QString &message);
    void abortRunningRequest();
    QCoro::Task<void> runAdd(AddStockRequest request, bool typed);

    QPointer<WatchlistStore> m_store;
    StockSearchService &m_searchService;
    StockQuoteProvider &m_quoteProvider;
    std::unique_ptr<SearchDebounce> m_debounce;
    std::shared_ptr<HttpTimers> m_checkTimers;
    /// Cancelled when the sheet is dismissed; a typed code's check ends with it.
    HttpCancellation *m_dismissal;

    QString m_query;
    QList<StockSearchResult> m_results;
    std::optional<QString> m_selectedID;
    bool m_isSearching = false;
    bool m_isAdding = false;
    bool m_didAdd = false;
    /// A search of a non-empty query has answered (its results may be empty).
    bool m_hasAnswer = false;
    std::optional<QString> m_errorMessage;

    /// Counts query changes; a search whose number is no longer current was superseded.
    quint64 m_generation = 0;
    QPointer<HttpCancellation> m_runningRequest;
};
