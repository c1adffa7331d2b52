#pragma once

#include "core/LaunchAtLogin.h"

#include <QByteArray>
#include <QString>

/// Starting the program when the user logs in to the desktop: an XDG autostart entry,
/// `$XDG_CONFIG_HOME/autostart/kestrion.desktop` (`~/.config` when the variable is unset or not
/// absolute), whose command carries launchArgument() so that such a start can be recognised.
class AutostartEntry final : public LaunchAtLogin
{
public:
    /// The entry of the running executable at the location the environment names now.
    AutostartEntry();
    AutostartEntry(QString filePath, QString executablePath);

    /// The marker argument of a start by the desktop's autostart.
    static QString launchArgument();
    /// `$XDG_CONFIG_HOME/autostart/kestrion.desktop`, else `~/.config/autostart/kestrion.desktop`.
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }
    QString executablePath() const { return m_executablePath; }

    /// True when the entry file exists and the desktop has neither hidden it (`Hidden=true`)
    /// nor switched it off as GNOME's startup settings do (`X-GNOME-Autostart-enabled=false`).
    bool isEnabled() const override;
    /// Writes the entry (enabled) or removes it (disabled). On failure leaves the previous
    /// file as it was and throws LaunchAtLoginError with the system's message.
    void setEnabled(bool enabled) override;

    /// The desktop entry text that enabling writes.
    QByteArray contents() const;
    /// The Exec value: the executable quoted as the desktop entry format asks, then the marker.
    static QString execLine(const QString &executablePath);

private:
    QString m_filePath;
    QString m_executablePath;
};
