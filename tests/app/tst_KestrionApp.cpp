/*
 * Drives KestrionApp from start-up to quit on a private session bus, with test components in place
 * of the real ones. It covers the order in which the app builds its parts, how a normal launch and
 * a login-item launch show or hide the main window, how a tray that comes late takes over, and how
 * the popup, menu commands, shortcuts, notification clicks and appearance settings reach the main
 * window. TestComponents records every factory call in order and hands out manual providers, a
 * sleeper that wakes only when told, and a temporary folder for settings and data. Each case gets
 * fresh components in init, writes its watchlist and rules with makeApp before the app loads them,
 * and uses launch to run the two launch steps in order.
 */
#include "app/AppCommands.h"
#include "app/AppComponents.h"
#include "app/KestrionApp.h"

#include "alerts/StockAlertNotificationService.h"
#include "alerts/StockAlertStore.h"
#include "core/SettingsStore.h"
#include "core/UserDefaults.h"
#include "core/WatchlistStore.h"
#include "core/WatchlistTestDoubles.h"
#include "mainwindow/AddStockSheetPresenter.h"
#include "mainwindow/KestrionWindowControls.h"
#include "mainwindow/MainWindow.h"
#include "marketdata/providers/StockSearchService.h"
#include "platform/AutostartEntry.h"
#include "platform/DBusNotifications.h"
#include "popup/MenuBarControls.h"
#include "popup/MenuBarEmptyState.h"
#include "popup/MenuBarFooter.h"
#include "popup/MenuBarHeader.h"
#include "popup/StockMenuBarView.h"
#include "support/Children.h"
#include "support/FakeNotificationServer.h"
#include "support/IsolatedDesktop.h"
#include "tray/StatusBarController.h"
#include "tray/StatusItem.h"
#include "tray/StatusPopupWindow.h"
#include "ui/AppPalettes.h"
#include "ui/ProminentButton.h"
#include "watchlist/AddStockSheetModel.h"
#include "watchlist/AddStockView.h"
#include "watchlist/WatchlistView.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace watchlisttest;

namespace {

/// A stock search that finds nothing.
class NoMatches final : public StockSearchService
{
public:
    // Returns an empty result at once, so adding a stock never reaches a real search.
    QCoro::Task<QList<StockSearchResult>> search(QString, QPointer<HttpCancellation>) override { co_return {}; }
};

/// Everything the app is built from, in a temporary folder, with sources the test answers and
/// a sleeper that never wakes by itself. Records the order in which the app asks.
class TestComponents final : public AppComponents
{
public:
    // m_dir is declared before m_defaults, so the temporary folder exists before the settings file
    // path is taken from it.
    TestComponents()
        : m_defaults(m_dir.filePath(QStringLiteral("Kestrion.conf")), QSettings::IniFormat)
    {
        // Answers every quote fetch from this object's current `price`, naming each stock "名称"
        // plus its symbol; 00700 becomes 名称00700, which aNotificationClickOpensItsStock checks.
        quotes->fetches.answer = [this](const QList<Stock> &stocks) {
            QuoteResults results;
            for (const Stock &stock : stocks)
                results.insert(stock.id, makeQuote(stock, price, QStringLiteral("名称") + stock.symbol));
            return results;
        };
        // Intraday fetches succeed with no data.
        intraday->fetches.answer = [](const QList<Stock> &) { return IntradayResults(); };
    }

    // Both makeApp and the app's own persistence factories use this folder, so the files written
    // before construction are the ones the app loads.
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/Kestrion")); }

    // Names of the factory methods in the order the app called them.
    QStringList calls;
    // Starts with a StatusNotifierItem host present; cases reset it to start with no tray at all.
    std::optional<StatusItem::Tray> tray = StatusItem::Tray::statusNotifierHost;
    // Read through `this` at each fetch, so a case sets it before the first refresh.
    double price = 10;
    std::shared_ptr<ManualQuoteProvider> quotes = std::make_shared<ManualQuoteProvider>();
    std::shared_ptr<ManualIntradayProvider> intraday = std::make_shared<ManualIntradayProvider>();
    std::shared_ptr<ManualKLineProvider> kLines = std::make_shared<ManualKLineProvider>();
    // Null until the app asks for its sleeper; the app owns it, and this pointer lets cases check
    // whether the refresh loop is sleeping.
    ManualSleeper *sleeper = nullptr;
    std::shared_ptr<StockSearchService> search = std::make_shared<NoMatches>();

    QSettings &userDefaults() override { return m_defaults; }
    QDBusConnection sessionBus() override { return QDBusConnection::sessionBus(); }
    std::unique_ptr<SettingsStore> makeSettingsStore() override
    {
        calls << QStringLiteral("settings");
        // The autostart entry is written inside the temporary folder and points at /bin/true, so
        // toggling start-at-login touches nothing outside the test.
        return std::make_unique<SettingsStore>(
            &m_defaults,
            std::make_unique<AutostartEntry>(m_dir.filePath(QStringLiteral("autostart/kestrion.desktop")),
                                             QStringLiteral("/bin/true")));
    }
    std::unique_ptr<StockAlertNotificationService> makeNotificationService() override
    {
        calls << QStringLiteral("notifications");
        return std::make_unique<StockAlertNotificationService>(
            std::make_unique<DBusNotifications>(QDBusConnection::sessionBus(), std::chrono::milliseconds(2000)));
    }
    StockAlertPersistence makeAlertPersistence() override
    {
        calls << QStringLiteral("alertPersistence");
        return StockAlertPersistence::inDirectory(dataFolder());
    }
    std::shared_ptr<StockQuoteProvider> makeQuoteProvider() override
    {
        calls << QStringLiteral("quoteProvider");
        return quotes;
    }
    std::shared_ptr<StockIntradayProvider> makeIntradayProvider() override
    {
        calls << QStringLiteral("intradayProvider");
        return intraday;
    }
    std::shared_ptr<StockKLineProvider> makeKLineProvider() override
    {
        calls << QStringLiteral("kLineProvider");
        return kLines;
    }
    WatchlistPersistence makeWatchlistPersistence() override
    {
        calls << QStringLiteral("watchlistPersistence");
        return WatchlistPersistence(dataFolder());
    }
    std::unique_ptr<RefreshSleeper> makeRefreshSleeper() override
    {
        calls << QStringLiteral("refreshSleeper");
        auto manual = std::make_unique<ManualSleeper>();
        // Keeps a non-owning pointer before ownership moves to the app.
        sleeper = manual.get();
        return manual;
    }
    std::shared_ptr<StockSearchService> makeSearchService() override
    {
        calls << QStringLiteral("searchService");
        return search;
    }
    std::optional<StatusItem::Tray> systemTray() override
    {
        calls << QStringLiteral("trayCheck");
        return tray;
    }
    // Stores the callback instead of watching the bus, so a case brings a tray up by calling
    // trayAppears itself.
    void watchForSystemTray(std::function<void(StatusItem::Tray)> onAppeared) override
    {
        trayAppears = std::move(onAppeared);
    }
    /// What the app asked to be called with when a tray appears.
    std::function<void(StatusItem::Tray)> trayAppears;

private:
    QTemporaryDir m_dir;
    QSettings m_defaults;
};

// Watchlist order is moutai first, tencent second, so tencent's entry is at index 1 in the app's
// list.
const Stock moutai = makeStock(QStringLiteral("600519"), QStringLiteral("600519"), StockMarket::shanghai, 0);
const Stock tencent = makeStock(QStringLiteral("00700"), QStringLiteral("00700"), StockMarket::hongKong, 1);

StockAlertRule ruleAbove(const Stock &stock, double threshold)
{
    // An enabled rule that fires when the price rises above `threshold`.
    return StockAlertRule{QUuid::createUuid(), stock.id, StockAlertCondition::priceAbove, threshold, true, 100,
                          std::nullopt};
}

/// Runs the event loop until `done` or the time runs out; the loop's exit code, 99 on time-out.
int runEventLoop(const std::function<void()> &whileRunning, int timeoutMs = 5000)
{
    // Queued so the callback runs only once exec has started, which lets it quit the loop it is
    // in.
    QTimer::singleShot(0, qApp, whileRunning);
    QTimer safety;
    safety.setSingleShot(true);
    // If nothing ends the loop within the time, the safety timer exits it with 99, so a hung case
    // fails instead of hanging the run.
    QObject::connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    safety.start(timeoutMs);
    return QApplication::exec();
}

} // namespace

class KestrionAppTest final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestComponents> m_components;

    // Valid only between init and cleanup.
    TestComponents &components() { return *m_components; }

    std::unique_ptr<KestrionApp> makeApp(const QList<Stock> &stocks = {moutai, tencent},
                                         const QList<StockAlertRule> &rules = {})
    {
        // Writes both files before the app is built, because each store loads its file while being
        // built.
        WatchlistPersistence(components().dataFolder()).save(stocks);
        StockAlertPersistence::inDirectory(components().dataFolder()).save(rules);
        return std::make_unique<KestrionApp>(components());
    }

    // Runs the two launch steps in the order the real start-up does; `loginItem` selects the
    // tray-only start.
    static void launch(KestrionApp &app, bool loginItem)
    {
        app.willFinishLaunching(loginItem);
        app.didFinishLaunching();
    }

private Q_SLOTS:
    void init() { m_components = std::make_unique<TestComponents>(); }

    void cleanup()
    {
        // Destroys the temporary folder and everything built from it before the next case.
        m_components.reset();
        QTest::qWait(10); // let closed windows and finished bus calls settle between cases
    }

    // On the private bus only the bus itself is activatable, so no call in these tests can start a
    // service of the host.
    void testBusCanStartNoProgramOfTheHost()
    {
        QCOMPARE(PrivateBus::activatableNames(QDBusConnection::sessionBus()),
                 QStringList{QStringLiteral("org.freedesktop.DBus")});
    }

    void buildsEverythingOnceInStartUpOrder()
    {
        const StockAlertRule rule = ruleAbove(moutai, 1000);
        auto app = makeApp({moutai, tencent}, {rule});
        // Ten factory calls in this order; the tray check comes straight after the settings,
        // before any store is built.
        QCOMPARE(components().calls,
                 (QStringList{QStringLiteral("settings"), QStringLiteral("trayCheck"), QStringLiteral("notifications"),
                              QStringLiteral("alertPersistence"), QStringLiteral("quoteProvider"),
                              QStringLiteral("intradayProvider"), QStringLiteral("kLineProvider"),
                              QStringLiteral("watchlistPersistence"), QStringLiteral("refreshSleeper"),
                              QStringLiteral("searchService")}));
        // Each store loaded its file while being built.
        QCOMPARE(app->alerts().rules(), QList<StockAlertRule>{rule});
        QCOMPARE(app->watchlist().stocks().size(), 2);
        // The alert store wants a background refresh only while alerts are globally enabled.
        QVERIFY(!app->alerts().wantsBackgroundRefresh() || app->alerts().isGloballyEnabled());

        // The icon went into the tray before the stores loaded; the controller that gives it
        // the popup comes before launching finishes, the popup after.
        QVERIFY(app->statusItem().isShown());
        QVERIFY(!app->statusBarController());
        app->willFinishLaunching(false);
        QVERIFY(app->statusBarController());
        QVERIFY(!app->statusBarController()->isInstalled());
        // No quote has been fetched before launching finishes.
        QCOMPARE(components().quotes->fetches.calls.size(), 0);

        app->didFinishLaunching();
        QVERIFY(app->statusBarController()->isInstalled());
        QVERIFY(app->watchlist().didStart());
        // The tray and the launch task both start the store; only the first start refreshes.
        QTRY_VERIFY(components().sleeper->isSleeping());
        // Gives a second, unwanted refresh time to show.
        QTest::qWait(20);
        QCOMPARE(components().quotes->fetches.calls.size(), 1);
        // Finishing the launch again starts nothing new: still one fetch and no new factory call.
        app->didFinishLaunching();
        QTest::qWait(20);
        QCOMPARE(components().quotes->fetches.calls.size(), 1);
        QCOMPARE(components().calls.size(), 10);
    }

    void launchTaskHandsThePermissionToTheAlertStore_data()
    {
        QTest::addColumn<bool>("serverRunning");
        QTest::addColumn<StockAlertAuthorization>("expected");
        // With a notification server on the bus permission is allowed; without one it is denied.
        QTest::newRow("notification server on the bus") << true << StockAlertAuthorization::allowed;
        QTest::newRow("no notification server") << false << StockAlertAuthorization::denied;
    }

    void launchTaskHandsThePermissionToTheAlertStore()
    {
        QFETCH(bool, serverRunning);
        QFETCH(StockAlertAuthorization, expected);
        FakeNotificationServer server;
        if (serverRunning)
            QVERIFY(server.start());
        auto app = makeApp();
        // The permission stays unknown until the launch task asks for it.
        QCOMPARE(app->alerts().authorization(), StockAlertAuthorization::unknown);
        launch(*app, false);
        // Polls, since the answer comes back asynchronously over the bus.
        QTRY_COMPARE(app->alerts().authorization(), expected);
    }

    void normalLaunchShowsTheMainWindow()
    {
        auto app = makeApp();
        launch(*app, false);
        MainWindow &window = app->mainWindow();
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrion"));
        QCOMPARE(window.objectName(), QStringLiteral("main"));
        // The window opens at 900×700, which is also its minimum size.
        QCOMPARE(window.size(), QSize(900, 700));
        QCOMPARE(window.minimumSize(), QSize(900, 700));
        QVERIFY(!QApplication::windowIcon().isNull());
        // A normal launch never schedules the deferred hiding, so the signal stays silent and the
        // window stays up.
        QSignalSpy hidden(app.get(), &KestrionApp::deferredHidingDone);
        QTest::qWait(20);
        QCOMPARE(hidden.count(), 0);
        QVERIFY(window.isVisible());
    }

    void loginItemLaunchShowsOnlyTheTray_data()
    {
        QTest::addColumn<bool>("showRequestedBeforeDeferredTurn");
        QTest::addColumn<bool>("expectVisible");
        // Without a request the deferred hiding takes back a window shown by other means; after
        // showMainWindow it leaves the window up.
        QTest::newRow("nothing asks for the window") << false << false;
        QTest::newRow("shown before the deferred turn") << true << true;
    }

    void loginItemLaunchShowsOnlyTheTray()
    {
        QFETCH(bool, showRequestedBeforeDeferredTurn);
        QFETCH(bool, expectVisible);
        auto app = makeApp();
        QSignalSpy deferred(app.get(), &KestrionApp::deferredHidingDone);
        launch(*app, true);
        QVERIFY(app->launchState().launchedAsLoginItem());
        QVERIFY(!app->mainWindow().isVisible());
        QVERIFY(app->statusBarController()->isInstalled());

        if (showRequestedBeforeDeferredTurn)
            app->showMainWindow();
        else
            app->mainWindow().show(); // shown without being asked for, as a window manager might
        QVERIFY(app->mainWindow().isVisible());
        QTRY_COMPARE(deferred.count(), 1);
        QCOMPARE(app->mainWindow().isVisible(), expectVisible);
        // Only showMainWindow counts as a request; a plain show does not.
        QCOMPARE(app->launchState().mainWindowRequested(), showRequestedBeforeDeferredTurn);

        // Later requests always show it.
        app->showMainWindow();
        QVERIFY(app->mainWindow().isVisible());
    }

    void theLoginHidingTakesOnlyTheProgramsOwnWindows()
    {
        auto app = makeApp();
        QSignalSpy deferred(app.get(), &KestrionApp::deferredHidingDone);
        launch(*app, true);
        // In an XEmbed tray the icon is a top-level window that Qt makes, not the program.
        QWidget trayIconWindow;
        // A small top-level widget that is not one of the program's windows: it must stay visible
        // while the main window and popup are hidden.
        trayIconWindow.resize(22, 22);
        trayIconWindow.show();
        app->mainWindow().show();
        StatusPopupWindow *popup = app->statusBarController()->popup();
        popup->show();

        QTRY_COMPARE(deferred.count(), 1);
        QVERIFY(!app->mainWindow().isVisible());
        QVERIFY(!popup->isVisible());
        QVERIFY(trayIconWindow.isVisible());
    }

    void withoutATrayTheWindowStaysReachable()
    {
        // No tray: the login launch keeps the window visible and never schedules the deferred
        // hiding, because nothing else would lead back to it.
        components().tray.reset();
        auto app = makeApp();
        QSignalSpy deferred(app.get(), &KestrionApp::deferredHidingDone);
        launch(*app, true);
        QVERIFY(app->mainWindow().isVisible());
        QTest::qWait(20);
        QCOMPARE(deferred.count(), 0);
        QVERIFY(app->mainWindow().isVisible());

        // The window's close button minimises it.
        QVERIFY(QTest::qWaitForWindowExposed(&app->mainWindow()));
        // Closing minimises the window instead of hiding it when there is no tray.
        QTest::mouseClick(app->mainWindow().windowControls()->button(WindowControlButton::close), Qt::LeftButton);
        QVERIFY(app->mainWindow().isVisible());
        QTRY_VERIFY(app->mainWindow().isMinimized());

        // Quitting still closes it and ends the event loop.
        QCOMPARE(runEventLoop([] { QCoreApplication::quit(); }), 0);
        // The app closes the window on quit.
        QVERIFY(!app->mainWindow().isVisible());
    }

    void aTrayThatAppearsAfterALoginStartTakesOver_data()
    {
        QTest::addColumn<StatusItem::Tray>("tray");
        QTest::newRow("a panel hosting StatusNotifierItems") << StatusItem::Tray::statusNotifierHost;
        QTest::newRow("an XEmbed tray") << StatusItem::Tray::xembed;
    }

    void aTrayThatAppearsAfterALoginStartTakesOver()
    {
        // The case runs once for each kind of tray.
        QFETCH(StatusItem::Tray, tray);
        // The desktop started us before its panel.
        components().tray.reset();
        auto app = makeApp();
        launch(*app, true);
        QVERIFY(app->mainWindow().isVisible());
        // With no tray at launch nothing is installed and no icon is shown, yet the app left a
        // callback for when one comes.
        QVERIFY(!app->statusBarController()->isInstalled());
        QVERIFY(!app->statusItem().isShown());
        QVERIFY(components().trayAppears);

        // The panel comes up: the icon appears, the window goes out of sight as the login
        // rule says, and closing it hides it again.
        components().trayAppears(tray);
        QVERIFY(app->statusBarController()->isInstalled());
        QVERIFY(app->statusItem().isShown());
        // The icon goes into the tray that came.
        QCOMPARE(app->statusItem().trayIcon() != nullptr, tray == StatusItem::Tray::xembed);
        QVERIFY(!app->mainWindow().isVisible());
        app->showMainWindow();
        QVERIFY(app->mainWindow().isVisible());
        // Now that a tray exists, closing hides the window instead of minimising it.
        app->mainWindow().close();
        QVERIFY(!app->mainWindow().isVisible());
        QVERIFY(!app->mainWindow().isMinimized());
    }

    // An XEmbed tray at the start (Plasma's proxy of one, say), then the panel's host: the icon
    // moves to the host as the program's own item, and the popup stays its click away.
    void aHostThatComesAfterAnXEmbedTrayTakesTheIcon()
    {
        // Starts with an XEmbed tray, so the first icon is a tray icon.
        components().tray = StatusItem::Tray::xembed;
        auto app = makeApp();
        launch(*app, true);
        QVERIFY(app->statusItem().trayIcon());
        QVERIFY(components().trayAppears);

        // The host's arrival swaps the icon: a StatusNotifierItem appears and the tray icon goes.
        components().trayAppears(StatusItem::Tray::statusNotifierHost);
        QVERIFY(app->statusItem().statusNotifierItem());
        QVERIFY(!app->statusItem().trayIcon());
        // Emitted as a click on the item would, to show that the popup's wiring survived the swap.
        Q_EMIT app->statusItem().viewQuotesRequested();
        QTRY_VERIFY(app->statusBarController()->popup()->isVisible());
        app->statusBarController()->popup()->hide();
        // Hiding the popup does not bring up the main window.
        QVERIFY(!app->mainWindow().isVisible());
    }

    void aTrayThatAppearsKeepsAWindowAskedFor()
    {
        // A normal launch with no tray, then a tray arrives: the window the user has up stays
        // visible.
        components().tray.reset();
        auto app = makeApp();
        launch(*app, false);
        QVERIFY(app->mainWindow().isVisible());
        components().trayAppears(StatusItem::Tray::statusNotifierHost);
        QVERIFY(app->statusBarController()->isInstalled());
        QVERIFY(app->mainWindow().isVisible());
    }

    void closingTheWindowHidesItAndNeverQuits()
    {
        auto app = makeApp();
        launch(*app, false);
        QVERIFY(app->mainWindow().isVisible());
        // The close happens inside the loop; the timer ends it with 7 after 100 ms, so a 7 proves
        // that closing did not quit, which would have returned 0.
        const int status = runEventLoop([&] {
            app->mainWindow().close();
            QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(7); });
        });
        QCOMPARE(status, 7);
        QVERIFY(!app->mainWindow().isVisible());
        // The app turns off quitting on the last window closed, so the hidden window and tray keep
        // it alive.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
    }

    void showMainWindowRestoresAndRaises()
    {
        auto app = makeApp();
        launch(*app, false);
        app->mainWindow().showMinimized();
        QTRY_VERIFY(app->mainWindow().isMinimized());
        // Restores from minimised, marks the window as requested and activates it.
        app->showMainWindow();
        QVERIFY(app->launchState().mainWindowRequested());
        QVERIFY(app->mainWindow().isVisible());
        QTRY_VERIFY(!app->mainWindow().isMinimized());
        QTRY_VERIFY(app->mainWindow().isActiveWindow());

        // Also brings back a hidden window.
        app->mainWindow().hide();
        app->showMainWindow();
        QVERIFY(app->mainWindow().isVisible());
    }

    void addStockSheetComesFromAnyRequestOverTheMainWindow()
    {
        auto app = makeApp();
        launch(*app, false);
        // Waits for the window to be on screen so keyboard shortcuts reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&app->mainWindow()));
        // The stock list section is the watchlist pane.
        QTRY_VERIFY(app->mainWindow().findChild<WatchlistView *>());

        // The menu command, from the main window: the sheet opens over it, window-modal.
        QTest::keySequence(&app->mainWindow(), QKeySequence(Qt::CTRL | Qt::Key_N));
        AddStockView *sheet = nullptr;
        // Polls because the sheet is created and shown after the command, not within it.
        QTRY_VERIFY((sheet = app->mainWindow().findChild<AddStockView *>()) && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->parentWidget(), &app->mainWindow());
        // Escape dismisses the sheet, clears the navigation flag and removes the sheet from the
        // window.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!app->watchlist().navigation().isShowingAddStock());
        QTRY_VERIFY(!app->mainWindow().findChild<AddStockView *>());

        // The pane's own add button asks the same way, and gets a new, empty sheet.
        auto *pane = app->mainWindow().findChild<WatchlistView *>();
        QTest::mouseClick(fixture::child<ProminentButton>(pane, "addButton"), Qt::LeftButton);
        QTRY_VERIFY((sheet = app->mainWindow().findChild<AddStockView *>()) && sheet->isVisible());
        // The second request builds a new sheet with an empty query.
        QVERIFY(sheet->model().query().isEmpty());
    }

    void popupButtonsReachTheMainWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("emptyWatchlist");
        QTest::addColumn<MainSection>("expectedSection");
        QTest::addColumn<bool>("expectSheet");
        QTest::addColumn<bool>("windowShownBefore");
        // Each row names a popup button, whether the watchlist starts empty, the section and sheet
        // expected, and whether the window was already up before the click.
        QTest::newRow("打开应用") << QStringLiteral("openApp") << false << MainSection::watchlist << false << false;
        QTest::newRow("gear: display settings")
            << QStringLiteral("gear") << false << MainSection::display << false << false;
        QTest::newRow("添加股票 in the footer")
            << QStringLiteral("add") << false << MainSection::watchlist << true << false;
        QTest::newRow("添加股票 in the empty state")
            << QStringLiteral("emptyAdd") << true << MainSection::watchlist << true << false;
        QTest::newRow("添加股票 with the window open behind the popup")
            << QStringLiteral("add") << false << MainSection::watchlist << true << true;
    }

    void popupButtonsReachTheMainWindow()
    {
        QFETCH(QString, button);
        QFETCH(bool, emptyWatchlist);
        QFETCH(MainSection, expectedSection);
        QFETCH(bool, expectSheet);
        QFETCH(bool, windowShownBefore);
        // An empty watchlist is needed for the empty-state panel and its add button to show.
        auto app = emptyWatchlist ? makeApp({}) : makeApp();
        QSignalSpy deferred(app.get(), &KestrionApp::deferredHidingDone);
        launch(*app, true); // tray only: the window shows only when the popup asks for it
        // Waits past the deferred hiding, so a window shown later is the popup's doing alone.
        QTRY_COMPARE(deferred.count(), 1);
        QVERIFY(!app->mainWindow().isVisible());
        if (windowShownBefore) {
            app->showMainWindow();
            QVERIFY(QTest::qWaitForWindowExposed(&app->mainWindow()));
        }
        // Whenever the sheet shows, the window it opens over is on screen.
        int sheetsOverAHiddenWindow = 0;
        // The presenter is polled for, because it comes up after launch.
        QTRY_VERIFY(app->mainWindow().findChild<AddStockSheetPresenter *>());
        connect(app->mainWindow().findChild<AddStockSheetPresenter *>(), &AddStockSheetPresenter::sheetShown, this,
                [&] { sheetsOverAHiddenWindow += app->mainWindow().isVisible() ? 0 : 1; });

        // A click on the tray icon opens the real popup.
        StatusBarController *controller = app->statusBarController();
        controller->togglePopover();
        StatusPopupWindow *popup = controller->popup();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        auto *view = qobject_cast<StockMenuBarView *>(popup->content());
        QVERIFY(view);
        // Maps each row's button name to the real button in the popup's view.
        const QHash<QString, QAbstractButton *> buttons{
            {QStringLiteral("openApp"), fixture::child<MenuBarFooter>(view, "footer")->openAppButton()},
            {QStringLiteral("gear"), fixture::child<MenuBarHeader>(view, "header")->settingsButton()},
            {QStringLiteral("add"), fixture::child<MenuBarFooter>(view, "footer")->addStockButton()},
            {QStringLiteral("emptyAdd"), fixture::child<MenuBarEmptyState>(view, "emptyState")->addStockButton()},
        };
        QAbstractButton *target = buttons.value(button);
        // Only the button that fits the watchlist's state is visible, for example emptyAdd only
        // when the watchlist is empty.
        QVERIFY(target->isVisible());
        QTest::mouseClick(target, Qt::LeftButton);

        // The popup goes first; the main window comes forward with the chosen section, and the
        // add buttons end with the sheet open over it.
        QVERIFY(!popup->isVisible());
        QTRY_VERIFY(app->mainWindow().isVisible());
        QCOMPARE(app->watchlist().navigation().mainSection(), expectedSection);
        if (expectSheet) {
            AddStockView *sheet = nullptr;
            QTRY_VERIFY((sheet = app->mainWindow().findChild<AddStockView *>()) && sheet->isVisible());
            QCOMPARE(sheet->parentWidget(), &app->mainWindow());
            QCOMPARE(sheet->windowModality(), Qt::WindowModal);
            QVERIFY(app->watchlist().navigation().isShowingAddStock());
            QCOMPARE(sheetsOverAHiddenWindow, 0);
            // The sheet is centred over the window within 2 pixels, summed across both axes.
            const QPoint offCentre = sheet->geometry().center() - app->mainWindow().geometry().center();
            QVERIFY2(offCentre.manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
        } else {
            // Gives a sheet that should not appear time to show up.
            QTest::qWait(20);
            QVERIFY(!app->mainWindow().findChild<AddStockView *>());
            QVERIFY(!app->watchlist().navigation().isShowingAddStock());
        }
        // The deferred hiding of the login start does not take the window back.
        QVERIFY(app->launchState().mainWindowRequested());
    }

    void popupQuitEndsTheProgram()
    {
        auto app = makeApp();
        launch(*app, false);
        StatusBarController *controller = app->statusBarController();
        controller->togglePopover();
        QVERIFY(QTest::qWaitForWindowExposed(controller->popup()));
        auto *view = qobject_cast<StockMenuBarView *>(controller->popup()->content());
        QVERIFY(view);
        // Quitting from the popup's footer ends the loop with 0, not the safety's 99.
        QCOMPARE(runEventLoop([view] {
                     QTest::mouseClick(fixture::child<MenuBarFooter>(view, "footer")->quitButton(), Qt::LeftButton);
                 }),
                 0);
        QVERIFY(!app->mainWindow().isVisible());
    }

    void theMainWindowComesBackWhereItWas()
    {
        // A place 12,8 inside the primary screen's top-left corner, 40×30 larger than the default
        // size.
        const QRect saved(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(12, 8),
                          MainWindow::defaultSize + QSize(40, 30));
        // A place is kept only within its screen: the test runs on one that holds it (CMakeLists.txt).
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(saved.translated(30, 20)));
        // Written before the app is built, so the window reads it when created.
        components().userDefaults().setValue(QLatin1String(userdefaults::mainWindowGeometry.key), saved);
        auto app = makeApp();
        launch(*app, false);
        QVERIFY(QTest::qWaitForWindowExposed(&app->mainWindow()));
        QCOMPARE(app->mainWindow().geometry(), saved);

        // Moved 30,20 further; the check above ensures this rect also fits on the screen.
        const QRect moved = saved.translated(30, 20);
        app->mainWindow().setGeometry(moved);
        // Closing the window stores where it stands.
        app->mainWindow().close();
        QCOMPARE(components().userDefaults().value(QLatin1String(userdefaults::mainWindowGeometry.key)).toRect(),
                 moved);
    }

    void ctrlQQuitsFromEveryWindow_data()
    {
        // Ctrl+Q quits from the main window, the tray popup, and the tray menu while the main
        // window is shown.
        QTest::addColumn<QString>("window");
        QTest::newRow("the main window") << QStringLiteral("main");
        QTest::newRow("the tray popup") << QStringLiteral("popup");
        // The window carries the command too: the menu's key must not clash with it.
        QTest::newRow("the tray menu, the main window shown") << QStringLiteral("menu");
    }

    void ctrlQQuitsFromEveryWindow()
    {
        QFETCH(QString, window);
        auto app = makeApp();
        launch(*app, false);
        QVERIFY(QTest::qWaitForWindowExposed(&app->mainWindow()));
        QWidget *target = &app->mainWindow();
        if (window == QLatin1String("main")) {
            app->mainWindow().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(target));
        } else if (window == QLatin1String("popup")) {
            app->statusBarController()->togglePopover();
            target = app->statusBarController()->popup();
            target->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(target));
        } else {
            // The tray menu, opened at 20,20 on the screen.
            QMenu *menu = app->statusItem().menu();
            QVERIFY(menu);
            menu->popup(QPoint(20, 20));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            target = menu;
        }
        // A loop result of 0 means Ctrl+Q quit the app; 99 would mean the shortcut did nothing.
        QCOMPARE(runEventLoop([target] { QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier); }), 0);
        QCOMPARE(app->commands().quit()->text(), QStringLiteral("退出 Kestrion"));
    }

    void menuCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<MainSection>("expectedSection");
        QTest::addColumn<bool>("showsWindow");
        QTest::addColumn<bool>("showsAddStock");
        QTest::addColumn<int>("extraRefreshes");
        // The first column is the command's index in commands().all(), and the data tag is its
        // menu text, which the case compares against the action.
        QTest::newRow("添加股票…") << 0 << QKeySequence(Qt::CTRL | Qt::Key_N) << MainSection::watchlist << false << true
                                   << 0;
        QTest::newRow("刷新行情") << 1 << QKeySequence(Qt::CTRL | Qt::Key_R) << MainSection::watchlist << false << false
                                  << 1;
        QTest::newRow("设置…") << 2 << QKeySequence(Qt::CTRL | Qt::Key_Comma) << MainSection::display << true << false
                               << 0;
        QTest::newRow("Kestrion 帮助") << 3 << QKeySequence(Qt::Key_F1) << MainSection::help << true << false << 0;
    }

    void menuCommands()
    {
        QFETCH(int, command);
        QFETCH(QKeySequence, shortcut);
        QFETCH(MainSection, expectedSection);
        QFETCH(bool, showsWindow);
        QFETCH(bool, showsAddStock);
        QFETCH(int, extraRefreshes);
        auto app = makeApp();
        // Built but not launched yet, so the action's text and shortcut are checked as they stand
        // before any launch.
        QAction *action = app->commands().all().at(command);
        QCOMPARE(action->text(), QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(action->shortcut(), shortcut);
        QSignalSpy deferred(app.get(), &KestrionApp::deferredHidingDone);
        launch(*app, true); // tray only, so that showing the window is the command's doing
        QTRY_COMPARE(deferred.count(), 1);
        // Waits for the first refresh to finish and the loop to sleep, so the count taken next is
        // the baseline.
        QTRY_VERIFY(components().sleeper && components().sleeper->isSleeping());
        const qsizetype refreshes = components().quotes->fetches.calls.size();
        QVERIFY(!app->mainWindow().isVisible());

        // The shortcuts work from the tray popup, the one window on screen.
        StatusPopupWindow *popup = app->statusBarController()->popup();
        // The popup is made the active window, so the shortcut has to work from there.
        popup->show();
        popup->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(popup));
        if (shortcut.isEmpty()) {
            action->trigger();
        } else {
            QTest::keySequence(popup, shortcut);
        }
        // The command's effects on navigation and the window are immediate; only the refresh is
        // polled.
        QCOMPARE(app->watchlist().navigation().mainSection(), expectedSection);
        QCOMPARE(app->watchlist().navigation().isShowingAddStock(), showsAddStock);
        QCOMPARE(app->mainWindow().isVisible(), showsWindow);
        // Only refreshing adds a fetch: one for 刷新行情, none for the rest.
        QTRY_COMPARE(components().quotes->fetches.calls.size(), refreshes + extraRefreshes);
    }

    void aNotificationClickOpensItsStock()
    {
        FakeNotificationServer server;
        QVERIFY(server.start());
        // A price of 20 is above the rule's threshold of 15, so the first refresh fires the rule.
        components().price = 20;
        auto app = makeApp({moutai, tencent}, {ruleAbove(tencent, 15)});
        launch(*app, true);
        QTRY_COMPARE(app->alerts().authorization(), StockAlertAuthorization::allowed);
        QVERIFY(!app->mainWindow().isVisible());

        // The first refresh fires the rule.
        QTRY_COMPARE(server.notifications.size(), 1);
        // A fired rule switches itself off.
        QVERIFY(!app->alerts().rules().first().isEnabled);
        // The quote's name replaced the bare code.
        QCOMPARE(app->watchlist().stocks().at(1).name, QStringLiteral("名称00700"));

        // Moves away from the watchlist first, so returning to it is the click's doing.
        app->watchlist().navigation().setMainSection(MainSection::alerts);
        // Acts as the user clicking the notification.
        server.invokeAction(server.notifications.first().id);
        QTRY_COMPARE(app->watchlist().navigation().selectedStockID(), std::optional<QUuid>(tencent.id));
        QCOMPARE(app->watchlist().navigation().mainSection(), MainSection::watchlist);
        QVERIFY(app->mainWindow().isVisible());
    }

    void appearanceSettingPaintsTheProgram_data()
    {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<PaletteScheme>("expected");
        // Dark and light map straight to their palettes; following the system with no portal to
        // ask gives light.
        QTest::newRow("深色") << AppearanceMode::dark << PaletteScheme::dark;
        QTest::newRow("浅色") << AppearanceMode::light << PaletteScheme::light;
        QTest::newRow("跟随系统 without a portal") << AppearanceMode::system << PaletteScheme::light;
    }

    void appearanceSettingPaintsTheProgram()
    {
        QFETCH(AppearanceMode, mode);
        QFETCH(PaletteScheme, expected);
        auto app = makeApp();
        // Sets the opposite mode first, so that setting `mode` is always a change; for dark the
        // order is light, then dark.
        app->settings().setAppearance(mode == AppearanceMode::dark ? AppearanceMode::light : AppearanceMode::dark);
        app->settings().setAppearance(mode);
        // The application palette follows the setting at once.
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 AppPalettes::forScheme(expected).color(QPalette::Window));
        QCOMPARE(app->settings().isDarkAppearance(), expected == PaletteScheme::dark);
    }
};

// Runs the cases on a private session bus.
KESTRION_PRIVATE_BUS_TEST_MAIN(KestrionAppTest)
#include "tst_KestrionApp.moc"
