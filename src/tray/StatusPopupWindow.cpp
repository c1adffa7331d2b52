/*
 * A frameless tool window shows one replaceable content widget and hides itself once the focus
 * leaves it and every menu, tooltip or window opened from it. Window deactivation is the first
 * trigger. event() either closes at once or, when the focus went to a window parented under this
 * one, sets m_focusLentToOwnWindow. While that flag is set, the application-wide
 * focusWindowChanged handler follows the focus and closes once it lands outside. closeByFocusLoss
 * wraps hide() in m_closingByFocusLoss so that hideEvent can report through dismissed() whether
 * the popup closed itself.
 */
#include "StatusPopupWindow.h"

#include "platform/x11/TaskListExclusion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace {

/// The popup's outline, drawn over its content: a frameless window has no border of its own.
class PopupFrame final : public QWidget
{
public:
    explicit PopupFrame(QWidget *parent)
        : QWidget(parent)
    {
        // Mouse events pass through to the content below, since the frame covers the whole popup.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor line = palette().color(QPalette::WindowText);
        line.setAlphaF(0.22f);
        painter.setPen(line);
        // The -1 adjustments keep the right and bottom lines inside the widget, where a one-pixel
        // pen on the full rect would draw them just outside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

StatusPopupWindow::StatusPopupWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_layout(new QVBoxLayout(this))
    , m_frame(new PopupFrame(this))
{
    setObjectName(QStringLiteral("statusPopup"));
    // Activation stays on, because popUp activates the window and a later deactivation is what
    // closes it.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // With a fixed size constraint the window takes its content's size, so new content resizes it.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focusWindow) {
        if (!m_focusLentToOwnWindow || !isVisible())
            return;
        // The focus coming back to the popup ends the lending without closing.
        if (focusWindow == windowHandle()) {
            m_focusLentToOwnWindow = false;
            return;
        }
        const QWidget *focused = nullptr;
        // A null focusWindow, meaning the focus left the application, leaves focused null, so the
        // popup closes.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (focusWindow && window->windowHandle() == focusWindow)
                focused = window;
        }
        if (!focused || !isOwnWindow(focused))
            closeByFocusLoss();
    });
}

bool StatusPopupWindow::isOwnWindow(const QWidget *window) const
{
    for (const QWidget *widget = window; widget; widget = widget->parentWidget()) {
        if (widget == this)
            return true;
    }
    return false;
}

void StatusPopupWindow::closeByFocusLoss()
{
    m_focusLentToOwnWindow = false;
    m_closingByFocusLoss = true;
    hide();
    m_closingByFocusLoss = false;
}

void StatusPopupWindow::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    // m_content is a QPointer, so content deleted elsewhere reads as null here and deleting it
    // does nothing.
    delete m_content;
    m_content = content;
    if (content)
        m_layout->addWidget(content);
    // The frame is raised above the newly added content so that its outline is painted over it.
    m_frame->raise();
}

void StatusPopupWindow::popUp(const QPoint &position)
{
    // The size is settled before the move, so the top-left corner lands at position with the final
    // size.
    adjustSize();
    move(position);
    show();
    raise();
    activateWindow();
}

bool StatusPopupWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        // A menu or tooltip of ours taking the focus keeps the popup open.
        const QWidget *popup = QApplication::activePopupWidget();
        const QWidget *active = QApplication::activeWindow();
        // isOwnWindow also accepts the popup itself, so active != this is what makes the
        // active-window test mean another window opened from it.
        if ((popup && isOwnWindow(popup)) || (active && active != this && isOwnWindow(active)))
            m_focusLentToOwnWindow = true;
        else
            closeByFocusLoss();
    } else if (event->type() == QEvent::WindowActivate) {
        m_focusLentToOwnWindow = false;
    } else if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        // The frame follows both resizes and layout requests so that it always covers the whole
        // popup.
        m_frame->setGeometry(rect());
    }
    return QWidget::event(event);
}

void StatusPopupWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape hides without setting m_closingByFocusLoss, so dismissed reports false.
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatusPopupWindow::showEvent(QShowEvent *event)
{
    // Before the window is mapped, every time: a window manager may drop the states once the window
    // is withdrawn.
    keepOutOfTaskLists(windowHandle());
    QWidget::showEvent(event);
}

void StatusPopupWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only a hide made by the program emits dismissed; a spontaneous hide from the window system
    // does not.
    if (!event->spontaneous())
        Q_EMIT dismissed(m_closingByFocusLoss);
}
