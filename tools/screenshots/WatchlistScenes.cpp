// The watchlist pane with quotes and empty, during and after a row drag and with a stock opened,
// its delete confirmation (also of a long name), and the add-stock sheet with search results and
// with a failed search, from fixture data in the scene's own folder.

#include "SceneStandIns.h"
#include "ScreenshotScene.h"

#include "alerts/StockAlertNotifying.h"
#include "alerts/StockAlertStore.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"
#include "marketdata/providers/StockSearchService.h"
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/records/StockSearchError.h"
#include "ui/Theme.h"
#include "watchlist/AddStockSheetModel.h"
#include "watchlist/AddStockView.h"
#include "watchlist/DeleteStockDialog.h"
#include "watchlist/WatchlistPaneText.h"
#include "watchlist/WatchlistStockList.h"
#include "watchlist/WatchlistView.h"

#include <QApplication>
#include <QCoroTask>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A row of the pane's fixture table; quotes, minute lines and the stocks saved to the watchlist
// all come from it, matched by symbol.
struct FixtureStock
{
    const char *symbol;
    const char *name;
    StockMarket market;
    double price;
    // Absolute change from the previous close, not a percent; the quote's percent is derived from
    // it.
    double change;
    /// How the day went: a rise, a fall, a dip and recovery...
    double drift;
};

// Order is the watchlist order; the last entry, 300750, is the one FixtureIntraday leaves without
// a minute line, and AAPL's zero change gives a 0% quote.
const FixtureStock fixtureStocks[] = {
    {"600519", "贵州茅台", StockMarket::shanghai, 1688.00, 23.50, 1.0},
    {"000001", "平安银行", StockMarket::shenzhen, 10.42, -0.18, -1.0},
    {"00700", "腾讯控股", StockMarket::hongKong, 368.20, 4.60, 0.4},
    {"AAPL", "苹果", StockMarket::unitedStates, 189.84, 0.00, 0.0},
    {"920001", "北证样本股份有限公司", StockMarket::beijing, 25.31, -0.62, -0.5},
    {"300750", "宁德时代", StockMarket::shenzhen, 182.66, -1.05, 0},
};

// Linear search by symbol; returns a pointer into the static table, or nullptr for any symbol not
// in it, such as a code added from the sheet.
const FixtureStock *fixtureFor(const Stock &stock)
{
    for (const FixtureStock &fixture : fixtureStocks) {
        if (stock.symbol == QLatin1String(fixture.symbol))
            return &fixture;
    }
    return nullptr;
}

/// Quotes for every stock.
class FixtureQuotes final : public StockQuoteProvider
{
public:
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks, QPointer<HttpCancellation>) override
    {
        QuoteResults results;
        for (const Stock &stock : stocks) {
            const FixtureStock *fixture = fixtureFor(stock);
            if (!fixture) {
                // A stock not in the table gets a missingData failure rather than no entry, so the
                // store receives a failed quote for it.
                results.insert(stock.id, Result<StockQuote>::failure(QuoteProviderError::missingData()));
                continue;
            }
            StockQuote quote;
            quote.symbol = stock.symbol;
            quote.name = stock.name;
            quote.price = fixture->price;
            quote.change = fixture->change;
            // Percent of the previous close, price − change: for 600519, 23.50 / 1664.50 × 100 ≈
            // 1.41; for AAPL the zero change gives 0.
            quote.changePercent = fixture->change / (fixture->price - fixture->change) * 100;
            // Fixed so the shown time is the same on every run; no time spec is given, so it is
            // local time.
            quote.updateTime = QDateTime(QDate(2024, 5, 6), QTime(14, 30));
            results.insert(stock.id, Result<StockQuote>(quote));
        }
        co_return results;
    }
};

/// A wandering minute line per stock, ending where its drift takes it; the last stock has none yet.
class FixtureIntraday final : public StockIntradayProvider
{
public:
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock> stocks) override
    {
        IntradayResults results;
        for (const Stock &stock : stocks) {
            const FixtureStock *fixture = fixtureFor(stock);
            // Compared by address, so only the table's final entry is skipped; symbols not in the
            // table are skipped too and get no series.
            if (!fixture || fixture == &fixtureStocks[std::size(fixtureStocks) - 1])
                continue;
            IntradaySeries series;
            series.symbol = stock.symbol;
            series.tradingDate = QStringLiteral("2024-05-06");
            // Named open, but it is the previous close: for 600519, 1688.00 − 23.50 = 1664.50,
            // where the line starts.
            const double open = fixture->price - fixture->change;
            series.previousClose = open;
            const QDateTime start(QDate(2024, 5, 6), QTime(9, 30));
            // 241 one-minute points; t runs from 0 to exactly 1 at minute 240.
            for (int minute = 0; minute < 241; ++minute) {
                const double t = minute / 240.0;
                // The first sine's phase is offset by the price so stocks wave differently, the
                // second adds a faster ripple; together they stay within ±0.5.
                const double wave = std::sin(t * 9.0 + fixture->price) * 0.35 + std::sin(t * 23.0) * 0.15;
                const double price =
                    open + fixture->change * t + std::abs(fixture->change + 0.2) * wave * (1 - fixture->drift * 0.3);
                series.points.append(IntradayPoint{start.addSecs(60 * minute), price});
            }
            series.source = QuoteSource::tencent;
            results.insert(stock.id, Result<IntradaySeries>(series));
        }
        co_return results;
    }
};

// Notifications are always allowed and delivering does nothing.
class QuietNotifier final : public StockAlertNotifying
{
public:
    QCoro::Task<StockAlertAuthorization> refreshAuthorization() override { co_return StockAlertAuthorization::allowed; }
    QCoro::Task<StockAlertAuthorization> requestAuthorization() override { co_return StockAlertAuthorization::allowed; }
    QCoro::Task<void> deliver(StockAlertRule, Stock, StockQuote) override { co_return; }
};

/// The matches the search service would give for "银行"; other texts find nothing.
class FixtureSearch final : public StockSearchService
{
public:
    // Only this exact text matches; any other query, partial ones included, returns an empty list.
    QCoro::Task<QList<StockSearchResult>> search(QString text, QPointer<HttpCancellation>) override
    {
        if (text != QStringLiteral("银行"))
            co_return {};
        co_return QList<StockSearchResult>{
            {QStringLiteral("000001"), QStringLiteral("平安银行"), QStringLiteral("PAYH"), StockMarket::shenzhen},
            {QStringLiteral("600036"), QStringLiteral("招商银行"), QStringLiteral("ZSYH"), StockMarket::shanghai},
            {QStringLiteral("601398"), QStringLiteral("工商银行"), QStringLiteral("GSYH"), StockMarket::shanghai},
            {QStringLiteral("03988"), QStringLiteral("中国银行"), QStringLiteral("ZGYH"), StockMarket::hongKong},
            {QStringLiteral("601166"), QStringLiteral("兴业银行"), QStringLiteral("XYYH"), StockMarket::shanghai},
            {QStringLiteral("002142"), QStringLiteral("宁波银行"), QStringLiteral("NBYH"), StockMarket::shenzhen},
        };
    }
};

/// A search service that is down.
class FailingSearch final : public StockSearchService
{
public:
    QCoro::Task<QList<StockSearchResult>> search(QString, QPointer<HttpCancellation>) override
    {
        throw StockSearchError::invalidResponse();
        // This unreachable co_return is what makes the function a coroutine: the exception is then
        // held in the returned task and raised where the task is awaited, not thrown from the call
        // to search itself.
        co_return {};
    }
};

/// The search starts on the next turn rather than after the pause, so the picture needs no wait.
class NextTurnDebounce final : public SearchDebounce
{
public:
    // The delay is ignored; the latest fire function is kept and a zero-delay timer runs it on the
    // next event-loop turn.
    void schedule(std::chrono::milliseconds, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        // The timer's context is a member object, so a pending call is dropped if the debounce is
        // destroyed first.
        QTimer::singleShot(0, &m_context, [this] {
            // Taking the function out with exchange runs each stored fire at most once: a second
            // schedule before the turn replaces it and only one of the queued timers finds it, and
            // after cancel the timer finds nothing to run.
            if (std::function<void()> fire = std::exchange(m_fire, {}))
                fire();
        });
    }
    void cancel() override { m_fire = {}; }

private:
    QObject m_context;
    std::function<void()> m_fire;
};

/// The stores a scene shows, which outlive its view.
class WatchlistFixture
{
public:
    // Members are built in declaration order: the settings file, the settings on it, the notifier
    // before the alert store that points at it, and quotes before the body builds the store on
    // them.
    WatchlistFixture(ScreenshotContext &context, bool withStocks)
        : m_defaults(context.folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , settings(&m_defaults)
        , alerts(&m_notifier, StockAlertPersistence::inDirectory(context.folder.path()), &m_defaults,
                 QStringLiteral("stockAlertsGloballyEnabled"))
    {
        // "Follow the system" reads the scene's palette, as the program reads the desktop.
        settings.setSystemDarkAppearanceProvider(&Theme::applicationPaletteIsDark);
        const WatchlistPersistence file(context.folder.path());
        QList<Stock> stocks;
        if (withStocks) {
            for (const FixtureStock &fixture : fixtureStocks)
                stocks.append(Stock{QUuid::createUuid(), QString::fromLatin1(fixture.symbol),
                                    QString::fromUtf8(fixture.name), fixture.market, stocks.size(), 700000000.0});
        }
        // Saved even when empty, so the empty scene starts from a watchlist file with no stocks.
        file.save(stocks);
        store = std::make_unique<WatchlistStore>(settings, alerts, quotes, std::make_shared<FixtureIntraday>(),
                                                 std::make_shared<NoKLines>(), file);
        // Blocks in a nested event loop until the refresh ends, so quotes and minute lines are in
        // the store before a view is built on it.
        if (withStocks)
            QCoro::waitFor(store->refresh());
    }

    QSettings m_defaults;
    SettingsStore settings;
    QuietNotifier m_notifier;
    StockAlertStore alerts;
    std::shared_ptr<FixtureQuotes> quotes = std::make_shared<FixtureQuotes>();
    std::unique_ptr<WatchlistStore> store;
};

// The watchlist pane on the fixture stores, with or without the six stocks.
class PaneScene final : public QWidget
{
public:
    // m_fixture is declared before the view pointer, so the stores exist when the view is created
    // on them.
    PaneScene(ScreenshotContext &context, bool withStocks)
        : m_fixture(context, withStocks)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new WatchlistView(*m_fixture.store, m_fixture.settings, m_fixture.alerts);
        layout->addWidget(m_view);
        resize(760, 700);
    }

    // Deletes the child view first; left to QWidget's destructor it would go after m_fixture and
    // its store were destroyed.
    ~PaneScene() override { delete m_view; }

    WatchlistView *view() const { return m_view; }
    WatchlistStore &store() { return *m_fixture.store; }

private:
    WatchlistFixture m_fixture;
    WatchlistView *m_view;
};

/// Long enough for the row animations to run to their end.
constexpr int rowAnimationsMs = 400;

/// Presses the first row and drags it down past the third row's centre; releases when asked.
void dragFirstRow(QWidget *scene, bool release)
{
    // Only valid on a PaneScene; the list is found by its object name.
    auto *list = static_cast<PaneScene *>(scene)->view()->findChild<WatchlistStockList *>(QStringLiteral("stockList"));
    QWidget *rows = list->rowsWidget();
    QWidget *viewport = list->scrollArea()->viewport();
    // Points are given in viewport coordinates and mapped into the rows widget; moves carry
    // NoButton as the event's button with the left button held, while press and release carry
    // LeftButton.
    const auto send = [rows, viewport](QEvent::Type type, QPointF inList, Qt::MouseButtons buttons) {
        const QPointF at = rows->mapFrom(viewport, inList);
        QMouseEvent event(type, at, rows->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(rows, &event);
    };
    const qreal x = viewport->width() * 0.5;
    const qreal row = WatchlistStockList::slotHeight;
    // With slot height s, the press is at s/2 inside the first row, the first move at y 40 and the
    // last at 2s + 40.
    const QPointF pastThirdCentre(x, 2 * row + 40);
    send(QEvent::MouseButtonPress, QPointF(x, row / 2), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(x, 40), Qt::LeftButton);
    send(QEvent::MouseMove, pastThirdCentre, Qt::LeftButton);
    // Without the release the row stays held for the dragging picture; with it, the drop completes
    // before the settle.
    if (release)
        send(QEvent::MouseButtonRelease, pastThirdCentre, Qt::NoButton);
    // Runs the event loop long enough for the row animations to finish before the grab.
    settleScene(rowAnimationsMs);
}

/// The delete confirmation of a stock with two alert rules, as the pane opens it.
QWidget *deleteDialog(const Stock &stock, const QList<StockAlertRule> &rules)
{
    // Message and button title come from the pane's own text functions, so the dialog shows the
    // wording the pane would use for this stock and these rules.
    return new DeleteStockDialog(watchlistpane::deleteConfirmationMessage(stock, rules),
                                 watchlistpane::deleteButtonTitle(stock));
}

// A fresh id on every call; the other fields are fixed.
Stock moutai()
{
    return Stock{QUuid::createUuid(), QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0,
                 700000000.0};
}

/// A name longer than the delete button can hold.
Stock longNamed()
{
    return Stock{QUuid::createUuid(),
                 QStringLiteral("PTR"),
                 QStringLiteral("中国石油天然气股份有限公司境外上市外资股美国存托凭证"),
                 StockMarket::unitedStates,
                 0,
                 700000000.0};
}

/// The sheet owns its stores through this holder, so they go with it.
class SheetScene final : public QWidget
{
public:
    // The fixture is built without stocks, so the sheet works on an empty watchlist.
    explicit SheetScene(ScreenshotContext &context, bool searchFails = false)
        : m_fixture(context, false)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The failing or the fixture search is chosen here; the debounce is the next-turn one, so
        // a search runs without the usual pause.
        sheet = new AddStockView(*m_fixture.store,
                                 searchFails ? static_cast<StockSearchService &>(m_failingSearch) : m_search,
                                 *m_fixture.quotes, nullptr, std::make_unique<NextTurnDebounce>());
        // Qt::Widget clears the window flags, so the sheet is laid out inside this scene rather
        // than as a window of its own.
        sheet->setWindowFlags(Qt::Widget);
        layout->addWidget(sheet);
        setFixedSize(AddStockView::sheetSize);
    }

    // Deleted first, while m_fixture and both search services it refers to still exist; members
    // are destroyed before QWidget deletes its children.
    ~SheetScene() override { delete sheet; }

    // Public so the prepare steps can reach the sheet and its model.
    AddStockView *sheet;

private:
    WatchlistFixture m_fixture;
    FixtureSearch m_search;
    FailingSearch m_failingSearch;
};

void typeQuery(QWidget *scene, const QString &text)
{
    auto *sheet = static_cast<SheetScene *>(scene)->sheet;
    // The first QLineEdit found under the sheet is taken as the search field.
    QLineEdit *field = sheet->findChild<QLineEdit *>();
    field->setText(text);
    // The field and the model are set separately, with the same text.
    sheet->model().setQuery(text);
}

// The && chain stops at the first add that returns false, so every scene after it would go
// unregistered.
const bool registered =
    ScreenshotRegistry::add(
        {QStringLiteral("watchlist-pane"), [](ScreenshotContext &context) { return new PaneScene(context, true); }})
    && ScreenshotRegistry::add(
        {QStringLiteral("watchlist-empty"), [](ScreenshotContext &context) { return new PaneScene(context, false); }})
    && ScreenshotRegistry::add({QStringLiteral("watchlist-delete-dialog"),
                                [](ScreenshotContext &) -> QWidget * {
                                    const Stock stock = moutai();
                                    StockAlertRule rule;
                                    rule.stockID = stock.id;
                                    // The same rule twice gives the message two alert rules for
                                    // the stock.
                                    return deleteDialog(stock, {rule, rule});
                                }})
    && ScreenshotRegistry::add({QStringLiteral("watchlist-delete-dialog-long-name"),
                                [](ScreenshotContext &) -> QWidget * { return deleteDialog(longNamed(), {}); }})
    && ScreenshotRegistry::add({QStringLiteral("add-stock-sheet-results"),
                                [](ScreenshotContext &context) { return new SheetScene(context); },
                                [](QWidget *scene) { typeQuery(scene, QStringLiteral("银行")); }})
    && ScreenshotRegistry::add({QStringLiteral("watchlist-dragging"),
                                [](ScreenshotContext &context) { return new PaneScene(context, true); },
                                [](QWidget *scene) { dragFirstRow(scene, false); }})
    && ScreenshotRegistry::add({QStringLiteral("watchlist-after-drag"),
                                [](ScreenshotContext &context) { return new PaneScene(context, true); },
                                [](QWidget *scene) { dragFirstRow(scene, true); }})
    && ScreenshotRegistry::add({QStringLiteral("watchlist-detail"),
                                [](ScreenshotContext &context) { return new PaneScene(context, true); },
                                [](QWidget *scene) {
                                    auto *pane = static_cast<PaneScene *>(scene);
                                    // Selects the first stock in the store; the settle lets the
                                    // resulting change animate to its end.
                                    pane->store().navigation().setSelectedStockID(pane->store().stocks().at(0).id);
                                    settleScene(rowAnimationsMs);
                                }})
    && ScreenshotRegistry::add({QStringLiteral("add-stock-sheet-error"),
                                [](ScreenshotContext &context) { return new SheetScene(context, true); },
                                [](QWidget *scene) { typeQuery(scene, QStringLiteral("贵州茅台")); }})
    && ScreenshotRegistry::add({QStringLiteral("add-stock-sheet-unknown-code"),
                                [](ScreenshotContext &context) { return new SheetScene(context); },
                                [](QWidget *scene) {
                                    // FixtureSearch knows only "银行", so this search finds nothing.
                                    typeQuery(scene, QStringLiteral("zzzz"));
                                    AddStockSheetModel &model = static_cast<SheetScene *>(scene)->sheet->model();
                                    // Added once the search has found nothing.
                                    while (model.face() != AddStockSheetModel::Face::noMatch)
                                        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                                    // Adds the typed code; FixtureQuotes has no fixture for it, so
                                    // any quote asked for it fails with missingData.
                                    model.addSelectedStock();
                                }})
    && ScreenshotRegistry::add(
        {QStringLiteral("add-stock-sheet-prompt"), [](ScreenshotContext &context) { return new SheetScene(context); }});

} // namespace
