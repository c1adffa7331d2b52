// The East Money quote reply: decoded, then made a quote of a stock of each market.
#include "ChartSeriesChecks.h"

#include "marketdata/eastmoney/EastMoneyQuoteReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::parse([&] {
        const EastMoneyEnvelope envelope = EastMoneyEnvelope::fromJson(fuzz::bytes(data, size));
        for (const ResolvedStockCode &code : fuzz::chartCodes()) {
            fuzz::parse([&] {
                const StockQuote quote = eastMoneyQuote(envelope, code, fuzz::now());
                fuzz::require(std::isfinite(quote.price), "a quote's price is a number");
                fuzz::require(quote.updateTime.isValid(), "a quote has a time");
            });
        }
    });
    return 0;
}
