#pragma once

#include "alerts/DesktopNotifications.h"

/// A desktop without a notification server and without a settings program, whatever the host
/// has: views built on it show the denied permission the same on every machine.
class NoDesktopNotifications final : public DesktopNotifications
{
public:
    QCoro::Task<bool> isAvailable() override { co_return false; }
    QCoro::Task<void> post(Notification) override { co_return; }
    void setOnClicked(std::function<void(QUuid)>) override {}
    bool openSettings() override { return false; }
};
