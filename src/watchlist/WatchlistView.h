#pragma once

#include "marketdata/records/Stock.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class CoalescedCall;
class DeleteStockDialog;
class KestrionGlassCard;
class KestrionHeaderIconButton;
class KestrionPaneScrollView;
class ProminentButton;
class QStackedLayout;
class QVBoxLayout;
class SettingsStore;
class StockAlertStore;
class WatchlistEmptyState;
class WatchlistFooter;
class WatchlistStockList;
class WatchlistStore;

/// The main window's stock list section. Its list page has the header (title, refresh and add
/// buttons), a card with the column titles and the rows (or the empty state), and the footer
/// with the refresh status; while the navigation's selectedStockID names a stock of the watchlist,
/// the stock's detail page stands in its place. The row menu pins a stock to the top or asks
/// to delete it, with a confirmation that counts the stock's alert rules.
///
/// It owns no data: it follows the stores' signals, updating once per event-loop turn, and
/// writes to them only what the user does.
class WatchlistView final : public QWidget
{
    Q_OBJECT

public:
    /// The stores must outlive the pane.
    WatchlistView(WatchlistStore &store, SettingsStore &settings, StockAlertStore &alerts, QWidget *parent = nullptr);
    ~WatchlistView() override;

    /// The stock of selectedStockID, if it is in the watchlist.
    std::optional<Stock> selectedStock() const;
    /// The stock waiting for the delete confirmation.
    std::optional<Stock> pendingDelete() const { return m_pendingDelete; }
    /// Asks to delete the stock: the confirmation opens over the window.
    void confirmDelete(const Stock &stock);

    /// The detail page on show, if any.
    QWidget *detailPage() const { return m_detailPage; }
    DeleteStockDialog *deleteDialog() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildCard();
    /// Shows the selected stock's page or the list, as the stores say now.
    void syncFromStores();
    void updateListPage();
    void showDetailPage(const QUuid &stockID);
    void closeDetailPage();
    void deleteConfirmed(const Stock &stock, bool confirmed);

    QPointer<WatchlistStore> m_store;
    SettingsStore &m_settings;
    QPointer<StockAlertStore> m_alerts;
    CoalescedCall *m_updateLater;

    QStackedLayout *m_pages;
    KestrionPaneScrollView *m_listPage = nullptr;
    KestrionHeaderIconButton *m_refreshButton = nullptr;
    ProminentButton *m_addButton = nullptr;
    KestrionGlassCard *m_card = nullptr;
    QWidget *m_listBlock = nullptr;
    WatchlistStockList *m_stockList = nullptr;
    WatchlistEmptyState *m_emptyState = nullptr;
    WatchlistFooter *m_footer = nullptr;
    QPointer<QWidget> m_detailPage;
    std::optional<QUuid> m_detailStockID;

    std::optional<Stock> m_pendingDelete;
    QPointer<DeleteStockDialog> m_deleteDialog;
};
