#include "StatusItem.h"

#include "HostClickPoint.h"
#include "StatusNotifierItem.h"

#include "platform/x11/NativePixels.h"
#include "ui/SymbolIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include <utility>

StatusItem::StatusItem(QAction *quit, QObject *parent)
    : QObject(parent)
    , m_quit(quit)
{
    if (!m_quit) {
        m_quit = new QAction(QStringLiteral("退出 Kestrion"), this);
        m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        connect(m_quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    }
}

StatusItem::~StatusItem()
{
    // The icon and the item go before the menu they show.
    m_trayIcon.reset();
    m_item.reset();
}

QIcon StatusItem::icon()
{
    // Pixmaps at the sizes panels ask for, so none is scaled from another.
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 44, 48, 64}) {
        QPixmap badge(side, side);
        badge.fill(Qt::transparent);
        QPainter painter(&badge);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(badgeColor);
        const qreal radius = side * 0.22;
        painter.drawRoundedRect(QRectF(0, 0, side, side), radius, radius);
        const int inset = qRound(side * 0.18);
        const QSize glyph(side - 2 * inset, side - 2 * inset);
        painter.drawPixmap(inset, inset, SymbolIcon::pixmap(symbolName, glyph, Qt::white));
        painter.end();
        icon.addPixmap(badge);
    }
    return icon;
}

void StatusItem::show(Tray tray)
{
    if (m_item || (m_trayIcon && tray == Tray::xembed))
        return;
    if (!m_menu)
        buildMenu();
    if (tray == Tray::statusNotifierHost)
        showStatusNotifierItem();
    // Where the session bus cannot take the item, Qt's tray is all there is.
    if (m_item)
        m_trayIcon.reset();
    else if (!m_trayIcon)
        showInXEmbedTray();
}

void StatusItem::showStatusNotifierItem()
{
    auto item = std::make_unique<StatusNotifierItem>(m_menu.get());
    item->setIcon(icon());
    item->setToolTip(QStringLiteral("Kestrion"));
    connect(item.get(), &StatusNotifierItem::activated, this, &StatusItem::activate);
    connect(item.get(), &StatusNotifierItem::contextMenuRequested, this, &StatusItem::showMenuAt);
    connect(item.get(), &StatusNotifierItem::menuAboutToShow, this, &StatusItem::menuRequested);
    if (item->show())
        m_item = std::move(item);
}

void StatusItem::showInXEmbedTray()
{
    m_trayIcon = std::make_unique<QSystemTrayIcon>(icon());
    m_trayIcon->setToolTip(QStringLiteral("Kestrion"));
    m_trayIcon->setContextMenu(m_menu.get());
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            // An XEmbed tray reports the second press of a quick pair as a double click
            // only; it is a click on the icon all the same. Qt gives no point with it.
            Q_EMIT clicked();
            break;
        case QSystemTrayIcon::Context: Q_EMIT menuRequested(); break;
        default: break;
        }
    });
    m_trayIcon->show();
}

namespace {

/// A host's point in Qt's coordinates. Hosts that know no point send 0,0; a point on no screen
/// is no place to open anything at; one relative to the host gives way to the pointer.
std::optional<QPoint> hostPoint(QPoint nativePoint)
{
    const std::optional<QPoint> point = nativePoint.isNull() ? std::nullopt : fromNativeScreenPixels(nativePoint);
    return hostclickpoint::chosen(point, QCursor::pos(), hostclickpoint::currentScreens());
}

} // namespace

void StatusItem::activate(QPoint nativePoint)
{
    m_activationPoint = hostPoint(nativePoint);
    Q_EMIT clicked();
    m_activationPoint.reset();
}

void StatusItem::showMenuAt(QPoint nativePoint)
{
    // Asked of the item only by hosts that draw no menu of their own.
    Q_EMIT menuRequested();
    m_menu->popup(hostPoint(nativePoint).value_or(QCursor::pos()));
}

bool StatusItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menu.get() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (QKeySequence(key->keyCombination()) == m_quit->shortcut()) {
            m_menu->hide();
            m_quit->trigger();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QRect StatusItem::geometry() const
{
    return m_trayIcon ? m_trayIcon->geometry() : QRect();
}

void StatusItem::buildMenu()
{
    m_menu = std::make_unique<QMenu>();
    const QAction *viewQuotes = m_menu->addAction(QStringLiteral("查看行情"));
    connect(viewQuotes, &QAction::triggered, this, &StatusItem::viewQuotesRequested);
    m_menu->addAction(m_quit);
    // Qt looks up a menu action's shortcut only through a menu bar, so the open menu (ours on
    // an XEmbed tray) takes the key itself. Not as a shortcut: while a window that carries the
    // command is shown, two shortcuts for one key would cancel each other.
    m_menu->installEventFilter(this);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusItem::menuRequested);
}
