#pragma once

#include "StockAlertAuthorization.h"
#include "StockAlertNotifying.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

#include <chrono>
#include <functional>

/// Posts alert notifications through the desktop's notification server
/// (org.freedesktop.Notifications) and turns a click on one into a request to open its stock.
/// Notifications are allowed while a server owns that name on the bus; the user is never
/// prompted. Every bus call gives up after the time-out, so a hung server cannot hold up a
/// refresh.
class StockAlertNotificationService final : public QObject, public StockAlertNotifying
{
    Q_OBJECT

public:
    using OpenStock = std::function<void(QUuid stockID)>;

    static constexpr std::chrono::milliseconds defaultTimeout{3000};

    explicit StockAlertNotificationService(QDBusConnection connection = QDBusConnection::sessionBus(),
                                           std::chrono::milliseconds timeout = defaultTimeout,
                                           QObject *parent = nullptr);

    /// The permission as last read; unknown until the first read.
    StockAlertAuthorization authorization() const { return m_authorization; }
    /// Called with the stock id when the user clicks one of our notifications.
    void setOnOpenStock(OpenStock onOpenStock);

    /// Allowed while a notification server owns its name on the bus, else denied.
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
    static bool canOpenNotificationSettings();

    /// "stock-alert-" and the rule id: one notification per rule.
    static QString notificationIdentifier(const StockAlertRule &rule);
    static QString notificationTitle(const Stock &stock);
    /// The rule's summary and the value that met it.
    static QString notificationBody(const StockAlertRule &rule, const StockQuote &quote);

Q_SIGNALS:
    void authorizationChanged();

private Q_SLOTS:
    // Bus signals reach only named slots.
    void handleActionInvoked(uint notificationID, const QString &actionKey);
    void handleNotificationClosed(uint notificationID, uint reason);

private:
    void setAuthorization(StockAlertAuthorization authorization);
    int timeoutMilliseconds() const { return int(m_timeout.count()); }

    QDBusConnection m_connection;
    std::chrono::milliseconds m_timeout;
    StockAlertAuthorization m_authorization = StockAlertAuthorization::unknown;
    OpenStock m_onOpenStock;
    /// The server's id of each notification we posted that is still shown, and its stock:
    /// the protocol carries no data of ours with a notification.
    QHash<uint, QUuid> m_stockIDs;
    /// The server's id of each rule's notification, so a later firing replaces it.
    QHash<QString, uint> m_serverIDs;
};
