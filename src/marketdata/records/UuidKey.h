#pragma once

#include <QHash>
#include <QSet>
#include <QUuid>

/// An id as the key of a hash. Qt's own qHash(QUuid) folds the id's 16 bytes into a few by
/// exclusive or, so that ids which differ only in ways that cancel out (a file may hold
/// 40,000 of them) all land in one bucket and every lookup walks them all. This key hashes
/// every byte. It converts to and from QUuid, so lookups take a plain id.
struct UuidKey
{
    QUuid id;

    UuidKey() = default;
    UuidKey(const QUuid &uuid) // NOLINT(google-explicit-constructor): stands in for the id.
        : id(uuid)
    {
    }
    operator const QUuid &() const { return id; } // NOLINT(google-explicit-constructor)

    QString toString(QUuid::StringFormat format = QUuid::WithBraces) const { return id.toString(format); }

    friend bool operator==(const UuidKey &a, const UuidKey &b) { return a.id == b.id; }
};

/// Every byte of the id, with the hash's seed.
inline size_t qHashUuidBytes(const QUuid &id, size_t seed = 0) noexcept
{
    static_assert(sizeof(QUuid) == 16);
    return qHashBits(&id, sizeof(QUuid), seed);
}

inline size_t qHash(const UuidKey &key, size_t seed = 0) noexcept
{
    return qHashUuidBytes(key.id, seed);
}

/// A hash and a set keyed by ids.
template<typename T>
using UuidHash = QHash<UuidKey, T>;
using UuidSet = QSet<UuidKey>;
