#include "DesktopSettingsPrograms.h"

#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

bool openDesktopNotificationSettings()
{
    struct SettingsProgram
    {
        QString executable;
        QStringList arguments;
    };
    QList<SettingsProgram> programs{
        {QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_notifications")}},
    };
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        std::swap(programs[0], programs[1]);
    for (const SettingsProgram &program : programs) {
        const QString path = QStandardPaths::findExecutable(program.executable);
        if (!path.isEmpty())
            return QProcess::startDetached(path, program.arguments);
    }
    return false;
}
