#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QPoint>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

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
    // Each property is Qt's value as it stands, in Qt's own D-Bus types.
    Q_PROPERTY(QVariant Category READ category)
    Q_PROPERTY(QVariant Id READ id)
    Q_PROPERTY(QVariant Title READ title)
    Q_PROPERTY(QVariant Status READ status)
    Q_PROPERTY(QVariant IconName READ iconName)
    Q_PROPERTY(QVariant IconPixmap READ iconPixmap)
    Q_PROPERTY(QVariant OverlayIconName READ overlayIconName)
    Q_PROPERTY(QVariant OverlayIconPixmap READ overlayIconPixmap)
    Q_PROPERTY(QVariant AttentionIconName READ attentionIconName)
    Q_PROPERTY(QVariant AttentionIconPixmap READ attentionIconPixmap)
    Q_PROPERTY(QVariant AttentionMovieName READ attentionMovieName)
    Q_PROPERTY(QVariant ToolTip READ toolTip)
    Q_PROPERTY(QVariant ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QVariant Menu READ menu)

public:
    /// Called with the host's point before Qt reports the click; none when it gave 0,0.
    using ActivationHandler = std::function<void(std::optional<QPoint>)>;

    /// Puts a relay on the tray object of Qt's newest StatusNotifierItem of this process; null
    /// when Qt shows no such item (an XEmbed tray, or none).
    static StatusNotifierItemRelay *install(ActivationHandler onActivate);

    QVariant category() const { return forwarded("Category"); }
    QVariant id() const { return forwarded("Id"); }
    QVariant title() const { return forwarded("Title"); }
    QVariant status() const { return forwarded("Status"); }
    QVariant iconName() const { return forwarded("IconName"); }
    QVariant iconPixmap() const { return forwarded("IconPixmap"); }
    QVariant overlayIconName() const { return forwarded("OverlayIconName"); }
    QVariant overlayIconPixmap() const { return forwarded("OverlayIconPixmap"); }
    QVariant attentionIconName() const { return forwarded("AttentionIconName"); }
    QVariant attentionIconPixmap() const { return forwarded("AttentionIconPixmap"); }
    QVariant attentionMovieName() const { return forwarded("AttentionMovieName"); }
    QVariant toolTip() const { return forwarded("ToolTip"); }
    QVariant itemIsMenu() const { return forwarded("ItemIsMenu"); }
    QVariant menu() const { return forwarded("Menu"); }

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
