#include "MainWindowView.h"

#include "AddStockSheetPresenter.h"
#include "FramelessWindowFrame.h"
#include "KestrionBackdrops.h"
#include "KestrionSidebar.h"
#include "KestrionWindowControls.h"
#include "MainWindowChrome.h"
#include "SectionPaneHost.h"

#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>

MainWindowView::MainWindowView(PaneContext context, SectionPanes panes, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_launchState = context.launchState;
    m_sidebar = new KestrionSidebar(context.store);
    m_sidebar->setFixedWidth(sidebarWidth);
    layout->addWidget(m_sidebar);
    m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_paneHost = new SectionPaneHost(context, panes);
    m_paneHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_paneHost, 1);
    m_paneHost->setObjectName(QStringLiteral("paneHost"));

    m_controls = new KestrionWindowControls(this);
    m_controls->move(14, 13);
    m_controls->raise();
    m_controls->setObjectName(QStringLiteral("windowControls"));

    m_sheet = new AddStockSheetPresenter(this, context, std::move(panes.addStock));
    m_sheet->setObjectName(QStringLiteral("addStockSheet"));
    m_frame = new FramelessWindowFrame(this);
    styleWindow();
}

bool MainWindowView::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        styleWindow();
    return result;
}

void MainWindowView::styleWindow()
{
    QWidget *host = window();
    if (host == this)
        return;
    // Now, and once more after whoever built the window has finished setting it up.
    const LaunchState *launchState = m_launchState;
    mainwindowchrome::apply(host, launchState);
    QTimer::singleShot(0, host, [host, launchState] { mainwindowchrome::apply(host, launchState); });
}

void MainWindowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    kestrionbackdrop::paintWindow(painter, QRectF(rect()), Theme::isDark(this));
}
