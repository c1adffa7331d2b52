// The East Money K-line reply, read for every period in the time zone of each market.
#include "ChartSeriesChecks.h"

#include "marketdata/eastmoney/EastMoneyKLineReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    for (const ResolvedStockCode &code : fuzz::chartCodes()) {
        for (const StockChartPeriod period :
             {StockChartPeriod::day, StockChartPeriod::week, StockChartPeriod::month, StockChartPeriod::year})
            fuzz::parse([&] { fuzz::check(parseEastMoneyKLineReply(body, code, period)); });
    }
    return 0;
}
