#include "AppEntry.h"

#include "KestrionApp.h"
#include "StandardAppComponents.h"

#include "mainwindow/MainWindow.h"
#include "platform/AutostartEntry.h"
#include "platform/DBusNotifications.h"
#include "platform/QtTranslations.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/UnresponsiveInstanceNotice.h"
#include "platform/WindowPositionSync.h"

#include <QApplication>
#include <QMessageBox>

int runKestrion(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrion"));
    QApplication::setApplicationName(QStringLiteral("Kestrion"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrion"));
    QApplication::setDesktopFileName(QStringLiteral("io.kestrion.Kestrion"));
    QtTranslations::install();

    const bool loginItemLaunch = QApplication::arguments().contains(AutostartEntry::launchArgument());

    // A later start hands over to the running instance. One started by the desktop's autostart
    // while we already run has nothing to show.
    SingleInstance instance;
    switch (instance.claim(!loginItemLaunch)) {
    case SingleInstance::Role::secondary: return 0;
    case SingleInstance::Role::unresponsive: {
        // Running as a second instance would write the same files as the first.
        DBusNotifications notifications(QDBusConnection::sessionBus(), unresponsiveinstance::notificationTimeout);
        QCoro::waitFor(unresponsiveinstance::tell(notifications, [](const QString &message) {
            QMessageBox::warning(nullptr, QStringLiteral("Kestrion"), message);
        }));
        return 1;
    }
    case SingleInstance::Role::primary:
    case SingleInstance::Role::standalone: break;
    }

    TerminationSignals termination;
    StandardAppComponents components;
    int result = 0;
    {
        KestrionApp kestrion(components);
        // The main window and the sheets over it are placed as they are shown.
        new WindowPositionSync(&kestrion.mainWindow());
        QObject::connect(&instance, &SingleInstance::showMainWindowRequested, &kestrion,
                         [&kestrion] { kestrion.showMainWindow(); });

        kestrion.willFinishLaunching(loginItemLaunch);
        // Now rather than on the loop's first turn: the tray icon waits for nothing queued.
        kestrion.didFinishLaunching();
        result = QApplication::exec();
    }
    // The refresh loop's sleep, ended as the program's objects went, resumes in a later turn;
    // that turn, so that the loop finishes before the application does.
    QCoreApplication::sendPostedEvents();
    return result;
}
