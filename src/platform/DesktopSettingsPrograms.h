#pragma once

/// Starts the desktop's notification settings: GNOME's or KDE's settings program, whichever is
/// installed, the running desktop's own first. False when neither is installed.
bool openDesktopNotificationSettings();
