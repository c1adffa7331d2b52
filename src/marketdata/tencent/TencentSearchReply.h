#pragma once

#include "marketdata/records/StockMarket.h"
#include "marketdata/records/StockSearchResult.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <limits>
#include <optional>

/// The matches of a reply body, which must be valid UTF-8; throws StockSearchError otherwise,
/// then as parseSearchReply.
QList<StockSearchResult> parseTencentSearchReply(const QByteArray &body,
                                                 qsizetype maximumResults = std::numeric_limits<qsizetype>::max());

/// The matches of a search reply: the JSON string between its first and last double quote,
/// split into "^"-separated entries, read only up to the first `maximumResults` matches. Throws
/// StockSearchError when there is no such string.
QList<StockSearchResult> parseSearchReply(const QString &text,
                                          qsizetype maximumResults = std::numeric_limits<qsizetype>::max());

/// One "~"-separated entry (market~code~name~initials~type...), or nothing when it is not a
/// stock of a supported market or its id is already in `seenIDs`; adds the id it returns.
std::optional<StockSearchResult> parseSearchEntry(const QString &entry, QSet<QString> &seenIDs);

/// "sh", "sz", "bj", "hk", "us" in any case.
std::optional<StockMarket> searchMarket(const QString &code);

/// The code upper-cased; United States codes lose an exchange suffix .OQ, .N, .A, .AM or .PK.
QString normalizedSearchSymbol(const QString &code, StockMarket market);
