#pragma once

#include "mainwindow/SectionPanes.h"

/// The panes of the main window's sections and its add-stock sheet, as this program has them:
/// the main window's own panes, and the views of other folders plugged in here.
SectionPanes mainWindowPanes();
