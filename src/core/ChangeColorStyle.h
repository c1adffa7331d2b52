#pragma once

#include "marketdata/records/EnumCases.h"

#include <QHashFunctions>

/// The colour convention of price changes.
enum class ChangeColorStyle { chinese, international, monochrome };

/// The raw text is stored and shown in the picker.
template<>
struct EnumCaseTable<ChangeColorStyle>
{
    static constexpr EnumCase<ChangeColorStyle> cases[] = {
        {ChangeColorStyle::chinese, u"涨红跌绿"},
        {ChangeColorStyle::international, u"涨绿跌红"},
        {ChangeColorStyle::monochrome, u"黑色"},
    };
};

using changecolorstyle = RawValueEnum<ChangeColorStyle>;

inline size_t qHash(ChangeColorStyle style, size_t seed = 0)
{
    return qHash(changecolorstyle::rawValue(style), seed);
}
