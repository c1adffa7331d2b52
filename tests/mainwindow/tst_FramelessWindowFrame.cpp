// The frameless window's move and resize: a press only arms a drag; the window manager is asked
// to take it on the first motion past the drag distance with the button held, and a tap (press
// and release without motion) starts nothing and leaves the window where it is. The manager is
// handed the press point, with the window still where it stood at the press, so that it moves the
// window by all the pointer moved and the grab point stays under it; where no manager takes the
// drag, the window follows the pointer by hand.

#include "mainwindow/FramelessWindowFrame.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

namespace {

enum class Step { Press, MoveHeld, MoveNoButton, Release };

struct PointerStep
{
    Step step;
    QPoint offset; ///< From the press point.
};

} // namespace

Q_DECLARE_METATYPE(PointerStep)

class FramelessWindowFrameTest final : public QObject
{
    Q_OBJECT

private:
    struct Started
    {
        QWindow *window;
        Qt::Edges edges;
        QPointF pressPoint;
        QRect geometry; ///< The window's, when the window manager was asked to take the drag.
    };

    std::unique_ptr<QWidget> m_window;
    FramelessWindowFrame *m_frame = nullptr;
    QList<Started> m_started;

    void showWindow(bool systemTakesDrags)
    {
        m_window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        m_window->setMinimumSize(200, 150);
        m_window->setGeometry(100, 100, 400, 300);
        m_frame = new FramelessWindowFrame(m_window.get());
        m_frame->setSystemDragStarter([this, systemTakesDrags](QWindow *window, Qt::Edges edges, QPointF pressPoint) {
            m_started.append({window, edges, pressPoint, m_window->geometry()});
            return systemTakesDrags;
        });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    /// The background, or one of the frame's grips.
    QWidget *target(int grip) const { return grip < 0 ? m_window.get() : m_frame->grips().at(grip); }

    static void send(QWidget *target, Step step, QPoint local)
    {
        const QPoint global = target->mapToGlobal(local);
        const auto type = step == Step::Press ? QEvent::MouseButtonPress
            : step == Step::Release           ? QEvent::MouseButtonRelease
                                              : QEvent::MouseMove;
        const Qt::MouseButton button = (step == Step::Press || step == Step::Release) ? Qt::LeftButton : Qt::NoButton;
        const Qt::MouseButtons held = (step == Step::Press || step == Step::MoveHeld) ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    /// Plays the steps from the target's centre; returns the press point (global).
    QPoint play(int grip, const QList<PointerStep> &steps)
    {
        QWidget *widget = target(grip);
        // Local points are taken against where the target stood at the press, as a pointer's would be.
        const QPoint pressGlobal = widget->mapToGlobal(widget->rect().center());
        for (const PointerStep &step : steps)
            send(widget, step.step, widget->mapFromGlobal(pressGlobal + step.offset));
        return pressGlobal;
    }

private Q_SLOTS:
    void cleanup()
    {
        m_window.reset();
        m_started.clear();
    }

    void onlyMotionPastTheDragDistanceStartsADrag_data()
    {
        const int far = QGuiApplication::styleHints()->startDragDistance();
        const QPoint past(far, 0);
        const QPoint near(far - 1, 0);
        QTest::addColumn<int>("grip");
        QTest::addColumn<QList<PointerStep>>("steps");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<Qt::Edges>("edges");

        const QList<PointerStep> tap{{Step::Press, {}}, {Step::Release, {}}};
        const QList<PointerStep> drag{{Step::Press, {}}, {Step::MoveHeld, past}, {Step::MoveHeld, past * 3}};
        const QList<PointerStep> farFirst{
            {Step::Press, {}}, {Step::MoveHeld, QPoint(30, -20)}, {Step::MoveHeld, past * 9}};
        QTest::newRow("tap on the background") << -1 << tap << false << Qt::Edges{};
        QTest::newRow("tap on the top edge") << 0 << tap << false << Qt::Edges{};
        QTest::newRow("tap on a corner") << 7 << tap << false << Qt::Edges{};
        QTest::newRow("tap, then the pointer passes by")
            << -1 << QList<PointerStep>{{Step::Press, {}}, {Step::Release, {}}, {Step::MoveNoButton, past * 2}} << false
            << Qt::Edges{};
        QTest::newRow("a jitter within the distance")
            << 3 << QList<PointerStep>{{Step::Press, {}}, {Step::MoveHeld, near}, {Step::Release, near}} << false
            << Qt::Edges{};
        QTest::newRow("motion with the button up (release lost)")
            << -1 << QList<PointerStep>{{Step::Press, {}}, {Step::MoveNoButton, past * 2}} << false << Qt::Edges{};
        QTest::newRow("drag on the background moves") << -1 << drag << true << Qt::Edges{};
        QTest::newRow("drag on the right edge resizes") << 3 << drag << true << Qt::Edges(Qt::RightEdge);
        QTest::newRow("drag on the top-left corner resizes")
            << 4 << drag << true << Qt::Edges(Qt::TopEdge | Qt::LeftEdge);
        QTest::newRow("first motion far past the distance, background") << -1 << farFirst << true << Qt::Edges{};
        QTest::newRow("first motion far past the distance, left edge")
            << 2 << farFirst << true << Qt::Edges(Qt::LeftEdge);
        QTest::newRow("first motion far past the distance, bottom-left corner")
            << 6 << farFirst << true << Qt::Edges(Qt::BottomEdge | Qt::LeftEdge);
    }

    void onlyMotionPastTheDragDistanceStartsADrag()
    {
        QFETCH(int, grip);
        QFETCH(QList<PointerStep>, steps);
        QFETCH(bool, starts);
        QFETCH(Qt::Edges, edges);
        showWindow(true);
        const QRect before = m_window->geometry();

        const QPoint pressPoint = play(grip, steps);

        QCOMPARE(m_started.size(), starts ? 1 : 0);
        if (starts) {
            QCOMPARE(m_started.first().window, m_window->windowHandle());
            QCOMPARE(m_started.first().edges, edges);
            // The manager takes the part already dragged from the press point, with the window
            // where it stood at the press: a window moved first would lose that part.
            QCOMPARE(m_started.first().pressPoint, QPointF(pressPoint));
            QCOMPARE(m_started.first().geometry, before);
        }
        // The frame itself moves nothing, before the hand-off or after it.
        QCOMPARE(m_window->geometry(), before);
    }

    void aDragTheWindowManagerRefusesIsDoneByHand_data()
    {
        QTest::addColumn<int>("grip");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRect>("expected");
        // The window stands at (100, 100, 400, 300) with a minimum of 200 x 150.
        const QPoint d(60, 40);
        QTest::newRow("background") << -1 << d << QRect(160, 140, 400, 300);
        QTest::newRow("top edge") << 0 << d << QRect(100, 140, 400, 260);
        QTest::newRow("bottom edge") << 1 << d << QRect(100, 100, 400, 340);
        QTest::newRow("left edge") << 2 << d << QRect(160, 100, 340, 300);
        QTest::newRow("right edge") << 3 << d << QRect(100, 100, 460, 300);
        QTest::newRow("top-left corner") << 4 << d << QRect(160, 140, 340, 260);
        QTest::newRow("top-right corner") << 5 << d << QRect(100, 140, 460, 260);
        QTest::newRow("bottom-left corner") << 6 << d << QRect(160, 100, 340, 340);
        QTest::newRow("bottom-right corner") << 7 << d << QRect(100, 100, 460, 340);
        QTest::newRow("top-left corner, outwards") << 4 << -d << QRect(40, 60, 460, 340);
        QTest::newRow("top edge, down to the minimum height") << 0 << QPoint(0, 200) << QRect(100, 250, 400, 150);
        QTest::newRow("left edge, down to the minimum width") << 2 << QPoint(250, 0) << QRect(300, 100, 200, 300);
    }

    void aDragTheWindowManagerRefusesIsDoneByHand()
    {
        QFETCH(int, grip);
        QFETCH(QPoint, offset);
        QFETCH(QRect, expected);
        showWindow(false);

        play(grip, {{Step::Press, {}}, {Step::MoveHeld, offset}});
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_window->geometry(), expected);

        // After the release the pointer moves freely again.
        play(grip, {{Step::Release, {}}, {Step::MoveNoButton, offset * 2}});
        QCOMPARE(m_window->geometry(), expected);
    }
};

QTEST_MAIN(FramelessWindowFrameTest)
#include "tst_FramelessWindowFrame.moc"
