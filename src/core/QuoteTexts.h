#pragma once

#include <QString>

#include <optional>

/// How a quote's numbers read wherever a stock is listed: the popup's rows, the stock list, the
/// stock's page and the placeholder popup. Two decimals in the user's current locale; a value
/// that is missing or not finite reads as its placeholder.
namespace quotetexts {

inline const QString missingPrice = QStringLiteral("--.--");
inline const QString missingChange = QStringLiteral("--");
inline const QString missingPercent = QStringLiteral("--%");

/// Two decimals, "+" in front of a value above zero; negative values carry their own sign.
QString signedTwoDecimals(double value);
/// signedTwoDecimals followed by "%".
QString signedPercent(double value);

/// "12.50", or "--.--".
QString priceText(const std::optional<double> &price);
/// "+0.12", "-0.50", "0.00", or "--".
QString changeText(const std::optional<double> &change);
/// "+1.23%", "-0.50%", "0.00%", or "--%".
QString percentText(const std::optional<double> &changePercent);

} // namespace quotetexts
