// The header icon button's spin: a click turns it once, the owner's work keeps it turning, it
// always stops upright at the end of a turn, and hiding stops it at once. Turns are shortened;
// the tests wait for the turns to end, never for a time.

#include "ui/kit/KestrionHeaderIconButton.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

class HeaderIconButtonTest final : public QObject
{
    Q_OBJECT

private:
    // The window owns the button as its parent, so resetting m_window deletes both. cleanup does
    // this after every test.
    std::unique_ptr<QWidget> m_window;
    KestrionHeaderIconButton *m_button = nullptr;

    /// A shown button in a window of its own; `rotating` is set before it is shown.
    KestrionHeaderIconButton &showButton(bool rotatesOnAction, bool rotating = false)
    {
        // Replacing the pointer deletes any earlier window and its button before the new one is
        // built.
        m_window = std::make_unique<QWidget>();
        m_window->resize(120, 80);
        m_button =
            new KestrionHeaderIconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("刷新"), m_window.get());
        m_button->move(40, 20);
        m_button->setTurnDuration(40);
        m_button->setRotatesOnAction(rotatesOnAction);
        // Setting rotating before show lets a test see a spin that starts when the button is first
        // shown.
        m_button->setRotating(rotating);
        m_window->show();
        return *m_button;
    }

    // The spy's count adds up over the whole test, so count 2 waits for the end of the second
    // spin. The 20 s timeout is only a limit; it returns as soon as the count matches.
    static void waitForSpinEnd(QSignalSpy &ended, qsizetype count = 1)
    {
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), count, 20000);
    }

private Q_SLOTS:
    void cleanup() { m_window.reset(); }

    void aClickTurnsOnceThenStopsUpright()
    {
        KestrionHeaderIconButton &button = showButton(true);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QSignalSpy turns(&button, &KestrionHeaderIconButton::turnCompleted);
        QSignalSpy ended(&button, &KestrionHeaderIconButton::spinEnded);

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(button.isSpinning());
        waitForSpinEnd(ended);
        QCOMPARE(turns.count(), 1);
        // The rotation adds up and is not wrapped. One turn ends at 360, and the next spin starts
        // there and ends at 720.
        QCOMPARE(button.rotationDegrees(), 360.0);
        QVERIFY(!button.isSpinning());

        // A later click starts a new spin, from where the last one rested.
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.isSpinning());
        waitForSpinEnd(ended, 2);
        QCOMPARE(button.rotationDegrees(), 720.0);
    }

    // Both clicks reach clicked, but the second one, made during the spin, adds no turn: one turn,
    // ending at 360.
    void aClickDuringASpinOnlyRunsTheAction()
    {
        KestrionHeaderIconButton &button = showButton(true);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QSignalSpy turns(&button, &KestrionHeaderIconButton::turnCompleted);
        QSignalSpy ended(&button, &KestrionHeaderIconButton::spinEnded);

        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 2);
        waitForSpinEnd(ended);
        QCOMPARE(turns.count(), 1);
        QCOMPARE(button.rotationDegrees(), 360.0);
    }

    void withoutRotatesOnActionAClickDoesNotSpin()
    {
        KestrionHeaderIconButton &button = showButton(false);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!button.isSpinning());
    }

    // While rotating is set, turns follow one another with no spinEnded. At least two turns must
    // complete before the work is stopped.
    void theOwnersWorkKeepsItTurningAndTheLastTurnCompletes()
    {
        KestrionHeaderIconButton &button = showButton(false, true);
        // Busy at first showing: it turns at once.
        QVERIFY(button.isSpinning());
        QSignalSpy turns(&button, &KestrionHeaderIconButton::turnCompleted);
        QSignalSpy ended(&button, &KestrionHeaderIconButton::spinEnded);
        QTRY_VERIFY_WITH_TIMEOUT(turns.count() >= 2, 20000);
        QVERIFY(ended.isEmpty());

        // The work ends mid-turn: that turn still completes, and no other follows.
        button.setRotating(false);
        // The button is still spinning right after setRotating(false), because the current turn
        // has to finish first.
        QVERIFY(button.isSpinning());
        const qsizetype turnsBefore = turns.count();
        waitForSpinEnd(ended);
        QCOMPARE(turns.count(), turnsBefore + 1);
        // fmod of 0 means the rest angle is a whole number of turns, that is, upright.
        QCOMPARE(std::fmod(button.rotationDegrees(), 360.0), 0.0);
    }

    // Turning work off and on again at once must not end the spin. Turns keep coming, and
    // spinEnded stays empty.
    void workResumingDuringTheLastTurnContinuesTheSameSpin()
    {
        KestrionHeaderIconButton &button = showButton(false, true);
        QSignalSpy turns(&button, &KestrionHeaderIconButton::turnCompleted);
        QSignalSpy ended(&button, &KestrionHeaderIconButton::spinEnded);
        button.setRotating(false);
        button.setRotating(true);
        QTRY_VERIFY_WITH_TIMEOUT(turns.count() >= 2, 20000);
        QVERIFY(ended.isEmpty());
        QVERIFY(button.isSpinning());
    }

    void hidingStopsAtOnceUprightAndShowingResumesOnlyForWork()
    {
        KestrionHeaderIconButton &button = showButton(true, true);
        QSignalSpy turns(&button, &KestrionHeaderIconButton::turnCompleted);
        QSignalSpy ended(&button, &KestrionHeaderIconButton::spinEnded);
        QVERIFY(button.isSpinning());

        m_window->hide();
        // spinEnded arrives at the moment of hiding, without waiting for the turn to finish, and
        // the angle is already upright.
        QCOMPARE(ended.count(), 1);
        QVERIFY(!button.isSpinning());
        QCOMPARE(std::fmod(button.rotationDegrees(), 360.0), 0.0);
        QTest::qWait(100); // nothing runs while hidden: no turn ends
        QCOMPARE(turns.count(), 0);

        // Still busy when shown again: it turns again.
        m_window->show();
        QVERIFY(button.isSpinning());

        // Not busy: a spin started by a click does not come back after hiding.
        button.setRotating(false);
        // The first end came from hiding, so ending the resumed work is the second.
        waitForSpinEnd(ended, 2);
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.isSpinning());
        m_window->hide();
        m_window->show();
        // A spin started only by a click is not brought back by showing the window again.
        QVERIFY(!button.isSpinning());
    }

    void disabledDimsAndIgnoresClicks_data()
    {
        QTest::addColumn<bool>("rotating");
        QTest::addColumn<qreal>("opacity");
        // The expected opacity when disabled: 0.45 while idle, 0.65 while busy. The enabled button
        // paints at 1.0.
        QTest::newRow("idle") << false << 0.45;
        QTest::newRow("busy") << true << 0.65;
    }

    void disabledDimsAndIgnoresClicks()
    {
        QFETCH(bool, rotating);
        QFETCH(qreal, opacity);
        KestrionHeaderIconButton &button = showButton(true, rotating);
        QCOMPARE(button.paintOpacity(), 1.0);
        button.setEnabled(false);
        QCOMPARE(button.paintOpacity(), opacity);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        // A disabled button ignores the click. A busy one keeps spinning, and an idle one does not
        // start.
        QCOMPARE(button.isSpinning(), rotating);
    }

    void hoverEndsWhenHiddenDisabledOrDeactivated_data()
    {
        // way picks a branch of the switch below: 0 hides, 1 disables, and anything else sends
        // WindowDeactivate.
        QTest::addColumn<int>("way");
        QTest::newRow("hidden") << 0;
        QTest::newRow("disabled") << 1;
        QTest::newRow("window deactivated") << 2;
    }

    void hoverEndsWhenHiddenDisabledOrDeactivated()
    {
        QFETCH(int, way);
        KestrionHeaderIconButton &button = showButton(false);
        // The enter event is built and sent directly, so the hover does not depend on where the
        // real pointer is.
        QEnterEvent enter(QPointF(15, 15), QPointF(15, 15), button.mapToGlobal(QPointF(15, 15)));
        QCoreApplication::sendEvent(&button, &enter);
        QVERIFY(button.isHovered());
        switch (way) {
        case 0: button.hide(); break;
        case 1: button.setEnabled(false); break;
        default: {
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(m_window.get(), &deactivate);
            break;
        }
        }
        QVERIFY(!button.isHovered());
    }
};

QTEST_MAIN(HeaderIconButtonTest)
#include "tst_HeaderIconButton.moc"
