/*
 * Backs the stock market functions with one table that pairs each market with its stored case name
 * and display title. Every function forwards to that table, and allCases follows its order.
 */
#include "StockMarket.h"

#include "marketdata/records/EnumCases.h"

namespace {

// The raw values are what Stock::toJson writes and Stock::fromJson reads back.
constexpr auto cases = enumCases<StockMarket>({
    {StockMarket::shanghai, u"shanghai", u"沪市"},
    {StockMarket::shenzhen, u"shenzhen", u"深市"},
    {StockMarket::beijing, u"beijing", u"北交所"},
    {StockMarket::hongKong, u"hongKong", u"港股"},
    {StockMarket::unitedStates, u"unitedStates", u"美股"},
});

} // namespace

namespace stockmarket {

QString rawValue(StockMarket market)
{
    return cases.rawValue(market).toString();
}

std::optional<StockMarket> fromRawValue(const QString &text)
{
    return cases.fromRawValue(text);
}

QString title(StockMarket market)
{
    return cases.title(market);
}

QList<StockMarket> allCases()
{
    return cases.allCases();
}

} // namespace stockmarket
