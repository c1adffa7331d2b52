#include "StockQuote.h"

#include "marketdata/records/ValueHashing.h"

size_t qHash(const StockQuote &q, size_t seed)
{
    return valuehash::fields(seed, q.symbol, q.name, q.price, q.change, q.changePercent, q.open, q.previousClose,
                             q.high, q.low, q.volume, q.amount, q.updateTime, q.source);
}
