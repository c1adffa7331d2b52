/*
 * Follows the desktop portal's color-scheme setting. The constructor subscribes to SettingChanged,
 * then sends one asynchronous Read. Both paths end in applyValue, which stores the scheme, marks
 * an answer and emits schemeChanged. A Read reply that arrives after a change signal is dropped,
 * so the older value cannot overwrite the newer one.
 */
#include "SystemColorScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// Read() wraps the value in one more variant than ReadOne() does; peel every layer.
QVariant unwrap(QVariant value)
{
    // Only a value whose type is QDBusVariant is unwrapped, at most four layers deep. For example,
    // Read's uint inside two QDBusVariants comes out as the uint after two steps.
    for (int depth = 0;
         depth < 4 && value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

SystemColorScheme::SystemColorScheme(const QDBusConnection &bus, int timeoutMs, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_timeoutMs(timeoutMs)
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read();
}

void SystemColorScheme::read()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << appearanceGroup << colorSchemeKey;
    // The watcher is a child of this object, so it goes with it if no reply comes. Once the call
    // finishes, the lambda deletes it later.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        // An error (no portal, no such setting, time-out) leaves the light default.
        if (reply.isError() || m_hasAnswer)
            return;
        applyValue(reply.argumentAt(0));
    });
}

void SystemColorScheme::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    applyValue(value.variant());
}

void SystemColorScheme::applyValue(const QVariant &value)
{
    const QVariant plain = unwrap(value);
    bool ok = false;
    // The ok flag rejects an empty or non-numeric value, which then counts as light.
    const uint preference = plain.toUInt(&ok);
    // 1 is "prefer dark"; 0 (no preference), 2 (prefer light) and anything unreadable are light.
    m_scheme = ok && preference == 1 ? PaletteScheme::dark : PaletteScheme::light;
    m_hasAnswer = true;
    Q_EMIT schemeChanged(m_scheme);
}
