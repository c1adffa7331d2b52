/*
 * Prints the message to standard error, then tries a notification if the server is available. It
 * falls back to showDialog when either step yields false.
 */
#include "UnresponsiveInstanceNotice.h"

#include <cstdio>

namespace unresponsiveinstance {

QCoro::Task<void> tell(DBusNotifications &notifications, std::function<void(const QString &)> showDialog)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    bool shown = co_await notifications.isAvailable();
    if (shown)
        shown = co_await notifications.notify(
            {QStringLiteral("kestrion-unresponsive"), QStringLiteral("Kestrion"), message, {}});
    if (!shown)
        showDialog(message);
}

} // namespace unresponsiveinstance
