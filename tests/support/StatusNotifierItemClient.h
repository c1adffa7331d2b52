#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class FakeStatusNotifierWatcher;
class QDBusError;

/// Reads and drives a registered StatusNotifierItem as desktop panels do (Plasma's, Xfce's,
/// GNOME's AppIndicator extension, waybar): all its properties with one GetAll when it registers
/// and again after each of its New* signals, never one by one with Get; its menu through
/// com.canonical.dbusmenu's GetLayout; a left click is Activate, a right click ContextMenu.
/// Its calls spin the event loop while they wait, so the item may live in the same process.
class StatusNotifierItemClient final : public QObject
{
    Q_OBJECT

public:
    static inline const QString itemPath = QStringLiteral("/StatusNotifierItem");
    static inline const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
    static inline const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
    /// The signals after which a panel reads the item again.
    static const QStringList changeSignals;

    struct MenuItem
    {
        int id = 0;
        QString label;
        bool enabled = true;
        bool visible = true;
        /// Every property the entry was read with.
        QVariantMap properties;
    };

    /// Starts reading the item that registered as `service`.
    explicit StatusNotifierItemClient(QString service, QObject *parent = nullptr);

    /// Waits for the item that registers with `watcher` after the first `registeredBefore`, and
    /// for its first read; null when either does not come within the watchdog's time.
    static std::unique_ptr<StatusNotifierItemClient> readNextItem(const FakeStatusNotifierWatcher &watcher,
                                                                  qsizetype registeredBefore);

    /// Waits until the item has answered `count` reads (the first at registration, one more
    /// after each New* signal); false when it has not within the watchdog's time.
    bool waitForReads(int count = 1, int timeoutMs = 5000) const;
    /// The GetAll answers so far.
    int reads() const { return m_reads; }
    /// The properties as the latest GetAll answered them.
    QVariantMap properties() const { return m_properties; }
    QVariant itemProperty(const QString &name) const { return m_properties.value(name); }
    /// One property asked for alone with Get, as a few hosts do; invalid when the item refuses.
    QVariant getProperty(const QString &name) const;

    /// The item's own account of its interface, as Introspect answers it.
    QString introspection() const;

    /// A left click on the icon.
    bool activate(int x = 10, int y = 10) const { return callItem(QStringLiteral("Activate"), x, y); }
    /// A right click on the icon.
    bool contextMenu(int x = 10, int y = 10) const { return callItem(QStringLiteral("ContextMenu"), x, y); }
    /// Any method of the item with these arguments, as some hosts call them; false when the item
    /// does not answer or refuses.
    bool callItem(const QString &method, const QVariantList &arguments) const;

    /// The top level of the menu that the properties name.
    QList<MenuItem> menuItems() const;
    /// The properties of the menu entry `id` as GetGroupProperties answers them, as hosts read
    /// an entry that changed; empty when the item refuses.
    QVariantMap menuItemProperties(int id) const;
    /// Tells the item that its menu is about to show, as a host does before drawing it; false
    /// when the item does not answer.
    bool menuAboutToShow() const;
    /// The menu's LayoutUpdated signals so far, after which a host reads the layout again.
    int layoutUpdates() const { return m_layoutUpdates; }
    /// Clicks the menu entry with this label, with Event or, as Xfce's panel does, with
    /// EventGroup; false when there is none or the item refuses.
    bool clickMenuItem(const QString &label, bool asGroup = false) const;

    /// A value as read from the bus, written out with its D-Bus types (`s:"Kestrion"`,
    /// `a(iiay)[(i:16 i:16 ay:1024:…)]`), so that what two items answer can be compared and
    /// shown; a byte array stands as its length and a hash of its bytes.
    static QString describe(const QVariant &value);
    /// The D-Bus signature of a value as read from the bus.
    static QString signatureOf(const QVariant &value);

Q_SIGNALS:
    /// A GetAll was answered.
    void propertiesRead();

private Q_SLOTS:
    void readProperties();
    void takeProperties(const QVariantMap &properties);
    void readFailed(const QDBusError &error);
    void countLayoutUpdate() { ++m_layoutUpdates; }

private:
    QString menuPath() const;
    bool callItem(const QString &method, int x, int y) const { return callItem(method, {x, y}); }

    QString m_service;
    QDBusConnection m_bus;
    QVariantMap m_properties;
    int m_reads = 0;
    int m_layoutUpdates = 0;
    bool m_watchesMenu = false;
};
