/*
 * Checks single-instance start-up on a session bus, giving each SingleInstance its own named
 * connection so that owning the per-test service name plays out as it would between processes.
 * claim() yields primary for the first owner, secondary when an owner answers, standalone with no
 * bus, and unresponsive when the owner holds the name but never replies. A claim() without
 * arguments makes the primary emit showMainWindowRequested; claim(false) does not.
 */
#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>

namespace {
/// Receives every call and answers none.
class SilentObject final : public QDBusVirtualObject
{
public:
    int calls = 0;
    QString introspect(const QString &) const override { return {}; }
    // Returning true tells Qt the message is taken, yet no reply ever goes back, so the caller
    // waits out its timeout.
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++calls;
        return true;
    }
};
} // namespace

// Each instance gets its own bus connection, as two processes would.
class SingleInstanceTest final : public QObject
{
    Q_OBJECT

private:
    // Numbers the named connections: connectToBus given a name already in use returns that same
    // connection, so each call needs a fresh name.
    int m_connections = 0;
    QString m_service;

    QDBusConnection newConnection()
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("single-instance-%1").arg(++m_connections));
    }

private Q_SLOTS:
    // Example: with process id 4321 and three connections opened by earlier tests, the name ends
    // in 432103.
    void init()
    {
        // A name of its own per test, so that a failing test cannot leave the next one a taken name.
        m_service =
            QStringLiteral("io.kestrion.KestrionTest%1").arg(QCoreApplication::applicationPid() * 100 + m_connections);
    }

    void firstStartOwnsTheName()
    {
        QDBusConnection bus = newConnection();
        QVERIFY(bus.isConnected());
        SingleInstance first(bus, m_service);
        QCOMPARE(first.claim(), SingleInstance::Role::primary);
        QVERIFY(bus.interface()->isServiceRegistered(m_service));
    }

    void secondStartAsksTheFirstToShowItsWindow()
    {
        SingleInstance first(newConnection(), m_service);
        QCOMPARE(first.claim(), SingleInstance::Role::primary);
        QSignalSpy shown(&first, &SingleInstance::showMainWindowRequested);

        SingleInstance second(newConnection(), m_service);
        QCOMPARE(second.claim(), SingleInstance::Role::secondary);
        QTRY_COMPARE(shown.count(), 1);

        QSignalSpy secondShown(&second, &SingleInstance::showMainWindowRequested);
        SingleInstance third(newConnection(), m_service);
        // The 50 ms wait lets any stray request arrive before checking that neither earlier
        // instance got one.
        QCOMPARE(third.claim(false), SingleInstance::Role::secondary);
        QTest::qWait(50);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(secondShown.count(), 0);
    }

    void nameIsFreedWhenTheOwnerGoes()
    {
        QDBusConnection watcherBus = newConnection();
        {
            SingleInstance first(newConnection(), m_service);
            QCOMPARE(first.claim(), SingleInstance::Role::primary);
        }
        QTRY_VERIFY(!watcherBus.interface()->isServiceRegistered(m_service).value());
        SingleInstance next(newConnection(), m_service);
        QCOMPARE(next.claim(), SingleInstance::Role::primary);
    }

    void withoutABusTheProgramRunsAlone()
    {
        // A connection under a name never passed to connectToBus is not connected.
        SingleInstance lonely(QDBusConnection(QStringLiteral("never-connected")), m_service);
        QCOMPARE(lonely.claim(), SingleInstance::Role::standalone);
    }

    void anOwnerThatDoesNotAnswerIsStillRunning()
    {
        // It holds the name, but nothing answers on its object, as from a frozen process.
        QDBusConnection frozen = newConnection();
        SilentObject silent;
        QVERIFY(frozen.registerVirtualObject(SingleInstance::objectPath, &silent));
        QVERIFY(frozen.registerService(m_service));

        SingleInstance second(newConnection(), m_service);
        // 200 bounds how long claim waits for the silent owner, keeping the test short.
        QCOMPARE(second.claim(true, 200), SingleInstance::Role::unresponsive);
        QVERIFY(silent.calls > 0);
        frozen.unregisterService(m_service);
        frozen.unregisterObject(SingleInstance::objectPath);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_SingleInstance.moc"
