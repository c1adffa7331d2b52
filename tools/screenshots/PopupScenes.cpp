// The tray popup from fixture data: normal and compact rows, every row field, the empty state,
// a failed refresh, names too long for their row and a drag under way.

#include "SceneStandIns.h"
#include "ScreenshotScene.h"

#include "core/SettingsStore.h"
#include "core/StockAlertEvaluating.h"
#include "core/WatchlistStore.h"
#include "marketdata/records/QuoteProviderError.h"
#include "popup/MenuStockList.h"
#include "popup/StockMenuBarView.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// One row of the popup's fixture table; the scenes take stocks from it by position and the
// providers below match it by symbol.
struct FixtureStock
{
    const char *symbol;
    const char *name;
    StockMarket market;
    double price;
    double changePercent; // NaN: no quote
};

// Order matters: scenes take runs of entries by index, so the first six are the regular rows and
// the last two only appear when a scene starts at index 5.
const FixtureStock fixtureStocks[] = {
    {"600519", "贵州茅台", StockMarket::shanghai, 1688.00, 1.23},
    {"00700", "腾讯控股", StockMarket::hongKong, 368.20, 2.41},
    {"000001", "平安银行", StockMarket::shenzhen, 10.52, -0.85},
    {"AAPL", "苹果", StockMarket::unitedStates, 189.84, -0.32},
    {"300750", "宁德时代", StockMarket::shenzhen, 182.35, 0.0},
    {"830799", "艾融软件", StockMarket::beijing, 0, std::nan("")},
    // Names that do not fit a row.
    {"601857", "中国石油天然气股份有限公司", StockMarket::shanghai, 8.12, 0.62},
    {"BRK.B", "Berkshire Hathaway Inc. Class B", StockMarket::unitedStates, 412.57, -1.05},
};
// The count of entries before the long names; a scene taking this many rows from index 0 gets the
// six regular stocks, the unquoted Beijing one included.
constexpr int regularStocks = 6;

/// A day of minutes that wanders from the previous close to the price, the same every run.
IntradaySeries fixtureSeries(const Stock &stock, double price, double changePercent, int minutes)
{
    IntradaySeries series;
    series.symbol = stock.symbol;
    series.tradingDate = QStringLiteral("20240506");
    // The line starts from the close implied by the day's change: for 600519, 1688.00 / 1.0123 ≈
    // 1667.49, and the trend climbs from there to 1688.00.
    const double previousClose = price / (1 + changePercent / 100);
    series.previousClose = previousClose;
    // The noise is seeded from the symbol's hash alone, so each stock gets its own line but the
    // same one each time the scene is built.
    quint32 seed = qHash(stock.symbol);
    double wander = 0;
    const QDateTime open(QDate(2024, 5, 6), QTime(1, 30), Qt::UTC);
    for (int minute = 0; minute < minutes; ++minute) {
        // A linear congruential step on the 32-bit seed; the unsigned arithmetic wraps modulo
        // 2^32, which the step relies on.
        seed = seed * 1664525u + 1013904223u;
        // The seed's top 24 bits become a value in [-0.5, 0.5), scaled to 0.25% of the price
        // (about ±2.1 for 1688) and added to 90% of the previous wander, so the noise drifts
        // rather than jumping each minute.
        wander = wander * 0.9 + (double(seed >> 8) / double(1u << 24) - 0.5) * price * 0.0025;
        // Runs from 0 at the first minute to 1 at the last; with 241 minutes, minute 240 gives
        // exactly 1, so the trend ends on the price.
        const double progress = double(minute) / (minutes - 1);
        const double trend = previousClose + (price - previousClose) * progress;
        // Each point is one minute after the open; on top of trend and wander, a sine of 0.4% of
        // the price swings about 1.4 cycles over the day (9 radians).
        series.points.append({open.addSecs(60 * minute), trend + wander + price * 0.004 * std::sin(progress * 9)});
    }
    return series;
}

// Quotes from the table, matched by symbol; a stock whose symbol is not in the table gets no entry
// at all.
class FixtureQuotes final : public StockQuoteProvider
{
public:
    // When set, 000001 gets a failed quote instead of its fixture price, so that row shows a
    // failed refresh.
    bool failOne = false;
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks, QPointer<HttpCancellation>) override
    {
        QuoteResults results;
        for (const Stock &stock : stocks) {
            for (const FixtureStock &fixture : fixtureStocks) {
                if (stock.symbol != QLatin1String(fixture.symbol))
                    continue;
                // The Beijing stock has not been quoted yet.
                if (std::isnan(fixture.changePercent))
                    continue;
                // Tested after the NaN check, which never applies to 000001, so failOne changes
                // that one row only.
                if (failOne && stock.symbol == QLatin1String("000001")) {
                    results.insert(stock.id, Result<StockQuote>::failure(QuoteProviderError::invalidResponse()));
                    continue;
                }
                StockQuote quote;
                quote.symbol = stock.symbol;
                quote.name = QString::fromUtf8(fixture.name);
                quote.price = fixture.price;
                quote.changePercent = fixture.changePercent;
                // The change is derived back from the percent rather than stored: for 600519,
                // 1688.00 − 1667.49 ≈ 20.51.
                quote.change = fixture.price - fixture.price / (1 + fixture.changePercent / 100);
                // A fixed time rather than the current one, so the update time shown is the same
                // on every run.
                quote.updateTime = QDateTime(QDate(2024, 5, 6), QTime(14, 30), Qt::UTC);
                results.insert(stock.id, quote);
            }
        }
        co_return results;
    }
};

// Minute series for each quoted fixture stock, each 241 points long, built by fixtureSeries.
class FixtureSeries final : public StockIntradayProvider
{
public:
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock> stocks) override
    {
        IntradayResults results;
        for (const Stock &stock : stocks) {
            for (const FixtureStock &fixture : fixtureStocks) {
                // The Beijing stock has no minutes yet: its sparkline shows the empty midline.
                if (stock.symbol == QLatin1String(fixture.symbol) && !std::isnan(fixture.changePercent))
                    results.insert(stock.id, fixtureSeries(stock, fixture.price, fixture.changePercent, 241));
            }
        }
        co_return results;
    }
};

// Alert evaluation that does nothing and asks for no background refresh, so the popup's store
// raises no alerts.
class NoAlerts final : public StockAlertEvaluating
{
public:
    QCoro::Task<void> evaluate(UuidHash<StockQuote>, QList<Stock>) override { co_return; }
    void removeRules(const QUuid &) override {}
    bool wantsBackgroundRefresh() const override { return false; }
};

/// The popup as the tray shows it: the view on the window's colour.
class PopupHost final : public QWidget
{
public:
    // stockCount rows are taken from the table starting at firstStock; nothing checks the index,
    // so firstStock + stockCount must stay within the table's eight entries.
    PopupHost(ScreenshotContext &context, int stockCount, bool failOne,
              const std::function<void(SettingsStore &)> &configure, int firstStock = 0)
        : m_userDefaults(context.folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , m_settings(&m_userDefaults)
    {
        // "Follow the system" reads the scene's palette, as the program reads the desktop.
        m_settings.setSystemDarkAppearanceProvider(&Theme::applicationPaletteIsDark);
        // Runs on the settings before the store and view are built with them.
        configure(m_settings);
        auto quotes = std::make_shared<FixtureQuotes>();
        quotes->failOne = failOne;
        QList<Stock> stocks;
        for (int i = 0; i < stockCount; ++i) {
            // For popup-long-names, firstStock 5 and count 3 take entries 5, 6 and 7: the unquoted
            // Beijing stock and the two long names.
            const FixtureStock &fixture = fixtureStocks[firstStock + i];
            // Both the symbol and the name field take the symbol here; the fixture's name is
            // carried only by FixtureQuotes.
            stocks.append(Stock{QUuid::createUuid(), QString::fromLatin1(fixture.symbol),
                                QString::fromLatin1(fixture.symbol), fixture.market, i, 700000000.0});
        }
        // The watchlist file goes in a data subfolder of the scene's folder, beside settings.ini.
        const WatchlistPersistence file(context.folder.filePath(QStringLiteral("data")));
        file.save(stocks);
        m_store = std::make_unique<WatchlistStore>(m_settings, m_alerts, quotes, std::make_shared<FixtureSeries>(),
                                                   std::make_shared<NoKLines>(), file);
        // Started here and not awaited; its quotes and series arrive during the event-loop turns
        // the scene is given before the grab.
        QCoro::Task<void> refresh = m_store->refresh();
        Q_UNUSED(refresh);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The host takes the view's own size hint, so the picture is the popup's natural size for
        // its row count and mode.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        m_view = new StockMenuBarView(*m_store, m_settings, [] {});
        layout->addWidget(m_view);
    }

    // The view is a child, which QWidget's destructor would delete only after these members;
    // deleting it first means it goes while the store and settings it was built on still exist.
    ~PopupHost() override { delete m_view; }

    StockMenuBarView *view() const { return m_view; }

protected:
    // Fills the whole host, so the grabbed image has an opaque background in the palette's window
    // colour, light or dark.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
    }

private:
    QSettings m_userDefaults;
    SettingsStore m_settings;
    NoAlerts m_alerts;
    std::unique_ptr<WatchlistStore> m_store;
    StockMenuBarView *m_view = nullptr;
};

/// Drags the second row down past the third, and leaves it held.
void dragSecondRow(QWidget *host)
{
    // Only valid on a PopupHost, which is what the popup-drag scene builds.
    auto *view = static_cast<PopupHost *>(host)->view();
    QWidget *rows = view->findChild<MenuStockList *>(QStringLiteral("stockList"))->rowsWidget();
    // Grabs at the horizontal middle of the rows widget, 82 pixels down.
    const QPointF grab(rows->width() / 2.0, 55 + 27);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, rows->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(rows, &event);
    };
    // Press, a 20-pixel move, then a move to 68 pixels below the grab point (y 150) with the
    // button still held; no release is sent, so the row is pictured mid-drag.
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPointF(0, 20), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPointF(6, 68), Qt::NoButton, Qt::LeftButton);
}

// A configure step that leaves every setting as stored.
const auto defaults = [](SettingsStore &) {};

// Registers every popup scene at static initialisation; each add's result is ignored and the flag
// is always true.
const bool registered = [] {
    ScreenshotRegistry::add({QStringLiteral("popup-normal"), [](ScreenshotContext &context) -> QWidget * {
                                 return new PopupHost(context, regularStocks, false, defaults);
                             }});
    ScreenshotRegistry::add({QStringLiteral("popup-long-names"), [](ScreenshotContext &context) -> QWidget * {
                                 // The narrowest identity column: every field on, normal rows.
                                 return new PopupHost(
                                     context, 3, false,
                                     [](SettingsStore &settings) {
                                         settings.setField(MenuRowField::symbol, true);
                                         settings.setField(MenuRowField::price, true);
                                     },
                                     regularStocks - 1);
                             }});
    // The same three rows as popup-long-names, in compact mode with the fields left as stored.
    ScreenshotRegistry::add({QStringLiteral("popup-compact-long-names"), [](ScreenshotContext &context) -> QWidget * {
                                 return new PopupHost(
                                     context, 3, false, [](SettingsStore &settings) { settings.setCompactMode(true); },
                                     regularStocks - 1);
                             }});
    ScreenshotRegistry::add({QStringLiteral("popup-compact"), [](ScreenshotContext &context) -> QWidget * {
                                 return new PopupHost(context, regularStocks, false,
                                                      [](SettingsStore &settings) { settings.setCompactMode(true); });
                             }});
    ScreenshotRegistry::add({QStringLiteral("popup-all-fields"), [](ScreenshotContext &context) -> QWidget * {
                                 return new PopupHost(context, regularStocks, false, [](SettingsStore &settings) {
                                     settings.setField(MenuRowField::symbol, true);
                                     settings.setField(MenuRowField::price, true);
                                 });
                             }});
    ScreenshotRegistry::add({QStringLiteral("popup-compact-all-fields"), [](ScreenshotContext &context) -> QWidget * {
                                 return new PopupHost(context, regularStocks, false, [](SettingsStore &settings) {
                                     settings.setCompactMode(true);
                                     settings.setField(MenuRowField::symbol, true);
                                     settings.setField(MenuRowField::price, true);
                                 });
                             }});
    ScreenshotRegistry::add({QStringLiteral("popup-monochrome"), [](ScreenshotContext &context) -> QWidget * {
                                 return new PopupHost(context, regularStocks, false, [](SettingsStore &settings) {
                                     settings.setColorStyle(ChangeColorStyle::monochrome);
                                 });
                             }});
    // Zero stocks: an empty watchlist file is saved and refreshed, for the empty state.
    ScreenshotRegistry::add({QStringLiteral("popup-empty"), [](ScreenshotContext &context) -> QWidget * {
                                 return new PopupHost(context, 0, false, defaults);
                             }});
    // Four rows, 600519, 00700, 000001 and AAPL, with failOne making the 000001 quote fail.
    ScreenshotRegistry::add({QStringLiteral("popup-error"), [](ScreenshotContext &context) -> QWidget * {
                                 return new PopupHost(context, 4, true, defaults);
                             }});
    // Five rows, so the dragged second row has rows below it to pass; dragSecondRow runs as the
    // prepare step.
    ScreenshotRegistry::add(
        {QStringLiteral("popup-drag"),
         [](ScreenshotContext &context) -> QWidget * { return new PopupHost(context, 5, false, defaults); },
         dragSecondRow});
    return true;
}();

} // namespace
