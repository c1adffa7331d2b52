// The main window with each of its panes, from a settings file and a watchlist of fixture data
// in the scene's own folder.

#include "SceneStandIns.h"
#include "ScreenshotScene.h"

#include "alerts/StockAlertNotificationService.h"
#include "alerts/StockAlertStore.h"
#include "app/MainWindowPanes.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"
#include "mainwindow/KestrionWindowControls.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowView.h"
#include "marketdata/providers/StockSearchService.h"
#include "platform/AutostartEntry.h"
#include "platform/DBusNotifications.h"
#include "ui/Theme.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionHeaderIconButton.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionPickerRow.h"
#include "ui/kit/KestrionSectionHeader.h"
#include "ui/kit/KestrionToggleRow.h"
#include "ui/kit/KestrionValueRow.h"

#include <QCoroTask>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QSettings>

namespace {

/// Every stock's quote arrives at once.
class FixtureQuotes final : public StockQuoteProvider
{
public:
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks, QPointer<HttpCancellation>) override
    {
        QuoteResults results;
        for (const Stock &stock : stocks) {
            StockQuote quote;
            quote.symbol = stock.symbol;
            quote.name = stock.name;
            quote.price = 1500;
            quote.updateTime = QDateTime::currentDateTime();
            results.insert(stock.id, Result<StockQuote>(quote));
        }
        co_return results;
    }
};

/// The add-stock sheet is not shown in these scenes.
class NoSearch final : public StockSearchService
{
public:
    QCoro::Task<QList<StockSearchResult>> search(QString, QPointer<HttpCancellation>) override { co_return {}; }
};

/// The stores a scene's window shows, on the scene's own folder.
class SceneStores final : public QObject
{
public:
    SceneStores(ScreenshotContext &context, MainSection section)
        : m_defaults(context.folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , m_settings(
              &m_defaults,
              std::make_unique<AutostartEntry>(context.folder.filePath(QStringLiteral("autostart/kestrion.desktop")),
                                               QStringLiteral("/usr/bin/kestrion")))
        , m_notifications(std::make_unique<DBusNotifications>(QDBusConnection(QStringLiteral("none"))))
        , m_alerts(&m_notifications, StockAlertPersistence::inDirectory(context.folder.path()), &m_defaults,
                   QStringLiteral("stockAlertsGloballyEnabled"))
    {
        // "Follow the system" reads the scene's palette, as the program reads the desktop.
        m_settings.setSystemDarkAppearanceProvider(&Theme::applicationPaletteIsDark);
        const WatchlistPersistence file(context.folder.path());
        file.save({Stock{QUuid::createUuid(), QStringLiteral("600519"), QStringLiteral("贵州茅台"),
                         StockMarket::shanghai, 0, 700000000.0}});
        m_store = std::make_unique<WatchlistStore>(m_settings, m_alerts, m_quotes, std::make_shared<NoIntraday>(),
                                                   std::make_shared<NoKLines>(), file);
        QCoro::Task<void> refresh = m_store->refresh();
        Q_UNUSED(refresh);
        m_store->navigation().setMainSection(section);
    }

    MainWindowView *makeView()
    {
        return new MainWindowView(PaneContext{*m_store, m_settings, m_alerts, m_notifications},
                                  mainWindowPanes(m_search, *m_quotes));
    }

private:
    NoSearch m_search;
    std::shared_ptr<FixtureQuotes> m_quotes = std::make_shared<FixtureQuotes>();
    QSettings m_defaults;
    SettingsStore m_settings;
    StockAlertNotificationService m_notifications;
    StockAlertStore m_alerts;
    std::unique_ptr<WatchlistStore> m_store;
};

/// The window as the program builds it, with its real panes.
QWidget *buildMainWindow(ScreenshotContext &context, MainSection section)
{
    auto *window = new MainWindow;
    auto *stores = new SceneStores(context, section);
    window->setContent(stores->makeView());
    // Children go in the order they came: the stores after the view that holds on to them.
    stores->setParent(window);
    return window;
}

/// The scene "mainwindow-" and the section's id.
bool registerSection(MainSection section, std::function<void(QWidget *)> prepare = {})
{
    return ScreenshotRegistry::add({QStringLiteral("mainwindow-") + mainsection::rawValue(section),
                                    [section](ScreenshotContext &context) { return buildMainWindow(context, section); },
                                    std::move(prepare)});
}

void hoverCloseButton(QWidget *scene)
{
    QWidget *close = static_cast<MainWindow *>(scene)->windowControls()->button(WindowControlButton::close);
    QEnterEvent enter(QPointF(6, 6), QPointF(6, 6), close->mapToGlobal(QPointF(6, 6)));
    QCoreApplication::sendEvent(close, &enter);
}

const bool registered = registerSection(MainSection::watchlist) && registerSection(MainSection::display)
    && registerSection(MainSection::alerts) && registerSection(MainSection::data) && registerSection(MainSection::about)
    && registerSection(MainSection::help, hoverCloseButton);

/// The header icon button in its states, on a pane header: at rest, with a border, hovered,
/// disabled and turning.
const bool headerButtons = ScreenshotRegistry::add(
    {QStringLiteral("paneKit-header-buttons"),
     [](ScreenshotContext &) {
         auto *pane = new KestrionPaneScrollView;
         auto *header = new QWidget;
         auto *row = new QHBoxLayout(header);
         row->setContentsMargins(0, 0, 0, 0);
         row->addWidget(new KestrionSectionHeader(QStringLiteral("chart.line.uptrend.xyaxis"), Theme::SystemColor::blue,
                                                  QStringLiteral("自选股票")));
         for (int state = 0; state < 4; ++state) {
             auto *button = new KestrionHeaderIconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("刷新"));
             button->setShowsBorder(state == 1 || state == 2);
             button->setEnabled(state != 3);
             button->setObjectName(state == 2 ? QStringLiteral("hovered") : QString());
             row->addWidget(button);
         }
         pane->addBlock(header);
         pane->resize(660, 200);
         return pane;
     },
     [](QWidget *pane) {
         if (auto *hovered = pane->findChild<KestrionHeaderIconButton *>(QStringLiteral("hovered"))) {
             QEnterEvent enter(QPointF(15, 15), QPointF(15, 15), hovered->mapToGlobal(QPointF(15, 15)));
             QCoreApplication::sendEvent(hovered, &enter);
         }
     }});

/// The settings rows in a narrow pane: a subtitle that wraps makes its row taller by its lines
/// alone, beside rows of their least heights.
const bool settingsRows = ScreenshotRegistry::add(
    {QStringLiteral("paneKit-rows"), [](ScreenshotContext &) {
         auto *pane = new KestrionPaneScrollView;
         auto *card = new KestrionGlassCard;
         card->addRow(new KestrionToggleRow(QStringLiteral("自动刷新"),
                                            QStringLiteral("关闭后，已启用的提醒仍会按所选间隔监控")));
         card->addDivider();
         auto *picker = new KestrionPickerRow(QStringLiteral("刷新间隔"));
         picker->addItem(QStringLiteral("60 秒"), 60);
         picker->setSelection(60);
         card->addRow(picker);
         card->addDivider();
         card->addRow(new KestrionValueRow(QStringLiteral("主要数据源"), QStringLiteral("腾讯财经")));
         pane->addBlock(card);
         pane->resize(330, 420);
         return pane;
     }});

} // namespace
