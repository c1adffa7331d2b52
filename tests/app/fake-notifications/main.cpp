// A desktop notification server for the end-to-end runs: owns org.freedesktop.Notifications on
// the session bus, prints "ready" once it does, then one line per notification it takes:
// "Notify<TAB>summary<TAB>body<TAB>image=WIDTHxHEIGHT" ("image=none" without a picture it can
// read). With --hung it takes every call and answers none, like a frozen daemon. Runs until killed.
#include "support/FakeNotificationServer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FakeNotificationServer server;
    if (QCoreApplication::arguments().contains(QStringLiteral("--hung")))
        server.silentMethods = {QStringLiteral("GetCapabilities"), QStringLiteral("Notify"),
                                QStringLiteral("CloseNotification"), QStringLiteral("GetServerInformation")};
    server.onNotify = [](const FakeNotificationServer::Notification &notification) {
        const QImage image = FakeNotificationServer::image(notification.hints.value(QStringLiteral("image-data")));
        const QString picture =
            image.isNull() ? QStringLiteral("none") : QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
        std::printf("Notify\t%s\t%s\timage=%s\n", qPrintable(notification.summary), qPrintable(notification.body),
                    qPrintable(picture));
        std::fflush(stdout);
    };
    if (!server.start()) {
        std::fprintf(stderr, "cannot own %s\n", qPrintable(FakeNotificationServer::serviceName));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
