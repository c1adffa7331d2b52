#pragma once

#include "DesktopNotifications.h"
#include "StockAlertAuthorization.h"
#include "StockAlertNotifying.h"

#include <QObject>

#include <functional>
#include <memory>

/// Posts alert notifications through the desktop and turns a click on one into a request to
/// open its stock. Notifications are allowed while the desktop can show them; the user is never
/// prompted.
class StockAlertNotificationService final : public QObject, public StockAlertNotifying
{
    Q_OBJECT

public:
    using OpenStock = std::function<void(QUuid stockID)>;

    explicit StockAlertNotificationService(std::unique_ptr<DesktopNotifications> desktop, QObject *parent = nullptr);

    /// The permission as last read; unknown until the first read.
    StockAlertAuthorization authorization() const { return m_authorization; }
    /// Called with the stock id when the user clicks one of our notifications.
    void setOnOpenStock(OpenStock onOpenStock);

    /// Allowed while the desktop can show notifications, else denied.
    QCoro::Task<StockAlertAuthorization> refreshAuthorization() override;
    /// There is no permission prompt on the desktop: this reads the permission again.
    QCoro::Task<StockAlertAuthorization> requestAuthorization() override;
    /// Posts the rule's notification, replacing an earlier one of the same rule; failures
    /// are dropped.
    QCoro::Task<void> deliver(StockAlertRule rule, Stock stock, StockQuote quote) override;

    /// Starts the desktop's notification settings, detached; false when no settings program is
    /// installed.
    bool openNotificationSettings() const;
    /// Whether a notification settings program is installed.
    bool canOpenNotificationSettings() const;

    /// "stock-alert-" and the rule id: one notification per rule.
    static QString notificationIdentifier(const StockAlertRule &rule);
    static QString notificationTitle(const Stock &stock);
    /// The rule's summary and the value that met it.
    static QString notificationBody(const StockAlertRule &rule, const StockQuote &quote);

Q_SIGNALS:
    void authorizationChanged();

private:
    void setAuthorization(StockAlertAuthorization authorization);

    std::unique_ptr<DesktopNotifications> m_desktop;
    StockAlertAuthorization m_authorization = StockAlertAuthorization::unknown;
    OpenStock m_onOpenStock;
};
