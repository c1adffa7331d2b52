/*
 * A panel-side client of one status notifier item, for tests. It opens its own session connection,
 * subscribes to the item's change signals and answers each one with an asynchronous GetAll that
 * replaces the stored properties and counts a read, so tests can wait for reads to arrive. Once a
 * read names a menu path, it also listens for that menu's LayoutUpdated. Every other call blocks
 * with the GUI events still running, for at most the same timeout. describe turns any received
 * value into a text tagged with its D-Bus signature, so tests can compare values whatever
 * marshalling type they arrived in.
 */
#include "StatusNotifierItemClient.h"

#include "FakeStatusNotifierWatcher.h"

#include <QCryptographicHash>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>
#include <QtCore/qtestsupport_core.h>

namespace {

// The limit for each blocking call, for the asynchronous GetAll, and for the wait until an item
// registers.
constexpr int callTimeoutMs = 5000;

// Walks a still-marshalled argument one level and describes each element through describe, which
// comes back here for nested arguments. Arrays and maps carry their signature, e.g. an array of
// the ints 1 and 2 reads "ai[i:1 i:2]"; structures show only their fields, in parentheses.
QString describeArgument(const QDBusArgument &argument)
{
    // Taken before entering the container, so it is the container's own signature.
    const QString signature = argument.currentSignature();
    QStringList parts;
    switch (argument.currentType()) {
    case QDBusArgument::ArrayType:
        argument.beginArray();
        while (!argument.atEnd())
            parts << StatusNotifierItemClient::describe(argument.asVariant());
        argument.endArray();
        return signature + u'[' + parts.join(u' ') + u']';
    case QDBusArgument::StructureType:
        argument.beginStructure();
        while (!argument.atEnd())
            parts << StatusNotifierItemClient::describe(argument.asVariant());
        argument.endStructure();
        return u'(' + parts.join(u' ') + u')';
    case QDBusArgument::MapType:
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // The key is read into its own variable first: the two operands of + are not
            // sequenced, so reading both in one expression could swap key and value.
            const QString key = StatusNotifierItemClient::describe(argument.asVariant());
            parts << key + u'=' + StatusNotifierItemClient::describe(argument.asVariant());
            argument.endMapEntry();
        }
        argument.endMap();
        return signature + u'{' + parts.join(u' ') + u'}';
    default: return StatusNotifierItemClient::describe(argument.asVariant());
    }
}

/// One event of a dbusmenu EventGroup call: (isvu).
struct MenuEvent
{
    int id = 0;
    QString eventId;
    // Holds the int 0 by default, so the v field always has a value to marshal.
    QDBusVariant data{QVariant(0)};
    uint timestamp = 0;
};

// Writes the fields in the (isvu) order; the reading operator below must keep the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const MenuEvent &event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuEvent &event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

} // namespace

// Lets MenuEvent, and lists of it, be wrapped in a QVariant and registered for D-Bus marshalling.
Q_DECLARE_METATYPE(MenuEvent)

const QStringList StatusNotifierItemClient::changeSignals = {
    QStringLiteral("NewTitle"),       QStringLiteral("NewIcon"), QStringLiteral("NewAttentionIcon"),
    QStringLiteral("NewOverlayIcon"), QStringLiteral("NewMenu"), QStringLiteral("NewToolTip"),
    QStringLiteral("NewStatus")};

// A connection with its own name, separate from the default session connection; connectToBus
// reuses it if that name is already open.
StatusNotifierItemClient::StatusNotifierItemClient(QString service, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-sni-panel")))
{
    // Subscribed before the first read, so a change that lands while the first GetAll is pending
    // still leads to another read.
    for (const QString &name : changeSignals)
        m_bus.connect(m_service, itemPath, itemInterface, name, this, SLOT(readProperties()));
    readProperties();
}

std::unique_ptr<StatusNotifierItemClient>
StatusNotifierItemClient::readNextItem(const FakeStatusNotifierWatcher &watcher, qsizetype registeredBefore)
{
    // Waits for the first item registered after the `registeredBefore` already there, e.g. with 2
    // before it waits for a third and takes items().at(2). Null when none registers in time or its
    // first properties read does not arrive.
    if (!QTest::qWaitFor([&] { return watcher.items().size() > registeredBefore; }, callTimeoutMs))
        return nullptr;
    auto item = std::make_unique<StatusNotifierItemClient>(watcher.items().at(registeredBefore));
    return item->waitForReads() ? std::move(item) : nullptr;
}

bool StatusNotifierItemClient::waitForReads(int count, int timeoutMs) const
{
    // m_reads counts every read since construction, so `count` is a total, not a number of further
    // reads.
    return QTest::qWaitFor([&] { return m_reads >= count; }, timeoutMs);
}

void StatusNotifierItemClient::readProperties()
{
    QDBusMessage getAll = QDBusMessage::createMethodCall(
        m_service, itemPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    getAll << itemInterface;
    // Several change signals in a row may leave several GetAll calls pending; each reply replaces
    // the whole map. A failed call only warns and counts no read.
    m_bus.callWithCallback(getAll, this, SLOT(takeProperties(QVariantMap)), SLOT(readFailed(QDBusError)),
                           callTimeoutMs);
}

void StatusNotifierItemClient::takeProperties(const QVariantMap &properties)
{
    m_properties = properties;
    // Connected at most once, on the first read that names a menu; a Menu path that changes later
    // is not followed.
    if (!m_watchesMenu && !menuPath().isEmpty()) {
        m_watchesMenu = true;
        m_bus.connect(m_service, menuPath(), menuInterface, QStringLiteral("LayoutUpdated"), this,
                      SLOT(countLayoutUpdate()));
    }
    ++m_reads;
    Q_EMIT propertiesRead();
}

void StatusNotifierItemClient::readFailed(const QDBusError &error)
{
    qWarning("GetAll on %s failed: %s", qPrintable(m_service), qPrintable(error.message()));
}

QVariant StatusNotifierItemClient::getProperty(const QString &name) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        m_service, itemPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << itemInterface << name;
    const QDBusMessage reply = m_bus.call(get, QDBus::BlockWithGui, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // The reply carries a v; it is unwrapped, and an error reply gives an invalid QVariant.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QString StatusNotifierItemClient::introspection() const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, itemPath, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    return m_bus.call(call, QDBus::BlockWithGui, callTimeoutMs).arguments().value(0).toString();
}

QString StatusNotifierItemClient::signatureOf(const QVariant &value)
{
    // An argument still marshalled knows its signature; other values map by meta type, giving an
    // empty text for one D-Bus has no signature for.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    return QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
}

QList<StatusNotifierItemClient::MenuItem> StatusNotifierItemClient::menuItems() const
{
    const QString path = menuPath();
    if (path.isEmpty())
        return {};
    QDBusMessage layout = QDBusMessage::createMethodCall(m_service, path, menuInterface, QStringLiteral("GetLayout"));
    // Parent id 0, the root; depth 1, only its direct children; an empty property list, which asks
    // for all properties.
    layout << 0 << 1 << QStringList();
    const QDBusMessage reply = m_bus.call(layout, QDBus::BlockWithGui, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return {};
    QList<MenuItem> items;
    // The second reply argument is the root's (ia{sv}av) layout; each child is a variant wrapping
    // the same structure.
    const QDBusArgument root = reply.arguments().at(1).value<QDBusArgument>();
    root.beginStructure();
    int rootID = 0;
    QVariantMap rootProperties;
    root >> rootID >> rootProperties;
    root.beginArray();
    while (!root.atEnd()) {
        QDBusVariant child;
        root >> child;
        const QDBusArgument entry = child.variant().value<QDBusArgument>();
        MenuItem item;
        entry.beginStructure();
        entry >> item.id >> item.properties;
        entry.beginArray();
        // A child's own children are read and dropped, so submenu entries never appear in the
        // list.
        while (!entry.atEnd()) {
            QDBusVariant ignored;
            entry >> ignored;
        }
        entry.endArray();
        entry.endStructure();
        item.label = item.properties.value(QStringLiteral("label")).toString();
        // Enabled and visible count as true when an entry leaves them out.
        item.enabled = item.properties.value(QStringLiteral("enabled"), true).toBool();
        item.visible = item.properties.value(QStringLiteral("visible"), true).toBool();
        items.append(item);
    }
    root.endArray();
    root.endStructure();
    return items;
}

QVariantMap StatusNotifierItemClient::menuItemProperties(int id) const
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, menuPath(), menuInterface, QStringLiteral("GetGroupProperties"));
    // One id, no property filter. The loop keeps the last entry's properties, so an unknown id,
    // with no entry returned, gives an empty map.
    call << QVariant::fromValue(QList<int>{id}) << QStringList();
    const QDBusMessage reply = m_bus.call(call, QDBus::BlockWithGui, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // a(ia{sv}): the one entry asked for.
    QVariantMap properties;
    const QDBusArgument entries = reply.arguments().value(0).value<QDBusArgument>();
    entries.beginArray();
    while (!entries.atEnd()) {
        int entryID = 0;
        entries.beginStructure();
        entries >> entryID >> properties;
        entries.endStructure();
    }
    entries.endArray();
    return properties;
}

bool StatusNotifierItemClient::menuAboutToShow() const
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, menuPath(), menuInterface, QStringLiteral("AboutToShow"));
    // AboutToShow on the root, id 0; true for any reply, whatever the boolean inside it says.
    call << 0;
    return m_bus.call(call, QDBus::BlockWithGui, callTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool StatusNotifierItemClient::clickMenuItem(const QString &label, bool asGroup) const
{
    for (const MenuItem &item : menuItems()) {
        // Compared without '&' mnemonic markers, e.g. "&Quit" matches "Quit"; only the first
        // matching entry is clicked.
        if (QString(item.label).remove(QLatin1Char('&')) != label)
            continue;
        const MenuEvent click{item.id, QStringLiteral("clicked"), QDBusVariant(QVariant(0)),
                              uint(QDateTime::currentSecsSinceEpoch())};
        QDBusMessage event = QDBusMessage::createMethodCall(
            m_service, menuPath(), menuInterface, asGroup ? QStringLiteral("EventGroup") : QStringLiteral("Event"));
        if (asGroup) {
            // Registered just before the first use, so QList<MenuEvent> marshals as a(isvu).
            qDBusRegisterMetaType<MenuEvent>();
            qDBusRegisterMetaType<QList<MenuEvent>>();
            event << QVariant::fromValue(QList<MenuEvent>{click});
        } else {
            // Event takes the same four fields as separate arguments; the data is wrapped in a
            // QVariant so it is sent as a v.
            event << click.id << click.eventId << QVariant::fromValue(click.data) << click.timestamp;
        }
        // Returns after the first match, whether the call succeeded or not.
        return m_bus.call(event, QDBus::BlockWithGui, callTimeoutMs).type() == QDBusMessage::ReplyMessage;
    }
    return false;
}

QString StatusNotifierItemClient::describe(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QDBusArgument>())
        return describeArgument(value.value<QDBusArgument>());
    if (type == QMetaType::fromType<QDBusVariant>())
        return QStringLiteral("v:") + describe(value.value<QDBusVariant>().variant());
    if (type == QMetaType::fromType<QDBusObjectPath>())
        return QStringLiteral("o:") + value.value<QDBusObjectPath>().path();
    if (type == QMetaType::fromType<QByteArray>()) {
        // Byte arrays such as icon pixels are shown as their size and SHA-1 hex, so large data
        // compares briefly.
        const QByteArray bytes = value.toByteArray();
        return QStringLiteral("ay:%1:%2")
            .arg(bytes.size())
            .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    }
    if (type == QMetaType::fromType<QVariantMap>()) {
        // A map the caller demarshalled itself, as a menu entry's properties.
        QStringList parts;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + u'=' + describe(it.value());
        return QStringLiteral("a{sv}{") + parts.join(u' ') + u'}';
    }
    if (type == QMetaType::fromType<QStringList>())
        return QStringLiteral("as[%1]").arg(value.toStringList().join(u' '));
    if (type == QMetaType::fromType<QString>())
        return QStringLiteral("s:\"%1\"").arg(value.toString());
    // Otherwise the D-Bus signature where known, else the meta type's name, then the value as
    // text, e.g. a uint 3 gives "u:3".
    const char *signature = QDBusMetaType::typeToSignature(type);
    return QString::fromLatin1(signature ? signature : type.name()) + u':' + value.toString();
}

QString StatusNotifierItemClient::menuPath() const
{
    // Empty when the Menu property does not yield an object path.
    return itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
}

bool StatusNotifierItemClient::callItem(const QString &method, const QVariantList &arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, itemPath, itemInterface, method);
    call.setArguments(arguments);
    // True for any reply; false on an error reply or a timeout.
    return m_bus.call(call, QDBus::BlockWithGui, callTimeoutMs).type() == QDBusMessage::ReplyMessage;
}
