#pragma once

#include <QHashFunctions>
#include <QString>

/// Which web service delivered a quote or a chart series.
enum class QuoteSource { tencent, eastMoney };

namespace quotesource {
/// The raw value, which is also the display text: "腾讯财经" or "东方财富".
inline QString rawValue(QuoteSource source)
{
    return source == QuoteSource::tencent ? QStringLiteral("腾讯财经") : QStringLiteral("东方财富");
}
} // namespace quotesource

inline size_t qHash(QuoteSource source, size_t seed = 0)
{
    return qHash(quotesource::rawValue(source), seed);
}
