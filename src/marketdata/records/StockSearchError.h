/*
 * Declares the only search failure, which has one kind and carries a fixed message shown to the
 * user.
 */
#pragma once

#include "marketdata/records/UserFacingError.h"

#include <QHashFunctions>

/// The search service answered with something unusable.
class StockSearchError final : public UserFacingError
{
public:
    enum class Kind { invalidResponse };

    static StockSearchError invalidResponse() { return StockSearchError(); }

    Kind kind() const { return Kind::invalidResponse; }
    QString message() const override { return QStringLiteral("股票搜索服务暂时不可用"); }

    // Every instance is alike, so equality is always true and the hash below is a constant.
    bool operator==(const StockSearchError &) const { return true; }
};

inline size_t qHash(const StockSearchError &, size_t seed = 0)
{
    return qHash(0, seed);
}
