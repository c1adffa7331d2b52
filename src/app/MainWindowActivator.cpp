/*
 * Records each main-window request in the launch state before bringing the window forward, so the
 * hiding after a login-item launch spares it.
 */
#include "MainWindowActivator.h"

#include "core/LaunchState.h"
#include "mainwindow/MainWindow.h"

MainWindowActivator::MainWindowActivator(MainWindow *mainWindow, LaunchState &launchState)
    : m_mainWindow(mainWindow)
    , m_launchState(launchState)
{
}

void MainWindowActivator::showMainWindow()
{
    m_launchState.noteMainWindowRequested();
    // The window is held weakly, so once it is destroyed only the request is noted.
    if (m_mainWindow)
        m_mainWindow->bringForward();
}
