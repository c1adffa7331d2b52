/*
 * Tests parsing of the stock search reply. The reply is an assignment whose single quoted string
 * holds entries separated by `^`, each made of `~`-separated fields: market, code, name, initials
 * and type. `parseSearchEntry` turns one entry into a result or drops it, using a caller-held set
 * of ids to skip duplicates. `parseSearchReply` unquotes the string, decoding escapes, then
 * collects the kept entries in order. Malformed quoting throws StockSearchError with a fixed
 * message. `searchMarket` maps a market prefix to StockMarket regardless of case.
 */
#include "marketdata/records/StockSearchError.h"
#include "marketdata/tencent/TencentSearchReply.h"

#include <QTest>

using Results = QList<StockSearchResult>;
// Lets StockSearchResult be stored in a QTest data column and fetched.
Q_DECLARE_METATYPE(StockSearchResult)

namespace {
// Builds an expected result in member order (symbol, name, initials, market); ASCII fields come in
// as Latin-1 literals.
StockSearchResult result(const char *symbol, const QString &name, const char *initials, StockMarket market)
{
    return {QString::fromLatin1(symbol), name, QString::fromLatin1(initials), market};
}
} // namespace

class TestStockSearchReply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Codes and initials come back upper-cased. The `.oq` and `.n` suffixes are cut only for the
    // US market, while `.b` and unknown suffixes stay. Market and type match in any case, and
    // fields after the fifth are ignored. Rows with types ZS or JJ are dropped, as are entries
    // with fewer than five fields, an empty code, or a code that is only a suffix.
    void entries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<StockSearchResult>("expected");
        // Placeholder for dropped rows; it is never compared.
        const StockSearchResult none;
        QTest::newRow("shanghai A") << QStringLiteral("sh~600519~贵州茅台~gzmt~GP-A") << true
                                    << result("600519", QStringLiteral("贵州茅台"), "GZMT", StockMarket::shanghai);
        QTest::newRow("us suffix OQ cut") << QStringLiteral("us~aapl.oq~苹果~pg~GP") << true
                                          << result("AAPL", QStringLiteral("苹果"), "PG", StockMarket::unitedStates);
        QTest::newRow("us suffix N cut") << QStringLiteral("us~ibm.n~IBM~ibm~GP") << true
                                         << result("IBM", QStringLiteral("IBM"), "IBM", StockMarket::unitedStates);
        QTest::newRow("us class B kept") << QStringLiteral("us~brk.b~伯克希尔~bkxe~GP") << true
                                         << result("BRK.B", QStringLiteral("伯克希尔"), "BKXE",
                                                   StockMarket::unitedStates);
        QTest::newRow("us unknown suffix kept")
            << QStringLiteral("us~abc.xyz~ABC~abc~GP") << true
            << result("ABC.XYZ", QStringLiteral("ABC"), "ABC", StockMarket::unitedStates);
        QTest::newRow("suffix not cut outside us")
            << QStringLiteral("sz~000001.n~平安银行~payh~GP-A") << true
            << result("000001.N", QStringLiteral("平安银行"), "PAYH", StockMarket::shenzhen);
        QTest::newRow("hong kong") << QStringLiteral("hk~00700~腾讯控股~txkg~GP-A") << true
                                   << result("00700", QStringLiteral("腾讯控股"), "TXKG", StockMarket::hongKong);
        QTest::newRow("lower-case type") << QStringLiteral("BJ~830799~艾融软件~arrj~gp-b~extra") << true
                                         << result("830799", QStringLiteral("艾融软件"), "ARRJ", StockMarket::beijing);
        QTest::newRow("index dropped") << QStringLiteral("sh~000001~上证指数~szzs~ZS") << false << none;
        QTest::newRow("fund dropped") << QStringLiteral("sz~159915~创业板ETF~cybetf~JJ") << false << none;
        QTest::newRow("unknown market dropped") << QStringLiteral("jp~7203~丰田~ft~GP") << false << none;
        QTest::newRow("four fields dropped") << QStringLiteral("sh~600519~贵州茅台~gzmt") << false << none;
        QTest::newRow("empty code dropped") << QStringLiteral("sh~~无~w~GP-A") << false << none;
        QTest::newRow("us suffix only") << QStringLiteral("us~.oq~x~x~GP") << false << none;
    }

    void entries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, kept);
        QFETCH(StockSearchResult, expected);
        QSet<QString> seen;
        const auto parsed = parseSearchEntry(entry, seen);
        QCOMPARE(parsed.has_value(), kept);
        if (kept) {
            QCOMPARE(*parsed, expected);
            // A kept entry records its id in `seen`; parsing the same entry again with that set
            // returns nothing, which is how duplicates are removed.
            QCOMPARE(seen, QSet<QString>{expected.id()});
            QVERIFY(!parseSearchEntry(entry, seen).has_value());
        }
    }

    void idNamesMarketAndSymbol()
    {
        // The id is the market case name, a colon, then the symbol.
        QCOMPARE(result("600519", {}, "", StockMarket::shanghai).id(), QStringLiteral("shanghai:600519"));
        QCOMPARE(result("AAPL", {}, "", StockMarket::unitedStates).id(), QStringLiteral("unitedStates:AAPL"));
    }

    void replies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Results>("expected");
        const auto maotai = result("600519", QStringLiteral("贵州茅台"), "GZMT", StockMarket::shanghai);
        const auto pingan = result("000001", QStringLiteral("平安银行"), "PAYH", StockMarket::shenzhen);
        // Text before and after the quoted string is ignored.
        QTest::newRow("assignment around the list")
            << QStringLiteral("v_hint=\"sh~600519~贵州茅台~gzmt~GP-A^sz~000001~平安银行~payh~GP-A\";\n")
            << Results{maotai, pingan};
        QTest::newRow("unicode escapes") << QStringLiteral(
            "v_hint=\"sh~600519~\\u8d35\\u5dde\\u8305\\u53f0~gzmt~GP-A\"")
                                         << Results{maotai};
        // A high and low surrogate escape must combine into one character, here an emoji.
        QTest::newRow("surrogate pair") << QStringLiteral("v=\"us~x~\\ud83d\\ude00~x~GP\"")
                                        << Results{result("X", QStringLiteral("😀"), "X", StockMarket::unitedStates)};
        // Empty pieces between separators are skipped, and dropped entries do not stop later ones.
        QTest::newRow("empty pieces and dropped entries")
            << QStringLiteral("v=\"^^sh~000001~上证指数~szzs~ZS^sh~600519~贵州茅台~gzmt~GP-A^\"") << Results{maotai};
        // Market prefix case does not matter for duplicates: `SH` and `sh` give the same id, and
        // the first entry is kept.
        QTest::newRow("first duplicate wins")
            << QStringLiteral("v=\"sh~600519~贵州茅台~gzmt~GP-A^SH~600519~茅台~mt~GP\"") << Results{maotai};
        QTest::newRow("escaped quote inside")
            << QStringLiteral("v=\"sh~600519~a\\\"b~ab~GP-A\";")
            << Results{result("600519", QStringLiteral("a\"b"), "AB", StockMarket::shanghai)};
        // A piece with no `~` fields, like `N`, yields no result rather than an error.
        QTest::newRow("no match") << QStringLiteral("v_hint=\"N\";") << Results{};
        QTest::newRow("empty list") << QStringLiteral("v_hint=\"\";") << Results{};
    }

    void replies()
    {
        QFETCH(QString, text);
        QFETCH(Results, expected);
        QCOMPARE(parseSearchReply(text), expected);
    }

    void invalidReplies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no quote") << QStringLiteral("v_hint=N;");
        QTest::newRow("one quote") << QStringLiteral("v_hint=\"N;");
        QTest::newRow("empty") << QString();
        QTest::newRow("two strings") << QStringLiteral("v=\"a\",\"b\"");
        QTest::newRow("bad escape") << QStringLiteral("v=\"a\\x\"");
        QTest::newRow("short unicode escape") << QStringLiteral("v=\"\\u12\"");
        QTest::newRow("lone high surrogate") << QStringLiteral("v=\"\\ud83d\"");
        QTest::newRow("lone low surrogate") << QStringLiteral("v=\"\\ude00x\"");
        QTest::newRow("raw line break") << QStringLiteral("v=\"a\nb\"");
        QTest::newRow("escaped last quote") << QStringLiteral("v=\"abc\\\"");
    }

    void invalidReplies()
    {
        QFETCH(QString, text);
        // Returning normally reaches QFAIL; an exception of another type escapes the slot and also
        // fails the test.
        try {
            parseSearchReply(text);
            QFAIL("parsed");
        } catch (const StockSearchError &error) {
            QCOMPARE(error.message(), QStringLiteral("股票搜索服务暂时不可用"));
        }
    }

    void markets()
    {
        // Prefixes match in any case; `jj` is no market and gives nullopt.
        QCOMPARE(searchMarket(QStringLiteral("SZ")), std::optional(StockMarket::shenzhen));
        QCOMPARE(searchMarket(QStringLiteral("us")), std::optional(StockMarket::unitedStates));
        QCOMPARE(searchMarket(QStringLiteral("jj")), std::nullopt);
    }

    void equalResultsHashAlike()
    {
        const auto a = result("600519", QStringLiteral("贵州茅台"), "GZMT", StockMarket::shanghai);
        auto b = a;
        // Equal copies hash alike, and a different market alone makes results unequal; errors of
        // the same kind also compare equal as values.
        QCOMPARE(qHash(a), qHash(b));
        b.market = StockMarket::shenzhen;
        QVERIFY(a != b);
        QCOMPARE(StockSearchError::invalidResponse(), StockSearchError::invalidResponse());
    }
};

QTEST_GUILESS_MAIN(TestStockSearchReply)
#include "tst_StockSearchReply.moc"
