#include "tray/PopupPlacement.h"

#include "support/IsolatedDesktop.h"

#include "TrayFixture.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>

/// The icon in an XEmbed tray, where no panel hosts StatusNotifierItems: Qt's QSystemTrayIcon
/// draws it and reports its clicks, with no point of the host's.
class XEmbedTrayIconTest final : public QObject
{
    Q_OBJECT

private:
    static QSystemTrayIcon *install(TrayFixture &tray)
    {
        tray.statusItem.show(StatusItem::Tray::xembed);
        tray.controller->installStatusItem(tray.statusItem);
        return tray.statusItem.trayIcon();
    }

private Q_SLOTS:
    void theIconIsQtsWithTheMenu()
    {
        TrayFixture tray;
        QSystemTrayIcon *icon = install(tray);
        QVERIFY(icon && icon->isVisible());
        QVERIFY(!tray.statusItem.statusNotifierItem());
        QCOMPARE(icon->toolTip(), QStringLiteral("Kestrion"));
        QCOMPARE(icon->contextMenu(), tray.statusItem.menu());
        QStringList texts;
        for (const QAction *action : tray.statusItem.menu()->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("查看行情"), QStringLiteral("退出 Kestrion")}));
    }

    void aClickOpensThePopupAtThePointer()
    {
        TrayFixture tray;
        QSystemTrayIcon *icon = install(tray);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint pointer(available.left() + 100, available.bottom() - 100);
        QCursor::setPos(pointer);
        QTRY_COMPARE(QCursor::pos(), pointer);

        // No tray manages the screen here, so Qt knows no place of the icon: the pointer it is.
        QVERIFY(icon->geometry().isEmpty());
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        QTRY_VERIFY(tray.popup()->isVisible());
        QTRY_COMPARE(tray.popup()->pos(),
                     popupplacement::position(tray.popup()->size(), std::nullopt, pointer, available));
    }

    void aQuickSecondClickTogglesToo()
    {
        TrayFixture tray;
        QSystemTrayIcon *icon = install(tray);
        QTRY_COMPARE(tray.quoteFetches(), 1);

        // An XEmbed tray sends the second press of a quick pair as DoubleClick alone.
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        QTRY_VERIFY(tray.popup()->isVisible());
        Q_EMIT icon->activated(QSystemTrayIcon::DoubleClick);
        QTRY_VERIFY(!tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), 2);
        Q_EMIT icon->activated(QSystemTrayIcon::DoubleClick);
        QTRY_VERIFY(tray.popup()->isVisible());
        QCOMPARE(tray.quoteFetches(), 3);

        // A middle click is no click on the popup's icon; a right click closes the popup.
        Q_EMIT icon->activated(QSystemTrayIcon::MiddleClick);
        QTest::qWait(20);
        QVERIFY(tray.popup()->isVisible());
        Q_EMIT icon->activated(QSystemTrayIcon::Context);
        QTRY_VERIFY(!tray.popup()->isVisible());
    }
};

KESTRION_XVFB_TEST_MAIN(XEmbedTrayIconTest)
#include "tst_XEmbedTrayIcon.moc"
