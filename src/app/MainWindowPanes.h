#pragma once

#include "mainwindow/SectionPanes.h"

class StockQuoteProvider;
class StockSearchService;

/// The panes of the main window's sections and its add-stock sheet, as this program has them:
/// the main window's own panes, and the views of other folders plugged in here.
/// `searchService` and `quoteProvider` serve the add-stock sheet and must outlive the main window.
SectionPanes mainWindowPanes(StockSearchService &searchService, StockQuoteProvider &quoteProvider);
