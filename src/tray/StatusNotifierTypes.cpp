/*
 * Turns an icon into the pixel list that StatusNotifierItem hosts read, and moves the tray
 * protocols' structures to and from D-Bus arguments. registerTypes makes QtDBus know each type
 * once per process, after which QDBusArgument writes and reads them through the operators here.
 * Each reader takes its fields in the same order its writer puts them, since that order is the
 * D-Bus signature. MenuLayout nests its children through variants, so writing and reading it
 * recurse down the tree.
 */
#include "StatusNotifierTypes.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QIcon>
#include <QImage>
#include <QtEndian>

namespace statusnotifier {

// Gives one IconImage for each size the icon reports, in that order; an icon that reports no sizes
// gives an empty list.
IconImages iconImages(const QIcon &icon)
{
    IconImages images;
    for (const QSize &size : icon.availableSizes()) {
        // At a ratio of 1: the host wants the pixels, whatever the program's own scale.
        const QImage image = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        IconImage converted{image.width(), image.height(), QByteArray()};
        // Four bytes per pixel, so a 16x16 image takes 16 * 16 * 4 = 1024 bytes; the product is
        // computed in qsizetype, not int.
        converted.argb.resize(qsizetype(image.width()) * image.height() * 4);
        auto *out = reinterpret_cast<quint32 *>(converted.argb.data());
        // Each ARGB32 pixel is read as one quint32 in host order and stored big-endian, so its
        // bytes go alpha, red, green, blue on any machine; lines are read one at a time through
        // constScanLine.
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        images.append(converted);
    }
    return images;
}

void registerTypes()
{
    // The static's initializer runs only on the first call, so any later call registers nothing
    // again.
    static const bool registered = [] {
        qDBusRegisterMetaType<IconImage>();
        qDBusRegisterMetaType<IconImages>();
        qDBusRegisterMetaType<ToolTip>();
        qDBusRegisterMetaType<MenuItem>();
        qDBusRegisterMetaType<MenuItems>();
        qDBusRegisterMetaType<MenuItemKeys>();
        qDBusRegisterMetaType<MenuItemKeysList>();
        qDBusRegisterMetaType<MenuLayout>();
        qDBusRegisterMetaType<MenuEvent>();
        qDBusRegisterMetaType<MenuEvents>();
        qDBusRegisterMetaType<QList<int>>();
        qDBusRegisterMetaType<QList<QStringList>>();
        return true;
    }();
    Q_UNUSED(registered);
}

QDBusArgument &operator<<(QDBusArgument &argument, const IconImage &image)
{
    argument.beginStructure();
    // Width, height, then bytes: the order makes the structure (iiay).
    argument << image.width << image.height << image.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, IconImage &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const ToolTip &toolTip)
{
    argument.beginStructure();
    // Icon name, images, title, text, matching (sa(iiay)ss).
    argument << toolTip.iconName << toolTip.images << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.images >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuItem &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItem &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuItemKeys &keys)
{
    argument.beginStructure();
    argument << keys.id << keys.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItemKeys &keys)
{
    argument.beginStructure();
    argument >> keys.id >> keys.names;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuLayout &layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties;
    // Each child goes as a variant (av), which lets the layout nest.
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const MenuLayout &child : layout.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuLayout &layout)
{
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    // Cleared first so that reading into a reused layout keeps none of its earlier children.
    layout.children.clear();
    argument.beginArray();
    // Each child arrives as a variant whose value is still a QDBusArgument, which this same
    // operator then reads, down to any depth.
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        MenuLayout entry;
        child.variant().value<QDBusArgument>() >> entry;
        layout.children.append(entry);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuEvent &event)
{
    argument.beginStructure();
    // A variant on the bus holds a value: QtDBus finds the type's signature from an empty one.
    argument << event.id << event.eventId << QDBusVariant(event.data.isValid() ? event.data : QVariant(0))
             << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuEvent &event)
{
    argument.beginStructure();
    QDBusVariant data;
    // The data comes wrapped in a variant and is unwrapped into a plain QVariant.
    argument >> event.id >> event.eventId >> data >> event.timestamp;
    event.data = data.variant();
    argument.endStructure();
    return argument;
}

} // namespace statusnotifier
