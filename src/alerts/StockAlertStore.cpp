/*
 * Keeps the alert rules in memory, saves them after every change and fires them against fresh
 * quotes. Public operations validate first, may await the notifier for the permission, then change
 * m_rules through indexOfRule or changeRule and call save(). save() records a failure reason that
 * evaluate, later changes and the destructor retry. Fired rules are switched off and saved before
 * their notifications are queued in m_queuedPosts, which a single postQueued loop drains. addRule
 * and removeRules share m_permissionAsks and m_removedWhileAsking, so a rule is not created for a
 * stock removed while the permission was asked for.
 */
#include "StockAlertStore.h"

#include "StockAlertStoreError.h"

#include "core/DetachedTask.h"

#include <algorithm>
#include <cmath>

StockAlertStore::StockAlertStore(StockAlertNotifying *notifier, StockAlertPersistence persistence, QSettings *defaults,
                                 QString globalEnabledKey, QObject *parent, Clock now)
    : QObject(parent)
    , m_notifier(notifier)
    , m_persistence(std::move(persistence))
    , m_defaults(defaults)
    , m_globalEnabledKey(std::move(globalEnabledKey))
    , m_now(std::move(now))
{
    // Rules are loaded once, here; the master switch stays at its default of on unless the
    // settings hold a value under the key.
    m_rules = m_persistence.load();
    if (m_defaults && m_defaults->contains(m_globalEnabledKey))
        m_isGloballyEnabled = m_defaults->value(m_globalEnabledKey).toBool();
}

StockAlertStore::~StockAlertStore()
{
    // Fired rules not on disk yet would fire again at the next start.
    if (!m_saveFailureReason.isEmpty())
        m_persistence.save(m_rules);
}

void StockAlertStore::setAuthorization(StockAlertAuthorization authorization)
{
    // The signal goes out even when the status did not change.
    m_authorization = authorization;
    Q_EMIT authorizationChanged();
}

QCoro::Task<void> StockAlertStore::evaluate(UuidHash<StockQuote> quotes, QList<Stock> stocks)
{
    // The retry of a failed save runs at every evaluation, also while the master switch is off or
    // the permission is missing.
    if (!m_saveFailureReason.isEmpty())
        save();
    if (!m_isGloballyEnabled)
        co_return;
    // The store can be destroyed while the notifier answers; the QPointer is then null and the
    // coroutine stops before it touches any member.
    QPointer<StockAlertStore> self(this);
    const StockAlertAuthorization status = co_await m_notifier->refreshAuthorization();
    if (!self)
        co_return;
    setAuthorization(status);
    if (status != StockAlertAuthorization::allowed)
        co_return;

    UuidHash<Stock> stocksByID;
    for (const Stock &stock : stocks)
        stocksByID.insert(stock.id, stock);

    // Every rule that fires is marked and the file saved once, before any notification goes
    // out: nothing fires twice after a crash, however many rules hold at once.
    QList<QueuedPost> fired;
    const double firedAt = m_now();
    // The ids come from m_rules itself, but the index is looked up again so that each rule is
    // changed in place in the list.
    const QList<QUuid> ids = triggeredRuleIDs(m_rules, quotes);
    for (const QUuid &id : ids) {
        const qsizetype index = indexOfRule(id);
        if (index < 0)
            continue;
        StockAlertRule &rule = m_rules[index];
        const auto stock = stocksByID.constFind(rule.stockID);
        const auto quote = quotes.constFind(rule.stockID);
        // A met rule whose stock is missing from the given list or has no quote stays armed and
        // can fire at a later evaluation.
        if (stock == stocksByID.constEnd() || quote == quotes.constEnd())
            continue;
        rule.isEnabled = false;
        rule.triggeredAt = firedAt;
        fired.append({rule, *stock, *quote});
    }
    // When nothing fired there is no signal and no save.
    if (fired.isEmpty())
        co_return;
    Q_EMIT rulesChanged();
    save();

    // The posts do not hold the refresh: a notification service that is slow to answer delays
    // only the posts behind it.
    m_queuedPosts.append(fired);
    // At most one posting loop runs at a time; a loop already running reaches these posts because
    // it drains m_queuedPosts until it is empty.
    if (!m_isPosting)
        startDetached(postQueued(), QStringLiteral("posting fired alerts"));
}

QCoro::Task<void> StockAlertStore::postQueued()
{
    QPointer<StockAlertStore> self(this);
    m_isPosting = true;
    while (!m_queuedPosts.isEmpty()) {
        const QueuedPost post = m_queuedPosts.takeFirst();
        // A rule deleted while its post waited, by deleteRule or removeRules, is skipped; a rule
        // edited meanwhile still posts the copy taken when it fired.
        if (indexOfRule(post.rule.id) < 0)
            continue;
        co_await m_notifier->deliver(post.rule, post.stock, post.quote);
        if (!self)
            co_return;
    }
    m_isPosting = false;
}

void StockAlertStore::endPermissionAsk()
{
    // The removed stocks are kept while any ask is pending: with two overlapping addRule calls the
    // set is cleared only when the second one ends.
    if (--m_permissionAsks == 0)
        m_removedWhileAsking.clear();
}

void StockAlertStore::removeRules(const QUuid &stockID)
{
    // The stock is recorded even when it has no rule yet, which is exactly the case of an addRule
    // still waiting: its rule is not appended yet.
    if (m_permissionAsks > 0)
        m_removedWhileAsking.insert(stockID);
    const qsizetype removed = m_rules.removeIf([&](const StockAlertRule &rule) { return rule.stockID == stockID; });
    // The signal goes out even when no rule matched; only the save depends on a removal.
    Q_EMIT rulesChanged();
    if (removed > 0)
        save();
}

bool StockAlertStore::wantsBackgroundRefresh() const
{
    // Background refreshes are wanted only when the master switch is on, the permission is allowed
    // and at least one rule is armed.
    return m_isGloballyEnabled && m_authorization == StockAlertAuthorization::allowed
        && std::any_of(m_rules.cbegin(), m_rules.cend(), [](const StockAlertRule &rule) { return rule.isEnabled; });
}

QCoro::Task<void> StockAlertStore::addRule(Stock stock, StockAlertCondition condition, double threshold,
                                           std::optional<StockQuote> quote)
{
    // The checks run in this order: threshold, quote, condition, then the permission. A threshold
    // of 0 without a quote throws invalidThreshold, not missingQuote.
    const StockQuote current = validateThreshold(condition, threshold, quote);
    if (stockalertcondition::holds(condition, threshold, current))
        throw StockAlertStoreError(StockAlertStoreError::Kind::conditionAlreadySatisfied);
    if (m_isGloballyEnabled) {
        QPointer<StockAlertStore> self(this);
        // The stock may leave the watchlist while the permission is asked for; its rule must not
        // outlive it.
        ++m_permissionAsks;
        // On a failed permission ask only the counter is brought back, and only while the store
        // still exists, before the error goes on to the caller.
        try {
            co_await ensureNotificationsAllowed();
        } catch (...) {
            if (self)
                endPermissionAsk();
            throw;
        }
        if (!self)
            co_return;
        const bool stockRemoved = m_removedWhileAsking.contains(stock.id);
        endPermissionAsk();
        if (stockRemoved)
            co_return;
    }

    // The new rule is armed, stamped with the clock and has no firing time.
    m_rules.append(StockAlertRule{QUuid::createUuid(), stock.id, condition, threshold, true, m_now(), std::nullopt});
    Q_EMIT rulesChanged();
    save();
}

void StockAlertStore::updateRule(const StockAlertRule &rule, StockAlertCondition condition, double threshold,
                                 const std::optional<StockQuote> &quote)
{
    const qsizetype index = indexOfRule(rule.id);
    if (index < 0)
        return;
    // The stored rule's state decides which checks apply, not the state of the caller's copy.
    if (m_rules.at(index).isEnabled) {
        const StockQuote current = validateThreshold(condition, threshold, quote);
        if (stockalertcondition::holds(condition, threshold, current))
            throw StockAlertStoreError(StockAlertStoreError::Kind::conditionAlreadySatisfied);
    } else if (!std::isfinite(threshold) || threshold <= 0) {
        throw StockAlertStoreError(StockAlertStoreError::Kind::invalidThreshold);
    }

    // The id is copied so that the change does not read through `rule`, which may refer to an
    // element of m_rules.
    const QUuid id = rule.id;
    changeRule(id, [condition, threshold](StockAlertRule &stored) {
        stored.condition = condition;
        stored.threshold = threshold;
    });
    save();
}

QCoro::Task<void> StockAlertStore::setRuleEnabled(StockAlertRule rule, bool enabled, std::optional<StockQuote> quote)
{
    const qsizetype index = indexOfRule(rule.id);
    // An unknown id is ignored without an error.
    if (index < 0)
        co_return;
    const QUuid id = rule.id;
    if (!enabled) {
        // Switching off needs no check and keeps triggeredAt.
        changeRule(id, [](StockAlertRule &stored) { stored.isEnabled = false; });
        save();
        co_return;
    }

    // The stored condition and threshold are checked, copied before the await because m_rules may
    // change while the permission is asked for.
    const StockAlertRule stored = m_rules.at(index);
    const StockQuote current = validateThreshold(stored.condition, stored.threshold, quote);
    if (m_isGloballyEnabled) {
        QPointer<StockAlertStore> self(this);
        co_await ensureNotificationsAllowed();
        if (!self)
            co_return;
    }
    // The condition is checked after the permission, so a user who has just granted it can still
    // be refused here.
    if (stockalertcondition::holds(stored.condition, stored.threshold, current))
        throw StockAlertStoreError(StockAlertStoreError::Kind::conditionAlreadySatisfied);

    // The rule may have been deleted during the permission ask; then nothing is re-armed and
    // nothing saved.
    if (!changeRule(id, [](StockAlertRule &armed) {
            armed.triggeredAt = std::nullopt;
            armed.isEnabled = true;
        }))
        co_return;
    save();
}

void StockAlertStore::deleteRule(const StockAlertRule &rule)
{
    const QUuid id = rule.id;
    // The id is copied first because `rule` may refer to an element of m_rules that removeIf
    // moves. A missing id still emits and saves.
    m_rules.removeIf([&](const StockAlertRule &stored) { return stored.id == id; });
    Q_EMIT rulesChanged();
    save();
}

QCoro::Task<void> StockAlertStore::setGloballyEnabled(bool enabled)
{
    const bool anyEnabled =
        std::any_of(m_rules.cbegin(), m_rules.cend(), [](const StockAlertRule &rule) { return rule.isEnabled; });
    // Switching off, or switching on with no armed rule, never asks for the permission.
    if (enabled && anyEnabled) {
        QPointer<StockAlertStore> self(this);
        co_await ensureNotificationsAllowed();
        if (!self)
            co_return;
    }
    // Reached only when the permission was not needed or is allowed; a refusal throws above and
    // leaves both the switch and the settings unchanged.
    m_isGloballyEnabled = enabled;
    Q_EMIT isGloballyEnabledChanged();
    if (m_defaults)
        m_defaults->setValue(m_globalEnabledKey, enabled);
}

QCoro::Task<void> StockAlertStore::ensureNotificationsAllowed()
{
    QPointer<StockAlertStore> self(this);
    StockAlertAuthorization status = co_await m_notifier->refreshAuthorization();
    if (!self)
        co_return;
    // Only an undecided status leads to a request; a denied one is not asked again and goes
    // straight to notificationsDenied.
    if (status == StockAlertAuthorization::unknown) {
        status = co_await m_notifier->requestAuthorization();
        if (!self)
            co_return;
    }
    setAuthorization(status);
    if (status != StockAlertAuthorization::allowed)
        throw StockAlertStoreError(StockAlertStoreError::Kind::notificationsDenied);
}

StockQuote StockAlertStore::validateThreshold(StockAlertCondition, double threshold,
                                              const std::optional<StockQuote> &quote)
{
    // NaN, infinity, -1 and 0 are refused; 0.01 passes. The threshold is checked before the quote,
    // which decides the error kind when both are wrong.
    if (!std::isfinite(threshold) || threshold <= 0)
        throw StockAlertStoreError(StockAlertStoreError::Kind::invalidThreshold);
    if (!quote)
        throw StockAlertStoreError(StockAlertStoreError::Kind::missingQuote);
    return *quote;
}

qsizetype StockAlertStore::indexOfRule(const QUuid &id) const
{
    // Linear scan; the first rule with the id wins, and -1 means none.
    for (qsizetype index = 0; index < m_rules.size(); ++index) {
        if (m_rules.at(index).id == id)
            return index;
    }
    return -1;
}

bool StockAlertStore::changeRule(const QUuid &id, const std::function<void(StockAlertRule &)> &change)
{
    const qsizetype index = indexOfRule(id);
    if (index < 0)
        return false;
    // The signal goes out only when the rule was found; saving is left to the caller.
    change(m_rules[index]);
    Q_EMIT rulesChanged();
    return true;
}

void StockAlertStore::save()
{
    // Without a data folder the rules live in memory only, which is no failure.
    if (!m_persistence.filePath)
        return;
    QString reason;
    const bool saved = m_persistence.save(m_rules, &reason);
    // A success after successes stays silent; a success after a failure clears the reason and
    // emits; every failure stores the new reason and emits, even when it is the same text.
    if (saved && m_saveFailureReason.isEmpty())
        return;
    m_saveFailureReason = saved ? QString() : reason;
    Q_EMIT saveFailureReasonChanged();
}
