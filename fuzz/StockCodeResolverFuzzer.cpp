// Codes as users type them and files store them.
#include "FuzzInput.h"

#include "marketdata/parsing/StockCodeResolver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::parse([&] {
        const ResolvedStockCode resolved = resolveStockCode(fuzz::utf8(data, size));
        // What is sent to the services names the same stock again.
        fuzz::require(resolveStockCode(resolved.tencentSymbol) == resolved, "a Tencent symbol resolves to itself");
    });
    return 0;
}
