#pragma once

#include "marketdata/records/EnumCases.h"

#include <QHashFunctions>

/// A part a popover row can show; the raw values are single bits.
enum class MenuRowField : qint64 {
    icon = 1,
    name = 2,
    symbol = 4,
    price = 8,
    percent = 16,
    chart = 32,
};

/// In display order; the raw value is the field's bit, and any other integer is no field.
template<>
struct EnumCaseTable<MenuRowField>
{
    static constexpr EnumCase<MenuRowField, qint64> cases[] = {
        {MenuRowField::icon, 1},  {MenuRowField::name, 2},     {MenuRowField::symbol, 4},
        {MenuRowField::price, 8}, {MenuRowField::percent, 16}, {MenuRowField::chart, 32},
    };
};

using menurowfield = RawValueEnum<MenuRowField>;

inline size_t qHash(MenuRowField field, size_t seed = 0)
{
    return qHash(menurowfield::rawValue(field), seed);
}
