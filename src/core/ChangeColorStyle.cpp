/*
 * Converts ChangeColorStyle to and from its stored text through one local case table.
 */
#include "ChangeColorStyle.h"

#include "marketdata/records/EnumCases.h"

namespace {

constexpr auto cases = enumCases<ChangeColorStyle>({
    {ChangeColorStyle::chinese, u"涨红跌绿"},
    {ChangeColorStyle::international, u"涨绿跌红"},
    {ChangeColorStyle::monochrome, u"黑色"},
});

} // namespace

namespace changecolorstyle {

QString rawValue(ChangeColorStyle style)
{
    // The table's text is turned into an owned QString with toString.
    return cases.rawValue(style).toString();
}

std::optional<ChangeColorStyle> fromRawValue(const QString &text)
{
    // The optional result lets stored text that matches no style be told apart.
    return cases.fromRawValue(text);
}

QList<ChangeColorStyle> allCases()
{
    return cases.allCases();
}

} // namespace changecolorstyle
