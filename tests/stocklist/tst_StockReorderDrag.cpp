/*
 * Exercises StockReorderDrag's static helpers and its mouse-driven drag on a plain widget. The
 * helpers are checked against four rows A to D laid out as 54-high cells on a 55 pitch:
 * displayedStocks orders stocks by a preview, updatedPreviewOrder moves the dragged id past
 * neighbour centres, rowAt hit-tests frames, and committedMove turns a preview into one source and
 * destination. DragFixture wires a drag to a Surface widget, an in-memory order and a move
 * handler, and relays the row frames on each preview change and drag end. The gesture tests can
 * then press, move and release with QTest and read back the stored order, the recorded moves and
 * the drag's signals.
 */
#include "stocklist/StockReorderDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// Each test stock gets a fresh id, so stocks with equal names still differ by id.
Stock stockNamed(const QString &name)
{
    Stock stock;
    stock.id = QUuid::createUuid();
    stock.symbol = name;
    stock.name = name;
    return stock;
}

// Joins the one-letter names so a whole order compares as a string such as ABC.
QString names(const QList<Stock> &stocks)
{
    QString text;
    for (const Stock &stock : stocks)
        text += stock.name;
    return text;
}

/// Row cells of 54 between side insets of 6, each followed by a separator line of 1, as in the
/// popup's normal rows.
constexpr qreal cellHeight = 54;
constexpr qreal pitch = 55;
constexpr qreal listWidth = 304;

// Row 2, for example, spans x 6 to 298 and y 110 to 164, with its centre at (152, 137); the 1-high
// gap after each row is the separator.
QRectF cellFrame(int position)
{
    return QRectF(6, position * pitch, listWidth - 12, cellHeight);
}

struct Rows
{
    // Each Rows object makes four new ids; order() always lists them as A, B, C, D.
    QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid();

    QList<QUuid> order() const { return {a, b, c, d}; }
    QString name(const QUuid &id) const
    {
        // Ids other than the four print as ?, so a stray id shows up in a compared string.
        return id == a ? QStringLiteral("A")
            : id == b  ? QStringLiteral("B")
            : id == c  ? QStringLiteral("C")
            : id == d  ? QStringLiteral("D")
                       : QStringLiteral("?");
    }
    QString names(const QList<QUuid> &ids) const
    {
        QString text;
        for (const QUuid &id : ids)
            text += name(id);
        return text;
    }
    // Maps a letter to its index in A B C D, so only those four letters name a row.
    QUuid byName(QChar letter) const { return order().at(letter.unicode() - 'A'); }
    QList<QUuid> byNames(const QString &letters) const
    {
        QList<QUuid> ids;
        for (QChar letter : letters)
            ids.append(byName(letter));
        return ids;
    }
    /// Frames of the rows as laid out in this order.
    StockReorderDrag::RowFrames framesIn(const QList<QUuid> &ids) const
    {
        StockReorderDrag::RowFrames frames;
        // The id at index i gets the i-th cell, as a relayout in that order would place it.
        for (qsizetype i = 0; i < ids.size(); ++i)
            frames.insert(ids.at(i), cellFrame(int(i)));
        return frames;
    }
};

/// Counts the moves and releases that reach the list's own handlers.
class Surface final : public QWidget
{
public:
    // Only moves and releases are counted; presses go to the default handler uncounted.
    int movesSeen = 0;
    int releasesSeen = 0;

protected:
    void mouseMoveEvent(QMouseEvent *) override { ++movesSeen; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releasesSeen; }
};

/// A list surface whose rows relay out to every preview, like the popup's, and whose moves go
/// to a plain list standing in for the watchlist.
struct DragFixture
{
    DragFixture()
    {
        surface.resize(int(listWidth), 300);
        stored = rows.order();
        drag.setOrderSource([this] { return stored; });
        // Mimics the store. The destination counts positions before the source is taken out, so it
        // drops by one when moving down. For sources {1} and destination 3 on ABCD, B is taken out
        // to leave ACD and inserted at 2, giving ACBD.
        drag.setMoveHandler([this](const QSet<int> &sources, int destination) {
            moves.append({sources, destination});
            QList<QUuid> moved = stored;
            // Only the first source is moved.
            const int source = *sources.cbegin();
            const QUuid id = moved.takeAt(source);
            moved.insert(destination > source ? destination - 1 : destination, id);
            stored = moved;
        });
        // Each preview change relays the rows in the preview order, so later pointer positions are
        // compared with the moved rows' centres.
        QObject::connect(&drag, &StockReorderDrag::previewOrderChanged, &drag,
                         [this] { drag.setRowFrames(rows.framesIn(*drag.previewOrder())); });
        // When the drag ends, the frames go back to the stored order, which the move handler may
        // just have changed.
        QObject::connect(&drag, &StockReorderDrag::dragEnded, &drag,
                         [this] { drag.setRowFrames(rows.framesIn(stored)); });
        drag.setRowFrames(rows.framesIn(stored));
        drag.attach(&surface);
        surface.show();
    }

    ~DragFixture()
    {
        // QTest remembers held buttons across tests.
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(&surface, Qt::RightButton, {}, QPoint(1, 1));
    }

    QString preview() const { return drag.previewOrder() ? rows.names(*drag.previewOrder()) : QString(); }

    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&surface, button, {}, at.toPoint());
    }
    void moveTo(QPointF at) { QTest::mouseMove(&surface, at.toPoint()); }
    void release(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(&surface, button, {}, at.toPoint());
    }
    /// A move that arrives with no button held.
    void moveWithoutButtons(QPointF at)
    {
        // Built by hand so the move carries no buttons, which QTest::mouseMove would fill in from
        // the press it remembers.
        QMouseEvent event(QEvent::MouseMove, at, surface.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&surface, &event);
    }

    Rows rows;
    QList<QUuid> stored;
    // Declared before drag, so the drag is destroyed first, while the surface it is attached to
    // still exists.
    Surface surface;
    StockReorderDrag drag;
    QList<QPair<QSet<int>, int>> moves;
};

// Centres of rows 0 to 3 are (152, 27), (152, 82), (152, 137) and (152, 192).
QPointF centreOf(int position)
{
    return cellFrame(position).center();
}

} // namespace

class StockReorderDragTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayedStocksFollowThePreview()
    {
        const QList<Stock> sorted{stockNamed("A"), stockNamed("B"), stockNamed("C")};
        // With no preview, the stocks keep the order given.
        QCOMPARE(names(StockReorderDrag::displayedStocks(sorted, std::nullopt)), QStringLiteral("ABC"));
        QCOMPARE(
            names(StockReorderDrag::displayedStocks(sorted, QList<QUuid>{sorted[2].id, sorted[0].id, sorted[1].id})),
            QStringLiteral("CAB"));
        // A stock removed during the drag drops out; an id without a stock is skipped.
        QCOMPARE(
            names(StockReorderDrag::displayedStocks(
                {sorted[0], sorted[2]}, QList<QUuid>{sorted[1].id, sorted[2].id, QUuid::createUuid(), sorted[0].id})),
            QStringLiteral("CA"));
    }

    void previewFollowsThePointer_data()
    {
        QTest::addColumn<QChar>("dragged");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QString>("preview");
        // Centres lie at 27, 82, 137 and 192.
        QTest::newRow("B below C's centre, above D's") << QChar('B') << QPointF(150, 160) << QStringLiteral("ACBD");
        QTest::newRow("C above A's centre") << QChar('C') << QPointF(150, 10) << QStringLiteral("CABD");
        QTest::newRow("A below D's centre") << QChar('A') << QPointF(150, 200) << QStringLiteral("BCDA");
        // An empty expected string means no new order: D at 290 is already last, so nothing
        // changes.
        QTest::newRow("D further down stays last") << QChar('D') << QPointF(150, 290) << QString();
        // B at 120 lies between A's centre at 27 and C's at 137, so it stays between them.
        QTest::newRow("B within its neighbours' centres") << QChar('B') << QPointF(150, 120) << QString();
        QTest::newRow("D up past B's centre") << QChar('D') << QPointF(150, 60) << QStringLiteral("ADBC");
        // x 5.9 and 298.1 fall just outside the cells' 6 to 298 span, so no preview is made even
        // at a height that would move B.
        QTest::newRow("left of the rows") << QChar('B') << QPointF(5.9, 160) << QString();
        QTest::newRow("right of the rows") << QChar('B') << QPointF(298.1, 160) << QString();
        QTest::newRow("on the right edge counts as inside")
            << QChar('B') << QPointF(298, 160) << QStringLiteral("ACBD");
        // Landing exactly on D's centre at 192 does not pass it; A must go below it to move.
        QTest::newRow("exactly on the last centre") << QChar('A') << QPointF(150, 192) << QString();
    }

    void previewFollowsThePointer()
    {
        QFETCH(QChar, dragged);
        QFETCH(QPointF, pointer);
        QFETCH(QString, preview);
        const Rows rows;
        const auto result = StockReorderDrag::updatedPreviewOrder(rows.order(), rows.byName(dragged), pointer,
                                                                  rows.framesIn(rows.order()));
        QCOMPARE(result ? rows.names(*result) : QString(), preview);
    }

    void previewSkipsRowsWithoutFrames()
    {
        const Rows rows;
        StockReorderDrag::RowFrames frames = rows.framesIn(rows.order());
        frames.remove(rows.c);
        // Without C's frame D's centre decides: A goes after D, past C.
        const auto after = StockReorderDrag::updatedPreviewOrder(rows.order(), rows.a, QPointF(150, 200), frames);
        QCOMPARE(rows.names(*after), QStringLiteral("BCDA"));
        // Only the dragged row has a frame: nothing to compare with.
        const auto alone =
            StockReorderDrag::updatedPreviewOrder(rows.order(), rows.a, QPointF(150, 200), {{rows.a, cellFrame(0)}});
        QVERIFY(!alone);
        // An id that is none of the rows yields no preview either.
        QVERIFY(!StockReorderDrag::updatedPreviewOrder(rows.order(), QUuid::createUuid(), QPointF(150, 200), frames));
    }

    void rowHitRectanglesAreHalfOpen()
    {
        const Rows rows;
        const auto frames = rows.framesIn(rows.order());
        // A frame includes its left and top edges and excludes its right and bottom ones: x 6 and
        // y 0 hit A, while x 298 misses.
        QCOMPARE(StockReorderDrag::rowAt(frames, QPointF(6, 0)), std::optional<QUuid>(rows.a));
        QCOMPARE(StockReorderDrag::rowAt(frames, QPointF(297.9, 53.9)), std::optional<QUuid>(rows.a));
        QCOMPARE(StockReorderDrag::rowAt(frames, QPointF(298, 10)), std::nullopt);
        QCOMPARE(StockReorderDrag::rowAt(frames, QPointF(5.9, 10)), std::nullopt);
        // The separator line between A and B belongs to no row.
        QCOMPARE(StockReorderDrag::rowAt(frames, QPointF(100, 54.5)), std::nullopt);
        // y 55 is B's top edge, so it already belongs to B.
        QCOMPARE(StockReorderDrag::rowAt(frames, QPointF(100, 55)), std::optional<QUuid>(rows.b));
    }

    void commitMovesOnceWithTheDestinationBeforeRemoval_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QChar>("dragged");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination"); // -1: no move
        // Destinations count positions in current before the dragged stock is removed: C is at 2
        // in ABCD, so placing B after C gives 3.
        QTest::newRow("B down after C") << "ABCD"
                                        << "ACBD" << QChar('B') << 1 << 3;
        QTest::newRow("C up to the top") << "ABCD"
                                         << "CABD" << QChar('C') << 2 << 0;
        QTest::newRow("A to the end") << "ABCD"
                                      << "BCDA" << QChar('A') << 0 << 4;
        QTest::newRow("D up after A") << "ABCD"
                                      << "ADBC" << QChar('D') << 3 << 1;
        QTest::newRow("dropped where it started") << "ABCD"
                                                  << "ABCD" << QChar('B') << -1 << -1;
        // The watchlist changed during the drag.
        QTest::newRow("the stock before it was removed") << "ABD"
                                                         << "ACBD" << QChar('B') << -1 << -1;
        // B follows C in the preview, and C sits at 1 in BCD, so B moves from 0 to 2.
        QTest::newRow("another stock was removed") << "BCD"
                                                   << "ACBD" << QChar('B') << 0 << 2;
        // A follows D, which sits at 2 in ABD, giving destination 3, the end of that list.
        QTest::newRow("C removed, A still goes last") << "ABD"
                                                      << "BCDA" << QChar('A') << 0 << 3;
        // A lands after D at 4, ahead of the added E rather than at the end of ABCDE.
        QTest::newRow("a stock was added at the end") << "ABCDE"
                                                      << "BCDA" << QChar('A') << 0 << 4;
        QTest::newRow("the dragged stock was removed") << "ACD"
                                                       << "ACBD" << QChar('B') << -1 << -1;
        QTest::newRow("not in the preview") << "ABCD"
                                            << "ACD" << QChar('B') << -1 << -1;
        // Indices come from current, not from the order the drag began with: C is at 3 in DABC, so
        // B moves from 2 to 4.
        QTest::newRow("reordered elsewhere meanwhile") << "DABC"
                                                       << "ACBD" << QChar('B') << 2 << 4;
    }

    void commitMovesOnceWithTheDestinationBeforeRemoval()
    {
        QFETCH(QString, current);
        QFETCH(QString, preview);
        QFETCH(QChar, dragged);
        QFETCH(int, source);
        QFETCH(int, destination);
        // E stands for a stock added during the drag.
        Rows rows;
        const QUuid e = QUuid::createUuid();
        const auto ids = [&](const QString &letters) {
            QList<QUuid> list;
            for (QChar letter : letters)
                list.append(letter == 'E' ? e : rows.byName(letter));
            return list;
        };
        // ids maps E to the extra id and every other letter through Rows.
        const auto move = StockReorderDrag::committedMove(ids(current), ids(preview), rows.byName(dragged));
        if (destination < 0) {
            QVERIFY(!move);
            return;
        }
        QVERIFY(move);
        QCOMPARE(move->source, source);
        QCOMPARE(move->destination, destination);
        // The destination never exceeds current's size, so it is always a valid insert position
        // before removal.
        QVERIFY(move->destination <= current.size());
    }

    void dragWithTheMouseCommitsOnRelease()
    {
        DragFixture f;
        QSignalSpy started(&f.drag, &StockReorderDrag::dragStarted);
        QSignalSpy ended(&f.drag, &StockReorderDrag::dragEnded);

        // Grab B ten pixels below its centre.
        const QPointF grab = centreOf(1) + QPointF(0, 10);
        // The grab lands at (152, 92), inside B's cell.
        f.press(grab);
        f.moveTo(grab + QPointF(0, 3));
        // A 3-pixel move stays under the drag threshold, so neither a gesture nor a drag is
        // reported yet.
        QVERIFY(!f.drag.isGestureActive());
        QVERIFY(!f.drag.isDragging());
        // The fourth pixel starts the drag. The anchor is the grab's offset of 10 below B's centre
        // at 82, and the preview starts as the stored order.
        f.moveTo(grab + QPointF(0, 4));
        QVERIFY(f.drag.isDragging());
        QCOMPARE(started.size(), 1);
        QCOMPARE(f.drag.draggedStockID(), std::optional<QUuid>(f.rows.b));
        QCOMPARE(f.drag.dragAnchorY(), 10.0);
        QCOMPARE(f.preview(), QStringLiteral("ABCD"));

        f.moveTo(QPointF(150, 160));
        QCOMPARE(f.preview(), QStringLiteral("ACBD"));
        QCOMPARE(f.drag.dragLocation(), std::optional<QPointF>(QPointF(150, 160)));
        QVERIFY(f.moves.isEmpty());

        // Beside the list the preview holds; back over it, it follows again.
        f.moveTo(QPointF(300, 10));
        // At x 300 the pointer is right of the 298 edge, so the preview keeps ACBD.
        QCOMPARE(f.preview(), QStringLiteral("ACBD"));
        // The rows are now framed as ACBD, so from y 10 B passes C at 82 and A at 27 and goes to
        // the top.
        f.moveTo(QPointF(150, 10));
        QCOMPARE(f.preview(), QStringLiteral("BACD"));
        f.moveTo(QPointF(150, 160));
        QCOMPARE(f.preview(), QStringLiteral("ACBD"));

        // The release commits the preview once, moving B from 1 to 3, and dragEnded carries true.
        f.release(QPointF(150, 160));
        QCOMPARE(f.moves.size(), 1);
        QCOMPARE(f.moves.first(), (QPair<QSet<int>, int>({1}, 3)));
        QCOMPARE(f.rows.names(f.stored), QStringLiteral("ACBD"));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), true);
        QVERIFY(!f.drag.isDragging());
        QVERIFY(!f.drag.previewOrder());
        QVERIFY(!f.drag.dragLocation());
        // The anchor stays readable after the drag ends, unlike the preview and the location.
        QCOMPARE(f.drag.dragAnchorY(), 10.0);
    }

    void dropsThatMoveNothingCallNoStore()
    {
        DragFixture f;
        QSignalSpy ended(&f.drag, &StockReorderDrag::dragEnded);
        // Down and back up to where it started.
        f.press(centreOf(2));
        // C at 200 passes D's centre at 192, giving ABDC and relaying D to centre 137 and C to
        // 192.
        f.moveTo(QPointF(150, 200));
        QCOMPARE(f.preview(), QStringLiteral("ABDC"));
        // At 117, above D's relaid centre of 137, C moves back before D, so the preview equals the
        // stored order again.
        f.moveTo(centreOf(2) - QPointF(0, 20));
        QCOMPARE(f.preview(), QStringLiteral("ABCD"));
        f.release(centreOf(2));
        QVERIFY(f.moves.isEmpty());
        QCOMPARE(ended.size(), 1);
        // dragEnded carries false when the drop leaves the order as it was.
        QCOMPARE(ended.first().first().toBool(), false);

        // The last row dragged further down stays last.
        f.press(centreOf(3));
        // D is already last, so the preview never changes and no move is made.
        f.moveTo(QPointF(150, 290));
        f.release(QPointF(150, 290));
        QVERIFY(f.moves.isEmpty());
        QCOMPARE(f.rows.names(f.stored), QStringLiteral("ABCD"));
    }

    void pressesOutsideEveryRowNeverDrag_data()
    {
        QTest::addColumn<QPointF>("pressAt");
        QTest::newRow("side inset") << QPointF(3, 82);
        QTest::newRow("separator line") << QPointF(150, 54.5);
        // y 250 is below D's bottom edge at 219.
        QTest::newRow("below the rows") << QPointF(150, 250);
    }

    void pressesOutsideEveryRowNeverDrag()
    {
        QFETCH(QPointF, pressAt);
        DragFixture f;
        QSignalSpy started(&f.drag, &StockReorderDrag::dragStarted);
        // Driven through the drag's own press, move and release instead of widget mouse events.
        f.drag.press(pressAt, Qt::LeftButton);
        for (const QPointF &to : {QPointF(150, 82), QPointF(150, 137), QPointF(150, 10)}) {
            f.drag.move(to, Qt::LeftButton);
            // A gesture is active after a press anywhere, but it never becomes a drag.
            QVERIFY(f.drag.isGestureActive());
            QVERIFY(!f.drag.isDragging());
        }
        f.drag.release(Qt::LeftButton);
        QCOMPARE(started.size(), 0);
        QVERIFY(f.moves.isEmpty());
    }

    void onlyTheLeftButtonDrags()
    {
        DragFixture f;
        // A right-button press and move over a distance that would move B with the left button.
        f.press(centreOf(1), Qt::RightButton);
        f.moveTo(QPointF(150, 160));
        QVERIFY(!f.drag.isDragging());
        f.release(QPointF(150, 160), Qt::RightButton);
        QVERIFY(f.moves.isEmpty());

        // A press that moves less than four pixels is a click: the row sees all of it.
        f.surface.movesSeen = f.surface.releasesSeen = 0;
        f.press(centreOf(1));
        f.moveTo(centreOf(1) + QPointF(2, 2));
        f.release(centreOf(1) + QPointF(2, 2));
        // The 2-pixel move and the release both reach Surface, so the row keeps its click.
        QCOMPARE(f.surface.movesSeen, 1);
        QCOMPARE(f.surface.releasesSeen, 1);
        // A drag keeps its moves and its release from the rows.
        f.press(centreOf(1));
        f.moveTo(QPointF(150, 160));
        f.release(QPointF(150, 160));
        // The counts are unchanged from the click: the drag kept its move and release from
        // Surface, and the store still saw one move.
        QCOMPARE(f.surface.movesSeen, 1);
        QCOMPARE(f.surface.releasesSeen, 1);
        QCOMPARE(f.moves.size(), 1);
    }

    void aLostReleaseCancelsWithoutCommitting_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::newRow("move with no button held") << QStringLiteral("buttons");
        QTest::newRow("window deactivated") << QStringLiteral("deactivate");
        QTest::newRow("mouse grab lost") << QStringLiteral("ungrab");
        QTest::newRow("list hidden") << QStringLiteral("hide");
        QTest::newRow("Escape, before any shortcut of the window") << QStringLiteral("escape");
    }

    void aLostReleaseCancelsWithoutCommitting()
    {
        QFETCH(QString, loss);
        DragFixture f;
        QSignalSpy ended(&f.drag, &StockReorderDrag::dragEnded);
        f.press(centreOf(1));
        f.moveTo(QPointF(150, 160));
        QCOMPARE(f.preview(), QStringLiteral("ACBD"));

        // Each branch ends the drag in a different way before any left-button release arrives.
        if (loss == QLatin1String("buttons")) {
            f.moveWithoutButtons(QPointF(150, 170));
        } else if (loss == QLatin1String("deactivate")) {
            QEvent event(QEvent::WindowDeactivate);
            QApplication::sendEvent(&f.surface, &event);
        } else if (loss == QLatin1String("ungrab")) {
            QEvent event(QEvent::UngrabMouse);
            QApplication::sendEvent(&f.surface, &event);
        } else if (loss == QLatin1String("escape")) {
            f.surface.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.surface));
            // A window shortcut on Escape; the first Escape must go to the drag, not to this
            // shortcut.
            QShortcut closeWindow(Qt::Key_Escape, &f.surface);
            QSignalSpy closes(&closeWindow, &QShortcut::activated);
            QTest::keyClick(&f.surface, Qt::Key_Escape);
            QCOMPARE(closes.size(), 0);
            // The drag is over: Escape is the window's again.
            QTest::keyClick(&f.surface, Qt::Key_Escape);
            // Only the second Escape, with no drag left, triggers the shortcut.
            QCOMPARE(closes.size(), 1);
        } else {
            f.surface.hide();
        }
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), false);
        QVERIFY(!f.drag.isDragging());
        QVERIFY(!f.drag.previewOrder());
        QVERIFY(!f.drag.dragLocation());
        // The release that finally arrives commits nothing.
        f.release(QPointF(150, 170));
        // The late release finds no drag and records no move.
        QVERIFY(f.moves.isEmpty());
        QCOMPARE(f.rows.names(f.stored), QStringLiteral("ABCD"));
        QCOMPARE(ended.size(), 1);

        // The next drag works as usual.
        f.surface.show();
        // The surface is shown again for the hide case; A dragged to 200 then goes last.
        f.press(centreOf(0));
        f.moveTo(QPointF(150, 200));
        f.release(QPointF(150, 200));
        QCOMPARE(f.moves.size(), 1);
        QCOMPARE(f.rows.names(f.stored), QStringLiteral("BCDA"));
    }

    void commitReconcilesWithAWatchlistThatChangedDuringTheDrag()
    {
        DragFixture f;
        f.press(centreOf(0));
        f.moveTo(QPointF(150, 200));
        QCOMPARE(f.preview(), QStringLiteral("BCDA"));
        // A refresh or the main window removes C meanwhile.
        f.stored.removeOne(f.rows.c);
        // Released against ABD: A follows D at 2, so the destination is 3, and the handler leaves
        // BDA.
        f.release(QPointF(150, 200));
        QCOMPARE(f.moves.size(), 1);
        QCOMPARE(f.moves.first(), (QPair<QSet<int>, int>({0}, 3)));
        QCOMPARE(f.rows.names(f.stored), QStringLiteral("BDA"));
    }
};

QTEST_MAIN(StockReorderDragTest)
#include "tst_StockReorderDrag.moc"
