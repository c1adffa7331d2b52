#pragma once

#include "core/QuoteTexts.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

// The texts of the detail page and its chart cards, in the user's current locale.
namespace detailtexts {

/// "—": any missing value of the detail page and the chart cards.
inline const QString missingValue = QStringLiteral("—");

using quotetexts::signedPercent;
using quotetexts::signedTwoDecimals;

/// The change from `reference` to `value` as the chart cards show it; "—" without a usable
/// reference (absent, zero, negative or not finite).
QString changeText(double value, const std::optional<double> &reference);
QString changePercentText(double value, const std::optional<double> &reference);

/// Volume and turnover: " 亿" from a hundred million, " 万" from ten thousand, each with two
/// decimals, smaller numbers whole; "—" when missing.
QString quantityText(const std::optional<double> &value, const QLocale &locale = QLocale());

/// A candle's date: the full year, two-digit month and day in the locale's order and separators.
/// The date is the one the timestamp names in its own (the market's) time zone.
QString candleDateText(const QDateTime &timestamp, const QLocale &locale = QLocale());
/// The year, month and day order of the locale with its separator, as a pattern such as
/// "yyyy/MM/dd" or "MM/dd/yyyy".
QString numericDatePattern(const QLocale &locale);

/// A minute's time of day in the locale's short style, in the market's time zone.
QString shortTimeText(const QDateTime &timestamp, const QLocale &locale = QLocale());

/// A trading date of eight digits as "yyyy-MM-dd"; any other text unchanged.
QString intradayDateText(const QString &tradingDate);

/// The abbreviated date and the time with seconds as they were in `zone` ("行情更新", in the
/// market's zone like the chart's times).
QString dateTimeWithSecondsText(const QDateTime &instant, const QTimeZone &zone, const QLocale &locale = QLocale());
/// The abbreviated date and the short time in the computer's zone ("加入自选").
QString dateTimeShortText(const QDateTime &instant, const QLocale &locale = QLocale());

} // namespace detailtexts
