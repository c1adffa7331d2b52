#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

/// Keeps the program to one process per desktop session. The first process owns a well-known
/// name on the session bus and exports ShowMainWindow; a later start finds the name taken, asks
/// the owner to show its main window and then exits. An owner that does not answer still runs:
/// the later start must not become a second instance writing the same files.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.kestrion.Kestrion")

public:
    static inline const QString defaultServiceName = QStringLiteral("io.kestrion.Kestrion");
    static inline const QString objectPath = QStringLiteral("/io/kestrion/Kestrion");
    static inline const QString interfaceName = QStringLiteral("io.kestrion.Kestrion");

    enum class Role {
        /// This process owns the name: it is the one instance.
        primary,
        /// Another process owns the name and has been asked to show its main window.
        secondary,
        /// Another process owns the name but did not answer within the time-out.
        unresponsive,
        /// No session bus (or the name could be neither owned nor reached): run on our own.
        standalone,
    };

    explicit SingleInstance(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                            const QString &serviceName = defaultServiceName, QObject *parent = nullptr);
    ~SingleInstance() override;

    static constexpr int defaultTimeoutMs = 3000;

    /// Tries to own the name. When another process owns it and `showOwnerWindow` is set, the
    /// owner is asked to show its main window, waiting at most `timeoutMs` for its answer. Call
    /// once, before the event loop runs.
    Role claim(bool showOwnerWindow = true, int timeoutMs = defaultTimeoutMs);

    Role role() const { return m_role; }

public Q_SLOTS:
    /// Called over D-Bus by a later start.
    Q_SCRIPTABLE void ShowMainWindow();

Q_SIGNALS:
    void showMainWindowRequested();

private:
    enum class Answer { shown, ownerGone, noAnswer };
    Answer askOwnerToShow(int timeoutMs) const;

    QDBusConnection m_bus;
    QString m_serviceName;
    Role m_role = Role::standalone;
    bool m_objectRegistered = false;
};
