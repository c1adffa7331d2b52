#pragma once

#include "marketdata/records/StockSearchResult.h"

#include <QCoroTask>
#include <QList>
#include <QString>

/// Finds stocks by name, pinyin initials or code.
class StockSearchService
{
public:
    virtual ~StockSearchService() = default;
    /// The matches in the service's order, without duplicates; empty for a blank query.
    /// Throws StockSearchError or the HTTP client's HttpError.
    virtual QCoro::Task<QList<StockSearchResult>> search(QString query) = 0;
};
