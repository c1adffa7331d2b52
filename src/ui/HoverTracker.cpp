/*
 * The watched widget's enter, leave, hide, enable and activation events become calls to set(),
 * which ignores repeats so that each change is reported once.
 */
#include "HoverTracker.h"

#include <QEvent>
#include <QWidget>

HoverTracker::HoverTracker(QWidget *widget, Callback onChange)
    : m_widget(widget)
    , m_onChange(std::move(onChange))
{
    widget->installEventFilter(this);
}

bool HoverTracker::eventFilter(QObject *watched, QEvent *event)
{
    // Events of other objects pass untouched, and no event is ever consumed, because the filter
    // always returns false.
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        // Qt still reports the pointer entering a disabled widget.
        if (m_widget->isEnabled())
            set(true, Cause::pointer);
        break;
    case QEvent::Leave: set(false, Cause::pointer); break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate: set(false, Cause::lost); break;
    case QEvent::EnabledChange:
        if (!m_widget->isEnabled())
            set(false, Cause::lost);
        break;
    case QEvent::ActivationChange:
        // ActivationChange arrives for both activation and deactivation, so only a lost activation
        // clears the hover.
        if (!m_widget->isActiveWindow())
            set(false, Cause::lost);
        break;
    default: break;
    }
    return false;
}

void HoverTracker::set(bool hovered, Cause cause)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    if (m_onChange)
        m_onChange(hovered, cause);
    else
        m_widget->update();
}
