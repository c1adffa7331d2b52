#pragma once

#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/StockChartPeriod.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class CoalescedCall;
class KestrionHeaderIconButton;
class KestrionSectionHeader;
class QAbstractButton;
class QuoteOverviewGrid;
class SettingsStore;
class StockChartCard;
class StockInfoRow;
class StockPriceBlock;
class WatchlistStore;
struct ChartViewport;
struct IntradayViewportKey;
struct Stock;

/// The page of one stock in the main window's stock section: header with back, alert and
/// refresh buttons, the price block, the chart card with its period picker, the quote overview
/// and the stock information.
///
/// It owns no data. It reads the stock, its quote, series and chart windows from the watchlist
/// store and follows its changes (once per event-loop turn, however many the store announces);
/// it writes only what the user does: the chart period, the windows the charts move, refreshes
/// and chart loads. The chart data of the selected period is asked for when the page is shown
/// and whenever the period changes; the store keeps the cache and folds repeated loads.
class StockDetailView final : public QWidget
{
    Q_OBJECT

public:
    /// The stores must outlive the page (the app owns them); the page keeps no other state.
    StockDetailView(WatchlistStore &store, SettingsStore &settings, const QUuid &stockID, QWidget *parent = nullptr);

    const QUuid &stockID() const { return m_stockID; }

    /// Whether a refresh or the load of the shown period runs.
    bool isRefreshing() const;

Q_SIGNALS:
    /// The back button or Escape: the owner returns to the stock list.
    void backRequested();
    /// The bell: the owner opens the alert editor for a new rule on this stock.
    void alertEditorRequested(const QUuid &stockID);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildHeader();
    void connectStores();
    void connectCharts();
    void scheduleUpdate();
    void updateFromStores();
    void updateCharts(const Stock &stock);
    void loadShownPeriodIfNeeded();
    void refresh();
    void goBack();

    std::optional<Stock> stock() const;
    std::optional<IntradaySeries> intradaySeries() const;
    std::optional<KLineSeries> kLineSeries() const;
    IntradayViewportKey intradayKey() const;

    QPointer<WatchlistStore> m_store;
    QPointer<SettingsStore> m_settings;
    QUuid m_stockID;

    CoalescedCall *m_update;
    KestrionHeaderIconButton *m_backButton = nullptr;
    KestrionHeaderIconButton *m_alertButton = nullptr;
    KestrionHeaderIconButton *m_refreshButton = nullptr;
    KestrionSectionHeader *m_sectionHeader = nullptr;
    /// The change the header tile shows the colour of.
    double m_shownChange = 0;
    StockPriceBlock *m_priceBlock = nullptr;
    StockChartCard *m_chartCard = nullptr;
    QuoteOverviewGrid *m_overviewGrid = nullptr;
    QList<StockInfoRow *> m_infoRows;

    /// The period whose load this showing of the page has asked for.
    std::optional<StockChartPeriod> m_requestedPeriod;
};
