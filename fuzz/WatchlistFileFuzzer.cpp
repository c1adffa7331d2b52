// The watchlist file as a real file: loaded, saved and loaded again, nothing may change.
#include "FuzzFolder.h"
#include "FuzzInput.h"

#include "core/WatchlistPersistence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fuzz::FuzzFolder folder;
    const QString name = QStringLiteral("watchlist.json");
    folder.reset(name, fuzz::bytes(data, size));

    const WatchlistPersistence persistence(folder.path());
    const QList<Stock> loaded = persistence.load();
    persistence.save(loaded);
    fuzz::require(WatchlistPersistence::decode(folder.read(name)).has_value(), "a saved watchlist reads back");
    fuzz::require(persistence.load() == loaded, "a saved watchlist reads back unchanged");
    return 0;
}
