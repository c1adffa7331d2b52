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

/// The program's icon in the system tray: the chart symbol in white on a filled badge of the
/// program's blue, which reads on light and dark panels alike (a panel's colour need not follow
/// the desktop's scheme), the tooltip and the menu with "退出 Kestrion". It needs nothing of the stores, so
/// start-up puts it into the tray before it loads them.
class StatusItem final : public QObject
{
    Q_OBJECT

public:
    static inline const QString symbolName = QStringLiteral("chart.line.uptrend.xyaxis");
    /// The badge's fill: over 3:1 against a white panel and against a near-black one.
    static constexpr QColor badgeColor = QColor(0x2F, 0x6F, 0xDF);

    /// The icon the tray shows.
    static QIcon icon();

    /// Touches nothing of Qt's tray before show(): Qt settles at its first tray call, for the
    /// rest of the process, whether the desktop's tray is a D-Bus one. The menu offers `quit`,
    /// the program's one quit command; without it the item makes one of its own.
    explicit StatusItem(QAction *quit = nullptr, QObject *parent = nullptr);
    ~StatusItem() override;

    /// Puts the icon into the tray; later calls do nothing.
    void show();
    bool isShown() const { return m_trayIcon != nullptr; }

    /// None before show().
    QSystemTrayIcon *trayIcon() const { return m_trayIcon.get(); }
    /// The menu with "退出 Kestrion"; none before show().
    QMenu *menu() const { return m_menu.get(); }
    /// Where the panel shows the icon, when the tray tells (an XEmbed tray does).
    QRect geometry() const;
    /// Where the tray host said the icon was activated (a StatusNotifierItem host passes a point
    /// with Activate, which QSystemTrayIcon drops), while clicked() is being emitted; none when
    /// the host gave no point (or 0,0) or one outside every screen, and outside clicked().
    std::optional<QPoint> activationPoint() const { return m_activationPoint; }

Q_SIGNALS:
    /// A left click on the icon.
    void clicked();
    /// A right click on the icon, or its menu about to open.
    void menuRequested();

private:
    void buildMenu();

    bool eventFilter(QObject *watched, QEvent *event) override;

    QAction *m_quit;
    std::optional<QPoint> m_activationPoint;
    /// The point of the host's Activate that Qt is about to report as a click.
    std::optional<QPoint> m_pendingActivation;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};
