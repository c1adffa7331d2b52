#pragma once

#include "StatusNotifierTypes.h"

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class DBusMenuExporter;
class IconThemeFolder;
class QDBusServiceWatcher;
class QMenu;

/// The program's icon in a tray that speaks org.kde.StatusNotifierItem (Plasma, Xfce, LXQt,
/// GNOME's AppIndicator extension, MATE's indicator applet, waybar, ...): the item and its menu
/// (com.canonical.dbusmenu) on a bus connection of their own, registered with the
/// org.kde.StatusNotifierWatcher now and again with every new owner of the watcher's name (a
/// panel that starts later, restarts, or takes the name over from another). Hosts read it with
/// GetAll and after each New* signal; the icon comes as pixels and by name, from an icon theme
/// folder of the item's own. The points hosts pass with Activate and ContextMenu are the X
/// server's pixels, handed on as they come.
class StatusNotifierItem final : public QObject
{
    Q_OBJECT

public:
    static inline const QString itemPath = QStringLiteral("/StatusNotifierItem");
    static inline const QString menuPath = QStringLiteral("/MenuBar");
    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

    /// The item bears the application's name; its menu offers `menu`'s entries, and `menu`
    /// must outlive it.
    explicit StatusNotifierItem(QMenu *menu, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    /// Puts the item on the bus and registers it with the watcher; false when the session bus
    /// cannot be reached or refuses. Later calls do nothing.
    bool show();
    bool isShown() const { return m_shown; }
    /// The item's name on the bus, which it registers with the watcher.
    QString serviceName() const { return m_serviceName; }

    QIcon icon() const { return m_icon; }
    /// Also converts it for the bus and writes its files, once: hosts read it often.
    void setIcon(const QIcon &icon);
    /// The icon's pixels as hosts read them.
    const statusnotifier::IconImages &iconImages() const { return m_iconImages; }
    /// The icon's name in iconThemePath(); empty when its files could not be written.
    QString iconName() const { return m_iconName; }
    QString iconThemePath() const;
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);

Q_SIGNALS:
    /// A left click on the icon, at the host's point (0,0 from hosts that know none).
    void activated(QPoint nativePoint);
    /// A host that draws no menu itself asks the item to show one, at its point.
    void contextMenuRequested(QPoint nativePoint);
    /// The host is about to show the item's menu.
    void menuAboutToShow();

    // What the bus announces to hosts.
    void iconChanged();
    void toolTipChanged();

private:
    void registerWithWatcher();

    QIcon m_icon;
    statusnotifier::IconImages m_iconImages;
    std::unique_ptr<IconThemeFolder> m_iconFolder;
    QString m_iconName;
    QString m_toolTip;
    QString m_serviceName;
    QDBusConnection m_bus;
    DBusMenuExporter *m_menu;
    std::unique_ptr<QDBusServiceWatcher> m_watcherWatch;
    bool m_shown = false;
};
