// A call asked for many times runs once on the next turn (or at once when asked to); one bound
// to a widget waits while the widget is hidden and runs once when it shows, before it is painted.

#include "ui/kit/CoalescedCall.h"

#include <QTest>
#include <QWidget>

namespace {

/// A window whose coalesced call counts its runs and notes whether the window had been painted.
struct Counted
{
    // The flag picks the widget-bound factory or a plain CoalescedCall. Both are given the window,
    // and both lambdas capture this, so runs is counted on this object however the call was made.
    explicit Counted(bool whileShown)
    {
        window.resize(80, 60);
        call = whileShown ? CoalescedCall::whileShown(&window, [this] { ++runs; })
                          : new CoalescedCall(&window, [this] { ++runs; });
    }

    // Carries out one step name from the data table. An unknown name fails the test through QFAIL,
    // which returns only from step, so the caller still compares the runs count for that step.
    void step(const QString &name)
    {
        if (name == QLatin1String("schedule"))
            call->schedule();
        else if (name == QLatin1String("now"))
            call->runNow();
        else if (name == QLatin1String("turn"))
            QCoreApplication::processEvents();
        else if (name == QLatin1String("show"))
            window.show();
        else if (name == QLatin1String("hide"))
            window.hide();
        else
            QFAIL(qPrintable(QStringLiteral("unknown step %1").arg(name)));
    }

    QWidget window;
    CoalescedCall *call = nullptr;
    int runs = 0;
};

} // namespace

class TestCoalescedCall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives one runs entry per step, and runsOncePerTurn compares the count after every
    // step.
    void runsOncePerTurn_data()
    {
        QTest::addColumn<bool>("whileShown");
        QTest::addColumn<QStringList>("steps");
        /// The number of runs so far after each step.
        QTest::addColumn<QList<int>>("runs");
        // Traced: show 0, schedule 0, schedule 0, turn 1, turn 1. The two requests become one run
        // in the first turn, and nothing is left over for the second turn.
        const QStringList shownTwiceScheduled{"show", "schedule", "schedule", "turn", "turn"};
        QTest::newRow("plain, shown") << false << shownTwiceScheduled << QList<int>{0, 0, 0, 1, 1};
        QTest::newRow("bound, shown") << true << shownTwiceScheduled << QList<int>{0, 0, 0, 1, 1};
        QTest::newRow("plain, hidden: runs all the same")
            << false << QStringList{"schedule", "turn"} << QList<int>{0, 1};
        // The runs count reaches 1 on the "show" step itself, before any further turn. A bound
        // call that is waiting runs while the window is being shown.
        QTest::newRow("bound, hidden: waits for the showing")
            << true << QStringList{"schedule", "schedule", "turn", "turn", "show", "turn"}
            << QList<int>{0, 0, 0, 0, 1, 1};
        // Hiding before the turn holds the run back. The request is not dropped: it runs when the
        // window is shown again.
        QTest::newRow("bound, hidden before its turn")
            << true << QStringList{"show", "schedule", "hide", "turn", "show", "turn"} << QList<int>{0, 0, 0, 0, 1, 1};
        // Showing again with nothing pending runs nothing. Only a request that is waiting makes a
        // run.
        QTest::newRow("bound, shown again with nothing asked")
            << true << QStringList{"show", "schedule", "turn", "hide", "show", "turn"} << QList<int>{0, 0, 1, 1, 1, 1};
        // runNow runs at once. A schedule followed by runNow gives one run, and the later turn
        // adds nothing, because the immediate run used up the pending request.
        QTest::newRow("plain, now") << false << QStringList{"now", "schedule", "now", "turn"} << QList<int>{1, 1, 2, 2};
        QTest::newRow("bound, shown, now takes the pending turn")
            << true << QStringList{"show", "schedule", "now", "turn"} << QList<int>{0, 0, 1, 1};
        QTest::newRow("bound, hidden, now waits too")
            << true << QStringList{"now", "turn", "show", "turn"} << QList<int>{0, 0, 1, 1};
        QTest::newRow("bound, asked again after a run")
            << true << QStringList{"show", "schedule", "turn", "schedule", "turn"} << QList<int>{0, 0, 1, 1, 2};
    }

    // The failure message counts steps from 1 and names the step, so a failing row shows where its
    // counts went apart.
    void runsOncePerTurn()
    {
        QFETCH(bool, whileShown);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, runs);
        Counted counted(whileShown);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            counted.step(steps[i]);
            QVERIFY2(
                counted.runs == runs[i],
                qPrintable(QStringLiteral("after step %1 (%2): %3 runs").arg(i + 1).arg(steps[i]).arg(counted.runs)));
        }
    }

    void aWaitingCallRunsBeforeTheFirstPaint()
    {
        struct Painted final : QWidget
        {
            int paints = 0;
            void paintEvent(QPaintEvent *) override { ++paints; }
        } window;
        window.resize(80, 60);
        // This starts at -1, so a call that never runs fails the comparison with 0 below.
        int paintsBeforeTheRun = -1;
        CoalescedCall *call = CoalescedCall::whileShown(&window, [&] { paintsBeforeTheRun = window.paints; });
        call->schedule();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.paints > 0);
        QCOMPARE(paintsBeforeTheRun, 0);
        // After it has run, the call has nothing pending.
        QVERIFY(!call->isPending());
    }
};

QTEST_MAIN(TestCoalescedCall)
#include "tst_CoalescedCall.moc"
