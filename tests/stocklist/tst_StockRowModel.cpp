// What a stock's row shows, in the popup and in the stock list alike, from the stock, its
// quote, its minute line and the colour style; and which rows show something new after the
// stores change.

#include "stocklist/StockRowModel.h"

#include "core/SettingsStore.h"
#include "core/WatchlistTestDoubles.h"
#include "ui/Theme.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace watchlisttest;

// Lets the two enums serve as QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(ChangeColorStyle)
Q_DECLARE_METATYPE(StockMarket)

namespace {

/// A quote of `price` with the change and percent given; none when `price` is not a number.
std::optional<StockQuote> quoteOf(const Stock &stock, double price, double change, double percent,
                                  const QString &name = {})
{
    // NaN stands for no quote in the data rows, since a double column cannot be left empty.
    if (std::isnan(price))
        return std::nullopt;
    StockQuote quote = makeQuote(stock, price, name);
    quote.change = change;
    quote.changePercent = percent;
    return quote;
}

// Returns the ids whose rows show something different after the models take the given stocks,
// quotes and minute lines; the series default to none.
QList<QUuid> updated(StockRowModels &models, const QList<Stock> &stocks, const UuidHash<StockQuote> &quotes,
                     const UuidHash<IntradaySeries> &series = {})
{
    return models.update(stocks, quotes, series);
}

} // namespace

class TestStockRowModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the locale to US English, so prices format with a comma group separator, as in
    // 1,234.50.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void showsTheStockAndItsQuote_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<StockMarket>("market");
        QTest::addColumn<double>("price"); // NaN: no quote
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("quoteName");
        QTest::addColumn<ChangeColorStyle>("style");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("monogram");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("compactCode");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("changeText");
        QTest::addColumn<QString>("percentText");
        QTest::addColumn<QColor>("changeColor");
        QTest::addColumn<QColor>("tint");

        const double none = std::nan("");
        const auto chinese = ChangeColorStyle::chinese;
        const QColor rise = Theme::riseTextColor(false);
        const QColor fall = Theme::fallTextColor(false);
        const QColor flat = Theme::changeColor(chinese, 0, false);
        // The code line joins the symbol and a market label with a middle dot; the compact form is
        // the symbol alone.
        const QString beijing = QStringLiteral("920001 · 北交所");
        // Without a quote, the price, change and percent show dashes, and the colours are flat.
        QTest::newRow("no quote: the stored name, placeholders, no change")
            << "920001"
            << "北证样本" << StockMarket::beijing << none << 0.0 << 0.0 << "" << chinese << "北证样本"
            << "北" << beijing << "920001"
            << "--.--"
            << "--"
            << "--%" << flat << Theme::flatTint();
        QTest::newRow("rise") << "920001"
                              << "北证样本" << StockMarket::beijing << 12.34 << 1.5 << 0.82 << "行情名" << chinese
                              << "行情名"
                              << "行" << beijing << "920001"
                              << "12.34"
                              << "+1.50"
                              << "+0.82%" << rise << Theme::riseTint();
        QTest::newRow("fall") << "920001"
                              << "北证样本" << StockMarket::beijing << 12.34 << -0.3 << -0.24 << "行情名" << chinese
                              << "行情名"
                              << "行" << beijing << "920001"
                              << "12.34"
                              << "-0.30"
                              << "-0.24%" << fall << Theme::fallTint();
        // A zero change gets no sign, and its colour comes from the international style's zero
        // case.
        QTest::newRow("flat: no plus sign")
            << "920001"
            << "北证样本" << StockMarket::beijing << 12.34 << 0.0 << 0.0 << "行情名" << ChangeColorStyle::international
            << "行情名"
            << "行" << beijing << "920001"
            << "12.34"
            << "0.00"
            << "0.00%" << Theme::changeColor(ChangeColorStyle::international, 0, false) << Theme::flatTint();
        // The percent takes the colour of the change amount, not its own sign.
        QTest::newRow("signs disagree") << "920001"
                                        << "北证样本" << StockMarket::beijing << 12.34 << 0.2 << -0.1 << "行情名"
                                        << chinese << "行情名"
                                        << "行" << beijing << "920001"
                                        << "12.34"
                                        << "+0.20"
                                        << "-0.10%" << rise << Theme::riseTint();
        // Under the international style, a rise is expected in the colour and tint that the
        // Chinese style uses for falls.
        QTest::newRow("international: rises in green") << "AAPL"
                                                       << "苹果" << StockMarket::unitedStates << 189.84 << 1.2 << 0.64
                                                       << "苹果" << ChangeColorStyle::international << "苹果"
                                                       << "苹"
                                                       << "AAPL · 美股"
                                                       << "AAPL"
                                                       << "189.84"
                                                       << "+1.20"
                                                       << "+0.64%" << fall << Theme::fallTint();
        // The monogram is the first character of the display name, here the code's 6.
        QTest::newRow("no quote, named by its code")
            << "600519"
            << "600519" << StockMarket::shanghai << none << 0.0 << 0.0 << "" << chinese << "600519"
            << "6"
            << "600519 · 沪市"
            << "600519"
            << "--.--"
            << "--"
            << "--%" << flat << Theme::flatTint();
        // Monochrome gives black change text and the flat tint whatever the sign.
        QTest::newRow("monochrome: black text, grey tile")
            << "600519"
            << "600519" << StockMarket::shanghai << 1234.5 << -2.0 << -0.5 << "贵州茅台" << ChangeColorStyle::monochrome
            << "贵州茅台"
            << "贵"
            << "600519 · 沪市"
            << "600519"
            << "1,234.50"
            << "-2.00"
            << "-0.50%" << QColor(Qt::black) << Theme::flatTint();
        // A change of 1.234 shows as 1.23 in both the change and the percent.
        QTest::newRow("percent rounds to two decimals")
            << "600519"
            << "600519" << StockMarket::shanghai << 1234.5 << 1.234 << 1.234 << "贵州茅台" << chinese << "贵州茅台"
            << "贵"
            << "600519 · 沪市"
            << "600519"
            << "1,234.50"
            << "+1.23"
            << "+1.23%" << rise << Theme::riseTint();
        // The quote's name replaces the stored one even when empty, leaving an empty display name;
        // the monogram then takes the code's first character, 0.
        QTest::newRow("a quote's empty name wins over the stored one")
            << "00700"
            << "腾讯控股" << StockMarket::hongKong << 368.2 << 0.0 << 0.0 << "" << chinese << ""
            << "0"
            << "00700 · 港股"
            << "00700"
            << "368.20"
            << "0.00"
            << "0.00%" << flat << Theme::flatTint();
    }

    void showsTheStockAndItsQuote()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, storedName);
        QFETCH(StockMarket, market);
        QFETCH(double, price);
        QFETCH(double, change);
        QFETCH(double, percent);
        QFETCH(QString, quoteName);
        QFETCH(ChangeColorStyle, style);

        const Stock stock = makeStock(symbol, storedName, market, 0);
        std::optional<StockQuote> quote = quoteOf(stock, price, change, percent);
        // The data's quote name replaces whatever makeQuote set, including with an empty string.
        if (quote)
            quote->name = quoteName;
        // Every expected text and change colour holds for both values of the style's last field;
        // only the monochrome line colour follows it.
        for (const bool dark : {false, true}) {
            const StockRowModel model = StockRowModel::of(stock, quote, StockRowStyle{style, false, dark});
            QCOMPARE(model.id, stock.id);
            QTEST(model.displayName, "displayName");
            QTEST(model.monogram, "monogram");
            QTEST(model.codeLine(), "code");
            QTEST(model.codeLine(true), "compactCode");
            QTEST(model.priceText, "priceText");
            QTEST(model.changeText, "changeText");
            QTEST(model.percentText, "percentText");
            // Without a quote, the change is 0.
            QCOMPARE(model.change, quote ? change : 0.0);
            QTEST(model.changeColor, "changeColor");
            QTEST(model.changeTint, "tint");
            // The line takes the change colour, or the primary colour of the row's appearance
            // in the monochrome style.
            QCOMPARE(model.sparklineColor,
                     style == ChangeColorStyle::monochrome ? Theme::label(Theme::Label::primary, dark)
                                                           : model.changeColor);
        }
    }

    void coloursFollowTheSettings()
    {
        QTemporaryDir dir;
        QSettings file(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        SettingsStore settings(&file);
        settings.setColorStyle(ChangeColorStyle::international);
        settings.setAppearance(AppearanceMode::dark);
        // The settings' dark appearance fills the middle field, while the last field is the
        // argument passed to of.
        QCOMPARE(StockRowStyle::of(settings, false), (StockRowStyle{ChangeColorStyle::international, true, false}));

        const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        const StockRowModel model =
            StockRowModel::of(stock, quoteOf(stock, 10, 1, 1), StockRowStyle::of(settings, true));
        // With both the middle and last fields set, a rise in the international style takes the
        // dark fall colour.
        QCOMPARE(model.changeColor, Theme::fallTextColor(true));
    }

    void tellsWhichRowsChanged()
    {
        const Stock a = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        const Stock b = makeStock(QStringLiteral("000001"), QStringLiteral("平安银行"), StockMarket::shenzhen, 1);
        UuidHash<StockQuote> quotes{{a.id, *quoteOf(a, 10, 1, 1)}, {b.id, *quoteOf(b, 20, 1, 1)}};
        StockRowModels models;
        QVERIFY(updated(models, {a, b}, quotes).isEmpty()); // new rows are laid out, not repainted
        QCOMPARE(models.find(a.id)->priceText, QStringLiteral("10.00"));
        QVERIFY(!models.find(QUuid::createUuid()));

        // The same values: nothing to repaint, even with a new quote time.
        quotes[b.id].updateTime = quotes[b.id].updateTime.addSecs(3);
        // Only the update time moved, and it is not shown, so no row is reported.
        QVERIFY(updated(models, {a, b}, quotes).isEmpty());
        // A new price, a renamed stock, a quote gone.
        quotes[b.id].price = 21;
        // Only b's price changed, so only b is reported.
        QCOMPARE(updated(models, {a, b}, quotes), QList<QUuid>{b.id});
        QCOMPARE(models.find(b.id)->priceText, QStringLiteral("21.00"));
        Stock renamed = a;
        renamed.name = QStringLiteral("茅台");
        // A new name changes a's row alone.
        QCOMPARE(updated(models, {renamed, b}, quotes), QList<QUuid>{a.id});
        quotes.remove(b.id);
        // Removing b's quote turns its row back to placeholders.
        QCOMPARE(updated(models, {renamed, b}, quotes), QList<QUuid>{b.id});
        QCOMPARE(models.find(b.id)->priceText, QStringLiteral("--.--"));
        // Only the order moved: the rows themselves show the same.
        renamed.sortIndex = 5;
        // A new sort index and a new position do not count as a change.
        QVERIFY(updated(models, {b, renamed}, quotes).isEmpty());
        // A stock gone, and a repeated id shown once.
        QVERIFY(updated(models, {b, b}, quotes).isEmpty());
        // a is gone from the models, and the duplicate b adds no second row and reports nothing.
        QVERIFY(!models.contains(a.id));

        // A new style: every row takes its colours.
        QVERIFY(models.setStyle(StockRowStyle{ChangeColorStyle::monochrome, false, false}));
        QVERIFY(!models.setStyle(StockRowStyle{ChangeColorStyle::monochrome, false, false}));
        // Monochrome gives b the flat tint.
        QCOMPARE(models.find(b.id)->changeTint, Theme::flatTint());
    }

    void samplesAreKeptWhileTheLineStays()
    {
        const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        // A series of 241 points, sampled down to 90 for the line.
        const IntradaySeries day = makeSeries(stock, QStringLiteral("20240506"), 241);
        StockRowModels models;
        updated(models, {stock}, {}, {{stock.id, day}});
        const QList<double> first = models.find(stock.id)->sparkline.plotPrices();
        QCOMPARE(first.size(), 90);

        // The very same points, and a quote: the row changes, its samples stay.
        QCOMPARE(updated(models, {stock}, {{stock.id, *quoteOf(stock, 10, 1, 1)}}, {{stock.id, day}}),
                 QList<QUuid>{stock.id});
        // isSharedWith shows that the samples were kept rather than recomputed, since the series
        // is the same.
        QVERIFY(models.find(stock.id)->sparkline.plotPrices().isSharedWith(first));
        QCOMPARE(models.find(stock.id)->percentText, QStringLiteral("+1.00%"));
        // Points fetched again with the same prices draw the same line.
        const IntradaySeries again = makeSeries(stock, QStringLiteral("20240506"), 241);
        // Equal prices from a new fetch report no change.
        QVERIFY(updated(models, {stock}, {{stock.id, *quoteOf(stock, 10, 1, 1)}}, {{stock.id, again}}).isEmpty());
        // A new day: sampled again.
        const IntradaySeries shorter = makeSeries(stock, QStringLiteral("20240507"), 3);
        // A new day of 3 points is sampled again, and all 3 are kept.
        QCOMPARE(updated(models, {stock}, {}, {{stock.id, shorter}}), QList<QUuid>{stock.id});
        QCOMPARE(models.find(stock.id)->sparkline.plotPrices().size(), 3);
        // Dropping the series empties the samples and reports the row.
        QCOMPARE(updated(models, {stock}, {}, {}), QList<QUuid>{stock.id});
        QVERIFY(models.find(stock.id)->sparkline.plotPrices().isEmpty());
    }
};

QTEST_MAIN(TestStockRowModel)
#include "tst_StockRowModel.moc"
