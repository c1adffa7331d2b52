/*
 * Builds the main window's panes from the standard set and replaces its watchlist pane and
 * add-stock sheet with this program's views.
 */
#include "MainWindowPanes.h"

#include "watchlist/AddStockView.h"
#include "watchlist/WatchlistView.h"

SectionPanes mainWindowPanes(StockSearchService &searchService, StockQuoteProvider &quoteProvider)
{
    SectionPanes panes = SectionPanes::standard();
    panes.watchlist = [](const PaneContext &context) {
        return new WatchlistView(context.store, context.settings, context.alerts);
    };
    // The services are captured by reference, so they must outlive every sheet this builds.
    panes.addStock = [&searchService, &quoteProvider](const PaneContext &context, QWidget *parent) {
        return new AddStockView(context.store, searchService, quoteProvider, parent);
    };
    return panes;
}
