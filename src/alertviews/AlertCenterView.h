#pragma once

#include "alerts/StockAlertRule.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AlertMasterSwitchRow;
class AlertPermissionRow;
class AlertRuleList;
class AlertSaveFailureLine;
class AlertRulesEmptyState;
class CoalescedCall;
class KestrionGlassCard;
class KestrionHeaderIconButton;
class MessageAlert;
class StockAlertNotifying;
class StockAlertStore;
class WatchlistStore;

/// The "alerts" section: the master switch, the warning while notifications are not
/// permitted, and every rule with its stock, condition, state and current value, where the user
/// switches rules on and off, edits and deletes them. New rules come from the detail page.
///
/// The pane owns nothing: it follows the stores and calls their operations. A switch shows the
/// stored state: a click asks the store, which may first ask for the notification permission,
/// and the switch moves when the store has changed, so a refused change never shows. Operations
/// outlive the pane and touch it only while it exists.
class AlertCenterView final : public QWidget
{
    Q_OBJECT

public:
    /// The desktop's notification settings, where a settings program is installed.
    struct NotificationSettings
    {
        bool available = false;
        std::function<void()> open;
    };

    /// `notifier` answers the permission refreshes; it and the stores outlive the pane.
    AlertCenterView(WatchlistStore &store, StockAlertStore &alerts, StockAlertNotifying &notifier,
                    NotificationSettings notificationSettings, QWidget *parent = nullptr);
    ~AlertCenterView() override;

    /// The message of the alert "无法更新提醒" while it is shown.
    std::optional<QString> errorMessage() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static QCoro::Task<void> refreshPermission(QPointer<AlertCenterView> view, StockAlertNotifying *notifier,
                                               QPointer<StockAlertStore> alerts, std::optional<quint64> appearance);
    /// Awaits a change the user asked for, which runs to its end whatever becomes of the pane,
    /// and shows the store's refusal while the pane is still there.
    static QCoro::Task<void> showRefusal(QPointer<AlertCenterView> view, QCoro::Task<void> change);

    void toggleRule(const StockAlertRule &rule, bool enabled);
    void toggleMaster(bool enabled);
    void editRule(const StockAlertRule &rule);
    void showError(const QString &message);
    void showState();

    QPointer<WatchlistStore> m_store;
    QPointer<StockAlertStore> m_alerts;
    StockAlertNotifying *m_notifier;
    NotificationSettings m_notificationSettings;

    /// Counts the pane's appearances; a permission refresh started on one applies only while
    /// the pane is still on screen from it.
    quint64 m_appearance = 0;
    bool m_onScreen = false;

    KestrionHeaderIconButton *m_refreshButton;
    AlertSaveFailureLine *m_saveFailure;
    AlertMasterSwitchRow *m_masterSwitch;
    KestrionGlassCard *m_permissionCard;
    AlertPermissionRow *m_permissionRow;
    KestrionGlassCard *m_emptyCard;
    AlertRulesEmptyState *m_emptyState;
    KestrionGlassCard *m_rulesCard;
    AlertRuleList *m_ruleList;
    CoalescedCall *m_showLater;
    QPointer<MessageAlert> m_errorAlert;
};
