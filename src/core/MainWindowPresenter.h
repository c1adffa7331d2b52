#pragma once

/// The window layer's part of bringing the main window forward. The window code installs one
/// presenter; everything else calls showMainWindow().
class MainWindowPresenter
{
public:
    virtual ~MainWindowPresenter();

    /// Shows the app as a regular application, activates it and restores and raises the main
    /// window ("Kestrion"), or else the first window that can be the main window; without any
    /// such window it only changes the application's state. Main thread only.
    virtual void presentMainWindow() = 0;
};

/// Installs the presenter showMainWindow() uses (not owned; nullptr removes it). A presenter
/// that is destroyed while installed removes itself.
void setMainWindowPresenter(MainWindowPresenter *presenter);
MainWindowPresenter *mainWindowPresenter();

/// The one way of bringing the main window to the front: sets launchstate::mainWindowRequested,
/// which ends the hiding that follows a login-item launch, then has the installed presenter show
/// the window. Main thread only.
void showMainWindow();
