#pragma once

#include "core/MainWindowPresenter.h"

#include <QPointer>

class LaunchState;
class QWidget;

/// Brings the main window forward for showMainWindow(): notes the request in the launch state,
/// then shows, restores from minimised, raises and activates the window. Falls back to a
/// top-level window titled "Kestrion", then to any top-level window, when the main window is gone.
class MainWindowActivator final : public MainWindowPresenter
{
public:
    /// `launchState` must outlive the activator.
    MainWindowActivator(QWidget *mainWindow, LaunchState &launchState);

    void showMainWindow() override;

    /// The window showMainWindow() acts on, or none.
    QWidget *targetWindow() const;

private:
    QPointer<QWidget> m_mainWindow;
    LaunchState &m_launchState;
};
