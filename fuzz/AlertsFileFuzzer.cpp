// The alerts file as a real file: loaded, saved and loaded again, nothing may change.
#include "FuzzFolder.h"
#include "FuzzInput.h"

#include "alerts/StockAlertPersistence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fuzz::FuzzFolder folder;
    const QString name = QStringLiteral("alerts.json");
    folder.reset(name, fuzz::bytes(data, size));

    const StockAlertPersistence persistence = StockAlertPersistence::inDirectory(folder.path());
    const QList<StockAlertRule> loaded = persistence.load();
    persistence.save(loaded);
    const QList<StockAlertRule> reloaded = persistence.load();
    fuzz::require(reloaded == loaded, "saved rules read back unchanged");
    return 0;
}
