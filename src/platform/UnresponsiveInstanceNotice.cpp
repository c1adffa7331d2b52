#include "UnresponsiveInstanceNotice.h"

#include <cstdio>

namespace unresponsiveinstance {

QCoro::Task<void> tell(DesktopNotifications &notifications, std::function<void(const QString &)> showDialog)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    const bool available = co_await notifications.isAvailable();
    if (available) {
        co_await notifications.post({QStringLiteral("kestrion-unresponsive"), QStringLiteral("Kestrion"), message, {}});
        co_return;
    }
    showDialog(message);
}

} // namespace unresponsiveinstance
