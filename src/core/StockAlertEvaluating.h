#pragma once

#include "marketdata/records/Stock.h"
#include "marketdata/records/StockQuote.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QUuid>

/// What the watchlist store needs of the alert rules: the refresh hands over its fresh
/// quotes, removing a stock drops its rules, and the refresh loop asks whether alerts
/// alone make a background refresh worthwhile. The alert store implements it.
class StockAlertEvaluating
{
public:
    virtual ~StockAlertEvaluating() = default;

    /// Fires every enabled rule that this refresh's fresh quotes meet; awaited by the refresh.
    virtual QCoro::Task<void> evaluate(UuidHash<StockQuote> quotes, QList<Stock> stocks) = 0;
    /// Removes every rule of the stock and saves.
    virtual void removeRules(const QUuid &stockID) = 0;
    /// Master switch on, last known notification permission allowed, and at least one rule enabled.
    virtual bool wantsBackgroundRefresh() const = 0;
};
