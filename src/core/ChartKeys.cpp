#include "ChartKeys.h"

#include "marketdata/records/ValueHashing.h"

size_t qHash(const IntradayViewportKey &key, size_t seed)
{
    return valuehash::fields(seed, key.stockID, key.tradingDate);
}

size_t qHash(const KLineViewportKey &key, size_t seed)
{
    return valuehash::fields(seed, key.stockID, key.period);
}
