#pragma once

#include <QUuid>

class QWidget;
class SettingsStore;
class StockAlertStore;
class WatchlistStore;

/// The page the pane shows for an opened stock, with its way back to the list (clearing the
/// navigation's selectedStockID). The pane owns what it returns.
QWidget *buildWatchlistDetailPage(WatchlistStore &store, SettingsStore &settings, StockAlertStore &alerts,
                                  const QUuid &stockID);
