/*
 * Checks that MarketDataEndpoints::fromSettings starts from the defaults and replaces an address
 * only where an "endpoint." key holds a non-empty value.
 */
#include "marketdata/providers/MarketDataEndpoints.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestMarketDataEndpoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsOverrideEachAddress()
    {
        QTemporaryDir dir;
        // An INI file inside a fresh temporary directory, so the settings start with no keys at
        // all and the file goes away with the directory.
        QSettings settings(dir.filePath(QStringLiteral("Kestrion.conf")), QSettings::IniFormat);
        QCOMPARE(MarketDataEndpoints::fromSettings(settings), MarketDataEndpoints::defaults());
        QCOMPARE(MarketDataEndpoints::defaults().tencentQuote, QStringLiteral("https://qt.gtimg.cn"));
        QCOMPARE(MarketDataEndpoints::defaults().tencentReferer, QStringLiteral("https://finance.qq.com/"));

        settings.setValue(QStringLiteral("endpoint.tencentQuote"), QStringLiteral("http://127.0.0.1:8080/"));
        settings.setValue(QStringLiteral("endpoint.eastMoneyHistory"), QStringLiteral("http://127.0.0.1:8081"));
        settings.setValue(QStringLiteral("endpoint.tencentReferer"), QStringLiteral("http://127.0.0.1/"));
        // An empty value leaves the default in place, which is why expected keeps the default
        // tencentSearch.
        settings.setValue(QStringLiteral("endpoint.tencentSearch"), QString());
        MarketDataEndpoints expected = MarketDataEndpoints::defaults();
        // The trailing slash of the quote address is dropped, while the referer below keeps its
        // slash.
        expected.tencentQuote = QStringLiteral("http://127.0.0.1:8080");
        expected.eastMoneyHistory = QStringLiteral("http://127.0.0.1:8081");
        expected.tencentReferer = QStringLiteral("http://127.0.0.1/");
        QCOMPARE(MarketDataEndpoints::fromSettings(settings), expected);
    }
};

QTEST_GUILESS_MAIN(TestMarketDataEndpoints)
#include "tst_MarketDataEndpoints.moc"
