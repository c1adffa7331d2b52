/*
 * Assembles the popup as one column (header, divider, stock list or empty state, divider, footer)
 * and wires its buttons to navigation, refresh and quit. Store and settings changes are not
 * applied at once; they schedule coalesced calls, so a burst of changes resizes the popup once and
 * updates the status once. The size depends on both stores, while the header count and footer
 * status depend only on the watchlist store. Each action that leaves the popup first calls
 * onDismiss and then defers the main-window work to the next event-loop turn.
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
#include "core/WatchlistStore.h"
#include "ui/Theme.h"
#include "ui/kit/CoalescedCall.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
/// Runs `work` on the next turn of the event loop.
void nextTurn(std::function<void()> work)
{
    // Queued on the application object, so the work runs after the current event has been handled.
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
    , m_list(new MenuStockList(store, settings, this))
    , m_empty(new MenuBarEmptyState)
    , m_footer(new MenuBarFooter)
    , m_sizeLater(new CoalescedCall(this, [this] { applySize(); }))
    , m_statusLater(CoalescedCall::whileShown(this, [this] { applyStatus(); }))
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
    // The list and the empty state both stay in the layout; applySize shows exactly one of them.
    column->addWidget(m_list);
    column->addWidget(m_empty);
    column->addWidget(new MenuBarDivider);
    column->addWidget(m_footer);

    connect(m_header->settingsButton(), &QAbstractButton::clicked, this, &StockMenuBarView::openDisplaySettings);
    connect(m_empty->addStockButton(), &QAbstractButton::clicked, this, &StockMenuBarView::dismissAndShowAddStock);
    connect(m_footer->refreshButton(), &QAbstractButton::clicked, this, &StockMenuBarView::startRefresh);
    connect(m_footer->openAppButton(), &QAbstractButton::clicked, this, &StockMenuBarView::dismissAndShowMainWindow);
    connect(m_footer->addStockButton(), &QAbstractButton::clicked, this, &StockMenuBarView::dismissAndShowAddStock);
    connect(m_footer->quitButton(), &QAbstractButton::clicked, this, [this] {
        if (m_quit)
            m_quit();
    });

    // The list follows the stores on its own.
    connect(&store, &WatchlistStore::changed, m_sizeLater, &CoalescedCall::schedule);
    connect(&settings, &SettingsStore::changed, m_sizeLater, &CoalescedCall::schedule);
    // Only the watchlist store feeds the status; a settings change resizes the popup but leaves
    // the status alone.
    connect(&store, &WatchlistStore::changed, m_statusLater, &CoalescedCall::schedule);

    // The appearance is read once here; changeEvent keeps it current afterwards.
    m_dark = Theme::isDark(this);
    applyColors();
    // The size is applied immediately, while the status is only scheduled.
    applySize();
    m_statusLater->schedule();
}

StockMenuBarView::~StockMenuBarView() = default;

int StockMenuBarView::popoverWidth() const
{
    // Without settings, the popup falls back to the smallest width.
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

void StockMenuBarView::applySize()
{
    if (!m_store || !m_settings)
        return;
    const bool compact = m_settings->compactMode();
    const qsizetype count = m_store->stocks().size();
    // Example: with no stocks the list gets the 200-pixel minimum but is hidden, and the empty
    // state is shown in its place.
    m_list->setFixedHeight(menubarlayout::stockListHeight(compact, count));
    m_list->setVisible(count > 0);
    m_empty->setVisible(count == 0);
    setFixedWidth(menubarlayout::popoverWidth(compact, m_settings->menuRowFields()));
}

void StockMenuBarView::applyStatus()
{
    if (!m_store)
        return;
    const WatchlistStore &store = *m_store;
    m_header->setStockCount(store.stocks().size());
    m_header->setRefreshing(store.isRefreshing());
    m_footer->setStatus(menubarlayout::statusLine(store.statusProblem(), store.lastUpdated()));
    m_footer->setRefreshing(store.isRefreshing());
}

void StockMenuBarView::openDisplaySettings()
{
    // The display section is set before the main window is requested, so the window has it chosen
    // when it appears.
    if (m_store)
        m_store->navigation().setMainSection(MainSection::display);
    dismissAndShowMainWindow();
}

void StockMenuBarView::dismissAndShowMainWindow()
{
    // The popup is dismissed first, and the window is shown on a later turn instead of inside the
    // click handler.
    if (m_onDismiss)
        m_onDismiss();
    // The lambda copies the store pointer rather than capturing this, so it never touches the view
    // when it runs.
    nextTurn([store = m_store] {
        if (store)
            store->navigation().showMainWindow();
    });
}

void StockMenuBarView::dismissAndShowAddStock()
{
    if (m_onDismiss)
        m_onDismiss();
    nextTurn([store = m_store] {
        if (!store)
            return;
        // Asked for as the window is shown: the window opens the sheet once it is on screen.
        store->navigation().setShowingAddStock(true);
        store->navigation().showMainWindow();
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
    // Only a palette change that switches between light and dark triggers a recolour; other
    // palette changes are ignored.
    if (event->type() == QEvent::PaletteChange && Theme::isDark(this) != m_dark) {
        m_dark = Theme::isDark(this);
        applyColors();
    }
}

void StockMenuBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the whole view with the popup shade, the backdrop behind every section.
    painter.fillRect(rect(), Theme::material::popupShade());
}
