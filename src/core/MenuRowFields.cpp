/*
 * Counts the known row fields present, skipping any other stored bits.
 */
#include "MenuRowFields.h"

int MenuRowFields::enabledFieldCount() const
{
    int count = 0;
    for (MenuRowField field : menurowfield::allCases()) {
        if (contains(field))
            ++count;
    }
    return count;
}
