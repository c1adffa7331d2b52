#include "StockSearchResult.h"

#include "marketdata/records/ValueHashing.h"

size_t qHash(const StockSearchResult &result, size_t seed)
{
    return valuehash::fields(seed, result.symbol, result.name, result.initials, result.market);
}
