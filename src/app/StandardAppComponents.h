#pragma once

#include "AppComponents.h"

#include "marketdata/providers/MarketDataEndpoints.h"

#include "marketdata/http/NetworkAccessPool.h"
#include "platform/SystemTrayWatch.h"
#include <QSettings>

/// The real parts: QSettings of organisation and application "Kestrion", the files in the
/// user's data folder, the session bus, and the Tencent providers (East Money as fallback) on
/// one shared network access manager, at the endpoints the settings name.
class StandardAppComponents final : public AppComponents
{
public:
    /// Call after QApplication's organisation and application names are set.
    StandardAppComponents();
    ~StandardAppComponents() override;

    QSettings &userDefaults() override { return m_defaults; }
    QDBusConnection sessionBus() override;

    std::unique_ptr<SettingsStore> makeSettingsStore() override;
    std::unique_ptr<StockAlertNotificationService> makeNotificationService() override;
    StockAlertPersistence makeAlertPersistence() override;
    std::shared_ptr<StockQuoteProvider> makeQuoteProvider() override;
    std::shared_ptr<StockIntradayProvider> makeIntradayProvider() override;
    std::shared_ptr<StockKLineProvider> makeKLineProvider() override;
    WatchlistPersistence makeWatchlistPersistence() override;
    std::unique_ptr<RefreshSleeper> makeRefreshSleeper() override;
    std::shared_ptr<StockSearchService> makeSearchService() override;
    std::optional<StatusItem::Tray> systemTray() override;
    void watchForSystemTray(std::function<void(StatusItem::Tray)> onAppeared) override;

private:
    QSettings m_defaults;
    MarketDataEndpoints m_endpoints;
    /// The one network session every provider shares.
    NetworkAccessPool m_network;
    SystemTrayWatch m_trayWatch;
};
