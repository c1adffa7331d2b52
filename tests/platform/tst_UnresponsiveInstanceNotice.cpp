/*
 * Checks where the notice about an unresponsive running instance appears: as a desktop
 * notification when a server answers through DBusNotifications, otherwise through the dialog
 * callback given to unresponsiveinstance::tell. Rows choose whether a fake server runs and which
 * methods it leaves unanswered; tell returns a coroutine task, so the test waits on a flag that
 * its completion sets.
 */
#include "platform/DBusNotifications.h"
#include "platform/UnresponsiveInstanceNotice.h"
#include "support/FakeNotificationServer.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QTest>

using namespace std::chrono_literals;

class TestUnresponsiveInstanceNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run the tests under dbus-run-session");
    }

    void saidWhereTheUserSeesIt_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QStringList>("unanswered");
        QTest::addColumn<bool>("notified");

        const QStringList everything{QStringLiteral("GetCapabilities"), QStringLiteral("Notify")};
        QTest::newRow("as a notification") << true << QStringList{} << true;
        QTest::newRow("in a dialog without a notification service") << false << QStringList{} << false;
        // It owns its name, so it counts as there, and takes the calls it never answers.
        QTest::newRow("in a dialog when the server is frozen") << true << everything << false;
        QTest::newRow("in a dialog when the notification is not answered")
            << true << QStringList{QStringLiteral("Notify")} << false;
    }

    void saidWhereTheUserSeesIt()
    {
        QFETCH(bool, server);
        QFETCH(QStringList, unanswered);
        QFETCH(bool, notified);
        // Stays empty in the row without a server, so no fake holds the notification name.
        std::unique_ptr<FakeNotificationServer> fake;
        if (server) {
            fake = std::make_unique<FakeNotificationServer>();
            fake->silentMethods = unanswered;
            QVERIFY(fake->start());
        }
        // Long enough for any answer to come, short where none will.
        DBusNotifications notifications(QDBusConnection::sessionBus(), unanswered.isEmpty() ? 10s : 100ms);
        QStringList dialogs;
        bool done = false;
        QCoro::connect(
            unresponsiveinstance::tell(notifications, [&dialogs](const QString &message) { dialogs.append(message); }),
            this, [&done] { done = true; });
        // Unanswered calls first wait out their 100 ms timeouts before the dialog path runs; 30 s
        // bounds the whole coroutine.
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);

        const QString message = QStringLiteral("Kestrion 已在运行，但没有回应。");
        if (notified) {
            // notified is true only in rows with a server, so fake is set here.
            QCOMPARE(fake->notifications.size(), 1);
            QCOMPARE(fake->notifications.first().body, message);
            QCOMPARE(fake->notifications.first().summary, QStringLiteral("Kestrion"));
            QVERIFY(dialogs.isEmpty());
        } else {
            // Exactly one dialog, with the same message a notification would carry.
            QCOMPARE(dialogs, QStringList{message});
        }
    }
};

QTEST_GUILESS_MAIN(TestUnresponsiveInstanceNotice)
#include "tst_UnresponsiveInstanceNotice.moc"
