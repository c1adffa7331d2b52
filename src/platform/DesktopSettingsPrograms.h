#pragma once

/// Whether the desktop's notification settings can be opened: GNOME's or KDE's settings program
/// is installed.
bool canOpenDesktopNotificationSettings();
/// Starts the desktop's notification settings, the running desktop's own program first. False
/// when neither is installed.
bool openDesktopNotificationSettings();
