#pragma once

#include "marketdata/parsing/MarketDateParser.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/ChartSeries.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The reply of the East Money trends service: JSON whose minutes are comma-separated lines
// such as "2024-01-05 09:31,1700.00,1702.50,1703.00,1699.00,1234,210000.00,1701.20".

struct EastMoneyTrendItem
{
    /// The bare security code.
    std::optional<QString> code;
    std::optional<double> preClose;
    /// The minute lines.
    QStringList trends;

    bool operator==(const EastMoneyTrendItem &) const = default;
};

struct EastMoneyTrendEnvelope
{
    /// 0 means success.
    qint64 rc = 0;
    /// Absent when the key is missing or null.
    std::optional<EastMoneyTrendItem> data;

    bool operator==(const EastMoneyTrendEnvelope &) const = default;

    /// Throws JsonReplyError when the body does not have this shape.
    static EastMoneyTrendEnvelope decode(const QByteArray &body);
};

/// The series of the resolved stock, or throws: JsonReplyError for a reply of another
/// shape, QuoteProviderError::missingData for a failed reply, no data or fewer than two
/// minutes read.
IntradaySeries parseEastMoneyTrendReply(const QByteArray &body, const ResolvedStockCode &code);

/// One minute from a line (date and time, then numbers; the price is the third field), read
/// with a "yyyy-MM-dd HH:mm" parser; nothing when the line is malformed.
std::optional<IntradayPoint> parseEastMoneyTrendLine(QStringView line, const MarketDateParser &parser);
