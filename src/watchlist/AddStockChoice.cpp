/*
 * Turns the add-stock sheet's search results, selection and typed query into the request the store
 * receives. It refuses anything the code resolver would place under another market or rejects
 * outright. addRequest prefers the chosen result, checked through marketPrefixedCode and
 * resolvesUnderOwnMarket, and uses the typed query only when no result is chosen.
 */
#include "AddStockChoice.h"

#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/QuoteProviderError.h"

namespace addstockchoice {

namespace {

// A market value outside these cases gets an empty prefix, which leaves the bare symbol.
QString marketPrefix(StockMarket market)
{
    switch (market) {
    case StockMarket::shanghai: return QStringLiteral("SH");
    case StockMarket::shenzhen: return QStringLiteral("SZ");
    case StockMarket::beijing: return QStringLiteral("BJ");
    case StockMarket::hongKong: return QStringLiteral("HK");
    case StockMarket::unitedStates: return QStringLiteral("US");
    }
    return {};
}

// A resolver rejection (QuoteProviderError) becomes nullopt, so callers test instead of catch; any
// other exception still propagates.
std::optional<ResolvedStockCode> resolved(const QString &code)
{
    try {
        return resolveStockCode(code);
    } catch (const QuoteProviderError &) {
        return std::nullopt;
    }
}

} // namespace

QString marketPrefixedCode(const StockSearchResult &result)
{
    return marketPrefix(result.market) + result.symbol;
}

bool resolvesUnderOwnMarket(const StockSearchResult &result)
{
    const std::optional<ResolvedStockCode> code = resolved(marketPrefixedCode(result));
    // The market must match as well as resolve: a Beijing result whose prefixed code resolved to
    // another market is refused, and so is an empty resolved code.
    return code && code->market == result.market && !code->code.isEmpty();
}

std::optional<StockSearchResult> chosenResult(const QList<StockSearchResult> &results,
                                              const std::optional<QString> &selectedID)
{
    if (!selectedID)
        return std::nullopt;
    for (const StockSearchResult &result : results) {
        if (result.id() == *selectedID)
            return result;
    }
    return std::nullopt;
}

std::optional<AddStockRequest> addRequest(const QString &query, const QList<StockSearchResult> &results,
                                          const std::optional<QString> &selectedID)
{
    // A selected id that matches none of the results counts as no choice, so the typed query is
    // used instead.
    if (const std::optional<StockSearchResult> result = chosenResult(results, selectedID)) {
        if (!resolvesUnderOwnMarket(*result))
            return std::nullopt;
        // The name exactly as the search gave it.
        return AddStockRequest{marketPrefixedCode(*result), result->name};
    }
    if (!resolved(query))
        return std::nullopt;
    return AddStockRequest{query, QString()};
}

} // namespace addstockchoice
