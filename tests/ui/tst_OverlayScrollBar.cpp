/*
 * Checks an OverlayScrollBar installed on a QScrollArea. It takes over the area's own bar, frame
 * and viewport background, lies over the right edge, and shows on a wheel scroll before fading
 * out. Dragging its thumb scrolls the area, and content that fits shows no bar. The bar accepts
 * the mouse only while it shows. Each test builds a fresh ScrollFixture, and install must return
 * the same bar when called twice. The last test checks that ActivitySpinner animates only while it
 * is visible, whether its own widget or its window is the one hidden.
 */
#include "ui/ActivitySpinner.h"
#include "ui/OverlayScrollBar.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

/// A 200 px high area over 1000 px of content.
struct ScrollFixture
{
    ScrollFixture()
    {
        // 1000 px of content over a 200 px viewport gives a scroll range, so the bar has a thumb.
        content->setFixedSize(180, 1000);
        area.setWidget(content);
        area.resize(200, 200);
        bar = OverlayScrollBar::install(&area);
        area.show();
    }

    QScrollArea area;
    QWidget *content = new QWidget;
    OverlayScrollBar *bar = nullptr;
};

} // namespace

class OverlayScrollBarTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesTheAreasOwnBarAndBackground()
    {
        ScrollFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.area));
        QVERIFY(f.bar);
        QCOMPARE(OverlayScrollBar::install(&f.area), f.bar);
        QCOMPARE(OverlayScrollBar::of(&f.area), f.bar);
        QCOMPARE(f.area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(f.area.frameShape(), QFrame::NoFrame);
        QVERIFY(!f.area.viewport()->autoFillBackground());
        // The viewport keeps its full width; the bar lies over its right edge.
        QCOMPARE(f.area.viewport()->width(), 200);
        QCOMPARE(f.bar->geometry(), QRect(200 - OverlayScrollBar::stripWidth, 0, OverlayScrollBar::stripWidth, 200));
        QVERIFY(!f.bar->isShowing());
        QVERIFY(f.bar->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!f.bar->isAnimating());
    }

    void showsOnScrollThenFadesAndStops()
    {
        ScrollFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.area));
        // A delta of -120, one wheel notch downward, sent at viewport point (50, 50).
        QWheelEvent wheel(QPointF(50, 50), f.area.viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.area.viewport(), &wheel);
        QVERIFY(f.area.verticalScrollBar()->value() > 0);
        // Scrolling shows the bar at full opacity at once and lets it take mouse events.
        QCOMPARE(f.bar->opacity(), 1.0);
        QVERIFY(!f.bar->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QRectF thumb = f.bar->thumbRect();
        QVERIFY(QRectF(f.bar->rect()).contains(thumb));
        QCOMPARE(thumb.width(), qreal(OverlayScrollBar::thumbWidth));
        // After scrolling down, the thumb has left the top of the strip.
        QVERIFY(thumb.top() > 2);
        QVERIFY(f.bar->isAnimating());
        // Gone again after the hold and the fade, and then nothing runs.
        QTRY_VERIFY_WITH_TIMEOUT(!f.bar->isShowing(), 10000);
        QVERIFY(!f.bar->isAnimating());
        QVERIFY(f.bar->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void draggingTheThumbScrolls()
    {
        ScrollFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.area));
        // flash shows the bar so its thumb can be pressed. A hidden bar is transparent to the
        // mouse.
        f.bar->flash();
        const QPoint thumb = f.bar->thumbRect().center().toPoint();
        QTest::mousePress(f.bar, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(f.bar, thumb + QPoint(0, 60));
        QVERIFY(f.area.verticalScrollBar()->value() > 0);
        QVERIFY(!f.bar->isAnimating()); // held while dragged
        // A drag 500 px down goes past the end of the strip, and the value stops at maximum.
        QTest::mouseMove(f.bar, thumb + QPoint(0, 500));
        QCOMPARE(f.area.verticalScrollBar()->value(), f.area.verticalScrollBar()->maximum());
        QTest::mouseRelease(f.bar, Qt::LeftButton, {}, thumb + QPoint(0, 500));
        QVERIFY(f.bar->isAnimating());
    }

    void contentThatFitsShowsNoBar()
    {
        ScrollFixture f;
        // 100 px of content fits in the 200 px viewport, so there is no range to show.
        f.content->setFixedSize(180, 100);
        QVERIFY(QTest::qWaitForWindowExposed(&f.area));
        f.bar->flash();
        QVERIFY(!f.bar->isShowing());
        QVERIFY(f.bar->thumbRect().isEmpty());
        QVERIFY(!f.bar->isAnimating());
    }

    void spinnerTurnsOnlyWhileVisible()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The size 16 becomes a 16×16 widget. Before it is shown, the spinner does not animate.
        auto *spinner = new ActivitySpinner(16);
        layout->addWidget(spinner);
        QCOMPARE(spinner->size(), QSize(16, 16));
        QVERIFY(!spinner->isAnimating());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(spinner->isAnimating());
        // Watching leadingSpoke change shows that the animation really advances, not merely that
        // it is flagged.
        const int first = spinner->leadingSpoke();
        QTRY_VERIFY(spinner->leadingSpoke() != first);
        spinner->hide();
        QVERIFY(!spinner->isAnimating());
        spinner->show();
        QVERIFY(spinner->isAnimating());
        window.hide();
        QVERIFY(!spinner->isAnimating());
    }
};

QTEST_MAIN(OverlayScrollBarTest)
#include "tst_OverlayScrollBar.moc"
