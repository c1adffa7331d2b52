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

/// No code the resolver gives takes more UTF-16 units than this: no market has codes of more than
/// ten characters (United States tickers), and a character takes at most two units.
inline constexpr qsizetype longestResolvedCode = 10 * 2;

/// Resolves a code as a user types it ("600519", "hk 700", "aapl", "SZ000001"). A market
/// prefix alone ("SH") is no code. Pure: no state, no files, no network.
/// Throws QuoteProviderError::unsupportedSymbol carrying `text` exactly as passed in.
ResolvedStockCode resolveStockCode(const QString &text);

/// Resolves a watched stock as stored: its symbol behind its market's prefix, so that the
/// Shanghai index 000001 stays in Shanghai. A symbol whose market came from its bare code
/// resolves as the bare code does. Throws unsupportedSymbol carrying the symbol.
ResolvedStockCode resolveStoredStock(const QString &symbol, StockMarket market);
