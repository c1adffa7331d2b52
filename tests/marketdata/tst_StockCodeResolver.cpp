/*
 * Checks resolveStockCode, which turns typed text into a code, a market, a Tencent symbol and an
 * East Money secid, or throws an unsupportedSymbol QuoteProviderError that carries the text
 * exactly as typed. It also checks resolveStoredStock, which builds the same from a saved symbol
 * and market. The tables cover bare codes, prefixes, white space, Unicode case and digits, and
 * length limits. The secids in the rows begin with 1 for Shanghai, 0 for Shenzhen and Beijing, 116
 * for Hong Kong and 105 for the US.
 */
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/QuoteProviderError.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestStockCodeResolver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolves_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("tencentSymbol");
        QTest::addColumn<QString>("eastMoneySecID");

        // The market is compared as its stockmarket::rawValue text.
        auto row = [](const char *name, const QString &input, const QString &code, const char *market,
                      const QString &tencent, const QString &eastMoney) {
            QTest::newRow(name) << input << code << QString::fromLatin1(market) << tencent << eastMoney;
        };

        // Six digits: the first one picks the mainland market.
        row("600519", u"600519"_s, u"600519"_s, "shanghai", u"sh600519"_s, u"1.600519"_s);
        // By these rows, 6 and 9 lead to Shanghai, 0 and 3 to Shenzhen, and 8 and 4 to Beijing.
        row("9xxxxx is shanghai", u"900901"_s, u"900901"_s, "shanghai", u"sh900901"_s, u"1.900901"_s);
        row("000001", u"000001"_s, u"000001"_s, "shenzhen", u"sz000001"_s, u"0.000001"_s);
        row("3xxxxx is shenzhen", u"300750"_s, u"300750"_s, "shenzhen", u"sz300750"_s, u"0.300750"_s);
        row("8xxxxx is beijing", u"830799"_s, u"830799"_s, "beijing", u"bj830799"_s, u"0.830799"_s);
        row("4xxxxx is beijing", u"430047"_s, u"430047"_s, "beijing", u"bj430047"_s, u"0.430047"_s);

        // Hong Kong: five digits, or an HK prefix with zeros put in front up to five.
        row("00700", u"00700"_s, u"00700"_s, "hongKong", u"hk00700"_s, u"116.00700"_s);
        // Three digits after HK get two zeros in front: 700 becomes 00700.
        row("HK700", u"HK700"_s, u"00700"_s, "hongKong", u"hk00700"_s, u"116.00700"_s);
        row("hk 700", u"hk 700"_s, u"00700"_s, "hongKong", u"hk00700"_s, u"116.00700"_s);
        row("HK00700 with spaces around", u"  HK00700 \t\n"_s, u"00700"_s, "hongKong", u"hk00700"_s, u"116.00700"_s);
        // Six digits after HK are kept whole, not cut to five.
        row("HK123456 keeps six digits", u"HK123456"_s, u"123456"_s, "hongKong", u"hk123456"_s, u"116.123456"_s);

        // United States: letters and dots, a leading US always removed first.
        row("aapl", u"aapl"_s, u"AAPL"_s, "unitedStates", u"usAAPL"_s, u"105.AAPL"_s);
        row("BRK.B", u"BRK.B"_s, u"BRK.B"_s, "unitedStates", u"usBRK.B"_s, u"105.BRK.B"_s);
        row("ten letters", u"ABCDEFGHIJ"_s, u"ABCDEFGHIJ"_s, "unitedStates", u"usABCDEFGHIJ"_s, u"105.ABCDEFGHIJ"_s);
        // With US removed, only B is left, and that is the code.
        row("USB is B", u"USB"_s, u"B"_s, "unitedStates", u"usB"_s, u"105.B"_s);
        // Once US is removed, the digits follow their own rule, so 600519 lands in Shanghai.
        row("US600519", u"US600519"_s, u"600519"_s, "shanghai", u"sh600519"_s, u"1.600519"_s);
        row("US00700", u"us00700"_s, u"00700"_s, "hongKong", u"hk00700"_s, u"116.00700"_s);

        // A mainland prefix settles the market and takes whatever follows.
        row("sz600000", u"sz600000"_s, u"600000"_s, "shenzhen", u"sz600000"_s, u"0.600000"_s);
        row("bj prefix", u"bj830799"_s, u"830799"_s, "beijing", u"bj830799"_s, u"0.830799"_s);
        // The prefix does not check what follows it.
        row("prefix with any text", u"sh贵州"_s, u"贵州"_s, "shanghai", u"sh贵州"_s, u"1.贵州"_s);

        // White space: Unicode white space and line breaks go from the ends, U+0020 from inside.
        row("inner spaces", u"60 05 19"_s, u"600519"_s, "shanghai", u"sh600519"_s, u"1.600519"_s);
        row("ideographic spaces around", u"\u3000600519\u3000"_s, u"600519"_s, "shanghai", u"sh600519"_s,
            u"1.600519"_s);
        row("line breaks around", u"\u2028\r\n600519\u0085"_s, u"600519"_s, "shanghai", u"sh600519"_s, u"1.600519"_s);

        // Unicode upper-casing: the long s upper-cases to S.
        row("long s prefix", u"\u017Fh600519"_s, u"600519"_s, "shanghai", u"sh600519"_s, u"1.600519"_s);

        // Numeric characters of other scripts count, but only the ASCII digits pick a market.
        row("full-width digits", u"６００５１９"_s, u"６００５１９"_s, "shenzhen", u"sz６００５１９"_s,
            u"0.６００５１９"_s);
        row("Han numerals", u"六〇〇五一九"_s, u"六〇〇五一九"_s, "shenzhen", u"sz六〇〇五一九"_s, u"0.六〇〇五一九"_s);
        // Two numeric characters after HK get three ASCII zeros in front to reach five.
        row("HK with Han numerals", u"HK七百"_s, u"000七百"_s, "hongKong", u"hk000七百"_s, u"116.000七百"_s);
        // Characters, not UTF-16 units or code points, are counted.
        row("digits outside the BMP", u"𝟔𝟎𝟎𝟓𝟏𝟗"_s, u"𝟔𝟎𝟎𝟓𝟏𝟗"_s, "shenzhen", u"sz𝟔𝟎𝟎𝟓𝟏𝟗"_s, u"0.𝟔𝟎𝟎𝟓𝟏𝟗"_s);
        // The digit and its combining mark count as one character, so five characters give Hong
        // Kong rather than six giving a mainland market.
        row("digit with a combining mark", u"60051\u0301"_s, u"60051\u0301"_s, "hongKong", u"hk60051\u0301"_s,
            u"116.60051\u0301"_s);
    }

    void resolves()
    {
        QFETCH(QString, input);
        QFETCH(QString, code);
        QFETCH(QString, market);
        QFETCH(QString, tencentSymbol);
        QFETCH(QString, eastMoneySecID);

        const ResolvedStockCode resolved = resolveStockCode(input);
        QCOMPARE(resolved.code, code);
        QCOMPARE(stockmarket::rawValue(resolved.market), market);
        QCOMPARE(resolved.tencentSymbol, tencentSymbol);
        QCOMPARE(resolved.eastMoneySecID, eastMoneySecID);
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("input");

        QTest::newRow("empty") << QString();
        QTest::newRow("white space only") << u" \t\u3000 "_s;
        QTest::newRow("name") << u"贵州茅台"_s;
        // Seven digits fit no form, and four are too few for Hong Kong's five.
        QTest::newRow("seven digits") << u"6005190"_s;
        QTest::newRow("four digits") << u"0070"_s;
        // Ten letters are accepted above, so eleven is one too many.
        QTest::newRow("eleven letters") << u"ABCDEFGHIJK"_s;
        QTest::newRow("HKABC") << u"HKABC"_s;
        QTest::newRow("HK with a letter") << u"hk12a"_s;
        // A prefix with nothing after it is rejected, even once the surrounding spaces are
        // removed.
        QTest::newRow("US alone") << u"US"_s;
        QTest::newRow("SH alone") << u"SH"_s;
        QTest::newRow("sz alone, spaces around") << u" sz "_s;
        QTest::newRow("BJ alone") << u"BJ"_s;
        QTest::newRow("HK alone") << u"HK"_s;
        QTest::newRow("inner tab") << u"600\t519"_s;
        QTest::newRow("inner no-break space") << u"600\u00A0519"_s;
        QTest::newRow("inner ideographic space") << u"600\u3000519"_s;
        QTest::newRow("letters and digits") << u"AAPL1"_s;
        QTest::newRow("six with a letter") << u"60051X"_s;
        // A letter with a combining mark is not a plain letter for a US code.
        QTest::newRow("accented letter") << u"A\u0301"_s;
        // The mark joins the H into a different character, so the text no longer starts with the
        // SH prefix.
        QTest::newRow("prefix with a combining mark") << u"SH\u0301600519"_s;
        QTest::newRow("prefix and twenty-one digits") << u"SH"_s + QString(21, u'6');
        // Within the limit as typed, beyond it with the zeros or the prefix the symbol gets.
        QTest::newRow("HK, one digit with many marks") << u"HK7"_s + QString(19, u'\u0301');
        QTest::newRow("six digits with many marks")
            << u"6\u0301\u0301\u03010\u0301\u0301\u03010\u0301\u0301\u03015\u0301\u0301\u03011\u03019\u0301\u0301\u0301"_s;
        // ß upper-cases to SS, so eleven of them become twenty-two characters.
        QTest::newRow("prefix and eleven sharp s, twice as long upper-cased") << u"SH"_s + QString(11, u'ß');
        // Even a very long input is rejected with the whole text kept in the error.
        QTest::newRow("a million digits") << QString(1000000, u'6');
        QTest::newRow("a million digits behind a prefix") << u"sz"_s + QString(1000000, u'0');
    }

    void rejects()
    {
        QFETCH(QString, input);
        try {
            const ResolvedStockCode resolved = resolveStockCode(input);
            QFAIL(qPrintable(u"resolved to "_s + resolved.tencentSymbol));
        } catch (const QuoteProviderError &error) {
            QCOMPARE(error.kind(), QuoteProviderError::Kind::unsupportedSymbol);
            // The caller's text exactly as passed in, spaces and letter case included.
            QCOMPARE(error.symbol(), input);
            // The message is a fixed prefix followed by the input exactly as passed.
            QCOMPARE(error.message(), u"无法识别股票代码："_s + input);
        }
    }

    void storedStockKeepsItsMarket_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<StockMarket>("market");
        QTest::addColumn<QString>("tencentSymbol");
        QTest::addColumn<QString>("eastMoneySecID");
        // Stocks whose market came from their bare code resolve as before.
        QTest::newRow("600519 in Shanghai") << u"600519"_s << StockMarket::shanghai << u"sh600519"_s << u"1.600519"_s;
        QTest::newRow("000001 in Shenzhen") << u"000001"_s << StockMarket::shenzhen << u"sz000001"_s << u"0.000001"_s;
        QTest::newRow("830799 in Beijing") << u"830799"_s << StockMarket::beijing << u"bj830799"_s << u"0.830799"_s;
        QTest::newRow("00700 in Hong Kong") << u"00700"_s << StockMarket::hongKong << u"hk00700"_s << u"116.00700"_s;
        QTest::newRow("AAPL in the US") << u"AAPL"_s << StockMarket::unitedStates << u"usAAPL"_s << u"105.AAPL"_s;
        // Stocks added with a prefix keep the market it named.
        QTest::newRow("Shanghai index 000001")
            << u"000001"_s << StockMarket::shanghai << u"sh000001"_s << u"1.000001"_s;
        QTest::newRow("600000 in Shenzhen") << u"600000"_s << StockMarket::shenzhen << u"sz600000"_s << u"0.600000"_s;
        QTest::newRow("six digits in Hong Kong")
            << u"123456"_s << StockMarket::hongKong << u"hk123456"_s << u"116.123456"_s;
        // A stored USB stays USB, whereas resolveStockCode strips the leading US and leaves B.
        QTest::newRow("USB, a US ticker") << u"USB"_s << StockMarket::unitedStates << u"usUSB"_s << u"105.USB"_s;
    }

    void storedStockKeepsItsMarket()
    {
        QFETCH(QString, symbol);
        QFETCH(StockMarket, market);
        QFETCH(QString, tencentSymbol);
        QFETCH(QString, eastMoneySecID);
        const ResolvedStockCode resolved = resolveStoredStock(symbol, market);
        QCOMPARE(resolved.market, market);
        QCOMPARE(resolved.tencentSymbol, tencentSymbol);
        QCOMPARE(resolved.eastMoneySecID, eastMoneySecID);
    }

    void storedStockThatDoesNotResolveNamesItsSymbol_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<StockMarket>("market");
        // Symbols that resolve in no market, whatever market was stored.
        QTest::newRow("empty in Shanghai") << QString() << StockMarket::shanghai;
        QTest::newRow("a name in Hong Kong") << u"腾讯控股"_s << StockMarket::hongKong;
        QTest::newRow("a name in the US") << u"苹果"_s << StockMarket::unitedStates;
        QTest::newRow("a million digits in Shanghai") << QString(1000000, u'6') << StockMarket::shanghai;
    }

    void storedStockThatDoesNotResolveNamesItsSymbol()
    {
        QFETCH(QString, symbol);
        QFETCH(StockMarket, market);
        try {
            const ResolvedStockCode resolved = resolveStoredStock(symbol, market);
            QFAIL(qPrintable(u"resolved to "_s + resolved.tencentSymbol));
        } catch (const QuoteProviderError &error) {
            QCOMPARE(error.kind(), QuoteProviderError::Kind::unsupportedSymbol);
            // Only the message is checked here, which names the stored symbol.
            QCOMPARE(error.message(), u"无法识别股票代码："_s + symbol);
        }
    }

    void messageShowsWhatWasTyped()
    {
        try {
            resolveStockCode(u"贵州茅台"_s);
            QFAIL("a name resolved");
        } catch (const UserFacingError &error) {
            QCOMPARE(error.message(), u"无法识别股票代码：贵州茅台"_s);
        }
        try {
            // HK followed by letters is rejected, and the error keeps the spaces and lower case
            // exactly as given.
            resolveStockCode(u" hk abc "_s);
            QFAIL("a letter code resolved in Hong Kong");
        } catch (const QuoteProviderError &error) {
            QCOMPARE(error.symbol(), u" hk abc "_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestStockCodeResolver)
#include "tst_StockCodeResolver.moc"
