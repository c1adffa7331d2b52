#pragma once

#include <QCoroTask>
#include <QString>
#include <QUuid>

#include <functional>

/// The desktop's notification server as the notification service uses it. The platform layer
/// implements it over the desktop's protocol.
class DesktopNotifications
{
public:
    struct Notification
    {
        /// One notification per identifier: a later one with the same identifier replaces it.
        QString identifier;
        QString title;
        QString body;
        /// The stock a click on the notification opens.
        QUuid stockID;
    };

    virtual ~DesktopNotifications() = default;

    /// Whether the desktop shows notifications now, or can start its server to show one.
    virtual QCoro::Task<bool> isAvailable() = 0;
    /// Posts the notification quietly (it joins the list, without sound); never fails, and
    /// completes even when the server does not answer.
    virtual QCoro::Task<void> post(Notification notification) = 0;
    /// Called with the stock id when the user clicks one of our notifications.
    virtual void setOnClicked(std::function<void(QUuid stockID)> onClicked) = 0;
    /// Whether the desktop has a notification settings program to open.
    virtual bool canOpenSettings() const { return false; }
    /// Starts the desktop's notification settings; false when it has none.
    virtual bool openSettings() = 0;
};
