/*
 * Builds the watchlist pane as a stack of two pages. The first is a scrolling list page: a header
 * with refresh and add buttons, a card that shows either the stock rows or an empty state, and a
 * status footer. The second is a detail page, built for the selected stock only while that stock
 * is still in the watchlist. Store, navigation and alert-rule signals only schedule a coalesced
 * call to syncFromStores, which swaps the pages, sizes the list, and rewrites the footer and any
 * open delete message. Deleting goes through confirmDelete, which opens one dialog at a time and
 * remembers the pending stock until deleteConfirmed clears both.
 */
#include "WatchlistView.h"

#include "DeleteStockDialog.h"
#include "WatchlistDetailPage.h"
#include "WatchlistPaneParts.h"
#include "WatchlistPaneText.h"
#include "WatchlistStockList.h"
#include "core/DetachedTask.h"
#include "ui/ProminentButton.h"
#include "ui/Theme.h"

#include "alerts/StockAlertStore.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"
#include "ui/kit/CoalescedCall.h"
#include "ui/kit/KestrionCardDivider.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionHeaderIconButton.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionSectionHeader.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

WatchlistView::WatchlistView(WatchlistStore &store, SettingsStore &settings, StockAlertStore &alerts, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_settings(settings)
    , m_alerts(&alerts)
    , m_updateLater(new CoalescedCall(this, [this] { syncFromStores(); }))
    , m_pages(new QStackedLayout(this))
{
    // The list page must exist before buildCard runs, because the stock list is given
    // m_listPage->column().
    m_listPage = new KestrionPaneScrollView;
    m_listPage->setObjectName(QStringLiteral("listPage"));
    m_listPage->addBlock(buildHeader());
    m_listPage->addBlock(buildCard());
    // The footer is added after the card, so it sits below the rows.
    m_footer = new WatchlistFooter;
    m_footer->setObjectName(QStringLiteral("footer"));
    m_listPage->addBlock(m_footer);
    m_pages->addWidget(m_listPage);
    // The wheel anywhere on the page, and the keys no control took, end up here.
    m_listPage->viewport()->installEventFilter(this);
    m_listPage->installEventFilter(this);

    // Every write of the stores announces itself; the pane catches up once per turn.
    connect(&store, &WatchlistStore::changed, m_updateLater, &CoalescedCall::schedule);
    connect(&store.navigation(), &MainWindowNavigation::selectedStockIDChanged, m_updateLater,
            &CoalescedCall::schedule);
    // Rule changes matter here only for an open delete dialog, whose message counts the stock's
    // alert rules.
    connect(&alerts, &StockAlertStore::rulesChanged, m_updateLater, &CoalescedCall::schedule);
    // The first sync runs directly, so the pane shows the stores' current state before any signal
    // arrives.
    syncFromStores();
}

WatchlistView::~WatchlistView()
{
    // m_deleteDialog is a QPointer, so it reads null once the dialog is gone, and the delete then
    // does nothing.
    delete m_deleteDialog;
}

QWidget *WatchlistView::buildHeader()
{
    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::metrics::headerSpacing);
    layout->addWidget(new KestrionSectionHeader(
        QStringLiteral("chart.line.uptrend.xyaxis"), [](bool) { return Theme::brandBlue(); },
        QStringLiteral("我的股票")));
    layout->addStretch(1);

    m_refreshButton = new KestrionHeaderIconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("刷新行情"));
    m_refreshButton->setShowsBorder(true);
    m_refreshButton->setRotatesOnAction(true);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    // m_store is a QPointer: once the store is destroyed, a click does nothing.
    connect(m_refreshButton, &QAbstractButton::clicked, this, [this] {
        if (!m_store)
            return;
        startDetached(m_store->refresh(), QStringLiteral("The stock list's refresh button"));
    });
    layout->addWidget(m_refreshButton);

    m_addButton = new ProminentButton(QStringLiteral("添加股票"));
    m_addButton->setSymbol(QStringLiteral("plus"));
    m_addButton->setFont(Theme::font(15, QFont::DemiBold));
    m_addButton->setHorizontalPadding(7 + 8);
    m_addButton->setFixedHeight(32);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    // The button only raises the navigation's add-stock flag; showing the add screen is left to
    // whoever follows that flag.
    connect(m_addButton, &QAbstractButton::clicked, this, [this] {
        if (m_store)
            m_store->navigation().setShowingAddStock(true);
    });
    layout->addWidget(m_addButton);
    return header;
}

QWidget *WatchlistView::buildCard()
{
    m_card = new KestrionGlassCard;

    m_listBlock = new QWidget;
    m_listBlock->setObjectName(QStringLiteral("listBlock"));
    auto *block = new QVBoxLayout(m_listBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    block->addWidget(new WatchlistColumnTitles);
    block->addWidget(new KestrionCardDivider);
    m_stockList = new WatchlistStockList(*m_store, m_settings, m_listPage->column());
    // Row deletes go through confirmDelete, so they get the same confirmation and the
    // one-dialog-at-a-time guard.
    m_stockList->setDeleteHandler([this](const Stock &stock) { confirmDelete(stock); });
    m_stockList->setObjectName(QStringLiteral("stockList"));
    block->addWidget(m_stockList);
    // The list block and the empty state are both card rows; updateListPage keeps exactly one of
    // them visible.
    m_card->addRow(m_listBlock);

    m_emptyState = new WatchlistEmptyState;
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    connect(m_emptyState->addButton(), &QAbstractButton::clicked, this, [this] {
        if (m_store)
            m_store->navigation().setShowingAddStock(true);
    });
    m_card->addRow(m_emptyState);
    return m_card;
}

bool WatchlistView::eventFilter(QObject *watched, QEvent *event)
{
    // The page holds still while a row is dragged: scrolled, the rows would slide away under
    // the pointer and the drop would land elsewhere than the preview showed.
    const bool scrolls = (watched == m_listPage->viewport() && event->type() == QEvent::Wheel)
        || (watched == m_listPage && event->type() == QEvent::KeyPress);
    // Returning true swallows the event, but only during a drag; every other event goes on to the
    // normal handling.
    if (scrolls && m_stockList->reorderDrag().isDragging())
        return true;
    return QWidget::eventFilter(watched, event);
}

DeleteStockDialog *WatchlistView::deleteDialog() const
{
    return m_deleteDialog;
}

std::optional<Stock> WatchlistView::selectedStock() const
{
    if (!m_store || !m_store->navigation().selectedStockID())
        return std::nullopt;
    const QList<Stock> &stocks = m_store->stocks();
    // Linear search by id. A selected id that is no longer in the stock list gives nullopt.
    const auto found = std::find_if(stocks.cbegin(), stocks.cend(), [&](const Stock &stock) {
        return stock.id == *m_store->navigation().selectedStockID();
    });
    return found != stocks.cend() ? std::optional<Stock>(*found) : std::nullopt;
}

void WatchlistView::syncFromStores()
{
    if (!m_store)
        return;
    // A stock deleted elsewhere (the popup's menu, for one) closes its detail page.
    if (m_store->navigation().selectedStockID() && !selectedStock())
        m_store->navigation().setSelectedStockID(std::nullopt);

    // showDetailPage returns early for the stock already shown, so repeated syncs do not rebuild
    // the page.
    if (const std::optional<Stock> stock = selectedStock())
        showDetailPage(stock->id);
    else
        closeDetailPage();
    // The list page is updated even while the detail page is on show, so it is current when the
    // detail page closes.
    updateListPage();

    // The message is rebuilt on each sync, so the rule count stays correct while the dialog is
    // open.
    if (m_deleteDialog && m_pendingDelete && m_alerts)
        m_deleteDialog->setMessage(watchlistpane::deleteConfirmationMessage(*m_pendingDelete, m_alerts->rules()));
}

void WatchlistView::updateListPage()
{
    const bool refreshing = m_store->isRefreshing();
    m_refreshButton->setRotating(refreshing);
    // While a refresh runs, the button spins and is disabled, so a second refresh cannot be
    // started from it.
    m_refreshButton->setEnabled(!refreshing);

    const qsizetype count = m_store->stocks().size();
    m_listBlock->setVisible(count > 0);
    m_emptyState->setVisible(count == 0);
    // The height follows the watchlist, whatever a drag previews; the rows follow it on their own.
    m_stockList->setFixedHeight(watchlistpane::listHeight(count));

    // A status problem takes the footer's place over the last-updated text; the second argument is
    // true only for the problem.
    if (const std::optional<QString> error = m_store->statusProblem())
        m_footer->setStatus(*error, true);
    else
        m_footer->setStatus(watchlistpane::statusText(m_store->lastUpdated()), false);
}

void WatchlistView::showDetailPage(const QUuid &stockID)
{
    // m_detailPage is a QPointer: if the page has been destroyed, the same stock gets a fresh
    // page.
    if (m_detailPage && m_detailStockID == stockID)
        return;
    // closeDetailPage resets m_detailStockID, so the new id can only be set after it.
    closeDetailPage();
    m_detailStockID = stockID;
    QWidget *page = buildWatchlistDetailPage(*m_store, m_settings, *m_alerts, stockID);
    m_detailPage = page;
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
}

void WatchlistView::closeDetailPage()
{
    m_detailStockID.reset();
    // The stack switches to the list before the page is removed, so the current widget is never
    // one that is being removed.
    m_pages->setCurrentWidget(m_listPage);
    if (QWidget *page = m_detailPage) {
        m_detailPage = nullptr;
        m_pages->removeWidget(page);
        // deleteLater defers the destruction until control returns to the event loop.
        page->deleteLater();
    }
}

void WatchlistView::confirmDelete(const Stock &stock)
{
    // A request made while a dialog is open, or when there is no alert store, is dropped.
    if (m_deleteDialog || !m_alerts)
        return;
    // The pending stock is kept so that syncFromStores can rewrite the message while the dialog is
    // open.
    m_pendingDelete = stock;
    auto *dialog = new DeleteStockDialog(watchlistpane::deleteConfirmationMessage(stock, m_alerts->rules()),
                                         watchlistpane::deleteButtonTitle(stock), window());
    m_deleteDialog = dialog;
    // finished fires on both accept and reject. Only Accepted counts as a confirmation.
    connect(dialog, &QDialog::finished, this, [this, dialog, stock](int result) {
        dialog->deleteLater();
        deleteConfirmed(stock, result == QDialog::Accepted);
    });
    dialog->show();
}

void WatchlistView::deleteConfirmed(const Stock &stock, bool confirmed)
{
    // Both are cleared whatever the answer, so the next delete request can open a new dialog.
    m_deleteDialog = nullptr;
    m_pendingDelete.reset();
    // The store's changed signal then schedules a sync, which closes the detail page if it showed
    // this stock.
    if (confirmed && m_store)
        m_store->removeStock(stock.id);
}
