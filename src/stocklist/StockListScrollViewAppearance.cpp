/*
 * Styles a scroll area for the stock list and reports, once per showing, that it is ready. The
 * constructor installs the overlay scroll bar and this object's event filter. configure() restyles
 * on every Show and queues report() for a later turn of the event loop. Hide clears m_hasReported,
 * so the next Show reports again. m_isReportScheduled keeps several Shows that come before the
 * queued call from queuing more than one report.
 */
#include "StockListScrollViewAppearance.h"

#include "ui/OverlayScrollBar.h"

#include <QAbstractScrollArea>
#include <QEvent>

QAbstractScrollArea *StockListScrollViewAppearance::area() const
{
    // qobject_cast yields null once the widget is no longer a QAbstractScrollArea, so every caller
    // checks the result before use.
    return qobject_cast<QAbstractScrollArea *>(m_area.data());
}

StockListScrollViewAppearance::StockListScrollViewAppearance(QAbstractScrollArea *area,
                                                             std::function<void()> onConfigured, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_onConfigured(std::move(onConfigured))
{
    if (!area)
        return;
    OverlayScrollBar::install(area);
    area->installEventFilter(this);
    configure();
}

bool StockListScrollViewAppearance::isStyled(const QAbstractScrollArea *area)
{
    return area && OverlayScrollBar::of(area) && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        && !area->autoFillBackground() && !area->viewport()->autoFillBackground();
}

bool StockListScrollViewAppearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area()) {
        if (event->type() == QEvent::Show)
            configure();
        else if (event->type() == QEvent::Hide)
            m_hasReported = false;
    }
    return QObject::eventFilter(watched, event);
}

void StockListScrollViewAppearance::configure()
{
    if (!area())
        return;
    // Styling again costs nothing when nothing changed.
    OverlayScrollBar::install(area());
    area()->setAutoFillBackground(false);
    area()->viewport()->setAutoFillBackground(false);
    // A hidden area is only styled here; its report waits for the Show event, which calls
    // configure again, and the two flags allow one pending or delivered report per showing.
    if (!area()->isVisible() || m_hasReported || m_isReportScheduled)
        return;
    m_isReportScheduled = true;
    QMetaObject::invokeMethod(this, &StockListScrollViewAppearance::report, Qt::QueuedConnection);
}

void StockListScrollViewAppearance::report()
{
    m_isReportScheduled = false;
    // Hidden again meanwhile: the next showing reports.
    if (!area() || !area()->isVisible() || m_hasReported)
        return;
    m_hasReported = true;
    if (m_onConfigured)
        m_onConfigured();
}
