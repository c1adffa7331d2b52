/*
 * Checks that ContinuousClockSleeper::sleep hands back a QCoro task that finishes only once its
 * duration has passed, and that sleeps started together finish shortest first. It also checks that
 * cancel() or destroying the sleeper finishes a pending sleep at once, and that the sleeper stays
 * reusable after a cancel. Each test polls isReady() while the QTRY_ macros spin the event loop so
 * the timers can fire.
 */
#include "core/ContinuousClockSleeper.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

class TestContinuousClockSleeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sleepEndsAfterItsTime()
    {
        ContinuousClockSleeper sleeper;
        QElapsedTimer elapsed;
        elapsed.start();
        QCoro::Task<void> sleep = sleeper.sleep(40ms);
        QVERIFY(!sleep.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(sleep.isReady(), 5000);
        // The bound is 35 rather than 40, which leaves room for a timer that fires a little before
        // its interval.
        QVERIFY(elapsed.elapsed() >= 35);
    }

    void twoSleepsEndInTheirOrder()
    {
        ContinuousClockSleeper sleeper;
        QCoro::Task<void> longer = sleeper.sleep(80ms);
        QCoro::Task<void> shorter = sleeper.sleep(10ms);
        QTRY_VERIFY_WITH_TIMEOUT(shorter.isReady(), 5000);
        QVERIFY(!longer.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(longer.isReady(), 5000);
    }

    void cancelEndsTheSleepAtOnce()
    {
        ContinuousClockSleeper sleeper;
        QCoro::Task<void> sleep = sleeper.sleep(24h);
        sleeper.cancel();
        // No event loop turn happens between cancel() and this check, so cancel() itself must
        // finish the 24-hour sleep.
        QVERIFY(sleep.isReady());
        // The sleeper stays usable.
        QCoro::Task<void> next = sleeper.sleep(1ms);
        QTRY_VERIFY_WITH_TIMEOUT(next.isReady(), 5000);
    }

    void destroyingTheSleeperEndsTheSleep()
    {
        auto sleeper = std::make_unique<ContinuousClockSleeper>();
        QCoro::Task<void> sleep = sleeper->sleep(24h);
        sleeper.reset();
        QVERIFY(sleep.isReady());
    }

    void wakeUpDeliveredAfterCancelIsHarmless()
    {
        // The timer fires, then cancel() runs before the queued wake-up is delivered.
        ContinuousClockSleeper sleeper;
        QCoro::Task<void> sleep = sleeper.sleep(1ms);
        QTest::qWait(20);
        sleeper.cancel();
        QVERIFY(sleep.isReady());
        // Spins the loop once more so that a wake-up still queued for the finished sleep gets
        // delivered while the sleeper and task are alive.
        QTest::qWait(5);
    }
};

QTEST_GUILESS_MAIN(TestContinuousClockSleeper)
#include "tst_ContinuousClockSleeper.moc"
