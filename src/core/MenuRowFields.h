#pragma once

#include "MenuRowField.h"

/// A set of popover row fields, held as the union of their bits. Bits outside the six
/// fields are kept as stored but never counted.
struct MenuRowFields
{
    qint64 rawValue = 0;

    /// icon, name, percent and chart (51): what a row shows until the user chooses.
    static constexpr qint64 defaultRawValue = 51;
    static MenuRowFields defaults() { return {defaultRawValue}; }

    bool contains(MenuRowField field) const { return (rawValue & menurowfield::rawValue(field)) != 0; }
    void insert(MenuRowField field) { rawValue |= menurowfield::rawValue(field); }
    void remove(MenuRowField field) { rawValue &= ~menurowfield::rawValue(field); }
    MenuRowFields united(MenuRowFields other) const { return {rawValue | other.rawValue}; }
    /// How many of the six field bits are set.
    int enabledFieldCount() const;

    bool operator==(const MenuRowFields &) const = default;
};
