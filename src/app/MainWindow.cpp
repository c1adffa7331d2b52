#include "MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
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
    QCoreApplication::instance()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        m_applicationQuitting = true;
        // Should something else cancel the quit, the next close is the user's again.
        QTimer::singleShot(0, this, [this] { m_applicationQuitting = false; });
    }
    return QWidget::eventFilter(watched, event);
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
    // Hidden, not destroyed: the application never quits when its last window closes. Without a
    // tray icon to bring it back the window is minimised instead, except while the application
    // quits: quitting closes every window first, and a refused close would cancel it.
    if (m_closesToTray || m_applicationQuitting) {
        event->accept();
        return;
    }
    event->ignore();
    showMinimized();
}
