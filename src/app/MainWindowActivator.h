#pragma once

#include "core/MainWindowPresenter.h"

#include <QPointer>

class LaunchState;
class MainWindow;

/// Brings the main window forward for showMainWindow(), after noting the request in the launch
/// state, so that the hiding that follows a login-item launch leaves the window alone.
class MainWindowActivator final : public MainWindowPresenter
{
public:
    /// `launchState` must outlive the activator.
    MainWindowActivator(MainWindow *mainWindow, LaunchState &launchState);

    void showMainWindow() override;

private:
    QPointer<MainWindow> m_mainWindow;
    LaunchState &m_launchState;
};
