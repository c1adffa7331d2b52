/*
 * Builds the tray popup from two stores it only reads. Each change signal of either store goes
 * through scheduleApply(), which merges all changes of one event-loop turn into a single queued
 * applyStoreState(). That call always resizes the list and the width. It rebuilds the row contents
 * only while the view is visible; otherwise it marks the view stale and showEvent() catches up
 * before the first paint. A switch between light and dark drops the cached contents so every row
 * is rebuilt. The button actions first close the popup through the dismiss callback, then run
 * their navigation on a later turn.
 */
#include "StockMenuBarView.h"

#include "MenuBarControls.h"
#include "MenuBarEmptyState.h"
#include "MenuBarFooter.h"
#include "MenuBarHeader.h"
#include "MenuBarLayoutRules.h"
#include "MenuStockList.h"
#include "RefreshSpinner.h"

#include "core/DetachedTask.h"
#include "core/SettingsStore.h"
#include "core/WatchlistOrdering.h"
#include "core/WatchlistStore.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
/// Runs `work` on the next turn of the event loop.
void nextTurn(std::function<void()> work)
{
    // The call is queued on the application object, so the work still runs on the next turn even
    // if the widget that asked for it has been destroyed by then.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}
} // namespace

StockMenuBarView::StockMenuBarView(WatchlistStore &store, SettingsStore &settings, std::function<void()> onDismiss,
                                   QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_settings(&settings)
    , m_onDismiss(std::move(onDismiss))
    , m_quit([] { QCoreApplication::quit(); })
    , m_header(new MenuBarHeader)
    , m_list(new MenuStockList(this))
    , m_empty(new MenuBarEmptyState)
    , m_footer(new MenuBarFooter)
{
    m_header->setObjectName(QStringLiteral("header"));
    m_list->setObjectName(QStringLiteral("stockList"));
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_footer->setObjectName(QStringLiteral("footer"));
    setObjectName(QStringLiteral("stockMenuBarView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(new MenuBarDivider);
    column->addWidget(m_list);
    column->addWidget(m_empty);
    column->addWidget(new MenuBarDivider);
    column->addWidget(m_footer);

    connect(m_header->settingsButton(), &QAbstractButton::clicked, this, &StockMenuBarView::openDisplaySettings);
    connect(m_empty->addStockButton(), &QAbstractButton::clicked, this, &StockMenuBarView::dismissAndShowAddStock);
    connect(m_footer->refreshButton(), &QAbstractButton::clicked, this, &StockMenuBarView::startRefresh);
    connect(m_footer->openAppButton(), &QAbstractButton::clicked, this, &StockMenuBarView::dismissAndShowMainWindow);
    connect(m_footer->addStockButton(), &QAbstractButton::clicked, this, &StockMenuBarView::dismissAndShowAddStock);
    // setQuitHandler() can replace m_quit; an empty handler makes the button do nothing.
    connect(m_footer->quitButton(), &QAbstractButton::clicked, this, [this] {
        if (m_quit)
            m_quit();
    });

    // The store is held through a QPointer, so this and the handlers below do nothing once it has
    // been destroyed.
    m_list->setRemoveHandler([this](const QUuid &stockID) {
        if (m_store)
            m_store->removeStock(stockID);
    });
    m_list->reorderDrag().setMoveHandler([this](const QSet<int> &sources, int destination) {
        if (m_store)
            m_store->moveStocks(sources, destination);
    });
    // The order the drag starts from and is reconciled with at the release is the
    // watchlist's own, as it is at that moment.
    m_list->reorderDrag().setOrderSource([this] {
        QList<QUuid> ids;
        if (m_store) {
            for (const Stock &stock : watchlistordering::inDisplayOrder(m_store->stocks()))
                ids.append(stock.id);
        }
        return ids;
    });

    // A refresh can emit several changes in one turn. Both stores feed the same coalescing slot,
    // so the popup rebuilds once per turn.
    connect(&store, &WatchlistStore::changed, this, &StockMenuBarView::scheduleApply);
    connect(&settings, &SettingsStore::changed, this, &StockMenuBarView::scheduleApply);

    // The theme is read before the first apply because the row contents take their colours from
    // m_dark.
    m_dark = Theme::isDark(this);
    applyColors();
    // A newly built view is not shown yet, so this first call sizes the view and leaves it stale.
    applyStoreState();
}

StockMenuBarView::~StockMenuBarView() = default;

int StockMenuBarView::popoverWidth() const
{
    // Without the stores, the width and height fall back to the layout minimums.
    if (!m_settings)
        return menubarlayout::minimumWidth;
    return menubarlayout::popoverWidth(m_settings->compactMode(), m_settings->menuRowFields());
}

int StockMenuBarView::stockListHeight() const
{
    if (!m_settings || !m_store)
        return menubarlayout::minimumListHeight;
    return menubarlayout::stockListHeight(m_settings->compactMode(), m_store->stocks().size());
}

void StockMenuBarView::scheduleApply()
{
    // If three change signals arrive in one turn, the first queues an apply and the other two
    // return here.
    if (m_applyScheduled)
        return;
    m_applyScheduled = true;
    QMetaObject::invokeMethod(this, &StockMenuBarView::applyStoreState, Qt::QueuedConnection);
}

void StockMenuBarView::applyStoreState()
{
    // The flag is cleared even when this is called directly. A direct call therefore leaves any
    // queued call free to run again, and the next change schedules a new one.
    m_applyScheduled = false;
    if (!m_store || !m_settings)
        return;
    const WatchlistStore &store = *m_store;
    const SettingsStore &settings = *m_settings;
    const bool compact = settings.compactMode();
    const MenuRowFields fields = settings.menuRowFields();

    // The window takes its size from the view before it shows, so the size always follows.
    const bool empty = store.stocks().isEmpty();
    // The sizes are set before the visibility check, because the hosting window reads them before
    // it shows the view.
    m_list->setFixedHeight(menubarlayout::stockListHeight(compact, store.stocks().size()));
    m_list->setVisible(!empty);
    m_empty->setVisible(empty);
    setFixedWidth(menubarlayout::popoverWidth(compact, fields));
    // A hidden popup builds no rows: a chart drag or a refresh with the popup closed costs it
    // nothing. It catches up when it shows.
    m_stale = !isVisible();
    if (m_stale)
        return;

    const QList<Stock> sorted = watchlistordering::inDisplayOrder(store.stocks());

    UuidHash<StockRowContent> contents;
    UuidHash<std::optional<IntradaySeries>> contentSeries;
    contents.reserve(sorted.size());
    for (const Stock &stock : sorted) {
        const auto quote = store.quotes().constFind(stock.id);
        const auto seriesFound = store.intradaySeries().constFind(stock.id);
        const std::optional<StockQuote> stockQuote =
            quote != store.quotes().cend() ? std::optional<StockQuote>(*quote) : std::nullopt;
        const std::optional<IntradaySeries> series =
            seriesFound != store.intradaySeries().cend() ? std::optional<IntradaySeries>(*seriesFound) : std::nullopt;
        // A stock that already had a row goes through update(), which keeps its sparkline samples
        // when the series it was built from is unchanged; a new stock goes through make().
        const auto previous = m_contents.constFind(stock.id);
        contents.insert(stock.id,
                        previous != m_contents.cend()
                            ? StockRowContent::update(*previous, m_contentSeries.value(stock.id), stock, stockQuote,
                                                      series, settings, m_dark)
                            : StockRowContent::make(stock, stockQuote, series, settings, m_dark));
        contentSeries.insert(stock.id, series);
    }
    // Both caches are replaced as a whole, so stocks that were removed from the watchlist drop out
    // of them.
    m_contents = contents;
    m_contentSeries = contentSeries;

    m_header->setStockCount(store.stocks().size());
    m_header->setRefreshing(store.isRefreshing());
    m_footer->setStatus(menubarlayout::statusLine(store.statusProblem(), store.lastUpdated()));
    m_footer->setRefreshing(store.isRefreshing());

    // The row style is set before the rows, so the new rows are built with the current compact
    // mode and fields.
    m_list->setRowStyle(compact, fields);
    m_list->setRows(sorted, m_contents);
}

void StockMenuBarView::openDisplaySettings()
{
    // The section is chosen before the main window is shown, so the window opens on the display
    // settings.
    if (m_store)
        m_store->navigation().setMainSection(MainSection::display);
    dismissAndShowMainWindow();
}

void StockMenuBarView::dismissAndShowMainWindow()
{
    if (m_onDismiss)
        m_onDismiss();
    // The lambda captures the store's QPointer, not this, so it still works if dismissing the
    // popup destroys the view.
    nextTurn([store = m_store] {
        if (store)
            store->navigation().showMainWindow();
    });
}

void StockMenuBarView::dismissAndShowAddStock()
{
    if (m_onDismiss)
        m_onDismiss();
    // The main window first, then the sheet a turn later, once the window is in front.
    nextTurn([store = m_store] {
        if (store)
            store->navigation().showMainWindow();
        // The sheet is requested a second turn later, after the turn that brought the main window
        // forward.
        nextTurn([store] {
            if (store)
                store->navigation().setShowingAddStock(true);
        });
    });
}

void StockMenuBarView::startRefresh()
{
    if (!m_store)
        return;
    // The button does not wait for it.
    startDetached(m_store->refresh(), QStringLiteral("The popup's refresh button"));
}

void StockMenuBarView::applyColors()
{
    m_header->setDark(m_dark);
    m_empty->setDark(m_dark);
    m_footer->setDark(m_dark);
}

void StockMenuBarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only a real flip between light and dark triggers the rebuild; other palette changes only
    // reach the base class.
    if (event->type() == QEvent::PaletteChange && Theme::isDark(this) != m_dark) {
        m_dark = Theme::isDark(this);
        applyColors();
        // The rows' colours depend on the appearance too.
        m_contents.clear();
        m_contentSeries.clear();
        // The rebuild runs now rather than on the next turn. A hidden view is only marked stale
        // here and rebuilds when it shows.
        applyStoreState();
    }
}

void StockMenuBarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Before the first paint, so the popup never shows what it held when it last closed.
    if (m_stale)
        applyStoreState();
}

void StockMenuBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole view is washed with black at 8% alpha, which sits over whatever the hosting window
    // paints beneath it.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.08f));
}
