#include "tray/StatusItem.h"
#include "tray/StatusNotifierItem.h"
#include "tray/StatusNotifierTypes.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/IsolatedDesktop.h"
#include "support/StatusNotifierItemClient.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>

using statusnotifier::MenuEvent;
using statusnotifier::MenuEvents;

Q_DECLARE_METATYPE(std::function<void(QMenu &, QAction &)>)

namespace {

/// Stands in a table for the id the item gave its 退出 Kestrion entry.
constexpr int quitEntry = std::numeric_limits<int>::min();
/// An id that no entry of the menu has.
constexpr int noEntry = 9999;
/// How long the host waits for an answer before it gives up: a watchdog only, far beyond what
/// any call takes, so that a call the item never answers fails in seconds rather than after
/// the bus's 25.
constexpr int watchdogMs = 10'000;

const QString invalidArgs = QStringLiteral("error:org.freedesktop.DBus.Error.InvalidArgs");

MenuEvent menuEvent(int id, const QString &eventId)
{
    return {id, eventId, QVariant(0), 0};
}

/// A tray host's side of the item's menu: calls on a connection of its own, as a panel makes
/// them, and the LayoutUpdated signals after which a panel reads the menu again.
class MenuHost final : public QObject
{
    Q_OBJECT

public:
    MenuHost(QString service, QString path)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-menu-host")))
        , m_service(std::move(service))
        , m_path(std::move(path))
    {
        m_bus.connect(m_service, m_path, StatusNotifierItemClient::menuInterface, QStringLiteral("LayoutUpdated"), this,
                      SLOT(takeLayoutUpdate(uint, int)));
        // A call behind the subscription: once it is answered, the bus sends the host every
        // signal that follows.
        call(QStringLiteral("GetLayout"), {0, 0, QStringList()});
    }

    /// The answer to `method`, written out with its D-Bus types, or "error:" and the error's
    /// name; the item lives in this process, so the loop turns while the host waits.
    QString call(const QString &method, const QVariantList &arguments) const
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(m_service, m_path, StatusNotifierItemClient::menuInterface, method);
        message.setArguments(arguments);
        const QDBusPendingCall pending = m_bus.asyncCall(message, watchdogMs);
        // The call's own timeout answers it at the latest; the wait is only longer.
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 2 * watchdogMs))
            return QStringLiteral("no answer, not even the watchdog's");
        const QDBusMessage reply = pending.reply();
        if (reply.type() == QDBusMessage::ErrorMessage) {
            if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
                return QStringLiteral("no answer within the watchdog's %1 s: %2")
                    .arg(watchdogMs / 1000)
                    .arg(reply.errorMessage());
            return QStringLiteral("error:") + reply.errorName();
        }
        QStringList parts;
        for (const QVariant &argument : reply.arguments())
            parts << StatusNotifierItemClient::describe(argument);
        return parts.join(u' ');
    }

    /// The revision and the entries (id and properties) of the menu, as GetLayout answers them.
    struct Layout
    {
        uint revision = 0;
        QVariantMap rootProperties;
        QList<int> ids;
        QList<QVariantMap> entries;
    };

    Layout layout(const QStringList &propertyNames = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            m_service, m_path, StatusNotifierItemClient::menuInterface, QStringLiteral("GetLayout"));
        message << 0 << -1 << propertyNames;
        const QDBusPendingCall pending = m_bus.asyncCall(message, watchdogMs);
        Layout layout;
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 2 * watchdogMs) || pending.isError())
            return layout;
        const QDBusMessage reply = pending.reply();
        layout.revision = reply.arguments().value(0).toUInt();
        const QDBusArgument root = reply.arguments().value(1).value<QDBusArgument>();
        int rootID = -1;
        root.beginStructure();
        root >> rootID >> layout.rootProperties;
        root.beginArray();
        while (!root.atEnd()) {
            QDBusVariant child;
            root >> child;
            const QDBusArgument entry = child.variant().value<QDBusArgument>();
            int id = 0;
            QVariantMap properties;
            entry.beginStructure();
            entry >> id >> properties;
            entry.endStructure();
            layout.ids << id;
            layout.entries << properties;
        }
        root.endArray();
        root.endStructure();
        return layout;
    }

    /// The revisions that LayoutUpdated announced, in order.
    QList<uint> announcedRevisions() const { return m_revisions; }
    /// The parents that LayoutUpdated named, in order.
    QList<int> announcedParents() const { return m_parents; }

private Q_SLOTS:
    void takeLayoutUpdate(uint revision, int parent)
    {
        m_revisions << revision;
        m_parents << parent;
    }

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    QList<uint> m_revisions;
    QList<int> m_parents;
};

/// An entry as a person sees it in the drawn menu: its label, and what sets it apart.
QString seenAs(const QVariantMap &properties)
{
    if (properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"))
        return QStringLiteral("——");
    QString seen = properties.value(QStringLiteral("label")).toString();
    if (!properties.value(QStringLiteral("enabled"), true).toBool())
        seen += QStringLiteral(" [disabled]");
    if (!properties.value(QStringLiteral("visible"), true).toBool())
        seen += QStringLiteral(" [hidden]");
    if (properties.contains(QStringLiteral("shortcut")))
        seen += u' ' + StatusNotifierItemClient::describe(properties.value(QStringLiteral("shortcut")));
    return seen;
}

QStringList seenAs(const QList<QVariantMap> &entries)
{
    QStringList seen;
    for (const QVariantMap &entry : entries)
        seen << seenAs(entry);
    return seen;
}

/// `argument` with the id of the quit entry in place of quitEntry.
QVariant withQuitID(const QVariant &argument, int quitID)
{
    const auto resolve = [quitID](int id) { return id == quitEntry ? quitID : id; };
    if (argument.metaType() == QMetaType::fromType<int>())
        return resolve(argument.toInt());
    if (argument.metaType() == QMetaType::fromType<QList<int>>()) {
        QList<int> ids = argument.value<QList<int>>();
        for (int &id : ids)
            id = resolve(id);
        return QVariant::fromValue(ids);
    }
    if (argument.metaType() == QMetaType::fromType<MenuEvents>()) {
        MenuEvents events = argument.value<MenuEvents>();
        for (MenuEvent &event : events)
            event.id = resolve(event.id);
        return QVariant::fromValue(events);
    }
    return argument;
}

} // namespace

class DBusMenuExporterTest final : public QObject
{
    Q_OBJECT

private:
    /// The program's tray item shown, registered with the watcher, and a host on its menu.
    struct ShownItem
    {
        QAction quit{QStringLiteral("退出 Kestrion")};
        std::unique_ptr<StatusItem> item;
        std::unique_ptr<StatusNotifierItemClient> panel;
        std::unique_ptr<MenuHost> host;

        int quitID() const
        {
            const MenuHost::Layout layout = host->layout({QStringLiteral("label")});
            for (qsizetype i = 0; i < layout.ids.size(); ++i) {
                if (layout.entries.at(i).value(QStringLiteral("label")) == quit.text())
                    return layout.ids.at(i);
            }
            return -1;
        }
    };

    std::unique_ptr<FakeStatusNotifierWatcher> m_watcher;

    std::unique_ptr<ShownItem> showItem()
    {
        auto shown = std::make_unique<ShownItem>();
        shown->quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        shown->item = std::make_unique<StatusItem>(&shown->quit);
        const qsizetype before = m_watcher->items().size();
        shown->item->show();
        shown->panel = StatusNotifierItemClient::readNextItem(*m_watcher, before);
        if (!shown->panel)
            return nullptr;
        // The menu where the item's properties say it is, as a panel finds it.
        const QString menuPath = shown->panel->itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        shown->host = std::make_unique<MenuHost>(shown->item->statusNotifierItem()->serviceName(), menuPath);
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        statusnotifier::registerTypes();
        m_watcher = std::make_unique<FakeStatusNotifierWatcher>();
        QVERIFY(m_watcher->start());
    }

    void cleanupTestCase() { m_watcher.reset(); }

    // Every call of com.canonical.dbusmenu gets its answer, or its error when it names entries
    // the menu does not have; a host that gets neither waits for the bus's timeout with its menu
    // undrawn. Lists of ids are read once per entry, whatever their length: a host's list of a
    // million copies of one id is one entry, not a million built on the program's thread and a
    // reply the bus refuses (which costs the item its connection, and the panel its icon).
    // `menuShows` is how often the item announced the menu as about to show.
    void everyCallAnswersAsTheInterfaceSays_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("menuShows");

        const QStringList all;
        const QStringList label{QStringLiteral("label")};
        const QList<int> millionQuits(1'000'000, quitEntry);
        const QString quitLabel = QStringLiteral("s:\"label\"=v:s:\"退出 Kestrion\"");
        const QString quitEntryRead = QStringLiteral("(i:{quit} a{sv}{s:\"enabled\"=v:b:true %1 "
                                                     "s:\"shortcut\"=v:aas[as[Control Q]] s:\"visible\"=v:b:true})")
                                          .arg(quitLabel);
        const QVariant noData = QVariant::fromValue(QDBusVariant(0));

        QTest::newRow("GetLayout of the menu alone")
            << QStringLiteral("GetLayout") << QVariantList{0, 0, all}
            << QStringLiteral("u:{revision} (i:0 a{sv}{s:\"children-display\"=v:s:\"submenu\"} av[])") << 0;
        QTest::newRow("GetLayout of an entry")
            << QStringLiteral("GetLayout") << QVariantList{quitEntry, -1, label}
            << QStringLiteral("u:{revision} (i:{quit} a{sv}{%1} av[])").arg(quitLabel) << 0;
        QTest::newRow("GetLayout of no entry")
            << QStringLiteral("GetLayout") << QVariantList{noEntry, -1, all} << invalidArgs << 0;
        QTest::newRow("GetLayout of a negative id")
            << QStringLiteral("GetLayout") << QVariantList{-1, -1, all} << invalidArgs << 0;

        QTest::newRow("GetGroupProperties of an entry")
            << QStringLiteral("GetGroupProperties") << QVariantList{QVariant::fromValue(QList<int>{quitEntry}), all}
            << QStringLiteral("a(ia{sv})[%1]").arg(quitEntryRead) << 0;
        QTest::newRow("GetGroupProperties of a million copies of an entry")
            << QStringLiteral("GetGroupProperties") << QVariantList{QVariant::fromValue(millionQuits), label}
            << QStringLiteral("a(ia{sv})[(i:{quit} a{sv}{%1})]").arg(quitLabel) << 0;
        QTest::newRow("GetGroupProperties of repeated ids and no entry, in the order first named")
            << QStringLiteral("GetGroupProperties")
            << QVariantList{QVariant::fromValue(QList<int>{quitEntry, noEntry, 0, quitEntry, 0}),
                            QStringList{QStringLiteral("children-display"), QStringLiteral("label")}}
            << QStringLiteral("a(ia{sv})[(i:{quit} a{sv}{%1}) (i:0 a{sv}{s:\"children-display\"=v:s:\"submenu\"})]")
                   .arg(quitLabel)
            << 0;
        QTest::newRow("GetGroupProperties of no entry")
            << QStringLiteral("GetGroupProperties") << QVariantList{QVariant::fromValue(QList<int>{noEntry}), all}
            << QStringLiteral("a(ia{sv})[]") << 0;
        QTest::newRow("GetGroupProperties of no id: every entry")
            << QStringLiteral("GetGroupProperties") << QVariantList{QVariant::fromValue(QList<int>()), all}
            << QStringLiteral("{every entry}") << 0;

        QTest::newRow("GetProperty of an entry")
            << QStringLiteral("GetProperty") << QVariantList{quitEntry, QStringLiteral("label")}
            << QStringLiteral("v:s:\"退出 Kestrion\"") << 0;
        QTest::newRow("GetProperty of a shortcut")
            << QStringLiteral("GetProperty") << QVariantList{quitEntry, QStringLiteral("shortcut")}
            << QStringLiteral("v:aas[as[Control Q]]") << 0;
        QTest::newRow("GetProperty of the menu")
            << QStringLiteral("GetProperty") << QVariantList{0, QStringLiteral("children-display")}
            << QStringLiteral("v:s:\"submenu\"") << 0;
        QTest::newRow("GetProperty of no entry")
            << QStringLiteral("GetProperty") << QVariantList{noEntry, QStringLiteral("label")} << invalidArgs << 0;
        QTest::newRow("GetProperty that the entry does not have")
            << QStringLiteral("GetProperty") << QVariantList{quitEntry, QStringLiteral("toggle-state")} << invalidArgs
            << 0;

        QTest::newRow("Event on an entry")
            << QStringLiteral("Event") << QVariantList{quitEntry, QStringLiteral("hovered"), noData, 0u} << QString()
            << 0;
        QTest::newRow("Event: the menu opened")
            << QStringLiteral("Event") << QVariantList{0, QStringLiteral("opened"), noData, 0u} << QString() << 1;
        QTest::newRow("Event on no entry")
            << QStringLiteral("Event") << QVariantList{noEntry, QStringLiteral("clicked"), noData, 0u} << invalidArgs
            << 0;
        QTest::newRow("EventGroup with an entry and no entry")
            << QStringLiteral("EventGroup")
            << QVariantList{QVariant::fromValue(MenuEvents{menuEvent(quitEntry, QStringLiteral("hovered")),
                                                           menuEvent(noEntry, QStringLiteral("clicked")),
                                                           menuEvent(noEntry, QStringLiteral("hovered"))})}
            << QStringLiteral("ai[i:9999 i:9999]") << 0;
        QTest::newRow("EventGroup with no entry")
            << QStringLiteral("EventGroup")
            << QVariantList{QVariant::fromValue(MenuEvents{menuEvent(noEntry, QStringLiteral("clicked"))})}
            << invalidArgs << 0;
        QTest::newRow("EventGroup of no event")
            << QStringLiteral("EventGroup") << QVariantList{QVariant::fromValue(MenuEvents())} << QStringLiteral("ai[]")
            << 0;

        QTest::newRow("AboutToShow of the menu")
            << QStringLiteral("AboutToShow") << QVariantList{0} << QStringLiteral("b:false") << 1;
        QTest::newRow("AboutToShow of no entry")
            << QStringLiteral("AboutToShow") << QVariantList{noEntry} << invalidArgs << 0;
        QTest::newRow("AboutToShowGroup of the menu and no entry (Xfce's panel)")
            << QStringLiteral("AboutToShowGroup") << QVariantList{QVariant::fromValue(QList<int>{0, noEntry, noEntry})}
            << QStringLiteral("ai[] ai[i:9999 i:9999]") << 1;
        QTest::newRow("AboutToShowGroup of a million copies of the menu")
            << QStringLiteral("AboutToShowGroup") << QVariantList{QVariant::fromValue(QList<int>(1'000'000, 0))}
            << QStringLiteral("ai[] ai[]") << 1;
        QTest::newRow("AboutToShowGroup of no entry")
            << QStringLiteral("AboutToShowGroup") << QVariantList{QVariant::fromValue(QList<int>{noEntry})}
            << invalidArgs << 0;
    }

    void everyCallAnswersAsTheInterfaceSays()
    {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        QFETCH(int, menuShows);

        const auto shown = showItem();
        QVERIFY(shown);
        QSignalSpy menuRequests(shown->item.get(), &StatusItem::menuRequested);
        const int quitID = shown->quitID();
        QVERIFY(quitID > 0);
        for (QVariant &argument : arguments)
            argument = withQuitID(argument, quitID);
        if (expected == QLatin1String("{every entry}")) {
            // The menu and each of its entries, as they are when named one by one.
            QList<int> every{0};
            every << shown->host->layout().ids;
            QVERIFY(every.contains(quitID));
            expected = shown->host->call(method, {QVariant::fromValue(every), arguments.value(1)});
        }
        expected.replace(QStringLiteral("{quit}"), QString::number(quitID))
            .replace(QStringLiteral("{revision}"), QString::number(shown->host->layout().revision));

        QCOMPARE(shown->host->call(method, arguments), expected);
        QCOMPARE(menuRequests.count(), menuShows);
    }

    // Hosts keep the menu they read and read it again only when LayoutUpdated announces a
    // revision above the one they hold (libdbusmenu's hosts ignore any other): every change of
    // the entries must raise it, and GetLayout must answer the new entries at that revision.
    // The test's own entry "刷新(&R)" stands last in the item's menu.
    void aChangedMenuIsAnnouncedAtAHigherRevision_data()
    {
        QTest::addColumn<std::function<void(QMenu &, QAction &)>>("change");
        QTest::addColumn<QStringList>("seenAfter");

        QTest::newRow("an entry added") << std::function([](QMenu &menu, QAction &) {
            menu.addAction(QStringLiteral("显示(&S)"));
        }) << QStringList{QStringLiteral("刷新(_R)"), QStringLiteral("显示(_S)")};
        QTest::newRow("a separator added") << std::function([](QMenu &menu, QAction &) { menu.addSeparator(); })
                                           << QStringList{QStringLiteral("刷新(_R)"), QStringLiteral("——")};
        QTest::newRow("an entry's label changed")
            << std::function([](QMenu &, QAction &entry) { entry.setText(QStringLiteral("全部刷新(&A)")); })
            << QStringList{QStringLiteral("全部刷新(_A)")};
        QTest::newRow("an entry disabled") << std::function([](QMenu &, QAction &entry) { entry.setEnabled(false); })
                                           << QStringList{QStringLiteral("刷新(_R) [disabled]")};
        QTest::newRow("an entry hidden") << std::function([](QMenu &, QAction &entry) { entry.setVisible(false); })
                                         << QStringList{QStringLiteral("刷新(_R) [disabled] [hidden]")};
        QTest::newRow("an entry's shortcut changed")
            << std::function([](QMenu &, QAction &entry) { entry.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R)); })
            << QStringList{QStringLiteral("刷新(_R) aas[as[Control R]]")};
        QTest::newRow("an entry removed")
            << std::function([](QMenu &menu, QAction &entry) { menu.removeAction(&entry); }) << QStringList();
    }

    void aChangedMenuIsAnnouncedAtAHigherRevision()
    {
        QFETCH(std::function<void(QMenu &, QAction &)>, change);
        QFETCH(QStringList, seenAfter);

        const auto shown = showItem();
        QVERIFY(shown);
        QMenu &menu = *shown->item->menu();
        QAction refresh(QStringLiteral("刷新(&R)"));
        menu.addAction(&refresh);
        QTRY_VERIFY_WITH_TIMEOUT(!shown->host->announcedRevisions().isEmpty(), watchdogMs);
        const MenuHost::Layout before = shown->host->layout();
        QCOMPARE(before.revision, shown->host->announcedRevisions().constLast());
        QStringList seen = seenAs(before.entries);
        QCOMPARE(seen.constLast(), QStringLiteral("刷新(_R)"));
        seen.removeLast();
        seen << seenAfter;

        change(menu, refresh);
        QTRY_VERIFY_WITH_TIMEOUT(shown->host->announcedRevisions().constLast() > before.revision, watchdogMs);
        const MenuHost::Layout after = shown->host->layout();
        QCOMPARE(after.revision, shown->host->announcedRevisions().constLast());
        QCOMPARE(seenAs(after.entries), seen);
        // The whole menu was laid out anew.
        QVERIFY(!shown->host->announcedParents().contains(-1));
        QCOMPARE(shown->host->announcedParents().constLast(), 0);
    }

    // What a person reads in the drawn menu: each entry as the host draws it from its properties.
    // A host underlines the letter after '_' and draws "__" as one '_'.
    void theEntriesAsHostsDrawThem_data()
    {
        QTest::addColumn<std::function<void(QMenu &, QAction &)>>("setUp");
        QTest::addColumn<QString>("properties");

        const auto noChange = std::function([](QMenu &, QAction &) {});
        QTest::newRow("a label with a mnemonic")
            << noChange
            << QStringLiteral("a{sv}{s:\"enabled\"=v:b:true s:\"label\"=v:s:\"刷新(_R)\" s:\"visible\"=v:b:true}");
        QTest::newRow("an ampersand and an underscore written out")
            << std::function([](QMenu &, QAction &entry) { entry.setText(QStringLiteral("A && B_C")); })
            << QStringLiteral("a{sv}{s:\"enabled\"=v:b:true s:\"label\"=v:s:\"A & B__C\" s:\"visible\"=v:b:true}");
        QTest::newRow("a disabled entry")
            << std::function([](QMenu &, QAction &entry) { entry.setEnabled(false); })
            << QStringLiteral("a{sv}{s:\"enabled\"=v:b:false s:\"label\"=v:s:\"刷新(_R)\" s:\"visible\"=v:b:true}");
        // Qt disables what it hides.
        QTest::newRow("a hidden entry") << std::function([](QMenu &, QAction &entry) {
            entry.setVisible(false);
        }) << QStringLiteral("a{sv}{s:\"enabled\"=v:b:false s:\"label\"=v:s:\"刷新(_R)\" s:\"visible\"=v:b:false}");
        QTest::newRow("a shortcut with modifiers")
            << std::function([](QMenu &, QAction &entry) {
                   entry.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::META | Qt::Key_F5));
               })
            << QStringLiteral("a{sv}{s:\"enabled\"=v:b:true s:\"label\"=v:s:\"刷新(_R)\" "
                              "s:\"shortcut\"=v:aas[as[Control Alt Shift Super F5]] s:\"visible\"=v:b:true}");
        QTest::newRow("a shortcut of two keys in turn")
            << std::function([](QMenu &, QAction &entry) {
                   entry.setShortcut(QKeySequence(QKeyCombination(Qt::CTRL | Qt::Key_K), QKeyCombination(Qt::Key_R)));
               })
            << QStringLiteral("a{sv}{s:\"enabled\"=v:b:true s:\"label\"=v:s:\"刷新(_R)\" "
                              "s:\"shortcut\"=v:aas[as[Control K] as[R]] s:\"visible\"=v:b:true}");
        QTest::newRow("a separator") << std::function([](QMenu &, QAction &entry) { entry.setSeparator(true); })
                                     << QStringLiteral("a{sv}{s:\"type\"=v:s:\"separator\" s:\"visible\"=v:b:true}");
    }

    void theEntriesAsHostsDrawThem()
    {
        QFETCH(std::function<void(QMenu &, QAction &)>, setUp);
        QFETCH(QString, properties);

        const auto shown = showItem();
        QVERIFY(shown);
        QMenu &menu = *shown->item->menu();
        QAction entry(QStringLiteral("刷新(&R)"));
        setUp(menu, entry);
        menu.addAction(&entry);
        const MenuHost::Layout layout = shown->host->layout();
        QVERIFY(!layout.ids.isEmpty());
        const int id = layout.ids.constLast();
        // As a host lays the menu out, and as it reads an entry again after a change.
        QCOMPARE(shown->host->call(QStringLiteral("GetLayout"), {id, -1, QStringList()}),
                 QStringLiteral("u:%1 (i:%2 %3 av[])").arg(layout.revision).arg(id).arg(properties));
        QCOMPARE(shown->host->call(QStringLiteral("GetGroupProperties"),
                                   {QVariant::fromValue(QList<int>{id}), QStringList()}),
                 QStringLiteral("a(ia{sv})[(i:%1 %2)]").arg(id).arg(properties));
    }
};

KESTRION_PRIVATE_BUS_TEST_MAIN(DBusMenuExporterTest)
#include "tst_DBusMenuExporter.moc"
