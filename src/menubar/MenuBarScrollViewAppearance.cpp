/*
 * Keeps a scroll area styled with an overlay scroll bar and no filled background, and calls a
 * callback once per showing after styling. configure restyles at construction and on every Show
 * event of the watched area. It schedules report through a queued call, and a Hide clears
 * m_hasReported so that the next showing reports again.
 */
#include "MenuBarScrollViewAppearance.h"

#include "ui/OverlayScrollBar.h"

#include <QAbstractScrollArea>
#include <QEvent>

MenuBarScrollViewAppearance::MenuBarScrollViewAppearance(QAbstractScrollArea *area, std::function<void()> onConfigured,
                                                         QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_onConfigured(std::move(onConfigured))
    , m_watched(area)
{
    // A null area gets no styling, no event filter and no reports.
    if (!area)
        return;
    OverlayScrollBar::install(area);
    area->installEventFilter(this);
    configure();
}

bool MenuBarScrollViewAppearance::isStyled(const QAbstractScrollArea *area)
{
    // This checks the state configure sets, plus a vertical policy of always off, which this class
    // does not set itself.
    return area && OverlayScrollBar::of(area) && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
           && !area->autoFillBackground() && !area->viewport()->autoFillBackground();
}

bool MenuBarScrollViewAppearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        if (event->type() == QEvent::Show)
            configure();
        else if (event->type() == QEvent::Hide)
            m_hasReported = false;
    }
    return QObject::eventFilter(watched, event);
}

void MenuBarScrollViewAppearance::configure()
{
    if (!m_area)
        return;
    // Styling again costs nothing when nothing changed.
    OverlayScrollBar::install(m_area);
    m_area->setAutoFillBackground(false);
    m_area->viewport()->setAutoFillBackground(false);
    // Only a visible area that has no report pending or done schedules one. The queued call runs
    // after the current event, and m_isReportScheduled keeps repeated Show events from queueing it
    // twice.
    if (!m_area->isVisible() || m_hasReported || m_isReportScheduled)
        return;
    m_isReportScheduled = true;
    QMetaObject::invokeMethod(this, &MenuBarScrollViewAppearance::report, Qt::QueuedConnection);
}

void MenuBarScrollViewAppearance::report()
{
    // The flag is cleared first, so a later configure can schedule again even when this call
    // returns early.
    m_isReportScheduled = false;
    // Hidden again meanwhile: the next showing reports.
    if (!m_area || !m_area->isVisible() || m_hasReported)
        return;
    m_hasReported = true;
    if (m_onConfigured)
        m_onConfigured();
}
