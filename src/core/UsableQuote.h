#pragma once

#include "marketdata/records/StockQuote.h"

#include <cmath>

/// A quote whose price is a finite number above zero. Anything else (a stock not traded yet, a
/// suspended one, a broken reply) is no price at all: it never replaces the last good quote and
/// never fires an alert.
inline bool isUsableQuote(const StockQuote &quote)
{
    return std::isfinite(quote.price) && quote.price > 0;
}
