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

#include "ViewBenchHarness.h"

#include <QApplication>
#include <QListView>
#include <QSettings>
#include <QStringListModel>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int stockCount = 250;

/// Rules far from every price, so that none fires: armed, switched off and fired ones.
QList<StockAlertRule> rulesFor(const QList<Stock> &stocks, int count)
{
    // Conditions cycle by i % 4, so rule 0 is priceAbove, rule 1 priceBelow, rule 2 percentRise,
    // rule 3 percentFall, and rule 4 starts again.
    static const StockAlertCondition conditions[] = {StockAlertCondition::priceAbove, StockAlertCondition::priceBelow,
                                                     StockAlertCondition::percentRise,
                                                     StockAlertCondition::percentFall};
    QList<StockAlertRule> rules;
    for (int i = 0; i < count; ++i) {
        StockAlertRule rule;
        rule.id = QUuid::createUuid();
        // Rules are spread round-robin over the 250 stocks, so with 5,000 rules each stock carries
        // 20 of them.
        rule.stockID = stocks.at(i % stocks.size()).id;
        rule.condition = conditions[i % 4];
        // priceBelow gets 0.5 and every other condition gets 90000 + i, so rule 1 waits for a
        // price under 0.5 and rule 0 for one above 90000.
        rule.threshold = rule.condition == StockAlertCondition::priceBelow ? 0.5 : 90000 + i;
        // Every fifth rule (i = 0, 5, 10, …) is switched off; with 5,000 rules that is 1,000 of
        // them.
        rule.isEnabled = i % 5 != 0;
        rule.createdAt = 700000000.0 + i;
        // Every tenth rule also carries a trigger time, so rules 0, 10, 20, … are both switched
        // off and fired; that is 500 of 5,000.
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
        // Coalesces bursts: the first quotesChanged or rulesChanged queues one renew for the next
        // event-loop turn, and later signals in the same turn find m_pending set and queue nothing
        // more.
        const auto later = [this] {
            if (!m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(
                    this, [this] { renew(); }, Qt::QueuedConnection);
            }
        };
        connect(&store, &WatchlistStore::quotesChanged, this, later);
        connect(&alerts, &StockAlertStore::rulesChanged, this, later);
        // Fills the model before the first show, so the open time includes building every text, as
        // it does for the centre.
        renew();
    }

private:
    void renew()
    {
        // Cleared first, so a signal that arrives after this renew queues a fresh one instead of
        // being lost.
        m_pending = false;
        QHash<QUuid, QString> names;
        for (const Stock &stock : m_store.stocks())
            names.insert(stock.id, stock.name + u' ' + stock.symbol);
        QStringList texts;
        const QList<StockAlertRule> rules = sortedAlertRules(m_alerts.rules());
        texts.reserve(rules.size());
        for (const StockAlertRule &rule : rules) {
            // A rule whose stock is not in the watchlist gets an empty name from value(), not a
            // failure.
            QString text = names.value(rule.stockID) + u'\n' + rule.summaryText() + u'\n'
                + alertRuleStatusText(rule, m_alerts.isGloballyEnabled());
            // The current-value line is added only when the store holds a quote for the rule's
            // stock; otherwise the row has three lines.
            if (const auto quote = m_store.quotes().constFind(rule.stockID); quote != m_store.quotes().constEnd())
                text += u'\n' + StockAlertRule::currentValueText(rule.condition, *quote);
            texts.append(text);
        }
        // Replaces the whole list on every renew, so one refresh rebuilds all rows rather than
        // only the changed ones.
        m_model.setStringList(texts);
    }

    WatchlistStore &m_store;
    StockAlertStore &m_alerts;
    QStringListModel m_model;
    bool m_pending = false;
};

// Members are built in declaration order: the folder exists before the INI path inside it,
// defaults before settings, and the notifier before the alert store; store is destroyed before
// alerts, which it was given by reference.
struct Fixture
{
    QTemporaryDir folder;
    QSettings defaults{folder.filePath(QStringLiteral("d.ini")), QSettings::IniFormat};
    SettingsStore settings{&defaults};
    benchharness::StandInNotifier notifier{StockAlertAuthorization::allowed};
    std::unique_ptr<StockAlertStore> alerts;
    std::unique_ptr<WatchlistStore> store;

    explicit Fixture(int ruleCount)
    {
        const QList<Stock> stocks = benchharness::numberedStocks(stockCount);
        const StockAlertPersistence rules = StockAlertPersistence::inDirectory(folder.path());
        // The rules go to disk before the alert store is built, so the store starts with them from
        // the file.
        rules.save(rulesFor(stocks, ruleCount));
        alerts = std::make_unique<StockAlertStore>(&notifier, rules, &defaults,
                                                   QStringLiteral("stockAlertsGloballyEnabled"));
        store = benchharness::refreshedStore(folder.path(), stocks, settings, *alerts, std::make_shared<NoIntraday>());
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Offscreen only when the caller has not chosen a platform, so a real display can still be
    // used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchharness::TimingApplication app(argc, argv);
    // Fusion gives both views the same style whatever the platform's default.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList arguments = QCoreApplication::arguments();
    // A non-numeric argument reads as 0 and is raised to 1, so "bench_alert_centre abc" runs with
    // one rule; with no argument, 5,000 rules and 5 runs.
    const int ruleCount = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 5000;
    const int runs = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 5;

    Fixture fixture(ruleCount);
    // Both views follow the same fixture's stores, the centre measured first and the plain list
    // second.
    const auto [centreOpen, centreRefresh] = benchharness::measureOpenAndRefresh(*fixture.store, runs, [&] {
        return new AlertCenterView(*fixture.store, *fixture.alerts, fixture.notifier, {});
    });
    const auto [plainOpen, plainRefresh] = benchharness::measureOpenAndRefresh(
        *fixture.store, runs, [&] { return new PlainRuleList(*fixture.store, *fixture.alerts); });

    std::printf("%d rules, median of %d runs (ms)\n", ruleCount, runs);
    std::printf("%-30s %10s %10s\n", "", "open", "refresh");
    std::printf("%-30s %10.2f %10.2f\n", "alert centre", centreOpen, centreRefresh);
    std::printf("%-30s %10.2f %10.2f\n", "plain QListView (floor)", plainOpen, plainRefresh);
    // Above 1 means the centre is slower than the floor; an open of 12 ms against 3 ms prints
    // 4.00.
    std::printf("%-30s %10.2f %10.2f\n", "ratio centre / floor", centreOpen / plainOpen, centreRefresh / plainRefresh);
    return 0;
}
