#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

/// The exchange a stock trades on. The order of the cases is the order of every list of markets.
enum class StockMarket { shanghai, shenzhen, beijing, hongKong, unitedStates };

namespace stockmarket {
/// The stored text: the case name.
QString rawValue(StockMarket market);
/// Exact, case-sensitive match of a stored text.
std::optional<StockMarket> fromRawValue(const QString &text);
/// The one display name of a market ("沪市", "深市", "北交所", "港股", "美股").
QString title(StockMarket market);
QList<StockMarket> allCases();
} // namespace stockmarket

inline size_t qHash(StockMarket market, size_t seed = 0)
{
    return qHash(stockmarket::rawValue(market), seed);
}
