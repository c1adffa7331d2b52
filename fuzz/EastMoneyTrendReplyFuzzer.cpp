// The East Money trends reply, read in the time zone of each market.
#include "ChartSeriesChecks.h"

#include "marketdata/eastmoney/EastMoneyTrendReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    for (const ResolvedStockCode &code : fuzz::chartCodes())
        fuzz::parse([&] { fuzz::check(parseEastMoneyTrendReply(body, code)); });
    return 0;
}
