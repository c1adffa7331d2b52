#pragma once

/// How this process was launched, for the rule that a login-item launch keeps the main window
/// out of sight until it is asked for. The app owns one and hands it to whatever shows or
/// hides the main window. Main thread only.
class LaunchState final
{
public:
    /// Set once at start-up when the desktop's autostart started the process.
    bool launchedAsLoginItem() const { return m_launchedAsLoginItem; }
    void setLaunchedAsLoginItem(bool launchedAsLoginItem) { m_launchedAsLoginItem = launchedAsLoginItem; }

    /// Set by every showMainWindow() and never cleared.
    bool mainWindowRequested() const { return m_mainWindowRequested; }
    void noteMainWindowRequested() { m_mainWindowRequested = true; }

    /// Without a tray a login-item launch shows the main window, or the program could not be
    /// reached at all; once a tray appears the login rule holds again.
    void setMainWindowShownForWantOfTray(bool shown) { m_shownForWantOfTray = shown; }

    /// After a login-item launch, until the main window is asked for (and while no tray offers
    /// another way in).
    bool keepsMainWindowOutOfSight() const
    {
        return m_launchedAsLoginItem && !m_mainWindowRequested && !m_shownForWantOfTray;
    }

private:
    bool m_launchedAsLoginItem = false;
    bool m_mainWindowRequested = false;
    bool m_shownForWantOfTray = false;
};
