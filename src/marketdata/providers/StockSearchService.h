#pragma once

#include "marketdata/records/StockSearchResult.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

class HttpCancellation;

/// Finds stocks by name, pinyin initials or code.
class StockSearchService
{
public:
    virtual ~StockSearchService() = default;
    /// The matches in the service's order, without duplicates; empty for a blank query.
    /// Throws StockSearchError or the HTTP client's HttpError; cancelling `cancellation` aborts
    /// the request with HttpError::Kind::cancelled.
    virtual QCoro::Task<QList<StockSearchResult>> search(QString query,
                                                         QPointer<HttpCancellation> cancellation = {}) = 0;
};
