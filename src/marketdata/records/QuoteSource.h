#pragma once

#include "marketdata/records/EnumCases.h"

#include <QHashFunctions>

/// Which web service delivered a quote or a chart series.
enum class QuoteSource { tencent, eastMoney };

/// The raw value is also the display text.
template<>
struct EnumCaseTable<QuoteSource>
{
    static constexpr EnumCase<QuoteSource> cases[] = {
        {QuoteSource::tencent, u"腾讯财经"},
        {QuoteSource::eastMoney, u"东方财富"},
    };
};

using quotesource = RawValueEnum<QuoteSource>;

inline size_t qHash(QuoteSource source, size_t seed = 0)
{
    return qHash(quotesource::rawValue(source), seed);
}
