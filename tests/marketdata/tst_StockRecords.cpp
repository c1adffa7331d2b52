#include "marketdata/Stock.h"
#include "marketdata/StockQuote.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

class TestStockRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedStockRoundTrips()
    {
        const Stock stock{QUuid::createUuid(), QStringLiteral("600519"), QStringLiteral("贵州茅台"),
                          StockMarket::shanghai, 3, 787654321.123456789};
        const QJsonObject json = stock.toJson();
        QCOMPARE(json.value(QStringLiteral("id")).toString(), uuidText(stock.id));
        QVERIFY(json.value(QStringLiteral("id")).toString() == json.value(QStringLiteral("id")).toString().toUpper());
        const QByteArray bytes = QJsonDocument(json).toJson();
        const auto read = Stock::fromJson(QJsonDocument::fromJson(bytes).object());
        QVERIFY(read.has_value());
        QCOMPARE(*read, stock);
    }

    void nanPricesNeverEqual()
    {
        StockQuote quote;
        quote.price = std::nan("");
        QVERIFY(!(quote == quote));
    }
};

QTEST_GUILESS_MAIN(TestStockRecords)
#include "tst_StockRecords.moc"
