#pragma once

#include "core/LaunchState.h"
#include "tray/StatusItem.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

class AppAppearance;
class AppCommands;
class AppComponents;
class MainWindow;
class MainWindowActivator;
class SettingsStore;
class StatusBarController;
class QSettings;
class StockAlertNotificationService;
class StockAlertStore;
class StockQuoteProvider;
class StockSearchService;
class SystemColorScheme;
class WatchlistStore;
enum class MainSection;
struct StockAlertPersistence;

/// The program's entry object: builds every long-lived object once, in order (settings, the
/// appearance, the tray icon, notification service, alert persistence and store, the
/// market-data providers, the watchlist store, then the tray controller), wires them, owns the
/// main window and its commands, and runs the launch sequence. Everything lives until the
/// object is destroyed at exit.
class KestrionApp final : public QObject
{
    Q_OBJECT

public:
    /// `components` must outlive the app.
    explicit KestrionApp(AppComponents &components, QObject *parent = nullptr);
    ~KestrionApp() override;

    SettingsStore &settings() const { return *m_settings; }
    StockAlertNotificationService &notifications() const { return *m_notifications; }
    StockAlertStore &alerts() const { return *m_alerts; }
    WatchlistStore &watchlist() const { return *m_watchlist; }
    /// None until willFinishLaunching().
    StatusBarController *statusBarController() const { return m_statusBarController.get(); }
    /// In the tray from the start when there is a tray, else once one appears.
    StatusItem &statusItem() const { return *m_statusItem; }
    MainWindow &mainWindow() const { return *m_mainWindow; }
    AppCommands &commands() const { return *m_commands; }
    AppAppearance &appearance() const { return *m_appearance; }
    bool isSystemTrayAvailable() const { return m_trayAvailable; }
    /// How the process was launched, for whatever shows or hides the main window.
    const LaunchState &launchState() const { return m_launchState; }

    /// Before the event loop runs: records whether the desktop's autostart started us and
    /// builds the tray controller.
    void willFinishLaunching(bool launchedAsLoginItem);
    /// Before the event loop runs: gives the tray icon its popup, sets the application icon, shows
    /// the main window (not after a login-item launch, where only the tray shows and every
    /// window is hidden one turn later unless the main window was asked for) and runs the main
    /// window's launch task. Runs once. Without a tray the window shows in any case, and the
    /// icon comes when a tray appears.
    void didFinishLaunching();

    /// Brings the main window to the front.
    void showMainWindow();
    /// Selects a main-window section, then shows the main window.
    void openMainSection(MainSection section);

Q_SIGNALS:
    /// After the deferred hiding of a login-item launch has run (whatever it decided).
    void deferredHidingDone();

private:
    void buildAppearance(AppComponents &components);
    void buildStatusItem(AppComponents &components);
    void buildMainWindow(QSettings &userDefaults);
    void buildMainWindowContent();
    void connectCommands();
    void installStatusItem();
    /// A tray of that kind appeared after start-up: the icon goes there, and the first time it is
    /// installed and closing hides again.
    void trayAppeared(StatusItem::Tray tray);
    void hideWindowsAfterLoginLaunch();
    /// Hands the notification permission to the alert store, then starts the watchlist store.
    QCoro::Task<void> runLaunchTask();

    LaunchState m_launchState;
    std::unique_ptr<SystemColorScheme> m_systemColorScheme;
    std::unique_ptr<AppAppearance> m_appearance;
    std::unique_ptr<StatusItem> m_statusItem;
    std::shared_ptr<StockSearchService> m_searchService;
    /// The watchlist store's quote provider, shared with the add-stock sheet.
    std::shared_ptr<StockQuoteProvider> m_quoteProvider;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<StockAlertNotificationService> m_notifications;
    std::unique_ptr<StockAlertStore> m_alerts;
    std::unique_ptr<WatchlistStore> m_watchlist;
    std::unique_ptr<AppCommands> m_commands;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<MainWindowActivator> m_activator;
    std::unique_ptr<StatusBarController> m_statusBarController;
    bool m_trayAvailable = false;
    bool m_didFinishLaunching = false;
};
