#include "ChangeColorStyle.h"

namespace changecolorstyle {

QString rawValue(ChangeColorStyle style)
{
    switch (style) {
    case ChangeColorStyle::chinese: return QStringLiteral("涨红跌绿");
    case ChangeColorStyle::international: return QStringLiteral("涨绿跌红");
    case ChangeColorStyle::monochrome: return QStringLiteral("黑色");
    }
    return {};
}

std::optional<ChangeColorStyle> fromRawValue(const QString &text)
{
    for (ChangeColorStyle style : allCases()) {
        if (rawValue(style) == text)
            return style;
    }
    return std::nullopt;
}

QList<ChangeColorStyle> allCases()
{
    return {ChangeColorStyle::chinese, ChangeColorStyle::international, ChangeColorStyle::monochrome};
}

} // namespace changecolorstyle
