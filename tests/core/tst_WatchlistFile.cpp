/*
 * Checks how the watchlist file is read, written and recovered. WatchlistPersistence encodes the
 * stocks as a compact JSON array at filePath. When the store loads content it cannot read, or an
 * entry with a symbol longer than any code, it keeps the original bytes at backupFilePath and
 * rewrites the file only on its next save. The helpers read and write raw bytes and build one
 * stored entry with a chosen market string, so the tests can plant malformed content. Other tests
 * cover repeated ids, round trips, an empty location, unwritable folders, and a save failure that
 * stays reported until a save succeeds.
 */
#include "WatchlistStoreHarness.h"

#include "core/WatchlistOrdering.h"
#include "core/WatchlistPersistence.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/parsing/StockName.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace watchlisttest;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unopenable file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    // Creates the parent folders first, so a path inside the harness's not-yet-existing folder can
    // be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Inside this void helper, a failed QVERIFY returns only from the helper and records the
    // failure.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray storedStock(const QString &market)
{
    // Only the market varies. "shanghai" is read, while "tokyo" or "Shanghai" make the entry
    // unreadable.
    return QStringLiteral(R"({"id":"8E5B3C1A-2F4D-4B6E-9A7C-1D2E3F405162","symbol":"600519","name":"贵州茅台",)"
                          R"("market":"%1","sortIndex":0,"createdAt":737000000.5})")
        .arg(market)
        .toUtf8();
}

} // namespace

class TestWatchlistFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeWithoutFileStartsEmpty()
    {
        StoreHarness harness;
        const WatchlistStore &store = harness.makeStore();
        QVERIFY(store.stocks().isEmpty());
        // Without a file, the store starts with every default and writes nothing at construction.
        QVERIFY(!QFile::exists(harness.persistence().filePath()));
        QCOMPARE(store.navigation().mainSection(), MainSection::watchlist);
        QCOMPARE(store.navigation().selectedStockID(), std::nullopt);
        QCOMPARE(store.navigation().selectedChartPeriod(), StockChartPeriod::intraday);
        QVERIFY(store.quotes().isEmpty() && store.intradaySeries().isEmpty() && store.kLineSeries().isEmpty());
        QVERIFY(store.chartViewports().intradayViewports().isEmpty()
                && store.chartViewports().kLineViewports().isEmpty());
        QVERIFY(store.loadingKLines().isEmpty());
        QVERIFY(!store.isRefreshing() && !store.navigation().isShowingAddStock() && !store.didStart());
        QCOMPARE(store.lastUpdated(), std::nullopt);
        QCOMPARE(store.errorMessage(), std::nullopt);
    }

    void fileLoadsInFileOrderAsStored()
    {
        StoreHarness harness;
        const Stock second = makeStock(QStringLiteral("00700"), QStringLiteral("腾讯控股"), StockMarket::hongKong, 1);
        const Stock first = makeStock(QStringLiteral("AAPL"), QStringLiteral("苹果"), StockMarket::unitedStates, 0);
        // The tie shares sortIndex 1 with the second stock. Loading keeps the list exactly as
        // stored, without renumbering.
        const Stock tie = makeStock(QStringLiteral("000001"), QStringLiteral("平安银行"), StockMarket::shenzhen, 1);
        const WatchlistStore &store = harness.makeStore({second, first, tie});
        QCOMPARE(store.stocks(), (QList<Stock>{second, first, tie}));
        // Views sort by sortIndex; equal indexes keep their list order.
        QCOMPARE(watchlistordering::inDisplayOrder(store.stocks()), (QList<Stock>{first, second, tie}));
    }

    void unreadableContentLoadsEmptyAndIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Each row makes the whole file load as empty. Even "one good, one bad" keeps neither
        // entry.
        QTest::newRow("not JSON") << QByteArray("[{\"id\":");
        QTest::newRow("object, not array") << QByteArray("{}");
        QTest::newRow("unknown market") << "[" + storedStock(QStringLiteral("tokyo")) + "]";
        QTest::newRow("one good, one bad")
            << "[" + storedStock(QStringLiteral("shanghai")) + "," + storedStock(QStringLiteral("Shanghai")) + "]";
        QTest::newRow("missing key") << QByteArray(R"([{"id":"8E5B3C1A-2F4D-4B6E-9A7C-1D2E3F405162"}])");
        // The sortIndex is one below the smallest 64-bit value.
        QTest::newRow("sortIndex below 64 bits")
            << QByteArray(R"([{"id":"8E5B3C1A-2F4D-4B6E-9A7C-1D2E3F405162","symbol":"600519",)"
                          R"("name":"x","market":"shanghai","sortIndex":-9223372036854775809,"createdAt":1}])");
    }

    void unreadableContentLoadsEmptyAndIsKept()
    {
        QFETCH(QByteArray, content);
        StoreHarness harness;
        const WatchlistPersistence persistence = harness.persistence();
        writeFile(persistence.filePath(), content);

        WatchlistStore &store = harness.makeStore();
        QVERIFY(store.stocks().isEmpty());
        // The backup holds the original bytes exactly.
        QCOMPARE(readFile(persistence.backupFilePath()), content);
        // The file itself stays until the next save, and that save cannot touch the backup.
        QCOMPARE(readFile(persistence.filePath()), content);
        // Moving nothing still saves, which overwrites the unreadable file with the empty array
        // "[]".
        store.moveStocks({}, 0);
        QCOMPARE(readFile(persistence.filePath()), QByteArray("[]"));
        QCOMPARE(readFile(persistence.backupFilePath()), content);
    }

    void aStockOfAbsurdSizeCostsOnlyItself_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("keptName");
        // A garbled quote could name a stock so before names were limited.
        QTest::newRow("a name beyond the limit")
            << "600519" << QString(301, u'名') << true << QString(stockname::maximumLength, u'名');
        // No code is this long: the entry is no stock.
        QTest::newRow("a symbol longer than any code")
            << QString(longestResolvedCode + 1, u'6') << "x" << false << QString();
        QTest::newRow("an absurd symbol") << QString(301, u'6') << "x" << false << QString();
    }

    void aStockOfAbsurdSizeCostsOnlyItself()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, name);
        QFETCH(bool, kept);
        QFETCH(QString, keptName);
        StoreHarness harness;
        const Stock first = makeStock(QStringLiteral("000001"), QStringLiteral("平安银行"), StockMarket::shenzhen, 0);
        Stock absurd = makeStock(symbol, name, StockMarket::shanghai, 1);
        const Stock last = makeStock(QStringLiteral("00700"), QStringLiteral("腾讯控股"), StockMarket::hongKong, 2);
        // The file is written with the encoder itself, so only the absurd field differs from a
        // good entry.
        const QByteArray content = WatchlistPersistence::encode({first, absurd, last});
        writeFile(harness.persistence().filePath(), content);

        WatchlistStore &store = harness.makeStore();
        // The expected stock takes the cut name. For the dropped rows the name does not matter.
        absurd.name = keptName;
        QCOMPARE(store.stocks(), kept ? (QList<Stock>{first, absurd, last}) : (QList<Stock>{first, last}));
        QCOMPARE(readFile(harness.persistence().filePath()), content); // untouched until the next save

        // The first save writes the file without the stock left out; the file as it was stays
        // beside it. A cut name is no loss: the next quote names the stock again.
        store.moveStocks({}, 0);
        QCOMPARE(harness.savedStocks(), store.stocks());
        // The rewritten file contains the symbol only when the stock was kept.
        QCOMPARE(readFile(harness.persistence().filePath()).contains(symbol.toUtf8()), kept);
        if (kept) {
            // A cut name leaves no backup. Only a dropped entry does.
            QVERIFY(!QFile::exists(harness.persistence().backupFilePath()));
        } else {
            QCOMPARE(readFile(harness.persistence().backupFilePath()), content);
            QVERIFY(readFile(harness.persistence().backupFilePath()).contains(symbol.toUtf8()));
        }
        // Once the file holds only what it gives, later starts keep nothing more.
        harness.store.reset();
        harness.makeStore();
        QVERIFY(!QFile::exists(harness.persistence().backupFilePath() + QStringLiteral(".1")));
    }

    void anEmptyFileLoadsEmptyAndIsNotKept()
    {
        StoreHarness harness;
        writeFile(harness.persistence().filePath(), QByteArray());
        // An empty file loads as an empty list and, unlike malformed content, leaves no backup.
        QVERIFY(harness.makeStore().stocks().isEmpty());
        QVERIFY(!QFile::exists(harness.persistence().backupFilePath()));
    }

    void aRepeatedIDGetsAFreshOneAndIsSaved()
    {
        StoreHarness harness;
        const Stock first = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        Stock twin = makeStock(QStringLiteral("000001"), QStringLiteral("平安银行"), StockMarket::shenzhen, 1);
        twin.id = first.id;
        const Stock third = makeStock(QStringLiteral("AAPL"), QStringLiteral("苹果"), StockMarket::unitedStates, 2);
        // The second stock reuses the first stock's id.
        const WatchlistStore &store = harness.makeStore({first, twin, third});

        QCOMPARE(store.stocks().size(), 3);
        QCOMPARE(store.stocks()[0], first);
        // The first stock keeps the id, and the later twin gets a fresh non-null one.
        QVERIFY(store.stocks()[1].id != first.id && !store.stocks()[1].id.isNull());
        QCOMPARE(store.stocks()[1].symbol, twin.symbol);
        QCOMPARE(store.stocks()[2], third);
        // The fresh id is written back to the file as soon as the store loads.
        QCOMPARE(harness.savedStocks(), store.stocks());
    }

    void goodFileLeavesNoBackup()
    {
        StoreHarness harness;
        harness.makeStore({makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0)});
        QCOMPARE(harness.store->stocks().size(), 1);
        QVERIFY(!QFile::exists(harness.persistence().backupFilePath()));
    }

    void saveCreatesFolderAndWritesCompactArray()
    {
        QTemporaryDir dir;
        // None of the three nested folders exists yet, so save must create them all.
        const QString folder = dir.filePath(QStringLiteral("a/b/Kestrion"));
        const WatchlistPersistence persistence(folder);
        const Stock stock{QUuid::fromString(QStringLiteral("8e5b3c1a-2f4d-4b6e-9a7c-1d2e3f405162")),
                          QStringLiteral("600519"),
                          QStringLiteral("贵州茅台"),
                          StockMarket::shanghai,
                          0,
                          737000000.5};
        persistence.save({stock});
        const QByteArray written = readFile(persistence.filePath());
        // No newlines and no ": " means the output is written compactly.
        QVERIFY(!written.contains('\n') && !written.contains(": "));
        // The stock was built from a lowercase uuid string, but the JSON must equal the entry with
        // the uppercase id, so the encoder writes the id in uppercase without braces.
        QCOMPARE(QJsonDocument::fromJson(written),
                 QJsonDocument::fromJson("[" + storedStock(QStringLiteral("shanghai")) + "]"));

        // Overwritten whole.
        persistence.save({});
        // A save replaces the earlier content instead of appending to it.
        QCOMPARE(readFile(persistence.filePath()), QByteArray("[]"));
        QCOMPARE(persistence.load(), QList<Stock>());
    }

    void roundTripKeepsEveryField()
    {
        QTemporaryDir dir;
        const WatchlistPersistence persistence(dir.path());
        // These values test exactness: a createdAt with more digits than a double holds, a
        // negative createdAt, and the Beijing market.
        const QList<Stock> stocks{
            Stock{QUuid::createUuid(), QStringLiteral("BRK.B"), QStringLiteral("伯克希尔"), StockMarket::unitedStates,
                  5, 123456789.123456789},
            Stock{QUuid::createUuid(), QStringLiteral("830799"), QStringLiteral("830799"), StockMarket::beijing, 2,
                  -1.25},
            // Qt's JSON reader drops a byte-order mark at the start of a string.
            Stock{QUuid::createUuid(), QStringLiteral("\uFEFF600519"), QStringLiteral("600519"), StockMarket::shanghai,
                  3, 0},
        };
        persistence.save(stocks);
        // The round trip must give back exact equality for every field, including the double.
        QCOMPARE(persistence.load(), stocks);
    }

    void noLocationMeansMemoryOnly()
    {
        // With an empty location there is no file path. Save writes nothing and load returns
        // nothing.
        const WatchlistPersistence persistence{QString()};
        QVERIFY(persistence.filePath().isEmpty());
        persistence.save({makeStock(QStringLiteral("600519"), QStringLiteral("x"), StockMarket::shanghai, 0)});
        QVERIFY(persistence.load().isEmpty());
    }

    void saveIntoUnwritableFolderIsIgnored()
    {
        QTemporaryDir dir;
        // A file where the folder should be: the folder cannot be made, nothing is written.
        writeFile(dir.filePath(QStringLiteral("Kestrion")), "not a folder");
        const WatchlistPersistence persistence(dir.filePath(QStringLiteral("Kestrion")));
        persistence.save({makeStock(QStringLiteral("600519"), QStringLiteral("x"), StockMarket::shanghai, 0)});
        // The failed save leaves the blocking file untouched, and the call returns normally.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Kestrion"))), QByteArray("not a folder"));
    }

    void aFailedSaveIsToldUntilASaveSucceeds_data()
    {
        // A save can be retried in three ways: a refresh that gets quotes, a refresh whose quotes
        // all fail, or an edit.
        QTest::addColumn<QString>("retry");
        QTest::newRow("a refresh with quotes") << QStringLiteral("quotes");
        QTest::newRow("a refresh whose quotes all fail") << QStringLiteral("no quotes");
        QTest::newRow("an edit") << QStringLiteral("edit");
    }

    void aFailedSaveIsToldUntilASaveSucceeds()
    {
        QFETCH(QString, retry);
        StoreHarness harness;
        const QList<Stock> stocks{
            makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0),
            makeStock(QStringLiteral("000001"), QStringLiteral("平安银行"), StockMarket::shenzhen, 1),
            makeStock(QStringLiteral("00700"), QStringLiteral("腾讯控股"), StockMarket::hongKong, 2)};
        WatchlistStore &store = harness.makeStore(stocks);
        QSignalSpy told(&store, &WatchlistStore::saveFailureReasonChanged);
        QSignalSpy changed(&store, &WatchlistStore::changed);

        // From here on, saves fail until unblockSaves is called.
        QVERIFY(harness.blockSaves());
        // The failed save logs a warning that starts with "Cannot save". The test declares it
        // expected so it is not reported as unexpected output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot save ")));
        // The failed save is announced once, and the edit itself still takes effect and emits
        // changed.
        store.moveStockToTop(stocks[2].id);
        QCOMPARE(told.size(), 1);
        QVERIFY(!changed.isEmpty());
        const QString reason = store.saveFailureReason().value_or(QString());
        QVERIFY2(reason.contains(QStringLiteral("directory")), qPrintable(reason));
        // The status problem is a fixed prefix followed by the failure reason.
        QCOMPARE(store.statusProblem(), std::optional(QStringLiteral("无法保存自选股：") + reason));

        // Still failing: still told, with the reason.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot save ")));
        harness.answerEverythingAtOnce();
        QVERIFY(store.refresh().isReady());
        // A refresh while saves still fail keeps the same reason and status.
        QCOMPARE(store.saveFailureReason(), std::optional(reason));
        QCOMPARE(store.statusProblem(), std::optional(QStringLiteral("无法保存自选股：") + reason));

        QVERIFY(harness.unblockSaves());
        if (retry == QStringLiteral("edit")) {
            store.moveStockToTop(stocks[1].id);
        } else {
            if (retry == QStringLiteral("no quotes"))
                harness.quoteProvider->fetches.answer = [](const QList<Stock> &) { return QuoteResults(); };
            QVERIFY(store.refresh().isReady());
        }
        QCOMPARE(store.saveFailureReason(), std::nullopt);
        // Three announcements of the failure reason in all by the time a save succeeds, and the
        // reason is then cleared.
        QCOMPARE(told.size(), 3);
        // After the successful save, the status no longer reports the save failure.
        QVERIFY(store.statusProblem() != std::optional(QStringLiteral("无法保存自选股：") + reason));
        QCOMPARE(harness.savedStocks(), store.stocks());
    }

    void defaultLocationIsUnderGenericData()
    {
        // Test mode redirects the standard locations, so the test touches no real user data.
        QStandardPaths::setTestModeEnabled(true);
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Kestrion/watchlist.json");
        // The default file is watchlist.json in an application folder under the generic data
        // location. cleanPath removes differences in separators.
        QCOMPARE(QDir::cleanPath(WatchlistPersistence().filePath()), QDir::cleanPath(expected));
        // Turns test mode off again for the rest of the process.
        QStandardPaths::setTestModeEnabled(false);
    }
};

QTEST_GUILESS_MAIN(TestWatchlistFile)
#include "tst_WatchlistFile.moc"
