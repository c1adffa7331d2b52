#include "StockAlertStore.h"

#include "StockAlertStoreError.h"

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
    m_rules = m_persistence.load();
    if (m_defaults && m_defaults->contains(m_globalEnabledKey))
        m_isGloballyEnabled = m_defaults->value(m_globalEnabledKey).toBool();
}

void StockAlertStore::setAuthorization(StockAlertAuthorization authorization)
{
    m_authorization = authorization;
    Q_EMIT authorizationChanged();
}

QCoro::Task<void> StockAlertStore::evaluate(QHash<QUuid, StockQuote> quotes, QList<Stock> stocks)
{
    if (!m_isGloballyEnabled)
        co_return;
    QPointer<StockAlertStore> self(this);
    const StockAlertAuthorization status = co_await m_notifier->refreshAuthorization();
    if (!self)
        co_return;
    setAuthorization(status);
    if (status != StockAlertAuthorization::allowed)
        co_return;

    QHash<QUuid, Stock> stocksByID;
    for (const Stock &stock : stocks)
        stocksByID.insert(stock.id, stock);

    const QList<QUuid> ids = triggeredRuleIDs(m_rules, quotes);
    for (const QUuid &id : ids) {
        // Rules may have been edited or deleted while the previous notification was posted.
        const qsizetype index = indexOfRule(id);
        if (index < 0)
            continue;
        const auto stock = stocksByID.constFind(m_rules.at(index).stockID);
        if (stock == stocksByID.constEnd())
            continue;
        const auto quote = quotes.constFind(m_rules.at(index).stockID);
        if (quote == quotes.constEnd())
            continue;

        const double firedAt = m_now();
        changeRule(id, [firedAt](StockAlertRule &rule) {
            rule.isEnabled = false;
            rule.triggeredAt = firedAt;
        });
        const StockAlertRule fired = m_rules.at(index);
        save();

        co_await m_notifier->deliver(fired, *stock, *quote);
        if (!self)
            co_return;
    }
}

void StockAlertStore::endPermissionAsk()
{
    if (--m_permissionAsks == 0)
        m_removedWhileAsking.clear();
}

void StockAlertStore::removeRules(const QUuid &stockID)
{
    if (m_permissionAsks > 0)
        m_removedWhileAsking.insert(stockID);
    const qsizetype removed = m_rules.removeIf([&](const StockAlertRule &rule) { return rule.stockID == stockID; });
    Q_EMIT rulesChanged();
    if (removed > 0)
        save();
}

bool StockAlertStore::wantsBackgroundRefresh() const
{
    return m_isGloballyEnabled && m_authorization == StockAlertAuthorization::allowed
        && std::any_of(m_rules.cbegin(), m_rules.cend(), [](const StockAlertRule &rule) { return rule.isEnabled; });
}

QCoro::Task<void> StockAlertStore::addRule(Stock stock, StockAlertCondition condition, double threshold,
                                           std::optional<StockQuote> quote)
{
    const StockQuote current = validateThreshold(condition, threshold, quote);
    if (stockalertcondition::holds(condition, threshold, current))
        throw StockAlertStoreError(StockAlertStoreError::Kind::conditionAlreadySatisfied);
    if (m_isGloballyEnabled) {
        QPointer<StockAlertStore> self(this);
        // The stock may leave the watchlist while the permission is asked for; its rule must not
        // outlive it.
        ++m_permissionAsks;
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
    if (m_rules.at(index).isEnabled) {
        const StockQuote current = validateThreshold(condition, threshold, quote);
        if (stockalertcondition::holds(condition, threshold, current))
            throw StockAlertStoreError(StockAlertStoreError::Kind::conditionAlreadySatisfied);
    } else if (!std::isfinite(threshold) || threshold <= 0) {
        throw StockAlertStoreError(StockAlertStoreError::Kind::invalidThreshold);
    }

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
    if (index < 0)
        co_return;
    const QUuid id = rule.id;
    if (!enabled) {
        changeRule(id, [](StockAlertRule &stored) { stored.isEnabled = false; });
        save();
        co_return;
    }

    const StockAlertRule stored = m_rules.at(index);
    const StockQuote current = validateThreshold(stored.condition, stored.threshold, quote);
    if (m_isGloballyEnabled) {
        QPointer<StockAlertStore> self(this);
        co_await ensureNotificationsAllowed();
        if (!self)
            co_return;
    }
    if (stockalertcondition::holds(stored.condition, stored.threshold, current))
        throw StockAlertStoreError(StockAlertStoreError::Kind::conditionAlreadySatisfied);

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
    m_rules.removeIf([&](const StockAlertRule &stored) { return stored.id == id; });
    Q_EMIT rulesChanged();
    save();
}

QCoro::Task<void> StockAlertStore::setGloballyEnabled(bool enabled)
{
    const bool anyEnabled =
        std::any_of(m_rules.cbegin(), m_rules.cend(), [](const StockAlertRule &rule) { return rule.isEnabled; });
    if (enabled && anyEnabled) {
        QPointer<StockAlertStore> self(this);
        co_await ensureNotificationsAllowed();
        if (!self)
            co_return;
    }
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
    if (!std::isfinite(threshold) || threshold <= 0)
        throw StockAlertStoreError(StockAlertStoreError::Kind::invalidThreshold);
    if (!quote)
        throw StockAlertStoreError(StockAlertStoreError::Kind::missingQuote);
    return *quote;
}

qsizetype StockAlertStore::indexOfRule(const QUuid &id) const
{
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
    change(m_rules[index]);
    Q_EMIT rulesChanged();
    return true;
}

void StockAlertStore::save() const
{
    m_persistence.save(m_rules);
}
