#include "MainWindowActivator.h"

#include "core/LaunchState.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QWidget>

MainWindowActivator::MainWindowActivator(QWidget *mainWindow, LaunchState &launchState)
    : m_mainWindow(mainWindow)
    , m_launchState(launchState)
{
}

QWidget *MainWindowActivator::targetWindow() const
{
    if (m_mainWindow)
        return m_mainWindow;
    QWidget *anyWindow = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isWindow() || window->windowType() == Qt::Popup || window->windowType() == Qt::Tool
            || window->windowType() == Qt::ToolTip)
            continue;
        if (window->windowTitle() == MainWindow::title)
            return window;
        if (!anyWindow)
            anyWindow = window;
    }
    return anyWindow;
}

void MainWindowActivator::showMainWindow()
{
    m_launchState.noteMainWindowRequested();
    QWidget *window = targetWindow();
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}
