// The Tencent K-line reply, read for every period (years folded from months).
#include "ChartSeriesChecks.h"

#include "marketdata/tencent/TencentKLineReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    // Each code that fuzz::chartCodes yields for this body is read; when it yields none, the body
    // is not parsed at all.
    for (const ResolvedStockCode &code : fuzz::chartCodes<TencentKLineEnvelope>(body)) {
        // Each period is parsed in its own fuzz::parse call, so an error for one period does not
        // stop the others.
        for (const StockChartPeriod period : {StockChartPeriod::intraday, StockChartPeriod::day, StockChartPeriod::week,
                                              StockChartPeriod::month, StockChartPeriod::year})
            fuzz::parse([&] { fuzz::check(parseTencentKLineReply(body, code, period)); });
    }
    return 0;
}
