// A desktop panel's StatusNotifierWatcher for runs of the real program: prints "ready" once it
// owns its name, then "registered <service> <CLOCK_REALTIME nanoseconds>" for every tray item
// that registers. Runs until killed.
#include "support/FakeStatusNotifierWatcher.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FakeStatusNotifierWatcher watcher;
    if (!watcher.start()) {
        std::fprintf(stderr, "cannot own %s\n", qPrintable(FakeStatusNotifierWatcher::serviceName));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // The watcher answers on its own thread; report new items from here.
    qsizetype reported = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const QStringList items = watcher.items();
        for (; reported < items.size(); ++reported) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("registered %s %lld\n", qPrintable(items.at(reported)),
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
        }
    });
    poll.start(1);
    return QCoreApplication::exec();
}
