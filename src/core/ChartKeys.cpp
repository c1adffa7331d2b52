/*
 * Hashes both chart viewport keys field by field, wrapping the stock UUID in UuidKey.
 */
#include "ChartKeys.h"

#include "marketdata/records/UuidKey.h"

size_t qHash(const IntradayViewportKey &key, size_t seed)
{
    return qHashMulti(seed, UuidKey(key.stockID), key.tradingDate);
}

size_t qHash(const KLineViewportKey &key, size_t seed)
{
    return qHashMulti(seed, UuidKey(key.stockID), key.period);
}
