#pragma once

#include "marketdata/records/StockSearchResult.h"

#include <QList>
#include <QString>

#include <optional>

/// What the add-stock sheet hands the watchlist store: a code the store resolves, and the name
/// to store (empty for a typed code, which then shows its code until the first quote).
struct AddStockRequest
{
    QString code;
    QString name;

    bool operator==(const AddStockRequest &) const = default;
};

namespace addstockchoice {

/// The result's symbol behind its market's prefix ("BJ430047", "HK00700", "USAAPL"), so that
/// the store adds the stock of the market the result names, not the one the bare digits read as.
QString marketPrefixedCode(const StockSearchResult &result);

/// Whether the prefixed code resolves, and to the result's own market. A result that does not
/// could only be added as some other stock, so it cannot be added at all.
bool resolvesUnderOwnMarket(const StockSearchResult &result);

/// The result whose id is `selectedID`, if any.
std::optional<StockSearchResult> chosenResult(const QList<StockSearchResult> &results,
                                              const std::optional<QString> &selectedID);

/// What Add adds: the chosen result, else the query as a typed code; none when that cannot be
/// added (a result of the wrong market, or a typed text the resolver rejects).
std::optional<AddStockRequest> addRequest(const QString &query, const QList<StockSearchResult> &results,
                                          const std::optional<QString> &selectedID);

} // namespace addstockchoice
