/*
 * Builds one constant case table from the enum's own raw values and answers every lookup and case
 * list from it.
 */
#include "MenuRowField.h"

#include "marketdata/records/EnumCases.h"

namespace {

// The raw values are the bits themselves.
constexpr auto cases = enumCases<MenuRowField, qint64>({
    {MenuRowField::icon, menurowfield::rawValue(MenuRowField::icon)},
    {MenuRowField::name, menurowfield::rawValue(MenuRowField::name)},
    {MenuRowField::symbol, menurowfield::rawValue(MenuRowField::symbol)},
    {MenuRowField::price, menurowfield::rawValue(MenuRowField::price)},
    {MenuRowField::percent, menurowfield::rawValue(MenuRowField::percent)},
    {MenuRowField::chart, menurowfield::rawValue(MenuRowField::chart)},
});

} // namespace

namespace menurowfield {

// An integer that matches no listed bit gives none, such as 3 (icon and name together) or 0.
std::optional<MenuRowField> fromRawValue(qint64 value)
{
    return cases.fromRawValue(value);
}

QList<MenuRowField> allCases()
{
    // In the table's order: icon, name, symbol, price, percent, chart.
    return cases.allCases();
}

} // namespace menurowfield
