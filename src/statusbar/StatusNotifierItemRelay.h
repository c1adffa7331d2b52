#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QPoint>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QDBusArgument;

namespace statusnotifier {

/// One image of an icon, ARGB32 in network byte order: the D-Bus struct (iiay). It gives the
/// empty image list its element type.
struct IconImage
{
    int width = 0;
    int height = 0;
    QByteArray argb;
};

/// Qt's images of one of the item's icons, a(iiay), passed on as Qt marshals them; an empty
/// list when Qt gives none.
struct IconImages
{
    QVariant qtValue;
};

/// Qt's tooltip of the item, (sa(iiay)ss): icon name, icon images, title and text, passed on
/// as Qt marshals it.
struct ToolTip
{
    QVariant qtValue;
};

QDBusArgument &operator<<(QDBusArgument &argument, const IconImage &image);
const QDBusArgument &operator>>(const QDBusArgument &argument, IconImage &image);
QDBusArgument &operator<<(QDBusArgument &argument, const IconImages &images);
const QDBusArgument &operator>>(const QDBusArgument &argument, IconImages &images);
QDBusArgument &operator<<(QDBusArgument &argument, const ToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, ToolTip &toolTip);

} // namespace statusnotifier

/// Qt's StatusNotifierItem drops the point a tray host passes with Activate(x, y). This adaptor
/// takes the place of Qt's own on Qt's tray object: it notes the point, then hands every call,
/// property and signal through to Qt's adaptor, so the host meets the same item as before.
class StatusNotifierItemRelay final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"org.kde.StatusNotifierItem\">"
                "<property name=\"Category\" type=\"s\" access=\"read\"/>"
                "<property name=\"Id\" type=\"s\" access=\"read\"/>"
                "<property name=\"Title\" type=\"s\" access=\"read\"/>"
                "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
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
                "<method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>"
                "<method name=\"ProvideXdgActivationToken\"><arg name=\"token\" type=\"s\" direction=\"in\"/></method>"
                "<signal name=\"NewTitle\"/><signal name=\"NewIcon\"/><signal name=\"NewAttentionIcon\"/>"
                "<signal name=\"NewOverlayIcon\"/><signal name=\"NewMenu\"/><signal name=\"NewToolTip\"/>"
                "<signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>"
                "</interface>")
    // Each property is Qt's value as it stands, in its D-Bus type: QtDBus leaves a property out of
    // GetAll unless its C++ type has a D-Bus signature.
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(statusnotifier::IconImages IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ overlayIconName)
    Q_PROPERTY(statusnotifier::IconImages OverlayIconPixmap READ overlayIconPixmap)
    Q_PROPERTY(QString AttentionIconName READ attentionIconName)
    Q_PROPERTY(statusnotifier::IconImages AttentionIconPixmap READ attentionIconPixmap)
    Q_PROPERTY(QString AttentionMovieName READ attentionMovieName)
    Q_PROPERTY(statusnotifier::ToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    /// Called with the host's point before Qt reports the click; none when it gave 0,0.
    using ActivationHandler = std::function<void(std::optional<QPoint>)>;

    /// Puts a relay on the tray object of Qt's newest StatusNotifierItem of this process; null
    /// when Qt shows no such item (an XEmbed tray, or none).
    static StatusNotifierItemRelay *install(ActivationHandler onActivate);

    QString category() const { return forwarded("Category").toString(); }
    QString id() const { return forwarded("Id").toString(); }
    QString title() const { return forwarded("Title").toString(); }
    QString status() const { return forwarded("Status").toString(); }
    QString iconName() const { return forwarded("IconName").toString(); }
    statusnotifier::IconImages iconPixmap() const { return {forwarded("IconPixmap")}; }
    QString overlayIconName() const { return forwarded("OverlayIconName").toString(); }
    statusnotifier::IconImages overlayIconPixmap() const { return {forwarded("OverlayIconPixmap")}; }
    QString attentionIconName() const { return forwarded("AttentionIconName").toString(); }
    statusnotifier::IconImages attentionIconPixmap() const { return {forwarded("AttentionIconPixmap")}; }
    QString attentionMovieName() const { return forwarded("AttentionMovieName").toString(); }
    statusnotifier::ToolTip toolTip() const { return {forwarded("ToolTip")}; }
    bool itemIsMenu() const { return forwarded("ItemIsMenu").toBool(); }
    QDBusObjectPath menu() const { return forwarded("Menu").value<QDBusObjectPath>(); }

public Q_SLOTS:
    void ContextMenu(int x, int y);
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void Scroll(int delta, const QString &orientation);
    void ProvideXdgActivationToken(const QString &token);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewMenu();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    StatusNotifierItemRelay(QObject *trayObject, QDBusAbstractAdaptor *qtAdaptor, ActivationHandler onActivate);
    QVariant forwarded(const char *name) const;

    QPointer<QDBusAbstractAdaptor> m_qtAdaptor;
    ActivationHandler m_onActivate;
};
