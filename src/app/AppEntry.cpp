#include "AppEntry.h"

#include "KestrionApp.h"
#include "StandardAppComponents.h"

#include "core/MainWindowPresenter.h"
#include "platform/AutostartEntry.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QTimer>

int runKestrion(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrion"));
    QApplication::setApplicationName(QStringLiteral("Kestrion"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrion"));
    QApplication::setDesktopFileName(QStringLiteral("io.kestrion.Kestrion"));
    QApplication::setQuitOnLastWindowClosed(false);

    const bool loginItemLaunch = QApplication::arguments().contains(AutostartEntry::launchArgument());

    // A later start hands over to the running instance. One started by the desktop's autostart
    // while we already run has nothing to show.
    SingleInstance instance;
    if (instance.claim(!loginItemLaunch) == SingleInstance::Role::secondary)
        return 0;

    TerminationSignals termination;
    StandardAppComponents components;
    KestrionApp kestrion(components);
    QObject::connect(&instance, &SingleInstance::showMainWindowRequested, &kestrion, [] { showMainWindow(); });

    kestrion.willFinishLaunching(loginItemLaunch);
    QTimer::singleShot(0, &kestrion, &KestrionApp::didFinishLaunching);
    return QApplication::exec();
}
