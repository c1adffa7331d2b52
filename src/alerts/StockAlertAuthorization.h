#pragma once

#include <QHashFunctions>

/// The notification permission as the desktop grants it.
enum class StockAlertAuthorization { unknown, allowed, denied };

inline size_t qHash(StockAlertAuthorization authorization, size_t seed = 0)
{
    return qHash(int(authorization), seed);
}
