#include "StatusNotifierItem.h"

#include "DBusMenuExporter.h"
#include "IconThemeFolder.h"
#include "StatusNotifierTypes.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QGuiApplication>

#include <atomic>

namespace {

/// Items of this process, for names that differ from each other.
int nextItemNumber()
{
    static std::atomic<int> count = 0;
    return ++count;
}

} // namespace

/// The bus's side of the item: org.kde.StatusNotifierItem, with every property a host reads in
/// its D-Bus type, so that GetAll answers them all.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"org.kde.StatusNotifierItem\">"
                "<property name=\"Category\" type=\"s\" access=\"read\"/>"
                "<property name=\"Id\" type=\"s\" access=\"read\"/>"
                "<property name=\"Title\" type=\"s\" access=\"read\"/>"
                "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
                "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconThemePath\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"OverlayIconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"OverlayIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"AttentionIconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"AttentionIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"AttentionMovieName\" type=\"s\" access=\"read\"/>"
                "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>"
                "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
                "<property name=\"Menu\" type=\"o\" access=\"read\"/>"
                "<method name=\"ContextMenu\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
                "<method name=\"Activate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
                "<method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
                "<method name=\"XAyatanaSecondaryActivate\"><arg name=\"timestamp\" type=\"u\" direction=\"in\"/>"
                "</method>"
                "<method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>"
                "<method name=\"ProvideXdgActivationToken\"><arg name=\"token\" type=\"s\" direction=\"in\"/></method>"
                "<signal name=\"NewTitle\"/><signal name=\"NewIcon\"/><signal name=\"NewAttentionIcon\"/>"
                "<signal name=\"NewOverlayIcon\"/><signal name=\"NewMenu\"/><signal name=\"NewToolTip\"/>"
                "<signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>"
                "</interface>")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QString IconThemePath READ iconThemePath)
    Q_PROPERTY(statusnotifier::IconImages IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(statusnotifier::IconImages OverlayIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(statusnotifier::IconImages AttentionIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(statusnotifier::ToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem *item)
        : QDBusAbstractAdaptor(item)
        , m_item(item)
    {
        connect(item, &StatusNotifierItem::iconChanged, this, &StatusNotifierItemAdaptor::NewIcon);
        connect(item, &StatusNotifierItem::toolTipChanged, this, &StatusNotifierItemAdaptor::NewToolTip);
    }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QCoreApplication::applicationName(); }
    QString title() const { return QGuiApplication::applicationDisplayName(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return m_item->iconName(); }
    QString iconThemePath() const { return m_item->iconThemePath(); }
    QString noName() const { return {}; }
    statusnotifier::IconImages iconPixmap() const { return m_item->iconImages(); }
    statusnotifier::IconImages noImages() const { return {}; }
    statusnotifier::ToolTip toolTip() const { return {QString(), {}, m_item->toolTip(), QString()}; }
    // Its own click opens the popup; the menu is for the other button.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(StatusNotifierItem::menuPath); }

public Q_SLOTS:
    void ContextMenu(int x, int y) { Q_EMIT m_item->contextMenuRequested(QPoint(x, y)); }
    void Activate(int x, int y) { Q_EMIT m_item->activated(QPoint(x, y)); }
    // The middle button and the wheel do nothing on this icon; the token concerns Wayland's
    // activation, and the popup takes the focus itself. Ayatana's hosts (MATE's indicator
    // applet) send the middle click under a name of their own.
    void SecondaryActivate(int, int) {}
    void XAyatanaSecondaryActivate(uint) {}
    void Scroll(int, const QString &) {}
    void ProvideXdgActivationToken(const QString &) {}

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewMenu();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    StatusNotifierItem *m_item;
};

StatusNotifierItem::StatusNotifierItem(QMenu *menu, QObject *parent)
    : QObject(parent)
    , m_bus(QString())
    , m_menu(new DBusMenuExporter(menu, this))
{
    statusnotifier::registerTypes();
    new StatusNotifierItemAdaptor(this);
    connect(m_menu, &DBusMenuExporter::menuAboutToShow, this, &StatusNotifierItem::menuAboutToShow);
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (!m_shown)
        return;
    // Closing the connection is what tells the watcher and the hosts that the item is gone.
    m_watcherWatch.reset();
    m_bus.unregisterObject(menuPath);
    m_bus.unregisterObject(itemPath);
    QDBusConnection::disconnectFromBus(m_bus.name());
}

bool StatusNotifierItem::show()
{
    if (m_shown)
        return true;
    const int number = nextItemNumber();
    // A connection of its own: the item's name goes with it, and with it the item.
    m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                          QStringLiteral("kestrion-status-notifier-%1").arg(number));
    if (!m_bus.isConnected())
        return false;
    m_serviceName =
        QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(number);
    if (!m_bus.registerObject(itemPath, this, QDBusConnection::ExportAdaptors)
        || !m_bus.registerObject(menuPath, m_menu, QDBusConnection::ExportAdaptors)
        || !m_bus.registerService(m_serviceName)) {
        QDBusConnection::disconnectFromBus(m_bus.name());
        return false;
    }
    m_shown = true;
    // Every new owner: one that takes the name from none, and one that takes it straight from
    // another (a panel started with replacement, or queued behind one that exits).
    m_watcherWatch =
        std::make_unique<QDBusServiceWatcher>(watcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange);
    connect(m_watcherWatch.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                if (!newOwner.isEmpty())
                    registerWithWatcher();
            });
    registerWithWatcher();
    return true;
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    // Only a running panel is a tray: asking must not make the bus start one.
    call.setAutoStartService(false);
    // Without a watcher the call fails, and the item waits for one to appear.
    m_bus.asyncCall(call);
}

void StatusNotifierItem::setIcon(const QIcon &icon)
{
    m_icon = icon;
    m_iconImages = statusnotifier::iconImages(icon);
    if (!m_iconFolder)
        m_iconFolder = std::make_unique<IconThemeFolder>();
    m_iconName = m_iconFolder->write(icon);
    Q_EMIT iconChanged();
}

QString StatusNotifierItem::iconThemePath() const
{
    return m_iconName.isEmpty() ? QString() : m_iconFolder->path();
}

void StatusNotifierItem::setToolTip(const QString &toolTip)
{
    m_toolTip = toolTip;
    Q_EMIT toolTipChanged();
}

#include "StatusNotifierItem.moc"
