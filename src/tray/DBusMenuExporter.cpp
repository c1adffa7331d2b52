#include "DBusMenuExporter.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMetaObject>

namespace {

/// A label as dbusmenu writes it: its mnemonic marked with '_', a plain '_' doubled.
QString menuLabel(const QString &text)
{
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'_') {
            label += QStringLiteral("__");
        } else if (c == u'&') {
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
        names << QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        keys << names;
    }
    return keys;
}

QByteArray pngOf(const QIcon &icon)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(QSize(16, 16), 1.0).save(&buffer, "PNG");
    return png;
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
        layout = m_exporter->layout(parentId, recursionDepth, propertyNames);
        return m_exporter->revision();
    }

    // The bus finds a method's types by the names written here: lists are spelt out, since the
    // bus knows no alias of them.
    QList<statusnotifier::MenuItem> GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames)
    {
        return m_exporter->groupProperties(ids, propertyNames);
    }

    QDBusVariant GetProperty(int id, const QString &name) { return QDBusVariant(m_exporter->property(id, name)); }

    void Event(int id, const QString &eventId, const QDBusVariant &, uint) { m_exporter->handleEvent(id, eventId); }

    QList<int> EventGroup(const QList<statusnotifier::MenuEvent> &events)
    {
        QList<int> idErrors;
        for (const statusnotifier::MenuEvent &event : events) {
            if (!m_exporter->handleEvent(event.id, event.eventId))
                idErrors << event.id;
        }
        return idErrors;
    }

    bool AboutToShow(int id)
    {
        m_exporter->aboutToShow(id);
        // The entries are up to date already: nothing for the host to read again.
        return false;
    }

    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
    {
        for (const int id : ids) {
            if (!m_exporter->aboutToShow(id))
                idErrors << id;
        }
        return {};
    }

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<statusnotifier::MenuItem> &updatedProps,
                                const QList<statusnotifier::MenuItemKeys> &removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    DBusMenuExporter *m_exporter;
};

DBusMenuExporter::DBusMenuExporter(QMenu *menu, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
{
    statusnotifier::registerTypes();
    new DBusMenuAdaptor(this);
    watch(menu);
}

DBusMenuExporter::~DBusMenuExporter() = default;

int DBusMenuExporter::idOf(QAction *action)
{
    if (const auto known = m_ids.constFind(action); known != m_ids.cend())
        return *known;
    const int id = ++m_lastID;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    connect(action, &QObject::destroyed, this, [this, action, id] {
        m_ids.remove(action);
        m_actions.remove(id);
    });
    return id;
}

QAction *DBusMenuExporter::actionOf(int id) const
{
    return m_actions.value(id);
}

QMenu *DBusMenuExporter::menuOf(int id) const
{
    if (id == 0)
        return m_menu;
    const QAction *action = actionOf(id);
    return action ? action->menu() : nullptr;
}

void DBusMenuExporter::watch(QMenu *menu)
{
    if (menu)
        menu->installEventFilter(this);
}

statusnotifier::MenuLayout DBusMenuExporter::layout(int parentId, int depth, const QStringList &propertyNames)
{
    statusnotifier::MenuLayout layout{parentId, {}, {}};
    if (parentId == 0)
        layout.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    else if (QAction *action = actionOf(parentId))
        layout.properties = properties(action, propertyNames);
    QMenu *menu = menuOf(parentId);
    if (!menu || depth == 0)
        return layout;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        const int id = idOf(action);
        if (QMenu *submenu = action->menu())
            watch(submenu);
        layout.children.append(this->layout(id, depth < 0 ? depth : depth - 1, propertyNames));
    }
    return layout;
}

statusnotifier::MenuItems DBusMenuExporter::groupProperties(const QList<int> &ids, const QStringList &propertyNames)
{
    statusnotifier::MenuItems items;
    for (const int id : ids) {
        if (id == 0)
            items.append({0, layout(0, 0, propertyNames).properties});
        else if (QAction *action = actionOf(id))
            items.append({id, properties(action, propertyNames)});
    }
    return items;
}

QVariant DBusMenuExporter::property(int id, const QString &name)
{
    return groupProperties({id}, {name}).value(0).properties.value(name);
}

bool DBusMenuExporter::handleEvent(int id, const QString &eventId)
{
    if (id != 0 && !actionOf(id))
        return false;
    if (eventId == QLatin1String("clicked")) {
        // After the reply: the action may end the program, and the host waits for its answer.
        if (QAction *action = actionOf(id))
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    } else if (eventId == QLatin1String("opened")) {
        aboutToShow(id);
    }
    return true;
}

bool DBusMenuExporter::aboutToShow(int id)
{
    if (id != 0)
        return actionOf(id) != nullptr;
    Q_EMIT menuAboutToShow();
    return true;
}

QVariantMap DBusMenuExporter::properties(QAction *action, const QStringList &names) const
{
    QVariantMap all;
    if (action->isSeparator()) {
        all.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        all.insert(QStringLiteral("label"), menuLabel(action->text()));
        all.insert(QStringLiteral("enabled"), action->isEnabled());
        if (action->isCheckable()) {
            const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
            all.insert(QStringLiteral("toggle-type"), radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
            all.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
        if (!action->shortcut().isEmpty())
            all.insert(QStringLiteral("shortcut"), QVariant::fromValue(menuShortcut(action->shortcut())));
        if (action->menu())
            all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        if (!action->icon().isNull() && action->isIconVisibleInMenu()) {
            if (!action->icon().name().isEmpty())
                all.insert(QStringLiteral("icon-name"), action->icon().name());
            else
                all.insert(QStringLiteral("icon-data"), pngOf(action->icon()));
        }
    }
    all.insert(QStringLiteral("visible"), action->isVisible());
    if (names.isEmpty())
        return all;
    QVariantMap named;
    for (const QString &name : names) {
        if (all.contains(name))
            named.insert(name, all.value(name));
    }
    return named;
}

bool DBusMenuExporter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved: announceLayout(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::announceLayout()
{
    // Once for a burst of changes, as a menu is filled.
    if (m_announcing)
        return;
    m_announcing = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_announcing = false;
            ++m_revision;
            Q_EMIT layoutUpdated(m_revision, 0);
        },
        Qt::QueuedConnection);
}

#include "DBusMenuExporter.moc"
