#pragma once

#include <QString>

class QSettings;

/// Where the market-data services live. Each value can be overridden by the settings key of the
/// same name ("endpoint.tencentQuote", ...), so the program can be pointed at a local server.
/// Base addresses carry no trailing slash: a request's address is the base followed by its path.
struct MarketDataEndpoints
{
    QString tencentQuote;
    /// Minute and K-line services.
    QString tencentChart;
    QString tencentSearch;
    QString eastMoneyQuote;
    /// Trends and K-line services.
    QString eastMoneyHistory;
    /// The web origin the Tencent requests send as "Referer".
    QString tencentReferer;

    bool operator==(const MarketDataEndpoints &) const = default;

    /// The real services.
    static MarketDataEndpoints defaults();
    /// The defaults, each replaced by a non-empty text stored under its key.
    static MarketDataEndpoints fromSettings(const QSettings &settings);
};
