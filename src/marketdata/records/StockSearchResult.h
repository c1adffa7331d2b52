#pragma once

#include "marketdata/records/StockMarket.h"

#include <QString>

/// One match of a stock search.
struct StockSearchResult
{
    /// Upper-cased; United States codes without their exchange suffix (AAPL).
    QString symbol;
    QString name;
    /// Pinyin initials of the name, upper-cased (GZMT).
    QString initials;
    StockMarket market = StockMarket::shanghai;

    /// The market's raw value, ":" and the symbol (shanghai:600519); results are told apart by it.
    QString id() const { return stockmarket::rawValue(market) + u':' + symbol; }

    bool operator==(const StockSearchResult &) const = default;
};

size_t qHash(const StockSearchResult &result, size_t seed = 0);
