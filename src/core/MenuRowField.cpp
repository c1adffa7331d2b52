#include "MenuRowField.h"

namespace menurowfield {

std::optional<MenuRowField> fromRawValue(qint64 value)
{
    for (MenuRowField field : allCases()) {
        if (rawValue(field) == value)
            return field;
    }
    return std::nullopt;
}

QList<MenuRowField> allCases()
{
    return {MenuRowField::icon, MenuRowField::name, MenuRowField::symbol,
            MenuRowField::price, MenuRowField::percent, MenuRowField::chart};
}

} // namespace menurowfield
