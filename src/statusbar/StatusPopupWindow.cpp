/*
 * A frameless, always-on-top tool window that holds one content widget and closes itself on Escape
 * or when it loses activation. popUp() sizes it to its content and shows it at a point. dismissed
 * reports each hide made by the program, telling whether focus loss caused it.
 */
#include "StatusPopupWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

StatusPopupWindow::StatusPopupWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("statusPopup"));
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize makes the window take its content's size hint, so adjustSize() in popUp() fits
    // it exactly.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

void StatusPopupWindow::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    // The window owns its content: setting a new one deletes the previous one, and passing null
    // just empties the window.
    delete m_content;
    m_content = content;
    if (content)
        m_layout->addWidget(content);
}

void StatusPopupWindow::popUp(const QPoint &position)
{
    adjustSize();
    move(position);
    show();
    raise();
    activateWindow();
}

bool StatusPopupWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        // The flag holds only across this hide(), so hideEvent() can tell a focus-loss close from
        // Escape or a caller's hide.
        m_closingByFocusLoss = true;
        hide();
        m_closingByFocusLoss = false;
    }
    return QWidget::event(event);
}

void StatusPopupWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatusPopupWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides, which the window system sends, report nothing.
    if (!event->spontaneous())
        Q_EMIT dismissed(m_closingByFocusLoss);
}
