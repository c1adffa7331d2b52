// The top-level main window: borderless and at least 900 × 700, its own buttons acting on it,
// closing to the tray or minimising without one, and quitting never held up by it.

#include "mainwindow/FramelessWindowFrame.h"
#include "mainwindow/KestrionWindowControls.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

namespace {

/// A shown main window with some content, as the program builds it.
std::unique_ptr<MainWindow> shownWindow(bool closesToTray)
{
    // Not waited on here; each caller waits for exposure or activation itself.
    auto window = std::make_unique<MainWindow>();
    window->setContent(new QLabel(QStringLiteral("content")));
    window->setClosesToTray(closesToTray);
    window->show();
    return window;
}

/// Runs the event loop with `whileRunning` queued; the loop's exit code, 99 if the watchdog ended it.
int runEventLoop(const std::function<void()> &whileRunning)
{
    // With a zero delay, `whileRunning` runs as soon as `exec` starts the loop.
    QTimer::singleShot(0, qApp, whileRunning);
    // If nothing ends the loop within 5 s, the watchdog exits it with 99. A held-up quit then
    // fails a comparison instead of hanging the run. The timer is local, so it cannot fire after
    // this function returns.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    return QApplication::exec();
}

} // namespace

class MainWindowTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without this, closing or hiding the last window could end an event loop on its own.
    // `runEventLoop`'s exit code would then not show whether the quit itself went through.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void isStyledOnceByItself()
    {
        MainWindow window;
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window.minimumSize(), QSize(900, 700));
        QCOMPARE(window.size(), MainWindow::defaultSize);
        QCOMPARE(window.objectName(), QStringLiteral("main"));
        // No frame exists before content is set and the window is shown.
        QVERIFY(!window.frame());

        // The content fills it and takes the frame's grips; the buttons stay over it.
        auto *content = new QLabel(QStringLiteral("content"));
        window.setContent(content);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.frame());
        // The grips are reparented onto the content, since the content covers the whole window.
        QCOMPARE(window.frame()->grips().first()->parentWidget(), content);
        QCOMPARE(content->geometry(), window.rect());
        QVERIFY(window.windowControls()->isVisible());
        QCOMPARE(window.windowControls()->pos(), MainWindow::controlsPosition);
        // Qt stacks later children above earlier ones, so the controls being last keeps them drawn
        // over the content.
        QCOMPARE(window.children().last(), window.windowControls());

        // A window that merely holds another content is left as its builder made it.
        QWidget plain;
        auto *layout = new QVBoxLayout(&plain);
        layout->addWidget(new QLabel(QStringLiteral("content")));
        plain.show();
        QCoreApplication::processEvents();
        // A bare `QWidget` keeps its system frame: only `MainWindow` goes borderless.
        QVERIFY(!plain.windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void closingFollowsTheTrayRule_data()
    {
        QTest::addColumn<bool>("closesToTray");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expectVisible");
        QTest::addColumn<bool>("expectMinimized");
        // A tray hides the window by every route. Without a tray, the button and the window
        // manager minimise it, and it stays visible.
        QTest::newRow("tray, close button") << true << "button" << false << false;
        QTest::newRow("tray, window manager") << true << "windowManager" << false << false;
        QTest::newRow("tray, the program's close") << true << "program" << false << false;
        QTest::newRow("no tray, close button") << false << "button" << true << true;
        QTest::newRow("no tray, window manager") << false << "windowManager" << true << true;
        // Quitting closes every window this way; a refusal would cancel the quit.
        QTest::newRow("no tray, the program's close") << false << "program" << false << false;
    }

    void closingFollowsTheTrayRule()
    {
        QFETCH(bool, closesToTray);
        QFETCH(QString, how);
        QFETCH(bool, expectVisible);
        QFETCH(bool, expectMinimized);
        auto window = shownWindow(closesToTray);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Three ways to close the window: the controls' close button, a spontaneous close as the
        // platform sends it, and a plain `close()` from code.
        if (how == QLatin1String("button")) {
            QTest::mouseClick(window->windowControls()->button(WindowControlButton::close), Qt::LeftButton);
        } else if (how == QLatin1String("windowManager")) {
            // The close the platform delivers when the window manager closes the window.
            QCloseEvent fromWindowManager;
            // Despite its name, this test helper marks any event as spontaneous, which is how
            // platform-delivered events arrive.
            QSpontaneKeyEvent::setSpontaneous(&fromWindowManager);
            // The event goes to the native window handle, as a window-manager close would, not to
            // the widget.
            QCoreApplication::sendEvent(window->windowHandle(), &fromWindowManager);
        } else {
            window->close();
        }
        QCOMPARE(window->isVisible(), expectVisible);
        // Minimising goes through the window system and may land late, hence the retrying check.
        if (expectMinimized)
            QTRY_VERIFY(window->isMinimized());
        else
            QVERIFY(!window->isMinimized());
    }

    void theWindowButtonsActOnTheirOwnWindow()
    {
        auto window = shownWindow(true);
        // Another window takes the focus, so the buttons are tested on a main window that is not
        // active.
        QWidget other;
        other.setWindowTitle(QStringLiteral("another window"));
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window->isActiveWindow());

        // The main window's close hides the main window, not the window that has the focus.
        QTest::mouseClick(window->windowControls()->button(WindowControlButton::close), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(other.isVisible());

        // The main window is shown again, but the other window is reactivated before the minimise
        // click, so the click again acts on an inactive main window.
        window->show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::mouseClick(window->windowControls()->button(WindowControlButton::minimize), Qt::LeftButton);
        QTRY_VERIFY(window->isMinimized());
        QVERIFY(!other.isMinimized());
    }

    void aWindowButtonGlyphShowsOnlyWhileHoveredAndInFront_data()
    {
        QTest::addColumn<bool>("hideWindow");
        QTest::newRow("window deactivated") << false;
        QTest::newRow("window hidden") << true;
    }

    void aWindowButtonGlyphShowsOnlyWhileHoveredAndInFront()
    {
        QFETCH(bool, hideWindow);
        auto window = shownWindow(true);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        KestrionWindowControls *controls = window->windowControls();
        KestrionWindowControlButton *close = controls->button(WindowControlButton::close);
        KestrionWindowControlButton *minimize = controls->button(WindowControlButton::minimize);

        // The local, scene and global points place the pointer 6 px into the close button.
        QEnterEvent enterClose(QPointF(6, 6), QPointF(6, 6), close->mapToGlobal(QPointF(6, 6)));
        QCoreApplication::sendEvent(close, &enterClose);
        QCOMPARE(controls->hoveredButton(), std::optional(WindowControlButton::close));
        // Between the two buttons no glyph shows; over the other, only its own.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(close, &leave);
        QCOMPARE(controls->hoveredButton(), std::nullopt);
        QEnterEvent enterMinimize(QPointF(6, 6), QPointF(6, 6), minimize->mapToGlobal(QPointF(6, 6)));
        QCoreApplication::sendEvent(minimize, &enterMinimize);
        QCOMPARE(controls->hoveredButton(), std::optional(WindowControlButton::minimize));
        // Only the hovered minimise button shows its glyph.
        QVERIFY(!close->showsGlyph());

        // Losing the front, either by deactivation or by hiding, must clear the hover even though
        // no Leave event is sent.
        if (hideWindow) {
            window->hide();
        } else {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QCOMPARE(controls->hoveredButton(), std::nullopt);
    }

    void bringForwardRestoresRaisesAndActivates_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::newRow("minimised") << true;
        QTest::newRow("hidden") << false;
    }

    void bringForwardRestoresRaisesAndActivates()
    {
        QFETCH(bool, minimized);
        auto window = shownWindow(true);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The window starts from one of two states: minimised, or hidden by a user close, which
        // hides it because it closes to the tray.
        if (minimized) {
            window->showMinimized();
            QTRY_VERIFY(window->isMinimized());
        } else {
            window->closeByUser();
            QVERIFY(!window->isVisible());
        }
        window->bringForward();
        QVERIFY(window->isVisible());
        // Restoring and activating pass through the window system, so both checks retry until they
        // hold.
        QTRY_VERIFY(!window->isMinimized());
        QTRY_VERIFY(window->isActiveWindow());
    }

    void quittingClosesItWithOrWithoutATray_data()
    {
        QTest::addColumn<bool>("closesToTray");
        QTest::newRow("tray") << true;
        QTest::newRow("no tray") << false;
    }

    void quittingClosesItWithOrWithoutATray()
    {
        QFETCH(bool, closesToTray);
        auto window = shownWindow(closesToTray);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // An exit code of 0 means the quit ran to its end. A close refused by the window would
        // cancel the quit and leave the watchdog's 99.
        QCOMPARE(runEventLoop([] { QCoreApplication::quit(); }), 0);
        QVERIFY(!window->isVisible());
    }

    void keepsItsPlaceInTheSettings()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        const QString key = QStringLiteral("mainWindowGeometry");
        // The saved rect is offset by (12, 8) from the primary screen's origin and is 40 × 30
        // larger than the default size, so a restored geometry is told apart from a default one.
        const QRect saved(QPoint(12, 8) + QGuiApplication::primaryScreen()->geometry().topLeft(),
                          MainWindow::defaultSize + QSize(40, 30));
        // A place is kept only within its screen: the test runs on one that holds it (CMakeLists.txt).
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(saved.translated(30, 20)));
        settings.setValue(key, saved);
        auto window = std::make_unique<MainWindow>();
        // The saved place is applied at once, before the window is shown.
        window->keepPlacementIn(&settings, key);
        QCOMPARE(window->geometry(), saved);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect moved = saved.translated(30, 20);
        // The window is moved by (30, 20), which the precondition above checked still fits on the
        // screen.
        window->setGeometry(moved);
        window->closeByUser();
        // A user close writes the current geometry back under the same key.
        QCOMPARE(settings.value(key).toRect(), moved);
    }
};

// `QTEST_MAIN` creates the `QApplication` and runs every private slot as a test.
QTEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
