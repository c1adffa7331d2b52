/*
 * Builds the fixed cards of the alert centre: the master switch row, the permission warning, the
 * save failure line and the empty state. Each is a plain widget that takes its state from outside
 * through a setter and reports user actions only as signals, so the cards never touch the alert
 * store themselves. The three cards with a symbol redraw it from their changeEvent when the
 * palette changes, because the symbol's colour depends on the light or dark appearance. All rows
 * share the same padding and lay out an icon or tile, a stack of title and detail, and an optional
 * control.
 */
#include "AlertCenterCards.h"

#include "AlertStateTile.h"

#include "ui/ProminentButton.h"
#include "ui/SymbolIcon.h"
#include "ui/Theme.h"
#include "ui/ToggleSwitch.h"
#include "ui/kit/KestrionLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Inner margin on every side of the cards that have one; the save failure line uses its own
// smaller margins.
constexpr int cardPadding = 18;

/// A symbol drawn into a label at a size, in a colour of the current appearance.
void showSymbol(QLabel *label, const QString &symbol, int size, const QColor &color)
{
    // The fixed size keeps the layout from stretching the label; the pixmap is drawn at the
    // label's device pixel ratio so it stays sharp on high-density screens.
    label->setFixedSize(size, size);
    label->setPixmap(SymbolIcon::pixmap(symbol, QSize(size, size), color, label->devicePixelRatioF()));
}
} // namespace

AlertMasterSwitchRow::AlertMasterSwitchRow(QWidget *parent)
    : QWidget(parent)
    , m_tile(new AlertStateTile)
    , m_explanation(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::callout), Theme::Label::secondary))
    , m_switch(new ToggleSwitch)
{
    m_switch->setObjectName(QStringLiteral("enabledSwitch"));
    auto *title =
        new KestrionLabel(QStringLiteral("提醒总开关"), Theme::font(Theme::TextStyle::headline), Theme::Label::primary);
    m_explanation->setWordWrap(true);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Theme::metrics::textStackSpacing);
    texts->addWidget(title);
    texts->addWidget(m_explanation);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->setSpacing(14);
    layout->addWidget(m_tile, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addWidget(m_switch, 0, Qt::AlignVCenter);

    m_switch->setAccessibleName(QStringLiteral("提醒总开关"));
    connect(m_switch, &ToggleSwitch::clicked, this, [this](bool checked) {
        // The request is sent first; showState then puts the switch back to m_enabled, so it flips
        // only when setGloballyEnabled reports the new state.
        Q_EMIT toggleRequested(checked);
        // The click only asks: the stored state stays until the store answers.
        showState();
    });
    showState();
}

void AlertMasterSwitchRow::setGloballyEnabled(bool enabled)
{
    // The single place where the shown state changes; the switch's own clicks never set m_enabled.
    m_enabled = enabled;
    showState();
}

QString AlertMasterSwitchRow::explanation() const
{
    return m_explanation->text();
}

void AlertMasterSwitchRow::showState()
{
    // The tile shows the armed tone while on and the secondary tone while off.
    m_tile->setState(m_enabled ? AlertRuleTone::armed : AlertRuleTone::secondary, m_enabled);
    m_explanation->setText(m_enabled ? QStringLiteral("静默监控，触发后仅收入通知中心，不显示横幅或播放声音")
                                     : QStringLiteral("已暂停全部规则，不监控行情，也不会发送通知"));
    // The blocker keeps the programmatic setChecked from reaching the switch's signal listeners,
    // so showing the state never looks like a user request.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(m_enabled);
}

AlertPermissionRow::AlertPermissionRow(bool canOpenSettings, QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel)
{
    auto *title = new KestrionLabel(QStringLiteral("通知权限已关闭"), Theme::font(Theme::TextStyle::headline),
                                    Theme::Label::primary);
    auto *detail = new KestrionLabel(QStringLiteral("提醒规则会保留，但恢复通知权限前不会监控行情。"),
                                     Theme::font(Theme::TextStyle::callout), Theme::Label::secondary);
    detail->setWordWrap(true);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Theme::metrics::textStackSpacing);
    texts->addWidget(title);
    texts->addWidget(detail);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->setSpacing(14);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    // Without a way to open the settings the row has no button and m_settings stays null.
    if (canOpenSettings) {
        m_settings = new ProminentButton(QStringLiteral("打开系统设置"));
        m_settings->setObjectName(QStringLiteral("settingsButton"));
        layout->addWidget(m_settings, 0, Qt::AlignVCenter);
        connect(m_settings, &QPushButton::clicked, this, &AlertPermissionRow::openSettingsRequested);
    }
    showIcon();
}

void AlertPermissionRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The icon's orange depends on the appearance, so it is redrawn after every palette change.
    if (event->type() == QEvent::PaletteChange)
        showIcon();
}

void AlertPermissionRow::showIcon()
{
    showSymbol(m_icon, QStringLiteral("bell.slash.fill"), 22,
               Theme::system(Theme::SystemColor::orange, Theme::isDark(this)));
}

AlertSaveFailureLine::AlertSaveFailureLine(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel)
    , m_text(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption),
                               [](bool dark) { return Theme::system(Theme::SystemColor::orange, dark); }))
{
    m_text->setObjectName(QStringLiteral("alertSaveFailureText"));
    m_text->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    showIcon();
    // Hidden from the start until a save failure is reported.
    setVisible(false);
}

void AlertSaveFailureLine::setReason(const QString &reason)
{
    // The prefix is added only for a real reason; an empty reason gives empty text.
    const QString text = reason.isEmpty() ? QString() : QStringLiteral("无法保存提醒：") + reason;
    // Setting the same text again is skipped, so repeated reports of one failure do not touch the
    // label.
    if (m_text->text() != text)
        m_text->setText(text);
    // The line is visible exactly while there is a reason.
    setVisible(!reason.isEmpty());
}

void AlertSaveFailureLine::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showIcon();
}

void AlertSaveFailureLine::showIcon()
{
    showSymbol(m_icon, QStringLiteral("exclamationmark.triangle"), 11,
               Theme::system(Theme::SystemColor::orange, Theme::isDark(this)));
}

AlertRulesEmptyState::AlertRulesEmptyState(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel)
    , m_stocks(new ProminentButton(QStringLiteral("查看股票")))
{
    m_stocks->setObjectName(QStringLiteral("stocksButton"));
    auto *title = new KestrionLabel(QStringLiteral("暂无提醒"), Theme::font(Theme::TextStyle::title2, QFont::DemiBold),
                                    Theme::Label::primary);
    auto *hint = new KestrionLabel(QStringLiteral("进入任意股票详情，点击右上角铃铛即可创建价格或涨跌幅提醒。"),
                                   Theme::font(Theme::TextStyle::body), Theme::Label::secondary);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);

    // The card keeps at least minimumHeight, 330, so the centre does not shrink to a sliver
    // without rules.
    setMinimumHeight(minimumHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->setSpacing(12);
    // Equal stretches above and below centre the column vertically.
    layout->addStretch(1);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(hint);
    layout->addWidget(m_stocks, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(m_stocks, &QPushButton::clicked, this, &AlertRulesEmptyState::showStocksRequested);
    showIcon();
}

void AlertRulesEmptyState::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showIcon();
}

void AlertRulesEmptyState::showIcon()
{
    // Unlike the other cards, this symbol uses the secondary label colour of the appearance, not
    // orange.
    showSymbol(m_icon, QStringLiteral("bell.badge"), 42, Theme::label(Theme::Label::secondary, Theme::isDark(this)));
}
