// Writes the seed corpus of every harness, taken from the tests' reply builders and tables:
// kestrion-fuzz-seeds OUT_DIR makes OUT_DIR/<harness>/seed-<n> files, named as the harnesses
// (fuzz-<harness>).

#include "alerts/StockAlertRule.h"
#include "core/WatchlistPersistence.h"
#include "support/ChartReplyBodies.h"
#include "support/QuoteReplies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Gives the GB18030 bytes of a text; the quote seeds use it next to their UTF-8 forms.
QByteArray gb18030(const QString &text)
{
    return QStringEncoder("GB18030").encode(text);
}

// Turns seed texts into UTF-8 byte seeds, one per text, in the same order.
QList<QByteArray> utf8(const QStringList &texts)
{
    QList<QByteArray> bytes;
    for (const QString &text : texts)
        bytes.append(text.toUtf8());
    return bytes;
}

// Builds a watchlist file of five stocks, one per market, through WatchlistPersistence::encode, so
// that the seed has exactly the shape the saver writes.
QByteArray stocksFile()
{
    QList<Stock> stocks;
    const QList<std::pair<QString, StockMarket>> codes{{u"600519"_s, StockMarket::shanghai},
                                                       {u"000001"_s, StockMarket::shenzhen},
                                                       {u"830799"_s, StockMarket::beijing},
                                                       {u"00700"_s, StockMarket::hongKong},
                                                       {u"AAPL"_s, StockMarket::unitedStates}};
    // Index i sets the id's last hex digit, the sort index and the creation time: i = 2 gives id
    // …405162, code 830799 on the Beijing market, sort index 2 and createdAt 737000002.5; only i =
    // 0 gets a Chinese name, and the rest use their code as the name.
    for (qsizetype i = 0; i < codes.size(); ++i)
        stocks.append(Stock{QUuid(u"8E5B3C1A-2F4D-4B6E-9A7C-1D2E3F40516%1"_s.arg(i)), codes[i].first,
                            i == 0 ? u"贵州茅台"_s : codes[i].first, codes[i].second, i, 737000000.5 + i});
    return WatchlistPersistence::encode(stocks);
}

// Two rules for the stock whose id is the first watchlist stock's (…405160): an enabled price rule
// without a firing time and a disabled percent rule with one. Together they give both forms that
// toJson writes.
QByteArray rulesFile()
{
    QJsonArray rules;
    const QUuid stock(u"8E5B3C1A-2F4D-4B6E-9A7C-1D2E3F405160"_s);
    rules.append(StockAlertRule{QUuid(u"6F9619FF-8B86-D011-B42D-00C04FC964F1"_s), stock,
                                StockAlertCondition::priceAbove, 1700.5, true, 737000000, std::nullopt}
                     .toJson());
    rules.append(StockAlertRule{QUuid(u"6F9619FF-8B86-D011-B42D-00C04FC964F2"_s), stock,
                                StockAlertCondition::percentRise, 3, false, 737000001, 737000100.25}
                     .toJson());
    // A compact JSON array, the same form StockAlertPersistence::save writes.
    return QJsonDocument(rules).toJson(QJsonDocument::Compact);
}

// Maps each harness name to its seeds, in order; main uses the name as the folder under OUT_DIR.
QHash<QString, QList<QByteArray>> seeds()
{
    // These reply texts and bodies are built once: the quote text is used both as GB18030 and as
    // UTF-8, and the chart bodies also seed the JsonReader harness.
    const QString maotaiQuote = fixture::tencentQuoteText(u"sh600519"_s, u"600519"_s, u"贵州茅台"_s, 1700.5);
    const QByteArray tencentMinutes = chartreplies::tencentMinuteBody(
        u"sh600519"_s, u"20240105"_s, chartreplies::tencentMinuteLines(5),
        chartreplies::tencentQt(u"sh600519"_s, {u"1"_s, u"贵州茅台"_s, u"600519"_s, u"1700"_s, u"1690"_s}));
    const QByteArray hongKongMinutes =
        chartreplies::tencentMinuteBody(u"hk00700"_s, u"20240105"_s, chartreplies::tencentMinuteLines(3, 300));
    const QByteArray tencentKLines =
        chartreplies::tencentKLineBody(u"sh600519"_s,
                                       {{u"qfqday"_s, chartreplies::tencentKLineDays(QDate(2024, 1, 1), 4)},
                                        {u"qfqmonth"_s, chartreplies::tencentKLineDays(QDate(2023, 1, 1), 3)}});
    const QByteArray usKLines = chartreplies::tencentKLineBody(
        u"usAAPL.OQ"_s, {{u"week"_s, chartreplies::tencentKLineDays(QDate(2024, 1, 1), 3)}});
    const QByteArray eastMoneyQuote = fixture::eastMoneyQuoteJson(u"600519"_s, u"贵州茅台"_s, 1701);
    const QByteArray eastMoneyTrends =
        chartreplies::eastMoneyTrendBody(chartreplies::eastMoneyTrendLines(u"2024-01-05"_s, 4), u"600519"_s, 1690.0);
    const QByteArray eastMoneyKLines =
        chartreplies::eastMoneyKLineBody(chartreplies::eastMoneyKLineDays(QDate(2024, 1, 1), 4), u"600519"_s);

    // Besides well-formed replies, each list holds short broken or unusual inputs to start from:
    // an unterminated or unquoted quote value, null or "-" service data, escaped and surrogate
    // text in search hints, integers at the 64-bit limits, numbers in hex, out of range, NaN,
    // infinity or full-width digits, a date in a daylight-saving gap, codes with odd spaces or
    // marks, and watchlist or alert files that are empty, cut short or lead with a byte-order
    // mark.
    return {
        {u"TencentQuoteReply"_s,
         {gb18030(maotaiQuote), maotaiQuote.toUtf8(),
          gb18030(fixture::tencentQuoteText(u"hk00700"_s, u"00700"_s, u"腾讯控股"_s, 300)
                  + fixture::tencentQuoteText(u"usAAPL"_s, u"AAPL.OQ"_s, u"苹果"_s, 190.25)),
          gb18030(fixture::tencentQuoteText(u"sh600519"_s, {{3, u"12"_s}}, 34)), "v_sh600519=\"1~2;",
          "v_sh600519=1~2~3;"}},
        {u"TencentMinuteReply"_s, {tencentMinutes, hongKongMinutes}},
        {u"TencentKLineReply"_s, {tencentKLines, usKLines}},
        {u"EastMoneyQuoteReply"_s, {eastMoneyQuote, R"({"data":null})", R"({"data":{"f43":"-"}})"}},
        {u"EastMoneyTrendReply"_s, {eastMoneyTrends}},
        {u"EastMoneyKLineReply"_s, {eastMoneyKLines}},
        {u"TencentSearchReply"_s,
         utf8({u"v_hint=\"sh~600519~贵州茅台~gzmt~GP-A^us~aapl.oq~苹果~pg~GP^hk~00700~腾讯控股~txkg~GP-A\";"_s,
               u"v_hint=\"sh~600519~\\u8d35\\u5dde\\u8305\\u53f0~gzmt~GP-A\""_s, u"v=\"us~x~\\ud83d\\ude00~x~GP\""_s,
               u"v=\"sh~600519~a\\\"b~ab~GP-A\";"_s, u"v_hint=\"N\";"_s})},
        {u"JsonReader"_s,
         {tencentMinutes, tencentKLines, eastMoneyQuote, eastMoneyTrends, eastMoneyKLines,
          R"({"n":-9223372036854775808,"m":9223372036854775807,"x":1e300,"t":"\u0041","l":[null,true,"a"]})"}},
        {u"ServiceNumber"_s,
         utf8({u"1700.50"_s, u"-3.2"_s, u"+7"_s, u"1.5e3"_s, u".5"_s, u"0x1p4"_s, u"1e-400"_s, u"nan"_s, u"-Infinity"_s,
               u"1e999"_s, u"１２"_s})},
        {u"MarketDate"_s,
         utf8({u"yyyyMMddHHmmss\n20240105150003"_s, u"yyyyMMdd HHmm\n20240105 0931"_s,
               u"yyyy-MM-dd HH:mm\n2024-01-05 09:31"_s, u"yyyy-MM-dd\n2024-01-05"_s,
               u"yyyy-MM-dd HH:mm\n2024-03-10 02:30"_s})},
        {u"StockCodeResolver"_s,
         utf8({u"600519"_s, u"hk 700"_s, u"aapl"_s, u"SZ000001"_s, u"830799"_s, u"usBRK.B"_s, u"600\u3000519"_s,
               u"SH\u0301600519"_s, u"６００５１９"_s, u"hk七〇〇"_s})},
        {u"WatchlistFile"_s,
         {stocksFile(), "[]", R"([{"id":"8E5B3C1A-2F4D-4B6E-9A7C-1D2E3F405162"}])",
          // A byte-order mark at the start of a string, which Qt's JSON reader drops unless escaped.
          R"([{"id":"8E5B3C1A-2F4D-4B6E-9A7C-1D2E3F405162","symbol":"600519","name":"\ufeff贵州茅台",)"
          R"("market":"shanghai","sortIndex":0,"createdAt":737000000.5}])",
          R"([{"id":"8E5B3C1A-2F4D-4B6E-9A7C-1D2E3F405162","symbol":"\ufeff600519","name":"x",)"
          R"("market":"shanghai","sortIndex":0,"createdAt":737000000.5}])"}},
        {u"AlertsFile"_s, {rulesFile(), "[]", "[{\"id\":\"6F9619FF-8B86-D0"}},
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Exactly one argument, the output folder, is accepted; any other count exits with 2, which is
    // kept apart from the 1 of a write failure.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrion-fuzz-seeds OUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // QHash order is unspecified, which does no harm here because every harness writes only into
    // its own folder.
    const auto all = seeds();
    for (auto it = all.begin(); it != all.end(); ++it) {
        // mkpath creates OUT_DIR and the harness folder as needed; a failure exits with 1 and
        // keeps whatever was written before it.
        if (!out.mkpath(it.key()))
            return 1;
        for (qsizetype i = 0; i < it.value().size(); ++i) {
            // Seeds are numbered from 0 in list order: the third TencentQuoteReply seed becomes
            // TencentQuoteReply/seed-2.
            QFile file(out.filePath(it.key() + u"/seed-"_s + QString::number(i)));
            // WriteOnly replaces an existing file's content; a short write is treated like a
            // failed open, so no partial seed goes unreported.
            if (!file.open(QIODevice::WriteOnly) || file.write(it.value()[i]) != it.value()[i].size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
        }
    }
    return 0;
}
