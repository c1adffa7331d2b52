// The Tencent quote reply: bytes decoded as the service's text, then read as a quote.
#include "FuzzInput.h"

#include "marketdata/tencent/TencentQuoteReply.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QString> text = decodeTencentText(fuzz::bytes(data, size));
    if (!text)
        return 0;
    fuzz::parse([&] {
        const StockQuote quote = parseTencentQuote(*text, StockMarket::shanghai, fuzz::now());
        fuzz::require(std::isfinite(quote.price) && quote.price > 0, "a quote's price is a number above zero");
        fuzz::require(quote.updateTime.isValid(), "a quote has a time");
    });
    return 0;
}
