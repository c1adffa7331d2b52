#pragma once

/// The one way of bringing the main window to the front. The app's window layer implements it
/// and hands it to the stores that show the window (the watchlist store's openStock).
class MainWindowPresenter
{
public:
    virtual ~MainWindowPresenter() = default;

    /// Ends the hiding that follows a login-item launch, then shows the app as a regular
    /// application and restores, raises and activates the main window ("Kestrion"). Main
    /// thread only.
    virtual void showMainWindow() = 0;
};
