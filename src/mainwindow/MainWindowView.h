#pragma once

#include "SectionPanes.h"

#include <QWidget>

class AddStockSheetPresenter;
class SectionPaneHost;
class KestrionSidebar;

/// The content of the main window: the sidebar (240 wide) beside the pane of the current
/// section, the window's backdrop behind both, and the add-stock sheet. The window that holds
/// it (MainWindow) brings the frame and the window buttons.
class MainWindowView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 240;

    explicit MainWindowView(PaneContext context, SectionPanes panes = SectionPanes::standard(),
                            QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KestrionSidebar *m_sidebar;
    SectionPaneHost *m_paneHost;
    AddStockSheetPresenter *m_sheet;
};
