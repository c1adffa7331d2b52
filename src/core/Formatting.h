#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

/// The one number format of the program: exactly two fraction digits, in the user's current
/// locale (QLocale()) at the moment of the call, with its separators and grouping. Callers show
/// their own placeholder for a missing or non-finite value instead of calling this.
QString formatTwoDecimals(double value);

/// Reads a decimal number typed by the user: trimmed, the whole rest a number in the locale's
/// own form (grouping allowed as the locale writes it, no exponent), finite only.
std::optional<double> parseDecimal(const QString &text, const QLocale &locale);

/// The character of a stock's monogram tile: the first user-perceived character of the trimmed
/// name, else of the (untrimmed) symbol, else "?".
QString monogramCharacter(const QString &symbol, const QString &name);

/// Every numeric character of the text, in order (a trading date "2024-05-06" gives "20240506").
QString digitsOnly(const QString &text);

/// The locale's time of day with hours, minutes and seconds, without a zone or a date: the
/// fields of its long time format, the zone and what encloses it left out ("14:05:09",
/// "下午2:05:09", "2:05:09 PM").
QString timeOfDayFormat(const QLocale &locale);
/// `time` in timeOfDayFormat.
QString timeOfDayText(const QTime &time, const QLocale &locale);

/// The locale's abbreviated date: its long date without the weekday, the month's name
/// abbreviated ("May 6, 2024", "2024年5月6日").
QString abbreviatedDateFormat(const QLocale &locale);
