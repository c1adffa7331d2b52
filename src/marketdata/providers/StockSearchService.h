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
    /// The most matches a search gives: what the add-stock sheet shows.
    static constexpr qsizetype maximumResults = 12;
    /// A real reply is a few kilobytes; a bigger one is refused unread.
    static constexpr qint64 maximumReplySize = 256 * 1024;

    virtual ~StockSearchService() = default;
    /// The first maximumResults matches in the service's order, without duplicates; empty for a
    /// blank query. A reply beyond maximumReplySize fails as StockSearchError.
    /// Throws StockSearchError or the HTTP client's HttpError; cancelling `cancellation` aborts
    /// the request with HttpError::Kind::cancelled.
    virtual QCoro::Task<QList<StockSearchResult>> search(QString query,
                                                         QPointer<HttpCancellation> cancellation = {}) = 0;
};
