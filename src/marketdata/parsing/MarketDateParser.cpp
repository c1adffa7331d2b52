/*
 * Maps each market to its exchange's time zone, and reads service date texts against fixed digit
 * patterns. parse() walks the pattern and the text side by side with two cursors. Each field's
 * letters are filled from exactly as many digits, and other characters must match literally. The
 * whole text must be used, and the fields must form a valid date and time, before the instant is
 * built in the parser's zone.
 */
#include "MarketDateParser.h"

#include <utility>

namespace {

QByteArray timeZoneID(StockMarket market)
{
    switch (market) {
    case StockMarket::hongKong: return QByteArrayLiteral("Asia/Hong_Kong");
    case StockMarket::unitedStates: return QByteArrayLiteral("America/New_York");
    case StockMarket::shanghai:
    case StockMarket::shenzhen:
    case StockMarket::beijing: break;
    }
    // The mainland markets, and any value not listed above, take Shanghai time.
    return QByteArrayLiteral("Asia/Shanghai");
}

} // namespace

QTimeZone marketTimeZone(StockMarket market)
{
    const QTimeZone zone(timeZoneID(market));
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

MarketDateParser::MarketDateParser(QString pattern, QTimeZone timeZone)
    : m_pattern(std::move(pattern))
    , m_timeZone(std::move(timeZone))
{
}

namespace {

struct Field
{
    QStringView letters;
    int *target;
};

/// Reads exactly `count` ASCII digits at `position`.
std::optional<int> readDigits(QStringView text, qsizetype position, qsizetype count)
{
    if (position + count > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = position; i < position + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + int(c - u'0');
    }
    return value;
}

} // namespace

std::optional<QDateTime> MarketDateParser::parse(QStringView text) const
{
    // These are the start values of each range, so a field missing from the pattern keeps them.
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    const Field fields[] = {
        {u"yyyy", &year}, {u"MM", &month}, {u"dd", &day}, {u"HH", &hour}, {u"mm", &minute}, {u"ss", &second},
    };

    const QStringView pattern(m_pattern);
    qsizetype p = 0;
    qsizetype t = 0;
    while (p < pattern.size()) {
        const Field *matched = nullptr;
        for (const Field &field : fields) {
            // The match is case-sensitive, so MM is the month and mm the minute; a lone y or M
            // matches no field and must appear literally.
            if (pattern.mid(p).startsWith(field.letters)) {
                matched = &field;
                break;
            }
        }
        if (matched) {
            const qsizetype width = matched->letters.size();
            const std::optional<int> value = readDigits(text, t, width);
            if (!value)
                return std::nullopt;
            *matched->target = *value;
            p += width;
            t += width;
        } else {
            if (t >= text.size() || text[t] != pattern[p])
                return std::nullopt;
            ++p;
            ++t;
        }
    }
    // Trailing text fails: with "yyyy-MM-dd", "2024-01-05x" gives nothing.
    if (t != text.size())
        return std::nullopt;

    const QDate date(year, month, day);
    // QDate rejects day 30 of February. Hours, minutes and seconds are never negative, since only
    // digits are read.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QDateTime instant(date, QTime(hour, minute, second), m_timeZone);
    if (!instant.isValid())
        return std::nullopt;
    return instant;
}

MarketDateParser makeDateFormatter(const QString &pattern, const QTimeZone &timeZone)
{
    return MarketDateParser(pattern, timeZone);
}
