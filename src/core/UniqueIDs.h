#pragma once

#include "marketdata/records/UuidKey.h"
#include <QList>
#include <QSet>

#include <QUuid>

/// Keeps the first holder of each id and gives every later holder of the same id a fresh one,
/// so that a hand-edited or merged file cannot make two items one. True when an id changed.
template<typename T>
bool giveRepeatedIDsFreshOnes(QList<T> &items, QUuid T::*id)
{
    UuidSet seen;
    bool changed = false;
    for (T &item : items) {
        if (!seen.contains(item.*id)) {
            seen.insert(item.*id);
            continue;
        }
        do {
            item.*id = QUuid::createUuid();
        } while (seen.contains(item.*id));
        seen.insert(item.*id);
        changed = true;
    }
    return changed;
}
