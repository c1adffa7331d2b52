#pragma once

// A watchlist store over the test doubles, real settings on a temporary file and a watchlist
// file in a temporary folder.

#include "WatchlistTestDoubles.h"

#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace watchlisttest {

class StoreHarness
{
public:
    StoreHarness()
        : m_settingsFile(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , settings(&m_settingsFile)
    {
    }

    ~StoreHarness()
    {
        // The store first: it ends its loop while the doubles are still there.
        store.reset();
    }

    StoreHarness(const StoreHarness &) = delete;
    StoreHarness &operator=(const StoreHarness &) = delete;

    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/Kestrion")); }
    WatchlistPersistence persistence() const { return WatchlistPersistence(dataFolder()); }
    QList<Stock> savedStocks() const { return persistence().load(); }
    void writeWatchlist(const QList<Stock> &stocks) const { persistence().save(stocks); }
    /// A folder where the watchlist file should be: no save can replace it, not even as root.
    bool blockSaves() const
    {
        const QString filePath = persistence().filePath();
        return (!QFile::exists(filePath) || QFile::remove(filePath)) && QDir().mkpath(filePath);
    }
    bool unblockSaves() const { return QDir(persistence().filePath()).removeRecursively(); }

    /// Builds the store (reading the watchlist file as it is now).
    WatchlistStore &makeStore()
    {
        auto manualSleeper = std::make_unique<ManualSleeper>();
        sleeper = manualSleeper.get();
        store = std::make_unique<WatchlistStore>(settings, alerts, quoteProvider, intradayProvider, kLineProvider,
                                                 persistence(), std::move(manualSleeper));
        store->setClock([this] { return now; });
        return *store;
    }

    /// A store whose watchlist file holds these stocks.
    WatchlistStore &makeStore(const QList<Stock> &stocks)
    {
        writeWatchlist(stocks);
        return makeStore();
    }

    /// Every stock gets its quote at once (price 10 + position) and its intraday series.
    void answerEverythingAtOnce()
    {
        quoteProvider->fetches.answer = [](const QList<Stock> &stocks) {
            QuoteResults results;
            for (qsizetype i = 0; i < stocks.size(); ++i)
                results.insert(stocks[i].id, makeQuote(stocks[i], 10.0 + double(i)));
            return results;
        };
        intradayProvider->fetches.answer = [](const QList<Stock> &stocks) {
            IntradayResults results;
            for (const Stock &stock : stocks)
                results.insert(stock.id, makeSeries(stock, QStringLiteral("20240506"), 241));
            return results;
        };
    }

private:
    QTemporaryDir m_dir;
    QSettings m_settingsFile;

public:
    SettingsStore settings;
    FakeAlertEvaluator alerts;
    std::shared_ptr<ManualQuoteProvider> quoteProvider = std::make_shared<ManualQuoteProvider>();
    std::shared_ptr<ManualIntradayProvider> intradayProvider = std::make_shared<ManualIntradayProvider>();
    std::shared_ptr<ManualKLineProvider> kLineProvider = std::make_shared<ManualKLineProvider>();
    /// Owned by the store.
    ManualSleeper *sleeper = nullptr;
    /// The store's clock; moves only when the test moves it.
    QDateTime now = QDateTime(QDate(2024, 5, 6), QTime(6, 30), Qt::UTC);
    std::unique_ptr<WatchlistStore> store;
};

} // namespace watchlisttest
