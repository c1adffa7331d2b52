#pragma once

#include "marketdata/records/StockMarket.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

/// The time zone the services write a market's times in, the exchange's own: New York for US
/// stocks, Hong Kong for Hong Kong, Shanghai for the mainland markets. Falls back to the
/// machine's zone when the time-zone database lacks the identifier.
QTimeZone marketTimeZone(StockMarket market);

/// Reads the date texts of the services with a fixed pattern, whatever the user's locale.
/// The letters yyyy, MM, dd, HH, mm and ss stand for exactly that many ASCII digits;
/// every other pattern character must appear unchanged. Fields the pattern lacks read as
/// the start of their range, so a date-only pattern gives midnight in the time zone.
class MarketDateParser final
{
public:
    MarketDateParser(QString pattern, QTimeZone timeZone);

    /// The instant the text names, or nothing when it does not match the pattern or names
    /// no valid date and time.
    std::optional<QDateTime> parse(QStringView text) const;

    const QString &pattern() const { return m_pattern; }
    const QTimeZone &timeZone() const { return m_timeZone; }

private:
    QString m_pattern;
    QTimeZone m_timeZone;
};

/// One parser per reply; its lines share it.
MarketDateParser makeDateFormatter(const QString &pattern, const QTimeZone &timeZone);
