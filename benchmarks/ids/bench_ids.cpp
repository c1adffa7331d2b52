// A watchlist file of 40,000 stocks: the time from reading the file to the end of the first
// refresh (every stock's quote merged, the alerts evaluated), once with ids of the form
// XXXXXXXX-0000-4000-8000-0000XXXXXXXX (ids a hash over a few of their bytes cannot tell
// apart) and once with random ids, as the floor. `bench_ids COUNT` for another size.

#include "alerts/StockAlertNotifying.h"
#include "alerts/StockAlertStore.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"

#include "BenchHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class EveryQuote final : public StockQuoteProvider
{
public:
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks, QPointer<HttpCancellation>) override
    {
        QuoteResults results;
        for (qsizetype i = 0; i < stocks.size(); ++i) {
            StockQuote quote;
            quote.symbol = stocks[i].symbol;
            quote.name = stocks[i].name;
            quote.price = 10 + double(i % 100);
            results.insert(stocks[i].id, Result<StockQuote>(quote));
        }
        co_return results;
    }
};

QUuid craftedID(int i)
{
    const uint n = uint(i) + 1;
    return QUuid(QStringLiteral("%1-0000-4000-8000-0000%1").arg(n, 8, 16, QLatin1Char('0')).toUpper());
}

/// Milliseconds from reading the file to the end of the first refresh.
double loadAndRefresh(int count, bool crafted)
{
    QTemporaryDir folder;
    QList<Stock> stocks;
    stocks.reserve(count);
    for (int i = 0; i < count; ++i)
        stocks.append(Stock{crafted ? craftedID(i) : QUuid::createUuid(), QString::number(600000 + i % 400000),
                            QStringLiteral("股票%1").arg(i), StockMarket::shanghai, i, 700000000.0});
    const WatchlistPersistence file(folder.path());
    file.save(stocks);

    QSettings defaults(folder.filePath(QStringLiteral("d.ini")), QSettings::IniFormat);
    SettingsStore settings(&defaults);
    benchharness::StandInNotifier notifier(StockAlertAuthorization::allowed);
    StockAlertStore alerts(&notifier, StockAlertPersistence::inDirectory(folder.path()), &defaults,
                           QStringLiteral("stockAlertsGloballyEnabled"));
    QElapsedTimer timer;
    timer.start();
    WatchlistStore store(settings, alerts, std::make_shared<EveryQuote>(), std::make_shared<NoIntraday>(),
                         std::make_shared<NoKLines>(), file);
    QCoro::waitFor(store.refresh());
    const double elapsed = benchharness::elapsedMs(timer);
    if (store.quotes().size() != count)
        std::printf("  (only %lld quotes merged)\n", static_cast<long long>(store.quotes().size()));
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 40000;
    std::printf("watchlist of %d stocks, file read to first refresh done:\n", count);
    std::printf("  random ids   %10.1f ms\n", loadAndRefresh(count, false));
    std::printf("  crafted ids  %10.1f ms\n", loadAndRefresh(count, true));
    return 0;
}
