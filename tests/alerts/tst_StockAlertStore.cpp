/*
 * Tests StockAlertStore against a fake notifier and a fresh temporary directory per test. They
 * cover evaluation, rule edits, the global switch kept in QSettings, notification permission, and
 * how the alerts file is saved and loaded. makeStore gives every store in a test the same
 * notifier, the same persistence directory and settings file, and a clock that moves on by 10 at
 * each read. FakeNotifier records its calls in order and, at each delivery, takes a snapshot of
 * the alerts file on disk, so tests can check that fired rules were saved before their
 * notification went out. failureOf runs a store call to the end and returns the kind of any
 * StockAlertStoreError.
 */
#include "alerts/StockAlertStore.h"
#include "alerts/StockAlertStoreError.h"
#include "support/AwaitTask.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The settings key the store reads and writes for the global switch. Tests preset or read it
// directly.
const QString switchKey = QStringLiteral("stockAlertsGloballyEnabled");

/// Lets a waiting notification post end.
class Gate final : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    // Each emission resumes a deliver that is waiting on the gate.
    void opened();
};

/// A notifier that answers at once (or, with a gate, each post when the gate opens) and writes down what it was asked,
/// together with the alerts file as it stood when each notification was posted.
class FakeNotifier final : public StockAlertNotifying
{
public:
    // What refreshAuthorization reports. Tests set it to stand for the current system permission.
    StockAlertAuthorization status = StockAlertAuthorization::allowed;
    /// What a permission request turns `status` into.
    StockAlertAuthorization answer = StockAlertAuthorization::allowed;
    // "refresh", "request" and "deliver", in call order. Tests clear it after setup, so only the
    // step under test shows.
    QStringList calls;
    struct Delivery
    {
        StockAlertRule rule;
        Stock stock;
        StockQuote quote;
        QList<StockAlertRule> fileAtPost;
    };
    QList<Delivery> deliveries;
    // Set in init to the same persistence the stores use, so load() reads the store's own file.
    std::optional<StockAlertPersistence> file;
    // Runs inside deliver, after the snapshot, so a test can change or destroy the store in the
    // middle of an evaluation.
    std::function<void(const StockAlertRule &)> duringDelivery;
    // While null, deliver finishes at once; otherwise it waits for the gate's next opened signal.
    QPointer<Gate> gate;
    /// Runs while the user is being asked, before the answer.
    std::function<void()> duringRequest;

    QCoro::Task<StockAlertAuthorization> refreshAuthorization() override
    {
        calls << QStringLiteral("refresh");
        co_return status;
    }
    QCoro::Task<StockAlertAuthorization> requestAuthorization() override
    {
        calls << QStringLiteral("request");
        if (duringRequest)
            duringRequest();
        // The answer becomes the new status, so a later refresh reports it too.
        status = answer;
        co_return status;
    }
    QCoro::Task<void> deliver(StockAlertRule rule, Stock stock, StockQuote quote) override
    {
        calls << QStringLiteral("deliver");
        // The file is read before any gate wait, so the snapshot shows the file as it was when the
        // post began.
        deliveries.append({rule, stock, quote, file ? file->load() : QList<StockAlertRule>{}});
        if (duringDelivery)
            duringDelivery(rule);
        if (gate)
            co_await qCoro(gate.data(), &Gate::opened);
    }
};

std::optional<StockAlertStoreError::Kind> failureOf(QCoro::Task<void> task)
{
    // Runs the task to completion and keeps either its value or its exception.
    const Result<std::monostate> outcome = fixture::waitForCompletion(std::move(task));
    if (outcome.hasValue())
        return std::nullopt;
    if (const auto error = outcome.errorAs<StockAlertStoreError>())
        return error->kind();
    // Any other exception is thrown again, so the test fails on it instead of reading as "no
    // failure".
    std::rethrow_exception(outcome.error());
}

// Overload for calls that throw directly instead of returning a task, such as updateRule.
std::optional<StockAlertStoreError::Kind> failureOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const StockAlertStoreError &error) {
        return error.kind();
    }
    return std::nullopt;
}

Stock makeStock(const QString &symbol)
{
    // Each call gets a fresh id, so two stocks with the same symbol still differ.
    return Stock{QUuid::createUuid(), symbol, symbol, StockMarket::shanghai, 0, 1000};
}

StockQuote quoteAt(double price, double changePercent = 0)
{
    StockQuote quote;
    quote.price = price;
    quote.changePercent = changePercent;
    return quote;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, which lets tests compare file contents
    // before and after.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

using Kind = StockAlertStoreError::Kind;

} // namespace

class TestStockAlertStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    FakeNotifier m_notifier;
    // Every clock read adds 10 and returns the new value, so m_clock always equals the last time
    // the store took.
    double m_clock = 0;

    StockAlertPersistence persistence() const { return StockAlertPersistence::inDirectory(m_dir->path()); }
    // The tests rely on inDirectory keeping its rules in this file.
    QString alertsPath() const { return m_dir->filePath(QStringLiteral("alerts.json")); }

    std::unique_ptr<StockAlertStore> makeStore()
    {
        return std::make_unique<StockAlertStore>(&m_notifier, persistence(), m_settings.get(), switchKey, nullptr,
                                                 [this] { return m_clock += 10; });
    }

    /// A store holding one armed rule of each given condition on the stock, quote at 10 / 0 %.
    std::unique_ptr<StockAlertStore> storeWithRules(const Stock &stock,
                                                    const QList<std::pair<StockAlertCondition, double>> &rules)
    {
        // Every rule is added against a quote at 10 and 0 %, so the caller's conditions must not
        // already hold there.
        auto store = makeStore();
        for (const auto &[condition, threshold] : rules) {
            const auto failure = failureOf(store->addRule(stock, condition, threshold, quoteAt(10)));
            // qFatal stops the whole run, because no test can go on without its setup.
            if (failure)
                qFatal("could not add a rule");
        }
        // Clears the permission refreshes made by the additions, so only the step under test shows
        // in calls.
        m_notifier.calls.clear();
        return store;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<QSettings>(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // A fresh notifier per test drops the gate, the callbacks and the recorded calls.
        m_notifier = FakeNotifier();
        m_notifier.file = persistence();
        m_clock = 0;
    }

    void rulesFiringTogetherAreAllSavedBeforeTheFirstPost()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        const Stock other = makeStock(QStringLiteral("000001"));
        // At 12 and +3 %, above 11 and rise 2 hold, while below 5 does not. The other stock's rule
        // would hold at 20, but that stock is not in the watchlist passed in.
        auto store = storeWithRules(stock,
                                    {{StockAlertCondition::priceAbove, 11},
                                     {StockAlertCondition::percentRise, 2},
                                     {StockAlertCondition::priceBelow, 5}});
        QVERIFY(failureOf(store->addRule(other, StockAlertCondition::priceAbove, 11, quoteAt(10))) == std::nullopt);
        m_notifier.calls.clear();
        const QList<StockAlertRule> before = store->rules();

        const StockQuote quote = quoteAt(12, 3);
        QSignalSpy rulesChanged(store.get(), &StockAlertStore::rulesChanged);
        // The other stock has a quote but is no longer in the watchlist.
        QCoro::waitFor(store->evaluate({{stock.id, quote}, {other.id, quoteAt(20)}}, {stock}));

        // One permission refresh per evaluation, then one deliver per fired rule.
        QCOMPARE(m_notifier.calls, (QStringList{"refresh", "deliver", "deliver"}));
        QCOMPARE(store->authorization(), StockAlertAuthorization::allowed);
        QCOMPARE(m_notifier.deliveries.size(), 2);
        const auto &first = m_notifier.deliveries[0];
        const auto &second = m_notifier.deliveries[1];
        QCOMPARE(first.rule.id, before[0].id);
        QCOMPARE(second.rule.id, before[1].id);
        QCOMPARE(first.stock, stock);
        QCOMPARE(first.quote, quote);
        // The delivered rule is already switched off and stamped.
        QCOMPARE(first.rule.isEnabled, false);
        // One evaluation, one firing time.
        QCOMPARE(first.rule.triggeredAt, std::optional<double>(m_clock));
        QCOMPARE(second.rule.triggeredAt, std::optional<double>(m_clock));

        // When the first notification went out, both rules were saved as fired.
        QCOMPARE(first.fileAtPost.size(), 4);
        QCOMPARE(first.fileAtPost[0], first.rule);
        QCOMPARE(first.fileAtPost[1], second.rule);
        QCOMPARE(first.fileAtPost[2], before[2]);

        QCOMPARE(store->rules()[0], first.rule);
        QCOMPARE(store->rules()[1], second.rule);
        QCOMPARE(store->rules()[2], before[2]);
        QCOMPARE(store->rules()[3], before[3]);
        // After the evaluation, the file matches the rules in memory.
        QCOMPARE(persistence().load(), store->rules());
        // The fired rules are switched off and stamped in one change.
        QCOMPARE(rulesChanged.count(), 1);
    }

    void manyRulesHoldingAtOnceAreWrittenOnce()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        QList<std::pair<StockAlertCondition, double>> rules;
        // The thresholds run from 11.00 to 11.99, so all 100 rules hold at 20.
        for (int i = 0; i < 100; ++i)
            rules.append({StockAlertCondition::priceAbove, 11 + i * 0.01});
        auto store = storeWithRules(stock, rules);

        // The kernel notes every file put in place by a rename, as it happens.
        const int watcher = inotify_init1(IN_NONBLOCK);
        QVERIFY(watcher >= 0);
        const auto closeWatcher = qScopeGuard([watcher] { close(watcher); });
        // IN_MOVED_TO counts each time alerts.json is put in place by a rename; the count of 1
        // assumes each save ends with one such rename.
        QVERIFY(inotify_add_watch(watcher, QFile::encodeName(m_dir->path()).constData(), IN_MOVED_TO) >= 0);

        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(20)}}, {stock}));

        int writes = 0;
        // The buffer is aligned for inotify_event records and holds many events per read.
        alignas(inotify_event) char buffer[64 * 1024];
        // The watcher does not block, so read returns -1 once no events are left, which ends the
        // loop.
        for (ssize_t length; (length = read(watcher, buffer, sizeof buffer)) > 0;) {
            for (ssize_t offset = 0; offset < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                // A record with len 0 has no name. The name is null-padded, so QByteArray stops at
                // the first null.
                if (event->len > 0 && QByteArray(event->name) == "alerts.json")
                    ++writes;
                // Each record is its fixed header followed by len name bytes.
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        // One hundred rules fired, yet the file was replaced only once.
        QCOMPARE(writes, 1);
        QCOMPARE(m_notifier.deliveries.size(), 100);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(m_notifier.deliveries[i].rule.id, store->rules()[i].id);
        // The first delivery already sees all 100 rules fired on disk.
        QCOMPARE(m_notifier.deliveries.first().fileAtPost, store->rules());
        QVERIFY(std::none_of(store->rules().cbegin(), store->rules().cend(),
                             [](const StockAlertRule &rule) { return rule.isEnabled; }));
    }

    void postsStillGoingOutDoNotHoldTheEvaluation()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        const Stock other = makeStock(QStringLiteral("000001"));
        auto store =
            storeWithRules(stock, {{StockAlertCondition::priceAbove, 11}, {StockAlertCondition::priceAbove, 12}});
        QVERIFY(failureOf(store->addRule(other, StockAlertCondition::priceBelow, 5, quoteAt(10))) == std::nullopt);
        const QList<StockAlertRule> rules = store->rules();
        // A notification service that answers only when told to.
        Gate gate;
        m_notifier.gate = &gate;

        // Both of stock's rules fire at 13, and the first post waits at the gate, yet the
        // evaluation task is already done.
        QCoro::Task<void> first = store->evaluate({{stock.id, quoteAt(13)}}, {stock, other});
        QVERIFY(first.isReady());
        // Other's rule fires at 4. Its post queues behind the earlier ones, so only one delivery
        // has begun.
        QCoro::Task<void> second = store->evaluate({{other.id, quoteAt(4)}}, {stock, other});
        QVERIFY(second.isReady());
        QCOMPARE(m_notifier.deliveries.size(), 1);

        // Each answer lets the next post go, in the order the rules fired.
        Q_EMIT gate.opened();
        // QTRY_COMPARE runs the event loop until the next post has started.
        QTRY_COMPARE(m_notifier.deliveries.size(), 2);
        Q_EMIT gate.opened();
        QTRY_COMPARE(m_notifier.deliveries.size(), 3);
        // The third opening lets the last post finish.
        Q_EMIT gate.opened();
        QCOMPARE(m_notifier.deliveries[0].rule.id, rules[0].id);
        QCOMPARE(m_notifier.deliveries[1].rule.id, rules[1].id);
        QCOMPARE(m_notifier.deliveries[2].rule.id, rules[2].id);
        QCOMPARE(m_notifier.deliveries[2].quote, quoteAt(4));

        // Later evaluations post again.
        m_notifier.gate = nullptr;
        // Re-armed against a quote at 10, where above 11 does not hold, rule 0 fires again at 13.
        QVERIFY(failureOf(store->setRuleEnabled(store->rules()[0], true, quoteAt(10))) == std::nullopt);
        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(13)}}, {stock, other}));
        QTRY_COMPARE(m_notifier.deliveries.size(), 4);
        QCOMPARE(m_notifier.deliveries[3].rule.id, rules[0].id);
    }

    void aFailedSaveIsToldAndTriedAgain_data()
    {
        QTest::addColumn<QString>("retry");
        QTest::newRow("the next evaluation") << QStringLiteral("evaluation");
        QTest::newRow("the next change") << QStringLiteral("change");
        QTest::newRow("the store going at quit") << QStringLiteral("quit");
    }

    void aFailedSaveIsToldAndTriedAgain()
    {
        QFETCH(QString, retry);
        const Stock stock = makeStock(QStringLiteral("600519"));
        auto store =
            storeWithRules(stock, {{StockAlertCondition::priceAbove, 11}, {StockAlertCondition::priceAbove, 50}});
        QSignalSpy told(store.get(), &StockAlertStore::saveFailureReasonChanged);

        // A folder where the file should be: no save can replace it, not even as root.
        QVERIFY(QFile::remove(alertsPath()));
        QVERIFY(QDir().mkpath(alertsPath()));
        // ignoreMessage expects the warning and keeps it out of the log; the test fails if the
        // warning is not printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot save ")));
        // Rule 0 (above 11) fires at 20 and is still delivered, even though the save fails.
        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(20)}}, {stock}));
        QCOMPARE(m_notifier.deliveries.size(), 1);
        QCOMPARE(told.size(), 1);
        const QString reason = store->saveFailureReason();
        QVERIFY2(reason.contains(QStringLiteral("directory")), qPrintable(reason));

        // Still failing at the next evaluation: still told.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot save ")));
        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(20)}}, {stock}));
        QCOMPARE(store->saveFailureReason(), reason);

        // Removing the folder lets the next save succeed. Each branch retries in a different way:
        // an evaluation where nothing new fires, an edit of rule 1 that keeps it unmet (above 60
        // at 20), or destroying the store.
        QVERIFY(QDir(alertsPath()).removeRecursively());
        if (retry == QStringLiteral("evaluation")) {
            QCoro::waitFor(store->evaluate({{stock.id, quoteAt(20)}}, {stock}));
        } else if (retry == QStringLiteral("change")) {
            store->updateRule(store->rules()[1], StockAlertCondition::priceAbove, 60, quoteAt(20));
        } else {
            store.reset();
        }
        // The quit branch has no store left to ask, so only the restart below checks it.
        if (store) {
            QCOMPARE(store->saveFailureReason(), QString());
            // By now told has counted three changes of the reason, the last one clearing it.
            QCOMPARE(told.size(), 3);
            QCOMPARE(persistence().load(), store->rules());
        }

        // The fired rule is on disk: the next start does not fire it again.
        store.reset();
        store = makeStore();
        QVERIFY(!store->rules()[0].isEnabled);
        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(20)}}, {stock}));
        QCOMPARE(m_notifier.deliveries.size(), 1);
    }

    void ruleDeletedDuringAnEarlierPostIsSkipped()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        auto store =
            storeWithRules(stock, {{StockAlertCondition::priceAbove, 11}, {StockAlertCondition::priceAbove, 12}});
        const StockAlertRule second = store->rules()[1];
        // The first delivery deletes the second rule, which fired in the same evaluation.
        m_notifier.duringDelivery = [&](const StockAlertRule &) { store->deleteRule(second); };

        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(13)}}, {stock}));

        // The deleted rule is not posted, and the file no longer holds it.
        QCOMPARE(m_notifier.deliveries.size(), 1);
        QCOMPARE(store->rules().size(), 1);
        QCOMPARE(persistence().load(), store->rules());
    }

    void storeGoneDuringAPostEndsTheEvaluation()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        auto store =
            storeWithRules(stock, {{StockAlertCondition::priceAbove, 11}, {StockAlertCondition::priceAbove, 12}});
        // The store is destroyed inside the first delivery. The evaluation must stop without
        // posting the second rule.
        m_notifier.duringDelivery = [&](const StockAlertRule &) { store.reset(); };

        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(13)}}, {stock}));

        QCOMPARE(m_notifier.deliveries.size(), 1);
    }

    void evaluationFiresNothing_data()
    {
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<StockAlertAuthorization>("permission");
        QTest::addColumn<QStringList>("calls");

        // With the switch off, permission is not even refreshed. Denied or undecided permission is
        // refreshed but never requested.
        QTest::newRow("master switch off") << false << StockAlertAuthorization::allowed << QStringList{};
        QTest::newRow("denied") << true << StockAlertAuthorization::denied << QStringList{"refresh"};
        QTest::newRow("undecided, never asks") << true << StockAlertAuthorization::unknown << QStringList{"refresh"};
    }

    void evaluationFiresNothing()
    {
        QFETCH(bool, switchedOn);
        QFETCH(StockAlertAuthorization, permission);
        QFETCH(QStringList, calls);

        const Stock stock = makeStock(QStringLiteral("600519"));
        auto store = storeWithRules(stock, {{StockAlertCondition::priceAbove, 11}});
        // The switch is set while the status is still allowed; the calls from that step are then
        // cleared.
        QCoro::waitFor(store->setGloballyEnabled(switchedOn));
        m_notifier.calls.clear();
        m_notifier.status = permission;
        const QList<StockAlertRule> before = store->rules();
        const QByteArray fileBefore = readAll(alertsPath());

        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(20)}}, {stock}));

        QCOMPARE(m_notifier.calls, calls);
        QCOMPARE(store->rules(), before);
        // Identical bytes show that nothing was saved.
        QCOMPARE(readAll(alertsPath()), fileBefore);
        // With the switch off, no refresh happens, so the store keeps the allowed value it got
        // while the rules were being added.
        QCOMPARE(store->authorization(), switchedOn ? permission : StockAlertAuthorization::allowed);
    }

    void addRuleChecks_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<bool>("hasQuote");
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<StockAlertAuthorization>("permission");
        QTest::addColumn<StockAlertAuthorization>("answer");
        QTest::addColumn<std::optional<Kind>>("failure");
        QTest::addColumn<QStringList>("calls");

        const auto allowed = StockAlertAuthorization::allowed;
        const auto denied = StockAlertAuthorization::denied;
        const auto unknown = StockAlertAuthorization::unknown;
        const std::optional<Kind> none;
        const std::optional<Kind> invalid = Kind::invalidThreshold;
        const std::optional<Kind> missing = Kind::missingQuote;
        const std::optional<Kind> met = Kind::conditionAlreadySatisfied;
        const std::optional<Kind> refused = Kind::notificationsDenied;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        const QStringList noCalls;
        const QStringList refresh{"refresh"};
        const QStringList asked{"refresh", "request"};

        // The quote is at 10.00; the rule is priceAbove the threshold.
        QTest::newRow("zero") << 0.0 << true << true << allowed << allowed << invalid << noCalls;
        QTest::newRow("negative") << -1.0 << true << true << allowed << allowed << invalid << noCalls;
        QTest::newRow("NaN") << nan << true << true << allowed << allowed << invalid << noCalls;
        QTest::newRow("infinity") << infinity << true << true << allowed << allowed << invalid << noCalls;
        QTest::newRow("zero, no quote") << 0.0 << false << true << allowed << allowed << invalid << noCalls;
        QTest::newRow("no quote") << 11.0 << false << true << allowed << allowed << missing << noCalls;
        QTest::newRow("already above") << 10.0 << true << true << allowed << allowed << met << noCalls;
        // 10.01 is above 10, so the condition is not yet met and the rule is added.
        QTest::newRow("just above") << 10.01 << true << true << allowed << allowed << none << refresh;
        QTest::newRow("denied") << 11.0 << true << true << denied << allowed << refused << refresh;
        QTest::newRow("asked and refused") << 11.0 << true << true << unknown << denied << refused << asked;
        QTest::newRow("asked and granted") << 11.0 << true << true << unknown << allowed << none << asked;
        // With the switch off, no permission is checked, and the rule is added even though
        // permission is denied.
        QTest::newRow("switch off, never asks") << 11.0 << true << false << denied << denied << none << noCalls;
    }

    void addRuleChecks()
    {
        QFETCH(double, threshold);
        QFETCH(bool, hasQuote);
        QFETCH(bool, switchedOn);
        QFETCH(StockAlertAuthorization, permission);
        QFETCH(StockAlertAuthorization, answer);
        QFETCH(std::optional<Kind>, failure);
        QFETCH(QStringList, calls);

        m_settings->setValue(switchKey, switchedOn);
        m_notifier.status = permission;
        m_notifier.answer = answer;
        auto store = makeStore();
        QSignalSpy rulesChanged(store.get(), &StockAlertStore::rulesChanged);
        const Stock stock = makeStock(QStringLiteral("600519"));

        const auto result = failureOf(store->addRule(stock, StockAlertCondition::priceAbove, threshold,
                                                     hasQuote ? std::optional(quoteAt(10)) : std::nullopt));

        QCOMPARE(result, failure);
        QCOMPARE(m_notifier.calls, calls);
        if (failure) {
            QVERIFY(store->rules().isEmpty());
            QCOMPARE(rulesChanged.count(), 0);
            // A failed add writes no file at all.
            QVERIFY(!QFile::exists(alertsPath()));
            // A refresh that still ends in failure can only mean a denial, which the store keeps.
            if (calls.contains(QStringLiteral("refresh")))
                QCOMPARE(store->authorization(), StockAlertAuthorization::denied);
            return;
        }
        QCOMPARE(store->rules().size(), 1);
        const StockAlertRule rule = store->rules().first();
        QCOMPARE(rule.stockID, stock.id);
        QCOMPARE(rule.threshold, threshold);
        QVERIFY(rule.isEnabled);
        // Adding the rule is the store's only clock read, so the rule carries the last time taken.
        QCOMPARE(rule.createdAt, m_clock);
        QCOMPARE(rule.triggeredAt, std::nullopt);
        QCOMPARE(persistence().load(), store->rules());
    }

    void validationMessages_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("invalid") << Kind::invalidThreshold << QStringLiteral("请输入大于 0 的有效提醒值。");
        QTest::newRow("missing") << Kind::missingQuote << QStringLiteral("当前还没有可用行情，请刷新后再设置提醒。");
        QTest::newRow("met") << Kind::conditionAlreadySatisfied
                             << QStringLiteral("当前行情已经满足该条件，请调整提醒值。");
        QTest::newRow("denied") << Kind::notificationsDenied << QStringLiteral("通知权限未开启，无法启用提醒。");
    }

    void validationMessages()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QCOMPARE(StockAlertStoreError(kind).message(), message);
        // errorMessage on an exception pointer gives the same text as the error itself.
        QCOMPARE(errorMessage(std::make_exception_ptr(StockAlertStoreError(kind))), message);
    }

    void updateRule()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        auto store =
            storeWithRules(stock, {{StockAlertCondition::priceAbove, 11}, {StockAlertCondition::priceAbove, 12}});
        // At 11.5, rule 0 (above 11) fires and rule 1 (above 12) stays armed.
        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(11.5)}}, {stock}));
        const StockAlertRule fired = store->rules()[0];
        const StockAlertRule armed = store->rules()[1];
        QVERIFY(!fired.isEnabled);
        const QList<StockAlertRule> before = store->rules();
        QSignalSpy rulesChanged(store.get(), &StockAlertStore::rulesChanged);

        // An armed rule may not be set to a condition the quote already meets.
        QCOMPARE(failureOf([&] { store->updateRule(armed, StockAlertCondition::priceBelow, 12, quoteAt(11.5)); }),
                 std::optional(Kind::conditionAlreadySatisfied));
        QCOMPARE(failureOf([&] { store->updateRule(armed, StockAlertCondition::priceBelow, 11, std::nullopt); }),
                 std::optional(Kind::missingQuote));
        // A threshold of 0 is rejected even for a fired rule, before any question of a quote.
        QCOMPARE(failureOf([&] { store->updateRule(fired, StockAlertCondition::priceBelow, 0, std::nullopt); }),
                 std::optional(Kind::invalidThreshold));
        QCOMPARE(store->rules(), before);
        QCOMPARE(rulesChanged.count(), 0);

        // A fired rule needs no quote and is not tested against one.
        QCOMPARE(failureOf([&] { store->updateRule(fired, StockAlertCondition::percentFall, 2, std::nullopt); }),
                 std::nullopt);
        QCOMPARE(rulesChanged.count(), 1);
        StockAlertRule expected = fired;
        expected.condition = StockAlertCondition::percentFall;
        expected.threshold = 2;
        // The fired rule keeps isEnabled false and its firing time; only the condition and the
        // threshold change.
        QCOMPARE(store->rules()[0], expected);
        QCOMPARE(persistence().load(), store->rules());

        StockAlertRule unknown = armed;
        unknown.id = QUuid::createUuid();
        // An update to a rule id the store does not hold gives no error, even with an invalid
        // threshold.
        QCOMPARE(failureOf([&] { store->updateRule(unknown, StockAlertCondition::priceBelow, 0, std::nullopt); }),
                 std::nullopt);
    }

    void switchingRulesOnAndOff()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        auto store = storeWithRules(stock, {{StockAlertCondition::priceAbove, 11}});
        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(11.5)}}, {stock}));
        const StockAlertRule fired = store->rules()[0];
        QVERIFY(fired.triggeredAt);

        // Switching a fired rule off keeps its firing time.
        QCOMPARE(failureOf(store->setRuleEnabled(fired, false, std::nullopt)), std::nullopt);
        QCOMPARE(store->rules()[0], fired);

        // Re-arming asks for permission before testing the condition.
        m_notifier.status = StockAlertAuthorization::denied;
        m_notifier.calls.clear();
        // Permission is checked before the condition: the denial comes first, and only once
        // permission is allowed does 11.5 count as already above 11.
        QCOMPARE(failureOf(store->setRuleEnabled(fired, true, quoteAt(11.5))),
                 std::optional(Kind::notificationsDenied));
        m_notifier.status = StockAlertAuthorization::allowed;
        QCOMPARE(failureOf(store->setRuleEnabled(fired, true, quoteAt(11.5))),
                 std::optional(Kind::conditionAlreadySatisfied));
        // Each attempt refreshes permission once.
        QCOMPARE(m_notifier.calls, (QStringList{"refresh", "refresh"}));
        QCOMPARE(store->rules()[0], fired);

        // At 10.5 the rule is not met, so it is re-armed and its firing time is cleared.
        QCOMPARE(failureOf(store->setRuleEnabled(fired, true, quoteAt(10.5))), std::nullopt);
        QVERIFY(store->rules()[0].isEnabled);
        QCOMPARE(store->rules()[0].triggeredAt, std::nullopt);
        QCOMPARE(persistence().load(), store->rules());
    }

    void masterSwitch()
    {
        // Nothing stored reads as on, and reading writes nothing.
        QVERIFY(makeStore()->isGloballyEnabled());
        QVERIFY(!m_settings->contains(switchKey));
        m_settings->setValue(switchKey, false);
        auto store = makeStore();
        QVERIFY(!store->isGloballyEnabled());

        // With no enabled rule, switching on never asks.
        m_notifier.status = StockAlertAuthorization::denied;
        QSignalSpy switched(store.get(), &StockAlertStore::isGloballyEnabledChanged);
        QCOMPARE(failureOf(store->setGloballyEnabled(true)), std::nullopt);
        QVERIFY(store->isGloballyEnabled());
        QCOMPARE(m_settings->value(switchKey).toBool(), true);
        QVERIFY(m_notifier.calls.isEmpty());

        // Switching off never asks; a rule added meanwhile asks nothing either.
        QCOMPARE(failureOf(store->setGloballyEnabled(false)), std::nullopt);
        const Stock stock = makeStock(QStringLiteral("600519"));
        QCOMPARE(failureOf(store->addRule(stock, StockAlertCondition::priceAbove, 11, quoteAt(10))), std::nullopt);
        QVERIFY(m_notifier.calls.isEmpty());

        // With an enabled rule, a refusal keeps the switch and the stored value off.
        m_notifier.status = StockAlertAuthorization::unknown;
        m_notifier.answer = StockAlertAuthorization::denied;
        QCOMPARE(failureOf(store->setGloballyEnabled(true)), std::optional(Kind::notificationsDenied));
        QVERIFY(!store->isGloballyEnabled());
        QCOMPARE(m_settings->value(switchKey).toBool(), false);
        QCOMPARE(store->authorization(), StockAlertAuthorization::denied);
        // One signal for on and one for off; the refused attempt emits nothing.
        QCOMPARE(switched.count(), 2);
        // A new store reads off from the settings.
        QCOMPARE(makeStore()->isGloballyEnabled(), false);
    }

    void backgroundRefresh_data()
    {
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<StockAlertAuthorization>("permission");
        QTest::addColumn<bool>("ruleEnabled");
        QTest::addColumn<bool>("wanted");
        // A background refresh is wanted only with the switch on, permission allowed and at least
        // one enabled rule.
        QTest::newRow("all met") << true << StockAlertAuthorization::allowed << true << true;
        QTest::newRow("switch off") << false << StockAlertAuthorization::allowed << true << false;
        QTest::newRow("undecided") << true << StockAlertAuthorization::unknown << true << false;
        QTest::newRow("denied") << true << StockAlertAuthorization::denied << true << false;
        QTest::newRow("no enabled rule") << true << StockAlertAuthorization::allowed << false << false;
    }

    void backgroundRefresh()
    {
        QFETCH(bool, switchedOn);
        QFETCH(StockAlertAuthorization, permission);
        QFETCH(bool, ruleEnabled);
        QFETCH(bool, wanted);

        const Stock stock = makeStock(QStringLiteral("600519"));
        auto store = storeWithRules(stock, {{StockAlertCondition::priceAbove, 11}});
        if (!ruleEnabled)
            QCoro::waitFor(store->setRuleEnabled(store->rules()[0], false, std::nullopt));
        QCoro::waitFor(store->setGloballyEnabled(switchedOn));
        // Sets the permission directly, without asking the notifier.
        store->setAuthorization(permission);
        // The query goes through the StockAlertEvaluating interface the store implements.
        const StockAlertEvaluating &evaluating = *store;
        QCOMPARE(evaluating.wantsBackgroundRefresh(), wanted);
    }

    void rulesSurviveARestart()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        auto store =
            storeWithRules(stock, {{StockAlertCondition::percentFall, 2.5}, {StockAlertCondition::priceAbove, 11}});
        // At 12 and 0 %, fall 2.5 does not hold and above 11 does, so only rule 1 fires.
        QCoro::waitFor(store->evaluate({{stock.id, quoteAt(12)}}, {stock}));
        QVERIFY(store->rules()[1].triggeredAt);

        QCOMPARE(makeStore()->rules(), store->rules());
        const QJsonDocument stored = QJsonDocument::fromJson(readAll(alertsPath()));
        QVERIFY(stored.isArray());
        QCOMPARE(stored.array().size(), 2);
        // Rule 0 never fired, so its stored object has no triggeredAt key.
        QVERIFY(!stored.array()[0].toObject().contains(QStringLiteral("triggeredAt")));
    }

    void removingAndDeletingRules()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        const Stock other = makeStock(QStringLiteral("000001"));
        auto store = makeStore();

        // Nothing to remove: the file is not written.
        store->removeRules(stock.id);
        QVERIFY(!QFile::exists(alertsPath()));
        // Deleting an unknown rule still saves.
        store->deleteRule(StockAlertRule{});
        // The empty list is saved as "[]".
        QCOMPARE(readAll(alertsPath()), QByteArray("[]"));

        // Stock ends up with two rules and other with one; removeRules then drops both of stock's
        // rules.
        for (const Stock &owner : {stock, other, stock})
            QCoro::waitFor(store->addRule(owner, StockAlertCondition::priceAbove, 11, quoteAt(10)));
        store->removeRules(stock.id);
        QCOMPARE(store->rules().size(), 1);
        QCOMPARE(store->rules()[0].stockID, other.id);
        QCOMPARE(persistence().load(), store->rules());
    }

    void missingFileLoadsEmpty()
    {
        QVERIFY(makeStore()->rules().isEmpty());
        QVERIFY(!QFile::exists(alertsPath()));
        // Loading a missing file makes no backup either.
        QVERIFY(!QFile::exists(persistence().backupPath()));
    }

    void undecodableFileIsKeptBeforeItIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("object instead of array") << QByteArray("{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"}");
        // A single rule missing a required key makes the whole file undecodable, just as a wrong
        // top-level type does.
        QTest::newRow("rule without createdAt") << QByteArray(
            "[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"stockID\":\"6F9619FF-8B86-D011-B42D-00C04FC964FE\","
            "\"condition\":\"priceAbove\",\"threshold\":1,\"isEnabled\":true}]");
        QTest::newRow("truncated") << QByteArray("[{\"id\":\"6F9619FF-8B86-D0");
        QTest::newRow("not JSON") << QByteArray("\xff\xfe garbage");
    }

    void undecodableFileIsKeptBeforeItIsReplaced()
    {
        QFETCH(QByteArray, content);
        writeAll(alertsPath(), content);

        // The store starts empty, leaves the file as it was and keeps a backup with the same
        // bytes.
        auto store = makeStore();
        QVERIFY(store->rules().isEmpty());
        QCOMPARE(readAll(alertsPath()), content);
        QCOMPARE(readAll(persistence().backupPath()), content);

        // The next change replaces the file, and the copy stays.
        const Stock stock = makeStock(QStringLiteral("600519"));
        QCoro::waitFor(store->addRule(stock, StockAlertCondition::priceAbove, 11, quoteAt(10)));
        QCOMPARE(persistence().load(), store->rules());
        // The backup survives the file's replacement.
        QCOMPARE(readAll(persistence().backupPath()), content);
    }

    void savingCreatesTheFolder()
    {
        // Saving to a nested path creates the missing a/b folders.
        const StockAlertPersistence nested(m_dir->filePath(QStringLiteral("a/b/alerts.json")));
        const QList<StockAlertRule> rules{StockAlertRule{QUuid::createUuid(), QUuid::createUuid(),
                                                         StockAlertCondition::percentRise, 3, true, 5, std::nullopt}};
        nested.save(rules);
        QCOMPARE(nested.load(), rules);
        // Even without a path, persistence has a non-empty default file path.
        QVERIFY(!StockAlertPersistence(std::nullopt).filePath->isEmpty());
    }

    void aNumberJsonCannotHoldCostsOnlyItsOwnValue()
    {
        const auto rule = [](double threshold, double createdAt, std::optional<double> triggeredAt) {
            return StockAlertRule{
                QUuid::createUuid(), QUuid::createUuid(), StockAlertCondition::priceBelow, threshold, false,
                createdAt,           triggeredAt};
        };
        const double nan = std::nan("");
        const double infinity = std::numeric_limits<double>::infinity();
        const StockAlertRule good = rule(8, 100, 200.0);
        const StockAlertRule badFiring = rule(9, 100, nan);
        const StockAlertRule badCreation = rule(10, infinity, 300.0);
        const StockAlertRule badThreshold = rule(nan, 100, std::nullopt);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no usable threshold")));
        // save still succeeds; only the rule with a NaN threshold is dropped, with a warning.
        QVERIFY(persistence().save({good, badFiring, badThreshold, badCreation}));

        StockAlertRule firingDropped = badFiring;
        firingDropped.triggeredAt.reset();
        StockAlertRule creationZero = badCreation;
        creationZero.createdAt = 0;
        // The other rules keep their order: a NaN firing time is dropped, and an infinite creation
        // time is read as 0.
        QCOMPARE(persistence().load(), (QList<StockAlertRule>{good, firingDropped, creationZero}));
    }

    void aRepeatedRuleIDGetsAFreshOneAndIsSaved()
    {
        const StockAlertRule first{
            QUuid::createUuid(), QUuid::createUuid(), StockAlertCondition::priceAbove, 11, true, 5, std::nullopt};
        StockAlertRule twin{QUuid::createUuid(), QUuid::createUuid(), StockAlertCondition::percentFall, 2, true, 6,
                            std::nullopt};
        // Two stored rules share one id.
        twin.id = first.id;
        QVERIFY(persistence().save({first, twin}));

        auto store = makeStore();
        QCOMPARE(store->rules().size(), 2);
        QCOMPARE(store->rules()[0], first);
        // On load the first rule keeps the id and the second gets a new one; the loaded list is
        // then saved, so the file matches.
        QVERIFY(store->rules()[1].id != first.id);
        QCOMPARE(store->rules()[1].condition, StockAlertCondition::percentFall);
        QCOMPARE(persistence().load(), store->rules());
    }

    void noRuleForAStockRemovedWhileThePermissionWasAsked()
    {
        const Stock stock = makeStock(QStringLiteral("600519"));
        const Stock other = makeStock(QStringLiteral("000001"));
        auto store = makeStore();
        m_notifier.status = StockAlertAuthorization::unknown;
        m_notifier.answer = StockAlertAuthorization::allowed;
        // The stock's rules are removed while permission is being asked, so the add that was
        // waiting for that stock must not create a rule.
        m_notifier.duringRequest = [&] { store->removeRules(stock.id); };
        QCOMPARE(failureOf(store->addRule(stock, StockAlertCondition::priceAbove, 11, quoteAt(10))), std::nullopt);
        QVERIFY(store->rules().isEmpty());
        QVERIFY(persistence().load().isEmpty());

        // A stock that stays gets its rule, also after such a removal.
        m_notifier.status = StockAlertAuthorization::unknown;
        m_notifier.duringRequest = nullptr;
        QCOMPARE(failureOf(store->addRule(other, StockAlertCondition::priceAbove, 11, quoteAt(10))), std::nullopt);
        QCOMPARE(store->rules().size(), 1);
        m_notifier.status = StockAlertAuthorization::unknown;
        // The removal does not bar the stock for good: a later add for it succeeds.
        QCOMPARE(failureOf(store->addRule(stock, StockAlertCondition::priceAbove, 12, quoteAt(10))), std::nullopt);
        QCOMPARE(store->rules().size(), 2);
        m_notifier.duringRequest = nullptr;
    }

    void aQuoteWithoutAUsablePriceFiresNothing_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("changePercent");
        // Each row pairs an unusable price with a change that would meet fall 3 (the NaN row has
        // -5 %), yet nothing fires.
        QTest::newRow("zero, -100 %") << 0.0 << -100.0;
        QTest::newRow("negative") << -1.0 << -110.0;
        QTest::newRow("not a number") << std::nan("") << -5.0;
    }

    void aQuoteWithoutAUsablePriceFiresNothing()
    {
        QFETCH(double, price);
        QFETCH(double, changePercent);
        const Stock stock = makeStock(QStringLiteral("600519"));
        auto store =
            storeWithRules(stock, {{StockAlertCondition::priceBelow, 9}, {StockAlertCondition::percentFall, 3}});
        StockQuote broken = quoteAt(price);
        broken.changePercent = changePercent;
        QCoro::waitFor(store->evaluate({{stock.id, broken}}, {stock}));
        QVERIFY(m_notifier.deliveries.isEmpty());
        // Both rules stay armed.
        QVERIFY(store->rules()[0].isEnabled && store->rules()[1].isEnabled);
    }
};

QTEST_GUILESS_MAIN(TestStockAlertStore)
#include "tst_StockAlertStore.moc"
