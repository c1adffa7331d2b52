#include "tray/PopupPlacement.h"
#include "tray/StatusBarController.h"
#include "tray/StatusItem.h"
#include "tray/StatusNotifierItem.h"
#include "tray/StatusPopupWindow.h"

#include "TrayFixture.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/IsolatedDesktop.h"
#include "support/StatusNotifierItemClient.h"

#include <QApplication>
#include <QCursor>
#include <QDBusArgument>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include <cmath>
#include <limits>

namespace {

/// WCAG's relative luminance of an opaque colour.
double relativeLuminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class StatusBarControllerTest final : public QObject
{
    Q_OBJECT

private:
    FakeStatusNotifierWatcher m_watcher;

    bool install(TrayFixture &tray)
    {
        const qsizetype registeredBefore = m_watcher.items().size();
        tray.controller->installStatusItem(tray.statusItem);
        tray.item = StatusNotifierItemClient::readNextItem(m_watcher, registeredBefore);
        return tray.item != nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_watcher.start()); }

    void cleanupTestCase() { m_watcher.stop(); }

    void installsOneIconAndStartsTheStore()
    {
        TrayFixture tray;
        QVERIFY(!tray.controller->isInstalled());
        QCOMPARE(tray.quoteFetches(), 0);
        const qsizetype registeredBefore = m_watcher.items().size();
        QVERIFY(install(tray));
        tray.controller->installStatusItem(tray.statusItem);
        QTest::qWait(50);
        QCOMPARE(m_watcher.items().size(), registeredBefore + 1);

        StatusNotifierItem *item = tray.statusItem.statusNotifierItem();
        QVERIFY(item && item->isShown());
        QCOMPARE(item->toolTip(), QStringLiteral("Kestrion"));
        QVERIFY(!item->icon().isNull());
        // The store started: one refresh, then the loop sleeps.
        QTRY_COMPARE(tray.quoteFetches(), 1);
        QVERIFY(tray.harness.store->didStart());
        QVERIFY(tray.harness.sleeper->isSleeping());
        QVERIFY(!tray.popup()->isVisible());
    }

    void iconReadsOnLightAndDarkPanels_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<int>("size");
        for (const int size : {22, 44}) {
            QTest::addRow("white panel, %d px", size) << QColor(Qt::white) << size;
            QTest::addRow("near-black panel, %d px", size) << QColor(0x20, 0x20, 0x20) << size;
        }
    }

    void iconReadsOnLightAndDarkPanels()
    {
        QFETCH(QColor, panel);
        QFETCH(int, size);
        TrayFixture tray;
        QVERIFY(install(tray));
        const QImage icon = tray.statusItem.statusNotifierItem()
                                ->icon()
                                .pixmap(QSize(size, size))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(size, size));
        QImage onPanel(icon.size(), QImage::Format_ARGB32);
        onPanel.fill(panel);
        QPainter(&onPanel).drawImage(0, 0, icon);

        // The icon's shape is what a user sees of it: its outermost solid pixels stand out from
        // the panel, and the glyph inside stands out from what surrounds it.
        const auto solid = [&](int x, int y) { return icon.rect().contains(x, y) && qAlpha(icon.pixel(x, y)) >= 250; };
        double rimContrast = 21;
        int rimPixels = 0;
        QRect solidBounds;
        double lightest = 0;
        double darkest = 1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (!solid(x, y))
                    continue;
                const QColor seen = onPanel.pixelColor(x, y);
                solidBounds |= QRect(x, y, 1, 1);
                lightest = std::max(lightest, relativeLuminance(seen));
                darkest = std::min(darkest, relativeLuminance(seen));
                if (solid(x - 1, y) && solid(x + 1, y) && solid(x, y - 1) && solid(x, y + 1))
                    continue;
                ++rimPixels;
                rimContrast = std::min(rimContrast, contrastRatio(seen, panel));
            }
        }
        QVERIFY(rimPixels > 0);
        QVERIFY2(rimContrast >= 3.0, qPrintable(QStringLiteral("rim against the panel %1:1").arg(rimContrast)));
        QVERIFY(solidBounds.width() >= size * 0.8 && solidBounds.height() >= size * 0.8);
        const double glyphContrast = (lightest + 0.05) / (darkest + 0.05);
        QVERIFY2(glyphContrast >= 3.0, qPrintable(QStringLiteral("glyph in the icon %1:1").arg(glyphContrast)));
    }

    void clickTogglesThePopupAndOpeningRefreshes()
    {
        TrayFixture tray;
        QVERIFY(install(tray));
        QTRY_COMPARE(tray.quoteFetches(), 1);

        QVERIFY(tray.item->activate());
        QTRY_VERIFY(tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), 2);
        // The popup shows the stocks with the prices of that refresh.
        // The popup shows the content built over the controller's store.
        QVERIFY(tray.content);
        QCOMPARE(tray.popup()->content(), tray.content.data());
        QCOMPARE(tray.contentStore, &*tray.harness.store);
        // On screen, near the pointer.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(available.contains(tray.popup()->frameGeometry()));

        QVERIFY(tray.item->activate());
        QTRY_VERIFY(!tray.popup()->isVisible());
        QTest::qWait(20);
        QCOMPARE(tray.quoteFetches(), 2);

        QVERIFY(tray.item->activate());
        QTRY_VERIFY(tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), 3);
    }

    void theOpenPopupStaysAgainstTheIconAsItResizes()
    {
        TrayFixture tray;
        QVERIFY(install(tray));
        // The pointer near the bottom of the screen, as on a bottom panel: the popup opens above it.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint pointer(available.center().x(), available.bottom() - 10);
        QCursor::setPos(pointer);
        QTRY_COMPARE(QCursor::pos(), pointer);
        tray.controller->togglePopover();
        QVERIFY(QTest::qWaitForWindowExposed(tray.popup()));
        const auto againstThePointer = [&] {
            const QRect frame = tray.popup()->geometry();
            return frame.bottom() + 1 == pointer.y() - popupplacement::gap
                && frame.left() == pointer.x() - frame.width() / 2;
        };
        QVERIFY(againstThePointer());

        // A shorter, wider content: the popup shrinks towards the pointer, not away from it.
        tray.content->setFixedSize(340, 300);
        QTRY_COMPARE(tray.popup()->size(), QSize(340, 300));
        QVERIFY(againstThePointer());
    }

    // A host passes the point in the X server's pixels; with Qt's scale factor (one run of this
    // test per factor) Qt counts the screen in fewer, larger units.
    void thePopupOpensWhereTheHostActivatedTheIcon_data()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize nativeSize = screen->geometry().size() * screen->devicePixelRatio();
        QTest::addColumn<QPoint>("activatedAt");
        QTest::addColumn<bool>("atTheHostsPoint");
        QTest::newRow("a point near the screen's right edge") << QPoint(nativeSize.width() - 80, 12) << true;
        QTest::newRow("a point in the screen's left half") << QPoint(300, 24) << true;
        QTest::newRow("a host that gives 0,0") << QPoint(0, 0) << false;
        // A point on no screen counts as none, however far off it lies.
        constexpr int least = std::numeric_limits<int>::min();
        constexpr int most = std::numeric_limits<int>::max();
        QTest::newRow("a point past the screen's right edge") << QPoint(nativeSize.width(), 10) << false;
        QTest::newRow("a point below the screen") << QPoint(10, nativeSize.height() + 200) << false;
        QTest::newRow("a point at the least x and y") << QPoint(least, least) << false;
        QTest::newRow("a point at the most x and y") << QPoint(most, most) << false;
        QTest::newRow("a point at the least x, the most y") << QPoint(least, most) << false;
        QTest::newRow("a point at the most x, the least y") << QPoint(most, least) << false;
    }

    void thePopupOpensWhereTheHostActivatedTheIcon()
    {
        QFETCH(QPoint, activatedAt);
        QFETCH(bool, atTheHostsPoint);
        TrayFixture tray;
        QVERIFY(install(tray));
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect available = screen->availableGeometry();
        const QPoint pointer(available.left() + 100, available.bottom() - 100);
        QCursor::setPos(pointer);
        QTRY_COMPARE(QCursor::pos(), pointer);

        QVERIFY(tray.item->activate(activatedAt.x(), activatedAt.y()));
        QTRY_VERIFY(tray.popup()->isVisible());
        const qreal scale = screen->devicePixelRatio();
        const QPoint hostsPoint(qFloor(activatedAt.x() / scale), qFloor(activatedAt.y() / scale));
        const QPoint expected = atTheHostsPoint ? hostsPoint : pointer;
        QTRY_COMPARE(tray.popup()->pos(),
                     popupplacement::position(tray.popup()->size(), std::nullopt, expected, available));
    }

    void openingWhileARefreshRunsStartsNoSecond()
    {
        TrayFixture tray;
        tray.harness.quoteProvider->fetches.answer = nullptr; // replies wait for the test
        QVERIFY(install(tray));
        QTRY_COMPARE(tray.quoteFetches(), 1);
        QVERIFY(tray.item->activate());
        QTRY_VERIFY(tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), 1);
        tray.harness.quoteProvider->fetches.last().complete({});
    }

    void losingFocusClosesAndTheClosingClickDoesNotReopen()
    {
        TrayFixture tray;
        QVERIFY(install(tray));
        QWidget elsewhere;
        elsewhere.resize(200, 100);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));

        QVERIFY(tray.item->activate());
        QTRY_VERIFY(tray.popup()->isVisible());
        QTRY_VERIFY(tray.popup()->isActiveWindow());
        const qsizetype fetches = tray.quoteFetches();

        // The click on the panel takes the focus first, then reaches the icon.
        elsewhere.activateWindow();
        QTRY_VERIFY(!tray.popup()->isVisible());
        tray.now += StatusBarController::reopenGuardMs / 2;
        QVERIFY(tray.item->activate());
        QTest::qWait(50);
        QVERIFY(!tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), fetches);

        // A later click opens it again.
        tray.now += StatusBarController::reopenGuardMs;
        QVERIFY(tray.item->activate());
        QTRY_VERIFY(tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), fetches + 1);

        // Closing by losing focus long before a click does not swallow that click.
        elsewhere.activateWindow();
        QTRY_VERIFY(!tray.popup()->isVisible());
        tray.now += StatusBarController::reopenGuardMs * 3;
        QVERIFY(tray.item->activate());
        QTRY_VERIFY(tray.popup()->isVisible());
    }

    void rightClickClosesThePopupAndOffersQuit()
    {
        TrayFixture tray;
        QVERIFY(install(tray));
        QVERIFY(tray.item->activate());
        QTRY_VERIFY(tray.popup()->isVisible());
        QVERIFY(tray.item->contextMenu());
        QTRY_VERIFY(!tray.popup()->isVisible());
        // This host draws no menu itself: the item shows its own, which the user then leaves.
        QTRY_VERIFY(tray.statusItem.menu()->isVisible());
        tray.statusItem.menu()->hide();

        QStringList labels;
        for (const StatusNotifierItemClient::MenuItem &entry : tray.item->menuItems())
            labels << entry.label;
        QCOMPARE(labels, (QStringList{QStringLiteral("查看行情"), QStringLiteral("退出 Kestrion")}));
        QCOMPARE(tray.statusItem.menu()->actions().last()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

        // The next left click reaches the popup again.
        QVERIFY(tray.item->activate());
        QTRY_VERIFY(tray.popup()->isVisible());
    }

    // GNOME's AppIndicator extension, xfce4-sntray-plugin and MATE's indicator applet show the
    // menu on the left button and never call Activate: "查看行情" there opens the popup, also
    // right after the host's menu took the focus from it, and the middle button (which MATE's
    // applet sends under Ayatana's name) is answered and changes nothing.
    void theMenuOpensThePopupOnHostsThatNeverActivate_data()
    {
        QTest::addColumn<bool>("clickInAGroup");
        QTest::newRow("a click with Event (GNOME's extension)") << false;
        QTest::newRow("a click with EventGroup (Xfce's plugins)") << true;
    }

    void theMenuOpensThePopupOnHostsThatNeverActivate()
    {
        QFETCH(bool, clickInAGroup);
        TrayFixture tray;
        QVERIFY(install(tray));
        QTRY_COMPARE(tray.quoteFetches(), 1);
        QVERIFY(tray.item->menuAboutToShow());
        QVERIFY(tray.item->clickMenuItem(QStringLiteral("查看行情"), clickInAGroup));
        QTRY_VERIFY(tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), 2);

        // The host's menu opens over the popup and takes the focus; the entry still opens it.
        QWidget hostsMenu;
        hostsMenu.resize(200, 100);
        hostsMenu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hostsMenu));
        QTRY_VERIFY(tray.popup()->isActiveWindow());
        hostsMenu.activateWindow();
        QTRY_VERIFY(!tray.popup()->isVisible());
        QVERIFY(tray.item->menuAboutToShow());
        QVERIFY(tray.item->clickMenuItem(QStringLiteral("查看行情"), clickInAGroup));
        QTRY_VERIFY(tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), 3);

        // Chosen while the popup is open (a host that does not announce its menu), it stays.
        QVERIFY(tray.item->clickMenuItem(QStringLiteral("查看行情"), clickInAGroup));
        QTest::qWait(50);
        QVERIFY(tray.popup()->isVisible());

        QVERIFY(tray.item->callItem(QStringLiteral("SecondaryActivate"), {10, 10}));
        QVERIFY(tray.item->callItem(QStringLiteral("XAyatanaSecondaryActivate"), {QVariant::fromValue(0u)}));
        QTest::qWait(50);
        QVERIFY(tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), 3);
    }

    void ctrlQInTheOpenMenuQuits()
    {
        TrayFixture tray;
        QVERIFY(install(tray));
        QMenu *menu = tray.statusItem.menu();
        QTimer::singleShot(0, this, [&] {
            menu->popup(QPoint(20, 20));
            if (!QTest::qWaitForWindowExposed(menu))
                QCoreApplication::exit(98);
            QTest::keyClick(menu, Qt::Key_Q, Qt::ControlModifier);
        });
        QTimer safety;
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        safety.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        menu->hide();
    }

    // Hosts read the icon as pixels, or by name in the item's icon theme path only (MATE's
    // indicator applet), or prefer the name (Plasma, LXQt): both give the badge at every size.
    void thePanelGetsTheBadgeAsPixelsAndByName()
    {
        TrayFixture tray;
        QVERIFY(install(tray));
        const QColor color = StatusItem::badgeColor;

        // IconPixmap: a(iiay), each image ARGB32 in network byte order.
        const QDBusArgument images = tray.item->itemProperty(QStringLiteral("IconPixmap")).value<QDBusArgument>();
        int opaqueInColour = 0;
        int imageCount = 0;
        images.beginArray();
        while (!images.atEnd()) {
            int width = 0;
            int height = 0;
            QByteArray data;
            images.beginStructure();
            images >> width >> height >> data;
            images.endStructure();
            QCOMPARE(data.size(), qsizetype(width) * height * 4);
            ++imageCount;
            for (qsizetype i = 0; i + 3 < data.size(); i += 4) {
                const auto byte = [&](qsizetype at) { return int(uchar(data.at(i + at))); };
                if (byte(0) == 255 && QColor(byte(1), byte(2), byte(3)) == color)
                    ++opaqueInColour;
            }
        }
        images.endArray();
        QVERIFY(imageCount > 0);
        QVERIFY(opaqueInColour > 0);

        // By name: each size where an icon theme has it, and the largest where a host looks
        // into the folder unthemed; a host may read them only with Get.
        const QString name = tray.item->getProperty(QStringLiteral("IconName")).toString();
        const QString themePath = tray.item->getProperty(QStringLiteral("IconThemePath")).toString();
        QVERIFY(!name.isEmpty());
        QCOMPARE(tray.item->itemProperty(QStringLiteral("IconName")).toString(), name);
        QCOMPARE(tray.item->itemProperty(QStringLiteral("IconThemePath")).toString(), themePath);
        // Plasma takes a path ending in "icons"; the user's runtime folder is the user's alone.
        QVERIFY(themePath.endsWith(QStringLiteral("/icons")));
        QVERIFY(themePath.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/'));
        QStringList files{name + QStringLiteral(".png")};
        const QList<QSize> sizes = tray.statusItem.statusNotifierItem()->icon().availableSizes();
        for (const QSize &size : sizes)
            files << QStringLiteral("hicolor/%1x%2/apps/%3.png").arg(size.width()).arg(size.height()).arg(name);
        for (const QString &file : std::as_const(files)) {
            const QImage image(QDir(themePath).filePath(file));
            QVERIFY2(!image.isNull(), qPrintable(file));
            if (file.startsWith(QStringLiteral("hicolor/")))
                QCOMPARE(image.size(),
                         QSize(file.section(u'/', 1, 1).section(u'x', 0, 0).toInt(),
                               file.section(u'/', 1, 1).section(u'x', 1, 1).toInt()));
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 8), color);
        }
    }

    void quitFromTheMenuEndsTheEventLoop()
    {
        TrayFixture tray;
        QVERIFY(install(tray));
        // The click's own reply may be cut short by the quit; the loop's end is what counts.
        QTimer::singleShot(0, this, [&] { tray.item->clickMenuItem(QStringLiteral("退出 Kestrion")); });
        QTimer safety;
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        safety.start(5000);
        QCOMPARE(QApplication::exec(), 0);
    }
};

KESTRION_XVFB_TEST_MAIN(StatusBarControllerTest)
#include "tst_StatusBarController.moc"
