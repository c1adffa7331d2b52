#pragma once

#include "marketdata/records/StockMarket.h"

#include <QString>

/// A typed or stored code turned into its market and the two services' symbols.
struct ResolvedStockCode
{
    /// The bare code (600519, 00700, AAPL).
    QString code;
    StockMarket market = StockMarket::shanghai;
    /// Tencent's lower-case market prefix followed by the code (sh600519).
    QString tencentSymbol;
    /// East Money's market number, a dot and the code (1.600519).
    QString eastMoneySecID;

    bool operator==(const ResolvedStockCode &) const = default;
};

/// Resolves a code as a user types it or as `Stock::symbol` stores it ("600519", "hk 700",
/// "aapl", "SZ000001"). Pure: no state, no files, no network.
/// Throws QuoteProviderError::unsupportedSymbol carrying `text` exactly as passed in.
ResolvedStockCode resolveStockCode(const QString &text);
