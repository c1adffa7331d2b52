// The fixed-pattern date reader: "pattern\ntext", in the zones of the markets.
#include "FuzzInput.h"

#include "marketdata/parsing/MarketDateParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzz::utf8(data, size);
    const qsizetype newline = input.indexOf(u'\n');
    // Input without a newline has no pattern and text to split, so it is skipped rather than
    // parsed.
    if (newline < 0)
        return 0;
    const QString pattern = input.left(newline);
    // Text starts after the first newline: "yyyy-MM-dd\n2024-01-05" gives the pattern "yyyy-MM-dd"
    // and the text "2024-01-05"; a trailing newline gives an empty text.
    const QStringView text = QStringView(input).mid(newline + 1);
    // The same pattern and text are read once in each of the two markets' zones.
    for (const StockMarket market : {StockMarket::shanghai, StockMarket::unitedStates}) {
        if (const std::optional<QDateTime> instant = makeDateFormatter(pattern, marketTimeZone(market)).parse(text))
            fuzz::require(instant->isValid(), "a read date is a valid instant");
    }
    return 0;
}
