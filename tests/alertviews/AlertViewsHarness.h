#pragma once

// The real alert store on a temporary folder and a real watchlist store beside it, as the
// alert centre and the alert editor meet them in the program. Only the notification permission
// and the market data are stand-ins: the permission answers at once or, while held, when the
// test releases it; quotes arrive through a refresh of the watchlist store.

#include "core/WatchlistTestDoubles.h"
#include "support/AwaitTask.h"

#include "alerts/StockAlertStore.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace alertviewstest {

using watchlisttest::ManualReply;

class HeldNotifier final : public StockAlertNotifying
{
public:
    StockAlertAuthorization status = StockAlertAuthorization::allowed;
    /// While set, every permission query waits for release().
    bool hold = false;
    int queries = 0;

    QCoro::Task<StockAlertAuthorization> refreshAuthorization() override
    {
        ++queries;
        if (hold) {
            auto reply = std::make_shared<ManualReply<bool>>();
            m_held.append(reply);
            co_await *reply;
        }
        co_return status;
    }
    QCoro::Task<StockAlertAuthorization> requestAuthorization() override { return refreshAuthorization(); }
    QCoro::Task<void> deliver(StockAlertRule, Stock, StockQuote) override { co_return; }

    bool isHolding() const { return !m_held.isEmpty(); }
    /// Answers every held query.
    void release()
    {
        const auto held = std::exchange(m_held, {});
        for (const auto &reply : held)
            reply->complete(true);
    }

private:
    QList<std::shared_ptr<ManualReply<bool>>> m_held;
};

inline Stock stockOf(const QString &symbol, const QString &name, StockMarket market = StockMarket::shanghai)
{
    return Stock{QUuid::createUuid(), symbol, name, market, 0, 700000000.0};
}

inline StockQuote quoteOf(const Stock &stock, double price, double changePercent = 0)
{
    StockQuote quote;
    quote.symbol = stock.symbol;
    quote.name = stock.name;
    quote.price = price;
    quote.changePercent = changePercent;
    quote.updateTime = QDateTime(QDate(2024, 5, 6), QTime(6, 30), Qt::UTC);
    return quote;
}

class Harness
{
public:
    explicit Harness(const QList<Stock> &stocks)
        : m_settingsFile(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , settings(&m_settingsFile)
    {
        alerts = std::make_unique<StockAlertStore>(&notifier, persistence(), &m_settingsFile,
                                                   QStringLiteral("stockAlertsGloballyEnabled"), nullptr,
                                                   [this] { return m_clock += 60; });
        QList<Stock> ordered = stocks;
        for (qsizetype index = 0; index < ordered.size(); ++index)
            ordered[index].sortIndex = index;
        WatchlistPersistence(m_dir.filePath(QStringLiteral("data"))).save(ordered);
        store = std::make_unique<WatchlistStore>(settings, *alerts, quoteProvider, intradayProvider, kLineProvider,
                                                 WatchlistPersistence(m_dir.filePath(QStringLiteral("data"))),
                                                 std::make_unique<watchlisttest::ManualSleeper>());
        intradayProvider->fetches.answer = [](const QList<Stock> &) { return IntradayResults(); };
        kLineProvider->fetches.answer = [](const watchlisttest::KLineCall &call) {
            return KLineSeries{call.stock.symbol, call.period, {}, QuoteSource::tencent};
        };
    }

    ~Harness()
    {
        // The watchlist store first: it ends its work while the alert store is still there.
        store.reset();
        alerts.reset();
    }

    Harness(const Harness &) = delete;
    Harness &operator=(const Harness &) = delete;

    StockAlertPersistence persistence() const { return StockAlertPersistence::inDirectory(m_dir.path()); }
    /// The rules as the alerts file holds them.
    QList<StockAlertRule> savedRules() const { return persistence().load(); }

    /// Brings these quotes in through a refresh, as the program gets them.
    void deliverQuotes(const QList<StockQuote> &quotes)
    {
        quoteProvider->fetches.answer = [quotes](const QList<Stock> &stocks) {
            QuoteResults results;
            for (const Stock &stock : stocks) {
                for (const StockQuote &quote : quotes) {
                    if (quote.symbol == stock.symbol)
                        results.insert(stock.id, quote);
                }
            }
            return results;
        };
        fixture::waitForCompletion(store->refresh());
    }

    /// Adds an armed rule through the store, as the editor would.
    StockAlertRule addRule(const Stock &stock, StockAlertCondition condition, double threshold, const StockQuote &quote)
    {
        const bool held = std::exchange(notifier.hold, false);
        fixture::waitForCompletion(alerts->addRule(stock, condition, threshold, quote));
        notifier.hold = held;
        return alerts->rules().last();
    }

private:
    QTemporaryDir m_dir;
    QSettings m_settingsFile;
    double m_clock = 700000000.0;

public:
    SettingsStore settings;
    HeldNotifier notifier;
    std::unique_ptr<StockAlertStore> alerts;
    std::shared_ptr<watchlisttest::ManualQuoteProvider> quoteProvider =
        std::make_shared<watchlisttest::ManualQuoteProvider>();
    std::shared_ptr<watchlisttest::ManualIntradayProvider> intradayProvider =
        std::make_shared<watchlisttest::ManualIntradayProvider>();
    std::shared_ptr<watchlisttest::ManualKLineProvider> kLineProvider =
        std::make_shared<watchlisttest::ManualKLineProvider>();
    std::unique_ptr<WatchlistStore> store;
};

} // namespace alertviewstest
