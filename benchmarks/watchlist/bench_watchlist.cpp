// The watchlist pane with 200 stocks: the time to build and first paint the page, and the time
// from a refresh of 200 quotes to the repainted page (less the store's own share, measured
// with no view at all), beside the same list made of plain QLabel
// rows (name, price, change, percent) that follow the same store, as the floor.

#include "alerts/StockAlertNotifying.h"
#include "alerts/StockAlertStore.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"
#include "watchlist/WatchlistView.h"

#include "core/Formatting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int stockCount = 200;
constexpr int repetitions = 9;

/// Quotes and minute lines for every stock at once; each call moves every price.
class MovingQuotes final : public StockQuoteProvider
{
public:
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks) override
    {
        ++m_round;
        QuoteResults results;
        for (qsizetype i = 0; i < stocks.size(); ++i) {
            StockQuote quote;
            quote.symbol = stocks[i].symbol;
            quote.name = stocks[i].name;
            quote.price = 10 + double(i) + 0.01 * m_round;
            quote.change = std::sin(double(i + m_round)) * 0.5;
            quote.changePercent = quote.change * 2;
            quote.updateTime = QDateTime::currentDateTimeUtc();
            results.insert(stocks[i].id, Result<StockQuote>(quote));
        }
        co_return results;
    }

private:
    int m_round = 0;
};

class MinuteLines final : public StockIntradayProvider
{
public:
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock> stocks) override
    {
        ++m_round;
        IntradayResults results;
        for (const Stock &stock : stocks) {
            IntradaySeries series;
            series.symbol = stock.symbol;
            series.tradingDate = QStringLiteral("2024-05-06");
            const QDateTime open(QDate(2024, 5, 6), QTime(1, 30), Qt::UTC);
            for (int minute = 0; minute < 241; ++minute)
                series.points.append(IntradayPoint{open.addSecs(60 * minute), 10 + std::sin(minute / 20.0 + m_round)});
            results.insert(stock.id, Result<IntradaySeries>(series));
        }
        co_return results;
    }

private:
    int m_round = 0;
};

class NoKLines final : public StockKLineProvider
{
public:
    QCoro::Task<KLineSeries> fetchKLineSeries(Stock stock, StockChartPeriod period) override
    {
        co_return KLineSeries{stock.symbol, period, {}, QuoteSource::tencent};
    }
};

class QuietNotifier final : public StockAlertNotifying
{
public:
    QCoro::Task<StockAlertAuthorization> refreshAuthorization() override { co_return StockAlertAuthorization::denied; }
    QCoro::Task<StockAlertAuthorization> requestAuthorization() override { co_return StockAlertAuthorization::denied; }
    QCoro::Task<void> deliver(StockAlertRule, Stock, StockQuote) override { co_return; }
};

/// The floor: the same rows as QLabels in a scroll area of the pane list's height, updated
/// from the store once per turn.
class PlainLabelList final : public QScrollArea
{
public:
    explicit PlainLabelList(WatchlistStore &store)
        : m_store(store)
    {
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        rows->setSpacing(0);
        for (int i = 0; i < store.stocks().size(); ++i) {
            auto *row = new QWidget;
            row->setFixedHeight(58);
            auto *columns = new QHBoxLayout(row);
            QList<QLabel *> labels;
            for (int column = 0; column < 4; ++column) {
                auto *label = new QLabel;
                columns->addWidget(label, column == 0 ? 1 : 0);
                labels.append(label);
            }
            m_labels.append(labels);
            rows->addWidget(row);
        }
        setWidget(content);
        setWidgetResizable(true);
        setFixedHeight(420);
        QObject::connect(&store, &WatchlistStore::changed, this, [this] {
            if (!m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(
                    this, [this] { update(); }, Qt::QueuedConnection);
            }
        });
        update();
    }

private:
    void update()
    {
        m_pending = false;
        const QList<Stock> &stocks = m_store.stocks();
        for (qsizetype i = 0; i < stocks.size() && i < m_labels.size(); ++i) {
            const std::optional<StockQuote> quote = m_store.quotes().contains(stocks[i].id)
                ? std::optional(m_store.quotes().value(stocks[i].id))
                : std::nullopt;
            m_labels[i][0]->setText(stocks[i].name);
            m_labels[i][1]->setText(quote ? formatTwoDecimals(quote->price) : QStringLiteral("--.--"));
            m_labels[i][2]->setText(quote ? formatTwoDecimals(quote->change) : QStringLiteral("--"));
            m_labels[i][3]->setText(quote ? formatTwoDecimals(quote->changePercent) + u'%' : QStringLiteral("--%"));
        }
    }

    WatchlistStore &m_store;
    QList<QList<QLabel *>> m_labels;
    bool m_pending = false;
};

struct Fixture
{
    QTemporaryDir folder;
    QSettings defaults{folder.filePath(QStringLiteral("d.ini")), QSettings::IniFormat};
    SettingsStore settings{&defaults};
    QuietNotifier notifier;
    StockAlertStore alerts{&notifier, StockAlertPersistence::inDirectory(folder.path()), &defaults,
                           QStringLiteral("stockAlertsGloballyEnabled")};
    std::unique_ptr<WatchlistStore> store;

    Fixture()
    {
        QList<Stock> stocks;
        for (int i = 0; i < stockCount; ++i)
            stocks.append(Stock{QUuid::createUuid(), QString::number(600000 + i), QStringLiteral("股票%1").arg(i),
                                StockMarket::shanghai, i, 700000000.0});
        const WatchlistPersistence file(folder.path());
        file.save(stocks);
        store = std::make_unique<WatchlistStore>(settings, alerts, std::make_shared<MovingQuotes>(),
                                                 std::make_shared<MinuteLines>(), std::make_shared<NoKLines>(), file);
        QCoro::waitFor(store->refresh());
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

/// Adds up the time spent delivering queued calls to one object tree: a view's once-per-turn
/// update after the store's signals.
class TimingApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    QPointer<QObject> watched;
    qint64 spentNs = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall || !watched || !isWithin(receiver))
            return QApplication::notify(receiver, event);
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        spentNs += timer.nsecsElapsed();
        return result;
    }

private:
    bool isWithin(const QObject *object) const
    {
        for (; object; object = object->parent()) {
            if (object == watched)
                return true;
        }
        return false;
    }
};

TimingApplication *timingApp()
{
    return static_cast<TimingApplication *>(QCoreApplication::instance());
}

/// Builds, shows and paints the view; returns the time that took.
template<typename Make>
double buildOnce(Make make, std::unique_ptr<QWidget> &view)
{
    QElapsedTimer timer;
    timer.start();
    view.reset(make());
    view->resize(900, 760);
    view->show();
    QCoreApplication::processEvents();
    const QPixmap picture = view->grab();
    Q_UNUSED(picture);
    return elapsedMs(timer);
}

/// Refreshes all quotes; returns the time the view spent catching up, and painting afterwards.
double refreshOnce(WatchlistStore &store, QWidget &view)
{
    timingApp()->watched = &view;
    timingApp()->spentNs = 0;
    QCoro::waitFor(store.refresh());
    QCoreApplication::processEvents();
    const double caughtUp = double(timingApp()->spentNs) / 1e6;
    timingApp()->watched = nullptr;
    QElapsedTimer timer;
    timer.start();
    const QPixmap picture = view.grab();
    Q_UNUSED(picture);
    return caughtUp + elapsedMs(timer);
}

template<typename Make>
std::pair<double, double> measure(Fixture &fixture, Make make)
{
    std::vector<double> builds;
    std::vector<double> refreshes;
    for (int i = 0; i < repetitions; ++i) {
        std::unique_ptr<QWidget> view;
        builds.push_back(buildOnce(make, view));
        refreshes.push_back(refreshOnce(*fixture.store, *view));
    }
    return {median(builds), median(refreshes)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    Fixture fixture;
    const auto [paneBuild, paneRefresh] =
        measure(fixture, [&] { return new WatchlistView(*fixture.store, fixture.settings, fixture.alerts); });
    const auto [labelBuild, labelRefresh] = measure(fixture, [&] { return new PlainLabelList(*fixture.store); });

    std::printf("%d stocks, median of %d runs (ms)\n", stockCount, repetitions);
    std::printf("%-30s %10s %10s\n", "", "build", "refresh");
    std::printf("%-30s %10.2f %10.2f\n", "watchlist pane", paneBuild, paneRefresh);
    std::printf("%-30s %10.2f %10.2f\n", "plain QLabel rows (floor)", labelBuild, labelRefresh);
    std::printf("%-30s %10.2f %10.2f\n", "ratio pane / floor", paneBuild / labelBuild, paneRefresh / labelRefresh);
    return 0;
}
