#pragma once

#include <QHashFunctions>
#include <QList>

#include <optional>

/// A part a popover row can show; the raw values are single bits.
enum class MenuRowField : qint64 {
    icon = 1,
    name = 2,
    symbol = 4,
    price = 8,
    percent = 16,
    chart = 32,
};

namespace menurowfield {
constexpr qint64 rawValue(MenuRowField field)
{
    return static_cast<qint64>(field);
}
/// The field of exactly one of the six bits; any other integer gives none.
std::optional<MenuRowField> fromRawValue(qint64 value);
/// In display order: icon, name, symbol, price, percent, chart.
QList<MenuRowField> allCases();
} // namespace menurowfield

inline size_t qHash(MenuRowField field, size_t seed = 0)
{
    return qHash(menurowfield::rawValue(field), seed);
}
