#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class CoalescedCall;
class MenuBarEmptyState;
class MenuBarFooter;
class MenuBarHeader;
class MenuStockList;
class SettingsStore;
class WatchlistStore;

/// Everything the tray popup shows: the header with the number of stocks, the list of stocks
/// with their quotes and sparklines (or the empty state), and the footer with the status line
/// and the buttons that refresh, open the main window, add a stock or quit. It owns no data: it
/// follows the two stores, taking in all their changes of one event-loop turn at once; a hidden
/// popup takes in only its size, and the rest when it shows.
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

    int popoverWidth() const;
    int stockListHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    /// The width, the list's height and whether the list or the empty state shows: the window
    /// takes its size from the view before it shows, so these follow while it is hidden too.
    void applySize();
    /// The header's and the footer's texts.
    void applyStatus();
    void applyColors();

    QPointer<WatchlistStore> m_store;
    QPointer<SettingsStore> m_settings;
    std::function<void()> m_onDismiss;
    std::function<void()> m_quit;

    MenuBarHeader *m_header;
    MenuStockList *m_list;
    MenuBarEmptyState *m_empty;
    MenuBarFooter *m_footer;

    CoalescedCall *m_sizeLater;
    CoalescedCall *m_statusLater;
    bool m_dark = false;
};
