// Hostile amounts: a 4 MB search reply of valid entries, parsed whole and up to the 12 matches
// the sheet shows; and 5,000 alert rules that all hold at once, from quotes to the evaluation's
// end (its one save included), with the bytes written to the alerts file.

#include "alerts/StockAlertNotifying.h"
#include "alerts/StockAlertStore.h"
#include "marketdata/providers/StockSearchService.h"
#include "marketdata/tencent/TencentSearchReply.h"

#include "BenchHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

void searchReply()
{
    // Entries are appended until the body reaches 4 MiB; codes are 600000 + i % 400000, padded to
    // six digits, so codes repeat after 400,000 entries.
    QByteArray body = "v_hint=\"";
    for (int i = 0; body.size() < 4 * 1024 * 1024; ++i)
        body += QStringLiteral("^sh~%1~name~mc~GP-A").arg(600000 + i % 400000, 6, 10, QLatin1Char('0')).toUtf8();
    body += "\";";
    QElapsedTimer timer;
    timer.start();
    const qsizetype all = parseTencentSearchReply(body).size();
    const double whole = benchharness::elapsedMs(timer);
    timer.restart();
    // The same body is parsed again, stopping at maximumResults matches, to set against the whole
    // parse.
    const qsizetype shown = parseTencentSearchReply(body, StockSearchService::maximumResults).size();
    const double limited = benchharness::elapsedMs(timer);
    // The reply size cap is only printed for comparison; both parses above read the full 4 MiB
    // body regardless of it.
    std::printf("search reply of %.1f MB (refused unread beyond %lld KB):\n", double(body.size()) / 1048576,
                static_cast<long long>(StockSearchService::maximumReplySize / 1024));
    std::printf("  parsed whole          %8.1f ms (%lld matches)\n", whole, static_cast<long long>(all));
    std::printf("  parsed to %2lld matches  %8.1f ms\n", static_cast<long long>(shown), limited);
}

void rulesHoldingAtOnce(int count)
{
    QTemporaryDir folder;
    const Stock stock{
        QUuid::createUuid(), QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0,
        700000000.0};
    QList<StockAlertRule> rules;
    for (int i = 0; i < count; ++i)
        rules.append(StockAlertRule{QUuid::createUuid(), stock.id, StockAlertCondition::priceAbove, 11 + i * 0.001,
                                    true, 700000000.0, std::nullopt});
    const StockAlertPersistence file = StockAlertPersistence::inDirectory(folder.path());
    // Saved before the store is built, so the store loads all rules from this file.
    file.save(rules);
    QSettings defaults(folder.filePath(QStringLiteral("d.ini")), QSettings::IniFormat);
    benchharness::StandInNotifier notifier(StockAlertAuthorization::allowed);
    StockAlertStore store(&notifier, file, &defaults, QStringLiteral("stockAlertsGloballyEnabled"));

    // Counts files moved into the folder, so a save that lands by rename onto alerts.json counts
    // as one write; non-blocking so the read loop ends once the queue is empty.
    const int watcher = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(watcher, QFile::encodeName(folder.path()).constData(), IN_MOVED_TO);
    StockQuote quote;
    quote.price = 20;
    QElapsedTimer timer;
    timer.start();
    // Runs the evaluation coroutine to its end, the save included, inside the timed span.
    QCoro::waitFor(store.evaluate({{stock.id, quote}}, {stock}));
    const double elapsed = benchharness::elapsedMs(timer);
    int writes = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t length; (length = read(watcher, buffer, sizeof buffer)) > 0;) {
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            writes += event->len > 0 && QByteArray(event->name) == "alerts.json";
            // Each event is its header plus len bytes of name, so the offset steps by both; the
            // name is only compared when len is positive.
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    close(watcher);
    const qint64 size = QFileInfo(*file.filePath).size();
    // Megabytes written are estimated as the final file size times the number of writes counted.
    std::printf("%d rules holding at once: evaluation %8.1f ms, %d file writes, %.1f MB written\n", count, elapsed,
                writes, double(size) * writes / 1048576);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    searchReply();
    rulesHoldingAtOnce(5000);
    return 0;
}
