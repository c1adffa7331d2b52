#include "WatchlistDetailPage.h"

#include "alertviews/StockAlertEditorPresenter.h"
#include "core/WatchlistStore.h"
#include "detail/StockDetailView.h"

#include <QPointer>

QWidget *buildWatchlistDetailPage(WatchlistStore &store, SettingsStore &settings, StockAlertStore &alerts,
                                  const QUuid &stockID)
{
    // The page reads the stock, its series and its chart windows from the store itself, each
    // time it uses them, so the windows it moves always belong to the series on show.
    auto *page = new StockDetailView(store, settings, stockID);
    const QPointer<WatchlistStore> weakStore(&store);
    QObject::connect(page, &StockDetailView::backRequested, page, [weakStore] {
        if (weakStore)
            weakStore->navigation().setSelectedStockID(std::nullopt);
    });
    QObject::connect(page, &StockDetailView::alertEditorRequested, page, [page, &store, &alerts](const QUuid &id) {
        StockAlertEditorPresenter::forWindow(page, store, alerts).openNewRule(id);
    });
    return page;
}
