#pragma once

#include "marketdata/records/EnumCases.h"

#include <QHashFunctions>

/// The exchange a stock trades on. The order of the cases is the order of every list of markets.
enum class StockMarket { shanghai, shenzhen, beijing, hongKong, unitedStates };

/// Stored as the case name; one display name per market.
template<>
struct EnumCaseTable<StockMarket>
{
    static constexpr EnumCase<StockMarket> cases[] = {
        {StockMarket::shanghai, u"shanghai", u"沪市"},         {StockMarket::shenzhen, u"shenzhen", u"深市"},
        {StockMarket::beijing, u"beijing", u"北交所"},         {StockMarket::hongKong, u"hongKong", u"港股"},
        {StockMarket::unitedStates, u"unitedStates", u"美股"},
    };
};

using stockmarket = RawValueEnum<StockMarket>;

inline size_t qHash(StockMarket market, size_t seed = 0)
{
    return qHash(stockmarket::rawValue(market), seed);
}
