#include "platform/SystemTrayWatch.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/XcbReply.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/IsolatedDesktop.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <memory>

namespace {

/// Counts the StatusNotifierHostRegistered signals that reach the program's own connection,
/// from any sender: once it has seen them, so has every other receiver on that connection.
class AnnouncementCounter final : public QObject
{
    Q_OBJECT

public:
    AnnouncementCounter()
    {
        QDBusConnection::sessionBus().connect(QString(), SystemTrayWatch::watcherPath, SystemTrayWatch::watcherService,
                                              QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(count()));
    }

    int seen = 0;

public Q_SLOTS:
    void count() { ++seen; }
};

/// An XEmbed tray as trayer, tint2 or a panel's notification area starts: on a connection of its
/// own, it takes the screen's tray selection with a window of its own and announces it to every
/// client with a MANAGER message on the root window.
class FakeXEmbedTray
{
public:
    FakeXEmbedTray()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }

    ~FakeXEmbedTray() { xcb_disconnect(m_connection); }

    bool start()
    {
        if (xcb_connection_has_error(m_connection))
            return false;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(m_connection, window, selection, XCB_CURRENT_TIME);

        xcb_client_message_event_t announcement{};
        announcement.response_type = XCB_CLIENT_MESSAGE;
        announcement.format = 32;
        announcement.window = screen->root;
        announcement.type = atom("MANAGER");
        announcement.data.data32[0] = XCB_CURRENT_TIME;
        announcement.data.data32[1] = selection;
        announcement.data.data32[2] = window;
        xcb_send_event(m_connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&announcement));
        const auto owner = xcbReply(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
        return owner && owner->owner == window;
    }

private:
    xcb_atom_t atom(const char *name) const
    {
        const auto reply = xcbReply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t *m_connection;
};

using Tray = SystemTrayWatch::Tray;

/// Lets a watcher that holds its answers give them once this program handles events while it
/// waits, which a program blocked on its question never does.
std::unique_ptr<QTimer> answerWhileTheLoopRuns(FakeStatusNotifierWatcher &panel)
{
    auto stillRunning = std::make_unique<QTimer>();
    QObject::connect(stillRunning.get(), &QTimer::timeout, stillRunning.get(), [&panel] {
        if (panel.heldAnswers() > 0)
            panel.releaseAnswers();
    });
    stillRunning->start(0);
    return stillRunning;
}

Tray appearedTray(const QSignalSpy &appeared)
{
    return appeared.isEmpty() ? Tray::none : appeared.constFirst().constFirst().value<Tray>();
}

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
        QCOMPARE(watch.availableTray(), Tray::none);

        FakeStatusNotifierWatcher panel;
        QVERIFY(panel.start());
        QVERIFY(appeared.wait(20000));
        QCOMPARE(appeared.count(), 1);
        QCOMPARE(appearedTray(appeared), Tray::statusNotifierHost);
        // Asking before the panel was there did not make Qt settle on having no tray.
        QCOMPARE(watch.availableTray(), Tray::statusNotifierHost);
        panel.stop();
    }

    // At a busy login the watcher is on the bus first, with its host, and answers seconds late;
    // it never announces the host again. The start does not wait for it, and its answer, however
    // late, still brings the tray.
    void aWatcherThatAnswersLateStillBringsTheTray()
    {
        FakeStatusNotifierWatcher panel;
        panel.holdAnswers();
        QVERIFY(panel.start());
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        QCOMPARE(watch.availableTray(), Tray::none);

        const auto stillRunning = answerWhileTheLoopRuns(panel);
        QVERIFY(appeared.wait(20000));
        QCOMPARE(appearedTray(appeared), Tray::statusNotifierHost);
    }

    // Plasma's and Xfce's panels bring an X11 tray beside their watcher: a slow watcher is waited
    // for all the same (Qt's own tray icon would wait for it on the program's thread), and its
    // answer says where the icon goes.
    void aSlowWatcherDecidesBesideAnXEmbedTray_data()
    {
        QTest::addColumn<bool>("hostRegistered");
        QTest::addColumn<Tray>("expected");
        QTest::newRow("the watcher has a host") << true << Tray::statusNotifierHost;
        QTest::newRow("the watcher has none") << false << Tray::xembed;
    }

    void aSlowWatcherDecidesBesideAnXEmbedTray()
    {
        QFETCH(bool, hostRegistered);
        QFETCH(Tray, expected);
        FakeXEmbedTray xembed;
        QVERIFY(xembed.start());
        FakeStatusNotifierWatcher panel;
        if (!hostRegistered)
            panel.withoutHost();
        panel.holdAnswers();
        QVERIFY(panel.start());
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        QCOMPARE(watch.availableTray(), Tray::none);

        const auto stillRunning = answerWhileTheLoopRuns(panel);
        QVERIFY(appeared.wait(20000));
        QCOMPARE(appearedTray(appeared), expected);
        QCOMPARE(appeared.count(), 1);
    }

    // Plasma's proxy for XEmbed icons, or Xfce's panel, may announce its X11 tray before its
    // watcher has a host: the icon goes to the X11 tray, and to the host once it comes.
    void aHostThatComesAfterAnXEmbedTrayIsAnnouncedToo_data()
    {
        QTest::addColumn<bool>("xembedTrayFirst");
        QTest::newRow("the X11 tray there at the start") << true;
        QTest::newRow("the X11 tray announced later") << false;
    }

    void aHostThatComesAfterAnXEmbedTrayIsAnnouncedToo()
    {
        QFETCH(bool, xembedTrayFirst);
        FakeXEmbedTray xembed;
        if (xembedTrayFirst)
            QVERIFY(xembed.start());
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        QCOMPARE(watch.availableTray(), xembedTrayFirst ? Tray::xembed : Tray::none);
        if (!xembedTrayFirst) {
            QVERIFY(xembed.start());
            QVERIFY(appeared.wait(20000));
            QCOMPARE(appearedTray(appeared), Tray::xembed);
            appeared.clear();
        }

        FakeStatusNotifierWatcher panel;
        panel.withoutHost();
        QVERIFY(panel.start());
        panel.registerHost();
        QVERIFY(appeared.wait(20000));
        QCOMPARE(appearedTray(appeared), Tray::statusNotifierHost);
        QCOMPARE(appeared.count(), 1);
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
        QCOMPARE(watch.availableTray(), Tray::none);
        QCOMPARE(appeared.count(), 0);

        panel.registerHost();
        QVERIFY(appeared.wait(20000));
        QCOMPARE(appearedTray(appeared), Tray::statusNotifierHost);
        QCOMPARE(watch.availableTray(), Tray::statusNotifierHost);
        panel.stop();
    }

    // A panel that starts while another watcher holds the name takes it straight from that one.
    void aWatcherThatTakesTheNameOverBringsTheTray_data()
    {
        QTest::addColumn<FakeStatusNotifierWatcher::Ownership>("ownership");
        QTest::newRow("queued behind one that exits") << FakeStatusNotifierWatcher::Ownership::queued;
        QTest::newRow("replacing the one there") << FakeStatusNotifierWatcher::Ownership::replacing;
    }

    void aWatcherThatTakesTheNameOverBringsTheTray()
    {
        QFETCH(FakeStatusNotifierWatcher::Ownership, ownership);
        FakeStatusNotifierWatcher daemonAlone;
        daemonAlone.withoutHost();
        QVERIFY(daemonAlone.start(FakeStatusNotifierWatcher::Ownership::replaceable));
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        QCOMPARE(watch.availableTray(), Tray::none);

        FakeStatusNotifierWatcher panel;
        QVERIFY(panel.start(ownership));
        if (ownership == FakeStatusNotifierWatcher::Ownership::queued)
            daemonAlone.stop();
        QVERIFY(appeared.wait(20000));
        QVERIFY(panel.ownsName());
        QCOMPARE(appearedTray(appeared), Tray::statusNotifierHost);
    }

    // Any program on the bus can send the watcher's signal; only the watcher's own counts, and
    // however many come, one question at a time goes out, and none once a tray is known.
    void announcementsAskOneQuestionAtATimeAndOnlyTheWatchersOwnCount()
    {
        AnnouncementCounter counter;
        FakeStatusNotifierWatcher panel;
        panel.withoutHost();
        QVERIFY(panel.start());
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        QCOMPARE(watch.availableTray(), Tray::none);
        const int asked = panel.questions();

        QDBusConnection forger =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("announcement-forger"));
        constexpr int forged = 500;
        for (int i = 0; i < forged; ++i)
            forger.send(QDBusMessage::createSignal(SystemTrayWatch::watcherPath, SystemTrayWatch::watcherService,
                                                   QStringLiteral("StatusNotifierHostRegistered")));
        QTRY_COMPARE_WITH_TIMEOUT(counter.seen, forged, 20000);
        QCOMPARE(panel.questions(), asked);
        QDBusConnection::disconnectFromBus(forger.name());

        // The watcher's own: a burst while the first question waits for its answer.
        panel.holdAnswers();
        constexpr int announced = 200;
        for (int i = 0; i < announced; ++i)
            panel.registerHost();
        QTRY_COMPARE_WITH_TIMEOUT(counter.seen, forged + announced, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(panel.heldAnswers(), 1, 20000);
        QCOMPARE(panel.questions(), asked + 1);
        panel.releaseAnswers();
        QVERIFY(appeared.wait(20000));
        QCOMPARE(appearedTray(appeared), Tray::statusNotifierHost);

        // A tray is known: no more questions.
        for (int i = 0; i < announced; ++i)
            panel.registerHost();
        QTRY_COMPARE_WITH_TIMEOUT(counter.seen, forged + 2 * announced, 20000);
        QCOMPARE(panel.questions(), asked + 1);
        QCOMPARE(appeared.count(), 1);
    }

    // Trayer, tint2 or wmdocker started after the program: the tray announces itself on the X
    // server, not on the bus.
    void anXEmbedTrayThatStartsLaterBringsTheTray()
    {
        QVERIFY(x11Connection());
        SystemTrayWatch watch;
        QSignalSpy appeared(&watch, &SystemTrayWatch::trayAppeared);
        QCOMPARE(watch.availableTray(), Tray::none);

        FakeXEmbedTray tray;
        QVERIFY(tray.start());
        QVERIFY(appeared.wait(20000));
        QCOMPARE(appearedTray(appeared), Tray::xembed);
        QCOMPARE(watch.availableTray(), Tray::xembed);
    }
};

KESTRION_XVFB_TEST_MAIN(SystemTrayWatchTest)
#include "tst_SystemTrayWatch.moc"
