// The chart event surface as a user drives it: synthetic mouse, wheel and pinch events on a real
// widget, and what it reports to its chart.
#include "PointerEvents.h"

#include "detail/ChartEventView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <utility>

namespace {

/// Writes every callback down as a short text, in order.
struct Recorder
{
    // Every callback's text in arrival order; checks drain it with take().
    QStringList calls;

    // Builds a callback set whose lambdas append the tag plus a short text to calls, with
    // coordinates and deltas formatted by QString::arg. Each lambda captures this, so the Recorder
    // must outlive any view holding the set. The tag tells two recorders apart when callbacks are
    // swapped mid-drag.
    ChartEventCallbacks callbacks(const QString &tag = {})
    {
        ChartEventCallbacks c;
        c.onHover = [this, tag](QPointF p) { calls << tag + QStringLiteral("hover %1,%2").arg(p.x()).arg(p.y()); };
        c.onExit = [this, tag] { calls << tag + QStringLiteral("exit"); };
        c.onDragBegan = [this, tag] { calls << tag + QStringLiteral("began"); };
        c.onDrag = [this, tag](double dx) { calls << tag + QStringLiteral("drag %1").arg(dx); };
        c.onDragEnded = [this, tag] { calls << tag + QStringLiteral("ended"); };
        c.onZoom = [this, tag](double d, double a) { calls << tag + QStringLiteral("zoom %1 %2").arg(d).arg(a); };
        c.onReset = [this, tag] { calls << tag + QStringLiteral("reset"); };
        return c;
    }

    // Returns what was recorded and leaves the list empty, so each check sees only the calls made
    // since the previous take.
    QStringList take() { return std::exchange(calls, {}); }
};

} // namespace

class ChartEventViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void hoverAndLeave();
    void dragReportsTravelAndEndsWithAHover();
    void releaseOutsideEndsTheHover();
    void doubleClickResets();
    void wheelZoomsAroundThePointer_data();
    void wheelZoomsAroundThePointer();
    void wheelOverNoWidthAnchorsInTheMiddle();
    void pinchZooms();
    void hidingMidDragEndsTheDrag();
    void deactivatingEndsHoverAndDrag();
    void newCallbacksKeepTheDrag();
    void aLostReleaseEndsTheDrag();
    void onlyTheLeftButtonDrags();

private:
    void activate(QWidget *window);

    std::unique_ptr<QWidget> m_window;
    // A Qt child of m_window, destroyed with it in cleanup().
    ChartEventView *m_view = nullptr;
    Recorder m_recorder;
};

// Shows and activates a top-level widget and waits until the window system reports it active, so
// pointer events routed through its window reach the view.
void ChartEventViewTest::activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The view sits at (50, 50) in a 500 × 300 window and is 400 × 190, so view x = 100 is window x =
// 150. Its width of 400 is the divisor for the wheel and pinch anchors below.
void ChartEventViewTest::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(500, 300);
    m_view = new ChartEventView(m_window.get());
    m_view->setGeometry(50, 50, 400, 190);
    m_view->setCallbacks(m_recorder.callbacks());
    activate(m_window.get());
    // Start with the pointer outside the surface.
    pointer::mouseMove(m_window.get(), QPoint(10, 10));
    // Drops whatever the move out produced, so every check starts from an empty record.
    m_recorder.take();
}

void ChartEventViewTest::cleanup()
{
    // Destroying the window destroys the view with it; the take discards any calls made on the
    // way.
    m_window.reset();
    m_recorder.take();
}

// Entering sets the open hand. Entry may report more than one hover, so only the last one, in view
// coordinates, is pinned and the rest must all be hovers. Leaving reports exactly one exit and
// restores the arrow.
void ChartEventViewTest::hoverAndLeave()
{
    pointer::mouseMove(m_view, QPoint(20, 30));
    QCOMPARE(m_view->cursor().shape(), Qt::OpenHandCursor);
    pointer::mouseMove(m_view, QPoint(25, 31));
    QStringList calls = m_recorder.take();
    QVERIFY(!calls.isEmpty());
    QCOMPARE(calls.last(), QStringLiteral("hover 25,31"));
    QVERIFY(calls.filter(QStringLiteral("hover")).size() == calls.size());

    pointer::mouseMove(m_window.get(), QPoint(10, 10));
    QCOMPARE(m_recorder.take(), QStringList{QStringLiteral("exit")});
    QCOMPARE(m_view->cursor().shape(), Qt::ArrowCursor);
}

void ChartEventViewTest::dragReportsTravelAndEndsWithAHover()
{
    pointer::mouseMove(m_view, QPoint(100, 50));
    m_recorder.take();
    pointer::mousePress(m_view, Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(m_view->cursor().shape(), Qt::ClosedHandCursor);
    pointer::mouseMove(m_view, QPoint(107, 52));
    pointer::mouseMove(m_view, QPoint(95, 60));
    pointer::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(95, 60));
    // Each drag call reports horizontal travel since the previous move, not since the press: 107 −
    // 100 = 7, then 95 − 107 = −12. The vertical part is dropped. The release ends the drag and
    // then hovers at the release point.
    QCOMPARE(m_recorder.take(), (QStringList{"began", "drag 7", "drag -12", "ended", "hover 95,60"}));
    QCOMPARE(m_view->cursor().shape(), Qt::OpenHandCursor);
    QVERIFY(!m_view->isDragging());
}

void ChartEventViewTest::releaseOutsideEndsTheHover()
{
    pointer::mouseMove(m_view, QPoint(100, 50));
    pointer::mousePress(m_view, Qt::LeftButton, {}, QPoint(100, 50));
    m_recorder.take();
    // Out of the surface while pressed: no exit, the drag goes on.
    pointer::mouseMove(m_view, QPoint(-30, 50));
    // −30 − 100 = −130: travel is still reported past the surface's left edge.
    QCOMPARE(m_recorder.take(), QStringList{"drag -130"});
    // A release outside the surface ends the drag first and then leaves, with no hover and the
    // arrow cursor back.
    pointer::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(-30, 50));
    const QStringList calls = m_recorder.take();
    QCOMPARE(calls.first(), QStringLiteral("ended"));
    QCOMPARE(calls.filter(QStringLiteral("hover")), QStringList());
    QVERIFY(calls.contains(QStringLiteral("exit")));
    QCOMPARE(m_view->cursor().shape(), Qt::ArrowCursor);
}

void ChartEventViewTest::doubleClickResets()
{
    pointer::mouseMove(m_view, QPoint(100, 50));
    m_recorder.take();
    // Through the window: press, release, double click, release.
    pointer::mouseDClick(m_view, Qt::LeftButton, {}, QPoint(100, 50));
    const QStringList calls = m_recorder.take();
    QCOMPARE(calls.count(QStringLiteral("reset")), 1);
    // The first click began and ended a drag that never moved.
    QCOMPARE(calls.filter(QStringLiteral("drag ")), QStringList());
    QCOMPARE(calls.count(QStringLiteral("began")), 1);
    QCOMPARE(calls.count(QStringLiteral("ended")), 1);
    // The reset comes only after the first click's drag has ended, and the double-click press
    // starts no second drag.
    QVERIFY(calls.indexOf(QStringLiteral("ended")) < calls.indexOf(QStringLiteral("reset")));
    QVERIFY(!m_view->isDragging());
}

// The anchor is the pointer's x over the view's 400 px width, clamped to 0..1, and the zoom is the
// vertical angle delta in notches of 120. So 100 / 400 = 0.25 comes with 120 / 120 = 1, and 30 /
// 120 = 0.25 comes at 400 / 400 = 1. x = −5 and x = 430 clamp to 0 and 1, and a purely horizontal
// delta zooms by 0.
void ChartEventViewTest::wheelZoomsAroundThePointer_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QString>("call");
    QTest::newRow("one notch away: zoom in, anchored at a quarter")
        << QPoint(0, 120) << QPointF(100, 40) << "zoom 1 0.25";
    QTest::newRow("one notch towards: zoom out") << QPoint(0, -120) << QPointF(200, 40) << "zoom -1 0.5";
    QTest::newRow("a fine step of a smooth wheel") << QPoint(0, 30) << QPointF(400, 40) << "zoom 0.25 1";
    QTest::newRow("left of the origin: anchor 0") << QPoint(0, 120) << QPointF(-5, 40) << "zoom 1 0";
    QTest::newRow("right of the width: anchor 1") << QPoint(0, 120) << QPointF(430, 40) << "zoom 1 1";
    QTest::newRow("sideways scrolling zooms by nothing") << QPoint(120, 0) << QPointF(200, 40) << "zoom 0 0.5";
}

void ChartEventViewTest::wheelZoomsAroundThePointer()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(QPointF, position);
    QFETCH(QString, call);
    // Built in view coordinates and sent to the view directly, not through the window, so no hover
    // or exit comes before the zoom.
    QWheelEvent wheel(position, m_view->mapToGlobal(position), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view, &wheel);
    QCOMPARE(m_recorder.take(), QStringList{call});
    // Consumed: the page around the chart does not scroll.
    QVERIFY(wheel.isAccepted());
}

void ChartEventViewTest::wheelOverNoWidthAnchorsInTheMiddle()
{
    m_view->resize(0, 190);
    // With a width of 0 there is nothing to divide by, so the anchor falls back to the middle,
    // 0.5.
    QWheelEvent wheel(QPointF(0, 10), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view, &wheel);
    QCOMPARE(m_recorder.take(), QStringList{"zoom 1 0.5"});
}

void ChartEventViewTest::pinchZooms()
{
    // A zoom gesture of value 0.05 at x = 300 must report a zoom of 0.4 anchored at 300 / 400 =
    // 0.75. The 2 is the finger count and the final 1 the sequence id.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(300, 40),
                              QPointF(), QPointF(), 0.05, QPointF(), 1);
    QApplication::sendEvent(m_view, &pinch);
    QCOMPARE(m_recorder.take(), QStringList{"zoom 0.4 0.75"});
    QVERIFY(pinch.isAccepted());
    // The other gestures of a pinch sequence zoom nothing.
    QNativeGestureEvent begin(Qt::BeginNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(300, 40),
                              QPointF(), QPointF(), 0, QPointF(), 1);
    QApplication::sendEvent(m_view, &begin);
    QCOMPARE(m_recorder.take(), QStringList());
}

void ChartEventViewTest::hidingMidDragEndsTheDrag()
{
    pointer::mouseMove(m_view, QPoint(100, 50));
    pointer::mousePress(m_view, Qt::LeftButton, {}, QPoint(100, 50));
    pointer::mouseMove(m_view, QPoint(110, 50));
    m_recorder.take();
    // Hiding while pressed must end the drag and then report the exit, with no further hover,
    // travel or new drag.
    m_view->hide();
    const QStringList calls = m_recorder.take();
    QCOMPARE(calls.mid(0, 2), (QStringList{"ended", "exit"}));
    QCOMPARE(calls.filter(QRegularExpression(QStringLiteral("hover|drag|began"))), QStringList());
    QVERIFY(!m_view->isDragging());
    QCOMPARE(m_view->cursor().shape(), Qt::ArrowCursor);
    // Window (160, 100) is view (110, 50), where the pointer already is; this release reports
    // nothing because the drag is already over.
    pointer::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(160, 100));
    QCOMPARE(m_recorder.take(), QStringList());
}

void ChartEventViewTest::deactivatingEndsHoverAndDrag()
{
    pointer::mouseMove(m_view, QPoint(100, 50));
    m_recorder.take();
    QWidget other;
    other.resize(100, 100);
    // Activating another window takes the hover away: an exit is reported and the cursor returns
    // to the arrow.
    activate(&other);
    QVERIFY(m_recorder.take().contains(QStringLiteral("exit")));
    QCOMPARE(m_view->cursor().shape(), Qt::ArrowCursor);
    // While the window is inactive the pointer reports no hover.
    pointer::mouseMove(m_view, QPoint(120, 60));
    QCOMPARE(m_recorder.take().filter(QStringLiteral("hover")), QStringList());

    activate(m_window.get());
    // A drag still in progress when the window loses activation ends first, and the exit follows.
    pointer::mousePress(m_view, Qt::LeftButton, {}, QPoint(120, 60));
    m_recorder.take();
    activate(&other);
    const QStringList calls = m_recorder.take();
    QCOMPARE(calls.first(), QStringLiteral("ended"));
    QVERIFY(calls.contains(QStringLiteral("exit")));
    QVERIFY(!m_view->isDragging());
    // Releases the button pressed above; the view is no longer dragging, so nothing is checked.
    pointer::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(120, 60));
}

void ChartEventViewTest::newCallbacksKeepTheDrag()
{
    Recorder second;
    pointer::mouseMove(m_view, QPoint(100, 50));
    pointer::mousePress(m_view, Qt::LeftButton, {}, QPoint(100, 50));
    // Swapped after the press: began went to m_recorder, while the rest of the same drag reaches
    // the new callbacks. That is the travel 104 − 100 = 4, its end and the closing hover.
    m_view->setCallbacks(second.callbacks(QStringLiteral("new ")));
    pointer::mouseMove(m_view, QPoint(104, 50));
    pointer::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(104, 50));
    QCOMPARE(second.take(), (QStringList{"new drag 4", "new ended", "new hover 104,50"}));
    // Puts m_recorder's callbacks back before second, which the installed lambdas point into, goes
    // out of scope.
    m_view->setCallbacks(m_recorder.callbacks());
}

void ChartEventViewTest::aLostReleaseEndsTheDrag()
{
    pointer::mouseMove(m_view, QPoint(100, 50));
    pointer::mousePress(m_view, Qt::LeftButton, {}, QPoint(100, 50));
    m_recorder.take();
    // The release went to another program; the next move comes with no button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 60), m_view->mapToGlobal(QPointF(120, 60)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // A move with no button held during a drag ends the drag and is then handled as a hover, with
    // the open hand back.
    QApplication::sendEvent(m_view, &move);
    QCOMPARE(m_recorder.take(), (QStringList{"ended", "hover 120,60"}));
    QVERIFY(!m_view->isDragging());
    QCOMPARE(m_view->cursor().shape(), Qt::OpenHandCursor);
    // Balances the press made through the window above.
    pointer::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(120, 60));
}

void ChartEventViewTest::onlyTheLeftButtonDrags()
{
    pointer::mouseMove(m_view, QPoint(100, 50));
    m_recorder.take();
    // A right press must not start a drag; the press and release together report no began, travel
    // or end.
    pointer::mousePress(m_view, Qt::RightButton, {}, QPoint(100, 50));
    QVERIFY(!m_view->isDragging());
    pointer::mouseRelease(m_view, Qt::RightButton, {}, QPoint(100, 50));
    QCOMPARE(m_recorder.take().filter(QRegularExpression(QStringLiteral("began|drag|ended"))), QStringList());
}

// A full QApplication is needed: real widgets are shown, activation is awaited and events are
// routed through windows.
QTEST_MAIN(ChartEventViewTest)
#include "tst_ChartEventView.moc"
