/*
 * Checks hostclickpoint::chosen, which picks where a tray click opens the popup: at the point the
 * host reported or at the pointer. Each row gives an optional host point and a pointer, set
 * against the two screens below, each with its full and available areas. The rows expect the
 * pointer only when it is on a panel (on a screen but outside its available area) and the host's
 * point lies farther than nearPointer from it. Otherwise the host's point comes back unchanged.
 */
#include "tray/HostClickPoint.h"

#include <QTest>

#include <limits>
#include <optional>

using hostclickpoint::ScreenAreas;

namespace {

// A 1280 × 800 screen with a 28-px panel along its top, as MATE's panel, and a second screen to
// its right with a panel along its bottom.
const QList<ScreenAreas> screens{{QRect(0, 0, 1280, 800), QRect(0, 28, 1280, 772)},
                                 {QRect(1280, 0, 1920, 1080), QRect(1280, 0, 1920, 1040)}};

} // namespace

// Lets QTest columns and QCOMPARE carry an optional point, so a host that gives no point can be a
// row.
Q_DECLARE_METATYPE(std::optional<QPoint>)

/// Which point a click on the tray icon opens the popup at: the host's, or the pointer's.
class HostClickPointTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theHostsPointUnlessItLiesFarFromAPointerOnAPanel_data()
    {
        QTest::addColumn<std::optional<QPoint>>("hostPoint");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("atThePointer");

        const QPoint onTheTopPanel(1265, 12);
        // The pointer at y 12 is above the available area, which starts at y 28, so it is on the
        // top panel; (0, 28) lies far from it, so the pointer wins.
        QTest::newRow("MATE 1.27's point relative to its applet")
            << std::optional(QPoint(0, 28)) << onTheTopPanel << true;
        QTest::newRow("the icon's own corner") << std::optional(QPoint(1256, 0)) << onTheTopPanel << false;
        QTest::newRow("the point clicked") << std::optional(onTheTopPanel) << onTheTopPanel << false;
        // An offset of exactly nearPointer along x keeps the host's point and one pixel more does
        // not, so the reach includes its bound.
        QTest::newRow("a point just within reach of the pointer")
            << std::optional(onTheTopPanel - QPoint(hostclickpoint::nearPointer, 0)) << onTheTopPanel << false;
        QTest::newRow("a point just beyond it")
            << std::optional(onTheTopPanel - QPoint(hostclickpoint::nearPointer + 1, 0)) << onTheTopPanel << true;
        // The second screen's available area ends above y 1040, so a pointer at y 1060 is on its
        // bottom panel.
        QTest::newRow("on the other screen's bottom panel")
            << std::optional(QPoint(4, 30)) << QPoint(2500, 1060) << true;
        QTest::newRow("on the other screen, the point clicked")
            << std::optional(QPoint(2490, 1050)) << QPoint(2500, 1060) << false;
        // A keyboard activation: the pointer is anywhere but on the icon.
        QTest::newRow("the pointer in a window, far away")
            << std::optional(QPoint(1256, 0)) << QPoint(300, 500) << false;
        // A pointer inside the available area is not on a panel, so even a far-off host point is
        // kept.
        QTest::newRow("the pointer in a window, the host's point odd")
            << std::optional(QPoint(0, 28)) << QPoint(300, 500) << false;
        QTest::newRow("the pointer off every screen") << std::optional(QPoint(0, 28)) << QPoint(-50, -50) << false;
        // With no host point the result stays empty and does not fall back to the pointer.
        QTest::newRow("a host that gives no point") << std::optional<QPoint>() << onTheTopPanel << false;
        constexpr int least = std::numeric_limits<int>::min();
        constexpr int most = std::numeric_limits<int>::max();
        // Extreme coordinates must count as far from the pointer and not wrap round into reach.
        QTest::newRow("the least point") << std::optional(QPoint(least, least)) << onTheTopPanel << true;
        QTest::newRow("the most point") << std::optional(QPoint(most, most)) << onTheTopPanel << true;
    }

    void theHostsPointUnlessItLiesFarFromAPointerOnAPanel()
    {
        QFETCH(std::optional<QPoint>, hostPoint);
        QFETCH(QPoint, pointer);
        QFETCH(bool, atThePointer);
        const std::optional<QPoint> chosen = hostclickpoint::chosen(hostPoint, pointer, screens);
        QCOMPARE(chosen, atThePointer ? std::optional(pointer) : hostPoint);
    }
};

QTEST_GUILESS_MAIN(HostClickPointTest)
#include "tst_HostClickPoint.moc"
