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
        QTest::newRow("as a notification") << true;
        QTest::newRow("in a dialog without a notification service") << false;
    }

    void saidWhereTheUserSeesIt()
    {
        QFETCH(bool, server);
        std::unique_ptr<FakeNotificationServer> fake;
        if (server) {
            fake = std::make_unique<FakeNotificationServer>();
            QVERIFY(fake->start());
        }
        DBusNotifications notifications(QDBusConnection::sessionBus(), 2s);
        QStringList dialogs;
        bool done = false;
        QCoro::connect(
            unresponsiveinstance::tell(notifications, [&dialogs](const QString &message) { dialogs.append(message); }),
            this, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);

        const QString message = QStringLiteral("Kestrion 已在运行，但没有回应。");
        if (server) {
            QCOMPARE(fake->notifications.size(), 1);
            QCOMPARE(fake->notifications.first().body, message);
            QCOMPARE(fake->notifications.first().summary, QStringLiteral("Kestrion"));
            QVERIFY(dialogs.isEmpty());
        } else {
            QCOMPARE(dialogs, QStringList{message});
        }
    }
};

QTEST_GUILESS_MAIN(TestUnresponsiveInstanceNotice)
#include "tst_UnresponsiveInstanceNotice.moc"
