#pragma once

#include "core/PaletteScheme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

/// The desktop's light or dark preference, read from the desktop portal's
/// org.freedesktop.appearance color-scheme setting and followed as it changes. Until the portal
/// answers, when no portal runs, or when it does not answer within the time-out, the scheme is
/// light; a "no preference" answer is light too.
class SystemColorScheme final : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultTimeoutMs = 2000;

    explicit SystemColorScheme(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                               int timeoutMs = defaultTimeoutMs, QObject *parent = nullptr);

    PaletteScheme scheme() const { return m_scheme; }

    /// Whether the portal has answered the first read (or signalled a change).
    bool hasAnswer() const { return m_hasAnswer; }

Q_SIGNALS:
    /// Fires whenever the scheme is set from the portal, also when it stays the same.
    void schemeChanged(PaletteScheme scheme);

private Q_SLOTS:
    // QtDBus can deliver signals only to slots named by their signature.
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void read();
    void applyValue(const QVariant &value);

    QDBusConnection m_bus;
    int m_timeoutMs;
    PaletteScheme m_scheme = PaletteScheme::light;
    bool m_hasAnswer = false;
};
