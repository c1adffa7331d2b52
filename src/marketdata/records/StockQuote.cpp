/*
 * Hashes a quote over every field that equality compares; the optional fields pass through
 * valuehash::hashable, so an absent value hashes apart from a present zero.
 */
#include "StockQuote.h"

#include "marketdata/records/ValueHashing.h"

size_t qHash(const StockQuote &q, size_t seed)
{
    return qHashMulti(seed, q.symbol, q.name, q.price, q.change, q.changePercent, valuehash::hashable(q.open),
                      valuehash::hashable(q.previousClose), valuehash::hashable(q.high), valuehash::hashable(q.low),
                      valuehash::hashable(q.volume), valuehash::hashable(q.amount), q.updateTime, q.source);
}
