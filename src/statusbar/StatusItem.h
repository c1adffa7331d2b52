#pragma once

#include <QColor>
#include <QObject>
#include <QRect>

#include <memory>

class QMenu;
class QSystemTrayIcon;

/// The program's icon in the system tray: the monochrome chart symbol in the panel's text
/// colour, the tooltip and the menu with "退出 Kestrion". It needs nothing of the stores, so
/// start-up puts it into the tray before it loads them.
class StatusItem final : public QObject
{
    Q_OBJECT

public:
    static inline const QString symbolName = QStringLiteral("chart.line.uptrend.xyaxis");

    /// Touches nothing of Qt's tray before show(): Qt settles at its first tray call, for the
    /// rest of the process, whether the desktop's tray is a D-Bus one.
    explicit StatusItem(QObject *parent = nullptr);
    ~StatusItem() override;

    /// The colour the symbol is drawn in.
    void setIconColor(const QColor &color);
    /// Puts the icon into the tray; later calls do nothing.
    void show();
    bool isShown() const { return m_trayIcon != nullptr; }

    /// None before show().
    QSystemTrayIcon *trayIcon() const { return m_trayIcon.get(); }
    /// The menu with "退出 Kestrion"; none before show().
    QMenu *menu() const { return m_menu.get(); }
    /// Where the panel shows the icon, when the tray tells (an XEmbed tray does).
    QRect geometry() const;

Q_SIGNALS:
    /// A left click on the icon.
    void clicked();
    /// A right click on the icon, or its menu about to open.
    void menuRequested();

private:
    void buildMenu();
    QIcon icon() const;

    QColor m_iconColor = Qt::black;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};
