/*
 * Tests StockAlertRule and its free functions: when each condition holds for a quote, which rule
 * ids triggeredRuleIDs reports, the summary text, and the rule's JSON encoding and decoding. Each
 * data-driven slot pairs a _data table with a body that fetches one row at a time. Rules come from
 * ruleOn with a fresh id and a fixed creation time, so only the fields a test sets matter to its
 * comparisons. The default locale is fixed before any test runs, so the summaries have a known
 * thousands separator and decimal point.
 */
#include "alerts/StockAlertRule.h"

#include "marketdata/records/Stock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

StockQuote quoteAt(double price, double changePercent)
{
    // Only symbol, price and changePercent are set; every other quote field keeps its default.
    StockQuote quote;
    quote.symbol = QStringLiteral("600519");
    quote.price = price;
    quote.changePercent = changePercent;
    return quote;
}

StockAlertRule ruleOn(const QUuid &stockID, StockAlertCondition condition, double threshold, bool enabled = true)
{
    // The aggregate order is id, stockID, condition, threshold, enabled, createdAt, triggeredAt. A
    // rule made here has never fired.
    return StockAlertRule{QUuid::createUuid(), stockID, condition, threshold, enabled, 700000000.25, std::nullopt};
}

QJsonObject storedRule()
{
    // A complete stored rule. Each decoding row changes one key of it, and decoding() checks
    // decoded rules against these values.
    return QJsonObject{
        {QStringLiteral("id"), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")},
        {QStringLiteral("stockID"), QStringLiteral("0E5C2F7A-1B2C-4D3E-8F90-A1B2C3D4E5F6")},
        {QStringLiteral("condition"), QStringLiteral("percentFall")},
        {QStringLiteral("threshold"), 2.5},
        {QStringLiteral("isEnabled"), false},
        {QStringLiteral("createdAt"), 723456789.125},
        {QStringLiteral("triggeredAt"), 723456999.5},
    };
}

} // namespace

class TestStockAlertRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With this locale, 1234.5 is written as "1,234.50" in the grouped summary row.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void conditionHolds_data()
    {
        QTest::addColumn<StockAlertCondition>("condition");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("changePercent");
        QTest::addColumn<bool>("holds");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Price levels are inclusive: at exactly 10, both priceAbove and priceBelow hold.
        QTest::newRow("above at the level") << StockAlertCondition::priceAbove << 10.0 << 10.0 << 0.0 << true;
        QTest::newRow("below at the level") << StockAlertCondition::priceBelow << 10.0 << 10.0 << 0.0 << true;
        QTest::newRow("above under the level") << StockAlertCondition::priceAbove << 10.0 << 9.99 << 0.0 << false;
        QTest::newRow("below over the level") << StockAlertCondition::priceBelow << 10.0 << 10.01 << 0.0 << false;
        // percentFall compares the change with the negated threshold. For threshold 2, changes of
        // -2 and -2.5 hold, while -1.99 and +3 do not.
        QTest::newRow("fall at -2") << StockAlertCondition::percentFall << 2.0 << 1.0 << -2.0 << true;
        QTest::newRow("fall at -2.5") << StockAlertCondition::percentFall << 2.0 << 1.0 << -2.5 << true;
        QTest::newRow("fall at -1.99") << StockAlertCondition::percentFall << 2.0 << 1.0 << -1.99 << false;
        QTest::newRow("fall at +3") << StockAlertCondition::percentFall << 2.0 << 1.0 << 3.0 << false;
        QTest::newRow("rise at 2") << StockAlertCondition::percentRise << 2.0 << 1.0 << 2.0 << true;
        QTest::newRow("rise at 7.3") << StockAlertCondition::percentRise << 2.0 << 1.0 << 7.3 << true;
        QTest::newRow("rise at 1.99") << StockAlertCondition::percentRise << 2.0 << 1.0 << 1.99 << false;
        // percentRise looks only at changePercent, so a price of 100 at 0 % does not hold.
        QTest::newRow("rise ignores the price") << StockAlertCondition::percentRise << 2.0 << 100.0 << 0.0 << false;
        // NaN compares false with any level, so no condition holds on a NaN input.
        QTest::newRow("NaN price above") << StockAlertCondition::priceAbove << 10.0 << nan << 0.0 << false;
        QTest::newRow("NaN price below") << StockAlertCondition::priceBelow << 10.0 << nan << 0.0 << false;
        QTest::newRow("NaN change fall") << StockAlertCondition::percentFall << 2.0 << 1.0 << nan << false;
    }

    void conditionHolds()
    {
        QFETCH(StockAlertCondition, condition);
        QFETCH(double, threshold);
        QFETCH(double, price);
        QFETCH(double, changePercent);
        QFETCH(bool, holds);
        // Each row is checked twice: directly, and through triggeredRuleIDs with one enabled rule
        // whose quote is keyed by its stock. The id list must hold the rule exactly when the
        // condition holds.
        QCOMPARE(stockalertcondition::holds(condition, threshold, quoteAt(price, changePercent)), holds);

        const QUuid stockID = QUuid::createUuid();
        const StockAlertRule rule = ruleOn(stockID, condition, threshold);
        const QList<QUuid> expected = holds ? QList<QUuid>{rule.id} : QList<QUuid>{};
        QCOMPARE(triggeredRuleIDs({rule}, {{stockID, quoteAt(price, changePercent)}}), expected);
    }

    void triggeredRulesKeepListOrderAndSkipTheRest()
    {
        const QUuid stock = QUuid::createUuid();
        const QUuid unquoted = QUuid::createUuid();
        // With price 10 at +3 %: rule 0 (rise 1) holds; rule 1 would hold but is disabled; rule
        // 2's stock has no quote; rule 3 (below 99) holds; rule 4 (above 50) does not.
        const QList<StockAlertRule> rules{
            ruleOn(stock, StockAlertCondition::percentRise, 1.0),
            ruleOn(stock, StockAlertCondition::priceAbove, 5.0, false),
            ruleOn(unquoted, StockAlertCondition::priceAbove, 1.0),
            ruleOn(stock, StockAlertCondition::priceBelow, 99.0),
            ruleOn(stock, StockAlertCondition::priceAbove, 50.0),
        };
        const UuidHash<StockQuote> quotes{{stock, quoteAt(10, 3)}};
        // The result keeps the rules' list order, not the order of the quotes.
        QCOMPARE(triggeredRuleIDs(rules, quotes), (QList<QUuid>{rules[0].id, rules[3].id}));
        // With no quotes, no rule can fire.
        QVERIFY(triggeredRuleIDs(rules, {}).isEmpty());
    }

    void texts_data()
    {
        QTest::addColumn<StockAlertCondition>("condition");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QString>("summary");

        // Thresholds are shown with two decimals. Percent conditions add a sign and a % mark.
        QTest::newRow("price above") << StockAlertCondition::priceAbove << 12.5 << QStringLiteral("价格高于 12.50");
        QTest::newRow("price below") << StockAlertCondition::priceBelow << 8.0 << QStringLiteral("价格低于 8.00");
        QTest::newRow("rise") << StockAlertCondition::percentRise << 3.0 << QStringLiteral("涨幅达到 +3.00%");
        QTest::newRow("fall") << StockAlertCondition::percentFall << 2.0 << QStringLiteral("跌幅达到 -2.00%");
        QTest::newRow("grouped") << StockAlertCondition::priceAbove << 1234.5 << QStringLiteral("价格高于 1,234.50");
    }

    void texts()
    {
        QFETCH(StockAlertCondition, condition);
        QFETCH(double, threshold);
        QFETCH(QString, summary);
        QCOMPARE(ruleOn(QUuid::createUuid(), condition, threshold).summaryText(), summary);
    }

    void storedRuleRoundTrips()
    {
        // fired is disabled and has a firing time; armed has none. Both must come back equal after
        // a trip through compact JSON bytes.
        StockAlertRule fired = ruleOn(QUuid::createUuid(), StockAlertCondition::percentRise, 3.3, false);
        // Values with many digits check that the times survive being written as text.
        fired.createdAt = 787654321.123456789;
        fired.triggeredAt = 787654399.987654321;
        const StockAlertRule armed = ruleOn(QUuid::createUuid(), StockAlertCondition::priceBelow, 0.1);

        for (const StockAlertRule &rule : {fired, armed}) {
            const QByteArray bytes = QJsonDocument(rule.toJson()).toJson(QJsonDocument::Compact);
            const std::optional<StockAlertRule> read =
                StockAlertRule::fromJson(QJsonDocument::fromJson(bytes).object());
            QVERIFY(read.has_value());
            QCOMPARE(*read, rule);
        }

        const QJsonObject json = armed.toJson();
        // An unset triggeredAt is left out of the object, not written as null.
        QVERIFY(!json.contains(QStringLiteral("triggeredAt")));
        // QJsonObject::keys() is sorted, so this alphabetical list fixes exactly six keys.
        QCOMPARE(json.keys(), (QStringList{"condition", "createdAt", "id", "isEnabled", "stockID", "threshold"}));
        // Ids are written upper-case and without braces.
        QCOMPARE(json.value(QStringLiteral("id")).toString(), armed.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(json.value(QStringLiteral("stockID")).toString(),
                 armed.stockID.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(json.value(QStringLiteral("condition")).toString(), QStringLiteral("priceBelow"));
    }

    void decoding_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<bool>("decodes");

        const QJsonObject complete = storedRule();
        auto without = [&](const char *key) {
            QJsonObject object = complete;
            object.remove(QLatin1String(key));
            return object;
        };
        auto with = [&](const char *key, const QJsonValue &value) {
            QJsonObject object = complete;
            object.insert(QLatin1String(key), value);
            return object;
        };

        QTest::newRow("complete") << complete << true;
        // A lower-case id is accepted. triggeredAt may be missing or null, and unknown keys are
        // ignored.
        QTest::newRow("lower-case ids") << with("id", QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff")) << true;
        QTest::newRow("no triggeredAt") << without("triggeredAt") << true;
        QTest::newRow("null triggeredAt") << with("triggeredAt", QJsonValue::Null) << true;
        QTest::newRow("extra key") << with("note", QStringLiteral("x")) << true;
        // Condition names are matched case-sensitively.
        QTest::newRow("unknown condition") << with("condition", QStringLiteral("PriceAbove")) << false;
        QTest::newRow("no isEnabled") << without("isEnabled") << false;
        QTest::newRow("no createdAt") << without("createdAt") << false;
        QTest::newRow("no id") << without("id") << false;
        QTest::newRow("no stockID") << without("stockID") << false;
        QTest::newRow("no threshold") << without("threshold") << false;
        QTest::newRow("no condition") << without("condition") << false;
        // Each key must have its JSON type; a number given as text, or a boolean given as a
        // number, fails.
        QTest::newRow("threshold as text") << with("threshold", QStringLiteral("2.5")) << false;
        QTest::newRow("isEnabled as number") << with("isEnabled", 1) << false;
        QTest::newRow("triggeredAt as text") << with("triggeredAt", QStringLiteral("now")) << false;
        // Ids must be unbraced UUID text.
        QTest::newRow("braced id") << with("id", QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")) << false;
        QTest::newRow("id not a UUID") << with("stockID", QStringLiteral("600519")) << false;
    }

    void decoding()
    {
        QFETCH(QJsonObject, object);
        QFETCH(bool, decodes);
        const std::optional<StockAlertRule> rule = StockAlertRule::fromJson(object);
        QCOMPARE(rule.has_value(), decodes);
        if (!decodes)
            return;
        // Only decoding rows reach here. They all keep storedRule's id value; the lower-case row
        // still compares equal because QUuid parsing ignores case.
        QCOMPARE(rule->id, QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
        QCOMPARE(rule->condition, StockAlertCondition::percentFall);
        QCOMPARE(rule->threshold, 2.5);
        QCOMPARE(rule->isEnabled, false);
        QCOMPARE(rule->createdAt, 723456789.125);
        // A firing time is expected only when the key holds a number; a missing or null key gives
        // nullopt.
        const bool hasFiringTime = object.value(QStringLiteral("triggeredAt")).isDouble();
        QCOMPARE(rule->triggeredAt, hasFiringTime ? std::optional<double>(723456999.5) : std::nullopt);
    }

    void nanThresholdIsNeverEqual()
    {
        // A NaN threshold makes a rule unequal even to itself, since threshold takes part in the
        // equality.
        StockAlertRule rule = ruleOn(QUuid::createUuid(), StockAlertCondition::priceAbove, std::nan(""));
        QVERIFY(!(rule == rule));
        rule.threshold = 1;
        StockAlertRule fired = rule;
        fired.triggeredAt = rule.createdAt;
        // With a numeric threshold the rule equals itself, and a different triggeredAt alone makes
        // the two rules unequal.
        QVERIFY(rule == rule);
        QVERIFY(!(rule == fired));
    }
};

QTEST_GUILESS_MAIN(TestStockAlertRule)
#include "tst_StockAlertRule.moc"
