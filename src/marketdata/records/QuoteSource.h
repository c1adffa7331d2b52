#pragma once

#include "marketdata/records/EnumCases.h"

#include <QHashFunctions>
#include <QString>

/// Which web service delivered a quote or a chart series.
enum class QuoteSource { tencent, eastMoney };

namespace quotesource {

inline constexpr auto cases = enumCases<QuoteSource>({
    {QuoteSource::tencent, u"腾讯财经"},
    {QuoteSource::eastMoney, u"东方财富"},
});

/// The raw value, which is also the display text: "腾讯财经" or "东方财富".
inline QString rawValue(QuoteSource source)
{
    return cases.rawValue(source).toString();
}

} // namespace quotesource

inline size_t qHash(QuoteSource source, size_t seed = 0)
{
    return qHash(quotesource::rawValue(source), seed);
}
