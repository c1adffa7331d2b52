/*
 * Formats the numbers, dates and times of the detail page and its chart cards in a given locale.
 * Change and percent texts measure against a previous close that
 * chartgeometry::usablePreviousClose accepts, and a missing or non-finite input becomes
 * missingValue. Candle dates follow the locale's numeric field order and separator, which
 * numericDatePattern() reads from its short date format. Times are shown in the market's zone or
 * the computer's, depending on the function.
 */
#include "DetailTexts.h"

#include "ChartGeometry.h"

#include "core/Formatting.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace detailtexts {

QString changeText(double value, const std::optional<double> &reference)
{
    const auto base = chartgeometry::usablePreviousClose(reference);
    // Value 10.5 against a close of 10 passes the difference 0.5 to signedTwoDecimals.
    if (!base || !std::isfinite(value))
        return missingValue;
    return signedTwoDecimals(value - *base);
}

QString changePercentText(double value, const std::optional<double> &reference)
{
    const auto base = chartgeometry::usablePreviousClose(reference);
    if (!base || !std::isfinite(value))
        return missingValue;
    // Relative to the base: 10.5 against 10 gives 5 before signedPercent formats it.
    return signedPercent((value - *base) / *base * 100);
}

QString quantityText(const std::optional<double> &value, const QLocale &locale)
{
    if (!value || !std::isfinite(*value))
        return missingValue;
    const double v = *value;
    // Thresholds apply to the magnitude, so negatives scale too: 123456789 gives 1.23 亿, 56789
    // gives 5.68 万, and 9999 stays whole with the locale's digit grouping.
    if (std::abs(v) >= 100000000)
        return locale.toString(v / 100000000, 'f', 2) + QStringLiteral(" 亿");
    if (std::abs(v) >= 10000)
        return locale.toString(v / 10000, 'f', 2) + QStringLiteral(" 万");
    return locale.toString(v, 'f', 0);
}

QString numericDatePattern(const QLocale &locale)
{
    // The short date format tells the order of year, month and day and the separator between
    // them; the fields themselves are always written out in numbers.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    struct Field
    {
        qsizetype position;
        QString pattern;
    };
    QList<Field> fields;
    for (const auto &[letter, pattern] :
         {std::pair{QLatin1Char('y'), QStringLiteral("yyyy")}, std::pair{QLatin1Char('M'), QStringLiteral("MM")},
          std::pair{QLatin1Char('d'), QStringLiteral("dd")}}) {
        // A field absent from the format takes the format's length as its position and so sorts
        // last; stable_sort keeps absent fields in y, M, d order. "dd.MM.yy" puts d at 0, M at 3
        // and y at 6, giving dd, MM, yyyy.
        const qsizetype position = format.indexOf(letter);
        fields.append({position < 0 ? format.size() : position, pattern});
    }
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field &a, const Field &b) { return a.position < b.position; });
    static const QRegularExpression separatorPattern(QStringLiteral("[yMd]+([^yMd]+)[yMd]"));
    const QRegularExpressionMatch match = separatorPattern.match(format);
    QString separator = match.hasMatch() ? match.captured(1).trimmed() : QString();
    // Only the first separator found is used for both gaps; an empty or quoted one becomes "/".
    // "dd.MM.yy" yields "." and so "dd.MM.yyyy".
    if (separator.isEmpty() || separator.contains(QLatin1Char('\'')))
        separator = QStringLiteral("/");
    return fields[0].pattern + separator + fields[1].pattern + separator + fields[2].pattern;
}

QString candleDateText(const QDateTime &timestamp, const QLocale &locale)
{
    return locale.toString(timestamp.date(), numericDatePattern(locale));
}

QString shortTimeText(const QDateTime &timestamp, const QLocale &locale)
{
    return locale.toString(timestamp.time(), QLocale::ShortFormat);
}

QString intradayDateText(const QString &tradingDate)
{
    // Only eight-character text is split, 4-2-2 with hyphens, and its characters are not checked
    // to be digits; any other length passes through unchanged.
    if (tradingDate.size() != 8)
        return tradingDate;
    return tradingDate.left(4) + QLatin1Char('-') + tradingDate.mid(4, 2) + QLatin1Char('-') + tradingDate.right(2);
}

QString dateTimeWithSecondsText(const QDateTime &instant, const QTimeZone &zone, const QLocale &locale)
{
    // Converted to the given zone first, so the date and the time are the market's and not the
    // computer's.
    const QDateTime market = instant.toTimeZone(zone);
    return locale.toString(market.date(), abbreviatedDateFormat(locale)) + QLatin1Char(' ')
        + timeOfDayText(market.time(), locale);
}

QString dateTimeShortText(const QDateTime &instant, const QLocale &locale)
{
    // Uses the computer's zone, unlike dateTimeWithSecondsText.
    const QDateTime local = instant.toLocalTime();
    return locale.toString(local.date(), abbreviatedDateFormat(locale)) + QLatin1Char(' ')
        + locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace detailtexts
