/*
 * Tests that StockListScrollViewAppearance styles a scroll area as soon as it is built, and that
 * it calls its report callback once per showing, on a later event-loop turn. Each test puts a
 * QScrollArea in a window's layout and counts the callback's calls in a captured int. It then
 * drives show, hide, layout passes and deletion to check when a report runs, when it is dropped
 * and when it never happens.
 */
#include "stocklist/StockListScrollViewAppearance.h"

#include "ui/OverlayScrollBar.h"

#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

class StockListScrollViewAppearanceTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stylesAtOnceAndReportsOncePerShowingOnALaterTurn()
    {
        QWidget window;
        auto *area = new QScrollArea;
        (new QVBoxLayout(&window))->addWidget(area);
        int reports = 0;
        // The lambda captures reports by reference, so it must not outlive this scope; the
        // appearance lives on the stack here and goes first.
        StockListScrollViewAppearance appearance(area, [&] { ++reports; });
        QVERIFY(StockListScrollViewAppearance::isStyled(area));
        QVERIFY(OverlayScrollBar::of(area));
        QVERIFY(!appearance.isReportScheduled());

        window.show();
        // Shown and laid out many times in this turn: one report, and not before a later turn.
        for (int i = 0; i < 5; ++i) {
            // Resizing and flushing the posted LayoutRequest forces a layout pass right now,
            // within this turn, which is why the count must still be 0 afterwards.
            area->resize(100 + i, 100);
            QCoreApplication::sendPostedEvents(area, QEvent::LayoutRequest);
        }
        QVERIFY(appearance.isReportScheduled());
        QCOMPARE(reports, 0);
        QTRY_COMPARE(reports, 1);
        QVERIFY(appearance.hasReportedConfiguration());
        // A 20 ms wait lets any further queued report run; a count still at 1 shows the passes
        // were folded into one report.
        QTest::qWait(20);
        QCOMPARE(reports, 1);

        // Leaving the screen forgets the report; the next showing reports anew.
        window.hide();
        QVERIFY(!appearance.hasReportedConfiguration());
        window.show();
        QTRY_COMPARE(reports, 2);
    }

    void aReportWhoseListHidBeforeItRanIsDroppedNotLost()
    {
        QWidget window;
        auto *area = new QScrollArea;
        (new QVBoxLayout(&window))->addWidget(area);
        int reports = 0;
        StockListScrollViewAppearance appearance(area, [&] { ++reports; });
        window.show();
        QVERIFY(appearance.isReportScheduled());
        window.hide();
        // Hiding before the scheduled report ran must cancel it: no call after the wait and
        // nothing left scheduled.
        QTest::qWait(20);
        QCOMPARE(reports, 0);
        QVERIFY(!appearance.isReportScheduled());
        // Hidden and shown again before the report ran: that report stands.
        window.show();
        window.hide();
        window.show();
        QTRY_COMPARE(reports, 1);
        QTest::qWait(20);
        QCOMPARE(reports, 1);
    }

    void aListThatGoesAwayIsNeverReported()
    {
        QWidget window;
        auto *area = new QScrollArea;
        (new QVBoxLayout(&window))->addWidget(area);
        int reports = 0;
        // Parented to the window, so the window deletes it; deleting the area after show checks
        // that the pending report never reaches the callback.
        auto *appearance = new StockListScrollViewAppearance(
            area, [&] { ++reports; }, &window);
        Q_UNUSED(appearance);
        window.show();
        delete area;
        QTest::qWait(20);
        QCOMPARE(reports, 0);
    }
};

QTEST_MAIN(StockListScrollViewAppearanceTest)
#include "tst_StockListScrollViewAppearance.moc"
