#include "StatusBarController.h"

#include "PopupPlacement.h"
#include "StatusItem.h"
#include "StatusPopupWindow.h"

#include "core/DetachedTask.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {
qint64 monotonicMilliseconds()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}
} // namespace

StatusBarController::StatusBarController(WatchlistStore &store, SettingsStore &settings,
                                         PopupContentFactory contentFactory, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_settings(settings)
    , m_contentFactory(std::move(contentFactory))
    , m_clock(&monotonicMilliseconds)
{
}

StatusBarController::~StatusBarController() = default;

void StatusBarController::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void StatusBarController::installStatusItem(StatusItem &item)
{
    if (m_statusItem)
        return;
    m_statusItem = &item;
    // The icon first: building the popup's content must not hold it up. The content follows
    // on the next turn of the event loop, or at the first click if that comes sooner.
    if (!item.isShown())
        item.show();
    connect(&item, &StatusItem::clicked, this, &StatusBarController::togglePopover);
    // Chosen in the menu, which a host drew after hiding the popup: it opens whatever came before.
    connect(&item, &StatusItem::viewQuotesRequested, this, &StatusBarController::openPopover);
    connect(&item, &StatusItem::menuRequested, this, [this] {
        if (m_popup)
            m_popup->hide();
    });

    m_popup = std::make_unique<StatusPopupWindow>();
    // The popup takes its content's size, which changes while it is open (a stock removed from
    // its list): it stays against the icon, above or below it.
    m_popup->installEventFilter(this);
    connect(m_popup.get(), &StatusPopupWindow::dismissed, this, [this](bool byFocusLoss) {
        if (byFocusLoss)
            m_closedByFocusLossAt = m_clock();
    });
    QMetaObject::invokeMethod(this, &StatusBarController::ensurePopupContent, Qt::QueuedConnection);

    startDetached(m_store.start(), QStringLiteral("Starting the watchlist"));
}

void StatusBarController::ensurePopupContent()
{
    if (!m_popup || m_popup->content())
        return;
    QPointer<StatusPopupWindow> weakPopup = m_popup.get();
    m_popup->setContent(m_contentFactory(m_store, m_settings, [weakPopup] {
        if (weakPopup)
            weakPopup->hide();
    }));
}

void StatusBarController::togglePopover()
{
    if (!m_popup)
        return;
    if (m_popup->isVisible()) {
        m_popup->hide();
        return;
    }
    if (m_closedByFocusLossAt && m_clock() - *m_closedByFocusLossAt < reopenGuardMs) {
        m_closedByFocusLossAt.reset();
        return;
    }
    openPopover();
}

void StatusBarController::openPopover()
{
    if (!m_popup || m_popup->isVisible())
        return;
    ensurePopupContent();

    // The point the tray host gave with the click, else the pointer.
    const QPoint cursor = (m_statusItem ? m_statusItem->activationPoint() : std::nullopt).value_or(QCursor::pos());
    std::optional<QRect> iconGeometry;
    if (m_statusItem && !m_statusItem->geometry().isEmpty())
        iconGeometry = m_statusItem->geometry();
    const QPoint anchor = iconGeometry ? iconGeometry->center() : cursor;
    QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_popup->adjustSize();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), m_popup->size());
    m_anchor = Anchor{iconGeometry, cursor, available};
    m_popup->popUp(anchoredPosition());

    // A refresh already running, or an empty watchlist, makes this a no-op.
    startDetached(m_store.refresh(), QStringLiteral("The refresh on opening the popup"));
}

bool StatusBarController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup.get() && event->type() == QEvent::Resize && m_popup->isVisible())
        placePopup();
    return QObject::eventFilter(watched, event);
}

QPoint StatusBarController::anchoredPosition() const
{
    return popupplacement::position(m_popup->size(), m_anchor.iconGeometry, m_anchor.cursor, m_anchor.availableArea);
}

void StatusBarController::placePopup()
{
    const QPoint position = anchoredPosition();
    if (m_popup->pos() != position)
        m_popup->move(position);
}
