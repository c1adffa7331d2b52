// The alert centre and the alert editor from fixture data: a watchlist of stocks from three
// markets with quotes, one with a long name, the real alert store on the scene's own folder,
// and rules in every state.

#include "ScreenshotScene.h"

#include "alerts/StockAlertStore.h"
#include "alerts/StockAlertStoreError.h"
#include "alertviews/AlertCenterView.h"
#include "alertviews/StockAlertEditorView.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"
#include "mainwindow/KestrionBackdrops.h"
#include "marketdata/records/ReferenceDate.h"
#include "ui/MessageAlert.h"
#include "ui/Theme.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QSettings>
#include <QVBoxLayout>

#include <memory>

namespace {

// Answers both authorization requests with whatever `status` holds, and accepts each delivery
// without doing anything, so no notification leaves the scene.
class FixedNotifier final : public StockAlertNotifying
{
public:
    // Scenes switch this to denied after building their rules so the pane shows its warning; until
    // then both requests answer allowed.
    StockAlertAuthorization status = StockAlertAuthorization::allowed;
    QCoro::Task<StockAlertAuthorization> refreshAuthorization() override { co_return status; }
    QCoro::Task<StockAlertAuthorization> requestAuthorization() override { co_return status; }
    QCoro::Task<void> deliver(StockAlertRule, Stock, StockQuote) override { co_return; }
};

class FixedQuotes final : public StockQuoteProvider
{
public:
    QHash<QString, StockQuote> bySymbol;
    // Results are keyed by stock id, and a stock whose symbol has no entry in bySymbol is left out
    // of the results rather than given an empty quote.
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks, QPointer<HttpCancellation>) override
    {
        QuoteResults results;
        for (const Stock &stock : stocks) {
            if (bySymbol.contains(stock.symbol))
                results.insert(stock.id, bySymbol.value(stock.symbol));
        }
        co_return results;
    }
};

// One object fills both series slots of the watchlist store, and both fetches answer with empty
// results, so these scenes have quotes but no charts.
class NoSeries final : public StockIntradayProvider, public StockKLineProvider
{
public:
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock>) override { co_return IntradayResults(); }
    QCoro::Task<KLineSeries> fetchKLineSeries(Stock, StockChartPeriod) override { co_return KLineSeries(); }
};

// One watchlist row of the fixture: the stock itself and the quote fields the alert views show.
struct FixtureStock
{
    QString symbol;
    QString name;
    StockMarket market;
    double price;
    double changePercent;
};

/// The stores of one scene, owned by the view they are built for.
class AlertSceneStores final : public QObject
{
public:
    // The settings file lives in the scene's own folder, and m_settings is built on it after it,
    // because members initialize in declaration order.
    AlertSceneStores(ScreenshotContext &context, QObject *owner)
        : QObject(owner)
        , m_settingsFile(context.folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , m_settings(&m_settingsFile)
    {
        // "Follow the system" reads the scene's palette, as the program reads the desktop.
        m_settings.setSystemDarkAppearanceProvider(&Theme::applicationPaletteIsDark);
        // The pane as its users read it: the firing dates in the Chinese locale.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // The clock lambda adds 3600 to m_clock on each call and returns the new value, so the
        // times it hands out are an hour apart: starting from 9:00 on 2024-05-06, the first is
        // 10:00 and the second 11:00.
        alerts = std::make_unique<StockAlertStore>(&notifier, StockAlertPersistence::inDirectory(context.folder.path()),
                                                   &m_settingsFile, QStringLiteral("stockAlertsGloballyEnabled"),
                                                   nullptr, [this] { return m_clock += 3600; });
        const QList<FixtureStock> fixtures{
            {QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 1688.50, 1.23},
            {QStringLiteral("00700"), QStringLiteral("腾讯控股"), StockMarket::hongKong, 372.40, -0.85},
            {QStringLiteral("AAPL"), QStringLiteral("苹果"), StockMarket::unitedStates, 189.30, 0.42},
            {QStringLiteral("000001"), QStringLiteral("平安银行"), StockMarket::shenzhen, 10.52, -1.68},
            {QStringLiteral("PTR"), QStringLiteral("中国石油天然气股份有限公司境外上市外资股美国存托凭证"),
             StockMarket::unitedStates, 45.10, 0.67},
        };
        QList<Stock> stocks;
        for (const FixtureStock &fixture : fixtures) {
            // `stocks.size()` is read before append runs, so the fifth value counts 0 to 4 in
            // fixture order; ids are new on every run, which is why scenes look stocks up by
            // symbol.
            stocks.append(Stock{QUuid::createUuid(), fixture.symbol, fixture.name, fixture.market, stocks.size(), 0});
            StockQuote quote;
            quote.symbol = fixture.symbol;
            quote.name = fixture.name;
            quote.price = fixture.price;
            quote.changePercent = fixture.changePercent;
            // Every fixture quote carries the same update time, 14:30 on 2024-05-06.
            quote.updateTime = QDateTime(QDate(2024, 5, 6), QTime(14, 30));
            quotes->bySymbol.insert(fixture.symbol, quote);
        }
        const QString dataFolder = context.folder.filePath(QStringLiteral("data"));
        // The fixture list is written to the data folder before the store is built on a
        // persistence for that same folder.
        WatchlistPersistence(dataFolder).save(stocks);
        store = std::make_unique<WatchlistStore>(m_settings, *alerts, quotes, series, series,
                                                 WatchlistPersistence(dataFolder));
        // waitFor blocks until the refresh completes, so the FixedQuotes answers are in the store
        // before any view is built on it.
        QCoro::waitFor(store->refresh());
    }

    // Members go in reverse declaration order, which would destroy m_settings and m_settingsFile
    // before store and alerts, although both were built on them; resetting here ends store first,
    // since it holds *alerts, then alerts, while the settings still exist.
    ~AlertSceneStores() override
    {
        store.reset();
        alerts.reset();
        // m_previousLocale was default-constructed before the constructor body changed the
        // default, so this restores the locale that was in force before the scene.
        QLocale::setDefault(m_previousLocale);
    }

    // Linear search by symbol; when nothing matches, the first stock of the store is returned
    // instead.
    const Stock &stock(const QString &symbol) const
    {
        for (const Stock &stock : store->stocks()) {
            if (stock.symbol == symbol)
                return stock;
        }
        return store->stocks().first();
    }

    // QHash::value yields a default StockQuote for an unknown symbol, so this optional always
    // holds a value.
    std::optional<StockQuote> quote(const QString &symbol) const { return quotes->bySymbol.value(symbol); }

    // Blocks until the store has added the rule with the fixture quote, then takes the last rule
    // in the store's list as the one added.
    StockAlertRule addRule(const QString &symbol, StockAlertCondition condition, double threshold)
    {
        QCoro::waitFor(alerts->addRule(stock(symbol), condition, threshold, quote(symbol)));
        return alerts->rules().last();
    }

    /// One rule in each state: armed, switched off, fired, and one whose stock has gone.
    void addRulesInEveryState()
    {
        addRule(QStringLiteral("600519"), StockAlertCondition::priceAbove, 1750);
        const StockAlertRule off = addRule(QStringLiteral("00700"), StockAlertCondition::percentFall, 3);
        QCoro::waitFor(alerts->setRuleEnabled(off, false, std::nullopt));
        const StockAlertRule fired = addRule(QStringLiteral("AAPL"), StockAlertCondition::priceAbove, 195);
        // At 196.2 the price is above the 195 threshold, so the priceAbove condition holds for
        // this single quote; no other rule gets a quote in this evaluation.
        StockQuote jump = *quote(QStringLiteral("AAPL"));
        jump.price = 196.2;
        QCoro::waitFor(alerts->evaluate({{fired.stockID, jump}}, store->stocks()));
        addRule(QStringLiteral("000001"), StockAlertCondition::percentRise, 2);
        // This stock is never saved to the watchlist, so its rule names a stock the store does not
        // hold; its quote sets only the price, 180, which is above the 160 threshold.
        const Stock gone{
            QUuid::createUuid(), QStringLiteral("300750"), QStringLiteral("宁德时代"), StockMarket::shenzhen, 9, 0};
        StockQuote goneQuote;
        goneQuote.price = 180;
        QCoro::waitFor(alerts->addRule(gone, StockAlertCondition::priceBelow, 160, goneQuote));
    }

    FixedNotifier notifier;
    std::unique_ptr<StockAlertStore> alerts;
    std::shared_ptr<FixedQuotes> quotes = std::make_shared<FixedQuotes>();
    std::shared_ptr<NoSeries> series = std::make_shared<NoSeries>();
    std::unique_ptr<WatchlistStore> store;

private:
    QLocale m_previousLocale;
    QSettings m_settingsFile;
    SettingsStore m_settings;
    // Start of the clock: 9:00 on 2024-05-06 as seconds from the reference date.
    double m_clock = referencedate::secondsFrom(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
};

/// The sheet on a page of its own, so that the picture needs no main window. The page owns the
/// stores and the sheet.
QWidget *editorScene(ScreenshotContext &context, const std::function<StockAlertEditorView *(AlertSceneStores &)> &open)
{
    // The page is the QObject parent of the stores, so deleting the page deletes them.
    auto *page = new QWidget;
    auto *stores = new AlertSceneStores(context, page);
    // open runs once the stores exist and may add rules before it returns the sheet.
    StockAlertEditorView *editor = open(*stores);
    // Qt::Widget makes the sheet an ordinary child of the page instead of a window of its own, so
    // capturing the page captures the sheet.
    editor->setParent(page, Qt::Widget);
    // The page takes the sheet's preferred size, so nothing around the sheet is drawn.
    page->resize(editor->sizeHint());
    return page;
}

/// The sheet creating a rule for the stock of the code.
QWidget *creationScene(ScreenshotContext &context, const QString &symbol)
{
    return editorScene(context, [symbol](AlertSceneStores &stores) {
        // No rule is passed, so the sheet opens to create one for the stock found by symbol.
        return new StockAlertEditorView(*stores.store, *stores.alerts, stores.stock(symbol), std::nullopt);
    });
}

/// The pane on the main window's own backdrop; the page owns the stores and the pane.
class AlertCentrePage final : public QWidget
{
public:
    AlertCentrePage(ScreenshotContext &context, const std::function<void(AlertSceneStores &)> &prepare)
    {
        // Parented to this page, so the stores live exactly as long as the pane that reads them.
        stores = new AlertSceneStores(context, this);
        // prepare runs before the view is built, so the pane starts from the rules and switches
        // that prepare leaves behind.
        prepare(*stores);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new AlertCenterView(*stores->store, *stores->alerts, stores->notifier, {true, [] {}}));
        resize(760, 900);
    }

    AlertSceneStores *stores;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        kestrionbackdrop::paintDetail(painter, QRectF(rect()), Theme::isDark(this));
    }
};

// Each add result is joined with &&, which evaluates left to right and skips every later
// registration once one returns false; the whole chain runs during static initialization.
const bool registered = ScreenshotRegistry::add({
                            QStringLiteral("alert-centre-rules"),
                            [](ScreenshotContext &context) -> QWidget * {
                                return new AlertCentrePage(context, [](AlertSceneStores &stores) {
                                    stores.addRulesInEveryState();
                                    // The desktop has no notification server: the pane warns.
                                    stores.notifier.status = StockAlertAuthorization::denied;
                                });
                            },
                        })
    && ScreenshotRegistry::add({
        QStringLiteral("alert-centre-paused"),
        [](ScreenshotContext &context) -> QWidget * {
            return new AlertCentrePage(context, [](AlertSceneStores &stores) {
                stores.addRulesInEveryState();
                // All alerts are switched off at once, on top of the rules in every state.
                QCoro::waitFor(stores.alerts->setGloballyEnabled(false));
                stores.notifier.status = StockAlertAuthorization::denied;
            });
        },
    })
    && ScreenshotRegistry::add({
        QStringLiteral("alert-centre-many"),
        [](ScreenshotContext &context) -> QWidget * {
            return new AlertCentrePage(context, [](AlertSceneStores &stores) {
                stores.addRulesInEveryState();
                // Hundreds of rules: only those in view are rows.
                const QStringList symbols{QStringLiteral("600519"), QStringLiteral("00700"), QStringLiteral("AAPL"),
                                          QStringLiteral("000001")};
                // Adds 300 priceAbove rules that cycle through four symbols (i = 0, 4, 8 go to
                // 600519) with thresholds 2000 to 2299, so the pane holds 305 rules in all.
                for (int i = 0; i < 300; ++i)
                    stores.addRule(symbols.at(i % symbols.size()), StockAlertCondition::priceAbove, 2000 + i);
            });
        },
    })
    && ScreenshotRegistry::add({
        QStringLiteral("alert-centre-save-failed"),
        [](ScreenshotContext &context) -> QWidget * {
            // Capturing context by reference holds because prepare runs inside the AlertCentrePage
            // constructor, while the registry's context is still in scope.
            return new AlertCentrePage(context, [&context](AlertSceneStores &stores) {
                stores.addRulesInEveryState();
                // A folder where the alerts file goes: the next save fails.
                const QString file = *StockAlertPersistence::inDirectory(context.folder.path()).filePath;
                QFile::remove(file);
                // With the file removed and a directory created at its path, deleting the last
                // rule, the one for the stock that has gone, makes the store's next write fail.
                QDir().mkpath(file);
                stores.alerts->deleteRule(stores.alerts->rules().last());
            });
        },
    })
    && ScreenshotRegistry::add({
        QStringLiteral("alert-centre-empty"),
        [](ScreenshotContext &context) -> QWidget * { return new AlertCentrePage(context, [](AlertSceneStores &) {}); },
    })
    && ScreenshotRegistry::add({
        QStringLiteral("alert-editor-create"),
        [](ScreenshotContext &context) { return creationScene(context, QStringLiteral("600519")); },
    })
    && ScreenshotRegistry::add({
        QStringLiteral("alert-editor-long-name"),
        [](ScreenshotContext &context) { return creationScene(context, QStringLiteral("PTR")); },
    })
    && ScreenshotRegistry::add({
        QStringLiteral("alert-editor-edit"),
        [](ScreenshotContext &context) -> QWidget * {
            return editorScene(context, [](AlertSceneStores &stores) {
                const StockAlertRule rule =
                    stores.addRule(QStringLiteral("00700"), StockAlertCondition::priceBelow, 350);
                // The sheet opens on the existing rule, priceBelow 350 for 00700, instead of on a
                // new one.
                return new StockAlertEditorView(*stores.store, *stores.alerts, stores.stock(QStringLiteral("00700")),
                                                rule);
            });
        },
    })
    && ScreenshotRegistry::add({
        QStringLiteral("alert-editor-save-failed"),
        [](ScreenshotContext &context) -> QWidget * {
            QWidget *page = editorScene(context, [&context](AlertSceneStores &stores) {
                // A folder where the alerts file goes: the rule is taken, but not written.
                QDir().mkpath(*StockAlertPersistence::inDirectory(context.folder.path()).filePath);
                auto *editor = new StockAlertEditorView(*stores.store, *stores.alerts,
                                                        stores.stock(QStringLiteral("600519")), std::nullopt);
                // saveRule runs while the scene is being built, so the failure message already
                // exists when the page is returned.
                editor->saveRule();
                return editor;
            });
            // The sheet's alert over the sheet, as the window shows it.
            if (auto *alert = page->findChild<MessageAlert *>()) {
                alert->setParent(page, Qt::Widget);
                // Centred on the page: a 420-wide page and a 300-wide alert give x = (420 − 300) /
                // 2 = 60; raise then puts it above the sheet.
                alert->move((page->width() - alert->width()) / 2, (page->height() - alert->height()) / 2);
                alert->raise();
            }
            return page;
        },
    })
    && ScreenshotRegistry::add({
        QStringLiteral("alert-error-sheet"),
        [](ScreenshotContext &) -> QWidget * {
            // No stores are built here: the sheet shows only the message of the invalid-threshold
            // error.
            return new MessageAlert(QStringLiteral("无法保存提醒"),
                                    StockAlertStoreError(StockAlertStoreError::Kind::invalidThreshold).message());
        },
    });

} // namespace
