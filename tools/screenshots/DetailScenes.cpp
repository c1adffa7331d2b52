// The stock detail page for every chart period, with the pointer resting on the chart, from a
// store whose providers answer at once with a made-up but plausible day and history.

#include "ScreenshotScene.h"

#include "core/SettingsStore.h"
#include "core/StockAlertEvaluating.h"
#include "core/WatchlistStore.h"
#include "detail/ChartEventView.h"
#include "detail/IntradayDetailChart.h"
#include "detail/KLineDetailChart.h"
#include "detail/StockChartCard.h"
#include "detail/StockDetailView.h"
#include "mainwindow/KestrionBackdrops.h"
#include "marketdata/records/ReferenceDate.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCoroTask>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <random>

namespace {

// One fixed id, shared by the stock saved to disk and the detail view built in buildPage, so the
// view finds its stock.
const QUuid stockID = QUuid::fromString(QStringLiteral("{6F1C2B7A-3D44-4E6B-9A51-0C2E8D7F1A23}"));

Stock maotai()
{
    return Stock{stockID,
                 QStringLiteral("600519"),
                 QStringLiteral("贵州茅台"),
                 StockMarket::shanghai,
                 0,
                 referencedate::secondsFrom(QDateTime(QDate(2024, 3, 18), QTime(10, 12), QTimeZone("Asia/Shanghai")))};
}

StockQuote quote()
{
    // The figures agree with one another: the change of 23.50 is 1688.00 − 1664.50, and 23.50 /
    // 1664.50 gives 1.41 percent.
    StockQuote q;
    q.symbol = QStringLiteral("600519");
    q.name = QStringLiteral("贵州茅台");
    q.price = 1688.00;
    q.change = 23.50;
    q.changePercent = 1.41;
    q.open = 1668.00;
    q.previousClose = 1664.50;
    q.high = 1695.80;
    q.low = 1660.20;
    q.volume = 2356400;
    q.amount = 3968000000;
    q.updateTime = QDateTime(QDate(2024, 5, 6), QTime(15, 0, 3), QTimeZone("Asia/Shanghai"));
    q.source = QuoteSource::tencent;
    return q;
}

/// One trading day of the Shanghai market: 9:30 to 11:30 and 13:00 to 15:00.
IntradaySeries day()
{
    IntradaySeries series;
    series.symbol = QStringLiteral("600519");
    series.tradingDate = QStringLiteral("20240506");
    series.previousClose = 1664.50;
    series.source = QuoteSource::tencent;
    const QTimeZone shanghai("Asia/Shanghai");
    // Seed 7 is fixed, so every run draws the same path and the picture stays the same.
    std::mt19937 random(7);
    std::normal_distribution<double> step(0.0, 1.1);
    double price = 1668.0;
    // 241 points: minutes 0 to 120 span 9:30 to 11:30, minute 121 maps to 13:01, and minute 240
    // lands on 15:00, so 13:00 itself gets no point.
    for (int minute = 0; minute <= 240; ++minute) {
        const QTime time =
            minute <= 120 ? QTime(9, 30).addSecs(60 * minute) : QTime(13, 0).addSecs(60 * (minute - 120));
        // A morning push, a dip after lunch, a close near the high.
        price += step(random) + 0.09 * std::sin(minute / 38.0) + (minute > 200 ? 0.12 : 0);
        series.points.append(
            IntradayPoint{QDateTime(QDate(2024, 5, 6), time, shanghai), std::round(price * 100) / 100});
    }
    return series;
}

/// A weekday on or before the date: candles are dated on trading days.
QDate tradingDayOnOrBefore(QDate date)
{
    // dayOfWeek is 6 for Saturday and 7 for Sunday, so a weekend steps back to Friday: Sunday
    // 2024-03-31 gives 2024-03-29. Only weekends are skipped.
    while (date.dayOfWeek() > 5)
        date = date.addDays(-1);
    return date;
}

/// The dates of `count` candles of the period, oldest first, the last one today (2024-05-06).
QList<QDate> candleDates(StockChartPeriod period, int count)
{
    const QDate today(2024, 5, 6);
    QList<QDate> dates;
    QDate date = today;
    for (int i = 0; i < count; ++i) {
        // Prepending while stepping backwards leaves the list oldest first; the date computed
        // after the last prepend goes unused.
        dates.prepend(date);
        switch (period) {
        case StockChartPeriod::week: date = date.addDays(-7); break;
        case StockChartPeriod::month:
            // Each earlier month closes on its last trading day.
            date = tradingDayOnOrBefore(QDate(date.year(), date.month(), 1).addDays(-1));
            break;
        // Each earlier year ends on its last weekday of December; 2023-12-31 is a Sunday, so
        // 2023-12-29 is used.
        case StockChartPeriod::year: date = tradingDayOnOrBefore(QDate(date.year() - 1, 12, 31)); break;
        // Every other period steps to the previous weekday: Monday 2024-05-06 is followed by
        // Friday 2024-05-03.
        default: date = tradingDayOnOrBefore(date.addDays(-1)); break;
        }
    }
    return dates;
}

KLineSeries candles(StockChartPeriod period)
{
    KLineSeries series;
    series.symbol = QStringLiteral("600519");
    series.period = period;
    series.source = period == StockChartPeriod::year ? QuoteSource::eastMoney : QuoteSource::tencent;
    const QTimeZone shanghai("Asia/Shanghai");
    // These defaults serve the day period and any other period not listed: 500 candles, one day
    // apart.
    int count = 500;
    int stepDays = 1;
    double volatility = 0.018;
    double drift = 0.0015;
    switch (period) {
    case StockChartPeriod::week: count = 260, stepDays = 7, volatility = 0.04, drift = 0.003; break;
    case StockChartPeriod::month: count = 120, stepDays = 30, volatility = 0.07, drift = 0.015; break;
    case StockChartPeriod::year: count = 23, stepDays = 365, volatility = 0.3, drift = 0.18; break;
    default: break;
    }
    // The seed depends on the period, so each period draws its own path, and the same one on every
    // run.
    std::mt19937 random(int(period) + 11);
    std::normal_distribution<double> move(0.0, volatility);
    std::uniform_real_distribution<double> reach(0.1, 0.9);
    const QList<QDate> dates = candleDates(period, count);
    double close = period == StockChartPeriod::year ? 80 : 1300;
    for (int i = 0; i < count; ++i) {
        // Each open gaps from the previous close by a quarter of a move; the close adds a full
        // move plus drift and is floored at 10 before scaling.
        const double open = close * (1 + move(random) / 4);
        close = std::max(10.0, open * (1 + move(random) + drift));
        // High and low reach beyond the candle body by 10 to 90 percent of the volatility.
        const double high = std::max(open, close) * (1 + volatility * reach(random));
        const double low = std::min(open, close) * (1 - volatility * reach(random));
        series.points.append(KLinePoint{QDateTime(dates.at(i), QTime(0, 0), shanghai), open, close, high, low,
                                        2.0e6 * stepDays * (0.6 + reach(random))});
    }
    // Scaled so that the history ends where today's quote stands.
    const double scale = (period == StockChartPeriod::year ? 1688.0 : 1664.5) / series.points.last().close;
    for (KLinePoint &point : series.points) {
        point.open *= scale;
        point.close *= scale;
        point.high *= scale;
        point.low *= scale;
    }
    return series;
}

class AnsweringQuotes final : public StockQuoteProvider
{
public:
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks, QPointer<HttpCancellation>) override
    {
        // The same quote answers for every stock asked about, keyed by that stock's id.
        QuoteResults results;
        for (const Stock &stock : stocks)
            results.insert(stock.id, quote());
        co_return results;
    }
};

class AnsweringIntraday final : public StockIntradayProvider
{
public:
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock> stocks) override
    {
        IntradayResults results;
        // Every stock asked about gets the same generated day.
        for (const Stock &stock : stocks)
            results.insert(stock.id, day());
        co_return results;
    }
};

class AnsweringKLines final : public StockKLineProvider
{
public:
    // The stock is ignored: only the period chooses the candles.
    QCoro::Task<KLineSeries> fetchKLineSeries(Stock, StockChartPeriod period) override { co_return candles(period); }
};

// Evaluation and removal do nothing, and no background refresh is requested, so the detail page
// runs without alerts.
class NoAlerts final : public StockAlertEvaluating
{
public:
    QCoro::Task<void> evaluate(UuidHash<StockQuote>, QList<Stock>) override { co_return; }
    void removeRules(const QUuid &) override {}
    bool wantsBackgroundRefresh() const override { return false; }
};

/// The stores behind one picture, kept alive by the page they feed.
class DetailFixture final : public QObject
{
public:
    explicit DetailFixture(ScreenshotContext &context)
        : settingsFile(context.folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , settings(&settingsFile)
    {
        // "Follow the system" reads the scene's palette, as the program reads the desktop.
        settings.setSystemDarkAppearanceProvider(&Theme::applicationPaletteIsDark);
        // The page as its users read it: dates, times and numbers in the Chinese locale.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        WatchlistPersistence persistence(context.folder.filePath(QStringLiteral("data")));
        // The watchlist on disk holds only this stock, written before the store is built on the
        // same persistence.
        persistence.save({maotai()});
        store = std::make_unique<WatchlistStore>(settings, alerts, std::make_shared<AnsweringQuotes>(),
                                                 std::make_shared<AnsweringIntraday>(),
                                                 std::make_shared<AnsweringKLines>(), persistence);
    }

    ~DetailFixture() override
    {
        // The store goes first, while the settings and alerts it was built on still exist, and
        // before the locale saved in previousLocale, taken before the constructor changed the
        // default, is restored.
        store.reset();
        QLocale::setDefault(previousLocale);
    }

    QLocale previousLocale;

    QSettings settingsFile;
    SettingsStore settings;
    NoAlerts alerts;
    std::unique_ptr<WatchlistStore> store;
};

/// The pane's backdrop of the main window, with the page on it.
class PaneBackdrop final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        kestrionbackdrop::paintDetail(painter, QRectF(rect()), Theme::isDark(this));
    }
};

QWidget *buildPage(ScreenshotContext &context, StockChartPeriod period, bool withData)
{
    auto *backdrop = new PaneBackdrop;
    // Built without a parent and then parented to the backdrop, so the backdrop's deletion takes
    // the fixture and its store with it.
    auto *fixture = new DetailFixture(context);
    fixture->setParent(backdrop);
    // The period is chosen before the refresh and before the view is built.
    fixture->store->navigation().setSelectedChartPeriod(period);
    // Without data the refresh never runs, and the view is built on a store that has fetched
    // nothing.
    if (withData)
        QCoro::waitFor(fixture->store->refresh());
    auto *layout = new QVBoxLayout(backdrop);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new StockDetailView(*fixture->store, fixture->settings, stockID));
    backdrop->resize(900, 1320);
    return backdrop;
}

/// The pointer comes to rest on the chart, as the window system would report it.
void hoverChart(QWidget *view, double fraction, double height)
{
    // The window is made active first, as the window system would do before it reports a pointer.
    view->activateWindow();
    QApplication::setActiveWindow(view);
    auto *card = view->findChild<StockChartCard *>();
    // The intraday chart when it is visible, otherwise the K-line chart, so whichever chart the
    // card shows receives the event.
    DetailChartView *chart =
        card->intradayChart()->isVisible() ? static_cast<DetailChartView *>(card->intradayChart()) : card->kLineChart();
    auto *surface = chart->findChild<ChartEventView *>(QStringLiteral("eventSurface"));
    // x is a fraction of the surface width and y a fixed height: an 800-wide surface with fraction
    // 0.62 puts the pointer at (496, 70).
    const QPointF position(surface->width() * fraction, height);
    QMouseEvent move(QEvent::MouseMove, position, surface->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers at once, so the chart has taken the move when hoverChart returns.
    QApplication::sendEvent(surface, &move);
}

struct PeriodScene
{
    const char *name;
    StockChartPeriod period;
    double hoverFraction;
    double hoverHeight;
};

// Runs once during static initialization; its only effect is to register the scenes.
const bool registered = [] {
    const PeriodScene scenes[] = {
        {"detail-intraday", StockChartPeriod::intraday, 0.62, 70}, {"detail-day", StockChartPeriod::day, 0.34, 90},
        {"detail-week", StockChartPeriod::week, 0.55, 60},         {"detail-month", StockChartPeriod::month, 0.81, 120},
        {"detail-year", StockChartPeriod::year, 0.47, 100},
    };
    for (const PeriodScene &scene : scenes) {
        // Each scene is copied into both lambdas, so they stay valid after the local array is
        // gone; the second lambda moves the pointer over the built page.
        ScreenshotRegistry::add({QString::fromLatin1(scene.name),
                                 [scene](ScreenshotContext &context) { return buildPage(context, scene.period, true); },
                                 [scene](QWidget *view) { hoverChart(view, scene.hoverFraction, scene.hoverHeight); }});
    }
    // Registered with no hover step, and built without a refresh, so the page shows before any
    // data has arrived.
    ScreenshotRegistry::add({QStringLiteral("detail-waiting"), [](ScreenshotContext &context) {
                                 return buildPage(context, StockChartPeriod::intraday, false);
                             }});
    return true;
}();

} // namespace
