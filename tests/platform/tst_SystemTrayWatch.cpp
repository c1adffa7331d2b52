#include "platform/SystemTrayWatch.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/IsolatedDesktop.h"

#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <optional>

namespace {

/// A watcher whose panel hangs: it holds every question about its host until the test lets it
/// answer. It answers on a thread of its own, as a panel in another process would.
class HangingWatcher final : public QDBusVirtualObject
{
public:
    HangingWatcher()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("hanging-watcher")))
    {
    }

    ~HangingWatcher() override
    {
        m_bus.unregisterService(SystemTrayWatch::watcherService);
        m_bus.unregisterObject(SystemTrayWatch::watcherPath);
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    bool start()
    {
        m_thread.start();
        moveToThread(&m_thread);
        return m_bus.registerVirtualObject(SystemTrayWatch::watcherPath, this)
            && m_bus.registerService(SystemTrayWatch::watcherService);
    }

    /// A host registers; the question it prompts is held.
    void announceHost()
    {
        m_bus.send(QDBusMessage::createSignal(SystemTrayWatch::watcherPath, SystemTrayWatch::watcherService,
                                              QStringLiteral("StatusNotifierHostRegistered")));
    }

    bool isHolding() const
    {
        QMutexLocker lock(&m_mutex);
        return !m_held.isEmpty();
    }

    /// Answers the held questions: a host is registered.
    void answer()
    {
        QMutexLocker lock(&m_mutex);
        for (const QDBusMessage &question : std::as_const(m_held))
            m_bus.send(question.createReply(QVariant::fromValue(QDBusVariant(true))));
        m_held.clear();
    }

    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"org.kde.StatusNotifierWatcher\">"
                              "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
                              "<signal name=\"StatusNotifierHostRegistered\"/></interface>");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.member() != QLatin1String("Get"))
            return false;
        QMutexLocker lock(&m_mutex);
        m_held.append(message);
        return true;
    }

private:
    QThread m_thread;
    QDBusConnection m_bus;
    mutable QMutex m_mutex;
    QList<QDBusMessage> m_held;
};

} // namespace

class SystemTrayWatchTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPanelThatStartsLaterBringsTheTray()
    {
        // A login start: the program runs before the panel does.
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        QCOMPARE(watch.availableTray(), SystemTrayWatch::Tray::none);

        FakeStatusNotifierWatcher panel;
        QVERIFY(panel.start());
        QVERIFY(appeared.wait(20000));
        QCOMPARE(appeared.count(), 1);
        // Asking before the panel was there did not make Qt settle on having no tray.
        QCOMPARE(watch.availableTray(), SystemTrayWatch::Tray::statusNotifierHost);
        panel.stop();
    }

    void aHungPanelDoesNotFreezeTheProgram()
    {
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        HangingWatcher panel;
        QVERIFY(panel.start());
        // The start-up check gives up on a panel that does not answer.
        QCOMPARE(watch.availableTray(), SystemTrayWatch::Tray::none);
        panel.answer(); // too late for that check

        // The panel answers only once this program has handled an event while it waits, which
        // a program blocked on the question never does: its question would time out unanswered.
        QTimer stillRunning;
        connect(&stillRunning, &QTimer::timeout, &stillRunning, [&panel] {
            if (panel.isHolding())
                panel.answer();
        });
        stillRunning.start(0);
        panel.announceHost();
        // The watcher's arrival and the host's registration each ask; either answer tells.
        QVERIFY(appeared.wait(20000));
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
        QCOMPARE(watch.availableTray(), SystemTrayWatch::Tray::none);
        QCOMPARE(appeared.count(), 0);

        panel.registerHost();
        QVERIFY(appeared.wait(20000));
        QCOMPARE(watch.availableTray(), SystemTrayWatch::Tray::statusNotifierHost);
        panel.stop();
    }
};

KESTRION_XVFB_TEST_MAIN(SystemTrayWatchTest)
#include "tst_SystemTrayWatch.moc"
