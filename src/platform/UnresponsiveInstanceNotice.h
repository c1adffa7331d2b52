#pragma once

#include "platform/DBusNotifications.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>

/// What a second start says when the first instance holds the name but does not answer. A start
/// from the application menu has no terminal, so besides standard error it is said as a desktop
/// notification, or through `showDialog` when the notification does not get through: no server,
/// a server that refuses it, or one as frozen as the first instance.
namespace unresponsiveinstance {

inline const QString message = QStringLiteral("Kestrion 已在运行，但没有回应。");

/// How long each call to the notification server may take before the dialog says it instead:
/// the user has already waited for the first instance.
inline constexpr std::chrono::milliseconds notificationTimeout{1000};

QCoro::Task<void> tell(DBusNotifications &notifications, std::function<void(const QString &)> showDialog);

} // namespace unresponsiveinstance
