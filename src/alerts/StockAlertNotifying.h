#pragma once

#include "StockAlertAuthorization.h"
#include "StockAlertRule.h"

#include "marketdata/records/Stock.h"
#include "marketdata/records/StockQuote.h"

#include <QCoroTask>

/// The alert store's only way to the desktop's notifications.
class StockAlertNotifying
{
public:
    virtual ~StockAlertNotifying() = default;

    /// The current permission, without asking the user.
    virtual QCoro::Task<StockAlertAuthorization> refreshAuthorization() = 0;
    /// Asks for the permission where the desktop asks the user, and gives the result.
    virtual QCoro::Task<StockAlertAuthorization> requestAuthorization() = 0;
    /// Posts the notification of a fired rule at once; never fails.
    virtual QCoro::Task<void> deliver(StockAlertRule rule, Stock stock, StockQuote quote) = 0;
};
