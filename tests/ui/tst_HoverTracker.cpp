/*
 * Drives a HoverTracker on a child widget through made-up enter, leave, hide, disable, clear and
 * deactivate steps. After them it checks the tracker's hovered state and the reports its callback
 * wrote. TrackedWidget carries out each named step from a data row and writes down each report as
 * "on/off by pointer/loss". Separate tests check that activating another window ends the hover,
 * and that a tracker built without a callback still makes the widget repaint on enter.
 */
#include "ui/HoverTracker.h"

#include <QEnterEvent>
#include <QTest>

#include <memory>

namespace {

/// A child widget with a tracker, in a window of its own, that writes down what the tracker reports.
struct TrackedWidget
{
    TrackedWidget()
    {
        // The window is shown here, and the tests wait for it to be exposed before sending any
        // step.
        window.resize(100, 100);
        child->setGeometry(10, 10, 40, 40);
        window.show();
    }

    void step(const QString &name)
    {
        if (name == QLatin1String("enter")) {
            // The local point (5, 5) lies at (15, 15) in the window, because the child sits at
            // (10, 10).
            QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), child->mapToGlobal(QPointF(5, 5)));
            QCoreApplication::sendEvent(child, &enter);
        } else if (name == QLatin1String("leave")) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(child, &leave);
        } else if (name == QLatin1String("hide")) {
            child->hide();
        } else if (name == QLatin1String("hide window")) {
            window.hide();
        } else if (name == QLatin1String("disable")) {
            child->setEnabled(false);
        } else if (name == QLatin1String("disable window")) {
            window.setEnabled(false);
        } else if (name == QLatin1String("deactivate window")) {
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&window, &deactivate);
        } else if (name == QLatin1String("clear")) {
            tracker.clear();
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + name));
        }
    }

    QWidget window;
    // C++ builds members in the order they are declared. The window comes before its child, and
    // reports comes before the tracker whose callback writes to it. They are destroyed in reverse
    // order, so the tracker goes first.
    QWidget *child = new QWidget(&window);
    QStringList reports;
    // Each change becomes a line such as "on by pointer" or "off by loss". Comparing these strings
    // checks both the direction and the cause of every report.
    HoverTracker tracker{child, [this](bool hovered, HoverTracker::Cause cause) {
                             reports << QStringLiteral("%1 by %2")
                                            .arg(hovered ? "on" : "off",
                                                 cause == HoverTracker::Cause::pointer ? "pointer" : "loss");
                         }};
};

} // namespace

class HoverTrackerTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsThePointerAndEndsWhenTheWidgetGoesAway_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QStringList>("reports");
        const QStringList none;
        QTest::newRow("enter") << QStringList{"enter"} << true << QStringList{"on by pointer"};
        QTest::newRow("enter, leave") << QStringList{"enter", "leave"} << false
                                      << QStringList{"on by pointer", "off by pointer"};
        // A second enter while already hovered is not a change, so it gives no second report.
        QTest::newRow("a repeated enter is one change")
            << QStringList{"enter", "enter"} << true << QStringList{"on by pointer"};
        QTest::newRow("leave without enter") << QStringList{"leave"} << false << none;
        QTest::newRow("hidden") << QStringList{"enter", "hide"} << false << QStringList{"on by pointer", "off by loss"};
        QTest::newRow("window hidden") << QStringList{"enter", "hide window"} << false
                                       << QStringList{"on by pointer", "off by loss"};
        QTest::newRow("disabled") << QStringList{"enter", "disable"} << false
                                  << QStringList{"on by pointer", "off by loss"};
        QTest::newRow("window disabled") << QStringList{"enter", "disable window"} << false
                                         << QStringList{"on by pointer", "off by loss"};
        QTest::newRow("window deactivated")
            << QStringList{"enter", "deactivate window"} << false << QStringList{"on by pointer", "off by loss"};
        QTest::newRow("cleared by code") << QStringList{"enter", "clear"} << false
                                         << QStringList{"on by pointer", "off by loss"};
        // Entering a disabled widget neither hovers it nor reports anything.
        QTest::newRow("a disabled widget is never hovered") << QStringList{"disable", "enter"} << false << none;
        // After a loss has ended the hover, the leave event that follows must not report a second
        // "off".
        QTest::newRow("the leave after a loss reports nothing") << QStringList{"enter", "deactivate window", "leave"}
                                                                << false << QStringList{"on by pointer", "off by loss"};
        QTest::newRow("hover comes back with the pointer")
            << QStringList{"enter", "deactivate window", "enter"} << true
            << QStringList{"on by pointer", "off by loss", "on by pointer"};
    }

    void followsThePointerAndEndsWhenTheWidgetGoesAway()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, hovered);
        QFETCH(QStringList, reports);
        TrackedWidget w;
        // Hiding, disabling and deactivating only mean something for a window that is on screen,
        // so the steps wait for exposure.
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        for (const QString &step : steps)
            w.step(step);
        QCOMPARE(w.tracker.isHovered(), hovered);
        QCOMPARE(w.reports, reports);
    }

    void anotherWindowActivatedEndsTheHover()
    {
        TrackedWidget w;
        // Activating this window first makes the later activation of other a real change of the
        // active window.
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.step(QStringLiteral("enter"));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!w.tracker.isHovered());
    }

    void withoutCallbackTheWidgetRepaints()
    {
        QWidget widget;
        HoverTracker tracker(&widget);
        widget.resize(20, 20);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // update() posts the paint that shows the change.
        struct PaintCounter : QObject
        {
            int paints = 0;
            // Each Paint event adds one, because the bool counts as 0 or 1. Returning false lets
            // the widget still paint.
            bool eventFilter(QObject *, QEvent *event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        // The filter is installed after exposure, so the first paint is not counted. Only paints
        // that follow the enter add up.
        widget.installEventFilter(&counter);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(&widget, &enter);
        QTRY_VERIFY(counter.paints > 0);
    }
};

QTEST_MAIN(HoverTrackerTest)
#include "tst_HoverTracker.moc"
