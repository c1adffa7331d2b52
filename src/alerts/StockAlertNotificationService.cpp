/*
 * Turns fired alert rules into desktop notifications and turns clicks on them back into requests
 * to open a stock. The constructor hooks the desktop's click callback to whatever setOnOpenStock
 * stores, at any later time. The permission is read from the desktop's availability, cached, and
 * announced by authorizationChanged. deliver builds the identifier, title and body with the static
 * helpers, so one rule always maps to one notification identifier.
 */
#include "StockAlertNotificationService.h"

#include "core/Formatting.h"

#include <QPointer>

StockAlertNotificationService::StockAlertNotificationService(std::unique_ptr<DesktopNotifications> desktop,
                                                             QObject *parent)
    : QObject(parent)
    , m_desktop(std::move(desktop))
{
    Q_ASSERT(m_desktop);
    // The callback holds a QPointer and reads m_onOpenStock at click time, so a click after this
    // service is gone, or before setOnOpenStock, does nothing.
    m_desktop->setOnClicked([self = QPointer<StockAlertNotificationService>(this)](QUuid stockID) {
        if (self && self->m_onOpenStock)
            self->m_onOpenStock(stockID);
    });
}

void StockAlertNotificationService::setOnOpenStock(OpenStock onOpenStock)
{
    m_onOpenStock = std::move(onOpenStock);
}

QCoro::Task<StockAlertAuthorization> StockAlertNotificationService::refreshAuthorization()
{
    // Taken before the await because the service may be destroyed while isAvailable runs; the
    // status is then still returned but not stored.
    const QPointer<StockAlertNotificationService> self(this);
    const bool available = co_await m_desktop->isAvailable();
    const StockAlertAuthorization status =
        available ? StockAlertAuthorization::allowed : StockAlertAuthorization::denied;
    if (self)
        setAuthorization(status);
    co_return status;
}

QCoro::Task<StockAlertAuthorization> StockAlertNotificationService::requestAuthorization()
{
    // With no prompt on the desktop, asking for the permission is the same as reading it again.
    co_return co_await refreshAuthorization();
}

QCoro::Task<void> StockAlertNotificationService::deliver(StockAlertRule rule, Stock stock, StockQuote quote)
{
    // Built before the await: temporaries inside a co_await expression are what GCC 12 gets wrong.
    DesktopNotifications::Notification notification{notificationIdentifier(rule), notificationTitle(stock),
                                                    notificationBody(rule, quote), stock.id};
    co_await m_desktop->post(std::move(notification));
}

bool StockAlertNotificationService::canOpenNotificationSettings() const
{
    return m_desktop->canOpenSettings();
}

bool StockAlertNotificationService::openNotificationSettings() const
{
    return m_desktop->openSettings();
}

QString StockAlertNotificationService::notificationIdentifier(const StockAlertRule &rule)
{
    // For example, "stock-alert-" followed by the rule's uuidText; the same rule always gets the
    // same identifier, so its new notification replaces the old one.
    return QStringLiteral("stock-alert-") + uuidText(rule.id);
}

QString StockAlertNotificationService::notificationTitle(const Stock &stock)
{
    return stock.name + QStringLiteral(" 已达到提醒条件");
}

QString StockAlertNotificationService::notificationBody(const StockAlertRule &rule, const StockQuote &quote)
{
    return rule.summaryText() + QStringLiteral("，当前值 ") + StockAlertRule::currentValueText(rule.condition, quote);
}

void StockAlertNotificationService::setAuthorization(StockAlertAuthorization authorization)
{
    // authorizationChanged is emitted on every read, even when the value has not changed.
    m_authorization = authorization;
    Q_EMIT authorizationChanged();
}
