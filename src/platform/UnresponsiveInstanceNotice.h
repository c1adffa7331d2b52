#pragma once

#include "alerts/DesktopNotifications.h"

#include <QCoroTask>
#include <QString>

#include <functional>

/// What a second start says when the first instance holds the name but does not answer. A start
/// from the application menu has no terminal, so besides standard error it is said as a desktop
/// notification, or through `showDialog` when no notification service is there.
namespace unresponsiveinstance {

inline const QString message = QStringLiteral("Kestrion 已在运行，但没有回应。");

QCoro::Task<void> tell(DesktopNotifications &notifications, std::function<void(const QString &)> showDialog);

} // namespace unresponsiveinstance
