/*
 * Keeps one add-stock dialog on screen while the navigation's isShowingAddStock flag is set. Every
 * trigger only schedules update through the coalesced call, so several triggers in one pass run it
 * once. The triggers are the flag changing, and a watched window or dialog showing, hiding or
 * being destroyed. update then takes one of three paths: it dismisses the sheet, waits on whatever
 * blocks it, or calls present. A sheet the user closes reaches sheetFinished, which clears the
 * flag.
 */
#include "AddStockSheetPresenter.h"

#include "ui/kit/CoalescedCall.h"

#include "core/WatchlistStore.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

AddStockSheetPresenter::AddStockSheetPresenter(QWidget *host, PaneContext context, SheetFactory factory)
    : QObject(host)
    , m_host(host)
    , m_context(context)
    , m_factory(std::move(factory))
    , m_updateLater(new CoalescedCall(this, [this] { update(); }))
{
    connect(&m_context.store.navigation(), &MainWindowNavigation::isShowingAddStockChanged, m_updateLater,
            &CoalescedCall::schedule);
    // Runs once after construction, so a request already set before the presenter existed is acted
    // on.
    m_updateLater->schedule();
}

void AddStockSheetPresenter::update()
{
    if (!m_host)
        return;
    const bool requested = m_context.store.navigation().isShowingAddStock();
    if (!requested) {
        // Dismissed elsewhere: the sheet goes, once.
        if (QDialog *sheet = m_sheet) {
            m_sheet = nullptr;
            sheet->reject();
            sheet->deleteLater();
        }
        return;
    }
    if (m_sheet)
        return;
    QWidget *window = m_host->window();
    // The window is checked before any modal: a hidden window is waited on even while a modal
    // dialog is open.
    if (!window->isVisible())
        return waitFor(window);
    if (QWidget *modal = QApplication::activeModalWidget())
        return waitFor(modal);
    present();
}

void AddStockSheetPresenter::waitFor(QWidget *blocker)
{
    // Only one blocker is watched at a time. UniqueConnection keeps repeated waits on the same
    // blocker from connecting destroyed twice; its destruction nulls m_watched and re-runs update.
    if (m_watched == blocker)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = blocker;
    blocker->installEventFilter(this);
    connect(blocker, &QObject::destroyed, m_updateLater, &CoalescedCall::schedule, Qt::UniqueConnection);
}

bool AddStockSheetPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // Look again once the window or dialog has settled.
        m_updateLater->schedule();
    }
    return QObject::eventFilter(watched, event);
}

void AddStockSheetPresenter::present()
{
    if (m_watched) {
        m_watched->removeEventFilter(this);
        m_watched = nullptr;
    }
    QWidget *window = m_host->window();
    QDialog *sheet = m_factory ? m_factory(m_context, window) : nullptr;
    if (!sheet) {
        // A missing factory or a null sheet clears the flag instead of leaving the request pending
        // forever.
        m_context.store.navigation().setShowingAddStock(false);
        return;
    }
    m_sheet = sheet;
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // Ignores a finished signal from a sheet that update already dismissed, because m_sheet
        // was nulled before reject.
        if (m_sheet == sheet)
            sheetFinished();
    });
    sheet->adjustSize();
    const QRect frame = window->geometry();
    // Centres on the window: a frame centred at (600,400) and a 300x200 sheet put the sheet's
    // top-left at (450,300).
    sheet->move(frame.center() - QPoint(sheet->width() / 2, sheet->height() / 2));
    sheet->show();
    Q_EMIT sheetShown(sheet);
}

void AddStockSheetPresenter::sheetFinished()
{
    QDialog *sheet = m_sheet;
    m_sheet = nullptr;
    sheet->deleteLater();
    // When this clears the flag, update runs again, but m_sheet is already null, so nothing more
    // happens.
    if (m_context.store.navigation().isShowingAddStock())
        m_context.store.navigation().setShowingAddStock(false);
}
