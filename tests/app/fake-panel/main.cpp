// A desktop panel's tray for runs of the real program: prints "ready" once it owns the
// StatusNotifierWatcher name, then "registered <service> <CLOCK_REALTIME nanoseconds>" for every
// tray item that registers. It reads each item as a panel does (StatusNotifierItemClient) and
// prints "shown <service> <menu labels>" once a read gives it an icon to draw and a menu. Runs
// until killed.
//
// With `--answer-when FILE`, it is a watcher at a busy login: on the bus with its host from the
// start, it answers no question about its properties until FILE exists, then prints "answered"
// and answers them all; it never announces its host.
#include "support/FakeStatusNotifierWatcher.h"
#include "support/StatusNotifierItemClient.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

/// Whether the item's properties give a panel something to draw: an icon name or an image.
bool hasIcon(const StatusNotifierItemClient &item)
{
    if (!item.itemProperty(QStringLiteral("IconName")).toString().isEmpty())
        return true;
    const QVariant images = item.itemProperty(QStringLiteral("IconPixmap"));
    if (images.metaType() != QMetaType::fromType<QDBusArgument>())
        return false;
    const QDBusArgument array = images.value<QDBusArgument>();
    array.beginArray();
    return !array.atEnd();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype answerWhenAt = arguments.indexOf(QStringLiteral("--answer-when"));
    QString answerWhen = answerWhenAt > 0 ? arguments.value(answerWhenAt + 1) : QString();
    FakeStatusNotifierWatcher watcher;
    if (!answerWhen.isEmpty())
        watcher.holdAnswers();
    if (!watcher.start()) {
        std::fprintf(stderr, "cannot own %s\n", qPrintable(FakeStatusNotifierWatcher::serviceName));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::vector<std::unique_ptr<StatusNotifierItemClient>> items;
    // The watcher answers on its own thread; report new items from here.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!answerWhen.isEmpty() && QFileInfo::exists(answerWhen)) {
            answerWhen.clear();
            watcher.releaseAnswers();
            std::printf("answered\n");
            std::fflush(stdout);
        }
        const QStringList registered = watcher.items();
        while (items.size() < size_t(registered.size())) {
            const QString service = registered.at(qsizetype(items.size()));
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("registered %s %lld\n", qPrintable(service),
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            StatusNotifierItemClient *item =
                items.emplace_back(std::make_unique<StatusNotifierItemClient>(service)).get();
            QObject::connect(item, &StatusNotifierItemClient::propertiesRead, item,
                             [item, service, shown = false]() mutable {
                                 if (shown || !hasIcon(*item))
                                     return;
                                 QStringList labels;
                                 for (const StatusNotifierItemClient::MenuItem &entry : item->menuItems())
                                     labels << entry.label;
                                 if (labels.isEmpty())
                                     return;
                                 shown = true;
                                 std::printf("shown %s %s\n", qPrintable(service), qPrintable(labels.join(u'|')));
                                 std::fflush(stdout);
                             });
        }
    });
    poll.start(1);
    return QCoreApplication::exec();
}
