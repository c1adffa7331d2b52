#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class StatusNotifierItem;

/// The program's icon in the system tray: the chart symbol in white on a filled badge of the
/// program's blue, which reads on light and dark panels alike (a panel's colour need not follow
/// the desktop's scheme), the tooltip and the menu with "查看行情" above "退出 Kestrion". Some
/// hosts keep the left click for the menu and never pass it on (GNOME's AppIndicator extension,
/// xfce4-sntray-plugin, MATE's indicator applet), and no host can be told apart: the menu's first
/// entry opens the popup on every host. It needs nothing of the stores, so start-up puts it into
/// the tray before it loads them.
class StatusItem final : public QObject
{
    Q_OBJECT

public:
    static inline const QString symbolName = QStringLiteral("chart.line.uptrend.xyaxis");
    /// The badge's fill: over 3:1 against a white panel and against a near-black one.
    static constexpr QColor badgeColor = QColor(0x2F, 0x6F, 0xDF);

    /// The icon the tray shows.
    static QIcon icon();

    /// The kind of tray the desktop has.
    enum class Tray {
        /// A panel that hosts StatusNotifierItems, registered with the watcher.
        statusNotifierHost,
        /// An XEmbed tray (the X11 system tray selection) and no such panel.
        xembed,
    };
    Q_ENUM(Tray)

    /// Touches nothing of the tray before show(); Qt's own tray code settles at its first call,
    /// for the rest of the process, which kind of tray the desktop has. The menu offers `quit`,
    /// the program's one quit command; without it the item makes one of its own.
    explicit StatusItem(QAction *quit = nullptr, QObject *parent = nullptr);
    ~StatusItem() override;

    /// Puts the icon into the tray: on a StatusNotifierItem host as an item of the program's
    /// own, in an XEmbed tray through QSystemTrayIcon. A host that comes after an XEmbed tray
    /// takes the icon from it; other later calls do nothing.
    void show(Tray tray = Tray::statusNotifierHost);
    bool isShown() const { return m_item || m_trayIcon; }

    /// The item on a StatusNotifierItem host; none before show() and in an XEmbed tray.
    StatusNotifierItem *statusNotifierItem() const { return m_item.get(); }
    /// The icon in an XEmbed tray; none before show() and on a StatusNotifierItem host.
    QSystemTrayIcon *trayIcon() const { return m_trayIcon.get(); }
    /// The menu with "查看行情" and "退出 Kestrion"; none before show().
    QMenu *menu() const { return m_menu.get(); }
    /// Where the panel shows the icon, when the tray tells (an XEmbed tray does).
    QRect geometry() const;
    /// Where the tray host said the icon was clicked (a StatusNotifierItem host passes a point
    /// in the X server's pixels with Activate), in Qt's coordinates, while clicked() is being
    /// emitted; the pointer instead when the host's point lies far from a pointer on a panel (a
    /// point relative to the host). None when the host gave no point (or 0,0) or one on no
    /// screen, and outside clicked().
    std::optional<QPoint> activationPoint() const { return m_activationPoint; }

Q_SIGNALS:
    /// A left click on the icon.
    void clicked();
    /// A right click on the icon, or its menu about to open.
    void menuRequested();
    /// "查看行情" chosen in the menu: the popup is wanted, not toggled.
    void viewQuotesRequested();

private:
    void buildMenu();
    void showStatusNotifierItem();
    void showInXEmbedTray();
    void activate(QPoint nativePoint);
    void showMenuAt(QPoint nativePoint);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QAction *m_quit;
    std::optional<QPoint> m_activationPoint;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<StatusNotifierItem> m_item;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};
