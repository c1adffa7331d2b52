/*
 * Tests StatusPopupWindow, a window that pops up with caller-supplied content at a given point. It
 * stays open while its own tooltip and menu show, and closes on Escape or when another window
 * takes the focus. Each close emits dismissed once; the first argument is true when another window
 * took over and false for Escape. The last test reads the X11 window state through the desktopx11
 * helpers and drives real keyboard and mouse input with xdotool.
 */
#include "tray/StatusPopupWindow.h"

#include "support/DesktopX11.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

class StatusPopupWindowTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownMenusAndTooltipsKeepItOpen()
    {
        StatusPopupWindow popup;
        auto *content = new QLabel(QStringLiteral("content"));
        content->setFixedSize(240, 200);
        popup.setContent(content);
        QSignalSpy dismissed(&popup, &StatusPopupWindow::dismissed);
        popup.popUp(QPoint(40, 40));
        QVERIFY(QTest::qWaitForWindowActive(&popup));
        // The content's fixed 240 by 200 size must come through unchanged, so the popup adds no
        // frame or margin around it.
        QCOMPARE(popup.size(), QSize(240, 200));

        QToolTip::showText(content->mapToGlobal(QPoint(10, 10)), QStringLiteral("刷新"), content);
        // The short wait lets any focus change caused by the tooltip window reach the popup before
        // visibility is checked.
        QTest::qWait(50);
        QVERIFY(popup.isVisible());

        QMenu menu(content);
        menu.addAction(QStringLiteral("移除股票"));
        menu.popup(content->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::qWait(50);
        QVERIFY(popup.isVisible());
        // Hiding the menu hands the focus back, which the popup must survive as well.
        menu.hide();
        QTest::qWait(50);
        QVERIFY(popup.isVisible());
        QCOMPARE(dismissed.size(), 0);

        // Another window taking the focus closes it.
        QWidget elsewhere;
        elsewhere.resize(100, 100);
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_VERIFY(!popup.isVisible());
        QCOMPARE(dismissed.size(), 1);
        // True here records a close caused by another window taking the focus.
        QCOMPARE(dismissed.first().first().toBool(), true);
    }

    void escapeCloses()
    {
        StatusPopupWindow popup;
        popup.setContent(new QLabel(QStringLiteral("content")));
        QSignalSpy dismissed(&popup, &StatusPopupWindow::dismissed);
        popup.popUp(QPoint(40, 40));
        QVERIFY(QTest::qWaitForWindowActive(&popup));
        QTest::keyClick(&popup, Qt::Key_Escape);
        QVERIFY(!popup.isVisible());
        QCOMPARE(dismissed.size(), 1);
        // Escape reports false, unlike a loss of focus.
        QCOMPARE(dismissed.first().first().toBool(), false);
    }

    void staysOutOfTaskListsUnderAWindowManager()
    {
        KESTRION_REQUIRE_WINDOW_MANAGER();
        QWidget elsewhere;
        elsewhere.setGeometry(600, 400, 200, 150);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        StatusPopupWindow popup;
        auto *content = new QLabel(QStringLiteral("content"));
        content->setFixedSize(240, 200);
        popup.setContent(content);
        // One spy serves both rounds; takeFirst below empties it, so each round expects a count of
        // exactly one.
        QSignalSpy dismissed(&popup, &StatusPopupWindow::dismissed);

        // Shown twice: closed by Escape, then by a click on another window.
        for (const bool byClick : {false, true}) {
            popup.popUp(QPoint(40, 40));
            QVERIFY(QTest::qWaitForWindowActive(&popup));
            const QWindow *window = popup.windowHandle();
            // As a panel reads them, whenever they change.
            QTRY_VERIFY2(desktopx11::netWmStates(window).contains("_NET_WM_STATE_SKIP_TASKBAR")
                             && desktopx11::netWmStates(window).contains("_NET_WM_STATE_SKIP_PAGER"),
                         desktopx11::netWmStates(window).join(' ').constData());
            // Still a window the window manager keeps, as before, and the one with the keyboard.
            QTRY_VERIFY(desktopx11::clientList().contains(quint32(window->winId())));
            QTRY_COMPARE(desktopx11::inputFocus(), xcb_window_t(window->winId()));

            if (byClick) {
                // xdotool works in native screen pixels, so the other window's centre is converted
                // from Qt's device-independent coordinates.
                const QPoint target = toNativePixels(elsewhere.windowHandle(), elsewhere.geometry().center());
                QVERIFY(
                    desktopx11::xdotool({QStringLiteral("mousemove"), QString::number(target.x()),
                                         QString::number(target.y()), QStringLiteral("click"), QStringLiteral("1")}));
            } else {
                QVERIFY(desktopx11::xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
            }
            QTRY_VERIFY(!popup.isVisible());
            QCOMPARE(dismissed.size(), 1);
            // The loop value doubles as the expected argument: false after Escape, true after the
            // click.
            QCOMPARE(dismissed.takeFirst().first().toBool(), byClick);
            // Shown again no sooner than a person could: once the window manager let it go.
            QTRY_VERIFY(!desktopx11::clientList().contains(quint32(window->winId())));
        }
    }
};

QTEST_MAIN(StatusPopupWindowTest)
#include "tst_StatusPopupWindow.moc"
