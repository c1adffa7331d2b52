/*
 * Shows one stock's page and keeps it in step with the watchlist and settings stores. Store,
 * navigation, viewport, settings and palette changes all go through scheduleUpdate into a
 * CoalescedCall, which runs updateFromStores to rebuild the header colour, refresh button, price
 * block, charts, overview tiles and info rows from what the stores hold. User actions flow the
 * other way: the picker writes the navigation's selected period, chart drags write viewports keyed
 * by stock and series, and refreshes and loads run as detached tasks. Each showing clears
 * m_requestedPeriod so the shown period is requested again.
 */
#include "StockDetailView.h"

#include "ChartCardTexts.h"
#include "ChartColors.h"
#include "ChartPeriodPicker.h"
#include "DetailTexts.h"
#include "IntradayDetailChart.h"
#include "KLineDetailChart.h"
#include "QuoteOverviewGrid.h"
#include "StockChartCard.h"
#include "StockInfoRow.h"
#include "StockPriceBlock.h"

#include "core/DetachedTask.h"
#include "core/Formatting.h"
#include "core/QuoteTexts.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"
#include "marketdata/parsing/MarketDateParser.h"
#include "marketdata/records/ReferenceDate.h"
#include "ui/Theme.h"
#include "ui/kit/CoalescedCall.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionHeaderIconButton.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionSectionHeader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

using namespace detailtexts;

namespace {

/// Reloads quotes, then the shown period's candles, whatever the page does meanwhile.
QCoro::Task<void> refreshAndReload(QPointer<WatchlistStore> store, QUuid stockID)
{
    // The store is held through a QPointer and checked again after the await, since it may be
    // destroyed while the refresh is pending.
    if (!store)
        co_return;
    co_await store->refresh();
    if (!store)
        co_return;
    // The period is read only after the refresh finishes, so a period picked meanwhile is the one
    // reloaded; this call passes true where loadShownPeriodIfNeeded passes false.
    co_await store->loadKLines(stockID, store->navigation().selectedChartPeriod(), true);
}

// Titles of the info rows, in order; updateFromStores builds its values list in the same order and
// reads it by row index, so both lists must keep their six entries in step.
const QStringList infoTitles{QStringLiteral("股票代码"),   QStringLiteral("交易市场"), QStringLiteral("行情数据源"),
                             QStringLiteral("曲线数据源"), QStringLiteral("行情更新"), QStringLiteral("加入自选")};

// Formats a present value with two decimals and gives missingValue for an absent one.
QString missingOr(const std::optional<double> &value)
{
    return value ? formatTwoDecimals(*value) : missingValue;
}

} // namespace

// The CoalescedCall wraps updateFromStores, so a burst of scheduleUpdate calls leads to a single
// update.
StockDetailView::StockDetailView(WatchlistStore &store, SettingsStore &settings, const QUuid &stockID, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_settings(&settings)
    , m_stockID(stockID)
    , m_update(new CoalescedCall(this, [this] { updateFromStores(); }))
{
    // The scroll pane fills the whole widget with no margins, and each card is added to it as one
    // block, from top to bottom.
    auto *pane = new KestrionPaneScrollView(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pane);

    pane->addBlock(buildHeader());

    m_priceBlock = new StockPriceBlock;
    m_priceBlock->setObjectName(QStringLiteral("priceBlock"));
    auto *priceCard = new KestrionGlassCard;
    priceCard->addRow(m_priceBlock);
    pane->addBlock(priceCard);

    m_chartCard = new StockChartCard;
    m_chartCard->setObjectName(QStringLiteral("chartCard"));
    auto *chartCard = new KestrionGlassCard;
    chartCard->addRow(m_chartCard);
    pane->addBlock(chartCard);

    auto *overview = new QWidget;
    auto *overviewLayout = new QVBoxLayout(overview);
    overviewLayout->setContentsMargins(Theme::metrics::cardMargins);
    overviewLayout->setSpacing(Theme::metrics::cardBlockSpacing);
    overviewLayout->addWidget(
        new KestrionLabel(QStringLiteral("行情概览"), Theme::font(Theme::TextStyle::headline), Theme::Label::primary));
    m_overviewGrid = new QuoteOverviewGrid;
    m_overviewGrid->setObjectName(QStringLiteral("overviewGrid"));
    overviewLayout->addWidget(m_overviewGrid);
    auto *overviewCard = new KestrionGlassCard;
    overviewCard->addRow(overview);
    pane->addBlock(overviewCard);

    auto *informationCard = new KestrionGlassCard;
    auto *informationTitle =
        new KestrionLabel(QStringLiteral("股票信息"), Theme::font(Theme::TextStyle::headline), Theme::Label::primary);
    informationTitle->setContentsMargins(Theme::metrics::cardPadding, 16, Theme::metrics::cardPadding, 16);
    informationCard->addRow(informationTitle);
    // A divider goes before every row but the first, so dividers sit only between rows.
    for (const QString &title : infoTitles) {
        if (!m_infoRows.isEmpty())
            informationCard->addDivider();
        m_infoRows.append(new StockInfoRow(title));
        informationCard->addRow(m_infoRows.last());
    }
    pane->addBlock(informationCard);

    // Escape leaves the page like the back button, unless a dialog is open over the window.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!QApplication::activeModalWidget())
            goBack();
    });

    connectStores();
    connectCharts();
    // One direct update fills the page before any store signal arrives.
    updateFromStores();
}

QWidget *StockDetailView::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::metrics::headerSpacing);
    auto *back =
        new KestrionHeaderIconButton(QStringLiteral("chevron.backward"), QStringLiteral("返回股票列表"), header);
    // The tile follows the quote's change, as the price does.
    m_sectionHeader = new KestrionSectionHeader(
        QStringLiteral("chart.line.uptrend.xyaxis"),
        [this](bool) {
            // The colour is computed whenever the header asks, from m_shownChange; once the
            // settings store is gone the QPointer is null and the tile turns gray.
            return m_settings
                ? Theme::changeColor(m_settings->colorStyle(), m_shownChange, m_settings->isDarkAppearance())
                : QColor(Qt::gray);
        },
        QStringLiteral("股票详情"), header);
    auto *alert = new KestrionHeaderIconButton(QStringLiteral("bell.badge"), QStringLiteral("创建行情提醒"), header);
    alert->setShowsBorder(true);
    auto *refresh = new KestrionHeaderIconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("刷新行情"), header);
    refresh->setShowsBorder(true);
    refresh->setRotatesOnAction(true);
    row->addWidget(back);
    row->addWidget(m_sectionHeader);
    row->addStretch(1);
    row->addWidget(alert);
    row->addWidget(refresh);
    // The pointers let updateFromStores enable and spin the refresh button, and the object names
    // let the buttons be found by name.
    m_backButton = back;
    m_alertButton = alert;
    m_refreshButton = refresh;
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_alertButton->setObjectName(QStringLiteral("alertButton"));
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));

    connect(back, &QAbstractButton::clicked, this, &StockDetailView::goBack);
    // The bell only emits the stock's ID; opening the editor is left to whoever receives the
    // signal.
    connect(alert, &QAbstractButton::clicked, this, [this] { Q_EMIT alertEditorRequested(m_stockID); });
    connect(refresh, &QAbstractButton::clicked, this, &StockDetailView::refresh);
    return header;
}

void StockDetailView::connectStores()
{
    // All five sources lead to scheduleUpdate, so several changes in one event-loop turn cost a
    // single update.
    connect(m_store, &WatchlistStore::changed, this, &StockDetailView::scheduleUpdate);
    connect(&m_store->navigation(), &MainWindowNavigation::selectedChartPeriodChanged, this,
            &StockDetailView::scheduleUpdate);
    connect(&m_store->chartViewports(), &ChartViewports::intradayViewportsChanged, this,
            &StockDetailView::scheduleUpdate);
    connect(&m_store->chartViewports(), &ChartViewports::kLineViewportsChanged, this, &StockDetailView::scheduleUpdate);
    connect(m_settings, &SettingsStore::changed, this, &StockDetailView::scheduleUpdate);
}

void StockDetailView::connectCharts()
{
    // Clicking the period that is already selected writes nothing to the navigation.
    connect(m_chartCard->picker(), &ChartPeriodPicker::periodClicked, this, [this](StockChartPeriod period) {
        if (m_store && period != m_store->navigation().selectedChartPeriod())
            m_store->navigation().setSelectedChartPeriod(period);
    });
    // The windows are stored under the key and point count of the series shown at the moment
    // of the write, not of the page's last update.
    connect(
        m_chartCard->intradayChart(), &DetailChartView::viewportEdited, this, [this](const ChartViewport &viewport) {
            if (!m_store)
                return;
            const std::optional<IntradaySeries> series = intradaySeries();
            // The point count is 0 when no intraday series is stored.
            m_store->chartViewports().setIntradayViewport(viewport, intradayKey(), series ? series->points.size() : 0);
        });
    connect(m_chartCard->kLineChart(), &DetailChartView::viewportEdited, this, [this](const ChartViewport &viewport) {
        if (!m_store)
            return;
        const std::optional<KLineSeries> series = kLineSeries();
        // The K-line key pairs this stock with the period selected at the moment of the edit.
        m_store->chartViewports().setKLineViewport(
            viewport, KLineViewportKey{m_stockID, m_store->navigation().selectedChartPeriod()},
            series ? series->points.size() : 0);
    });
}

void StockDetailView::scheduleUpdate()
{
    m_update->schedule();
}

std::optional<Stock> StockDetailView::stock() const
{
    if (!m_store)
        return std::nullopt;
    // A linear search of the watchlist by ID; an empty result means the stock is no longer in it.
    for (const Stock &stock : m_store->stocks()) {
        if (stock.id == m_stockID)
            return stock;
    }
    return std::nullopt;
}

std::optional<IntradaySeries> StockDetailView::intradaySeries() const
{
    // Returns a copy of the stored series for this stock, or nothing when there is none.
    const auto found = m_store->intradaySeries().constFind(m_stockID);
    if (found == m_store->intradaySeries().constEnd())
        return std::nullopt;
    return *found;
}

std::optional<KLineSeries> StockDetailView::kLineSeries() const
{
    const auto periods = m_store->kLineSeries().constFind(m_stockID);
    if (periods == m_store->kLineSeries().constEnd())
        return std::nullopt;
    // K-line series are nested by stock and then by period, and a miss at either level gives
    // nothing.
    const auto found = periods->constFind(m_store->navigation().selectedChartPeriod());
    if (found == periods->constEnd())
        return std::nullopt;
    return *found;
}

IntradayViewportKey StockDetailView::intradayKey() const
{
    // The second part of the key is the trading date reduced to digits, or an empty string when no
    // intraday series is stored, so each trading date gets its own key.
    const auto found = m_store->intradaySeries().constFind(m_stockID);
    return IntradayViewportKey{
        m_stockID, found == m_store->intradaySeries().constEnd() ? QString() : digitsOnly(found->tradingDate)};
}

bool StockDetailView::isRefreshing() const
{
    if (!m_store)
        return false;
    // True while the whole watchlist refreshes, or while a load for this stock and the selected
    // period is listed as running.
    return m_store->isRefreshing()
        || m_store->loadingKLines().contains(KLineRequest{m_stockID, m_store->navigation().selectedChartPeriod()});
}

void StockDetailView::updateFromStores()
{
    const std::optional<Stock> shown = stock();
    // A stock that left the watchlist keeps its last picture until the owner closes the page.
    if (!shown || !m_settings)
        return;
    const SettingsStore &settings = *m_settings;
    const auto quoteEntry = m_store->quotes().constFind(m_stockID);
    // The quote is copied into an optional so later code tests its presence once; with no quote
    // the change is 0 and the name falls back to the watchlist entry's name.
    const std::optional<StockQuote> quote =
        quoteEntry == m_store->quotes().constEnd() ? std::nullopt : std::optional<StockQuote>(*quoteEntry);
    const double change = quote ? quote->change : 0;
    const QString name = quote ? quote->name : shown->name;

    // The header repaints only when the change differs, since its colour callback reads
    // m_shownChange.
    if (change != m_shownChange) {
        m_shownChange = change;
        m_sectionHeader->update();
    }
    const bool refreshing = isRefreshing();
    // The button stays disabled and spinning for as long as isRefreshing holds, so it cannot start
    // a second refresh meanwhile.
    m_refreshButton->setEnabled(!refreshing);
    m_refreshButton->setRotating(refreshing);

    // Missing quote fields reach the text helpers as empty optionals, while the colour and tint
    // use a change of 0.
    m_priceBlock->setContent(PriceBlockContent{
        monogramCharacter(shown->symbol, name),
        name,
        shown->symbol + QStringLiteral("  ·  ") + stockmarket::title(shown->market),
        quotetexts::priceText(quote ? std::optional(quote->price) : std::nullopt),
        quotetexts::changeText(quote ? std::optional(quote->change) : std::nullopt),
        quotetexts::percentText(quote ? std::optional(quote->changePercent) : std::nullopt),
        Theme::changeColor(settings.colorStyle(), change, settings.isDarkAppearance()),
        Theme::changeTint(settings.colorStyle(), change),
    });

    // Each tile shows missingValue when there is no quote or its field is empty.
    m_overviewGrid->setTiles({
        {QStringLiteral("今日开盘"), quote ? missingOr(quote->open) : missingValue},
        {QStringLiteral("昨日收盘"), quote ? missingOr(quote->previousClose) : missingValue},
        {QStringLiteral("最高价"), quote ? missingOr(quote->high) : missingValue},
        {QStringLiteral("最低价"), quote ? missingOr(quote->low) : missingValue},
        {QStringLiteral("成交量"), quantityText(quote ? quote->volume : std::nullopt)},
        {QStringLiteral("成交额"), quantityText(quote ? quote->amount : std::nullopt)},
    });

    updateCharts(*shown);

    // The curve source row names the source of whichever series the selected period shows, or
    // missingValue when there is no such series.
    const StockChartPeriod period = m_store->navigation().selectedChartPeriod();
    std::optional<QuoteSource> curveSource;
    if (period == StockChartPeriod::intraday) {
        if (const auto series = intradaySeries())
            curveSource = series->source;
    } else if (const auto series = kLineSeries()) {
        curveSource = series->source;
    }
    // The order must match infoTitles; for example, index 4 is the quote's update time in the
    // market's time zone, or the waiting text before any quote.
    const QStringList values{
        shown->symbol,
        stockmarket::title(shown->market),
        quote ? quotesource::rawValue(quote->source) : missingValue,
        curveSource ? quotesource::rawValue(*curveSource) : missingValue,
        quote ? dateTimeWithSecondsText(quote->updateTime, marketTimeZone(shown->market)) : QStringLiteral("等待更新"),
        dateTimeShortText(referencedate::toDateTime(shown->createdAt)),
    };
    // The values are read by row index, so values needs at least as many entries as m_infoRows.
    for (int i = 0; i < m_infoRows.size(); ++i)
        m_infoRows.at(i)->setValue(values.at(i));

    // This runs at the end of every update, so a period change, which also schedules an update,
    // leads to its load.
    loadShownPeriodIfNeeded();
}

void StockDetailView::updateCharts(const Stock &stock)
{
    // Only reached from updateFromStores after its m_settings check, so the settings store is
    // still alive here.
    const SettingsStore &settings = *m_settings;
    const StockChartPeriod period = m_store->navigation().selectedChartPeriod();
    const auto quote = m_store->quotes().constFind(stock.id);
    const double change = quote == m_store->quotes().constEnd() ? 0 : quote->change;
    // In the monochrome style the line takes the primary label colour, and otherwise the change's
    // colour; rise and fall always use the colours for +1 and -1.
    const bool monochrome = settings.colorStyle() == ChangeColorStyle::monochrome;
    // Darkness for the charts comes from this widget's palette, while the change colours follow
    // the settings' appearance flag.
    const bool dark = Theme::isDark(this);
    ChartColors colors;
    colors.dark = dark;
    colors.monochrome = monochrome;
    colors.line = monochrome ? Theme::label(Theme::Label::primary, dark)
                             : Theme::changeColor(settings.colorStyle(), change, settings.isDarkAppearance());
    colors.rise = Theme::changeColor(settings.colorStyle(), 1, settings.isDarkAppearance());
    colors.fall = Theme::changeColor(settings.colorStyle(), -1, settings.isDarkAppearance());

    // The picker, the visible chart and the texts are all set from this one read of the period, so
    // they agree within an update.
    m_chartCard->picker()->setSelectedPeriod(period);
    m_chartCard->showChartOf(period);
    if (period == StockChartPeriod::intraday) {
        const std::optional<IntradaySeries> series = intradaySeries();
        const qint64 count = series ? series->points.size() : 0;
        // The stored window is looked up together with the current point count, which is 0 without
        // a series.
        const ChartViewport viewport = m_store->chartViewports().intradayViewport(intradayKey(), count);
        IntradayDetailChart *chart = m_chartCard->intradayChart();
        chart->setColors(colors);
        chart->setSeries(series, viewport);
        m_chartCard->setTexts(ChartCardTexts::intraday(series, viewport));
    } else {
        const std::optional<KLineSeries> series = kLineSeries();
        const qint64 count = series ? series->points.size() : 0;
        const ChartViewport viewport =
            m_store->chartViewports().kLineViewport(KLineViewportKey{stock.id, period}, count);
        KLineDetailChart *chart = m_chartCard->kLineChart();
        chart->setColors(colors);
        chart->setSeries(series, viewport);
        // Only the K-line chart has a loading state, and its texts also receive isRefreshing.
        chart->setLoading(isRefreshing());
        m_chartCard->setTexts(ChartCardTexts::kLine(period, series, viewport, isRefreshing()));
    }
}

void StockDetailView::loadShownPeriodIfNeeded()
{
    // A hidden page requests nothing; showEvent calls this again when the page appears.
    if (!isVisible() || !m_store)
        return;
    const StockChartPeriod period = m_store->navigation().selectedChartPeriod();
    // Each period is requested once per showing; m_requestedPeriod is set before the load starts,
    // so later updates with the same period skip it.
    if (m_requestedPeriod == period)
        return;
    m_requestedPeriod = period;
    // The load is the store's: it runs to its end even when the page closes or moves on.
    startDetached(m_store->loadKLines(m_stockID, period, false), QStringLiteral("Loading the shown chart"));
}

void StockDetailView::refresh()
{
    // The task receives the QPointer, so it can tell when the store has gone away.
    if (m_store)
        startDetached(refreshAndReload(m_store, m_stockID), QStringLiteral("The stock page's refresh button"));
}

void StockDetailView::goBack()
{
    Q_EMIT backRequested();
}

void StockDetailView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each showing asks for the period's data again; the store answers from its cache.
    m_requestedPeriod.reset();
    loadShownPeriodIfNeeded();
}

void StockDetailView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change, such as a switch between light and dark, schedules an update so that
    // colours taken from the palette are computed again.
    if (event->type() == QEvent::PaletteChange)
        scheduleUpdate();
}
