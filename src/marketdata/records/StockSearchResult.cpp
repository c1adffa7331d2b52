/*
 * Hashes a search result over the same four fields that its equality compares.
 */
#include "StockSearchResult.h"

#include <QHashFunctions>

size_t qHash(const StockSearchResult &result, size_t seed)
{
    return qHashMulti(seed, result.symbol, result.name, result.initials, result.market);
}
