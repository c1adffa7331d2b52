// What a row of the stock list shows for a stock, its quote and the colour style.

#include "core/SettingsStore.h"
#include "core/WatchlistTestDoubles.h"
#include "watchlist/MainStockRow.h"

#include "ui/Theme.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace watchlisttest;

Q_DECLARE_METATYPE(ChangeColorStyle)

class TestMainStockRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheQuote_data()
    {
        QTest::addColumn<bool>("hasQuote");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("percent");
        QTest::addColumn<ChangeColorStyle>("style");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("changeText");
        QTest::addColumn<QString>("percentText");
        QTest::addColumn<double>("colorOf"); // the change whose colours the row takes
        QTest::newRow("no quote") << false << 0.0 << 0.0 << ChangeColorStyle::chinese << "--.--"
                                  << "--"
                                  << "--%" << 0.0;
        QTest::newRow("rise") << true << 1.5 << 0.82 << ChangeColorStyle::chinese << "12.34"
                              << "+1.50"
                              << "+0.82%" << 1.5;
        QTest::newRow("fall") << true << -0.3 << -0.24 << ChangeColorStyle::chinese << "12.34"
                              << "-0.30"
                              << "-0.24%" << -0.3;
        QTest::newRow("flat") << true << 0.0 << 0.0 << ChangeColorStyle::international << "12.34"
                              << "0.00"
                              << "0.00%" << 0.0;
        // The percent takes the colour of the change amount, not its own sign.
        QTest::newRow("signs disagree") << true << 0.2 << -0.1 << ChangeColorStyle::chinese << "12.34"
                                        << "+0.20"
                                        << "-0.10%" << 0.2;
        QTest::newRow("monochrome") << true << 1.5 << 0.82 << ChangeColorStyle::monochrome << "12.34"
                                    << "+1.50"
                                    << "+0.82%" << 1.5;
    }

    void showsTheQuote()
    {
        QFETCH(bool, hasQuote);
        QFETCH(double, change);
        QFETCH(double, percent);
        QFETCH(ChangeColorStyle, style);
        QFETCH(QString, price);
        QFETCH(QString, changeText);
        QFETCH(QString, percentText);
        QFETCH(double, colorOf);

        QTemporaryDir dir;
        QSettings defaults(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat);
        SettingsStore settings(&defaults);
        settings.setColorStyle(style);
        QLocale::setDefault(QLocale::c());

        const Stock stock = makeStock(QStringLiteral("920001"), QStringLiteral("北证样本"), StockMarket::beijing, 0);
        MainStockRow row(settings, stock);
        if (hasQuote) {
            StockQuote quote = makeQuote(stock, 12.34, QStringLiteral("行情名"));
            quote.change = change;
            quote.changePercent = percent;
            QVERIFY(row.setQuote(quote));
            QVERIFY(!row.setQuote(quote)); // unchanged: nothing to repaint
        }
        QCOMPARE(row.displayName(), hasQuote ? QStringLiteral("行情名") : QStringLiteral("北证样本"));
        QCOMPARE(row.codeLine(), QStringLiteral("920001 · 北交所"));
        QCOMPARE(row.priceText(), price);
        QCOMPARE(row.changeText(), changeText);
        QCOMPARE(row.percentText(), percentText);
        QCOMPARE(row.changeColor(), Theme::changeColor(settings.colorStyle(), colorOf, settings.isDarkAppearance()));
        QCOMPARE(row.badgeTint(), Theme::changeTint(settings.colorStyle(), colorOf));
        for (bool dark : {false, true}) {
            const QColor expected = style == ChangeColorStyle::monochrome
                ? Theme::label(Theme::Label::primary, dark)
                : Theme::changeColor(settings.colorStyle(), colorOf, settings.isDarkAppearance());
            QCOMPARE(row.sparklineColor(dark), expected);
        }
    }

    void columnsStandBesideEachOther()
    {
        const MainStockRow::Columns columns = MainStockRow::columns(QRectF(30, 0, 800, 48));
        QCOMPARE(columns.sparkline.right(), 830.0);
        QCOMPARE(columns.sparkline.width(), 60.0);
        QCOMPARE(columns.percent.right(), columns.sparkline.left() - 12);
        QCOMPARE(columns.price.width(), 88.0);
        QCOMPARE(columns.badge, QRectF(30, 8, 32, 32));
        QCOMPARE(columns.identity.left(), 74.0);
        QCOMPARE(columns.identity.right(), columns.price.left() - 12);
    }
};

QTEST_MAIN(TestMainStockRow)
#include "tst_MainStockRow.moc"
