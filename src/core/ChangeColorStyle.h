#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

/// The colour convention of price changes; its raw text is stored and shown in the picker.
enum class ChangeColorStyle { chinese, international, monochrome };

namespace changecolorstyle {
/// "涨红跌绿", "涨绿跌红", "黑色".
QString rawValue(ChangeColorStyle style);
/// Exact match of a raw text.
std::optional<ChangeColorStyle> fromRawValue(const QString &text);
QList<ChangeColorStyle> allCases();
} // namespace changecolorstyle

inline size_t qHash(ChangeColorStyle style, size_t seed = 0)
{
    return qHash(changecolorstyle::rawValue(style), seed);
}
