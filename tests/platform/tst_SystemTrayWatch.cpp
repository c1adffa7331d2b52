#include "platform/SystemTrayWatch.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/IsolatedDesktop.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

class SystemTrayWatchTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPanelThatStartsLaterBringsTheTray()
    {
        // A login start: the program runs before the panel does.
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        QVERIFY(!watch.isTrayAvailable());

        FakeStatusNotifierWatcher panel;
        QVERIFY(panel.start());
        QVERIFY(appeared.wait(20000));
        QCOMPARE(appeared.count(), 1);
        // Asking before the panel was there did not make Qt settle on having no tray.
        QVERIFY(watch.isTrayAvailable());
        panel.stop();
    }

    void aWatcherWithoutAHostIsNoTray()
    {
        // Qt would put the icon on the X11 tray, and there is none: the window must not close to it.
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        FakeStatusNotifierWatcher panel;
        panel.withoutHost();
        QVERIFY(panel.start());
        // The bus told us of the new name before it answers this; the news is then one event away.
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(panel.serviceName));
        QCoreApplication::processEvents();
        QVERIFY(!watch.isTrayAvailable());
        QCOMPARE(appeared.count(), 0);

        panel.registerHost();
        QVERIFY(appeared.wait(20000));
        QVERIFY(watch.isTrayAvailable());
        panel.stop();
    }
};

KESTRION_XVFB_TEST_MAIN(SystemTrayWatchTest)
#include "tst_SystemTrayWatch.moc"
