// The Tencent minute reply, read for the stocks of the seeds and for every entry it names.
#include "ChartSeriesChecks.h"

#include "marketdata/tencent/TencentMinuteReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    for (const ResolvedStockCode &code : fuzz::chartCodes<TencentMinuteEnvelope>(body))
        fuzz::parse([&] { fuzz::check(parseTencentMinuteReply(body, code)); });
    return 0;
}
