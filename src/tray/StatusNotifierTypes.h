#pragma once

// The structures of the tray protocols (org.kde.StatusNotifierItem and com.canonical.dbusmenu)
// in their D-Bus types, as a tray host reads them.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusArgument;
class QIcon;

namespace statusnotifier {

/// One image of an icon: (iiay), ARGB32 in network byte order.
struct IconImage
{
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using IconImages = QList<IconImage>;

/// Every pixmap the icon holds, each at its own size, as hosts want them: a(iiay).
IconImages iconImages(const QIcon &icon);

/// The item's tooltip: (sa(iiay)ss), icon name, icon images, title and text.
struct ToolTip
{
    QString iconName;
    IconImages images;
    QString title;
    QString text;
};

/// One entry of a dbusmenu with its properties: (ia{sv}).
struct MenuItem
{
    int id = 0;
    QVariantMap properties;
};
using MenuItems = QList<MenuItem>;

/// The property names to leave out of a changed entry: (ias).
struct MenuItemKeys
{
    int id = 0;
    QStringList names;
};
using MenuItemKeysList = QList<MenuItemKeys>;

/// A dbusmenu entry and the entries under it: (ia{sv}av), each child a variant of the same.
struct MenuLayout
{
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};

/// One event of a group that a host sends at once: (isvu).
struct MenuEvent
{
    int id = 0;
    QString eventId;
    QVariant data;
    uint timestamp = 0;
};
using MenuEvents = QList<MenuEvent>;

/// Makes every type above known to QtDBus; safe to call more than once.
void registerTypes();

QDBusArgument &operator<<(QDBusArgument &argument, const IconImage &image);
const QDBusArgument &operator>>(const QDBusArgument &argument, IconImage &image);
QDBusArgument &operator<<(QDBusArgument &argument, const ToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, ToolTip &toolTip);
QDBusArgument &operator<<(QDBusArgument &argument, const MenuItem &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItem &item);
QDBusArgument &operator<<(QDBusArgument &argument, const MenuItemKeys &keys);
const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItemKeys &keys);
QDBusArgument &operator<<(QDBusArgument &argument, const MenuLayout &layout);
const QDBusArgument &operator>>(const QDBusArgument &argument, MenuLayout &layout);
QDBusArgument &operator<<(QDBusArgument &argument, const MenuEvent &event);
const QDBusArgument &operator>>(const QDBusArgument &argument, MenuEvent &event);

} // namespace statusnotifier

Q_DECLARE_METATYPE(statusnotifier::IconImage)
Q_DECLARE_METATYPE(statusnotifier::ToolTip)
Q_DECLARE_METATYPE(statusnotifier::MenuItem)
Q_DECLARE_METATYPE(statusnotifier::MenuItemKeys)
Q_DECLARE_METATYPE(statusnotifier::MenuLayout)
Q_DECLARE_METATYPE(statusnotifier::MenuEvent)
