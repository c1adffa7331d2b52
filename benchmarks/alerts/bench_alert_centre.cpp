// The alert centre with 5,000 rules: the time to open the section (build, show, first paint)
// and the time the section spends on one refresh of every quote while it is shown (its queued
// updates and the repaint afterwards), beside a plain QListView of the same texts that follows
// the same store, as the floor. `bench_alert_centre [RULES] [RUNS]`.

#include "alerts/StockAlertNotifying.h"
#include "alerts/StockAlertPersistence.h"
#include "alerts/StockAlertStore.h"
#include "alertviews/AlertCenterView.h"
#include "alertviews/AlertRuleStatus.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPointer>
#include <QSettings>
#include <QStringListModel>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int stockCount = 250;

/// Quotes for every stock at once; each call moves every price a little.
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

class NoSeries final : public StockIntradayProvider, public StockKLineProvider
{
public:
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock>) override { co_return IntradayResults(); }
    QCoro::Task<KLineSeries> fetchKLineSeries(Stock stock, StockChartPeriod period) override
    {
        co_return KLineSeries{stock.symbol, period, {}, QuoteSource::tencent};
    }
};

class AllowingNotifier final : public StockAlertNotifying
{
public:
    QCoro::Task<StockAlertAuthorization> refreshAuthorization() override { co_return StockAlertAuthorization::allowed; }
    QCoro::Task<StockAlertAuthorization> requestAuthorization() override { co_return StockAlertAuthorization::allowed; }
    QCoro::Task<void> deliver(StockAlertRule, Stock, StockQuote) override { co_return; }
};

/// Rules far from every price, so that none fires: armed, switched off and fired ones.
QList<StockAlertRule> rulesFor(const QList<Stock> &stocks, int count)
{
    static const StockAlertCondition conditions[] = {StockAlertCondition::priceAbove, StockAlertCondition::priceBelow,
                                                     StockAlertCondition::percentRise,
                                                     StockAlertCondition::percentFall};
    QList<StockAlertRule> rules;
    for (int i = 0; i < count; ++i) {
        StockAlertRule rule;
        rule.id = QUuid::createUuid();
        rule.stockID = stocks.at(i % stocks.size()).id;
        rule.condition = conditions[i % 4];
        rule.threshold = rule.condition == StockAlertCondition::priceBelow ? 0.5 : 90000 + i;
        rule.isEnabled = i % 5 != 0;
        rule.createdAt = 700000000.0 + i;
        if (i % 10 == 0)
            rule.triggeredAt = 700100000.0 + i;
        rules.append(rule);
    }
    return rules;
}

/// The floor: one QListView over a QStringListModel with each rule's texts, renewed from the
/// stores once per turn.
class PlainRuleList final : public QListView
{
public:
    PlainRuleList(WatchlistStore &store, StockAlertStore &alerts)
        : m_store(store)
        , m_alerts(alerts)
    {
        setModel(&m_model);
        setUniformItemSizes(true);
        const auto later = [this] {
            if (!m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(
                    this, [this] { renew(); }, Qt::QueuedConnection);
            }
        };
        connect(&store, &WatchlistStore::quotesChanged, this, later);
        connect(&alerts, &StockAlertStore::rulesChanged, this, later);
        renew();
    }

private:
    void renew()
    {
        m_pending = false;
        QHash<QUuid, QString> names;
        for (const Stock &stock : m_store.stocks())
            names.insert(stock.id, stock.name + u' ' + stock.symbol);
        QStringList texts;
        const QList<StockAlertRule> rules = sortedAlertRules(m_alerts.rules());
        texts.reserve(rules.size());
        for (const StockAlertRule &rule : rules) {
            QString text = names.value(rule.stockID) + u'\n' + rule.summaryText() + u'\n'
                + alertRuleStatusText(rule, m_alerts.isGloballyEnabled());
            if (const auto quote = m_store.quotes().constFind(rule.stockID); quote != m_store.quotes().constEnd())
                text += u'\n' + StockAlertRule::currentValueText(rule.condition, *quote);
            texts.append(text);
        }
        m_model.setStringList(texts);
    }

    WatchlistStore &m_store;
    StockAlertStore &m_alerts;
    QStringListModel m_model;
    bool m_pending = false;
};

struct Fixture
{
    QTemporaryDir folder;
    QSettings defaults{folder.filePath(QStringLiteral("d.ini")), QSettings::IniFormat};
    SettingsStore settings{&defaults};
    AllowingNotifier notifier;
    std::unique_ptr<StockAlertStore> alerts;
    std::unique_ptr<WatchlistStore> store;

    explicit Fixture(int ruleCount)
    {
        QList<Stock> stocks;
        for (int i = 0; i < stockCount; ++i)
            stocks.append(Stock{QUuid::createUuid(), QString::number(600000 + i), QStringLiteral("股票%1").arg(i),
                                StockMarket::shanghai, i, 700000000.0});
        const WatchlistPersistence file(folder.path());
        file.save(stocks);
        const StockAlertPersistence rules = StockAlertPersistence::inDirectory(folder.path());
        rules.save(rulesFor(stocks, ruleCount));
        alerts = std::make_unique<StockAlertStore>(&notifier, rules, &defaults,
                                                   QStringLiteral("stockAlertsGloballyEnabled"));
        auto series = std::make_shared<NoSeries>();
        store =
            std::make_unique<WatchlistStore>(settings, *alerts, std::make_shared<MovingQuotes>(), series, series, file);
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
/// update after the stores' signals.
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
double openOnce(Make make, std::unique_ptr<QWidget> &view)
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
std::pair<double, double> measure(Fixture &fixture, int runs, Make make)
{
    std::vector<double> opens;
    std::vector<double> refreshes;
    for (int i = 0; i < runs; ++i) {
        std::unique_ptr<QWidget> view;
        opens.push_back(openOnce(make, view));
        refreshes.push_back(refreshOnce(*fixture.store, *view));
    }
    return {median(opens), median(refreshes)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList arguments = QCoreApplication::arguments();
    const int ruleCount = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 5000;
    const int runs = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 5;

    Fixture fixture(ruleCount);
    const auto [centreOpen, centreRefresh] = measure(
        fixture, runs, [&] { return new AlertCenterView(*fixture.store, *fixture.alerts, fixture.notifier, {}); });
    const auto [plainOpen, plainRefresh] =
        measure(fixture, runs, [&] { return new PlainRuleList(*fixture.store, *fixture.alerts); });

    std::printf("%d rules, median of %d runs (ms)\n", ruleCount, runs);
    std::printf("%-30s %10s %10s\n", "", "open", "refresh");
    std::printf("%-30s %10.2f %10.2f\n", "alert centre", centreOpen, centreRefresh);
    std::printf("%-30s %10.2f %10.2f\n", "plain QListView (floor)", plainOpen, plainRefresh);
    std::printf("%-30s %10.2f %10.2f\n", "ratio centre / floor", centreOpen / plainOpen, centreRefresh / plainRefresh);
    return 0;
}
