// The Tencent minute reply, read for the stocks of the seeds and for every entry it names.
#include "ChartSeriesChecks.h"

#include "marketdata/tencent/TencentMinuteReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    QList<ResolvedStockCode> codes = fuzz::chartCodes();
    fuzz::parse([&] {
        for (const QString &symbol : TencentMinuteEnvelope::decode(body).data.keys())
            fuzz::parse([&] { codes.append(resolveStockCode(symbol)); });
    });
    for (const ResolvedStockCode &code : codes)
        fuzz::parse([&] { fuzz::check(parseTencentMinuteReply(body, code)); });
    return 0;
}
