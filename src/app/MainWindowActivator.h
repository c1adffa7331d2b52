#pragma once

#include "core/MainWindowPresenter.h"

#include <QPointer>

class QWidget;

/// Brings the main window forward for showMainWindow(): shown, restored from minimised,
/// raised and activated. Falls back to a top-level window titled "Kestrion", then to any
/// top-level window, when the main window is gone.
class MainWindowActivator final : public MainWindowPresenter
{
public:
    explicit MainWindowActivator(QWidget *mainWindow);

    void presentMainWindow() override;

    /// The window presentMainWindow() acts on, or none.
    QWidget *targetWindow() const;

private:
    QPointer<QWidget> m_mainWindow;
};
