/*
 * Builds a watchlist view for widget tests. PaneHarness first writes the given alert rules to an
 * alerts file in a temporary folder, and opens a StockAlertStore on that file with a
 * SilentNotifier and an INI defaults file. It then creates the watchlist store through
 * StoreHarness and shows the view, waiting until the window is exposed and, when there are stocks,
 * until its stock list reports ready. Its helpers find the list by object name, map viewport
 * points into the rows widget, and read the stock order, both as stored and as displayed, as
 * strings of symbols. lettered builds the stocks the constructor takes.
 */
#pragma once

// The watchlist pane over a store of test doubles, the real alert store on an alerts file in a
// temporary folder, shown on screen at a fixed size.

#include "core/WatchlistStoreHarness.h"

#include "alerts/StockAlertNotifying.h"
#include "alerts/StockAlertPersistence.h"
#include "alerts/StockAlertStore.h"
#include "core/WatchlistOrdering.h"
#include "support/Children.h"
#include "watchlist/WatchlistStockList.h"
#include "watchlist/WatchlistView.h"

#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace watchlisttest {

/// Allows every notification and posts nothing.
class SilentNotifier final : public StockAlertNotifying
{
public:
    // Both authorization queries resolve to allowed at once, so alert code under test never waits
    // for a permission answer.
    QCoro::Task<StockAlertAuthorization> refreshAuthorization() override { co_return StockAlertAuthorization::allowed; }
    QCoro::Task<StockAlertAuthorization> requestAuthorization() override { co_return StockAlertAuthorization::allowed; }
    // Ignores its rule, stock and quote and finishes immediately, so nothing is posted.
    QCoro::Task<void> deliver(StockAlertRule, Stock, StockQuote) override { co_return; }
};

// Each call gets a fresh random id, so two calls for one stock give two distinct price-above-100
// rules; the creation time is a fixed number.
inline StockAlertRule ruleFor(const Stock &stock)
{
    StockAlertRule rule;
    rule.id = QUuid::createUuid();
    rule.stockID = stock.id;
    rule.condition = StockAlertCondition::priceAbove;
    rule.threshold = 100;
    rule.createdAt = 700000000.0;
    return rule;
}

class PaneHarness
{
public:
    /// The letters name the stocks, in watchlist order ("ABC").
    explicit PaneHarness(const QList<Stock> &stocks, const QList<StockAlertRule> &rules = {})
        : m_defaults(m_dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat)
    {
        const StockAlertPersistence alertsFile =
            StockAlertPersistence::inDirectory(m_dir.filePath(QStringLiteral("alerts")));
        // The rules are saved to the alerts file before the StockAlertStore is made on that same
        // file.
        alertsFile.save(rules);
        // The store keeps a pointer to notifier, so notifier must outlive it; the destructor
        // resets alerts explicitly.
        alerts = std::make_unique<StockAlertStore>(&notifier, alertsFile, &m_defaults,
                                                   QStringLiteral("stockAlertsGloballyEnabled"));
        stores.makeStore(stocks);
        // makeStore must run first, because store() dereferences stores.store.
        view = std::make_unique<WatchlistView>(store(), stores.settings, *alerts);
        view->resize(900, 760);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        if (!stocks.isEmpty())
            QTRY_VERIFY(list()->isReady());
    }

    ~PaneHarness()
    {
        view.reset();
        alerts.reset();
    }

    WatchlistStore &store() { return *stores.store; }
    WatchlistStockList *list() { return fixture::child<WatchlistStockList>(view.get(), "stockList"); }
    QWidget *rows() { return list()->rowsWidget(); }
    /// A point of the visible list frame, in the rows widget.
    QPoint inRows(QPointF point) { return rows()->mapFrom(list()->scrollArea()->viewport(), point.toPoint()); }
    // x is the middle of the viewport and y is index * 58 + 29 in viewport coordinates, so index 2
    // gives y 145; inRows then moves the point into the rows widget, which also accounts for
    // scrolling.
    QPoint rowCentre(int index)
    {
        return inRows(QPointF(list()->scrollArea()->viewport()->width() / 2.0, index * 58 + 29));
    }

    QString storedOrder()
    {
        QString order;
        // Concatenates one symbol per stock in the order watchlistordering gives, so stocks from
        // lettered read back as single letters.
        for (const Stock &stock : watchlistordering::inDisplayOrder(store().stocks()))
            order += stock.symbol;
        return order;
    }

    QString displayedOrder()
    {
        QString order;
        // Each displayed id is looked up among the store's stocks; an id with no stock adds "?"
        // rather than being skipped, so a stale row still shows in the compared string.
        for (const QUuid &id : list()->displayedIDs()) {
            const auto stock = std::find_if(store().stocks().cbegin(), store().stocks().cend(),
                                            [&](const Stock &s) { return s.id == id; });
            order += stock != store().stocks().cend() ? stock->symbol : QStringLiteral("?");
        }
        return order;
    }

private:
    // Declared before m_defaults, so the folder exists when the initializer builds the defaults
    // file path inside it.
    QTemporaryDir m_dir;
    QSettings m_defaults;

public:
    StoreHarness stores;
    SilentNotifier notifier;
    std::unique_ptr<StockAlertStore> alerts;
    std::unique_ptr<WatchlistView> view;
};

/// Stocks named by the letters, in that order.
inline QList<Stock> lettered(const QString &letters)
{
    QList<Stock> stocks;
    // One stock per letter: the letter is its symbol, its name is a fixed prefix plus the letter,
    // its market is the United States, and the index i is the last argument.
    for (qsizetype i = 0; i < letters.size(); ++i)
        stocks.append(
            makeStock(QString(letters[i]), QStringLiteral("股票") + letters[i], StockMarket::unitedStates, i));
    return stocks;
}

} // namespace watchlisttest
