#pragma once

#include "StockRowContent.h"
#include "marketdata/records/UuidKey.h"

#include "marketdata/records/ChartSeries.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class MenuBarEmptyState;
class MenuBarFooter;
class MenuBarHeader;
class MenuStockList;
class SettingsStore;
class WatchlistStore;

/// Everything the tray popup shows: the header with the number of stocks, the list of stocks
/// with their quotes and sparklines (or the empty state), and the footer with the status line
/// and the buttons that refresh, open the main window, add a stock or quit. It owns no data: it
/// follows the two stores, taking in all their changes of one event-loop turn at once.
///
/// Its width follows the row fields and its list's height the number of stocks; the window
/// that hosts it takes its size.
class StockMenuBarView final : public QWidget
{
    Q_OBJECT

public:
    /// The stores must outlive the view. `onDismiss` closes the popup.
    StockMenuBarView(WatchlistStore &store, SettingsStore &settings, std::function<void()> onDismiss,
                     QWidget *parent = nullptr);
    ~StockMenuBarView() override;

    /// What "退出" does (the application quits by default).
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    // The view's actions.
    void openDisplaySettings();
    void dismissAndShowMainWindow();
    void dismissAndShowAddStock();
    void startRefresh();

    /// Takes in the stores' current state now rather than on the next turn.
    void applyStoreState();

    int popoverWidth() const;
    int stockListHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void scheduleApply();
    void applyColors();

    QPointer<WatchlistStore> m_store;
    QPointer<SettingsStore> m_settings;
    std::function<void()> m_onDismiss;
    std::function<void()> m_quit;

    MenuBarHeader *m_header;
    MenuStockList *m_list;
    MenuBarEmptyState *m_empty;
    MenuBarFooter *m_footer;

    bool m_applyScheduled = false;
    /// The rows, header and footer wait for the view to show (its size does not).
    bool m_stale = false;
    bool m_dark = false;
    /// What each row was last built from, to keep its samples while its series stays.
    UuidHash<StockRowContent> m_contents;
    UuidHash<std::optional<IntradaySeries>> m_contentSeries;
};
