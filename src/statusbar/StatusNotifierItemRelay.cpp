#include "StatusNotifierItemRelay.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QMetaClassInfo>

namespace {

constexpr char itemInterface[] = "org.kde.StatusNotifierItem";
const QString itemPath = QStringLiteral("/StatusNotifierItem");

/// Qt's adaptor for the item interface among the object's children.
QDBusAbstractAdaptor *qtItemAdaptor(QObject *trayObject)
{
    const auto adaptors = trayObject->findChildren<QDBusAbstractAdaptor *>(Qt::FindDirectChildrenOnly);
    for (QDBusAbstractAdaptor *adaptor : adaptors) {
        const QMetaObject *meta = adaptor->metaObject();
        const int info = meta->indexOfClassInfo("D-Bus Interface");
        if (info >= 0 && qstrcmp(meta->classInfo(info).value(), itemInterface) == 0
            && !qobject_cast<StatusNotifierItemRelay *>(adaptor))
            return adaptor;
    }
    return nullptr;
}

QString signatureOf(const QVariant &value)
{
    // A value read from the bus stays in its D-Bus form.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    return QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
}

/// Appends Qt's value when it has the D-Bus type `signature`; false when it is missing or of
/// another type, which would make the whole reply malformed.
bool appendQtValue(QDBusArgument &argument, const QVariant &qtValue, QLatin1StringView signature)
{
    if (signatureOf(qtValue) != signature)
        return false;
    argument.appendVariant(qtValue);
    return true;
}

} // namespace

namespace statusnotifier {

QDBusArgument &operator<<(QDBusArgument &argument, const IconImage &image)
{
    argument.beginStructure();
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

QDBusArgument &operator<<(QDBusArgument &argument, const IconImages &images)
{
    if (!appendQtValue(argument, images.qtValue, QLatin1StringView("a(iiay)"))) {
        argument.beginArray(QMetaType::fromType<IconImage>());
        argument.endArray();
    }
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, IconImages &images)
{
    images.qtValue = argument.asVariant();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const ToolTip &toolTip)
{
    if (!appendQtValue(argument, toolTip.qtValue, QLatin1StringView("(sa(iiay)ss)"))) {
        argument.beginStructure();
        argument << QString() << IconImages() << QString() << QString();
        argument.endStructure();
    }
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ToolTip &toolTip)
{
    toolTip.qtValue = argument.asVariant();
    return argument;
}

} // namespace statusnotifier

StatusNotifierItemRelay *StatusNotifierItemRelay::install(ActivationHandler onActivate)
{
    // Before QtDBus reads a property of ours.
    static const bool typesRegistered = [] {
        qDBusRegisterMetaType<statusnotifier::IconImage>();
        qDBusRegisterMetaType<statusnotifier::IconImages>();
        qDBusRegisterMetaType<statusnotifier::ToolTip>();
        return true;
    }();
    Q_UNUSED(typesRegistered)

    // Qt gives each tray icon a bus connection of its own, named after the item it registers:
    // "org.kde.StatusNotifierItem-<pid>-<n>", n counting the icons of the process. The newest
    // one still registered is the one just shown.
    constexpr int mostIcons = 256;
    const qint64 pid = QCoreApplication::applicationPid();
    for (int n = mostIcons; n >= 1; --n) {
        const QDBusConnection connection(QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(pid).arg(n));
        if (!connection.isConnected())
            continue;
        QObject *trayObject = connection.objectRegisteredAt(itemPath);
        if (!trayObject)
            continue;
        QDBusAbstractAdaptor *qtAdaptor = qtItemAdaptor(trayObject);
        if (!qtAdaptor)
            continue;
        auto *relay = new StatusNotifierItemRelay(trayObject, qtAdaptor, std::move(onActivate));
        // QtDBus takes up a new adaptor on the loop's next turn; a host's first click may come
        // sooner, so it is taken up now.
        const auto helpers = trayObject->findChildren<QObject *>(Qt::FindDirectChildrenOnly);
        for (QObject *helper : helpers) {
            if (qstrcmp(helper->metaObject()->className(), "QDBusAdaptorConnector") == 0)
                QMetaObject::invokeMethod(helper, "polish", Qt::DirectConnection);
        }
        return relay;
    }
    return nullptr;
}

StatusNotifierItemRelay::StatusNotifierItemRelay(QObject *trayObject, QDBusAbstractAdaptor *qtAdaptor,
                                                 ActivationHandler onActivate)
    : QDBusAbstractAdaptor(trayObject)
    , m_qtAdaptor(qtAdaptor)
    , m_onActivate(std::move(onActivate))
{
    // The bus relays the signals of the adaptor that serves the interface: ours, from now on.
    for (const char *name : {"NewTitle()", "NewIcon()", "NewAttentionIcon()", "NewOverlayIcon()", "NewMenu()",
                             "NewToolTip()", "NewStatus(QString)"}) {
        const QByteArray signature = QByteArray::number(QSIGNAL_CODE) + name;
        connect(qtAdaptor, signature.constData(), this, signature.constData());
    }
}

QVariant StatusNotifierItemRelay::forwarded(const char *name) const
{
    return m_qtAdaptor ? m_qtAdaptor->property(name) : QVariant();
}

void StatusNotifierItemRelay::ContextMenu(int x, int y)
{
    QMetaObject::invokeMethod(m_qtAdaptor, "ContextMenu", Q_ARG(int, x), Q_ARG(int, y));
}

void StatusNotifierItemRelay::Activate(int x, int y)
{
    const QPoint point(x, y);
    // Hosts that know no point send 0,0.
    if (m_onActivate)
        m_onActivate(point.isNull() ? std::nullopt : std::optional<QPoint>(point));
    QMetaObject::invokeMethod(m_qtAdaptor, "Activate", Q_ARG(int, x), Q_ARG(int, y));
}

void StatusNotifierItemRelay::SecondaryActivate(int x, int y)
{
    QMetaObject::invokeMethod(m_qtAdaptor, "SecondaryActivate", Q_ARG(int, x), Q_ARG(int, y));
}

void StatusNotifierItemRelay::Scroll(int delta, const QString &orientation)
{
    QMetaObject::invokeMethod(m_qtAdaptor, "Scroll", Q_ARG(int, delta), Q_ARG(QString, orientation));
}

void StatusNotifierItemRelay::ProvideXdgActivationToken(const QString &token)
{
    QMetaObject::invokeMethod(m_qtAdaptor, "ProvideXdgActivationToken", Q_ARG(QString, token));
}
