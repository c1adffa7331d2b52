#pragma once

#include "marketdata/parsing/MarketDateParser.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/ChartSeries.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The reply of the Tencent minute service: JSON whose minutes are text lines such as
// "0931 1702.50 1234 210000.00".

struct MinuteData
{
    /// The minute lines.
    QStringList data;
    /// The trading date, "yyyyMMdd".
    QString date;

    bool operator==(const MinuteData &) const = default;
};

struct TencentMinuteItem
{
    MinuteData data;
    /// Quote fields keyed by Tencent symbol; absent when the key is missing or null.
    std::optional<QHash<QString, QStringList>> qt;

    bool operator==(const TencentMinuteItem &) const = default;
};

struct TencentMinuteEnvelope
{
    /// 0 means success.
    qint64 code = 0;
    /// Keyed by Tencent symbol (sh600519).
    QHash<QString, TencentMinuteItem> data;

    bool operator==(const TencentMinuteEnvelope &) const = default;

    /// Throws JsonReplyError when the body does not have this shape.
    static TencentMinuteEnvelope decode(const QByteArray &body);
};

/// The series of the resolved stock, or throws: JsonReplyError for a reply of another
/// shape, QuoteProviderError::missingData when the stock has no entry or fewer than two
/// minutes read.
IntradaySeries parseTencentMinuteReply(const QByteArray &body, const ResolvedStockCode &code);

/// One minute from a line ("HHmm price ..."), read behind the trading date with a
/// "yyyyMMdd HHmm" parser; nothing when the line or the date is malformed. The reply checks
/// the date's length once, so the line need not.
std::optional<IntradayPoint> parseTencentMinuteLine(QStringView line, const QString &tradingDate,
                                                    const MarketDateParser &parser);
