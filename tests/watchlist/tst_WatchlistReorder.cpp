// Dragging rows of the watchlist pane to reorder them, and tapping a row to open it, with the
// mouse as a user would.

#include "WatchlistPaneHarness.h"

#include "mainwindow/FramelessWindowFrame.h"
#include "stocklist/ReorderFloatingCopy.h"
#include "support/FloatingCopyProbe.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionPaneScrollView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace watchlisttest;

class TestWatchlistReorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each letter of "letters" becomes one stock, and "row" is the index of the row that is
    // pressed. "preview" is the order shown while the pointer is held, and "after" is the stored
    // order after the release.
    void reorders_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("row");
        /// Where the pointer ends, in the visible list frame (x in the middle unless given).
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("after");
        const qreal middle = -1;
        // Slots of 58 from the top: centres at 29, 87, 145.
        QTest::newRow("A down to 100") << "ABC" << 0 << QPointF(middle, 100) << "BAC"
                                       << "BAC";
        // C is moved above A's centre (29), so it goes first.
        QTest::newRow("C up to 20") << "ABC" << 2 << QPointF(middle, 20) << "CAB"
                                    << "CAB";
        QTest::newRow("A below C's centre") << "ABC" << 0 << QPointF(middle, 160) << "BCA"
                                            << "BCA";
        // Ending exactly on C's centre does not count as passing it, so the order stays the same.
        QTest::newRow("on the last other centre") << "ABC" << 0 << QPointF(middle, 145) << "ABC"
                                                  << "ABC";
        // At x 10 the pointer is level with the space below C but sits in the left inset, and the
        // order is expected to stay the same.
        QTest::newRow("beside the rows") << "ABC" << 0 << QPointF(10, 160) << "ABC"
                                         << "ABC";
        // With only one stock there is nothing to swap.
        QTest::newRow("one stock") << "A" << 0 << QPointF(middle, 200) << "A"
                                   << "A";
        QTest::newRow("back where it started") << "ABC" << 1 << QPointF(middle, 87) << "ABC"
                                               << "ABC";
    }

    void reorders()
    {
        QFETCH(QString, letters);
        QFETCH(int, row);
        QFETCH(QPointF, to);
        QFETCH(QString, preview);
        QFETCH(QString, after);
        PaneHarness pane(lettered(letters));
        const int width = pane.list()->scrollArea()->viewport()->width();
        // A negative x stands for the middle of the viewport.
        const QPointF target(to.x() < 0 ? width / 2.0 : to.x(), to.y());
        const QPoint start = pane.rowCentre(row);
        QSignalSpy moves(&pane.store(), &WatchlistStore::stocksChanged);

        // The press followed by a 6-pixel move starts the drag. The tap test below shows that 4
        // pixels of movement already stop a tap from opening a row.
        QTest::mousePress(pane.rows(), Qt::LeftButton, {}, start);
        QTest::mouseMove(pane.rows(), start + QPoint(0, 6));
        QVERIFY(pane.list()->reorderDrag().isDragging());
        QVERIFY(pane.list()->floatingCopy()->isVisible());
        QTest::mouseMove(pane.rows(), pane.inRows(target));
        QCOMPARE(pane.displayedOrder(), preview);
        QCOMPARE(pane.storedOrder(), letters); // nothing reaches the store before the release

        QTest::mouseRelease(pane.rows(), Qt::LeftButton, {}, pane.inRows(target));
        QVERIFY(!pane.list()->reorderDrag().isDragging());
        QVERIFY(!pane.list()->floatingCopy()->isVisible());
        QCOMPARE(pane.storedOrder(), after);
        QCOMPARE(moves.isEmpty(), after == letters);
        QCOMPARE(pane.displayedOrder(), after);
        // A drag never ends in a tap, even if it goes back to its own place.
        QVERIFY(!pane.store().navigation().selectedStockID()); // a drag is never a tap
    }

    // The drag goes to y 2, almost at the top of the viewport. Part of the floating copy then sits
    // above the list, and none of that part may be painted.
    void theFloatingCopyStaysOffTheColumnTitles()
    {
        // Dragged to the top edge, the copy's upper half would cover the column titles.
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        QWidget *viewport = pane.list()->scrollArea()->viewport();
        const QPoint start = pane.rowCentre(0);
        QTest::mousePress(pane.rows(), Qt::LeftButton, {}, start);
        QTest::mouseMove(pane.rows(), start + QPoint(0, 6));
        QTest::mouseMove(pane.rows(), pane.inRows(QPointF(viewport->width() / 2.0, 2)));
        ReorderFloatingCopy *copy = pane.list()->floatingCopy();
        QVERIFY(copy->isVisible());
        QWidget *layer = copy->parentWidget();
        const int viewportTop = viewport->mapTo(layer, QPoint(0, 0)).y();
        // The copy must first reach above the viewport's top, or the pixel check below would prove
        // nothing.
        QVERIFY2(copy->y() < viewportTop, "the drag did not reach past the list's top");

        const QImage drawn = copy->grab().toImage();
        // The maximum int is the value when nothing has been found. If the grab paints nothing, it
        // stays that value and the comparison fails.
        int topmostPainted = std::numeric_limits<int>::max();
        // This finds the highest row with any non-transparent pixel, in the layer's coordinates.
        // It must be exactly the viewport's top edge.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 0)
                    topmostPainted = std::min(topmostPainted, copy->y() + y);
        QCOMPARE(topmostPainted, viewportTop);
        // The release ends the drag that was started above.
        QTest::mouseRelease(pane.rows(), Qt::LeftButton, {}, pane.inRows(QPointF(viewport->width() / 2.0, 2)));
    }

    void theFloatingCopysCardHasCornersOf10()
    {
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        const QPoint start = pane.rowCentre(1);
        QTest::mousePress(pane.rows(), Qt::LeftButton, {}, start);
        QTest::mouseMove(pane.rows(), start + QPoint(0, 6));
        ReorderFloatingCopy *copy = pane.list()->floatingCopy();
        QVERIFY(copy->isVisible());
        // The copy is drawn scaled, so the expected corner radius is 10 times
        // ReorderFloatingCopy::scale.
        const qreal radius = 10 * ReorderFloatingCopy::scale;
        // The measured area cut from a corner square one pixel larger than the radius must match
        // an ideal rounded corner to within one square pixel.
        const qreal cut = fixture::floatingCopyCornerCut(*copy, radius + 1);
        QVERIFY2(std::abs(cut - fixture::roundedCornerCut(radius)) <= 1,
                 qPrintable(QStringLiteral("the corner cuts %1 square pixels").arg(cut)));
        QTest::mouseRelease(pane.rows(), Qt::LeftButton, {}, start + QPoint(0, 6));
    }

    void tapOpensTheRowUnderThePointer_data()
    {
        // "offset" is where the pointer is released, relative to the press. "detour" is an
        // in-between move, and a zero detour means no such move.
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("detour");
        QTest::addColumn<bool>("opens");
        QTest::newRow("still") << QPoint(0, 0) << QPoint(0, 0) << true;
        QTest::newRow("moved 3") << QPoint(3, 0) << QPoint(0, 0) << true;
        // The pointer goes 4 pixels down and comes back before the release. It ends where it
        // started, but the movement still counts, so nothing opens.
        QTest::newRow("moved 4 and back") << QPoint(0, 0) << QPoint(0, 4) << false;
        // 3 pixels of movement still count as a tap, but 5 pixels do not.
        QTest::newRow("moved 5 sideways") << QPoint(5, 0) << QPoint(0, 0) << false;
    }

    void tapOpensTheRowUnderThePointer()
    {
        QFETCH(QPoint, offset);
        QFETCH(QPoint, detour);
        QFETCH(bool, opens);
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        const QPoint start = pane.rowCentre(1);
        QTest::mousePress(pane.rows(), Qt::LeftButton, {}, start);
        if (!detour.isNull())
            QTest::mouseMove(pane.rows(), start + detour);
        QTest::mouseMove(pane.rows(), start + offset);
        QTest::mouseRelease(pane.rows(), Qt::LeftButton, {}, start + offset);

        // Whether a row opens or not, a short move never reorders the stocks.
        QCOMPARE(pane.storedOrder(), QStringLiteral("ABC"));
        if (!opens) {
            QVERIFY(!pane.store().navigation().selectedStockID());
            return;
        }
        QCOMPARE(pane.store().navigation().selectedStockID(), pane.store().stocks().at(1).id);
        QTRY_VERIFY(pane.view->detailPage() && pane.view->detailPage()->isVisible());
        // Opening a stock hides the list page behind the detail page.
        QVERIFY(!fixture::child<KestrionPaneScrollView>(pane.view.get(), "listPage")->isVisible());
    }

    void tapsOutsideTheRowsOpenNothing()
    {
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        const int width = pane.list()->scrollArea()->viewport()->width();
        // The three points are in the left inset level with A's centre (29), in the right inset
        // level with B's centre (87), and 10 below the third slot (3 × 58 + 10 = 184).
        for (const QPointF point : {QPointF(10, 29), QPointF(width - 10, 87), QPointF(width / 2.0, 3 * 58 + 10)})
            QTest::mouseClick(pane.rows(), Qt::LeftButton, {}, pane.inRows(point));
        QVERIFY(!pane.store().navigation().selectedStockID());
    }

    void lostReleaseCancelsWithoutAMove()
    {
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        const QPoint start = pane.rowCentre(0);
        QTest::mousePress(pane.rows(), Qt::LeftButton, {}, start);
        // A is dragged to 10 below C's centre, past both B and C, so the preview shows BCA.
        QTest::mouseMove(pane.rows(), pane.rowCentre(2) + QPoint(0, 10));
        QCOMPARE(pane.displayedOrder(), QStringLiteral("BCA"));

        // The release went elsewhere: the next move comes with the button up.
        QMouseEvent move(QEvent::MouseMove, pane.rowCentre(2), pane.rows()->mapToGlobal(pane.rowCentre(2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pane.rows(), &move);
        QVERIFY(!pane.list()->reorderDrag().isDragging());
        QCOMPARE(pane.storedOrder(), QStringLiteral("ABC"));
        QCOMPARE(pane.displayedOrder(), QStringLiteral("ABC"));
        // The late release after the cancel must not count as a tap on C.
        QTest::mouseRelease(pane.rows(), Qt::LeftButton, {}, pane.rowCentre(2));
        QVERIFY(!pane.store().navigation().selectedStockID());
    }

    void thePageHoldsStillWhileARowIsDragged_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("a wheel notch over the footer") << "wheel";
        QTest::newRow("Page Down") << "page down";
    }

    void thePageHoldsStillWhileARowIsDragged()
    {
        QFETCH(QString, input);
        // Eight stocks in a 900 × 520 window make the page taller than the window. The QTRY wait
        // lets layout run until the page scroll bar has somewhere to go.
        PaneHarness pane(lettered(QStringLiteral("ABCDEFGH")));
        // A window too short for the whole page.
        pane.view->resize(900, 520);
        auto *page = fixture::child<KestrionPaneScrollView>(pane.view.get(), "listPage");
        QScrollBar *pageBar = page->verticalScrollBar();
        QTRY_VERIFY(pageBar->maximum() > 0);
        QWidget *footer = fixture::child<QWidget>(pane.view.get(), "footer");
        QWidget *addButton = fixture::child<QWidget>(pane.view.get(), "addButton");
        // -120 is one wheel notch downwards. Page Down goes to the add button, which does not use
        // it itself.
        const auto scroll = [&] {
            if (input == QLatin1String("wheel")) {
                const QPointF at(footer->width() / 2.0, footer->height() / 2.0);
                QWheelEvent wheel(at, footer->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                // As the window delivers it (as QTest does its mouse events): what the footer
                // leaves goes on to the page.
                QSpontaneKeyEvent::setSpontaneous(&wheel);
                // notify() is used instead of sendEvent, with the event marked spontaneous, so
                // that what the footer ignores travels up to the page as it would from the window.
                qApp->notify(footer, &wheel);
            } else {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
                QApplication::sendEvent(addButton, &key);
            }
        };

        const QPoint start = pane.rowCentre(1);
        QTest::mousePress(pane.rows(), Qt::LeftButton, {}, start);
        QTest::mouseMove(pane.rows(), start + QPoint(0, 6));
        QVERIFY(pane.list()->reorderDrag().isDragging());
        // The pressed row's frame is recorded before scrolling. If the row moved, the drop would
        // no longer match the preview.
        const QRectF grabbed = pane.list()->rowFrames().value(pane.store().stocks().at(1).id);
        scroll();
        QCOMPARE(pageBar->value(), 0);
        // The row stays under the pointer, and the drop lands where the preview showed.
        QCOMPARE(pane.list()->rowFrames().value(pane.store().stocks().at(1).id), grabbed);
        // The release is only 6 pixels from the press, so the order stays the same.
        QTest::mouseRelease(pane.rows(), Qt::LeftButton, {}, start + QPoint(0, 6));
        QCOMPARE(pane.storedOrder(), QStringLiteral("ABCDEFGH"));

        // Without a drag the same input scrolls the page.
        scroll();
        // The same input scrolls once no drag is active. This shows that the earlier stillness
        // came from the drag, not from a failed input.
        QVERIFY(pageBar->value() > 0);
    }

    void onlyBesideTheListDoesADragMoveTheWindow_data()
    {
        QTest::addColumn<QString>("letters");
        /// Where the press lands, in the list's frame (the middle where x is -1, from the bottom
        /// where y is negative).
        QTest::addColumn<QPoint>("press");
        /// The press goes as far to the left of the card, into the pane's margin.
        QTest::addColumn<bool>("besideTheCard");
        // One row fills y 0 to 58, so y 158 lies in the blank space below it.
        QTest::newRow("the blank below the only row") << "A" << QPoint(-1, 58 + 100) << false;
        // y -1 counts from the list's bottom, giving its last line.
        QTest::newRow("the blank's last line") << "A" << QPoint(-1, -1) << false;
        // x 10 at y 29 is the inset beside row A.
        QTest::newRow("the inset beside a row") << "AB" << QPoint(10, 29) << false;
        QTest::newRow("a row") << "AB" << QPoint(-1, 87) << false;
        QTest::newRow("beside the card, level with the blank") << "A" << QPoint(-1, 58 + 100) << true;
    }

    void onlyBesideTheListDoesADragMoveTheWindow()
    {
        QFETCH(QString, letters);
        QFETCH(QPoint, press);
        QFETCH(bool, besideTheCard);
        PaneHarness pane(lettered(letters));
        // The pane fills a frameless window, which its background moves.
        auto *frame = new FramelessWindowFrame(pane.view.get());
        int moves = 0;
        // The drag starter is replaced with a counter that reports success, so no real system move
        // takes place.
        frame->setSystemDragStarter([&moves](QWindow *, Qt::Edges, QPointF) {
            ++moves;
            return true;
        });
        WatchlistStockList *list = pane.list();
        QWidget *view = pane.view.get();
        QPoint at = list->mapTo(view,
                                QPoint(press.x() < 0 ? list->width() / 2 : press.x(),
                                       press.y() < 0 ? list->height() + press.y() : press.y()));
        if (besideTheCard) {
            QWidget *card = list->parentWidget();
            // The loop walks up from the list to the first KestrionGlassCard ancestor.
            while (!qobject_cast<KestrionGlassCard *>(card))
                card = card->parentWidget();
            // The press goes half a side inset to the left of the card, in the pane's margin.
            at.setX(card->mapTo(view, QPoint()).x() - KestrionPaneScrollView::sideInset / 2);
        }

        // As the window delivers it: to the widget under the pointer, then to the one holding the press.
        QWindow *window = view->windowHandle();
        // Events go to the QWindow so Qt routes them as it does real input. The press reaches the
        // widget under the pointer, and the moves reach the widget that holds the press.
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(0, 15));
        QTest::mouseMove(window, at + QPoint(0, 30));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(0, 30));
        QCOMPARE(moves, besideTheCard ? 1 : 0);
        // No case reorders, including the press on row B, which has no row after it.
        QCOMPARE(pane.storedOrder(), letters);
    }

    void stockRemovedDuringADrag_data()
    {
        QTest::addColumn<bool>("listCaughtUp");
        QTest::newRow("list caught up") << true;
        QTest::newRow("released first") << false;
    }

    void stockRemovedDuringADrag()
    {
        QFETCH(bool, listCaughtUp);
        PaneHarness pane(lettered(QStringLiteral("ABCD")));
        QTest::mousePress(pane.rows(), Qt::LeftButton, {}, pane.rowCentre(0));
        // A passes the centres of B and C, so the preview shows BCAD.
        QTest::mouseMove(pane.rows(), pane.rowCentre(2) + QPoint(0, 10)); // preview B C A D
        QCOMPARE(pane.displayedOrder(), QStringLiteral("BCAD"));

        const QUuid b = pane.store().stocks().at(1).id;
        pane.store().removeStock(b); // from the popup, say
        if (listCaughtUp) {
            // Gone from the list at once, while the drag goes on.
            QTRY_COMPARE(pane.displayedOrder(), QStringLiteral("CAD"));
            QVERIFY(pane.list()->reorderDrag().isDragging());
            // The drag's preview order still has all four entries, including the removed B.
            QCOMPARE(pane.list()->reorderDrag().previewOrder()->size(), 4);
        }
        // In both cases the release must store CAD: the removed stock does not come back, and A's
        // drop is not applied against the changed list.
        QTest::mouseRelease(pane.rows(), Qt::LeftButton, {}, pane.rowCentre(1));
        QCOMPARE(pane.storedOrder(), QStringLiteral("CAD"));
        QTRY_COMPARE(pane.displayedOrder(), QStringLiteral("CAD"));
    }
};

QTEST_MAIN(TestWatchlistReorder)
#include "tst_WatchlistReorder.moc"
