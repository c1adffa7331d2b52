/*
 * Declares the alert store's refusal: a kind with its message, equality by kind alone, and a qHash
 * overload so kinds can key a QHash or QSet.
 */
#pragma once

#include "marketdata/records/UserFacingError.h"

#include <QHashFunctions>

/// Why an alert store operation refused: each kind carries its fixed message.
class StockAlertStoreError final : public UserFacingError
{
public:
    enum class Kind { invalidThreshold, missingQuote, conditionAlreadySatisfied, notificationsDenied };

    explicit StockAlertStoreError(Kind kind)
        : m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    QString message() const override;

    bool operator==(const StockAlertStoreError &other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

// Kinds hash as their underlying int, so equal kinds hash alike under the same seed.
inline size_t qHash(StockAlertStoreError::Kind kind, size_t seed = 0)
{
    return qHash(int(kind), seed);
}
