#include "KestrionApp.h"

#include "AppCommands.h"
#include "AppComponents.h"
#include "MainWindowActivator.h"
#include "MainWindowPanes.h"

#include "alerts/StockAlertNotificationService.h"
#include "alerts/StockAlertStore.h"
#include "core/DetachedTask.h"
#include "core/RefreshSleeper.h"
#include "core/SettingsStore.h"
#include "core/UserDefaults.h"
#include "core/WatchlistStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowView.h"
#include "platform/AppAppearance.h"
#include "platform/AppLogo.h"
#include "platform/SystemColorScheme.h"
#include "popup/StockMenuBarView.h"
#include "tray/StatusBarController.h"
#include "tray/StatusItem.h"
#include "tray/StatusPopupWindow.h"
#include "ui/AppPalettes.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QTimer>

KestrionApp::KestrionApp(AppComponents &components, QObject *parent)
    : QObject(parent)
{
    QApplication::setQuitOnLastWindowClosed(false);

    m_settings = components.makeSettingsStore();
    m_commands = std::make_unique<AppCommands>();
    // The tray icon first: it needs nothing of what follows, and the panel shows it while the
    // rest loads.
    buildStatusItem(components);
    buildAppearance(components);

    m_notifications = components.makeNotificationService();
    m_alerts = std::make_unique<StockAlertStore>(m_notifications.get(), components.makeAlertPersistence(),
                                                 &components.userDefaults(),
                                                 QLatin1String(userdefaults::stockAlertsGloballyEnabled.key));

    // The three providers share one network session inside the components.
    m_quoteProvider = components.makeQuoteProvider();
    std::shared_ptr<StockIntradayProvider> intraday = components.makeIntradayProvider();
    std::shared_ptr<StockKLineProvider> kLines = components.makeKLineProvider();
    WatchlistPersistence watchlistFile = components.makeWatchlistPersistence();
    std::unique_ptr<RefreshSleeper> sleeper = components.makeRefreshSleeper();
    m_watchlist = std::make_unique<WatchlistStore>(*m_settings, *m_alerts, m_quoteProvider, std::move(intraday),
                                                   std::move(kLines), std::move(watchlistFile), std::move(sleeper));
    m_notifications->setOnOpenStock([weakStore = QPointer<WatchlistStore>(m_watchlist.get())](const QUuid &stockID) {
        if (weakStore)
            weakStore->openStock(stockID);
    });

    m_searchService = components.makeSearchService();
    buildMainWindow(components.userDefaults());
    connectCommands();
}

KestrionApp::~KestrionApp()
{
    // The tray and its popup go before the stores they show.
    m_statusBarController.reset();
    m_watchlist->navigation().setMainWindowPresenter(nullptr);
    m_mainWindow.reset();
}

void KestrionApp::buildAppearance(AppComponents &components)
{
    // The whole program follows the appearance setting; "跟随系统" follows the desktop.
    m_systemColorScheme = std::make_unique<SystemColorScheme>(components.sessionBus());
    m_appearance = std::make_unique<AppAppearance>(m_systemColorScheme.get());
    m_appearance->setPreferredScheme(appearancemode::colorScheme(m_settings->appearance()));
    connect(m_settings.get(), &SettingsStore::appearanceChanged, m_appearance.get(),
            [this](AppearanceMode mode) { m_appearance->setPreferredScheme(appearancemode::colorScheme(mode)); });
    m_settings->setSystemDarkAppearanceProvider([appearance = QPointer<AppAppearance>(m_appearance.get())] {
        return appearance && appearance->systemScheme() == PaletteScheme::dark;
    });
}

void KestrionApp::buildStatusItem(AppComponents &components)
{
    m_statusItem = std::make_unique<StatusItem>(m_commands->quit());
    const std::optional<StatusItem::Tray> tray = components.systemTray();
    m_trayAvailable = tray.has_value();
    if (tray)
        m_statusItem->show(*tray);
    // Without a tray the icon waits for one; in an XEmbed tray, for a panel that hosts it.
    components.watchForSystemTray([self = QPointer<KestrionApp>(this)](StatusItem::Tray appeared) {
        if (self)
            self->trayAppeared(appeared);
    });
}

void KestrionApp::buildMainWindow(QSettings &userDefaults)
{
    // Only the frame: its view is built once the tray icon is up (buildMainWindowContent).
    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->keepPlacementIn(&userDefaults, QLatin1String(userdefaults::mainWindowGeometry.key));
    m_mainWindow->setClosesToTray(m_trayAvailable);
    m_commands->attachTo(m_mainWindow.get());
    m_activator = std::make_unique<MainWindowActivator>(m_mainWindow.get(), m_launchState);
    m_watchlist->navigation().setMainWindowPresenter(m_activator.get());
}

void KestrionApp::buildMainWindowContent()
{
    if (m_mainWindow->content())
        return;
    m_mainWindow->setContent(new MainWindowView(PaneContext{*m_watchlist, *m_settings, *m_alerts, *m_notifications},
                                                mainWindowPanes(*m_searchService, *m_quoteProvider)));
}

void KestrionApp::connectCommands()
{
    connect(m_commands->addStock(), &QAction::triggered, this,
            [this] { m_watchlist->navigation().setShowingAddStock(true); });
    // Refreshes without showing the window.
    connect(m_commands->refresh(), &QAction::triggered, this,
            [this] { startDetached(m_watchlist->refresh(), QStringLiteral("The refresh command")); });
    connect(m_commands->settings(), &QAction::triggered, this, [this] { openMainSection(MainSection::display); });
    connect(m_commands->help(), &QAction::triggered, this, [this] { openMainSection(MainSection::help); });
}

void KestrionApp::showMainWindow()
{
    buildMainWindowContent();
    m_activator->showMainWindow();
}

void KestrionApp::openMainSection(MainSection section)
{
    m_watchlist->navigation().setMainSection(section);
    showMainWindow();
}

void KestrionApp::willFinishLaunching(bool launchedAsLoginItem)
{
    m_launchState.setLaunchedAsLoginItem(launchedAsLoginItem);
    if (!m_statusBarController) {
        m_statusBarController = std::make_unique<StatusBarController>(
            *m_watchlist, *m_settings,
            [](WatchlistStore &store, SettingsStore &settings, std::function<void()> dismiss) -> QWidget * {
                return new StockMenuBarView(store, settings, std::move(dismiss));
            });
    }
}

void KestrionApp::didFinishLaunching()
{
    if (m_didFinishLaunching)
        return;
    m_didFinishLaunching = true;
    if (!m_statusBarController)
        willFinishLaunching(m_launchState.launchedAsLoginItem());

    // The tray's popup before the windows: nothing they take to build or show may hold it up.
    if (m_trayAvailable)
        installStatusItem();
    buildMainWindowContent();

    const QString logo = AppLogo::resourcePath();
    if (QFile::exists(logo))
        QApplication::setWindowIcon(QIcon(logo));

    if (m_launchState.launchedAsLoginItem() && m_trayAvailable) {
        // Tray only: whatever shows a window before the next turn without asking for the main
        // window is hidden again then.
        QTimer::singleShot(0, this, &KestrionApp::hideWindowsAfterLoginLaunch);
    } else {
        // A normal start shows the main window; without a tray so does a login-item start,
        // or the program could not be reached at all; nothing hides it until a tray appears.
        if (m_launchState.launchedAsLoginItem())
            m_launchState.setMainWindowShownForWantOfTray(true);
        m_mainWindow->bringForward();
    }

    startDetached(runLaunchTask(), QStringLiteral("The launch task"));
}

void KestrionApp::installStatusItem()
{
    m_statusBarController->installStatusItem(*m_statusItem);
    if (StatusPopupWindow *popup = m_statusBarController->popup())
        m_commands->attachTo(popup);
}

void KestrionApp::trayAppeared(StatusItem::Tray tray)
{
    m_statusItem->show(tray);
    if (m_trayAvailable)
        return;
    m_trayAvailable = true;
    m_mainWindow->setClosesToTray(true);
    if (!m_didFinishLaunching)
        return;
    installStatusItem();
    // A login start that found no tray showed the window so that it could be reached; now the
    // tray can, and the login rule applies again.
    m_launchState.setMainWindowShownForWantOfTray(false);
    if (m_launchState.keepsMainWindowOutOfSight())
        hideWindowsAfterLoginLaunch();
}

void KestrionApp::hideWindowsAfterLoginLaunch()
{
    if (m_launchState.keepsMainWindowOutOfSight()) {
        // The program's own windows (a sheet goes with the main window), and nothing else: in
        // an XEmbed tray the icon is a window of Qt's, which must stay.
        QWidget *popup = m_statusBarController ? m_statusBarController->popup() : nullptr;
        for (QWidget *window : {static_cast<QWidget *>(m_mainWindow.get()), popup}) {
            if (window && window->isVisible())
                window->hide();
        }
    }
    Q_EMIT deferredHidingDone();
}

QCoro::Task<void> KestrionApp::runLaunchTask()
{
    QPointer<KestrionApp> self = this;
    const StockAlertAuthorization authorization = co_await m_notifications->refreshAuthorization();
    if (!self)
        co_return;
    m_alerts->setAuthorization(authorization);
    // Starting is idempotent: the tray controller may have started the store already.
    startDetached(m_watchlist->start(), QStringLiteral("Starting the watchlist"));
}
