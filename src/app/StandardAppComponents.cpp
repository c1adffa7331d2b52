/*
 * Supplies the production components: a settings store over the component's own QSettings, D-Bus
 * notifications on the session bus, and market-data providers that each get their own HttpClient
 * on the one shared network pool, with the endpoints read from settings at construction. Tray
 * detection maps the platform watch's tray kinds onto the status item's kinds.
 */
#include "StandardAppComponents.h"

#include "alerts/StockAlertNotificationService.h"
#include "core/RefreshSleeper.h"
#include "core/SettingsStore.h"
#include "marketdata/providers/EastMoneyKLineProvider.h"
#include "marketdata/providers/TencentIntradayProvider.h"
#include "marketdata/providers/TencentPrimaryKLineProvider.h"
#include "marketdata/providers/TencentQuoteProvider.h"
#include "marketdata/providers/TencentStockSearchService.h"
#include "platform/AutostartEntry.h"
#include "platform/ContinuousClockSleeper.h"
#include "platform/DBusNotifications.h"

// m_endpoints reads m_defaults here, which works only because m_defaults is declared before it in
// the class.
StandardAppComponents::StandardAppComponents()
    : m_endpoints(MarketDataEndpoints::fromSettings(m_defaults))
{
}

StandardAppComponents::~StandardAppComponents() = default;

QDBusConnection StandardAppComponents::sessionBus()
{
    return QDBusConnection::sessionBus();
}

std::unique_ptr<SettingsStore> StandardAppComponents::makeSettingsStore()
{
    // The store is given a pointer to this component's QSettings, so it must not outlive this
    // object.
    return std::make_unique<SettingsStore>(&m_defaults, std::make_unique<AutostartEntry>());
}

std::unique_ptr<StockAlertNotificationService> StandardAppComponents::makeNotificationService()
{
    return std::make_unique<StockAlertNotificationService>(std::make_unique<DBusNotifications>(sessionBus()));
}

StockAlertPersistence StandardAppComponents::makeAlertPersistence()
{
    return StockAlertPersistence();
}

std::shared_ptr<StockQuoteProvider> StandardAppComponents::makeQuoteProvider()
{
    return std::make_shared<TencentQuoteProvider>(HttpClient(m_network), m_endpoints);
}

std::shared_ptr<StockIntradayProvider> StandardAppComponents::makeIntradayProvider()
{
    return std::make_shared<TencentIntradayProvider>(HttpClient(m_network), m_endpoints);
}

std::shared_ptr<StockKLineProvider> StandardAppComponents::makeKLineProvider()
{
    // The East Money provider is the fallback handed to the Tencent K-line provider; each gets its
    // own HttpClient on the same pool.
    auto fallback = std::make_shared<EastMoneyKLineProvider>(HttpClient(m_network), m_endpoints);
    return std::make_shared<TencentPrimaryKLineProvider>(HttpClient(m_network), m_endpoints, std::move(fallback));
}

WatchlistPersistence StandardAppComponents::makeWatchlistPersistence()
{
    return WatchlistPersistence();
}

std::shared_ptr<StockSearchService> StandardAppComponents::makeSearchService()
{
    return std::make_shared<TencentStockSearchService>(HttpClient(m_network), m_endpoints);
}

std::unique_ptr<RefreshSleeper> StandardAppComponents::makeRefreshSleeper()
{
    return std::make_unique<ContinuousClockSleeper>();
}

namespace {

StatusItem::Tray statusItemTray(SystemTrayWatch::Tray tray)
{
    // Every kind other than xembed, none included, maps to statusNotifierHost, so callers must
    // rule out none first.
    return tray == SystemTrayWatch::Tray::xembed ? StatusItem::Tray::xembed : StatusItem::Tray::statusNotifierHost;
}

} // namespace

std::optional<StatusItem::Tray> StandardAppComponents::systemTray()
{
    const SystemTrayWatch::Tray tray = m_trayWatch.availableTray();
    // No tray at all gives nullopt rather than a tray kind.
    if (tray == SystemTrayWatch::Tray::none)
        return std::nullopt;
    return statusItemTray(tray);
}

void StandardAppComponents::watchForSystemTray(std::function<void(StatusItem::Tray)> onAppeared)
{
    // The watch itself is the connection's context, so the callback stops when the watch is
    // destroyed; reports of no tray are dropped.
    QObject::connect(&m_trayWatch, &SystemTrayWatch::trayAppeared, &m_trayWatch,
                     [onAppeared = std::move(onAppeared)](SystemTrayWatch::Tray tray) {
                         if (tray != SystemTrayWatch::Tray::none)
                             onAppeared(statusItemTray(tray));
                     });
}
