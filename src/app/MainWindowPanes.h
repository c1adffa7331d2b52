#pragma once

#include "mainwindow/SectionPanes.h"

class StockSearchService;

/// The panes of the main window's sections and its add-stock sheet, as this program has them:
/// the main window's own panes, and the views of other folders plugged in here.
/// `searchService` serves the add-stock sheet and must outlive the main window.
SectionPanes mainWindowPanes(StockSearchService &searchService);
