/*
 * Shows a StatusPopupWindow that holds a label and checks when it stays up. Its own tooltip and
 * context menu must not dismiss it, while another window becoming active, or Escape, must close
 * it. Each of these emits dismissed once, with true for the other window and false for Escape.
 */
#include "statusbar/StatusPopupWindow.h"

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
        // The popup takes the size of its fixed-size content.
        QCOMPARE(popup.size(), QSize(240, 200));

        QToolTip::showText(content->mapToGlobal(QPoint(10, 10)), QStringLiteral("刷新"), content);
        // The short waits let any focus change from the tooltip or menu reach the popup before its
        // visibility is checked.
        QTest::qWait(50);
        QVERIFY(popup.isVisible());

        QMenu menu(content);
        menu.addAction(QStringLiteral("移除股票"));
        menu.popup(content->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::qWait(50);
        QVERIFY(popup.isVisible());
        menu.hide();
        QTest::qWait(50);
        QVERIFY(popup.isVisible());
        QCOMPARE(dismissed.size(), 0);

        // Another window taking the focus closes it.
        QWidget elsewhere;
        elsewhere.resize(100, 100);
        elsewhere.show();
        elsewhere.activateWindow();
        // Deactivation arrives through the event loop, so this polls until the popup hides.
        QTRY_VERIFY(!popup.isVisible());
        QCOMPARE(dismissed.size(), 1);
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
        // Escape hides it at once, with no wait before the check.
        QVERIFY(!popup.isVisible());
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(dismissed.first().first().toBool(), false);
    }
};

QTEST_MAIN(StatusPopupWindowTest)
#include "tst_StatusPopupWindow.moc"
