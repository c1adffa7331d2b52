#include "AutostartEntry.h"

#include "core/LaunchAtLoginError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace {

QString configHome()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    // XDG base directories ignore a relative path.
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.config");
}

// A quoted argument of an Exec key: the whole argument in double quotes, with the four
// characters that stay special inside quotes escaped by a backslash.
QString quotedArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted.append(u'\\');
        quoted.append(c);
    }
    quoted.append(u'"');
    return quoted;
}

// The escapes of a string value, applied to the Exec value as a whole after the quoting.
QString escapedStringValue(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': escaped.append(QStringLiteral("\\\\")); break;
        case u'\n': escaped.append(QStringLiteral("\\n")); break;
        case u'\r': escaped.append(QStringLiteral("\\r")); break;
        case u'\t': escaped.append(QStringLiteral("\\t")); break;
        default: escaped.append(c); break;
        }
    }
    return escaped;
}

// Whether the entry's main group switches it off: `Hidden=true`, or GNOME's
// `X-GNOME-Autostart-enabled=false`.
bool isSwitchedOff(const QByteArray &text)
{
    bool inMainGroup = false;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

} // namespace

AutostartEntry::AutostartEntry()
    : AutostartEntry(defaultFilePath(), QCoreApplication::applicationFilePath())
{
}

AutostartEntry::AutostartEntry(QString filePath, QString executablePath)
    : m_filePath(std::move(filePath))
    , m_executablePath(std::move(executablePath))
{
}

QString AutostartEntry::launchArgument()
{
    return QStringLiteral("--autostart");
}

QString AutostartEntry::defaultFilePath()
{
    return configHome() + QStringLiteral("/autostart/kestrion.desktop");
}

bool AutostartEntry::isEnabled() const
{
    QFile file(m_filePath);
    if (!QFileInfo(m_filePath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    return !isSwitchedOff(file.readAll());
}

void AutostartEntry::setEnabled(bool enabled)
{
    if (!enabled) {
        QFile file(m_filePath);
        if (!file.exists() || file.remove())
            return;
        throw LaunchAtLoginError(file.errorString());
    }
    // A directory that cannot be made shows up as the open error below, with its reason.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    const QByteArray text = contents();
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return;
    throw LaunchAtLoginError(file.errorString());
}

QByteArray AutostartEntry::contents() const
{
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Kestrion\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n")
                             .arg(execLine(m_executablePath));
    return text.toUtf8();
}

QString AutostartEntry::execLine(const QString &executablePath)
{
    QString command = quotedArgument(executablePath) + u' ' + launchArgument();
    // A literal percent sign would otherwise start a field code.
    command.replace(u'%', QStringLiteral("%%"));
    return escapedStringValue(command);
}
