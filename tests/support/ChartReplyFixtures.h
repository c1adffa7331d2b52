#pragma once

// What the chart reply tests read the bodies of ChartReplyBodies.h for, and check the
// series against.

#include "marketdata/parsing/StockCodeResolver.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace chartreplies {

/// The code of 600519 on the Shanghai exchange, the stock most replies are read for.
inline const ResolvedStockCode &moutai()
{
    static const ResolvedStockCode code = resolveStockCode(QStringLiteral("600519"));
    return code;
}

/// The instant as UTC ISO text ("2024-01-05T01:31:00Z"), so a mismatch reads plainly.
inline QString utcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

/// Midnight of the day in Shanghai, as candles of the Chinese markets are dated.
inline QDateTime shanghaiMidnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone("Asia/Shanghai"));
}

} // namespace chartreplies
