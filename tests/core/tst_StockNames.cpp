// Names of absurd length, as a garbled or hostile reply carries them, at every place a name
// enters the program: each keeps a bounded name, cut between whole characters, and whatever the
// program saves, it reads back, with nothing set aside.

#include "WatchlistStoreHarness.h"

#include "marketdata/eastmoney/EastMoneyQuoteReply.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/parsing/StockName.h"
#include "marketdata/tencent/TencentQuoteReply.h"
#include "marketdata/tencent/TencentSearchReply.h"
#include "support/QuoteReplies.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace watchlisttest;
using namespace Qt::StringLiterals;

namespace {

const QDateTime now(QDate(2024, 5, 6), QTime(6, 30), Qt::UTC);
const QString code = QStringLiteral("600519");

/// A stock's name as the program keeps it: without a name left, its code.
QString keptOrCode(const QString &kept)
{
    return kept.isEmpty() ? code : kept;
}

/// The saved file reads back as the store holds it, and nothing of it was set aside.
void verifyReadsBack(const StoreHarness &harness)
{
    QCOMPARE(harness.savedStocks(), harness.store->stocks());
    QVERIFY(!QFile::exists(harness.persistence().backupFilePath()));
}

} // namespace

class TestStockNames : public QObject
{
    Q_OBJECT

private:
    /// Every name of the table in one column, the name kept of it in the other.
    static void hostileNames()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        static_assert(stockname::maximumLength == 100, "the rows place their cuts at 100 units");
        const QString clef = QStringLiteral("\U0001D11E"); // two UTF-16 units
        const QString accented = QStringLiteral("e\u0301\u0302\u0303");
        const QString flag = QStringLiteral("\U0001F1E8\U0001F1F3");
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");

        QTest::newRow("within the limit, as given") << u" 贵州茅台 "_s << u" 贵州茅台 "_s;
        QTest::newRow("exactly the limit") << u"名"_s.repeated(100) << u"名"_s.repeated(100);
        QTest::newRow("Han characters beyond it") << u"名"_s.repeated(301) << u"名"_s.repeated(100);
        QTest::newRow("a surrogate pair across the cut") << u"A"_s + clef.repeated(60) << u"A"_s + clef.repeated(49);
        QTest::newRow("combining marks across the cut")
            << u"a"_s.repeated(98) + accented + u"b"_s.repeated(20) << u"a"_s.repeated(98);
        QTest::newRow("a flag across the cut") << u"x"_s.repeated(99) + flag + flag << u"x"_s.repeated(99);
        QTest::newRow("an emoji sequence across the cut") << u"y"_s.repeated(97) + family << u"y"_s.repeated(97);
        QTest::newRow("white space at the cut")
            << u"z"_s.repeated(95) + u" "_s.repeated(10) + u"z"_s.repeated(10) << u"z"_s.repeated(95);
        QTest::newRow("white space alone") << u" "_s.repeated(400) << QString();
        QTest::newRow("one character longer than the limit") << u"e"_s + u"\u0301"_s.repeated(150) << QString();
        // JSON readers drop it at the start of a string, so a name that kept it would not read back.
        const QString byteOrderMark = QStringLiteral("\uFEFF");
        QTest::newRow("a byte-order mark first") << byteOrderMark + u"贵州茅台"_s << u"贵州茅台"_s;
        QTest::newRow("byte-order marks within") << u"贵州"_s + byteOrderMark.repeated(2) + u"茅台"_s << u"贵州茅台"_s;
        QTest::newRow("byte-order marks alone") << byteOrderMark.repeated(3) << QString();
        QTest::newRow("a byte-order mark before a name at the limit")
            << byteOrderMark + u"名"_s.repeated(100) << u"名"_s.repeated(100);
    }

private Q_SLOTS:
    void tencentQuote_data() { hostileNames(); }
    void tencentQuote()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        const StockQuote quote = parseTencentQuote(
            fixture::tencentQuoteText(QStringLiteral("sh600519"), code, name, 12.5), StockMarket::shanghai, now);
        QCOMPARE(quote.name, kept);
    }

    void eastMoneyQuote_data() { hostileNames(); }
    void eastMoneyQuote()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        const QJsonObject data{{u"f43"_s, 12.5}, {u"f57"_s, code}, {u"f58"_s, name}};
        const QByteArray body = QJsonDocument(QJsonObject{{u"data"_s, data}}).toJson();
        QCOMPARE(parseEastMoneyQuoteReply(body, resolveStockCode(code), now).name, kept);
    }

    void searchResult_data() { hostileNames(); }
    void searchResult()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        const QList<StockSearchResult> results =
            parseSearchReply(QStringLiteral("v_hint=\"sh~600519~%1~gzmt~GP-A\";").arg(name));
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().name, kept);
    }

    void addedStock_data() { hostileNames(); }
    void addedStock()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore();
        harness.answerEverythingAtOnce();
        harness.quoteProvider->fetches.answer = [](const QList<Stock> &) { return QuoteResults(); };
        QVERIFY(store.addStock(code, name).isReady());
        QCOMPARE(store.stocks().size(), 1);
        QCOMPARE(store.stocks().first().name, keptOrCode(kept));
        verifyReadsBack(harness);
    }

    void quoteNamesAnUnnamedStock_data() { hostileNames(); }
    void quoteNamesAnUnnamedStock()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        StoreHarness harness;
        WatchlistStore &store = harness.makeStore({makeStock(code, code, StockMarket::shanghai, 0)});
        harness.answerEverythingAtOnce();
        // A quote from any provider, not only from the parsers above.
        harness.quoteProvider->fetches.answer = [name](const QList<Stock> &stocks) {
            QuoteResults results;
            results.insert(stocks.first().id, makeQuote(stocks.first(), 12.5, name));
            return results;
        };
        QVERIFY(store.refresh().isReady());
        QCOMPARE(store.quotes().size(), 1);
        // A name that leaves nothing names nothing: the stock waits for a better quote.
        QCOMPARE(store.stocks().first().name, kept.trimmed().isEmpty() ? code : kept);
        verifyReadsBack(harness);
    }

    void storedByAnOlderVersion_data() { hostileNames(); }
    void storedByAnOlderVersion()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        StoreHarness harness;
        Stock stock = makeStock(code, name, StockMarket::shanghai, 0);
        // The file as a version without the limit saved it: writing never cut a name.
        WatchlistStore &store = harness.makeStore({stock});
        stock.name = keptOrCode(kept);
        QCOMPARE(store.stocks(), QList<Stock>{stock});
        QVERIFY(!QFile::exists(harness.persistence().backupFilePath()));
        store.moveStocks({}, 0);
        verifyReadsBack(harness);
    }
};

QTEST_GUILESS_MAIN(TestStockNames)
#include "tst_StockNames.moc"
