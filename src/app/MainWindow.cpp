#include "MainWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(windowID);
    setWindowTitle(title);
    setMinimumSize(defaultSize);
    resize(defaultSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void MainWindow::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closesToTray) {
        // Hidden, not destroyed: the application never quits when its last window closes.
        event->accept();
        return;
    }
    event->ignore();
    showMinimized();
}
