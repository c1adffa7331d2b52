#include "StockCodeResolver.h"

#include "marketdata/records/QuoteProviderError.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>

namespace {

// A market prefix adds two units to the longest code.
constexpr qsizetype longestCodeUnits = 2 + longestResolvedCode;

// "Characters" here are what a user sees as one character (grapheme clusters), so that a
// digit written as two UTF-16 units, or a digit with a combining mark, counts once.
QStringList characters(const QString &text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

char32_t firstCodePoint(const QString &character)
{
    const QChar first = character.front();
    if (first.isHighSurrogate() && character.size() > 1 && character.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, character.at(1));
    return first.unicode();
}

// A character is numeric when its first code point has any Unicode numeric type: decimal
// digits of every script, other digits and numbers, and the Han numerals (一, 七, 〇, 万, ...).
// Qt only knows the general categories, which miss the Han numerals, so ICU answers this.
bool isNumeric(const QString &character)
{
    return !character.isEmpty()
        && u_getIntPropertyValue(UChar32(firstCodePoint(character)), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool allNumeric(const QStringList &characters)
{
    return std::all_of(characters.cbegin(), characters.cend(), isNumeric);
}

bool beginsWith(const QStringList &characters, QStringView first, QStringView second)
{
    return characters.size() >= 2 && characters.at(0) == first && characters.at(1) == second;
}

// One to ten characters, each an ASCII capital letter or a full stop.
bool isUnitedStatesCode(const QString &code)
{
    if (code.isEmpty() || code.size() > 10)
        return false;
    return std::all_of(code.cbegin(), code.cend(), [](QChar c) { return (c >= u'A' && c <= u'Z') || c == u'.'; });
}

QString tencentPrefix(StockMarket market)
{
    switch (market) {
    case StockMarket::shanghai: return QStringLiteral("sh");
    case StockMarket::shenzhen: return QStringLiteral("sz");
    case StockMarket::beijing: return QStringLiteral("bj");
    case StockMarket::hongKong: return QStringLiteral("hk");
    case StockMarket::unitedStates: return QStringLiteral("us");
    }
    return {};
}

QString eastMoneyMarketNumber(StockMarket market)
{
    switch (market) {
    case StockMarket::shanghai: return QStringLiteral("1");
    case StockMarket::shenzhen: return QStringLiteral("0");
    case StockMarket::beijing: return QStringLiteral("0");
    case StockMarket::hongKong: return QStringLiteral("116");
    case StockMarket::unitedStates: return QStringLiteral("105");
    }
    return {};
}

ResolvedStockCode resolved(QString code, StockMarket market)
{
    QString tencent = tencentPrefix(market) + code;
    QString eastMoney = eastMoneyMarketNumber(market) + u'.' + code;
    return {std::move(code), market, std::move(tencent), std::move(eastMoney)};
}

ResolvedStockCode resolveText(const QString &text)
{
    // trimmed() strips exactly the Unicode white space and line breaks; only U+0020 goes from inside.
    const QString trimmed = text.trimmed();
    // Upper-casing and walking the characters cost time in proportion to the text: anything
    // longer than the longest code of any market behind a prefix is no code, however it reads.
    // (Upper-casing can lengthen a text, ß becoming SS, so the length is checked again after.)
    if (trimmed.size() - trimmed.count(u' ') > longestCodeUnits)
        throw QuoteProviderError::unsupportedSymbol(text);
    QString normalized = trimmed.toUpper();
    normalized.remove(u' ');
    if (normalized.size() > longestCodeUnits)
        throw QuoteProviderError::unsupportedSymbol(text);
    const QStringList chars = characters(normalized);
    // Each prefix is two single-unit characters, so the rest starts at index 2.
    const QString afterPrefix = normalized.mid(2);

    // A market prefix settles the market; the code after it is taken as it stands, but a prefix
    // alone names no stock.
    const bool prefixAlone = chars.size() == 2;
    if (prefixAlone
        && (beginsWith(chars, u"S", u"H") || beginsWith(chars, u"S", u"Z") || beginsWith(chars, u"B", u"J")
            || beginsWith(chars, u"H", u"K")))
        throw QuoteProviderError::unsupportedSymbol(text);
    if (beginsWith(chars, u"S", u"H"))
        return resolved(afterPrefix, StockMarket::shanghai);
    if (beginsWith(chars, u"S", u"Z"))
        return resolved(afterPrefix, StockMarket::shenzhen);
    if (beginsWith(chars, u"B", u"J"))
        return resolved(afterPrefix, StockMarket::beijing);

    if (beginsWith(chars, u"H", u"K")) {
        QString code = afterPrefix;
        // Re-counted after each zero: a zero joins a leading combining mark into one character.
        while (characters(code).size() < 5)
            code.prepend(u'0');
        if (!allNumeric(characters(code)))
            throw QuoteProviderError::unsupportedSymbol(text);
        return resolved(code, StockMarket::hongKong);
    }

    const QString code = beginsWith(chars, u"U", u"S") ? afterPrefix : normalized;
    if (isUnitedStatesCode(code))
        return resolved(code, StockMarket::unitedStates);

    const QStringList codeChars = characters(code);
    if (codeChars.size() == 5 && allNumeric(codeChars))
        return resolved(code, StockMarket::hongKong);
    if (codeChars.size() == 6 && allNumeric(codeChars)) {
        const QString &first = codeChars.front();
        if (first == u"6" || first == u"9")
            return resolved(code, StockMarket::shanghai);
        if (first == u"8" || first == u"4")
            return resolved(code, StockMarket::beijing);
        return resolved(code, StockMarket::shenzhen);
    }
    throw QuoteProviderError::unsupportedSymbol(text);
}

} // namespace

ResolvedStockCode resolveStockCode(const QString &text)
{
    ResolvedStockCode code = resolveText(text);
    // A code that came in just within the limit may leave it with its prefix or the zeros in
    // front; its own symbol must still resolve.
    if (code.tencentSymbol.size() > longestCodeUnits)
        throw QuoteProviderError::unsupportedSymbol(text);
    return code;
}

ResolvedStockCode resolveStoredStock(const QString &symbol, StockMarket market)
{
    try {
        return resolveStockCode(tencentPrefix(market) + symbol);
    } catch (const QuoteProviderError &) {
        throw QuoteProviderError::unsupportedSymbol(symbol);
    }
}
