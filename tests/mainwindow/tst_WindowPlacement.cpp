// The main window's place and size across starts: restored within a screen that still exists, and
// written, never bigger than its screen, when a move or resize comes to rest, when the window
// hides and when the program quits.

#include "mainwindow/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// Every window made in the test reads and writes this one settings entry, so a second makeWindow
// over the same settings sees what the first one wrote.
const QString key = QStringLiteral("mainWindowGeometry");
// This is the floor that a restored size is raised to. A saved 50×40 or 1×1 comes back as 200×150
// at the same corner.
const QSize minimumSize(200, 150);
// This is where a window stands before the placement acts. Rows whose saved rectangle is rejected
// expect all of it. Rows whose rectangle lies off every screen expect only its corner (10, 20),
// with their own size.
const QRect defaultGeometry(10, 20, 320, 240);

} // namespace

// Each makeWindow call stands for one program start. Two calls over the same settings therefore
// model a quit and the next start. init and cleanup give every test slot a fresh settings object
// over the same file.
class WindowPlacementTest final : public QObject
{
    Q_OBJECT

private:
    // The directory lasts for the whole run, so every test uses the same file path inside it.
    QTemporaryDir m_dir;
    // The settings are held by pointer so that cleanup can drop them between tests. The windows a
    // test makes are destroyed before cleanup runs, so the placement never outlives the settings
    // it was given.
    std::unique_ptr<QSettings> m_settings;

    /// A new start: a window placed as by default, then the placement.
    std::unique_ptr<QWidget> makeWindow()
    {
        auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        window->setMinimumSize(minimumSize);
        window->setGeometry(defaultGeometry);
        // The placement is made last, after the minimum size and the default geometry are set. It
        // therefore starts from the window as a fresh start would leave it. Its pointer is not
        // kept: the test sees its work only through the window's geometry and the settings.
        new WindowPlacement(window.get(), m_settings.get(), key);
        return window;
    }

    // This is the full screen rectangle, not the available one. It is used only to choose where
    // the write test moves the window.
    static QRect screenRect() { return QGuiApplication::primaryScreen()->geometry(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The rows need a primary screen and a bigger one beside it (see CMakeLists.txt).
        const QList<QScreen *> screens = QGuiApplication::screens();
        // Several rows expect a saved rectangle on the second screen to keep a size wider than the
        // primary screen. That check only means something when the second screen really is wider.
        QVERIFY2(screens.size() == 2 && screens[0] == QGuiApplication::primaryScreen()
                     && screens[1]->geometry().width() > screens[0]->geometry().width(),
                 "run with the offscreen platform's two-screens.json of tests/support/screens");
    }

    void init()
    {
        QVERIFY(m_dir.isValid());
        // An INI file inside the temporary directory keeps the test away from any real settings of
        // the program.
        m_settings = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("Kestrion.conf")), QSettings::IniFormat);
        // Each test reuses the same file path, so anything an earlier test wrote is cleared first.
        m_settings->clear();
    }

    // The window test slots are written so that nothing holds the settings past this point.
    void cleanup() { m_settings.reset(); }

    void restoresOnAScreenThatStillExists_data()
    {
        // What the screen holds, in Qt's pixels at the scale the test runs at.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The second screen is guaranteed by initTestCase.
        const QRect right = QGuiApplication::screens().value(1)->availableGeometry();
        const QPoint inside = screen.topLeft() + QPoint(40, 30);
        // This point is 500 pixels past the bottom right of the desktop that spans both screens,
        // so it is on no screen.
        const QPoint farAway = QGuiApplication::primaryScreen()->virtualGeometry().bottomRight() + QPoint(500, 500);
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QRect>("expected");
        // With nothing saved, the window stays exactly where makeWindow put it.
        QTest::newRow("nothing saved") << QVariant() << defaultGeometry;
        QTest::newRow("on the screen") << QVariant(QRect(inside, QSize(300, 220))) << QRect(inside, QSize(300, 220));
        // The saved size 300×220 survives, but the position falls back to the default corner.
        QTest::newRow("on a screen that is gone")
            << QVariant(QRect(farAway, QSize(300, 220))) << QRect(defaultGeometry.topLeft(), QSize(300, 220));
        // The position is kept and only the size is raised to the minimum.
        QTest::newRow("below the minimum size") << QVariant(QRect(inside, QSize(50, 40))) << QRect(inside, minimumSize);
        QTest::newRow("1×1") << QVariant(QRect(inside, QSize(1, 1))) << QRect(inside, minimumSize);
        // A value that does not convert to a rectangle is ignored entirely.
        QTest::newRow("not a rectangle") << QVariant(QStringLiteral("garbage")) << defaultGeometry;
        // A negative size counts as unreadable, not as a small size to raise.
        QTest::newRow("a negative size") << QVariant(QRect(inside, QSize(-300, -220))) << defaultGeometry;
        // The largest a saved rectangle can be: painting it whole took seconds and gigabytes.
        QTest::newRow("huge, from the screen's corner") << QVariant(QRect(screen.topLeft(), QSize(32767, 32767)))
                                                        << QRect(defaultGeometry.topLeft(), screen.size());
        // Subtracting 16383 centres the 32767-wide square on the screen's centre, so its centre
        // picks the primary screen and the square is cut to exactly that screen's available
        // rectangle. The row above starts at the corner instead, which puts its centre 16383
        // pixels away and off every screen. That row therefore falls back to the default corner,
        // with its size cut to the primary screen.
        QTest::newRow("huge, round the screen")
            << QVariant(QRect(screen.center() - QPoint(16383, 16383), QSize(32767, 32767))) << screen;
        // The same square centred on the wider screen is cut to that screen's own rectangle, not
        // to the primary one.
        QTest::newRow("huge, round the other screen")
            << QVariant(QRect(right.center() - QPoint(16383, 16383), QSize(32767, 32767))) << right;
        QTest::newRow("on the other screen") << QVariant(QRect(right.topLeft() + QPoint(40, 30), QSize(300, 220)))
                                             << QRect(right.topLeft() + QPoint(40, 30), QSize(300, 220));
        // Off every screen, the oversized rectangle moves to the default corner and is cut to the
        // primary screen's size.
        QTest::newRow("huge, on a screen that is gone")
            << QVariant(QRect(farAway, QSize(20000, 20000))) << QRect(defaultGeometry.topLeft(), screen.size());
        // For example, on a screen 1000 high at top 0, the saved rectangle runs from −1000 to
        // 2000. Its centre at 500 lies on the screen, so it comes back at top 0 and 1000 high,
        // keeping its x.
        QTest::newRow("taller than the screen")
            << QVariant(QRect(QPoint(inside.x(), screen.top() - screen.height()), QSize(300, screen.height() * 3)))
            << QRect(QPoint(inside.x(), screen.top()), QSize(300, screen.height()));
        // A rectangle on the screen but hanging past its top left is pushed in, and its size is
        // kept.
        QTest::newRow("past the top left corner")
            << QVariant(QRect(screen.topLeft() - QPoint(100, 80), QSize(300, 220)))
            << QRect(screen.topLeft(), QSize(300, 220));
        // Qt's bottomRight is inclusive: right is left plus width minus one. A 300×220 rectangle
        // ending exactly at the corner therefore starts at bottomRight minus (299, 219).
        QTest::newRow("past the bottom right corner")
            << QVariant(QRect(screen.bottomRight() - QPoint(200, 150), QSize(300, 220)))
            << QRect(screen.bottomRight() - QPoint(299, 219), QSize(300, 220));
        // Negative coordinates alone are not rejected; the rectangle is off every screen, so it
        // takes the default corner.
        QTest::newRow("off every screen, at negative coordinates")
            << QVariant(QRect(screen.topLeft() - QPoint(5000, 5000), QSize(300, 220)))
            << QRect(defaultGeometry.topLeft(), QSize(300, 220));
    }

    void restoresOnAScreenThatStillExists()
    {
        QFETCH(QVariant, saved);
        QFETCH(QRect, expected);
        // The "nothing saved" row leaves the key absent instead of storing an invalid variant.
        if (saved.isValid())
            m_settings->setValue(key, saved);
        const auto window = makeWindow();
        // The geometry is checked before showing and again after exposure. Restoring must take
        // effect at construction, and showing must not move the window.
        QCOMPARE(window->geometry(), expected);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->geometry(), expected);
    }

    void writesWhenTheWindowRestsHidesOrTheProgramQuits_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a move comes to rest") << QStringLiteral("rest");
        QTest::newRow("the window hides") << QStringLiteral("hide");
        QTest::newRow("the program quits") << QStringLiteral("quit");
    }

    // Each row performs one way of writing and then checks the stored rectangle. All rows end by
    // checking what the next start restores.
    void writesWhenTheWindowRestsHidesOrTheProgramQuits()
    {
        QFETCH(QString, how);
        const auto window = makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // This lies on the primary screen and above the minimum size, so a correct write stores it
        // unchanged.
        const QRect moved(screenRect().topLeft() + QPoint(60, 50), QSize(280, 210));
        window->setGeometry(moved);
        // The geometry may only settle after the platform handles the change, so the check polls.
        QTRY_COMPARE(window->geometry(), moved);

        if (how == QLatin1String("rest")) {
            // Nothing is done here but wait. The write must follow on its own once the move has
            // settled, and QTRY polls until it appears.
            QTRY_COMPARE(m_settings->value(key).toRect(), moved);
        } else if (how == QLatin1String("hide")) {
            window->hide();
            // A plain compare means the write must already be done when hide returns.
            QCOMPARE(m_settings->value(key).toRect(), moved);
        } else {
            // The quit is queued before exec starts, so the event loop runs briefly and returns 0.
            // The window is still shown, so the write must come from the program quitting.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCOMPARE(QApplication::exec(), 0);
            QCOMPARE(m_settings->value(key).toRect(), moved);
        }

        // The next start finds it there.
        window->hide();
        // A second window over the same settings stands for the next start and must come back at
        // the rectangle that was written.
        QCOMPARE(makeWindow()->geometry(), moved);
    }

    void writesNoMoreThanTheScreenHolds_data()
    {
        QTest::addColumn<QRect>("grown");
        QTest::addColumn<QRect>("written");
        // The available rectangle is used, so the cap on writing is what the screen holds for
        // windows.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect right = QGuiApplication::screens().value(1)->availableGeometry();
        const QPoint onScreen = screen.topLeft() + QPoint(20, 10);
        const QPoint onRight = right.topLeft() + QPoint(20, 10);
        // Its centre, which tells its screen, on the primary one.
        const QPoint overTheLeftEdge = screen.topLeft() - QPoint(screen.width() / 2, -10);
        // Only the width is cut to the screen's width; the left edge stays at −500 rather than
        // being pushed on screen.
        QTest::newRow("wider than the screen") << QRect(overTheLeftEdge, QSize(screen.width() * 2, 200))
                                               << QRect(overTheLeftEdge, QSize(screen.width(), 200));
        // One pixel too tall is enough to be cut.
        QTest::newRow("taller than the screen")
            << QRect(onScreen, QSize(250, screen.height() + 1)) << QRect(onScreen, QSize(250, screen.height()));
        // The cap follows the screen the window is on, so a width that only the wider screen holds
        // is written unchanged.
        QTest::newRow("wider than the primary screen, on a wider one")
            << QRect(onRight, QSize(screen.width() + 100, 300)) << QRect(onRight, QSize(screen.width() + 100, 300));
        // Twice the second screen's size is cut to that screen's size, and the corner is kept.
        QTest::newRow("bigger than the other screen, on it")
            << QRect(onRight, right.size() * 2) << QRect(onRight, right.size());
    }

    void writesNoMoreThanTheScreenHolds()
    {
        // A window grown past its screen (by a window manager, or restored so by an older
        // version) would come back so at every start.
        QFETCH(QRect, grown);
        QFETCH(QRect, written);
        const auto window = makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->setGeometry(grown);
        QTRY_COMPARE(window->geometry(), grown);
        // Hiding writes at once, so the stored value can be compared right away.
        window->hide();
        QCOMPARE(m_settings->value(key).toRect(), written);
    }

    // The window is only resized, never shown, and then the program quits.
    void aWindowNeverShownWritesNothing()
    {
        {
            const auto window = makeWindow();
            window->resize(400, 300);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCOMPARE(QApplication::exec(), 0);
        }
        // The key must be missing altogether, not holding some rectangle.
        QVERIFY(!m_settings->contains(key));
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need.
QTEST_MAIN(WindowPlacementTest)
#include "tst_WindowPlacement.moc"
