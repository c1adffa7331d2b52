#pragma once

// The stores a main-window view is built on, each on real files in a temporary folder: the
// settings in an INI file, start at login as an autostart entry there, the alert rules and the
// watchlist as JSON files. Quotes come from hand-answered providers.

#include "core/WatchlistTestDoubles.h"

#include "alerts/StockAlertNotificationService.h"
#include "alerts/StockAlertStore.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"
#include "mainwindow/SectionPanes.h"
#include "platform/AutostartEntry.h"
#include "support/NoDesktopNotifications.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace mainwindowtest {

class Fixture
{
public:
    /// `storedSettings`: what an earlier run left in the settings file, read by the store.
    explicit Fixture(const QList<Stock> &stocks = {}, const QVariantMap &storedSettings = {})
        : defaults(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , settings(withValues(defaults, storedSettings),
                   std::make_unique<AutostartEntry>(autostartPath(), QStringLiteral("/usr/bin/kestrion")))
        , notifications(std::make_unique<NoDesktopNotifications>())
        , alerts(&notifications, StockAlertPersistence::inDirectory(m_dir.filePath(QStringLiteral("data"))), &defaults,
                 QStringLiteral("stockAlertsGloballyEnabled"))
    {
        WatchlistPersistence persistence(m_dir.filePath(QStringLiteral("data")));
        if (!stocks.isEmpty())
            persistence.save(stocks);
        auto manualSleeper = std::make_unique<watchlisttest::ManualSleeper>();
        sleeper = manualSleeper.get();
        store = std::make_unique<WatchlistStore>(settings, alerts, quotes, intraday, kLines, persistence,
                                                 std::move(manualSleeper));
    }

    ~Fixture()
    {
        // The store first: it ends its loop while the providers are still there.
        store.reset();
    }

    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    QString autostartPath() const { return m_dir.filePath(QStringLiteral("autostart/kestrion.desktop")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    PaneContext context() { return PaneContext{*store, settings, alerts, notifications}; }

private:
    static QSettings *withValues(QSettings &settings, const QVariantMap &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
        return &settings;
    }

    QTemporaryDir m_dir;

public:
    QSettings defaults;
    SettingsStore settings;
    StockAlertNotificationService notifications;
    StockAlertStore alerts;
    std::shared_ptr<watchlisttest::ManualQuoteProvider> quotes = std::make_shared<watchlisttest::ManualQuoteProvider>();
    std::shared_ptr<watchlisttest::ManualIntradayProvider> intraday =
        std::make_shared<watchlisttest::ManualIntradayProvider>();
    std::shared_ptr<watchlisttest::ManualKLineProvider> kLines = std::make_shared<watchlisttest::ManualKLineProvider>();
    watchlisttest::ManualSleeper *sleeper = nullptr;
    std::unique_ptr<WatchlistStore> store;
};

} // namespace mainwindowtest
