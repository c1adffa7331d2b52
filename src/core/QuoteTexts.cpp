/*
 * Turns optional quote numbers into display text: a present, finite value goes through
 * formatTwoDecimals, with change and percent gaining a plus sign above zero, and anything else
 * becomes its placeholder.
 */
#include "QuoteTexts.h"

#include "Formatting.h"

#include <cmath>

namespace quotetexts {

namespace {
bool usable(const std::optional<double> &value)
{
    // An empty optional, NaN and infinity all count as missing.
    return value && std::isfinite(*value);
}
} // namespace

QString signedTwoDecimals(double value)
{
    return (value > 0 ? QStringLiteral("+") : QString()) + formatTwoDecimals(value);
}

QString signedPercent(double value)
{
    return signedTwoDecimals(value) + QLatin1Char('%');
}

QString priceText(const std::optional<double> &price)
{
    return usable(price) ? formatTwoDecimals(*price) : missingPrice;
}

QString changeText(const std::optional<double> &change)
{
    return usable(change) ? signedTwoDecimals(*change) : missingChange;
}

QString percentText(const std::optional<double> &changePercent)
{
    return usable(changePercent) ? signedPercent(*changePercent) : missingPercent;
}

} // namespace quotetexts
