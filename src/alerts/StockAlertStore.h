#pragma once

#include "StockAlertAuthorization.h"
#include "StockAlertNotifying.h"
#include "StockAlertPersistence.h"
#include "StockAlertRule.h"

#include "core/StockAlertEvaluating.h"
#include "marketdata/records/ReferenceDate.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>

#include <functional>
#include <optional>

/// The alert rules, the master switch of all alerts and the last known notification
/// permission. Every change of the rules is saved to the alerts file at once; a save that fails
/// is tried again at the next evaluation, with the next change and when the store goes (at
/// quit), and its reason is told until a save succeeds. Operations that fail throw
/// StockAlertStoreError and make all their checks before their first change.
class StockAlertStore final : public QObject, public StockAlertEvaluating
{
    Q_OBJECT

public:
    /// Seconds since 2001-01-01T00:00:00Z; the stamp of new and fired rules.
    using Clock = std::function<double()>;

    /// The notifier must outlive the store. The master switch is read from `defaults` under
    /// `globalEnabledKey` (switched on when nothing is stored there).
    StockAlertStore(StockAlertNotifying *notifier, StockAlertPersistence persistence, QSettings *defaults,
                    QString globalEnabledKey, QObject *parent = nullptr, Clock now = &referencedate::now);
    /// Saves once more when the last save failed.
    ~StockAlertStore() override;

    /// All rules in stored order; new rules are appended.
    const QList<StockAlertRule> &rules() const { return m_rules; }
    /// The permission as the store was last told of it.
    StockAlertAuthorization authorization() const { return m_authorization; }
    void setAuthorization(StockAlertAuthorization authorization);
    bool isGloballyEnabled() const { return m_isGloballyEnabled; }
    /// The system's reason why the last save of the alerts file failed; empty once a save
    /// succeeds. Fired rules not yet saved would fire again after a restart.
    QString saveFailureReason() const { return m_saveFailureReason; }

    /// Fires every armed rule that a fresh quote meets: switches them all off with one stamp,
    /// saves once, then queues their notifications in list order and returns without waiting
    /// for them; they are posted one after the other, after those of earlier evaluations, and a
    /// rule deleted before its turn is not posted. Does nothing while the master switch is off or
    /// notifications are not allowed.
    QCoro::Task<void> evaluate(UuidHash<StockQuote> quotes, QList<Stock> stocks) override;
    /// Removes every rule of the stock; saves only when a rule went.
    void removeRules(const QUuid &stockID) override;
    bool wantsBackgroundRefresh() const override;

    /// Appends an armed rule. Refuses a threshold that is not a finite positive number, a
    /// missing quote, a condition the quote already meets and, while the master switch is
    /// on, a notification permission that is not granted. Creates nothing when the stock's
    /// rules were removed (the stock left the watchlist) while the permission was asked for.
    QCoro::Task<void> addRule(Stock stock, StockAlertCondition condition, double threshold,
                              std::optional<StockQuote> quote);
    /// Changes condition and threshold of the rule with that id. An armed rule needs a quote
    /// that does not already meet the new condition; a switched-off rule only a valid threshold.
    void updateRule(const StockAlertRule &rule, StockAlertCondition condition, double threshold,
                    const std::optional<StockQuote> &quote);
    /// Switching off keeps the firing time; switching on checks as addRule does (permission
    /// before the condition) and clears the firing time.
    QCoro::Task<void> setRuleEnabled(StockAlertRule rule, bool enabled, std::optional<StockQuote> quote);
    /// Removes the rule with that id and saves, also when there was none.
    void deleteRule(const StockAlertRule &rule);
    /// Switching on while a rule is enabled needs the notification permission; the choice is
    /// kept in the settings.
    QCoro::Task<void> setGloballyEnabled(bool enabled);
    /// Reads the permission, asks the user when undecided, records it and throws
    /// notificationsDenied unless it is allowed.
    QCoro::Task<void> ensureNotificationsAllowed();

    /// The quote, when the threshold is finite and positive and there is one; the condition
    /// takes no part.
    static StockQuote validateThreshold(StockAlertCondition condition, double threshold,
                                        const std::optional<StockQuote> &quote);

Q_SIGNALS:
    void rulesChanged();
    void authorizationChanged();
    void isGloballyEnabledChanged();
    void saveFailureReasonChanged();

private:
    qsizetype indexOfRule(const QUuid &id) const;
    /// Changes the first rule with that id in place and announces it; false when there is none.
    bool changeRule(const QUuid &id, const std::function<void(StockAlertRule &)> &change);
    void save();
    void endPermissionAsk();
    /// Posts the queued notifications in order until none is left.
    QCoro::Task<void> postQueued();

    struct QueuedPost
    {
        StockAlertRule rule;
        Stock stock;
        StockQuote quote;
    };

    StockAlertNotifying *m_notifier;
    StockAlertPersistence m_persistence;
    QPointer<QSettings> m_defaults;
    QString m_globalEnabledKey;
    Clock m_now;

    QList<StockAlertRule> m_rules;
    StockAlertAuthorization m_authorization = StockAlertAuthorization::unknown;
    bool m_isGloballyEnabled = true;
    /// addRule calls waiting for the permission, and the stocks removed meanwhile.
    int m_permissionAsks = 0;
    UuidSet m_removedWhileAsking;
    QString m_saveFailureReason;
    QList<QueuedPost> m_queuedPosts;
    bool m_isPosting = false;
};
