#pragma once

#include <QStringView>

#include <optional>

// Lengths and prefixes of service texts counted in user-perceived characters (grapheme
// clusters), so that a digit followed by a combining mark is one character, not two.
namespace textcharacters {
qsizetype count(QStringView text);
/// The first n characters, or nothing when the text is shorter.
std::optional<QStringView> prefix(QStringView text, qsizetype n);
/// The first n characters, or the whole text when it is shorter.
QStringView leading(QStringView text, qsizetype n);
/// The longest run of whole characters from the start that takes at most `units` UTF-16 units:
/// never half a surrogate pair or a letter without its combining marks.
QStringView within(QStringView text, qsizetype units);
} // namespace textcharacters
