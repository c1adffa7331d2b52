#include "StatusItem.h"

#include "ui/SymbolIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QShortcut>
#include <QSystemTrayIcon>

StatusItem::StatusItem(QObject *parent)
    : QObject(parent)
{
}

StatusItem::~StatusItem()
{
    // The menu goes first; the icon must not point at it meanwhile.
    if (m_trayIcon)
        m_trayIcon->setContextMenu(nullptr);
}

void StatusItem::setIconColor(const QColor &color)
{
    m_iconColor = color;
    if (m_trayIcon)
        m_trayIcon->setIcon(icon());
}

QIcon StatusItem::icon() const
{
    return SymbolIcon::icon(symbolName, m_iconColor);
}

void StatusItem::show()
{
    if (m_trayIcon)
        return;
    buildMenu();
    m_trayIcon = std::make_unique<QSystemTrayIcon>(icon());
    m_trayIcon->setToolTip(QStringLiteral("Kestrion"));
    // Before show(): a D-Bus panel reads where the menu is when the icon registers.
    m_trayIcon->setContextMenu(m_menu.get());
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            // An XEmbed tray reports the second press of a quick pair as a double click
            // only; it is a click on the icon all the same.
            Q_EMIT clicked();
            break;
        case QSystemTrayIcon::Context: Q_EMIT menuRequested(); break;
        default: break;
        }
    });
    m_trayIcon->show();
}

QRect StatusItem::geometry() const
{
    return m_trayIcon ? m_trayIcon->geometry() : QRect();
}

void StatusItem::buildMenu()
{
    m_menu = std::make_unique<QMenu>();
    QAction *quit = m_menu->addAction(QStringLiteral("退出 Kestrion"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    // Qt looks up a menu action's shortcut only through a menu bar, so the open menu (ours on
    // an XEmbed tray) needs the key of its own.
    auto *quitKey = new QShortcut(quit->shortcut(), m_menu.get());
    connect(quitKey, &QShortcut::activated, quit, [menu = m_menu.get(), quit] {
        menu->hide();
        quit->trigger();
    });
    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusItem::menuRequested);
}
