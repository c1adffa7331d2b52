/*
 * Counts and cuts texts at grapheme boundaries found by QTextBoundaryFinder. endOfCharacters walks
 * the boundaries for count() and prefix(), and within() walks them up to a limit of UTF-16 units.
 */
#include "TextCharacters.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace textcharacters {

namespace {

/// The end of the n-th character, or -1 when the text has fewer; also the count walked.
qsizetype endOfCharacters(QStringView text, qsizetype n, qsizetype *walked)
{
    *walked = 0;
    if (n == 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (++*walked == n)
            return end;
    }
    return -1;
}

} // namespace

qsizetype count(QStringView text)
{
    qsizetype walked = 0;
    // A text of k units has at most k characters, so the walk never reaches k + 1 and walked ends
    // as the full count: "e" with a combining accent, then "x", gives 2.
    endOfCharacters(text, text.size() + 1, &walked);
    return walked;
}

std::optional<QStringView> prefix(QStringView text, qsizetype n)
{
    qsizetype walked = 0;
    const qsizetype end = endOfCharacters(text, n, &walked);
    if (end < 0)
        return std::nullopt;
    return text.first(end);
}

QStringView leading(QStringView text, qsizetype n)
{
    return prefix(text, n).value_or(text);
}

QStringView within(QStringView text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype kept = 0;
    // Boundaries of "ab" followed by a surrogate pair are 1, 2 and 4; with units 3 the loop stops
    // at 4 and keeps 2.
    for (qsizetype end = finder.toNextBoundary(); end > 0 && end <= units; end = finder.toNextBoundary())
        kept = end;
    return text.first(kept);
}

} // namespace textcharacters
