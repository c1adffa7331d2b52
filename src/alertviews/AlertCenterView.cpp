/*
 * Shows the alert centre pane: a header with a permission refresh button, the save failure line,
 * the master switch card, the permission warning, either the empty state or the rule list, and a
 * footnote. The pane reads the watchlist store for stocks and quotes and the alert store for
 * rules, switch, permission and save failure, and every change signal of either store is sent to
 * one scheduled call of showState. User actions go to the alert store: switching and the master
 * toggle run as detached tasks whose refusal is shown in an alert while the pane lives, deletion
 * runs directly and editing opens the editor presenter. Permission refreshes run at the first
 * non-spontaneous show and from the header button, guarded by an appearance counter.
 */
#include "AlertCenterView.h"

#include "AlertCenterCards.h"
#include "AlertRuleList.h"
#include "AlertRuleStatus.h"
#include "AlertStoreOutcome.h"
#include "StockAlertEditorPresenter.h"

#include "alerts/StockAlertStore.h"
#include "core/DetachedTask.h"
#include "core/WatchlistStore.h"
#include "ui/MessageAlert.h"
#include "ui/Theme.h"
#include "ui/kit/CoalescedCall.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionHeaderIconButton.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionSectionHeader.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Title of every refusal alert; the fallback message is passed to outcomeOf for refusals that
// carry no text of their own.
const QString errorTitle = QStringLiteral("无法更新提醒");
const QString fallbackErrorMessage = QStringLiteral("请稍后再试。");
} // namespace

AlertCenterView::AlertCenterView(WatchlistStore &store, StockAlertStore &alerts, StockAlertNotifying &notifier,
                                 NotificationSettings notificationSettings, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_alerts(&alerts)
    , m_notifier(&notifier)
    , m_notificationSettings(std::move(notificationSettings))
    , m_refreshButton(new KestrionHeaderIconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("刷新通知权限")))
    , m_saveFailure(new AlertSaveFailureLine)
    , m_masterSwitch(new AlertMasterSwitchRow)
    , m_permissionCard(new KestrionGlassCard)
    , m_permissionRow(new AlertPermissionRow(m_notificationSettings.available && m_notificationSettings.open))
    , m_emptyCard(new KestrionGlassCard)
    , m_emptyState(new AlertRulesEmptyState)
    , m_rulesCard(new KestrionGlassCard)
    , m_ruleList(new AlertRuleList)
    , m_showLater(new CoalescedCall(this, [this] { showState(); }))
{
    m_refreshButton->setObjectName(QStringLiteral("permissionRefreshButton"));
    m_masterSwitch->setObjectName(QStringLiteral("masterSwitch"));
    m_permissionCard->setObjectName(QStringLiteral("permissionCard"));
    m_permissionRow->setObjectName(QStringLiteral("permissionRow"));
    m_emptyCard->setObjectName(QStringLiteral("emptyCard"));
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    m_rulesCard->setObjectName(QStringLiteral("rulesCard"));
    m_ruleList->setObjectName(QStringLiteral("ruleList"));
    auto *scroll = new KestrionPaneScrollView;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    auto *header = new QWidget;
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(Theme::metrics::headerSpacing);
    headerLayout->addWidget(
        new KestrionSectionHeader(QStringLiteral("bell.fill"), Theme::SystemColor::red, QStringLiteral("盯盘提醒")));
    headerLayout->addStretch(1);
    headerLayout->addWidget(m_refreshButton, 0, Qt::AlignVCenter);
    m_refreshButton->setShowsBorder(true);
    m_refreshButton->setRotatesOnAction(true);
    scroll->addBlock(header);
    m_saveFailure->setObjectName(QStringLiteral("alertSaveFailure"));
    scroll->addBlock(m_saveFailure);

    auto *masterCard = new KestrionGlassCard;
    masterCard->addRow(m_masterSwitch);
    scroll->addBlock(masterCard);
    m_permissionCard->addRow(m_permissionRow);
    scroll->addBlock(m_permissionCard);
    m_emptyCard->addRow(m_emptyState);
    scroll->addBlock(m_emptyCard);
    m_rulesCard->addRow(m_ruleList);
    m_rulesCard->contentLayout()->setContentsMargins(0, AlertRuleList::cardEndSpace, 0, AlertRuleList::cardEndSpace);
    scroll->addBlock(m_rulesCard);

    auto *footnote =
        new KestrionLabel(QStringLiteral("提醒依赖 Kestrion 在本机运行；电脑睡眠、关机或退出应用期间无法持续监控。"),
                          Theme::font(Theme::TextStyle::caption), Theme::Label::secondary);
    footnote->setWordWrap(true);
    footnote->setContentsMargins(4, 0, 4, 0);
    scroll->addBlock(footnote);

    // The header button's refresh is not the pane's: it finishes even if the pane goes.
    connect(m_refreshButton, &KestrionHeaderIconButton::clicked, this, [this] {
        // This refresh passes no view and no appearance, so its result reaches the store whatever
        // happens to the pane.
        startDetached(refreshPermission(nullptr, m_notifier, m_alerts, std::nullopt),
                      QStringLiteral("The permission refresh of the alert centre's button"));
    });
    connect(m_masterSwitch, &AlertMasterSwitchRow::toggleRequested, this, &AlertCenterView::toggleMaster);
    connect(m_permissionRow, &AlertPermissionRow::openSettingsRequested, this, [this] {
        // Checked again at click time: the button may exist while the open function is empty.
        if (m_notificationSettings.open)
            m_notificationSettings.open();
    });
    connect(m_emptyState, &AlertRulesEmptyState::showStocksRequested, this, [this] {
        // The empty state's button leads to the watchlist section through the watchlist store's
        // navigation.
        if (m_store)
            m_store->navigation().setMainSection(MainSection::watchlist);
    });
    connect(m_ruleList, &AlertRuleList::toggleRequested, this, &AlertCenterView::toggleRule);
    connect(m_ruleList, &AlertRuleList::editRequested, this, &AlertCenterView::editRule);
    connect(m_ruleList, &AlertRuleList::deleteRequested, this, [this](const StockAlertRule &rule) {
        if (m_alerts)
            m_alerts->deleteRule(rule);
    });

    // Every store signal goes to the same scheduled call instead of to showState directly, so a
    // burst of changes is shown by the scheduled call rather than once per signal.
    connect(&alerts, &StockAlertStore::rulesChanged, m_showLater, &CoalescedCall::schedule);
    connect(&alerts, &StockAlertStore::isGloballyEnabledChanged, m_showLater, &CoalescedCall::schedule);
    connect(&alerts, &StockAlertStore::authorizationChanged, m_showLater, &CoalescedCall::schedule);
    connect(&alerts, &StockAlertStore::saveFailureReasonChanged, m_showLater, &CoalescedCall::schedule);
    connect(&store, &WatchlistStore::stocksChanged, m_showLater, &CoalescedCall::schedule);
    connect(&store, &WatchlistStore::quotesChanged, m_showLater, &CoalescedCall::schedule);
    // The first state is shown at once, before any signal arrives.
    showState();
}

AlertCenterView::~AlertCenterView() = default;

std::optional<QString> AlertCenterView::errorMessage() const
{
    // No value while m_errorAlert is null.
    if (!m_errorAlert)
        return std::nullopt;
    return m_errorAlert->message();
}

void AlertCenterView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored; they and repeated shows while already on screen start no refresh.
    if (event->spontaneous() || m_onScreen)
        return;
    m_onScreen = true;
    // The counter is raised for this appearance and its new value travels with the refresh, which
    // applies its result only while the counter still holds it.
    startDetached(refreshPermission(this, m_notifier, m_alerts, ++m_appearance),
                  QStringLiteral("The permission refresh of the alert centre"));
}

void AlertCenterView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide does not count as leaving the screen, matching showEvent.
    if (event->spontaneous())
        return;
    // Leaving the screen drops the refresh this appearance started.
    m_onScreen = false;
    ++m_appearance;
}

QCoro::Task<void> AlertCenterView::refreshPermission(QPointer<AlertCenterView> view, StockAlertNotifying *notifier,
                                                     QPointer<StockAlertStore> alerts,
                                                     std::optional<quint64> appearance)
{
    // A failing notifier ends the refresh without any change; the status stays with the store as
    // it was.
    StockAlertAuthorization status = StockAlertAuthorization::unknown;
    try {
        status = co_await notifier->refreshAuthorization();
    } catch (...) {
        co_return;
    }
    // Example: shown with appearance 1, the pane is hidden and the counter becomes 2; the late
    // answer carries 1 and is dropped. Without an appearance the answer is always taken.
    if (appearance && (!view || view->m_appearance != *appearance))
        co_return;
    // The store may be gone by the time the notifier answers.
    if (alerts)
        alerts->setAuthorization(status);
}

void AlertCenterView::toggleRule(const StockAlertRule &rule, bool enabled)
{
    if (!m_alerts || !m_store)
        return;
    // The quote comes from the watchlist store; a stock without one passes nullopt, which the
    // store refuses with missingQuote when switching on.
    const auto quote = m_store->quotes().constFind(rule.stockID);
    const std::optional<StockQuote> current =
        quote == m_store->quotes().constEnd() ? std::nullopt : std::optional<StockQuote>(*quote);
    // Runs to its end, also when the pane goes.
    startDetached(showRefusal(this, m_alerts->setRuleEnabled(rule, enabled, current)),
                  QStringLiteral("Switching an alert rule"));
}

void AlertCenterView::toggleMaster(bool enabled)
{
    if (!m_alerts)
        return;
    // Runs to its end, also when the pane goes.
    startDetached(showRefusal(this, m_alerts->setGloballyEnabled(enabled)), QStringLiteral("Switching all alerts"));
}

QCoro::Task<void> AlertCenterView::showRefusal(QPointer<AlertCenterView> view, QCoro::Task<void> change)
{
    // The change runs to its end here; only its refusal depends on the pane, which must still
    // exist to show the alert.
    const AlertStoreOutcome outcome = co_await outcomeOf(std::move(change), fallbackErrorMessage);
    if (view && outcome.refused)
        view->showError(outcome.message);
}

void AlertCenterView::editRule(const StockAlertRule &rule)
{
    if (!m_store || !m_alerts)
        return;
    // The editor presenter is found or made for this window and opened on the rule's id.
    StockAlertEditorPresenter::forWindow(this, *m_store, *m_alerts).openRule(rule.id);
}

void AlertCenterView::showError(const QString &message)
{
    // An older alert is closed first, so at most one refusal alert from this pane is open.
    if (m_errorAlert)
        m_errorAlert->close();
    m_errorAlert = MessageAlert::open(this, errorTitle, message);
}

void AlertCenterView::showState()
{
    // Nothing is shown while either store pointer is null.
    if (!m_store || !m_alerts)
        return;
    m_saveFailure->setReason(m_alerts->saveFailureReason());
    const bool globallyEnabled = m_alerts->isGloballyEnabled();
    m_masterSwitch->setGloballyEnabled(globallyEnabled);
    // The warning shows only for a denied permission with the master switch on; an unknown
    // permission or a paused switch hides it.
    m_permissionCard->setVisible(globallyEnabled && m_alerts->authorization() == StockAlertAuthorization::denied);

    const QList<StockAlertRule> rules = sortedAlertRules(m_alerts->rules());
    // Exactly one of the empty card and the rules card is visible.
    m_emptyCard->setVisible(rules.isEmpty());
    m_rulesCard->setVisible(!rules.isEmpty());

    UuidHash<Stock> stocks;
    for (const Stock &stock : m_store->stocks())
        stocks.insert(stock.id, stock);
    QList<StockAlertRuleRow::Content> contents;
    contents.reserve(rules.size());
    for (const StockAlertRule &rule : rules) {
        // Each row gets the master switch state; stock and quote stay empty when the stock left
        // the watchlist or has no quote yet.
        StockAlertRuleRow::Content content{rule, std::nullopt, std::nullopt, globallyEnabled};
        if (const auto stock = stocks.constFind(rule.stockID); stock != stocks.constEnd())
            content.stock = *stock;
        if (const auto quote = m_store->quotes().constFind(rule.stockID); quote != m_store->quotes().constEnd())
            content.quote = *quote;
        contents.append(content);
    }
    // The rows follow the order of sortedAlertRules, not the stored order.
    m_ruleList->showRules(contents);
}
