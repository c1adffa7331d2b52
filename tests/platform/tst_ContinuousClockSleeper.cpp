#include "platform/ContinuousClockSleeper.h"

#include <QTest>

#include <ctime>
#include <memory>

using namespace std::chrono_literals;

namespace {

/// The clock the sleeper sleeps on, which counts suspended time too.
std::chrono::nanoseconds bootTime()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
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
        QVERIFY(longer.isReady());
    }

    void cancelEndsTheSleepAtOnceAndItsTimerNeverReachesIt()
    {
        ContinuousClockSleeper sleeper;
        QCoro::Task<void> cancelled = sleeper.sleep(1ms);
        sleeper.cancel();
        QVERIFY(cancelled.isReady());
        // The sleeper stays usable; while the next sleep runs, the cancelled sleep's time has
        // long passed (the sanitizer build reports a timer that fires into it).
        const auto started = bootTime();
        QCoro::Task<void> next = sleeper.sleep(20ms);
        QTRY_VERIFY_WITH_TIMEOUT(next.isReady(), watchdogMs);
        QVERIFY(bootTime() - started >= 20ms);
    }

    void destroyingTheSleeperEndsTheSleep()
    {
        auto sleeper = std::make_unique<ContinuousClockSleeper>();
        QCoro::Task<void> sleep = sleeper->sleep(24h);
        sleeper.reset();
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
};

QTEST_GUILESS_MAIN(TestContinuousClockSleeper)
#include "tst_ContinuousClockSleeper.moc"
