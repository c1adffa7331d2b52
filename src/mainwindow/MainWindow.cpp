#include "MainWindow.h"

#include "FramelessWindowFrame.h"
#include "KestrionWindowControls.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_controls(new KestrionWindowControls(this))
{
    setObjectName(windowID);
    setWindowTitle(title);
    setMinimumSize(defaultSize);
    resize(defaultSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_controls->move(controlsPosition);
    connect(m_controls, &KestrionWindowControls::closeClicked, this, &MainWindow::closeByUser);
    connect(m_controls, &KestrionWindowControls::minimizeClicked, this, &QWidget::showMinimized);
}

void MainWindow::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (!content)
        return;
    layout()->addWidget(content);
    // The content fills the window, so its background is where the window is taken to move.
    m_frame = new FramelessWindowFrame(content);
    m_controls->raise();
}

void MainWindow::keepPlacementIn(QSettings *settings, const QString &key)
{
    delete m_placement;
    m_placement = new WindowPlacement(this, settings, key);
}

void MainWindow::closeByUser()
{
    if (m_closesToTray)
        close();
    else
        showMinimized();
}

void MainWindow::bringForward()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Hidden, not destroyed: the application never quits when its last window closes. Only the
    // window manager's close arrives spontaneous; the program's own closes, quitting's among
    // them, must go through, or a refused close would cancel the quit.
    if (event->spontaneous() && !m_closesToTray) {
        event->ignore();
        showMinimized();
        return;
    }
    event->accept();
}
