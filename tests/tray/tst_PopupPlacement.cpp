/*
 * Checks popupplacement::position, which turns a popup size, an optional icon rectangle, the
 * cursor and a screen rectangle into the popup's top-left corner. With a non-empty icon, the popup
 * is centred on the icon and opens gap pixels below it, or above it where there is no room below.
 * Without one, it is anchored to the cursor the same way. The result is clamped to the screen, and
 * a popup taller than the screen keeps its top visible.
 */
#include "tray/PopupPlacement.h"

#include <QTest>

#include <limits>

class PopupPlacementTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesThePopup_data()
    {
        QTest::addColumn<QSize>("popup");
        QTest::addColumn<std::optional<QRect>>("icon");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");

        const QRect screen(0, 0, 1280, 800);
        const QSize popup(300, 400);
        const int gap = popupplacement::gap;
        QTest::newRow("under a top-panel icon, centred") << popup << std::optional<QRect>(QRect(600, 0, 24, 24))
                                                         << QPoint(5, 5) << screen << QPoint(612 - 150, 24 + gap);
        QTest::newRow("above a bottom-panel icon") << popup << std::optional<QRect>(QRect(600, 776, 24, 24))
                                                   << QPoint(5, 5) << screen << QPoint(612 - 150, 776 - gap - 400);
        QTest::newRow("icon at the right edge stays on screen")
            << popup << std::optional<QRect>(QRect(1256, 0, 24, 24)) << QPoint(5, 5) << screen
            << QPoint(1280 - 300, 24 + gap);
        QTest::newRow("icon at the left edge stays on screen")
            << popup << std::optional<QRect>(QRect(0, 0, 24, 24)) << QPoint(5, 5) << screen << QPoint(0, 24 + gap);
        QTest::newRow("unknown icon geometry: at the cursor")
            << popup << std::optional<QRect>() << QPoint(700, 10) << screen << QPoint(700 - 150, 10 + gap);
        // A default, empty QRect is treated like a missing icon, so the cursor is the anchor.
        QTest::newRow("empty icon geometry: at the cursor")
            << popup << std::optional<QRect>(QRect()) << QPoint(700, 10) << screen << QPoint(700 - 150, 10 + gap);
        QTest::newRow("cursor near the bottom: above it")
            << popup << std::optional<QRect>() << QPoint(700, 790) << screen << QPoint(700 - 150, 790 - gap - 400);
        QTest::newRow("second screen to the right") << popup << std::optional<QRect>() << QPoint(2550, 30)
                                                    << QRect(1280, 0, 1280, 1024) << QPoint(2560 - 300, 30 + gap);
        // 900 px cannot fit in 800, so y is 0 and x is placed as usual: 700 - 150 = 550.
        QTest::newRow("popup taller than the screen keeps its top visible")
            << QSize(300, 900) << std::optional<QRect>() << QPoint(700, 10) << screen << QPoint(550, 0);

        // A tray host may pass any point at all: it lands on the nearest edges, never wraps round.
        constexpr int least = std::numeric_limits<int>::min();
        constexpr int most = std::numeric_limits<int>::max();
        const std::optional<QRect> noIcon;
        const QSize icon(24, 24);
        const QPoint right(1280 - 300, 0);
        const QPoint bottom(0, 800 - 400);
        // QPoint() is (0, 0), the screen's top-left corner: both coordinates clamp to the near
        // edges.
        QTest::newRow("pointer at the least x and y") << popup << noIcon << QPoint(least, least) << screen << QPoint();
        // right + bottom is (980, 400), the bottom-right corner the popup can take.
        QTest::newRow("pointer at the most x and y")
            << popup << noIcon << QPoint(most, most) << screen << right + bottom;
        QTest::newRow("pointer at the least x, the most y")
            << popup << noIcon << QPoint(least, most) << screen << bottom;
        QTest::newRow("pointer at the most x, the least y")
            << popup << noIcon << QPoint(most, least) << screen << right;
        QTest::newRow("pointer at the least x, on screen")
            << popup << noIcon << QPoint(least, 10) << screen << QPoint(0, 10 + gap);
        QTest::newRow("pointer on screen, at the most y")
            << popup << noIcon << QPoint(700, most) << screen << QPoint(700 - 150, 800 - 400);
        QTest::newRow("icon at the least x and y")
            << popup << std::optional<QRect>(QRect(QPoint(least, least), icon)) << QPoint(5, 5) << screen << QPoint();
        QTest::newRow("icon at the most x and y")
            << popup << std::optional<QRect>(QRect(QPoint(most - 23, most - 23), QPoint(most, most))) << QPoint(5, 5)
            << screen << right + bottom;
    }

    void placesThePopup()
    {
        QFETCH(QSize, popup);
        QFETCH(std::optional<QRect>, icon);
        QFETCH(QPoint, cursor);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        const QPoint position = popupplacement::position(popup, icon, cursor, screen);
        QCOMPARE(position, expected);
        // A popup taller than the screen cannot lie inside it, so containment is checked only when
        // it fits.
        if (popup.height() <= screen.height())
            QVERIFY(screen.contains(QRect(position, popup)));
    }
};

// No application object is created, since the placement is pure arithmetic on the given sizes and
// rectangles.
QTEST_APPLESS_MAIN(PopupPlacementTest)
#include "tst_PopupPlacement.moc"
