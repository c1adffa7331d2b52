// The search reply: bytes decoded as the service's text, then split into matches.
#include "FuzzInput.h"

#include "marketdata/tencent/TencentQuoteReply.h"
#include "marketdata/tencent/TencentSearchReply.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QString> text = decodeTencentText(fuzz::bytes(data, size));
    if (!text)
        return 0;
    fuzz::parse([&] {
        // Collects the id() of each match seen so far, so that a repeat is caught.
        QSet<QString> ids;
        for (const StockSearchResult &result : parseSearchReply(*text)) {
            fuzz::require(!result.symbol.isEmpty(), "a match has a code");
            // The id is checked before it is inserted: the first match with an id passes, and any
            // later match with the same id aborts the run.
            fuzz::require(!ids.contains(result.id()), "a match is listed once");
            ids.insert(result.id());
        }
    });
    return 0;
}
