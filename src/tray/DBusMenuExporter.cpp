/*
 * Publishes a QMenu's top-level actions over D-Bus in the dbusmenu form. DBusMenuAdaptor receives
 * each bus call and hands it to DBusMenuExporter, which answers from the menu as it is at the
 * moment of the call. Actions get integer ids on first sight that stay fixed while the action
 * lives; the root has rootID, and layouts carry only one level of children. An event filter on the
 * menu turns added, changed or removed actions into one queued layoutUpdated per burst, with a
 * raised revision, which the adaptor forwards as LayoutUpdated. Clicks trigger their action on a
 * later turn of the event loop, and opening the root emits menuAboutToShow.
 */
#include "DBusMenuExporter.h"

#include <QAction>
#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QSet>

namespace {

/// A label as dbusmenu writes it: its mnemonic marked with '_', a plain '_' doubled.
QString menuLabel(const QString &text)
{
    // Examples: "&Quit" becomes "_Quit", "a_b" becomes "a__b", "R&&D" becomes "R&D", and a
    // trailing lone '&' becomes '_'.
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'_') {
            label += QStringLiteral("__");
        } else if (c == u'&') {
            // A doubled ampersand is a literal one, written once; the pre-increment skips the
            // second.
            if (i + 1 < text.size() && text.at(i + 1) == u'&')
                label += text.at(++i);
            else
                label += u'_';
        } else {
            label += c;
        }
    }
    return label;
}

/// A shortcut as dbusmenu writes it: each key of the sequence as its modifiers' names and the
/// key's own name ([["Control", "Q"]]).
QList<QStringList> menuShortcut(const QKeySequence &sequence)
{
    QList<QStringList> keys;
    // Each key combination of the sequence becomes its own list of names.
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        QStringList names;
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        if (modifiers & Qt::ControlModifier)
            names << QStringLiteral("Control");
        if (modifiers & Qt::AltModifier)
            names << QStringLiteral("Alt");
        if (modifiers & Qt::ShiftModifier)
            names << QStringLiteral("Shift");
        if (modifiers & Qt::MetaModifier)
            names << QStringLiteral("Super");
        // The key alone, without modifiers; PortableText keeps its name independent of the user's
        // language.
        names << QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        keys << names;
    }
    return keys;
}

/// The properties of `all` that `names` names; all of them when it names none.
QVariantMap named(const QVariantMap &all, const QStringList &names)
{
    // An empty list asks for every property.
    if (names.isEmpty())
        return all;
    QVariantMap named;
    for (const QString &name : names) {
        // Names the entry has no property for are left out of the result rather than failing the
        // call.
        if (const auto found = all.constFind(name); found != all.cend())
            named.insert(name, *found);
    }
    return named;
}

} // namespace

/// The bus's side of the exporter: com.canonical.dbusmenu, each call handed to it.
class DBusMenuAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"com.canonical.dbusmenu\">"
                "<property name=\"Version\" type=\"u\" access=\"read\"/>"
                "<property name=\"TextDirection\" type=\"s\" access=\"read\"/>"
                "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconThemePath\" type=\"as\" access=\"read\"/>"
                "<method name=\"GetLayout\"><arg name=\"parentId\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"recursionDepth\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"propertyNames\" type=\"as\" direction=\"in\"/>"
                "<arg name=\"revision\" type=\"u\" direction=\"out\"/>"
                "<arg name=\"layout\" type=\"(ia{sv}av)\" direction=\"out\"/></method>"
                "<method name=\"GetGroupProperties\"><arg name=\"ids\" type=\"ai\" direction=\"in\"/>"
                "<arg name=\"propertyNames\" type=\"as\" direction=\"in\"/>"
                "<arg name=\"properties\" type=\"a(ia{sv})\" direction=\"out\"/></method>"
                "<method name=\"GetProperty\"><arg name=\"id\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"name\" type=\"s\" direction=\"in\"/>"
                "<arg name=\"value\" type=\"v\" direction=\"out\"/></method>"
                "<method name=\"Event\"><arg name=\"id\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"eventId\" type=\"s\" direction=\"in\"/>"
                "<arg name=\"data\" type=\"v\" direction=\"in\"/>"
                "<arg name=\"timestamp\" type=\"u\" direction=\"in\"/></method>"
                "<method name=\"EventGroup\"><arg name=\"events\" type=\"a(isvu)\" direction=\"in\"/>"
                "<arg name=\"idErrors\" type=\"ai\" direction=\"out\"/></method>"
                "<method name=\"AboutToShow\"><arg name=\"id\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"needUpdate\" type=\"b\" direction=\"out\"/></method>"
                "<method name=\"AboutToShowGroup\"><arg name=\"ids\" type=\"ai\" direction=\"in\"/>"
                "<arg name=\"updatesNeeded\" type=\"ai\" direction=\"out\"/>"
                "<arg name=\"idErrors\" type=\"ai\" direction=\"out\"/></method>"
                "<signal name=\"ItemsPropertiesUpdated\"><arg name=\"updatedProps\" type=\"a(ia{sv})\"/>"
                "<arg name=\"removedProps\" type=\"a(ias)\"/></signal>"
                "<signal name=\"LayoutUpdated\"><arg name=\"revision\" type=\"u\"/>"
                "<arg name=\"parent\" type=\"i\"/></signal>"
                "<signal name=\"ItemActivationRequested\"><arg name=\"id\" type=\"i\"/>"
                "<arg name=\"timestamp\" type=\"u\"/></signal>"
                "</interface>")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenuAdaptor(DBusMenuExporter *exporter)
        : QDBusAbstractAdaptor(exporter)
        , m_exporter(exporter)
    {
        // Each layoutUpdated becomes the bus signal with the same revision and parent.
        connect(exporter, &DBusMenuExporter::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
    }

    uint version() const { return 3; }
    QString textDirection() const
    {
        return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
    }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                   statusnotifier::MenuLayout &layout)
    {
        const auto found = m_exporter->layout(parentId, recursionDepth, propertyNames);
        if (!found) {
            // The call is answered with the error; the returned 0 does not reach the host.
            refuse(noEntry(parentId));
            return 0;
        }
        layout = *found;
        // The revision a host compares with later LayoutUpdated signals.
        return m_exporter->revision();
    }

    // The bus finds a method's types by the names written here: lists are spelt out, since the
    // bus knows no alias of them.
    QList<statusnotifier::MenuItem> GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames)
    {
        return m_exporter->groupProperties(ids, propertyNames);
    }

    QDBusVariant GetProperty(int id, const QString &name)
    {
        const auto value = m_exporter->property(id, name);
        if (!value)
            refuse(QStringLiteral("menu entry %1 has no property \"%2\"").arg(id).arg(name));
        // The refused call still has to return a variant; the host receives the error reply.
        return QDBusVariant(value.value_or(QVariant(0)));
    }

    // The event's data and timestamp are not used.
    void Event(int id, const QString &eventId, const QDBusVariant &, uint)
    {
        if (!m_exporter->handleEvent(id, eventId))
            refuse(noEntry(id));
    }

    QList<int> EventGroup(const QList<statusnotifier::MenuEvent> &events)
    {
        const auto idErrors = m_exporter->handleEvents(events);
        // Refused only when no event named a known entry; otherwise the unknown ids come back in
        // the reply.
        if (!idErrors)
            refuse(QStringLiteral("none of the events is on an entry of the menu"));
        return idErrors.value_or(QList<int>());
    }

    bool AboutToShow(int id)
    {
        if (!m_exporter->aboutToShow(id))
            refuse(noEntry(id));
        // The entries are up to date already: nothing for the host to read again.
        return false;
    }

    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
    {
        // Unknown ids go to idErrors; updatesNeeded is always empty, as the entries never need
        // reading again.
        const auto unknown = m_exporter->aboutToShow(ids);
        if (!unknown)
            refuse(QStringLiteral("none of the ids is an entry of the menu"));
        idErrors = unknown.value_or(QList<int>());
        return {};
    }

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<statusnotifier::MenuItem> &updatedProps,
                                const QList<statusnotifier::MenuItemKeys> &removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    static QString noEntry(int id) { return QStringLiteral("the menu has no entry %1").arg(id); }

    /// Answers the call with an error instead of its reply. Hosts tell a refusal from an answer,
    /// not one refusal from another: InvalidArgs is the bus's own name for a call about what is
    /// not there, which every binding a host is written with knows by name (GDBus's
    /// G_DBUS_ERROR_INVALID_ARGS, QtDBus's QDBusError::InvalidArgs).
    void refuse(const QString &message) const { m_exporter->sendErrorReply(QDBusError::InvalidArgs, message); }

    DBusMenuExporter *m_exporter;
};

DBusMenuExporter::DBusMenuExporter(QMenu *menu, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
{
    // The bus types are registered before the adaptor exists and any call can arrive.
    statusnotifier::registerTypes();
    // The adaptor is parented to the exporter, so it lives and dies with it.
    new DBusMenuAdaptor(this);
    // Without a menu the exporter answers with the root alone and never announces a layout change.
    if (menu)
        menu->installEventFilter(this);
}

DBusMenuExporter::~DBusMenuExporter() = default;

DBusMenuExporter::Entries DBusMenuExporter::entries()
{
    // Built afresh on each call, so ids of removed actions stop resolving, and idOf gives ids to
    // new actions.
    Entries entries;
    if (m_menu) {
        const QList<QAction *> actions = m_menu->actions();
        for (QAction *action : actions)
            entries.insert(idOf(action), action);
    }
    return entries;
}

int DBusMenuExporter::idOf(QAction *action)
{
    if (const auto known = m_ids.constFind(action); known != m_ids.cend())
        return *known;
    // Ids only grow, so an id is never handed to a second action.
    const int id = ++m_lastID;
    m_ids.insert(action, id);
    // Another action may come to live at the same address.
    connect(action, &QObject::destroyed, this, [this, action] { m_ids.remove(action); });
    return id;
}

std::optional<statusnotifier::MenuLayout> DBusMenuExporter::layout(int parentId, int depth,
                                                                   const QStringList &propertyNames)
{
    // A non-root entry is returned with its own properties and no children, since entries here are
    // only the menu's top-level actions.
    if (parentId != rootID) {
        const QAction *action = entries().value(parentId);
        if (!action)
            return std::nullopt;
        return statusnotifier::MenuLayout{parentId, properties(action, propertyNames), {}};
    }
    statusnotifier::MenuLayout layout{rootID, rootProperties(propertyNames), {}};
    // A depth of 0 asks for the root alone; any other depth gives the one level of actions.
    if (depth != 0 && m_menu) {
        const QList<QAction *> actions = m_menu->actions();
        for (QAction *action : actions)
            layout.children.append({idOf(action), properties(action, propertyNames), {}});
    }
    return layout;
}

statusnotifier::MenuItems DBusMenuExporter::groupProperties(const QList<int> &ids, const QStringList &propertyNames)
{
    statusnotifier::MenuItems items;
    // An empty id list returns every entry, the root first.
    if (ids.isEmpty()) {
        items.append({rootID, rootProperties(propertyNames)});
        if (m_menu) {
            const QList<QAction *> actions = m_menu->actions();
            for (QAction *action : actions)
                items.append({idOf(action), properties(action, propertyNames)});
        }
        return items;
    }
    // Each entry read once, however often a host names it: the work and the reply stay the size
    // of the menu, not of the list.
    const Entries entries = this->entries();
    QSet<int> read;
    for (const int id : ids) {
        // Ids already answered are skipped; unknown ids are dropped without being marked, costing
        // only a lookup each time they recur.
        if (read.contains(id))
            continue;
        if (id == rootID)
            items.append({rootID, rootProperties(propertyNames)});
        else if (const QAction *action = entries.value(id))
            items.append({id, properties(action, propertyNames)});
        else
            continue;
        read.insert(id);
    }
    return items;
}

std::optional<QVariant> DBusMenuExporter::property(int id, const QString &name)
{
    // Reuses the group lookup for one id; an unknown id, or a name the entry lacks, gives none.
    const statusnotifier::MenuItems items = groupProperties({id}, {name});
    if (items.isEmpty() || !items.constFirst().properties.contains(name))
        return std::nullopt;
    return items.constFirst().properties.value(name);
}

bool DBusMenuExporter::handleEvent(int id, const QString &eventId)
{
    // One event without data; the result is empty only when the id is neither the root nor a known
    // entry.
    return handleEvents({{id, eventId, QVariant(), 0}}).has_value();
}

std::optional<QList<int>> DBusMenuExporter::handleEvents(const statusnotifier::MenuEvents &events)
{
    const Entries entries = this->entries();
    QList<int> idErrors;
    QSet<int> clicked;
    bool onAnEntry = false;
    bool opened = false;
    for (const statusnotifier::MenuEvent &event : events) {
        QAction *action = entries.value(event.id);
        // The root has no action but is still a valid target, for instance for "opened".
        if (event.id != rootID && !action) {
            idErrors << event.id;
            continue;
        }
        onAnEntry = true;
        // Only clicks on real actions trigger anything; a click on the root does nothing.
        if (event.eventId == QLatin1String("clicked") && action && !clicked.contains(event.id)) {
            // One click however often a group repeats it. After the reply: the action may end
            // the program, and the host waits for its answer.
            clicked.insert(event.id);
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        } else if (event.eventId == QLatin1String("opened") && event.id == rootID) {
            opened = true;
        }
    }
    // An empty group is answered with an empty error list instead of being refused.
    if (!onAnEntry && !events.isEmpty())
        return std::nullopt;
    if (opened)
        Q_EMIT menuAboutToShow();
    return idErrors;
}

bool DBusMenuExporter::aboutToShow(int id)
{
    // The single form succeeds for the root or any known entry.
    return aboutToShow(QList<int>{id}).has_value();
}

std::optional<QList<int>> DBusMenuExporter::aboutToShow(const QList<int> &ids)
{
    const Entries entries = this->entries();
    QList<int> idErrors;
    bool anEntry = false;
    bool menuShows = false;
    for (const int id : ids) {
        if (id == rootID)
            menuShows = true;
        else if (entries.contains(id))
            anEntry = true;
        else
            idErrors << id;
    }
    // As with events, an empty list is answered rather than refused.
    if (!anEntry && !menuShows && !ids.isEmpty())
        return std::nullopt;
    // Once, however often the host names the menu.
    if (menuShows)
        Q_EMIT menuAboutToShow();
    return idErrors;
}

QVariantMap DBusMenuExporter::rootProperties(const QStringList &names) const
{
    // The root declares a submenu, so hosts go on to ask for its children.
    return named({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names);
}

QVariantMap DBusMenuExporter::properties(const QAction *action, const QStringList &names) const
{
    QVariantMap all;
    // Separators carry only their type and visibility.
    if (action->isSeparator()) {
        all.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        all.insert(QStringLiteral("label"), menuLabel(action->text()));
        all.insert(QStringLiteral("enabled"), action->isEnabled());
        // The shortcut property appears only for actions that have one.
        if (!action->shortcut().isEmpty())
            all.insert(QStringLiteral("shortcut"), QVariant::fromValue(menuShortcut(action->shortcut())));
    }
    all.insert(QStringLiteral("visible"), action->isVisible());
    return named(all, names);
}

bool DBusMenuExporter::eventFilter(QObject *watched, QEvent *event)
{
    // Any change to the menu's actions leads to a new layout announcement.
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved: announceLayout(); break;
    default: break;
    }
    // Events are never consumed, so the menu still handles them itself.
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::announceLayout()
{
    // Once for a burst of changes, as a menu is filled.
    if (m_announcing)
        return;
    // The flag stays set until the queued call runs, so further changes in the same turn add no
    // second announcement.
    m_announcing = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_announcing = false;
            // The revision is raised only when an announcement goes out, once per burst.
            ++m_revision;
            Q_EMIT layoutUpdated(m_revision, rootID);
        },
        Qt::QueuedConnection);
}

#include "DBusMenuExporter.moc"
