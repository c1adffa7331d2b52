// The detail page against the real watchlist store over fake providers: what it shows before and
// after a quote, loading the chosen period through the store, the windows it stores per period
// and day, Escape, the bell and the refresh button.
#include "PointerEvents.h"

#include "core/WatchlistStoreHarness.h"

#include "detail/ChartEventView.h"
#include "detail/ChartPeriodPicker.h"
#include "detail/IntradayDetailChart.h"
#include "detail/KLineDetailChart.h"
#include "detail/QuoteOverviewGrid.h"
#include "detail/StockChartCard.h"
#include "detail/StockDetailView.h"
#include "detail/StockInfoRow.h"
#include "detail/StockPriceBlock.h"
#include "support/AccessibleTree.h"
#include "support/Children.h"
#include "ui/AccessibleElements.h"
#include "ui/Theme.h"
#include "ui/kit/KestrionHeaderIconButton.h"

#include <QAbstractButton>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <ctime>

using namespace watchlisttest;

namespace {

Stock maotai()
{
    // Every test in this file except the market rows uses this one Shanghai stock.
    return makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
}

/// One turn of the event loop, in which the page brings itself up to date.
void settle()
{
    QCoreApplication::processEvents();
    // Two passes: the second handles events posted while the first was running.
    QCoreApplication::processEvents();
}

StockChartCard *chartCard(const StockDetailView &page)
{
    return fixture::child<StockChartCard>(&page, "chartCard");
}

QString infoValue(const StockDetailView &page, const QString &title)
{
    for (StockInfoRow *row : page.findChildren<StockInfoRow *>()) {
        if (row->title() == title)
            return row->value();
    }
    // A sentinel that matches no expected value. A missing row fails the comparison and shows up
    // in its message.
    return QStringLiteral("(no row)");
}

QString tileValue(const StockDetailView &page, const QString &title)
{
    for (const OverviewTile &tile : fixture::child<QuoteOverviewGrid>(&page, "overviewGrid")->tiles()) {
        if (tile.title == title)
            return tile.value;
    }
    // The same sentinel approach as infoValue, for tiles of the overview grid.
    return QStringLiteral("(no tile)");
}

void clickPeriod(StockDetailView &page, StockChartPeriod period)
{
    ChartPeriodPicker *picker = chartCard(page)->picker();
    // Clicks the middle of the period's segment, as a user would.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(period).center());
}

} // namespace

class StockDetailViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutAQuote();
    void withAQuoteAndADay();
    void timesAreTheMarketsWithAbbreviatedDates_data();
    void timesAreTheMarketsWithAbbreviatedDates();
    void quantities_data();
    void quantities();
    void periodsLoadThroughTheStore();
    void theSamePeriodChangesNothing();
    void windowsAreKeptPerPeriodAndDay();
    void escapeGoesBackUnlessADialogIsOpen();
    void bellAsksForTheEditor();
    void refreshReloadsTheShownPeriod();
    void readByAssistiveTechnology_data();
    void readByAssistiveTechnology();
    void periodPickerTakesTheKeyboard();
};

void StockDetailViewTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A machine on UTC, as servers and many containers are, whatever this one's zone.
    qputenv("TZ", "UTC");
    tzset();
}

void StockDetailViewTest::withoutAQuote()
{
    // Without answerEverythingAtOnce or a refresh, no quote arrives, so every value here is a
    // placeholder.
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    StockDetailView page(store, harness.settings, stock.id);

    const PriceBlockContent &price = fixture::child<StockPriceBlock>(&page, "priceBlock")->content();
    QCOMPARE(price.name, QStringLiteral("贵州茅台"));
    QCOMPARE(price.monogram, QStringLiteral("贵"));
    QCOMPARE(price.subtitle, QStringLiteral("600519  ·  沪市"));
    QCOMPARE(price.price, QStringLiteral("--.--"));
    QCOMPARE(price.change, QStringLiteral("--"));
    QCOMPARE(price.changePercent, QStringLiteral("--%"));
    // The colour and tint are those of a change of 0.
    QCOMPARE(price.changeColor,
             Theme::changeColor(harness.settings.colorStyle(), 0, harness.settings.isDarkAppearance()));
    QCOMPARE(price.tint, Theme::changeTint(harness.settings.colorStyle(), 0));
    for (const char *title : {"今日开盘", "昨日收盘", "最高价", "最低价", "成交量", "成交额"})
        QCOMPARE(tileValue(page, title), QStringLiteral("—"));
    QCOMPARE(infoValue(page, QStringLiteral("股票代码")), QStringLiteral("600519"));
    QCOMPARE(infoValue(page, QStringLiteral("交易市场")), QStringLiteral("沪市"));
    QCOMPARE(infoValue(page, QStringLiteral("行情数据源")), QStringLiteral("—"));
    QCOMPARE(infoValue(page, QStringLiteral("曲线数据源")), QStringLiteral("—"));
    QCOMPARE(infoValue(page, QStringLiteral("行情更新")), QStringLiteral("等待更新"));

    const ChartCardTexts &texts = chartCard(page)->texts();
    QCOMPARE(texts.title, QStringLiteral("当日分时"));
    QCOMPARE(texts.subtitle, QStringLiteral("当前或最近交易日"));
    QCOMPARE(texts.priceRange, QString());
    QCOMPARE(texts.rangeStart, QStringLiteral("--:--"));
    QCOMPARE(texts.rangeLatest, QStringLiteral("最新 --.--"));
}

void StockDetailViewTest::timesAreTheMarketsWithAbbreviatedDates_data()
{
    QTest::addColumn<StockMarket>("market");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("quoteTime");
    // The quote's time is 14:30 UTC; the chart's minutes are the market's too.
    QTest::newRow("Shanghai") << StockMarket::shanghai << "600519"
                              << "May 6, 2024 10:30:00 PM";
    QTest::newRow("Beijing") << StockMarket::beijing << "430047"
                             << "May 6, 2024 10:30:00 PM";
    QTest::newRow("Hong Kong") << StockMarket::hongKong << "00700"
                               << "May 6, 2024 10:30:00 PM";
    // In May New York is on UTC-4, so 14:30 UTC is 10:30 AM.
    QTest::newRow("United States") << StockMarket::unitedStates << "AAPL"
                                   << "May 6, 2024 10:30:00 AM";
}

void StockDetailViewTest::timesAreTheMarketsWithAbbreviatedDates()
{
    QFETCH(StockMarket, market);
    QFETCH(QString, symbol);
    QFETCH(QString, quoteTime);
    StoreHarness harness;
    const Stock stock = makeStock(symbol, QStringLiteral("样本"), market, 0);
    WatchlistStore &store = harness.makeStore({stock});
    harness.answerEverythingAtOnce();
    StockDetailView page(store, harness.settings, stock.id);
    QCoro::waitFor(store.refresh());
    settle();

    QCOMPARE(infoValue(page, QStringLiteral("行情更新")), quoteTime);
    // When the user added it, on the computer's clock (UTC here).
    QCOMPARE(infoValue(page, QStringLiteral("加入自选")), QStringLiteral("Mar 8, 2023 8:26 PM"));
}

void StockDetailViewTest::withAQuoteAndADay()
{
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    harness.answerEverythingAtOnce();
    StockDetailView page(store, harness.settings, stock.id);
    // Spied from the start, to show that loading a quote never asks to go back.
    QSignalSpy backs(&page, &StockDetailView::backRequested);
    QCoro::waitFor(store.refresh());
    settle();

    const PriceBlockContent &price = fixture::child<StockPriceBlock>(&page, "priceBlock")->content();
    QCOMPARE(price.price, QStringLiteral("10.00"));
    QCOMPARE(price.change, QStringLiteral("+1.00"));
    QCOMPARE(price.changePercent, QStringLiteral("+0.50%"));
    QCOMPARE(price.changeColor,
             Theme::changeColor(harness.settings.colorStyle(), 1, harness.settings.isDarkAppearance()));
    QCOMPARE(infoValue(page, QStringLiteral("行情数据源")), QStringLiteral("腾讯财经"));
    QCOMPARE(infoValue(page, QStringLiteral("曲线数据源")), QStringLiteral("腾讯财经"));
    QVERIFY(infoValue(page, QStringLiteral("行情更新")) != QStringLiteral("等待更新"));

    // 241 minutes from 10.00 to 12.40; the previous close does not widen the range text.
    const ChartCardTexts &texts = chartCard(page)->texts();
    QCOMPARE(texts.subtitle, QStringLiteral("2024-05-06"));
    // The range covers only the minutes' own values, 10.00 to 12.40.
    QCOMPARE(texts.priceRange, QStringLiteral("最低 10.00   最高 12.40"));
    QCOMPARE(texts.rangeLatest, QStringLiteral("最新 12.40"));
    QCOMPARE(chartCard(page)->intradayChart()->series()->points.size(), 241);
    QCOMPARE(backs.size(), 0);
}

void StockDetailViewTest::quantities_data()
{
    QTest::addColumn<std::optional<double>>("volume");
    QTest::addColumn<QString>("text");
    // 亿 is a hundred million, so 123,000,000 reads 1.23 亿.
    QTest::newRow("a hundred and twenty-three million") << std::optional<double>(123000000) << "1.23 亿";
    // 99999 is 9.9999 万, which rounds to 10.00 万 rather than being shown in plain units.
    QTest::newRow("just under a hundred thousand") << std::optional<double>(99999) << "10.00 万";
    // Below ten thousand, the number is shown whole with a thousands separator.
    QTest::newRow("just under ten thousand") << std::optional<double>(9999) << "9,999";
    QTest::newRow("minus twenty thousand") << std::optional<double>(-20000) << "-2.00 万";
    QTest::newRow("missing") << std::optional<double>() << "—";
}

void StockDetailViewTest::quantities()
{
    QFETCH(std::optional<double>, volume);
    QFETCH(QString, text);
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    harness.quoteProvider->fetches.answer = [&](const QList<Stock> &stocks) {
        StockQuote quote = makeQuote(stocks.first(), 10);
        quote.volume = volume;
        // The amount is given the same value, so both tiles must show the same text.
        quote.amount = volume;
        return QuoteResults{{stocks.first().id, quote}};
    };
    // An empty intraday answer, so only the quote affects the tiles.
    harness.intradayProvider->fetches.answer = [](const QList<Stock> &) { return IntradayResults(); };
    StockDetailView page(store, harness.settings, stock.id);
    QCoro::waitFor(store.refresh());
    settle();
    QCOMPARE(tileValue(page, QStringLiteral("成交量")), text);
    QCOMPARE(tileValue(page, QStringLiteral("成交额")), text);
}

void StockDetailViewTest::periodsLoadThroughTheStore()
{
    // No answerEverythingAtOnce: each K-line reply stays pending until the test completes it by
    // hand.
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    StockDetailView page(store, harness.settings, stock.id);
    page.resize(900, 1400);
    page.show();
    settle();
    // The intraday series comes from the refresh; nothing is loaded for it.
    QCOMPARE(harness.kLineProvider->fetches.calls.size(), 0);

    clickPeriod(page, StockChartPeriod::day);
    QCOMPARE(store.navigation().selectedChartPeriod(), StockChartPeriod::day);
    settle();
    QCOMPARE(harness.kLineProvider->fetches.calls.size(), 1);
    QCOMPARE(harness.kLineProvider->fetches.calls[0].request.period, StockChartPeriod::day);
    // While the day load is pending, the page reports refreshing, shows the K-line chart in its
    // loading state, and shows a loading subtitle.
    QVERIFY(page.isRefreshing());
    QVERIFY(chartCard(page)->kLineChart()->isVisible());
    QVERIFY(!chartCard(page)->intradayChart()->isVisible());
    QVERIFY(chartCard(page)->kLineChart()->isLoading());
    QCOMPARE(chartCard(page)->texts().subtitle, QStringLiteral("正在加载历史行情…"));
    QCOMPARE(chartCard(page)->texts().rangeStart, QStringLiteral("—"));

    // Away and back while the load runs: the store folds the second request into the first.
    clickPeriod(page, StockChartPeriod::week);
    settle();
    clickPeriod(page, StockChartPeriod::day);
    settle();
    // Week asks once. Coming back to day, while its load is still pending, starts no third
    // request.
    QCOMPARE(harness.kLineProvider->fetches.calls.size(), 2);
    QCOMPARE(harness.kLineProvider->fetches.calls[1].request.period, StockChartPeriod::week);

    // 500 candles give the default window of the latest 80: 420 to 499.
    harness.kLineProvider->fetches.calls[0].reply->complete(makeCandles(stock, StockChartPeriod::day, 500));
    settle();
    QVERIFY(!chartCard(page)->kLineChart()->isLoading());
    QCOMPARE(chartCard(page)->kLineChart()->viewport(), (ChartViewport{420, 80}));
    const ChartCardTexts &texts = chartCard(page)->texts();
    QCOMPARE(texts.title, QStringLiteral("日 K 走势"));
    // The latest 80 of 500 daily candles from 2020-01-01.
    QCOMPARE(texts.subtitle, QStringLiteral("02/24/2021 – 05/14/2021"));
    QCOMPARE(texts.rangeLatest, QStringLiteral("最新 11.00"));
    QCOMPARE(texts.priceRange, QStringLiteral("最低 9.00   最高 12.00"));

    // Cached: coming back to a loaded period asks nobody.
    clickPeriod(page, StockChartPeriod::intraday);
    settle();
    clickPeriod(page, StockChartPeriod::day);
    settle();
    QCOMPARE(harness.kLineProvider->fetches.calls.size(), 2);
    // Completes the week request too, so no load is left waiting when the test ends.
    harness.kLineProvider->fetches.calls[1].reply->complete(makeCandles(stock, StockChartPeriod::week, 30));
}

void StockDetailViewTest::theSamePeriodChangesNothing()
{
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    StockDetailView page(store, harness.settings, stock.id);
    page.show();
    settle();
    // The intraday period is already selected, so clicking it again must not emit a change or load
    // anything.
    QSignalSpy periods(&store.navigation(), &MainWindowNavigation::selectedChartPeriodChanged);
    clickPeriod(page, StockChartPeriod::intraday);
    settle();
    QCOMPARE(periods.size(), 0);
    QCOMPARE(harness.kLineProvider->fetches.calls.size(), 0);
}

void StockDetailViewTest::windowsAreKeptPerPeriodAndDay()
{
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    harness.answerEverythingAtOnce();
    // Day answers with 500 candles and every other period with 100. That gives day a default of
    // {420, 80} and week a default of {20, 80}.
    harness.kLineProvider->fetches.answer = [&](const KLineCall &call) {
        return makeCandles(stock, call.period, call.period == StockChartPeriod::day ? 500 : 100);
    };
    StockDetailView page(store, harness.settings, stock.id);
    page.resize(900, 1400);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QCoro::waitFor(store.refresh());
    settle();

    // Zoom the day in: the minute window is stored under the stock and the trading day.
    IntradayDetailChart *intraday = chartCard(page)->intradayChart();
    // One notch at x 0 keeps the left edge in place: 241 minutes zoom to 90%, 216.9, rounded to
    // 217, and the start stays 0.
    QWheelEvent wheel(QPointF(0, 50), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(fixture::child<ChartEventView>(intraday, "eventSurface"), &wheel);
    const IntradayViewportKey dayKey{stock.id, QStringLiteral("20240506")};
    QCOMPARE(store.chartViewports().intradayViewports().value(dayKey), (ChartViewport{0, 217}));

    // Daily candles: drag right by one slot to see an earlier candle.
    clickPeriod(page, StockChartPeriod::day);
    settle();
    KLineDetailChart *kLine = chartCard(page)->kLineChart();
    QCOMPARE(kLine->viewport(), (ChartViewport{420, 80}));
    const double slot = kLine->width() / 80.0;
    const QPoint start(200, 80);
    pointer::mouseMove(kLine, start);
    pointer::mousePress(kLine, Qt::LeftButton, {}, start);
    // Rounding the slot width up makes the drag at least one whole slot, so exactly one candle
    // moves: 420 to 419.
    pointer::mouseMove(kLine, start + QPoint(int(std::ceil(slot)), 0));
    pointer::mouseRelease(kLine, Qt::LeftButton, {}, start + QPoint(int(std::ceil(slot)), 0));
    // The drag is stored under the stock and the period as soon as the release happens.
    QCOMPARE(store.chartViewports().kLineViewports().value(KLineViewportKey{stock.id, StockChartPeriod::day}),
             (ChartViewport{419, 80}));
    settle();
    // The window no longer ends at the latest candle, so its last value is labelled 区间末值.
    QCOMPARE(chartCard(page)->texts().rangeLatest.left(4), QStringLiteral("区间末值"));

    // Weekly candles have their own window; the daily one is still there when we come back.
    clickPeriod(page, StockChartPeriod::week);
    settle();
    // Week shows its own default. The daily window survives the switch, and so does the intraday
    // zoom.
    QCOMPARE(kLine->viewport(), (ChartViewport{20, 80}));
    clickPeriod(page, StockChartPeriod::day);
    settle();
    QCOMPARE(kLine->viewport(), (ChartViewport{419, 80}));
    clickPeriod(page, StockChartPeriod::intraday);
    settle();
    QCOMPARE(intraday->viewport(), (ChartViewport{0, 217}));
}

void StockDetailViewTest::escapeGoesBackUnlessADialogIsOpen()
{
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    QWidget window;
    auto *page = new StockDetailView(store, harness.settings, stock.id, &window);
    window.resize(900, 700);
    page->resize(900, 700);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy backs(page, &StockDetailView::backRequested);

    // The page is a child of the window, so Escape pressed on the window still asks to go back.
    // The back button asks a second time.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(backs.size(), 1);
    QTest::mouseClick(fixture::child<KestrionHeaderIconButton>(page, "backButton"), Qt::LeftButton);
    QCOMPARE(backs.size(), 2);

    // A sheet over the window takes Escape for itself.
    QDialog sheet(&window);
    // With a window-modal dialog open, the dialog handles Escape and the page emits nothing.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QCOMPARE(backs.size(), 2);
}

void StockDetailViewTest::bellAsksForTheEditor()
{
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    StockDetailView page(store, harness.settings, stock.id);
    page.show();
    QSignalSpy editors(&page, &StockDetailView::alertEditorRequested);
    QTest::mouseClick(fixture::child<KestrionHeaderIconButton>(&page, "alertButton"), Qt::LeftButton);
    QCOMPARE(editors.size(), 1);
    // The request carries the id of the shown stock.
    QCOMPARE(editors.first().first().toUuid(), stock.id);
}

void StockDetailViewTest::refreshReloadsTheShownPeriod()
{
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    harness.answerEverythingAtOnce();
    harness.kLineProvider->fetches.answer = [&](const KLineCall &call) { return makeCandles(stock, call.period, 100); };
    // Month is selected before the page is built, so showing the page loads month at once: one
    // call.
    store.navigation().setSelectedChartPeriod(StockChartPeriod::month);
    StockDetailView page(store, harness.settings, stock.id);
    page.show();
    settle();
    QCOMPARE(harness.kLineProvider->fetches.calls.size(), 1);

    QTest::mouseClick(fixture::child<KestrionHeaderIconButton>(&page, "refreshButton"), Qt::LeftButton);
    // The refresh reloads the shown period, a second month call, along with one quote fetch. QTRY
    // waits because the reload is asynchronous.
    QTRY_COMPARE(harness.kLineProvider->fetches.calls.size(), 2);
    QCOMPARE(harness.quoteProvider->fetches.calls.size(), 1);
    QCOMPARE(harness.kLineProvider->fetches.calls[1].request.period, StockChartPeriod::month);
}

QTEST_MAIN(StockDetailViewTest)
#include "tst_StockDetailView.moc"

void StockDetailViewTest::readByAssistiveTechnology_data()
{
    QTest::addColumn<StockChartPeriod>("period");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QStringList>("segments");

    // The picker's segments are read by name, and the selected one gets " checked".
    QTest::newRow("intraday") << StockChartPeriod::intraday
                              << QStringLiteral(
                                     "Chart 当日分时曲线 = 当前区间开端 10.00，末值 12.40，最低 10.00，最高 12.40")
                              << QStringList{QStringLiteral("分时 checked"), QStringLiteral("日 K"),
                                             QStringLiteral("周 K"), QStringLiteral("月 K"), QStringLiteral("年 K")};
    QTest::newRow("day") << StockChartPeriod::day
                         << QStringLiteral("Chart 日 K图 = 当前区间收盘 11.00，最低 9.00，最高 12.00")
                         << QStringList{QStringLiteral("分时"), QStringLiteral("日 K checked"), QStringLiteral("周 K"),
                                        QStringLiteral("月 K"), QStringLiteral("年 K")};
}

void StockDetailViewTest::readByAssistiveTechnology()
{
    QFETCH(StockChartPeriod, period);
    QFETCH(QString, chart);
    QFETCH(QStringList, segments);

    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    harness.answerEverythingAtOnce();
    StockDetailView page(store, harness.settings, stock.id);
    page.resize(900, 1400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCoro::waitFor(store.refresh());
    settle();
    if (period != StockChartPeriod::intraday) {
        clickPeriod(page, period);
        settle();
        // Completes the load the click started, so the chart has candles to summarize.
        harness.kLineProvider->fetches.calls.last().reply->complete(makeCandles(stock, period, 500));
        settle();
    }

    // The chart is one element, read as its name and summary; its event surface is not read.
    DetailChartView *shown = period == StockChartPeriod::intraday
        ? static_cast<DetailChartView *>(chartCard(page)->intradayChart())
        : static_cast<DetailChartView *>(chartCard(page)->kLineChart());
    QAccessibleInterface *chartElement = QAccessible::queryAccessibleInterface(shown);
    QCOMPARE(accessibletree::describe(chartElement), chart);
    // No children: the event surface is not exposed to assistive technology.
    QCOMPARE(chartElement->childCount(), 0);

    // Five buttons that select their period; the shown one is checked and selected.
    QAccessibleInterface *picker = QAccessible::queryAccessibleInterface(chartCard(page)->picker());
    QStringList read;
    for (int i = 0; i < picker->childCount(); ++i) {
        QAccessibleInterface *segment = picker->child(i);
        QCOMPARE(segment->role(), QAccessible::Button);
        QCOMPARE(accessibletree::actions(segment), QStringList{QAccessibleActionInterface::pressAction()});
        // Checked and selected always agree, and each segment's index matches where the picker
        // lists it.
        QCOMPARE(segment->state().checked, segment->state().selected);
        QCOMPARE(picker->indexOfChild(segment), i);
        read.append(segment->text(QAccessible::Name) + (segment->state().checked ? QStringLiteral(" checked") : ""));
    }
    QCOMPARE(read, segments);
    QAccessibleInterface *week = picker->child(2);
    // Pressing through the accessibility action selects week, as a click would.
    week->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(store.navigation().selectedChartPeriod(), StockChartPeriod::week);
    settle();
    // No load is left waiting.
    harness.kLineProvider->fetches.calls.last().reply->complete(makeCandles(stock, StockChartPeriod::week, 30));
    settle();

    // The painted texts are read as they show; the header buttons by their help texts.
    const QStringList names = accessibletree::shownNames(&page);
    for (const QString &text :
         {QStringLiteral("贵州茅台"), QStringLiteral("10.00"), QStringLiteral("+0.50%"), QStringLiteral("返回股票列表"),
          QStringLiteral("创建行情提醒"), QStringLiteral("刷新行情")})
        QVERIFY2(names.contains(text), qPrintable(text + QStringLiteral(" in ") + names.join(u'|')));
    for (const OverviewTile &tile : fixture::child<QuoteOverviewGrid>(&page, "overviewGrid")->tiles()) {
        const qsizetype title = names.indexOf(tile.title);
        // Each tile's value is read directly after its title.
        QVERIFY2(title >= 0 && names.value(title + 1) == tile.value, qPrintable(tile.title));
    }
    // The section titles are the kit's labels, read with a text interface as a QLabel is.
    QAccessibleInterface *title = accessibletree::find(&page, QAccessible::StaticText, QStringLiteral("行情概览"));
    QVERIFY(title && title->textInterface());
    QCOMPARE(title->textInterface()->text(0, title->textInterface()->characterCount()), QStringLiteral("行情概览"));
    // Decorations are not read.
    for (QWidget *tile : page.findChildren<QWidget *>()) {
        // Every widget marked decorative must report itself invisible to assistive technology.
        if (accessibleelements::isDecorative(tile))
            QVERIFY(QAccessible::queryAccessibleInterface(tile)->state().invisible);
    }
}

void StockDetailViewTest::periodPickerTakesTheKeyboard()
{
    StoreHarness harness;
    const Stock stock = maotai();
    WatchlistStore &store = harness.makeStore({stock});
    StockDetailView page(store, harness.settings, stock.id);
    page.resize(900, 1400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    settle();
    ChartPeriodPicker *picker = chartCard(page)->picker();
    // The picker accepts Tab focus. Once it has focus, the focused child is the selected segment,
    // first the intraday segment at index 0.
    QVERIFY(picker->focusPolicy() & Qt::TabFocus);
    picker->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(picker->hasFocus());
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(picker);
    QCOMPARE(element->focusChild(), element->child(0));

    // Right moves the selection to the next period, day, and starts its load. Once that completes,
    // focus follows to segment 1.
    QTest::keyClick(picker, Qt::Key_Right);
    QCOMPARE(store.navigation().selectedChartPeriod(), StockChartPeriod::day);
    settle();
    QCOMPARE(harness.kLineProvider->fetches.calls.size(), 1);
    harness.kLineProvider->fetches.calls.last().reply->complete(makeCandles(stock, StockChartPeriod::day, 30));
    settle();
    QCOMPARE(picker->selectedPeriod(), StockChartPeriod::day);
    QCOMPARE(element->focusChild(), element->child(1));
    QVERIFY(element->child(1)->state().focused);

    QTest::keyClick(picker, Qt::Key_Left);
    QCOMPARE(store.navigation().selectedChartPeriod(), StockChartPeriod::intraday);
    // The first period has nothing before it.
    settle();
    // Left on the first period stays put: no wrap to the last period.
    QTest::keyClick(picker, Qt::Key_Left);
    QCOMPARE(store.navigation().selectedChartPeriod(), StockChartPeriod::intraday);
}
