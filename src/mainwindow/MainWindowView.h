#pragma once

#include "SectionPanes.h"

#include <QWidget>

class AddStockSheetPresenter;
class FramelessWindowFrame;
class SectionPaneHost;
class KestrionSidebar;
class KestrionWindowControls;

/// The content of the main window: the sidebar (240 wide) beside the pane of the current
/// section, the window's backdrop behind both, its own close and minimise buttons in the top
/// left corner, and the add-stock sheet. It makes the window that holds it borderless and
/// movable by its background, resizable from its edges, at least 900 × 700.
class MainWindowView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 240;

    explicit MainWindowView(PaneContext context, SectionPanes panes = SectionPanes::standard(),
                            QWidget *parent = nullptr);

    FramelessWindowFrame *frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void styleWindow();

    KestrionSidebar *m_sidebar;
    SectionPaneHost *m_paneHost;
    KestrionWindowControls *m_controls;
    AddStockSheetPresenter *m_sheet;
    FramelessWindowFrame *m_frame;
    const LaunchState *m_launchState;
};
