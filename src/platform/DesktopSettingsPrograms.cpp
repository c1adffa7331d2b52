/*
 * Finds the desktop's notification settings program and either reports whether one exists or
 * starts it. It tries a fixed list of two candidates, swapped when the running desktop is KDE, and
 * looks each up on the executable search path. The first one found is used for both the check and
 * the start.
 */
#include "DesktopSettingsPrograms.h"

#include <optional>

#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

struct SettingsProgram
{
    QString path;
    QStringList arguments;
};

/// The desktop's notification settings program, the running desktop's own first.
std::optional<SettingsProgram> notificationSettingsProgram()
{
    QList<SettingsProgram> programs{
        {QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_notifications")}},
    };
    // Matches KDE anywhere in the variable and in any case, so a KDE session tries systemsettings
    // first.
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        std::swap(programs[0], programs[1]);
    for (const SettingsProgram &program : programs) {
        const QString path = QStandardPaths::findExecutable(program.path);
        if (!path.isEmpty())
            return SettingsProgram{path, program.arguments};
    }
    return std::nullopt;
}

} // namespace

bool canOpenDesktopNotificationSettings()
{
    return notificationSettingsProgram().has_value();
}

bool openDesktopNotificationSettings()
{
    const std::optional<SettingsProgram> program = notificationSettingsProgram();
    return program && QProcess::startDetached(program->path, program->arguments);
}
