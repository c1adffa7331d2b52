/*
 * Builds the main window's content as one row with no margins or spacing: the fixed-width sidebar,
 * then the section pane host. The add-stock sheet presenter is attached to the view but is not put
 * in the layout. Painting fills the whole view with the window backdrop in the current appearance,
 * underneath both children.
 */
#include "MainWindowView.h"

#include "AddStockSheetPresenter.h"
#include "KestrionBackdrops.h"
#include "KestrionSidebar.h"
#include "SectionPaneHost.h"

#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

MainWindowView::MainWindowView(PaneContext context, SectionPanes panes, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sidebar = new KestrionSidebar(context.store);
    m_sidebar->setFixedWidth(sidebarWidth);
    layout->addWidget(m_sidebar);
    m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_paneHost = new SectionPaneHost(context, panes);
    m_paneHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A stretch of 1 gives the pane host all the width the fixed sidebar leaves.
    layout->addWidget(m_paneHost, 1);
    m_paneHost->setObjectName(QStringLiteral("paneHost"));

    // The host has already taken its own copy of `panes`, so moving the sheet factory out here
    // only empties this local copy.
    m_sheet = new AddStockSheetPresenter(this, context, std::move(panes.addStock));
    m_sheet->setObjectName(QStringLiteral("addStockSheet"));
}

void MainWindowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    kestrionbackdrop::paintWindow(painter, QRectF(rect()), Theme::isDark(this));
}
