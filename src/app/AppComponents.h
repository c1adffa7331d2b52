#pragma once

#include "alerts/StockAlertPersistence.h"
#include "core/WatchlistPersistence.h"
#include "marketdata/providers/StockDataProviders.h"
#include "tray/StatusItem.h"

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <optional>

class QSettings;
class RefreshSleeper;
class SettingsStore;
class StockAlertNotificationService;
class StockSearchService;

/// The parts the program's long-lived objects are built from: where the settings and files
/// live, the desktop bus, the market-data sources and the refresh clock. KestrionApp asks for
/// them in start-up order; tests supply their own.
class AppComponents
{
public:
    virtual ~AppComponents() = default;

    /// The user defaults; they outlive every store.
    virtual QSettings &userDefaults() = 0;
    /// The session bus the program talks to the desktop on.
    virtual QDBusConnection sessionBus() = 0;

    virtual std::unique_ptr<SettingsStore> makeSettingsStore() = 0;
    virtual std::unique_ptr<StockAlertNotificationService> makeNotificationService() = 0;
    virtual StockAlertPersistence makeAlertPersistence() = 0;
    virtual std::shared_ptr<StockQuoteProvider> makeQuoteProvider() = 0;
    virtual std::shared_ptr<StockIntradayProvider> makeIntradayProvider() = 0;
    /// The K-line source, with its fallback inside.
    virtual std::shared_ptr<StockKLineProvider> makeKLineProvider() = 0;
    virtual WatchlistPersistence makeWatchlistPersistence() = 0;
    /// What the refresh loop sleeps on.
    virtual std::unique_ptr<RefreshSleeper> makeRefreshSleeper() = 0;
    /// The stock search of the add-stock sheet, on the providers' network session.
    virtual std::shared_ptr<StockSearchService> makeSearchService() = 0;

    /// The system tray that shows our icon now, if any; without one the main window stays reachable.
    virtual std::optional<StatusItem::Tray> systemTray() = 0;
    /// Calls `onAppeared` with the kind of tray when one appears later, as a panel that starts
    /// after a login start does, or a watcher that answers late; and with a StatusNotifierItem
    /// host that comes after an XEmbed tray. Called once, after systemTray().
    virtual void watchForSystemTray(std::function<void(StatusItem::Tray)> onAppeared) = 0;
};
