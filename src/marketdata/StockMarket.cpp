/*
 * Converts markets to and from their stored raw text and to short display titles. fromRawValue
 * searches allCases and compares each case's rawValue exactly, so the match is case-sensitive:
 * "Shanghai" or an empty text gives nothing.
 */
#include "StockMarket.h"

namespace stockmarket {

QString rawValue(StockMarket market)
{
    switch (market) {
    case StockMarket::shanghai: return QStringLiteral("shanghai");
    case StockMarket::shenzhen: return QStringLiteral("shenzhen");
    case StockMarket::beijing: return QStringLiteral("beijing");
    case StockMarket::hongKong: return QStringLiteral("hongKong");
    case StockMarket::unitedStates: return QStringLiteral("unitedStates");
    }
    // Reached only for a value outside the cases; the empty result reads back as no market.
    return {};
}

std::optional<StockMarket> fromRawValue(const QString &text)
{
    for (StockMarket market : allCases()) {
        if (rawValue(market) == text)
            return market;
    }
    return std::nullopt;
}

QString title(StockMarket market)
{
    switch (market) {
    case StockMarket::shanghai: return QStringLiteral("沪市");
    case StockMarket::shenzhen: return QStringLiteral("深市");
    case StockMarket::beijing: return QStringLiteral("北交所");
    case StockMarket::hongKong: return QStringLiteral("港股");
    case StockMarket::unitedStates: return QStringLiteral("美股");
    }
    return {};
}

// Each case must be listed here, or its raw text is never read back.
QList<StockMarket> allCases()
{
    return {StockMarket::shanghai, StockMarket::shenzhen, StockMarket::beijing,
            StockMarket::hongKong, StockMarket::unitedStates};
}

} // namespace stockmarket
