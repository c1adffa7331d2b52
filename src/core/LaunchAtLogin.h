#pragma once

/// Starting the program when the user logs in, as the desktop offers it. The platform layer
/// implements it; the settings store switches it.
class LaunchAtLogin
{
public:
    virtual ~LaunchAtLogin() = default;

    /// Whether the desktop starts the program at login now.
    virtual bool isEnabled() const = 0;
    /// Registers or unregisters the program. On failure leaves things as they were and throws
    /// LaunchAtLoginError with the system's message.
    virtual void setEnabled(bool enabled) = 0;
};
