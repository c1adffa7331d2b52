/*
 * Formats and reads numbers in the user's locale, picks a monogram character, keeps only the
 * digits of a text, and builds time and date formats from the locale's long formats. Those formats
 * go through tokenize, which splits them into runs of one pattern letter and literal text; then
 * withoutFields, which drops chosen fields with their framing; then joined, which glues the pieces
 * back and collapses blanks. timeOfDayFormat drops the zone fields and falls back to a fixed
 * 24-hour form when hours or seconds are missing; abbreviatedDateFormat drops the day names and
 * shortens the month name.
 */
#include "Formatting.h"

#include <QList>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

QString formatTwoDecimals(double value)
{
    // A fresh default QLocale is built on each call, so a change of the default locale shows at
    // the next call; for example, 3.5 prints as 3.50 in English.
    return QLocale().toString(value, 'f', 2);
}

std::optional<double> parseDecimal(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // QLocale also reads scientific notation, which is no plain decimal number as typed.
    if (trimmed.contains(locale.exponential(), Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {
QString firstGrapheme(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // The fallback of 1 covers a finder that reports no boundary past the start.
    return text.left(end > 0 ? end : 1);
}
} // namespace

QString monogramCharacter(const QString &symbol, const QString &name)
{
    const QString trimmedName = name.trimmed();
    if (!trimmedName.isEmpty())
        return firstGrapheme(trimmedName);
    if (!symbol.isEmpty())
        return firstGrapheme(symbol);
    return QStringLiteral("?");
}

QString digitsOnly(const QString &text)
{
    QString digits;
    // The loop goes through UCS-4 so that a digit outside the BMP stays whole; isNumber also
    // accepts numerals beyond ASCII.
    for (char32_t codePoint : text.toUcs4()) {
        if (QChar::isNumber(codePoint))
            digits.append(QStringView(QChar::fromUcs4(codePoint)));
    }
    return digits;
}

namespace {

/// One piece of a date or time format: a run of one pattern letter, or literal text (a quoted
/// part keeps its quotes).
struct FormatToken
{
    QString text;
    bool isField = false;
};

QList<FormatToken> tokenize(const QString &format)
{
    QList<FormatToken> tokens;
    const auto appendLiteral = [&tokens](const QString &text) {
        if (!tokens.isEmpty() && !tokens.last().isField)
            tokens.last().text += text;
        else
            tokens.append({text, false});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            // An unclosed quote runs to the end of the format; a closed one keeps its closing
            // quote, so a doubled quote becomes the two-character literal "''" that QLocale reads
            // as a quote.
            end = end < 0 ? format.size() : end + 1;
            appendLiteral(format.mid(i, end - i));
            i = end;
        } else if (c.isLetter() && c.unicode() < 0x80) {
            qsizetype end = i + 1;
            // A run of one letter is one field, so "HH" is one token and "Hm" is two.
            while (end < format.size() && format.at(end) == c)
                ++end;
            tokens.append({format.mid(i, end - i), true});
            i = end;
        } else {
            appendLiteral(c);
            ++i;
        }
    }
    return tokens;
}

QString joined(const QList<FormatToken> &tokens)
{
    QString result;
    for (const FormatToken &token : tokens)
        result += token.text;
    // simplified() trims and collapses blank runs, including any left inside quoted text.
    return result.simplified();
}

/// Drops the fields `isDropped` names with the blanks, brackets and commas that framed them; a
/// blank stays where the dropped field stood between two others.
template<typename Predicate>
QList<FormatToken> withoutFields(const QList<FormatToken> &tokens, Predicate isDropped)
{
    const auto isFrame = [](QChar c) { return c.isSpace() || QStringLiteral(",()[]").contains(c); };
    QList<FormatToken> kept;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const FormatToken &token = tokens.at(i);
        if (!token.isField || !isDropped(token.text)) {
            kept.append(token);
            continue;
        }
        // The literal before the field is taken back out of kept so that its framing can be
        // trimmed.
        QString before = !kept.isEmpty() && !kept.last().isField ? kept.takeLast().text : QString();
        QString after;
        if (i + 1 < tokens.size() && !tokens.at(i + 1).isField)
            after = tokens.at(++i).text;
        const QString whole = before + after;
        while (!before.isEmpty() && isFrame(before.back()))
            before.chop(1);
        while (!after.isEmpty() && isFrame(after.front()))
            after.remove(0, 1);
        const bool between = !kept.isEmpty() && i + 1 < tokens.size();
        const bool spaced = std::any_of(whole.cbegin(), whole.cend(), [](QChar c) { return c.isSpace(); })
            && before.isEmpty() && after.isEmpty();
        // For "h:mm t AP", dropping t takes " " before and " " after; both trim to empty, a field
        // follows and one was kept, so a single " " remains and the result is "h:mm AP". With a
        // trailing t, "HH:mm:ss t" gives "HH:mm:ss".
        const QString literal = before + (between && spaced ? QStringLiteral(" ") : QString()) + after;
        if (!literal.isEmpty())
            kept.append({literal, false});
    }
    return kept;
}

} // namespace

QString timeOfDayFormat(const QLocale &locale)
{
    // Fields beginning with t are Qt's time-zone letters.
    QList<FormatToken> tokens = withoutFields(tokenize(locale.timeFormat(QLocale::LongFormat)),
                                              [](const QString &field) { return field.startsWith(QLatin1Char('t')); });
    bool hasHours = false;
    bool hasSeconds = false;
    for (FormatToken &token : tokens) {
        if (!token.isField)
            continue;
        const QChar letter = token.text.front();
        // CLDR's flexible day period ("上午", "下午") is unknown to QLocale, which would print the letter.
        if (letter == QLatin1Char('B') || letter == QLatin1Char('b'))
            token.text = QStringLiteral("AP");
        hasHours = hasHours || letter == QLatin1Char('h') || letter == QLatin1Char('H');
        hasSeconds = hasSeconds || letter == QLatin1Char('s');
    }
    // A long format that lacks hours or seconds cannot show a full time of day, so the fixed form
    // is used.
    if (!hasHours || !hasSeconds)
        return QStringLiteral("HH:mm:ss");
    return joined(tokens);
}

QString timeOfDayText(const QTime &time, const QLocale &locale)
{
    // The format is derived again on every call.
    return locale.toString(time, timeOfDayFormat(locale));
}

QString abbreviatedDateFormat(const QLocale &locale)
{
    // QLocale has no medium date format of its own.
    QList<FormatToken> tokens =
        withoutFields(tokenize(locale.dateFormat(QLocale::LongFormat)),
                      [](const QString &field) { return field.front() == QLatin1Char('d') && field.size() >= 3; });
    for (FormatToken &token : tokens) {
        // Only the full month name is shortened; numeric month fields stay as they are.
        if (token.isField && token.text == QStringLiteral("MMMM"))
            token.text = QStringLiteral("MMM");
    }
    return joined(tokens);
}
