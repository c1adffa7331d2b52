// The refresh loop's sleepers: the one on the clock that counts suspended time and the plain
// timer it falls back to. Both end their sleeps on time or when cancelled, and resume the
// sleeping coroutine in a later turn of the event loop, never inside cancel() or their
// destructor.

#include "core/TimerSleeper.h"
#include "platform/ContinuousClockSleeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <ctime>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

using SleeperFactory = std::function<std::unique_ptr<RefreshSleeper>()>;
Q_DECLARE_METATYPE(SleeperFactory)

namespace {

/// The clock the sleeper sleeps on, which counts suspended time too.
std::chrono::nanoseconds bootTime()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// How many timer descriptors the process holds open.
int openTimerDescriptors()
{
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &entry : descriptors.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(descriptors.filePath(entry)).endsWith(QLatin1String("[timerfd]")))
            ++count;
    }
    return count;
}

// Generous: only a sleeper that never wakes runs into it.
constexpr int watchdogMs = 20000;

QCoro::Task<void> sleepTwice(ContinuousClockSleeper &sleeper, std::chrono::nanoseconds &secondStarted)
{
    co_await sleeper.sleep(1ms);
    secondStarted = bootTime();
    co_await sleeper.sleep(30ms);
}

} // namespace

class TestContinuousClockSleeper : public QObject
{
    Q_OBJECT

private:
    static void addSleepers()
    {
        QTest::addColumn<SleeperFactory>("makeSleeper");
        QTest::newRow("continuous clock") << SleeperFactory([] { return std::make_unique<ContinuousClockSleeper>(); });
        QTest::newRow("timer") << SleeperFactory([] { return std::make_unique<TimerSleeper>(); });
    }

private Q_SLOTS:
    void sleepLastsAtLeastItsTime()
    {
        ContinuousClockSleeper sleeper;
        const auto started = bootTime();
        QCoro::Task<void> sleep = sleeper.sleep(40ms);
        QVERIFY(!sleep.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(sleep.isReady(), watchdogMs);
        QVERIFY(bootTime() - started >= 40ms);
    }

    void aShortSleepEndsWhileALongOneGoesOn()
    {
        ContinuousClockSleeper sleeper;
        QCoro::Task<void> longer = sleeper.sleep(24h);
        QCoro::Task<void> shorter = sleeper.sleep(1ms);
        QTRY_VERIFY_WITH_TIMEOUT(shorter.isReady(), watchdogMs);
        QVERIFY(!longer.isReady());
        sleeper.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(longer.isReady(), watchdogMs);
    }

    void cancelEndsTheSleepInTheNextTurn_data() { addSleepers(); }

    void cancelEndsTheSleepInTheNextTurn()
    {
        QFETCH(SleeperFactory, makeSleeper);
        const std::unique_ptr<RefreshSleeper> sleeper = makeSleeper();
        QCoro::Task<void> cancelled = sleeper->sleep(1ms);
        sleeper->cancel();
        QVERIFY(!cancelled.isReady());
        QCoreApplication::processEvents();
        QVERIFY(cancelled.isReady());
        // The sleeper stays usable, and the cancelled sleep's timer never fires into a sleep
        // which has ended (the sanitizer build reports one that does).
        QCoro::Task<void> next = sleeper->sleep(20ms);
        QTRY_VERIFY_WITH_TIMEOUT(next.isReady(), watchdogMs);
    }

    void destroyingTheSleeperEndsTheSleepAfterwards_data() { addSleepers(); }

    void destroyingTheSleeperEndsTheSleepAfterwards()
    {
        // Its owner destroys it from its own destructor: the sleeping coroutine must not run
        // in there.
        QFETCH(SleeperFactory, makeSleeper);
        std::unique_ptr<RefreshSleeper> sleeper = makeSleeper();
        QCoro::Task<void> sleep = sleeper->sleep(24h);
        sleeper.reset();
        QVERIFY(!sleep.isReady());
        QCoreApplication::processEvents();
        QVERIFY(sleep.isReady());
    }

    void aSleepStartedOnWakingRunsItsFullTime()
    {
        // The refresh loop sleeps again right from the wake-up of its previous sleep.
        ContinuousClockSleeper sleeper;
        std::chrono::nanoseconds secondStarted{};
        QCoro::Task<void> both = sleepTwice(sleeper, secondStarted);
        QTRY_VERIFY_WITH_TIMEOUT(both.isReady(), watchdogMs);
        QVERIFY(bootTime() - secondStarted >= 30ms);
    }

    void everyWayOutOfASleepClosesItsTimer()
    {
        const int before = openTimerDescriptors();
        auto sleeper = std::make_unique<ContinuousClockSleeper>();
        QCoro::Task<void> elapsed = sleeper->sleep(1ms);
        QCoro::Task<void> cancelled = sleeper->sleep(24h);
        QCOMPARE(openTimerDescriptors(), before + 2);
        QTRY_VERIFY_WITH_TIMEOUT(elapsed.isReady(), watchdogMs);
        sleeper->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(cancelled.isReady(), watchdogMs);
        QCoro::Task<void> ownerGone = sleeper->sleep(24h);
        sleeper.reset();
        QTRY_VERIFY_WITH_TIMEOUT(ownerGone.isReady(), watchdogMs);
        QCOMPARE(openTimerDescriptors(), before);
    }
};

QTEST_GUILESS_MAIN(TestContinuousClockSleeper)
#include "tst_ContinuousClockSleeper.moc"
