/*
 * Turns a Tencent search reply into stock search results. parseTencentSearchReply decodes the body
 * as strict UTF-8. parseSearchReply then takes the span from the first to the last double quote,
 * decodes it as one JSON string literal and splits it on "^" into entries. parseSearchEntry splits
 * each entry on "~", keeps only stock entries of the five known markets and normalizes the symbol.
 * It drops any id already recorded in the set shared across one reply, so the first occurrence
 * wins.
 */
#include "marketdata/tencent/TencentSearchReply.h"

#include "marketdata/parsing/StockName.h"
#include "marketdata/records/StockSearchError.h"

#include <QStringDecoder>
#include <QStringList>
#include <QStringTokenizer>

namespace {

// Returns the value of one hexadecimal digit in either case, or -1 for any other character.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads four hex digits starting at `at` as one UTF-16 unit. It gives nothing when fewer than four
// characters remain or any of them is not hex; "00e9", for example, gives 14*16+9 = 233.
std::optional<char16_t> readHex4(QStringView text, qsizetype at)
{
    if (at + 4 > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        const int digit = hexValue(text.at(i));
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return char16_t(value);
}

/// A complete JSON string literal, quotes included, strictly: no raw control characters, only
/// the standard escapes, surrogates only in pairs.
std::optional<QString> decodeJsonString(QStringView literal)
{
    // Anything other than a quote-delimited literal of at least two characters is rejected, so an
    // empty literal "" decodes to an empty string.
    if (literal.size() < 2 || literal.front() != u'"' || literal.back() != u'"')
        return std::nullopt;
    const QStringView body = literal.sliced(1, literal.size() - 2);
    QString out;
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // An unescaped quote inside the body means the slice spanned more than one literal. Raw
        // characters below 0x20 are not allowed in a JSON string.
        if (c == u'"' || c.unicode() < 0x20)
            return std::nullopt;
        // A raw lone surrogate, or a high one not followed by a low one, rejects the whole
        // literal. A valid pair is copied as two units, and the low unit is skipped by the ++i
        // below.
        if (c.isSurrogate() && !(c.isHighSurrogate() && i + 1 < body.size() && body.at(i + 1).isLowSurrogate()))
            return std::nullopt;
        if (c.isHighSurrogate()) {
            out.append(c);
            out.append(body.at(++i));
            continue;
        }
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        // A backslash at the very end of the body has nothing to escape.
        if (++i >= body.size())
            return std::nullopt;
        switch (body.at(i).unicode()) {
        case u'"': out.append(u'"'); break;
        case u'\\': out.append(u'\\'); break;
        case u'/': out.append(u'/'); break;
        case u'b': out.append(u'\b'); break;
        case u'f': out.append(u'\f'); break;
        case u'n': out.append(u'\n'); break;
        case u'r': out.append(u'\r'); break;
        case u't': out.append(u'\t'); break;
        case u'u': {
            const auto unit = readHex4(body, i + 1);
            if (!unit)
                return std::nullopt;
            // i now points at the last hex digit, and the loop's ++i moves past it.
            i += 4;
            if (QChar::isLowSurrogate(*unit))
                return std::nullopt;
            if (QChar::isHighSurrogate(*unit)) {
                if (i + 2 >= body.size() || body.at(i + 1) != u'\\' || body.at(i + 2) != u'u')
                    return std::nullopt;
                const auto low = readHex4(body, i + 3);
                if (!low || !QChar::isLowSurrogate(*low))
                    return std::nullopt;
                out.append(QChar(*unit));
                out.append(QChar(*low));
                i += 6;
            } else {
                out.append(QChar(*unit));
            }
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

// Only these two-letter codes, compared after lower-casing, map to a market; any other code makes
// parseSearchEntry drop the entry.
std::optional<StockMarket> searchMarket(const QString &code)
{
    const QString lower = code.toLower();
    if (lower == u"sh")
        return StockMarket::shanghai;
    if (lower == u"sz")
        return StockMarket::shenzhen;
    if (lower == u"bj")
        return StockMarket::beijing;
    if (lower == u"hk")
        return StockMarket::hongKong;
    if (lower == u"us")
        return StockMarket::unitedStates;
    return std::nullopt;
}

// Only United States codes lose a suffix, and only the text after the last dot is checked:
// "BRK.B.N" becomes "BRK.B", while "BRK.B" stays as it is because "B" is not listed.
QString normalizedSearchSymbol(const QString &code, StockMarket market)
{
    const QString upper = code.toUpper();
    if (market != StockMarket::unitedStates)
        return upper;
    const qsizetype dot = upper.lastIndexOf(u'.');
    if (dot < 0)
        return upper;
    static const QStringList exchangeSuffixes{QStringLiteral("OQ"), QStringLiteral("N"), QStringLiteral("A"),
                                              QStringLiteral("AM"), QStringLiteral("PK")};
    return exchangeSuffixes.contains(upper.mid(dot + 1)) ? upper.left(dot) : upper;
}

std::optional<StockSearchResult> parseSearchEntry(const QString &entry, QSet<QString> &seenIDs)
{
    const QStringList fields = entry.split(u'~');
    // An entry needs at least five fields, and the fifth must start with "GP" in any case;
    // everything else is skipped without error.
    if (fields.size() < 5 || !fields.at(4).toUpper().startsWith(u"GP"))
        return std::nullopt;
    const std::optional<StockMarket> market = searchMarket(fields.at(0));
    if (!market)
        return std::nullopt;
    StockSearchResult result;
    result.market = *market;
    result.symbol = normalizedSearchSymbol(fields.at(1), *market);
    if (result.symbol.isEmpty())
        return std::nullopt;
    result.name = stockname::limited(fields.at(2));
    result.initials = fields.at(3).toUpper();
    // The id is taken after the symbol has been normalized, and it is recorded only for entries
    // that are returned.
    const QString id = result.id();
    if (seenIDs.contains(id))
        return std::nullopt;
    seenIDs.insert(id);
    return result;
}

QList<StockSearchResult> parseSearchReply(const QString &text, qsizetype maximumResults)
{
    // A single quote, or none at all, leaves no span with two ends, so first >= last throws.
    const qsizetype first = text.indexOf(u'"');
    const qsizetype last = text.lastIndexOf(u'"');
    if (first < 0 || first >= last)
        throw StockSearchError::invalidResponse();
    const std::optional<QString> list = decodeJsonString(QStringView(text).sliced(first, last - first + 1));
    if (!list)
        throw StockSearchError::invalidResponse();

    QList<StockSearchResult> results;
    QSet<QString> seenIDs;
    // Empty entries from doubled or trailing "^" are skipped. The cap counts only accepted
    // matches, so rejected entries do not use it up, and a maximum of zero returns an empty list.
    for (const QStringView entry : QStringTokenizer(*list, u'^', Qt::SkipEmptyParts)) {
        if (results.size() >= maximumResults)
            break;
        if (auto result = parseSearchEntry(entry.toString(), seenIDs))
            results.append(std::move(*result));
    }
    return results;
}

QList<StockSearchResult> parseTencentSearchReply(const QByteArray &body, qsizetype maximumResults)
{
    // A stateless decoder checked with hasError makes any invalid UTF-8 sequence reject the whole
    // body, instead of it being replaced and parsed.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        throw StockSearchError::invalidResponse();
    return parseSearchReply(text, maximumResults);
}
