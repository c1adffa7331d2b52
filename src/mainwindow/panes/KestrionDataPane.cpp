/*
 * Builds the data pane, which has a card for refresh settings and one for the two data sources.
 * The switch, the picker and the button write to SettingsStore and WatchlistStore only through
 * their user signals. Store changes come back through m_showLater into showState, which redraws
 * every control from the stores. Both stores are held through QPointer, so each handler first
 * checks that its store still exists.
 */
#include "KestrionDataPane.h"

#include "core/DetachedTask.h"
#include "ui/kit/CoalescedCall.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionPickerRow.h"
#include "ui/kit/KestrionRowLayout.h"
#include "ui/kit/KestrionSectionHeader.h"
#include "ui/kit/KestrionToggleRow.h"
#include "ui/kit/KestrionValueRow.h"

#include "core/Formatting.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"

#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

// The list is built on first call and shared afterwards. Each option's seconds value is the tag
// the picker item carries, so, for example, picking "2 分钟" passes 120 to setRefreshInterval.
const QList<KestrionDataPane::IntervalOption> &KestrionDataPane::refreshIntervalOptions()
{
    static const QList<IntervalOption> options{
        {QStringLiteral("15 秒"), 15},   {QStringLiteral("30 秒"), 30},   {QStringLiteral("60 秒"), 60},
        {QStringLiteral("2 分钟"), 120}, {QStringLiteral("5 分钟"), 300},
    };
    return options;
}

// The time is converted to local time before formatting. A value stored in UTC therefore shows the
// user's wall-clock time, and only the time of day is shown, never the date.
QString KestrionDataPane::lastUpdateText(const std::optional<QDateTime> &lastUpdated, const QLocale &locale)
{
    if (!lastUpdated)
        return QStringLiteral("尚未更新");
    return QStringLiteral("上次更新：") + timeOfDayText(lastUpdated->toLocalTime().time(), locale);
}

KestrionDataPane::KestrionDataPane(WatchlistStore &store, SettingsStore &settings, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_settings(&settings)
    , m_showLater(new CoalescedCall(this, [this] { showState(); }))
{
    auto *scroll = new KestrionPaneScrollView;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    scroll->addBlock(new KestrionSectionHeader(QStringLiteral("antenna.radiowaves.left.and.right"),
                                               Theme::SystemColor::teal, QStringLiteral("行情刷新")));
    auto *refreshing = new KestrionGlassCard;
    // The object names set after each addRow give the rows fixed names that findChild can look up.
    m_autoRefresh =
        new KestrionToggleRow(QStringLiteral("自动刷新"), QStringLiteral("关闭后，已启用的提醒仍会按所选间隔监控"));
    refreshing->addRow(m_autoRefresh);
    m_autoRefresh->setObjectName(QStringLiteral("autoRefreshRow"));
    refreshing->addDivider();
    m_interval = new KestrionPickerRow(QStringLiteral("刷新间隔"));
    for (const IntervalOption &option : refreshIntervalOptions())
        m_interval->addItem(option.label, option.seconds);
    refreshing->addRow(m_interval);
    m_interval->setObjectName(QStringLiteral("intervalRow"));
    refreshing->addDivider();

    m_refresh = new QPushButton(QStringLiteral("刷新"));
    m_refresh->setAutoDefault(false);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setFont(Theme::font(Theme::TextStyle::body));
    auto *refreshNow = new QWidget;
    // build lays out the title, subtitle and button in refreshNow and returns the subtitle label.
    // That label is kept as m_lastUpdate, and showState replaces its " " text at the end of the
    // constructor.
    m_lastUpdate = kestrionrow::build(refreshNow, QStringLiteral("立即刷新"), QStringLiteral(" "), m_refresh,
                                      kestrionrow::tallHeight)
                       .subtitle;
    refreshing->addRow(refreshNow);
    m_lastUpdate->setObjectName(QStringLiteral("lastUpdateLabel"));
    scroll->addBlock(refreshing);

    scroll->addBlock(
        new KestrionSectionHeader(QStringLiteral("server.rack"), Theme::SystemColor::blue, QStringLiteral("数据来源")),
        KestrionPaneScrollView::sectionGap);
    auto *sources = new KestrionGlassCard;
    sources->addRow(new KestrionValueRow(QStringLiteral("主要数据源"), QStringLiteral("腾讯财经")));
    sources->addDivider();
    sources->addRow(new KestrionValueRow(QStringLiteral("故障兜底"), QStringLiteral("东方财富")));
    scroll->addBlock(sources);

    connect(m_autoRefresh, &KestrionToggleRow::userToggled, this, [this](bool on) {
        if (m_settings)
            m_settings->setAutoRefresh(on);
    });
    connect(m_interval, &KestrionPickerRow::userSelected, this, [this](const QVariant &tag) {
        if (m_settings)
            m_settings->setRefreshInterval(tag.toDouble());
    });
    // The refresh task is started without being awaited, so the click returns at once. The button
    // is disabled again by showState once isRefreshingChanged fires.
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        if (!m_store)
            return;
        // The button follows isRefreshing.
        startDetached(m_store->refresh(), QStringLiteral("The data pane's refresh button"));
    });
    // All three store signals go to m_showLater's schedule rather than calling showState directly,
    // so each change redraws through the same path.
    connect(&settings, &SettingsStore::changed, m_showLater, &CoalescedCall::schedule);
    connect(&store, &WatchlistStore::isRefreshingChanged, m_showLater, &CoalescedCall::schedule);
    connect(&store, &WatchlistStore::lastUpdatedChanged, m_showLater, &CoalescedCall::schedule);
    showState();
}

// Returns early if either store is gone. Otherwise it sets every control from the stores. The
// interval picker is selected by the stored seconds, which must match one of the option tags.
void KestrionDataPane::showState()
{
    if (!m_settings || !m_store)
        return;
    m_autoRefresh->setOn(m_settings->autoRefresh());
    m_interval->setSelection(m_settings->refreshInterval());
    m_refresh->setEnabled(!m_store->isRefreshing());
    m_lastUpdate->setText(lastUpdateText(m_store->lastUpdated()));
}
