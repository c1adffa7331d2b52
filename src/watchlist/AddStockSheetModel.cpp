#include "AddStockSheetModel.h"

#include "AddStockCodeCheck.h"

#include "core/DetachedTask.h"
#include "core/WatchlistStore.h"
#include "marketdata/http/HttpCancellation.h"
#include "marketdata/providers/StockSearchService.h"
#include "marketdata/records/UserFacingError.h"

#include <algorithm>

AddStockSheetModel::AddStockSheetModel(WatchlistStore &store, StockSearchService &searchService,
                                       StockQuoteProvider &quoteProvider, std::unique_ptr<SearchDebounce> debounce,
                                       std::shared_ptr<HttpTimers> checkTimers, QObject *parent)
    : QObject(parent)
    , m_store(&store)
    , m_searchService(searchService)
    , m_quoteProvider(quoteProvider)
    , m_debounce(std::move(debounce))
    , m_checkTimers(std::move(checkTimers))
    , m_dismissal(new HttpCancellation(this))
{
}

AddStockSheetModel::~AddStockSheetModel()
{
    dismiss();
}

void AddStockSheetModel::dismiss()
{
    m_debounce->cancel();
    abortRunningRequest();
    m_dismissal->cancel();
}

void AddStockSheetModel::setQuery(const QString &query)
{
    m_query = query;
    ++m_generation;
    m_debounce->cancel();
    abortRunningRequest();

    const QString text = query.trimmed();
    if (text.isEmpty()) {
        m_results.clear();
        m_selectedID.reset();
        m_errorMessage.reset();
        m_isSearching = false;
        m_hasAnswer = false;
        Q_EMIT changed();
        return;
    }
    // Until the pause is over everything stays as it is, the previous results included.
    Q_EMIT changed();
    const quint64 generation = m_generation;
    m_debounce->schedule(debounceDelay, [this, generation, text] { beginSearch(generation, text); });
}

void AddStockSheetModel::beginSearch(quint64 generation, const QString &text)
{
    if (generation != m_generation)
        return;
    m_isSearching = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    // Holds the model weakly.
    startDetached(runSearch(generation, text), QStringLiteral("A stock search"));
}

QCoro::Task<void> AddStockSheetModel::runSearch(quint64 generation, QString text)
{
    const QPointer<AddStockSheetModel> self(this);
    auto *request = new HttpCancellation(this);
    m_runningRequest = request;

    QList<StockSearchResult> found;
    std::optional<QString> failure;
    try {
        found = co_await m_searchService.search(text, request);
    } catch (...) {
        failure = ::errorMessage(std::current_exception());
    }
    if (!self)
        co_return;
    if (m_runningRequest == request)
        m_runningRequest = nullptr;
    request->deleteLater();
    // A search of an older query ends silently, however it ended: the newer one owns the state.
    // The current one always ends, also when the request was cancelled underneath it, so that
    // the spinner never stays on.
    if (generation != m_generation)
        co_return;
    if (failure)
        failSearch(*failure);
    else
        finishSearch(found);
}

void AddStockSheetModel::finishSearch(const QList<StockSearchResult> &found)
{
    m_results = found.mid(0, maximumResults);
    m_selectedID = m_results.isEmpty() ? std::nullopt : std::optional<QString>(m_results.first().id());
    m_isSearching = false;
    m_hasAnswer = true;
    Q_EMIT changed();
}

void AddStockSheetModel::failSearch(const QString &message)
{
    m_results.clear();
    m_selectedID.reset();
    m_errorMessage = message;
    m_isSearching = false;
    m_hasAnswer = false;
    Q_EMIT changed();
}

void AddStockSheetModel::abortRunningRequest()
{
    if (HttpCancellation *request = m_runningRequest) {
        m_runningRequest = nullptr;
        request->cancel();
    }
}

void AddStockSheetModel::select(const QString &id)
{
    m_selectedID = id;
    Q_EMIT changed();
}

void AddStockSheetModel::moveSelection(int step)
{
    if (m_results.isEmpty())
        return;
    const auto current = std::find_if(m_results.cbegin(), m_results.cend(), [this](const StockSearchResult &result) {
        return m_selectedID && result.id() == *m_selectedID;
    });
    const qsizetype row = current == m_results.cend()
        ? 0
        : std::clamp<qsizetype>((current - m_results.cbegin()) + step, 0, m_results.size() - 1);
    select(m_results.at(row).id());
}

AddStockSheetModel::Face AddStockSheetModel::face() const
{
    if (m_query.trimmed().isEmpty())
        return Face::prompt;
    if (m_errorMessage && m_results.isEmpty())
        return Face::error;
    // Only a search that answered can have found nothing; before it (the pause) there is nothing to say.
    if (!m_isSearching && m_hasAnswer && m_results.isEmpty())
        return Face::noMatch;
    return Face::results;
}

bool AddStockSheetModel::canAdd() const
{
    return !m_isAdding && addstockchoice::addRequest(m_query, m_results, m_selectedID).has_value();
}

void AddStockSheetModel::addSelectedStock()
{
    // Return pressed again while the first add runs must not add a second time.
    if (m_isAdding || m_didAdd || !m_store)
        return;
    const std::optional<AddStockRequest> request = addstockchoice::addRequest(m_query, m_results, m_selectedID);
    if (!request)
        return;
    // A code the search did not list may be any word that reads as a ticker ("zzzz").
    const bool typed = !addstockchoice::chosenResult(m_results, m_selectedID).has_value();
    m_isAdding = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    // Holds the model weakly.
    startDetached(runAdd(*request, typed), QStringLiteral("Adding a stock"));
}

QCoro::Task<void> AddStockSheetModel::runAdd(AddStockRequest request, bool typed)
{
    const QPointer<AddStockSheetModel> self(this);
    std::optional<QString> failure;
    try {
        const TypedCodeVerdict verdict = typed
            ? co_await addstockcheck::check(m_quoteProvider, *m_checkTimers, request.code, m_dismissal)
            : TypedCodeVerdict::known;
        // A sheet closed while the services were asked adds nothing: the user has left it.
        if (!self || m_dismissal->isCancelled())
            co_return;
        if (verdict == TypedCodeVerdict::unknown)
            failure = unknownStockMessage;
        else if (m_store)
            co_await m_store->addStock(request.code, request.name);
    } catch (...) {
        failure = ::errorMessage(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure) {
        m_errorMessage = failure;
        m_isAdding = false;
        Q_EMIT changed();
        co_return;
    }
    // isAdding stays on: the sheet goes away.
    m_didAdd = true;
    Q_EMIT added();
}
