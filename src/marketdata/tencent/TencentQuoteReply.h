#pragma once

#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/StockQuote.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

/// The body of a Tencent text reply: UTF-8 when it is valid UTF-8, else GB18030; nothing when
/// it is neither.
std::optional<QString> decodeTencentText(const QByteArray &body);

/// Reads the "~"-separated fields between the first and the last double quote of a Tencent
/// quote reply. Throws QuoteProviderError: invalidResponse without a quoted run, missingData
/// with fewer than 35 fields or no price above zero. The time is read in the market's time
/// zone; `now` stands in for a missing or unreadable one.
StockQuote parseTencentQuote(const QString &text, StockMarket market, const QDateTime &now);

/// Fourteen digits "yyyyMMddHHmmss" (more characters are ignored) in the given time zone.
std::optional<QDateTime> parseTencentTime(const std::optional<QString> &text, const QTimeZone &timeZone);

/// The quote in a reply body. Throws QuoteProviderError::invalidResponse for a body that is
/// neither UTF-8 nor GB18030, then as parseTencentQuote.
StockQuote parseTencentQuoteReply(const QByteArray &body, const ResolvedStockCode &code, const QDateTime &now);
